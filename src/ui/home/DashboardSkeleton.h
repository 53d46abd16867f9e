#pragma once

#include <QWidget>

namespace vorimo {

class Skeleton;

// What the dashboard shows while its first load runs, without scrolling: a brand-gradient block
// in place of the header (290 high, lower corners rounded by 30), then three equal placeholders
// 80 high side by side, one 140 high and one 200 high, in the sections' column.
class DashboardSkeleton final : public QWidget {
    Q_OBJECT

public:
    explicit DashboardSkeleton(QWidget* parent = nullptr);

    QWidget* headerBlock() const { return m_header; }
    QList<Skeleton*> placeholders() const;

private:
    QWidget* m_header = nullptr;
};

} // namespace vorimo
