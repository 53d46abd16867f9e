#pragma once

#include <QScrollArea>

namespace vorimo {

// A QScrollArea for pages that are built before they are placed. With the application's style
// sheet, every reparent of a built page sends a style change to each widget in it, and a plain
// QScrollArea answers each by laying out its whole content again to size its scroll bars. While
// the area is hidden this one leaves that to its first show, where its layout runs anyway; a
// change of its layout (a new row, a resize) still updates the scroll bars at once. It takes no
// focus itself: Tab goes to the controls it holds.
class BuiltScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit BuiltScrollArea(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_styleChangedHidden = false;
};

} // namespace vorimo
