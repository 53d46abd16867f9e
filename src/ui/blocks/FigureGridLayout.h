#pragma once

#include <QLayout>
#include <QList>

namespace vorimo {

// Rows of equal cells: four to a row from 720 wide, else two, 12 apart each way. Cell edges are
// rounded to whole pixels so that every full row spans the width exactly; a short last row keeps
// the same cell width, from the left. Height follows width.
class FigureGridLayout final : public QLayout {
    Q_OBJECT

public:
    static constexpr int kGap = 12;
    static constexpr int kWideFrom = 720;

    explicit FigureGridLayout(QWidget* parent = nullptr);
    ~FigureGridLayout() override;

    static int columnsFor(int width);
    // The exact (unrounded) width of a cell in a row of `width`.
    static qreal cellWidth(int width);
    // The rounded horizontal span of cell `column` in a row of `width`: left edge and width.
    static QPair<int, int> cellSpan(int width, int column);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};

} // namespace vorimo
