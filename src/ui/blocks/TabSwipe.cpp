#include "ui/blocks/TabSwipe.h"

#include "ui/blocks/TabController.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace vorimo {
namespace {

// The application's mouse events, handed on; separate from the swipe's own filter on the pages,
// through which their wheel events would otherwise pass a second time.
class MouseWatch final : public QObject {
public:
    using Handler = std::function<bool(QObject*, QMouseEvent*)>;

    MouseWatch(Handler handler, QObject* parent)
        : QObject(parent)
        , m_handler(std::move(handler)) {}
    ~MouseWatch() override { setWatching(false); }

    void setWatching(bool on) {
        if (on == m_watching)
            return;
        m_watching = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return m_handler(watched, static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    Handler m_handler;
    bool m_watching = false;
};

// A touch screen's finger arrives as a mouse that Qt or the system made up for it.
bool byFinger(const QMouseEvent* event) {
    if (event->source() != Qt::MouseEventNotSynthesized)
        return true;
    const QPointingDevice* device = event->pointingDevice();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

TabSwipe* TabSwipe::attach(QWidget* pages, TabController* tabs) {
    return new TabSwipe(pages, tabs);
}

TabSwipe::TabSwipe(QWidget* pages, TabController* tabs)
    : QObject(pages)
    , m_pages(pages)
    , m_tabs(tabs) {
    auto* watch =
        new MouseWatch([this](QObject* watched, QMouseEvent* event) { return touch(watched, event); }, this);
    m_watch = watch;
    pages->installEventFilter(this);
    watch->setWatching(pages->isVisible());
}

bool TabSwipe::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pages)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // Only pages on screen follow the fingers.
        static_cast<MouseWatch*>(m_watch)->setWatching(event->type() == QEvent::Show);
        m_touching = false;
        return false;
    case QEvent::Wheel:
        // Here are only the turns that nothing inside the pages took.
        return wheel(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}

bool TabSwipe::wheel(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier)
        return false;
    const quint64 at = event->timestamp();
    const bool paused = m_lastWheel == 0 || at < m_lastWheel || at - m_lastWheel > kWheelPause;
    m_lastWheel = at;
    if (paused || event->phase() == Qt::ScrollBegin) {
        m_wheelSum = 0;
        m_wheelSpent = false;
    }
    if (event->phase() == Qt::ScrollEnd) {
        m_wheelSum = 0;
        m_wheelSpent = false;
        return false;
    }
    const QPoint delta = event->angleDelta();
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        // Up and down scroll the page; they never change the tab.
        m_wheelSum = 0;
        return false;
    }
    event->accept();
    if (m_wheelSpent)
        return true;
    m_wheelSum += delta.x();
    if (std::abs(m_wheelSum) >= kWheelDistance) {
        // Turning left shows what lies to the left: the tab before.
        step(m_wheelSum > 0 ? -1 : 1);
        m_wheelSum = 0;
        m_wheelSpent = true;
    }
    return true;
}

bool TabSwipe::inPages(QObject* watched) const {
    if (!m_pages || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == m_pages || m_pages->isAncestorOf(widget);
}

bool TabSwipe::takenSideways(QWidget* widget) const {
    for (QWidget* w = widget; w && w != m_pages; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (area && area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum())
            return true;
    }
    return false;
}

bool TabSwipe::touch(QObject* watched, QMouseEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The same press passes here again for each parent it propagates to.
        if (!m_touching && event->button() == Qt::LeftButton && byFinger(event) && inPages(watched) &&
            !takenSideways(static_cast<QWidget*>(watched))) {
            m_touching = true;
            m_touchFrom = event->globalPosition();
        }
        return false;
    case QEvent::MouseButtonRelease: {
        if (!m_touching || event->button() != Qt::LeftButton)
            return false;
        m_touching = false;
        const QPointF moved = event->globalPosition() - m_touchFrom;
        if (std::abs(moved.x()) < kDragDistance || std::abs(moved.x()) <= 2 * std::abs(moved.y()))
            return false;
        // A swipe, not a tap: the control under the finger is released away from itself.
        if (watched->isWidgetType()) {
            QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6),
                             Qt::LeftButton, Qt::NoButton, event->modifiers());
            QCoreApplication::sendEvent(watched, &away);
        }
        // The finger moving left pulls in the tab after.
        step(moved.x() < 0 ? 1 : -1);
        return true;
    }
    default:
        return false;
    }
}

void TabSwipe::step(int by) {
    if (!m_tabs)
        return;
    const int next = m_tabs->currentIndex() + by;
    if (next >= 0 && next < m_tabs->count())
        m_tabs->setCurrentIndex(next);
}

} // namespace vorimo
