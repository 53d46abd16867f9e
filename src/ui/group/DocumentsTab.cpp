/*
 * Shows the loaded documents as a column of tiles, with a row of category chips above them when
 * there is something to choose between. The async view hands each loaded list to build, which
 * stores it and makes a new host; fill then lays out chips and an empty column, and fillTiles puts
 * the tiles in it. A chip click goes through selectCategory, which normally updates the chips and
 * refills just the column. The stored documents and the selected category are the shared state
 * both paths read, so they must be set before any filling starts.
 */
#include "ui/group/DocumentsTab.h"

#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/documents/OpenDocument.h"
#include "ui/group/TabListView.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FocusKey.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/SideScrollArea.h"
#include "ui/tiles/DocumentTile.h"
#include "ui/views/EmptyState.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vorimo {

DocumentsTab::DocumentsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new AsyncView<QList<GroupDocument>>(
        container, documentsProvider,
        [this](const QList<GroupDocument>& documents) { return build(documents); });
    layout->addWidget(m_view);
}

// Documents without a category are passed over, so a list with "Minutes", none, "Minutes" and
// "Accounts" gives "Accounts", "Minutes".
QStringList DocumentsTab::categoriesOf(const QList<GroupDocument>& documents) {
    QStringList out;
    for (const GroupDocument& document : documents)
        if (document.category && !out.contains(*document.category))
            out << *document.category;
    // Plain comparison of the texts: "Zebra" sorts before "apple", as the names are stored.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return out;
}

QList<GroupDocument> DocumentsTab::filter(const QList<GroupDocument>& documents,
                                          const std::optional<QString>& category) {
    // Without a category even the uncategorised documents are returned; once one is chosen they
    // drop out, since they match no chip but "All".
    if (!category)
        return documents;
    QList<GroupDocument> out;
    for (const GroupDocument& document : documents)
        if (document.category && document.category->compare(*category, Qt::CaseSensitive) == 0)
            out << document;
    return out;
}

void DocumentsTab::selectCategory(const std::optional<QString>& category) {
    // Stored before anything is redrawn, because the chip states and fillTiles both read it.
    m_selected = category;
    // The chips stay as they are, and with them the focus of the one chosen: only the tiles change.
    if (m_tiles && !m_chips.isEmpty()) {
        // Two empty optionals compare equal and an empty one differs from any text, so "All" is
        // lit exactly when nothing is chosen.
        for (const auto& [chip, value] : std::as_const(m_chips))
            if (chip)
                chip->setSelected(m_selected == value);
        fillTiles();
        return;
    }
    // Without chips or a tile column the whole content is laid out anew; fill does nothing if
    // there is no host yet, and the choice then waits in m_selected.
    fill();
}

QWidget* DocumentsTab::build(const QList<GroupDocument>& documents) {
    m_documents = documents;
    // The choice only holds while there are chips to show it and to clear it.
    if (categoriesOf(m_documents).size() < 2)
        m_selected.reset();
    // The host is returned to the view, while m_host only watches it: the pointer turns null by
    // itself once the host is deleted.
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = host;
    fill();
    return host;
}

void DocumentsTab::fill() {
    if (!m_host)
        return;
    // The old list goes later: the chip whose click brought the change lives in it.
    ContentSlot body = ContentSlot::wholeOf(static_cast<QVBoxLayout*>(m_host->layout()));
    ContentSlot::Swap swap(body, this);
    QBoxLayout* layout = swap.clear();
    // A choice rebuilds the row: it stays where it was scrolled to.
    const int keepSideways = m_chipRow ? m_chipRow->horizontalScrollBar()->value() : 0;
    // The scroll position above has to be read first, as m_chipRow is pointed at the new row
    // further down.
    auto* list = new TabListView();
    const QStringList categories = categoriesOf(m_documents);
    // Emptied even if no row follows: selectCategory takes a non-empty list as the sign that there
    // are chips to update in place.
    m_chips.clear();
    if (categories.size() >= 2) {
        auto* chips = new SideScrollArea();
        chips->setFixedHeight(44);
        m_chipRow = chips;
        if (keepSideways > 0) {
            QScrollBar* sideways = chips->horizontalScrollBar();
            // A new row has no scroll range until it is laid out, and a value set now would be
            // clamped to 0. The handler waits for a real range, sets the value once and
            // disconnects itself, so later resizes leave the user's scrolling alone. With 120
            // kept, a maximum of 0 is ignored and a maximum of 300 restores 120; a maximum of 80
            // gives 80. The connection is shared because the lambda needs a handle that exists
            // only after connect returns.
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = connect(sideways, &QScrollBar::rangeChanged, chips,
                            [sideways, keepSideways, once](int, int max) {
                                if (max <= 0)
                                    return;
                                sideways->setValue(keepSideways);
                                QObject::disconnect(*once);
                            });
        }
        auto* strip = new QWidget();
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        const auto addChip = [&](const QString& label, const std::optional<QString>& value) {
            auto* chip = new Chip(label);
            chip->setSelected(m_selected == value);
            // The key names the chip by its category and not by its position: "category:" for
            // "All", "category:=Minutes" for Minutes. The "=" keeps the key of any category apart
            // from that of "All".
            FocusKey::set(chip,
                          QStringLiteral("category:") + (value ? QStringLiteral("=") + *value : QString()));
            connect(chip, &Chip::clicked, this, [this, value] { selectCategory(value); });
            m_chips.append({QPointer<Chip>(chip), value});
            row->addWidget(chip, 0, Qt::AlignVCenter);
        };
        addChip(QStringLiteral("All"), std::nullopt);
        for (const QString& category : categories)
            addChip(category, category);
        row->addStretch(1);
        chips->setWidget(strip);
        list->add(chips, 0);
    }
    auto* tiles = new QWidget();
    auto* column = new QVBoxLayout(tiles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Must be set before fillTiles, which finds its column through this pointer and returns at
    // once without it.
    m_tiles = tiles;
    fillTiles();
    list->add(tiles);
    list->finish();
    layout->addWidget(list);
}

void DocumentsTab::fillTiles() {
    if (!m_tiles)
        return;
    // The cast relies on fill having given this widget a QVBoxLayout; another kind of layout there
    // would break it.
    ContentSlot tiles = ContentSlot::wholeOf(static_cast<QVBoxLayout*>(m_tiles->layout()));
    ContentSlot::Swap swap(tiles, this);
    QBoxLayout* column = swap.clear();
    const QList<GroupDocument> shown = filter(m_documents, m_selected);
    // Also reached when the chosen category matches no document, as selectCategory accepts any
    // text without checking it.
    if (shown.isEmpty()) {
        column->addWidget(
            new EmptyState(Icon::named("folder"), QStringLiteral("No documents yet"),
                           QStringLiteral("Minutes, treasurer's reports and statements appear here.")));
        return;
    }
    int index = 0;
    for (const GroupDocument& document : shown) {
        // The document is captured by copy: the filtered list ends with this method, and a reload
        // replaces m_documents, while the tile can be pressed much later.
        auto* tile = new DocumentTile(
            document, [this, document] { startDetached(openDocument(this, m_container, document)); });
        column->addWidget(entrance(tile, index));
        ++index;
    }
}

} // namespace vorimo
