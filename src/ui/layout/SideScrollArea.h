#pragma once

#include <QPointer>
#include <QScrollArea>

namespace vorimo {

// A single row that scrolls sideways, without a scroll bar: the wheel over it moves it sideways
// (either way the wheel turns), and so does a drag with the pointer or a finger. A wheel turn the
// row cannot follow (at its end, or with nothing to scroll) goes on to what holds it. A drag
// starts once the pointer has moved the start-drag distance; the press is then released away
// from the control under it, so the drag does not also choose a chip.
class SideScrollArea final : public QScrollArea {
    Q_OBJECT

public:
    explicit SideScrollArea(QWidget* parent = nullptr);

    bool canScroll() const;
    bool isDragging() const { return m_dragging; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool inRow(QObject* watched) const;

    bool m_filtering = false;
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_pressX = 0;
    int m_pressValue = 0;
    QPointer<QWidget> m_pressedOn;
};

} // namespace vorimo
