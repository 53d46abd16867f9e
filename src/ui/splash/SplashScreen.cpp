/*
 * Paints the brand gradient and stacks five items down the middle of the page, then fades them in
 * one after another. The constructor builds the items and makes them invisible, layoutColumn
 * places them at construction and on every resize, and the first show event starts the entrance.
 * Until startEntrance has run, the page shows no more than the gradient and the ornaments.
 */
#include "ui/splash/SplashScreen.h"

#include "ui/kit/Spinner.h"
#include "ui/kit/TextLabel.h"
#include "ui/platform/StartupTrace.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/theme/MotionEffect.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppLogo.h"
#include "ui/views/HeaderOrnaments.h"
#include "ui/views/ProductTag.h"

#include <QPainter>

namespace vorimo {
namespace {

constexpr qreal kLogoSize = 92;
// Room around the logo for its shadow, which its animated holder must not clip.
constexpr int kShadowRoom = 44;

} // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent) {
    m_ornaments = new HeaderOrnaments(this);

    // The logo sits inset by kShadowRoom on every side, so the holder is 88 pixels wider and
    // higher than the logo. The entrance animates the holder, not the logo.
    m_logoHolder = new QWidget(this);
    m_logo = new AppLogo(kLogoSize, false, m_logoHolder);
    m_logo->move(kShadowRoom, kShadowRoom);
    m_logoHolder->setFixedSize(m_logo->width() + 2 * kShadowRoom, m_logo->height() + 2 * kShadowRoom);

    m_name = new TextLabel(QStringLiteral("Vorimo"), TextStyle::DisplaySmall, this);
    m_name->setFontOverride(TypeScale::font(30, 800, -0.3));
    m_name->setColorOf(TextLabel::fixed(Qt::white));
    m_name->setAlignment(Qt::AlignCenter);

    m_tag = new ProductTag(true, this);

    m_motto = new TextLabel(mottoText(), TextStyle::BodyLarge, this);
    m_motto->setFontOverride(TypeScale::font(15, 600, 0, true));
    m_motto->setColorOf(TextLabel::fixed(withOpacity(QColor::fromRgba(AppColors::cream), 0.95)));
    m_motto->setAlignment(Qt::AlignCenter);

    m_spinner = new Spinner(26, 2.6, this);
    m_spinner->setColor(withOpacity(QColor::fromRgba(AppColors::cream), 0.9));

    // Each item is invisible until its own animation starts.
    for (QWidget* item :
         {static_cast<QWidget*>(m_logoHolder), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_tag),
          static_cast<QWidget*>(m_motto), static_cast<QWidget*>(m_spinner)})
        MotionEffect::on(item)->setOpacity(0);
    // The ornaments lie over the gradient and under the column.
    m_ornaments->lower();
    layoutColumn();
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::brandGradient(QRectF(rect())));
    StartupTrace::step("splash painted");
}

void SplashScreen::resizeEvent(QResizeEvent* event) {
    layoutColumn();
    QWidget::resizeEvent(event);
}

// Adds up the whole column first, then walks y down it by each item's height and the gap below.
// With a height of 800 and a total of 400 the logo starts at 200; when the total exceeds the
// height, y turns negative and the column runs over both edges alike.
void SplashScreen::layoutColumn() {
    const QSize name = m_name->sizeHint();
    const QSize tag = m_tag->sizeHint();
    const QSize motto = m_motto->sizeHint();
    const QSize spin = m_spinner->sizeHint();
    const int logo = m_logo->height();
    const int total = logo + 22 + name.height() + 8 + tag.height() + 10 + motto.height() + 36 + spin.height();
    int y = (height() - total) / 2;
    const int cx = width() / 2;
    // The holder goes up by kShadowRoom because the logo begins that far inside it; the logo
    // itself then starts at y.
    m_logoHolder->move(cx - m_logoHolder->width() / 2, y - kShadowRoom);
    y += logo + 22;
    m_name->setGeometry(cx - name.width() / 2, y, name.width(), name.height());
    y += name.height() + 8;
    m_tag->setGeometry(cx - tag.width() / 2, y, tag.width(), tag.height());
    y += tag.height() + 10;
    m_motto->setGeometry(cx - motto.width() / 2, y, motto.width(), motto.height());
    y += motto.height() + 36;
    m_spinner->setGeometry(cx - spin.width() / 2, y, spin.width(), spin.height());
}

void SplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startEntrance();
}

void SplashScreen::startEntrance() {
    // A show event comes each time the page is shown again; the flag keeps the entrance from
    // replaying.
    if (m_started)
        return;
    m_started = true;
    // The cues follow the column downwards: logo at 0, name at 200, tag at 280, motto at 350 and
    // spinner at 500.
    Motion::scale(m_logoHolder, 0.7, 1.0, 600, 0, Motion::easeOutBack());
    Motion::fade(m_logoHolder, 0.0, 1.0, 400, 0, Motion::easeOutBack());
    Motion::fade(m_name, 0.0, 1.0, 400, 200);
    Motion::slideUp(m_name, 0.3, 400, 200);
    Motion::fade(m_tag, 0.0, 1.0, 400, 280);
    Motion::fade(m_motto, 0.0, 1.0, 400, 350);
    Motion::fade(m_spinner, 0.0, 1.0, 300, 500);
}

} // namespace vorimo
