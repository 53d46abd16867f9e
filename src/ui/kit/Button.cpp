#include "ui/kit/Button.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Spinner.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr int kPadding = 24;
constexpr int kTextPadding = 12;
constexpr qreal kIconSize = 18;
constexpr int kIconGap = 8;

const Theme::Button& styleOf(Button::Kind kind) {
    const Theme& t = AppTheme::active();
    switch (kind) {
    case Button::Kind::Outlined:
        return t.outlinedButton;
    case Button::Kind::Text:
        return t.textButton;
    case Button::Kind::Filled:
    case Button::Kind::Tonal:
        break;
    }
    // A tonal button is a filled button in other colours.
    return t.filledButton;
}

} // namespace

Button::Button(Kind kind, const QString& text, QWidget* parent)
    : Button(kind, text, Icon{}, parent) {}

Button::Button(Kind kind, const QString& text, const Icon& icon, QWidget* parent)
    : TapSurface(parent)
    , m_kind(kind)
    , m_text(text)
    , m_icon(icon) {
    m_spinner = new Spinner(22, 2.4, this);
    m_spinner->hide();
    setAccessibleName(text);
    applyTheme();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &Button::applyTheme);
}

void Button::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Button::setIcon(const Icon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

void Button::setColors(const QColor& background, const QColor& foreground) {
    m_background = background;
    m_foreground = foreground;
    applyTheme();
}

void Button::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    KitAccessibility::busyChanged(this);
    setInteractive(!busy);
    m_spinner->setVisible(busy);
    update();
}

void Button::applyTheme() {
    const Theme::Button& style = styleOf(m_kind);
    setRadius(style.radius);
    setSizePolicy(style.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStateColor(foreground());
    m_spinner->setColor(foreground());
    updateGeometry();
    update();
}

QFont Button::labelFont() const {
    return styleOf(m_kind).label;
}

QColor Button::foreground() const {
    const ColorScheme& s = AppTheme::active().scheme;
    if (!isEnabled())
        return withOpacity(QColor::fromRgba(s.onSurface), 0.38);
    if (m_foreground.isValid())
        return m_foreground;
    switch (m_kind) {
    case Kind::Filled:
        return QColor::fromRgba(s.onPrimary);
    case Kind::Tonal:
        return QColor::fromRgba(s.onSecondaryContainer);
    case Kind::Outlined:
    case Kind::Text:
        break;
    }
    return QColor::fromRgba(s.primary);
}

QColor Button::background() const {
    const ColorScheme& s = AppTheme::active().scheme;
    if (m_background.isValid() && isEnabled())
        return m_background;
    switch (m_kind) {
    case Kind::Filled:
        return isEnabled() ? QColor::fromRgba(s.primary) : withOpacity(QColor::fromRgba(s.onSurface), 0.12);
    case Kind::Tonal:
        return isEnabled() ? QColor::fromRgba(s.secondaryContainer)
                           : withOpacity(QColor::fromRgba(s.onSurface), 0.12);
    case Kind::Outlined:
    case Kind::Text:
        break;
    }
    return Qt::transparent;
}

QSize Button::sizeHint() const {
    const Theme::Button& style = styleOf(m_kind);
    const QFontMetricsF metrics(labelFont());
    const int padding = m_kind == Kind::Text ? kTextPadding : kPadding;
    qreal w = metrics.horizontalAdvance(m_text) + 2 * padding;
    if (!m_icon.isNull())
        w += kIconSize + kIconGap;
    const int h = style.minHeight > 0 ? static_cast<int>(style.minHeight) : 40;
    return {static_cast<int>(std::ceil(w)), h};
}

QSize Button::minimumSizeHint() const {
    return sizeHint();
}

void Button::resizeEvent(QResizeEvent* event) {
    const QSize s = m_spinner->sizeHint();
    m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    TapSurface::resizeEvent(event);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme::Button& style = styleOf(m_kind);
    const QPainterPath outline = shape();
    painter.fillPath(outline, background());
    if (m_kind == Kind::Outlined) {
        const QColor edge = isEnabled()
                                ? style.edge
                                : withOpacity(QColor::fromRgba(AppTheme::active().scheme.onSurface), 0.12);
        const qreal w = style.edgeWidth;
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), radius() - w / 2,
                             radius() - w / 2);
        painter.setPen(QPen(edge, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inner);
    }
    paintStates(painter);
    if (m_busy)
        return;

    const QColor fg = foreground();
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(m_text);
    const qreal contentWidth = textWidth + (m_icon.isNull() ? 0 : kIconSize + kIconGap);
    // Centred; a label too long for the button starts at its padding and is cut at the end, so
    // the icon stays in view.
    qreal x = std::max<qreal>(kTextPadding, (width() - contentWidth) / 2);
    if (!m_icon.isNull()) {
        m_icon.paint(painter, QRectF(x, (height() - kIconSize) / 2, kIconSize, kIconSize), kIconSize, fg);
        x += kIconSize + kIconGap;
    }
    painter.setFont(font);
    painter.setPen(fg);
    // The box runs to the edge: glyphs may draw a little past their advance.
    const QRectF textBox(x, 0, width() - x, height());
    painter.drawText(
        textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        metrics.elidedText(m_text, Qt::ElideRight, std::max<qreal>(0, width() - x - kTextPadding)));
}

} // namespace vorimo
