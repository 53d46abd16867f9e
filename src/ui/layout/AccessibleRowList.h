#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class LazyColumn;

// A LazyColumn read by row, as a screen reader knows it: a list, named as the column is (its
// section's heading), whose rows are its items. A column of controls stays a plain container.
class AccessibleRowList final : public QAccessibleWidget {
public:
    explicit AccessibleRowList(LazyColumn* column);

    QAccessible::Role role() const override;

    // Installs the interface for every LazyColumn, once.
    static void install();
};

} // namespace vorimo
