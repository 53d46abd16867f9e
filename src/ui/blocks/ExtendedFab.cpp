#include "ui/blocks/ExtendedFab.h"

#include "ui/layout/FocusPlace.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace vorimo {
namespace {

constexpr int kFabHeight = 56;
constexpr int kFabShadow = 3;

} // namespace

ExtendedFab::ExtendedFab(QWidget* parent)
    : TapSurface(parent) {
    setRadius(16);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setInteractive(false);
    setFocusPolicy(Qt::NoFocus);
    // Withdrawn from the start: nothing of it may lie over the page.
    hide();
    connect(this, &TapSurface::clicked, this, [this] {
        if (m_offered)
            emit triggered();
    });
}

void ExtendedFab::setAction(const QString& label, const Icon& icon, bool offered, bool animate) {
    const bool resized = label != m_label;
    m_label = label;
    m_icon = icon;
    m_offered = offered;
    setAccessibleName(label);
    // Withdrawn, it is out of reach: no focus, no press.
    setInteractive(offered);
    setFocusPolicy(offered ? Qt::StrongFocus : Qt::NoFocus);
    // Withdrawn under the keyboard's focus: the focus moves on to the page, never to nothing.
    if (!offered && hasFocus()) {
        if (QWidget* heading = FocusPlace::headingFor(parentWidget()); heading && heading != this)
            heading->setFocus(Qt::OtherFocusReason);
        if (hasFocus())
            clearFocus();
    }
    if (resized)
        updateGeometry();
    // Hidden while withdrawn, so whether it can be seen is its parent's to say.
    const bool seen = parentWidget() ? parentWidget()->isVisible() : isVisible();
    if (offered)
        show();
    animateTo(offered ? 1.0 : 0.0, animate && seen);
    update();
}

void ExtendedFab::animateTo(qreal target, bool animate) {
    if (m_animation) {
        // A stop reports "finished": this one must not set its end value any more.
        m_animation->disconnect(this);
        m_animation->stop();
    }
    if (!animate || qFuzzyCompare(m_scale + 1, target + 1)) {
        m_scale = target;
        settle();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_scale);
    animation->setEndValue(target);
    animation->setDuration(kDurationMs);
    animation->setEasingCurve(Motion::easeOut());
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scale = value.toReal();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        m_scale = target;
        settle();
    });
    m_animation = animation;
    Motion::run(animation);
}

void ExtendedFab::settle() {
    // Shrunk away, it leaves its place to the widgets below.
    if (!m_offered && m_scale <= 0.001)
        hide();
    update();
}

QSize ExtendedFab::sizeHint() const {
    const QFontMetrics metrics(TypeScale::font(TextStyle::LabelLarge, 700));
    return {18 + 24 + 10 + metrics.horizontalAdvance(m_label) + 20, kFabHeight + kFabShadow};
}

void ExtendedFab::paintEvent(QPaintEvent*) {
    if (m_scale <= 0.001)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = AppTheme::active();
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -kFabShadow);
    // A soft shadow under the button, as a floating button has.
    painter.setPen(Qt::NoPen);
    QColor shadow = QColor::fromRgba(theme.scheme.shadow);
    shadow.setAlphaF(theme.isDark() ? 0.4 : 0.16);
    painter.setBrush(shadow);
    painter.drawRoundedRect(box.translated(0, kFabShadow), 16, 16);
    painter.setBrush(QColor::fromRgba(theme.scheme.primaryContainer));
    painter.drawRoundedRect(box, 16, 16);
    paintStates(painter);
    const QColor ink = QColor::fromRgba(theme.scheme.onPrimaryContainer);
    m_icon.paint(painter, QRectF(box.left() + 18, box.top(), 24, box.height()), 24, ink);
    painter.setFont(TypeScale::font(TextStyle::LabelLarge, 700));
    painter.setPen(ink);
    painter.drawText(box.adjusted(18 + 24 + 10, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

} // namespace vorimo
