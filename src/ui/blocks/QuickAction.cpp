/*
 * Builds a tappable tile: a tinted square with an icon, painted by hand, over a label that is a
 * real child widget in a layout. The two meet only through the shared constants: the layout's top
 * margin keeps free the area that squareBox() gives to paintEvent(). A tap reaches the stored
 * callback through the surface's clicked signal.
 */
#include "ui/blocks/QuickAction.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr int kSquare = 54;
constexpr int kActionPadY = 6;
constexpr int kActionGap = 8;
constexpr qreal kActionIconSize = 24;

// Two lines of the label as the label itself measures them, so the second is never cut.
int twoLines(const QFont& font) {
    const int measured =
        QFontMetrics(font)
            .boundingRect(QRect(0, 0, 4096, 4096), Qt::TextWordWrap, QStringLiteral("Ag\nAg"))
            .height();
    // The larger of the two measures wins, rounded up: a box of 30 and a line spacing of 15.3 give
    // 31.
    return std::max(measured, static_cast<int>(std::ceil(2 * QFontMetricsF(font).lineSpacing())));
}

} // namespace

QuickAction::QuickAction(const Icon& icon, const QString& label, const QColor& color,
                         std::function<void()> onTap, QWidget* parent)
    : TapSurface(parent)
    , m_icon(icon)
    , m_color(color)
    , m_onTap(std::move(onTap)) {
    setRadius(18);
    // Without an action it is a plain panel: no focus, no hover, no ripple.
    setInteractive(static_cast<bool>(m_onTap));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The top margin, 6 + 54 + 8 = 68, holds the label below the painted square; change it
    // together with squareBox().
    column->setContentsMargins(2, kActionPadY + kSquare + kActionGap, 2, kActionPadY);
    column->setSpacing(0);
    m_label = new TextLabel(label, TextStyle::LabelMedium, this);
    const QFont font = TypeScale::font(TextStyle::LabelMedium, 600);
    m_label->setFontOverride(font);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    // Two lines at most: the label never grows past them.
    m_label->setMaximumHeight(twoLines(font));
    column->addWidget(m_label);
    setAccessibleName(label);
    // Calling an empty std::function throws, hence the check.
    connect(this, &TapSurface::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QRectF QuickAction::squareBox() const {
    return {(width() - kSquare) / 2.0, static_cast<qreal>(kActionPadY), static_cast<qreal>(kSquare),
            static_cast<qreal>(kSquare)};
}

// Room for two lines is kept even when the label needs one, so tiles with short and long labels
// ask for the same height: 74 plus the two lines.
QSize QuickAction::sizeHint() const {
    const int labelHeight = twoLines(m_label->font());
    return {std::max(kSquare + 16, 72), kActionPadY + kSquare + kActionGap + labelHeight + kActionPadY};
}

void QuickAction::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStates(painter);
    const QRectF square = squareBox();
    painter.setPen(QPen(withOpacity(m_color, 0.18), 1));
    painter.setBrush(withOpacity(m_color, 0.12));
    // Half a pixel inward, the 1 wide outline stays inside the square, and the radius shrinks with
    // it from 18 to 17.5.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 17.5, 17.5);
    m_icon.paint(painter, square, kActionIconSize, AppTheme::ink(m_color));
}

} // namespace vorimo
