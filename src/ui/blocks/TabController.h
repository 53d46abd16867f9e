#pragma once

#include <QObject>

class QWidget;

namespace vorimo {

// The selected tab of a set of tabs. Made a child of the page that holds the tabs: a tab bar
// without a controller of its own follows the nearest one of its ancestors (of()).
class TabController final : public QObject {
    Q_OBJECT

public:
    explicit TabController(int count, QObject* parent = nullptr, int initialIndex = 0);

    int count() const { return m_count; }
    int currentIndex() const { return m_index; }
    // Ignored outside 0..count-1.
    void setCurrentIndex(int index);

    // The controller held by `widget` or its nearest ancestor that holds one; null when none.
    static TabController* of(const QWidget* widget);

signals:
    void currentChanged(int index);

private:
    int m_count;
    int m_index;
};

} // namespace vorimo
