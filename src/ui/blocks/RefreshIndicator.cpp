/*
 * Paints a round disc in the active theme's colour, read anew at each paint, behind a centred
 * Spinner child; mouse events pass through both.
 */
#include "ui/blocks/RefreshIndicator.h"

#include "ui/kit/Shadow.h"
#include "ui/kit/Spinner.h"
#include "ui/theme/AppTheme.h"

#include <QPainter>

namespace vorimo {

RefreshIndicator::RefreshIndicator(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kEdge, kEdge);
    m_spinner = new Spinner(22, 2.5, this);
    // Centres the spinner: (40 - 22) / 2 leaves 9 pixels on each side.
    m_spinner->setGeometry((kEdge - 22) / 2, (kEdge - 22) / 2, 22, 22);
    Shadow::elevation(this, 2);
    setAccessibleName(QStringLiteral("Refreshing"));
}

void RefreshIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(AppTheme::active().scheme.surfaceContainerLow));
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace vorimo
