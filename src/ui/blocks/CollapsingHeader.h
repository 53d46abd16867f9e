#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QScrollBar;

namespace vorimo {

class ElidedLabel;
class IconButton;
class PinnedCopyFocus;

// A page's collapsing header: the bar over a scrolling page whose content starts with an
// expanded header (a gradient, say). Expanded, the header shows through the bar; scrolled, the
// header's content goes up under the bar, which shows the header's ground there (what scrolled
// under it is hidden, not drawn over) and fills with navy and takes the page's title over the last
// stretch of the travel, as long as the bar is high. The bar carries a back button, the title
// and the page's own actions (actions()); it lies over the scroll area's viewport, made before
// the scroll area so that it comes first for the keyboard.
//
// A strip of the content (tabs) may pin under the bar once it goes by: its copy, made the first
// time it is needed, lies under the bar over the viewport; only one of the two is shown at once,
// and the keyboard focus goes with the one shown.
class CollapsingHeader final : public QWidget {
    Q_OBJECT

public:
    struct Opacities {
        qreal bar = 0;   // the navy fill
        qreal title = 0; // the title's white
    };

    // How far a header `height` high has collapsed when it reaches `extent` down the view: 0
    // expanded, 1 once only the bar (`barHeight`) is left of it; clamped to 0..1.
    static qreal collapseFraction(int height, int extent, int barHeight);
    // The opacities at a collapse fraction, for a header that travels `travel` until it is gone
    // under a bar `barHeight` high: none until the last `barHeight` of the travel, then rising
    // together to full. A fraction outside 0..1 counts as its nearer end.
    static Opacities opacitiesAt(qreal fraction, int travel, int barHeight);

    // The bar, `barHeight` high, in `page` (the widget that holds the scroll area).
    CollapsingHeader(const QString& title, int barHeight, QWidget* page);

    ElidedLabel* title() const { return m_title; }
    IconButton* backButton() const { return m_back; }
    // Holds the trailing actions in a row; the page fills it.
    QWidget* actions() const { return m_actions; }

    // Follows `scroll`, whose content starts with `header`: placed as they move and resize.
    void follow(QScrollArea* scroll, QWidget* header);
    // Pins `inContent`, a strip of the scrolled content, under the bar once it goes by, as the
    // copy `makeCopy` builds the first time (the copy's holder, placed and shown here).
    void pinBelow(QWidget* inContent, std::function<QWidget*()> makeCopy);

    int barHeight() const { return m_barHeight; }
    // How far the header reaches down the view now: its full height at the top, down to the
    // bar's height once scrolled; 0 before follow().
    int extent() const;
    Opacities opacities() const { return m_opacities; }
    bool isPinned() const;
    // The pinned copy's holder; null until the strip first went by.
    QWidget* pinnedCopy() const { return m_pinned; }

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void setOpacities(const Opacities& opacities);

    int m_barHeight;
    ElidedLabel* m_title = nullptr;
    IconButton* m_back = nullptr;
    QWidget* m_actions = nullptr;
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_scrollBar;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_strip;
    QPointer<QWidget> m_pinned;
    QPointer<PinnedCopyFocus> m_pinnedFocus; // owned by the copy
    std::function<QWidget*()> m_makeCopy;
    Opacities m_opacities;
    bool m_groundShown = false;
};

} // namespace vorimo
