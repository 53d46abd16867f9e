/*
 * Scrolls a row sideways by wheel and by drag. While shown, it filters the whole application's
 * events: a left press inside the row is remembered but passed on, moves past the start distance
 * become a drag and are consumed, and the release ends it. Until the drag starts, every event
 * still reaches the control under the pointer, so a plain click works as usual.
 */
#include "ui/layout/SideScrollArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace vorimo {

SideScrollArea::SideScrollArea(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chips in it are the Tab stops, not the strip.
    setFocusPolicy(Qt::NoFocus);
}

bool SideScrollArea::canScroll() const {
    return horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum();
}

void SideScrollArea::wheelEvent(QWheelEvent* event) {
    // Whichever way the wheel turns, the row can only go sideways.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const bool sideways = std::abs(angle.x()) > std::abs(angle.y());
    // Pixel deltas win where the device sends them. Otherwise 120 units count as one notch: with 3
    // scroll lines and a single step of 20, that is 60 pixels.
    qreal move = 0;
    if (!pixels.isNull())
        move = sideways ? pixels.x() : pixels.y();
    else
        move = (sideways ? angle.x() : angle.y()) / 120.0 * QApplication::wheelScrollLines() *
               horizontalScrollBar()->singleStep();
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - static_cast<int>(std::lround(move)));
    // The bar clamps the value, so an unchanged one means the row could not follow and the event
    // goes on to the parent.
    if (bar->value() != before)
        event->accept();
    else
        event->ignore();
}

void SideScrollArea::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // A press lands on a chip, which takes it: only the application sees the drag that follows.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void SideScrollArea::hideEvent(QHideEvent* event) {
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // With the filter gone the release would not be seen, so a press left set would block the next
    // one.
    m_pressed = m_dragging = false;
    QScrollArea::hideEvent(event);
}

bool SideScrollArea::inRow(QObject* watched) const {
    // An application filter also sees objects that are not widgets, so this test has to precede
    // the cast.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == viewport() || viewport()->isAncestorOf(widget);
}

bool SideScrollArea::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The same press passes here again for each parent it propagates to.
        if (!m_pressed && mouse->button() == Qt::LeftButton && inRow(watched) && canScroll()) {
            m_pressed = true;
            m_dragging = false;
            m_pressX = mouse->globalPosition().x();
            m_pressValue = horizontalScrollBar()->value();
            m_pressedOn = static_cast<QWidget*>(watched);
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The button went up without its release arriving here, so the press is dropped.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_pressed = m_dragging = false;
            return false;
        }
        const qreal dx = mouse->globalPosition().x() - m_pressX;
        if (!m_dragging && std::abs(dx) >= QApplication::startDragDistance())
            m_dragging = true;
        if (!m_dragging)
            return false;
        // Reckoned from the press, not from the last move, so rounding does not add up: pressed at
        // 300 with the bar at 50, a pointer at 260 gives 90.
        horizontalScrollBar()->setValue(m_pressValue - static_cast<int>(std::lround(dx)));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || mouse->button() != Qt::LeftButton)
            return false;
        const bool dragged = m_dragging;
        // Cleared before the release below is sent, because that event passes through this filter
        // too and must be let through to its target.
        m_pressed = m_dragging = false;
        if (!dragged)
            return false;
        // The drag moved the row; the control it began on is released away from itself.
        if (QWidget* target = m_pressedOn) {
            QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6),
                             Qt::LeftButton, Qt::NoButton, mouse->modifiers());
            QCoreApplication::sendEvent(target, &away);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace vorimo
