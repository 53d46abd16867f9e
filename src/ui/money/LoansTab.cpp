#include "ui/money/LoansTab.h"

#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/kit/Chip.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/routing/Router.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/LoanTile.h"
#include "ui/views/EmptyState.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A loan tile's height before the first one is measured.
constexpr int kLoanTileHeight = 96;

} // namespace

const QList<std::pair<QString, QString>>& LoansTab::filters() {
    static const QList<std::pair<QString, QString>> list{
        {QStringLiteral("open"), QStringLiteral("Open")},
        {QStringLiteral("overdue"), QStringLiteral("Overdue")},
        {QStringLiteral("closed"), QStringLiteral("Closed")},
        {QStringLiteral("all"), QStringLiteral("All")},
    };
    return list;
}

QString LoansTab::countLine(const QList<Loan>& loans, const MoneyText& money) {
    double outstanding = 0;
    for (const Loan& loan : loans)
        if (loan.isOpen)
            outstanding += loan.balance;
    QString line = QString::number(loans.size()) +
                   (loans.size() == 1 ? QStringLiteral(" loan") : QStringLiteral(" loans"));
    if (outstanding > 0)
        line += QStringLiteral(" · ") + money(outstanding) + QStringLiteral(" outstanding");
    return line;
}

LoansTab::LoansTab(ProviderContainer& container, Router* router, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router) {
    m_ref = new ViewRef(container, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto* strip = new QScrollArea();
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(48);
    // The chips are the Tab stops; the strip that holds them is none.
    strip->setFocusPolicy(Qt::NoFocus);
    auto* chipRow = new QWidget();
    auto* row = new QHBoxLayout(chipRow);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    for (const auto& [key, label] : filters()) {
        auto* chip = new Chip(label);
        const QString k = key;
        // A tap, not toggled(): choosing one chip sets the others, which toggles them too.
        connect(chip, &Chip::clicked, this, [this, k] { setFilter(k); });
        row->addWidget(chip);
        m_chips << chip;
    }
    row->addStretch(1);
    strip->setWidget(chipRow);
    // The strip lines up with the list under it.
    auto* aligned = new CenteredColumn(720);
    aligned->addWidget(strip);
    m_layout->addWidget(aligned);
    m_bodySlot = ContentSlot(m_layout);
    showFilter();
}

void LoansTab::setFilter(const QString& key) {
    const bool changed = key != m_filter;
    m_filter = key;
    // Tapping the chosen chip again keeps it chosen and the list as it is.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(filters()[i].first == m_filter);
    if (changed)
        showFilter();
}

void LoansTab::showFilter() {
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(filters()[i].first == m_filter);
    // The old body goes later: the chip whose click brought the change may live beside it.
    ContentSlot::Swap swap(m_bodySlot, this);
    m_body = new AsyncView<QList<Loan>>(m_container, loansProvider(m_filter),
                                        [this](const QList<Loan>& loans) { return build(loans); });
    swap.put(m_body, 1);
}

QWidget* LoansTab::build(const QList<Loan>& loans) {
    auto* list = new ScrollColumn(QMargins(16, 4, 16, 24));
    if (loans.isEmpty()) {
        list->addWidget(new EmptyState(Icon::named("account_balance"), QStringLiteral("No loans here")));
        list->addStretch();
        return list;
    }
    auto* count = new TextLabel(countLine(loans, [this](double amount) { return money(*m_ref, amount); }),
                                TextStyle::LabelMedium);
    count->setFontOverride(TypeScale::font(TextStyle::LabelMedium, 600));
    count->setColorOf(TextLabel::onSurfaceVariant());
    list->addWidget(count);
    list->addSpacing(10);
    // The group's loans over the years: the tiles are built as they come into view.
    const ViewRef* ref = m_ref;
    QPointer<Router> router = m_router;
    const auto tileOf = [ref, router, loans](int i) -> QWidget* {
        const qint64 id = loans[i].id;
        auto open = [router, id] {
            if (router)
                router->push(QStringLiteral("/loan/") + QString::number(id));
        };
        auto* tile = new LoanTile(*ref, loans[i], open, true);
        return rowEntrance(tile, i, 1);
    };
    auto* tiles = new LazyColumn(static_cast<int>(loans.size()), tileOf, kLoanTileHeight, 10);
    tiles->setRowKeys([loans](int i) { return QStringLiteral("loan:%1").arg(loans[i].id); });
    list->addWidget(tiles);
    list->addStretch();
    return list;
}

} // namespace vorimo
