/*
 * Draws one navigation destination, an icon in its pill over a label. Theme and selected state are
 * read again at each paint, so a repaint is enough to show a change in either.
 */
#include "ui/blocks/NavDestination.h"

#include "ui/theme/AppTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace vorimo {

NavDestination::NavDestination(const NavTab& tab, QWidget* parent)
    : TabSurface(parent)
    , m_tab(tab) {
    setAccessibleName(tab.label);
    setFocusPolicy(Qt::StrongFocus);
    setRadius(16);
}

void NavDestination::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    const auto& bar = theme.navigationBar;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintStates(p);

    const QFont font = isSelected() ? bar.selectedLabelFont : bar.labelFont;
    const int labelHeight = QFontMetrics(font).height();
    const QSizeF pill(64, 32);
    // Pill, gap and label are centred as one block: at height 64 with a label 16 high, top is (64
    // - 32 - 4 - 16) / 2 = 6.
    const qreal top = (height() - pill.height() - 4 - labelHeight) / 2.0;
    const QRectF pillBox(QPointF((width() - pill.width()) / 2.0, top), pill);
    if (isSelected()) {
        p.setPen(Qt::NoPen);
        p.setBrush(bar.indicator);
        p.drawRoundedRect(pillBox, pill.height() / 2, pill.height() / 2);
    }
    const QColor ink = isSelected() ? bar.selected : bar.unselected;
    (isSelected() ? m_tab.selectedIcon : m_tab.icon).paint(p, pillBox, 24, ink);

    p.setFont(font);
    p.setPen(ink);
    const QRectF labelBox(0, pillBox.bottom() + 4, width(), labelHeight);
    // Cut 4 short of the full width, so a long label ends in an ellipsis before it touches the
    // edges.
    p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(font).elidedText(m_tab.label, Qt::ElideRight, width() - 4));
}

} // namespace vorimo
