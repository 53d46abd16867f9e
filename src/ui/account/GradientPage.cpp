/*
 * Paints the brand gradient over the whole page and stacks two children on it, the ornaments below
 * and a see-through scroll area above. Both are placed by hand in resizeEvent, and an event filter
 * on the viewport keeps the scrolled column at least as tall as the visible part. SheetPanel is a
 * separate panel in the surface colour, drawn either as a card with four round corners or as a
 * sheet rounded at the top only.
 */
#include "ui/account/GradientPage.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/views/HeaderOrnaments.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorimo {

GradientPage::GradientPage(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(false);
    m_ornaments = new HeaderOrnaments(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Transparent through the application's style sheet (AppTheme), by this name.
    m_scroll->setObjectName(QStringLiteral("gradientPageScroll"));
    // The viewport and the content both have to stay unfilled, or they would cover the gradient
    // and the ornaments.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget();
    m_content->setAutoFillBackground(false);
    m_content->setObjectName(QStringLiteral("gradientPageContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll->setWidget(m_content);
    // Watches the viewport and not the page, because the viewport's height is the one the column
    // has to fill.
    m_scroll->viewport()->installEventFilter(this);
}

void GradientPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A plain fill goes first, so parts of the gradient that are not opaque blend with it.
    painter.fillRect(rect(), QColor::fromRgba(AppColors::brown));
    painter.fillRect(rect(), AppColors::brandGradient(QRectF(rect())));
}

void GradientPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_ornaments->setGeometry(rect());
    m_scroll->setGeometry(rect());
    // Both children cover the same rectangle, so the ornaments are kept at the bottom of the
    // stack, behind the scroll area.
    m_ornaments->lower();
}

bool GradientPage::eventFilter(QObject* watched, QEvent* event) {
    // The column is at least as tall as what the viewport shows.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        m_content->setMinimumHeight(m_scroll->viewport()->height());
    // The resize is not consumed here, so its normal handling still follows.
    return QWidget::eventFilter(watched, event);
}

SheetPanel::SheetPanel(qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius) {}

void SheetPanel::setCard(bool card) {
    if (card == m_card)
        return;
    m_card = card;
    update();
}

void SheetPanel::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (m_card) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.color(theme.scheme.surface));
        p.drawRoundedRect(r, m_radius, m_radius);
        return;
    }
    QPainterPath path;
    // The path runs one pixel past the right and bottom edges, where the widget clips it. With a
    // width of 300 and a radius of 24 the left corner curves from (0, 24) to (24, 0) and the right
    // one from (277, 0) to (301, 24).
    path.moveTo(r.left(), r.bottom() + 1);
    path.lineTo(r.left(), r.top() + m_radius);
    path.quadTo(r.left(), r.top(), r.left() + m_radius, r.top());
    path.lineTo(r.right() + 1 - m_radius, r.top());
    path.quadTo(r.right() + 1, r.top(), r.right() + 1, r.top() + m_radius);
    path.lineTo(r.right() + 1, r.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, theme.color(theme.scheme.surface));
}

} // namespace vorimo
