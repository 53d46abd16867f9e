/*
 * Builds a toast's widgets once, in the constructor: a margin for the shadow, the painted card,
 * and a row with the icon and the message. A theme change reaches the label and the shadow through
 * applyTheme, and the card's colour and radius through its next paint.
 */
#include "ui/frame/Toast.h"

#include "ui/kit/Shadow.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Icon.h"
#include "ui/theme/ThemeSignals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kToastIconSize = 22;

// The snack bar's rounded surface in the theme's colour.
class ToastCard final : public QWidget {
public:
    explicit ToastCard(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme::SnackBar& style = AppTheme::active().snackBar;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), style.radius, style.radius);
        painter.fillPath(shape, style.background);
    }
};

} // namespace

Toast::Toast(const QString& message, bool error, QWidget* parent)
    : LiveMessage(error ? Tone::Error : Tone::Notice, parent)
    , m_message(message)
    , m_error(error) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* outer = new QVBoxLayout(this);
    // The toast is larger than its card by this margin on each side: a card 560 wide needs a toast
    // of 576, which ToastHost::place() reckons with the same constant.
    outer->setContentsMargins(kShadowRoom, kShadowRoom, kShadowRoom, kShadowRoom);
    auto* card = new ToastCard(this);
    outer->addWidget(card);

    const Icon icon = error ? Icon::named("error_outline") : Icon::named("check_circle");
    auto* glyph = new QLabel(card);
    glyph->setFixedSize(kToastIconSize, kToastIconSize);
    glyph->setPixmap(icon.pixmap(kToastIconSize, QColor::fromRgba(error ? AppColors::coral : AppColors::sand),
                                 devicePixelRatioF()));
    // The glyph is only a picture, so its name carries the difference between an error and a
    // confirmation.
    glyph->setAccessibleName(error ? tr("Error") : tr("Done"));

    m_label = new TextLabel(message, TextStyle::BodyMedium, card);
    m_label->setWordWrap(true);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    const auto applyTheme = [this, card] {
        const Theme::SnackBar& style = AppTheme::active().snackBar;
        m_label->setFontOverride(style.font);
        m_label->setColorOf(TextLabel::fixed(style.text));
        Shadow::elevation(card, 3);
        card->update();
    };
    // The signal tells only of later changes, so the first styling is done by hand.
    applyTheme();
    // With the toast as context the connection ends with it, and the captured pointers are not
    // used afterwards.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, applyTheme);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1);
    setAccessibleName(message);
}

} // namespace vorimo
