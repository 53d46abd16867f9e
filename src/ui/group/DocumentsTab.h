#pragma once

#include "data/models/GroupDocument.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vorimo {

template <class T> class AsyncView;
class Chip;
class SideScrollArea;

// The group's documents the user may see (documentsProvider), as tiles that open the document
// viewer. With documents in two categories or more, a row of chips ("All", then the categories)
// narrows the list to one category, matched exactly. The choice survives reloads while the chips
// show; a reload leaving fewer than two categories clears it. A choice changes the chips and the
// tiles in place: the chip chosen keeps the focus, and the row its sideways scroll.
class DocumentsTab final : public QWidget {
    Q_OBJECT

public:
    explicit DocumentsTab(ProviderContainer& container, QWidget* parent = nullptr);

    // The distinct categories of the documents, sorted by plain (case-sensitive) comparison.
    static QStringList categoriesOf(const QList<GroupDocument>& documents);
    // The documents of `category` (exactly), or all of them without one.
    static QList<GroupDocument> filter(const QList<GroupDocument>& documents,
                                       const std::optional<QString>& category);

    std::optional<QString> selectedCategory() const { return m_selected; }
    void selectCategory(const std::optional<QString>& category);
    AsyncView<QList<GroupDocument>>* view() const { return m_view; }

private:
    QWidget* build(const QList<GroupDocument>& documents);
    void fill();
    void fillTiles();

    ProviderContainer& m_container;
    AsyncView<QList<GroupDocument>>* m_view = nullptr;
    QList<GroupDocument> m_documents;
    std::optional<QString> m_selected;
    QPointer<QWidget> m_host;
    QPointer<SideScrollArea> m_chipRow;
    // The chips shown now with the category each chooses (none for "All").
    QList<std::pair<QPointer<Chip>, std::optional<QString>>> m_chips;
    QPointer<QWidget> m_tiles; // the column of the tiles shown, under the chips
};

} // namespace vorimo
