#pragma once

#include <QLayout>

namespace vorimo {

// A layout of one item, centred horizontally and at most maxWidth wide; it fills the height.
class CenteredLayout final : public QLayout {
public:
    CenteredLayout(int maxWidth, QWidget* parent = nullptr);
    ~CenteredLayout() override;

    void setMaxWidth(int maxWidth);
    int maxWidth() const { return m_maxWidth; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_item ? 1 : 0; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int innerWidth(int width) const;

    int m_maxWidth;
    QLayoutItem* m_item = nullptr;
};

} // namespace vorimo
