/*
 * Turns the platform statistics into a page of four figure tiles and, when the answer names any, a
 * card of the largest groups. ConsoleTab::fill connects consoleStatsProvider to build, which lays
 * out the page from top to bottom. The tiles go into FigureRows, which keeps the same widgets and
 * moves them between grid cells when the column count changes, while topRow makes one row for each
 * group in the card.
 */
#include "ui/console/ConsoleOverviewTab.h"

#include "data/util/Fmt.h"
#include "data/util/JsonRead.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/console/ConsoleFigureTile.h"
#include "ui/console/ConsoleProviders.h"
#include "ui/console/ConsoleTab.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/views/AppCard.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/SectionHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// The tiles in a grid whose column count follows the window's width.
class FigureRows final : public QWidget {
public:
    // Takes tiles made without a parent and becomes their parent, so they are destroyed with this
    // widget. The layout has to exist before arrange uses it.
    FigureRows(const QList<QWidget*>& tiles, QWidget* parent)
        : QWidget(parent)
        , m_tiles(tiles) {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(12);
        for (QWidget* tile : m_tiles)
            tile->setParent(this);
        arrange();
    }

protected:
    // Also corrects the first arrangement: during construction the top ancestor may not yet be the
    // application window, so its width can give another column count.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    void arrange() {
        const int columns = ConsoleOverviewTab::columnsFor(window() ? window()->width() : width());
        // m_columns starts at 0, which columnsFor cannot return, so the first call gets past this
        // check. Later ones do so only when the width crosses the limit: 600 gives two columns and
        // 601 gives four.
        if (columns == m_columns)
            return;
        m_columns = columns;
        // Removing a widget from the layout neither deletes it nor changes its parent, so the same
        // tiles can be placed again.
        for (QWidget* tile : m_tiles)
            m_grid->removeWidget(tile);
        // All four columns are set, because a stretch left from the wide layout would keep room
        // for the empty columns 2 and 3.
        for (int c = 0; c < 4; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        // Fills row by row: tile 3 lands in row 1, column 1 of two columns, and in row 0, column 3
        // of four.
        for (int i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    }

    QList<QWidget*> m_tiles;
    QGridLayout* m_grid = nullptr;
    int m_columns = 0;
};

// One row of the largest groups: avatar, name, and the member count at its end.
QWidget* topRow(const Json& group, QWidget* parent) {
    const JsonRead read(group);
    const QString name = read.str("name");
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    layout->addWidget(new InitialsAvatar(name, 36, row));
    auto* title =
        new ElidedLabel(name, TypeScale::font(TextStyle::BodyLarge, 600), TextLabel::onSurface(), row);
    layout->addWidget(title, 1);
    auto* members =
        new TextLabel(Fmt::count(static_cast<double>(read.integer("members"))) + QStringLiteral(" members"),
                      TextStyle::BodyMedium, row);
    members->setColorOf(TextLabel::onSurfaceVariant());
    layout->addWidget(members);
    row->setObjectName(QStringLiteral("topGroup"));
    // The label may cut a long name short; the accessible name carries it whole.
    row->setAccessibleName(name);
    return row;
}

} // namespace

ConsoleOverviewTab::ConsoleOverviewTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("consoleOverview"));
    m_body = ConsoleTab::fill<Json>(this, container, consoleStatsProvider,
                                    [this](const Json& stats) { return build(stats); });
    ConsoleTab::invalidateOnRefresh(m_body, container, consoleStatsProvider);
}

QWidget* ConsoleOverviewTab::build(const Json& stats) {
    const JsonRead read(stats);
    // The nested objects stay in named locals so that they live as long as the readers made from
    // them.
    const Json groupsObj = read.obj("groups");
    const Json usersObj = read.obj("users");
    const Json givingObj = read.obj("giving");
    const JsonRead groups(groupsObj);
    const JsonRead users(usersObj);
    const JsonRead giving(givingObj);

    ScrollColumn* scroll = ConsoleTab::column(0);
    QWidget* content = scroll->widget();
    QVBoxLayout* column = scroll->column();

    // The member total is read from the top level of the answer, the other figures from their own
    // objects.
    QList<QWidget*> tiles{
        new ConsoleFigureTile(
            QStringLiteral("Groups"), Fmt::count(static_cast<double>(groups.integer("total"))),
            QString::number(groups.integer("newThisMonth")) + QStringLiteral(" new this month"),
            Icon::named("groups")),
        new ConsoleFigureTile(QStringLiteral("Users"),
                              Fmt::count(static_cast<double>(users.integer("total"))),
                              QStringLiteral("staff and members"), Icon::named("person")),
        new ConsoleFigureTile(QStringLiteral("Members"),
                              Fmt::count(static_cast<double>(read.integer("members"))),
                              QStringLiteral("across every group"), Icon::named("people")),
        new ConsoleFigureTile(QStringLiteral("Giving"), Fmt::moneyCompact(giving.number("total")),
                              Fmt::moneyCompact(giving.number("thisMonth")) + QStringLiteral(" this month"),
                              Icon::named("volunteer_activism")),
    };
    for (int i = 0; i < tiles.size(); ++i)
        entrance(tiles[i], i);
    column->addWidget(new FigureRows(tiles, content));

    const QList<Json> top = groups.list("top", [](const Json& g) { return g; });
    if (!top.isEmpty()) {
        column->addSpacing(20);
        column->addWidget(
            new SectionHeader(QStringLiteral("Largest groups"), {}, {}, {}, std::nullopt, content));
        auto* rows = new QWidget;
        auto* list = new QVBoxLayout(rows);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(4);
        for (const Json& group : top)
            list->addWidget(topRow(group, rows));
        auto* card = new AppCard(rows, QMargins(16, 10, 16, 10), {}, std::nullopt, content);
        card->setObjectName(QStringLiteral("largestGroups"));
        column->addWidget(card);
    }
    column->addStretch(1);
    return scroll;
}

} // namespace vorimo
