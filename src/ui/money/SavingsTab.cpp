#include "ui/money/SavingsTab.h"

#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/money/SavingsGrouping.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/SectionHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A contribution tile's height before the first one is measured.
constexpr int kSavingsTileHeight = 62;

// What a contribution's row is found again by after a reload: its code, else what it records.
QString contributionKey(const Contribution& c) {
    if (c.code)
        return QStringLiteral("contribution:") + *c.code;
    return QStringLiteral("contribution:%1|%2|%3|%4")
        .arg(c.memberName, c.month.value_or(QString()),
             c.paidOn ? c.paidOn->toString(Qt::ISODate) : QString(), QString::number(c.amount, 'f', 2));
}

} // namespace

SavingsTab::SavingsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    m_ref = new ViewRef(container, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new AsyncView<QList<Contribution>>(
        container, contributionsProvider, [this](const QList<Contribution>& all) { return build(all); });
    layout->addWidget(m_body);
}

QWidget* SavingsTab::build(const QList<Contribution>& all) {
    m_all = all;
    // Room below for the floating button, so it never hides the last rows.
    auto* list = new ScrollColumn(QMargins(16, 4, 16, 96));

    auto* row = new QWidget();
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    m_chip = new Chip(QStringLiteral("Pending only"));
    m_chip->setSelected(m_pendingOnly);
    connect(m_chip, &Chip::toggled, this, [this](bool selected) {
        m_pendingOnly = selected;
        fillGroups();
    });
    chips->addWidget(m_chip);
    chips->addStretch(1);
    m_total = new TextLabel(money(*m_ref, SavingsGrouping::paidTotal(all)) + QStringLiteral(" saved"),
                            TextStyle::TitleSmall);
    m_total->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    m_total->setColorOf(TextLabel::primary());
    chips->addWidget(m_total);
    list->addWidget(row);
    list->addSpacing(8);

    m_groups = new QWidget();
    auto* groups = new QVBoxLayout(m_groups);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(0);
    list->addWidget(m_groups);
    list->addStretch();
    fillGroups();
    return list;
}

void SavingsTab::fillGroups() {
    if (!m_groups)
        return;
    // The months are built anew under the focus (the filter chip's toggle, a reload).
    ContentSlot months = ContentSlot::wholeOf(static_cast<QVBoxLayout*>(m_groups->layout()));
    ContentSlot::Swap swap(months, this);
    QBoxLayout* layout = swap.clear();
    const QList<Contribution> shown = SavingsGrouping::filter(m_all, m_pendingOnly);
    if (shown.isEmpty()) {
        layout->addWidget(new EmptyState(Icon::named("savings"), QStringLiteral("Nothing here"),
                                         QStringLiteral("Every member is up to date.")));
        return;
    }
    const auto inCurrency = [this](double amount) { return money(*m_ref, amount); };
    const QList<SavingsGroup> grouped = SavingsGrouping::group(shown);
    for (int j = 0; j < grouped.size(); ++j) {
        const SavingsGroup& group = grouped[j];
        layout->addWidget(new SectionHeader(group.month, SavingsGrouping::subtitleOf(group, inCurrency)));
        // A month holds a row per member and year: its tiles are built as they come into view.
        const QList<Contribution> entries = group.entries;
        const ViewRef* ref = m_ref;
        auto* rows = new LazyColumn(
            static_cast<int>(entries.size()),
            [ref, entries](int i) {
                auto* tile = new ContributionTile(*ref, entries[i], true, false);
                tile->setFocusProxy(tile->row());
                return tile;
            },
            kSavingsTileHeight);
        // Records without actions: one Tab stop, read row by row with the arrow keys, the list
        // named by its month.
        rows->setReadByRow(true);
        rows->setAccessibleName(group.month);
        rows->setRowKeys([entries](int i) { return contributionKey(entries[i]); });
        layout->addWidget(entrance(new AppCard(rows, QMargins(4, 6, 4, 6)), j));
        layout->addSpacing(8);
    }
}

} // namespace vorimo
