#pragma once

#include "ui/layout/BuiltScrollArea.h"

class QVBoxLayout;

namespace vorimo {

// The scrolling list of a group tab: a centred column no wider than kMaxWidth, with the page's
// margins, items 10 apart, and room at its foot so the floating button never covers the last one.
class TabListView final : public BuiltScrollArea {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 760;
    static constexpr int kFootRoom = 88;

    explicit TabListView(QWidget* parent = nullptr);

    // Adds a widget to the column; `gap` before it when not the first.
    void add(QWidget* widget, int gap = 10);
    // Ends the column: what is left of the height stays empty below the items.
    void finish();
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column = nullptr;
    int m_count = 0;
};

} // namespace vorimo
