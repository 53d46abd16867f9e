/*
 * Paints an outlined button from the active theme and lays a Spinner child over the icon's place
 * while busy. iconBox is the single source of the geometry: painting puts the icon and the label
 * by it and resizing puts the spinner in it, so they stay aligned. setBusy swaps the two by
 * showing the child and leaving the icon out of the next paint.
 */
#include "ui/account/DemoButton.h"

#include "ui/kit/Spinner.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QEvent>
#include <QPainter>

namespace vorimo {
namespace {
constexpr qreal kIcon = 20;
constexpr qreal kGap = 8;
} // namespace

DemoButton::DemoButton(const QString& label, const Icon& icon, const QColor& color, QWidget* parent)
    : TapSurface(parent)
    , m_label(label)
    , m_icon(icon)
    , m_color(color) {
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setRadius(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(52);
    m_spinner = new Spinner(18, 2.2, this);
    m_spinner->setColor(color);
    m_spinner->hide();
}

// Changes only the look: it does not disable the button.
void DemoButton::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    m_spinner->setVisible(busy);
    update();
}

QRectF DemoButton::iconBox() const {
    const QFont font = AppTheme::active().outlinedButton.label;
    const qreal text = QFontMetricsF(font).horizontalAdvance(m_label);
    const qreal total = kIcon + kGap + text;
    // Centres icon, gap and label as one group. With a width of 200 and a text of 80 the group is
    // 108 wide and starts at 46; with a width of 160 and a text of 150 the result would be -9, so
    // the group starts at 12.
    const qreal left = std::max<qreal>(12, (width() - total) / 2);
    return QRectF(left, (height() - kIcon) / 2, kIcon, kIcon);
}

void DemoButton::resizeEvent(QResizeEvent* event) {
    TapSurface::resizeEvent(event);
    const QRectF box = iconBox();
    // One pixel off each side turns the 20 px icon box into the 18 px given to the spinner's
    // constructor.
    m_spinner->setGeometry(box.adjusted(1, 1, -1, -1).toRect());
}

void DemoButton::changeEvent(QEvent* event) {
    TapSurface::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void DemoButton::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal alpha = isEnabled() ? 1.0 : 0.45;
    const QColor edge =
        theme.outlinedButton.edge.isValid() ? theme.outlinedButton.edge : theme.color(theme.scheme.outline);
    p.setPen(QPen(withOpacity(edge, edge.alphaF() * alpha), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the whole 1 px line inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    paintStates(p);

    const QRectF box = iconBox();
    if (!m_busy)
        m_icon.paint(p, box, kIcon, withOpacity(m_color, alpha));
    p.setFont(theme.outlinedButton.label);
    p.setPen(withOpacity(theme.textColor(), alpha));
    // Leaves 8 px free at the right. In the 160 px case above the icon ends at 32, the text starts
    // at 40 and gets 112, so a label of 150 is elided.
    const QRectF textBox(box.right() + kGap, 0, width() - box.right() - kGap - 8, height());
    p.drawText(
        textBox, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(theme.outlinedButton.label).elidedText(m_label, Qt::ElideRight, int(textBox.width())));
}

} // namespace vorimo
