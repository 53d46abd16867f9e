#pragma once

#include <QWidget>

namespace vorimo {

// The small amber capsule "DEMO" at the end of a home header's first row: this is the demo
// group, whose figures are made up.
class DemoPill final : public QWidget {
    Q_OBJECT

public:
    explicit DemoPill(QWidget* parent = nullptr);

    static QString text() { return QStringLiteral("DEMO"); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorimo
