#pragma once

#include <QMargins>
#include <QWidget>

namespace vorimo {

// The placeholder of a list while it loads: `count` rows of pulsing skeletons (an avatar circle,
// two lines of text and a figure at the end), 14 apart, within `padding`. It does not scroll.
class ListSkeleton final : public QWidget {
    Q_OBJECT

public:
    explicit ListSkeleton(int count = 8, QMargins padding = QMargins(16, 8, 16, 16),
                          QWidget* parent = nullptr);

    int count() const { return m_count; }

private:
    int m_count;
};

} // namespace vorimo
