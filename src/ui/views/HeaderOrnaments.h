#pragma once

#include <QWidget>

namespace vorimo {

// Covers its parent and paints the ornaments over it. Every pointer event passes through to
// what lies beneath.
class HeaderOrnaments final : public QWidget {
    Q_OBJECT

public:
    explicit HeaderOrnaments(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vorimo
