#pragma once

#include "ui/blocks/TabController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;

namespace vorimo {

class PillTab;
class SideScrollArea;

// The pill-shaped tab bar under a top bar, 52 high: a soft track holding one tab per label, the
// selected one filled in primary. Up to three tabs share the width; from four on the tabs keep
// their natural widths, narrowing the room around their labels when the track is short, and only
// then does the bar scroll sideways (by the wheel or a drag as well), so a label is never cut. Without a
// controller of its own it drives the nearest TabController of its ancestors, looked up when first shown.
// Each tab takes focus and is named by its label; Left and Right select the tab beside it.
class PillTabs final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 52;
    // How far the selected pill's shadow reaches past it on each side.
    static constexpr int kIndicatorReach = 12;

    explicit PillTabs(const QStringList& labels, TabController* controller = nullptr,
                      QWidget* parent = nullptr);

    QStringList labels() const { return m_labels; }
    // Null until a controller was given or found.
    TabController* controller() const { return m_controller; }
    QList<PillTab*> tabs() const { return m_tabs; }
    bool isScrollable() const { return m_labels.size() > 3; }
    // True while the tabs do not fit and the bar scrolls.
    bool isScrolling() const;
    // The selected tab's box in this widget's coordinates.
    QRect indicatorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attach(TabController* controller);
    void select(int index, bool focus);
    void sync(bool animate);
    void fitTabs();
    QRect trackRect() const;

    QStringList m_labels;
    QPointer<TabController> m_controller;
    QList<PillTab*> m_tabs;
    QWidget* m_strip = nullptr;
    QWidget* m_indicator = nullptr;
    SideScrollArea* m_scroll = nullptr;
};

} // namespace vorimo
