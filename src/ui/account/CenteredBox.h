#pragma once

#include <QWidget>

namespace vorimo {

// Holds one child as wide as the box but at most maxWidth, centred; its height follows the
// child's height for that width.
class CenteredBox final : public QWidget {
    Q_OBJECT

public:
    CenteredBox(QWidget* child, int maxWidth, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int childWidth(int width) const { return width < m_maxWidth ? width : m_maxWidth; }

    QWidget* m_child;
    int m_maxWidth;
};

} // namespace vorimo
