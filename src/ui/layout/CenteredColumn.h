#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vorimo {

// A column of widgets never wider than maxWidth, centred in whatever width it is given; below
// maxWidth it takes the full width. Heights follow the column's height for its width, so it
// works inside a scroll area.
class CenteredColumn final : public QWidget {
    Q_OBJECT

public:
    explicit CenteredColumn(int maxWidth, QWidget* parent = nullptr);

    int maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int maxWidth);

    // The column's own layout: add the content here.
    QVBoxLayout* column() const { return m_column; }
    QWidget* body() const { return m_body; }
    void addWidget(QWidget* widget, int stretch = 0);

private:
    int m_maxWidth;
    QWidget* m_body;
    QVBoxLayout* m_column;
};

} // namespace vorimo
