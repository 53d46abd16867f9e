#pragma once

#include "ui/layout/BuiltScrollArea.h"

#include <QMargins>

#include <functional>

class QVBoxLayout;

namespace vorimo {

// A vertically scrolling column that lets what is behind it show through (the page's
// background, a header's colour): the content within `padding`, never wider than `maxWidth`
// and centred beyond it. The outermost scroll area of a page or tab, so a pull on it refreshes
// the data.
class ScrollColumn final : public BuiltScrollArea {
    Q_OBJECT

public:
    // A column as wide as the scroll area, however wide that is.
    static constexpr int kFullWidth = QWIDGETSIZE_MAX;

    explicit ScrollColumn(QMargins padding, int maxWidth = 720, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void addSpacing(int size);
    // Pushes what follows to the bottom, or ends the column with free space.
    void addStretch();

    // Puts a new column in place of the current one, filled by `fill` before it is shown, and
    // returns the widget that holds it (ContentSlot: the old column is deleted once control is back
    // in the event loop, since what asked for the new one may live in it; focus inside it moves to
    // its place in the new one, and the column stays scrolled where it was, by a keyed list's row).
    QWidget* replaceColumn(const std::function<void(QVBoxLayout*)>& fill);

private:
    QWidget* makeColumn();
    void place(QWidget* page);

    QMargins m_padding;
    int m_maxWidth;
    QVBoxLayout* m_column = nullptr;
};

} // namespace vorimo
