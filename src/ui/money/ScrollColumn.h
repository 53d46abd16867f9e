#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

namespace vorimo {

// A vertically scrolling column on the page's background: the content within `padding`, never
// wider than `maxWidth` and centred beyond it. The outermost scroll area of a tab, so a pull on
// it refreshes the tab's data.
class ScrollColumn final : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollColumn(QMargins padding, int maxWidth = 720, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    void addWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = {});
    void addSpacing(int size);
    // Pushes what follows to the bottom, or ends the column with free space.
    void addStretch();

private:
    QVBoxLayout* m_column = nullptr;
};

} // namespace vorimo
