#pragma once

#include <QPointer>
#include <QString>

class QAbstractScrollArea;
class QWidget;

namespace vorimo {

// Where a scroll area stands, told so that it survives the content in it being built anew: at the
// same row of a keyed list in view (LazyColumn::setRowKeys), whatever the heights of the rows
// above it, else at the same offset in pixels. The offset is set once the new content's range has
// room for it, also when its rows are laid out later; a press on the scroll bar meanwhile ends the
// wait.
class ScrollPlace final {
public:
    ScrollPlace() = default;

    // The place of `area`; an empty place for none.
    static ScrollPlace of(QAbstractScrollArea* area);
    // The first scroll area met going down from `root` (root included), breadth first: the
    // outermost one, the one a page scrolls by.
    static QAbstractScrollArea* outermostIn(QWidget* root);

    bool isEmpty() const { return m_offset <= 0 && m_rowKey.isEmpty(); }
    // Puts `area` at the place: by the row where a list in it holds it, else by the offset.
    void restore(QAbstractScrollArea* area) const;

private:
    int m_offset = 0;
    QString m_rowKey; // the keyed row at the top of the view
    int m_rowOffset = 0;
};

} // namespace vorimo
