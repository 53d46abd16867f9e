#include "ui/kit/Chip.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorimo {
namespace {

constexpr int kHeight = 32;
constexpr int kPadding = 12;
constexpr qreal kIconSize = 18;
constexpr int kIconGap = 6;

} // namespace

Chip::Chip(const QString& label, QWidget* parent)
    : TapSurface(parent)
    , m_label(label) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setRadius(AppTheme::active().chip.radius);
    setAccessibleName(label);
    connect(this, &TapSurface::clicked, this, [this] { setSelected(!m_selected); });
}

void Chip::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void Chip::setIcon(const Icon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

void Chip::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateGeometry();
    update();
    KitAccessibility::checkedChanged(this);
    emit toggled(selected);
}

QSize Chip::sizeHint() const {
    const Theme::Chip& style = AppTheme::active().chip;
    // Sized for the bold label, so selecting never changes the width.
    const qreal text = QFontMetricsF(style.selectedLabelFont).horizontalAdvance(m_label);
    const qreal icon = m_icon.isNull() ? 0 : kIconSize + kIconGap;
    return {static_cast<int>(std::ceil(text + icon + 2 * kPadding)), kHeight};
}

void Chip::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    const Theme::Chip& style = t.chip;
    setRadius(style.radius);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal h = style.edgeWidth / 2;
    if (m_selected) {
        QPainterPath fill;
        fill.addRoundedRect(box, style.radius, style.radius);
        painter.fillPath(fill, style.selectedFill);
    }
    painter.setPen(QPen(style.edge, style.edgeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(h, h, -h, -h), style.radius - h, style.radius - h);
    paintStates(painter);

    QColor fg = m_selected ? style.selectedLabel : style.label;
    if (!isEnabled())
        fg = withOpacity(QColor::fromRgba(t.scheme.onSurface), 0.38);
    const QFont font = m_selected ? style.selectedLabelFont : style.labelFont;
    const QFontMetricsF metrics(font);
    const qreal icon = m_icon.isNull() ? 0 : kIconSize + kIconGap;
    qreal x = (width() - metrics.horizontalAdvance(m_label) - icon) / 2;
    if (!m_icon.isNull()) {
        m_icon.paint(painter, QRectF(x, (height() - kIconSize) / 2, kIconSize, kIconSize), kIconSize,
                     m_selected ? style.selectedLabel : QColor::fromRgba(t.scheme.onSurfaceVariant));
        x += icon;
    }
    painter.setFont(font);
    painter.setPen(fg);
    painter.drawText(QRectF(x, 0, width() - x, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
}

} // namespace vorimo
