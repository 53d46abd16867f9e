#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace vorimo {

class TabController;

// Changes the tab of a TabController by a horizontal swipe over the tabs' pages:
// - a touch-pad's two-finger swipe: sideways wheel turns that add up to kWheelDistance change
//   the tab once; the rest of that swipe (until its phase ends or kWheelPause passes between
//   turns) changes nothing more;
// - a touch-screen swipe: a drag of at least kDragDistance across and mostly sideways; the
//   control it began on is released away from itself, so it is not also pressed.
// Scrolling left shows the tab before, right the tab after. Vertical scrolling never changes
// the tab, and neither does what a sideways-scrolling row inside the pages takes for itself.
class TabSwipe final : public QObject {
    Q_OBJECT

public:
    static constexpr int kWheelDistance = 240; // in the wheel's eighths of a degree: two notches
    static constexpr int kWheelPause = 300;    // milliseconds between turns that end a swipe
    static constexpr int kDragDistance = 72;

    // Watches `pages` for as long as both live.
    static TabSwipe* attach(QWidget* pages, TabController* tabs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TabSwipe(QWidget* pages, TabController* tabs);

    bool wheel(QWheelEvent* event);
    bool touch(QObject* watched, QMouseEvent* event);
    bool inPages(QObject* watched) const;
    // True when a sideways-scrolling area between `widget` and the pages can scroll.
    bool takenSideways(QWidget* widget) const;
    void step(int by);

    QPointer<QWidget> m_pages;
    QPointer<TabController> m_tabs;
    bool m_filtering = false;
    int m_wheelSum = 0;
    bool m_wheelSpent = false;
    quint64 m_lastWheel = 0;
    bool m_touching = false;
    QPointF m_touchFrom;
    QObject* m_watch = nullptr; // the application-wide watch of the mouse, while the pages show
};

} // namespace vorimo
