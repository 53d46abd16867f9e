/*
 * Builds the page for one tab of a member's record from the loaded profile. Loans get a card each,
 * built at once, since each opens its own page; the other tabs share one lazily filled list, given
 * a tile builder, a row key and a text for when it is empty. The keys are made from the record's
 * own data and not from its position, so a row can be found again after a reload has added others
 * above it.
 */
#include "ui/members/MemberTabPages.h"

#include "ui/blocks/Entrance.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/ListRow.h"
#include "ui/layout/LazyColumn.h"
#include "ui/routing/Router.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/Icon.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/FineTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/PayoutTile.h"
#include "ui/tiles/RepaymentTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"

#include <QVBoxLayout>

namespace vorimo {
namespace {

QWidget* memberTabEmptyPage(const Icon& icon, const QString& title) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->addWidget(new EmptyState(icon, title));
    return page;
}

// A record row's height before the first one is measured.
constexpr int kMemberTabTileHeight = 64;

// One card holding every item's tile, in the profile's order; a member's years of records are
// built as they come into view. Records without actions: the list is one Tab stop, read row by
// row with the arrow keys, each row named by `keyOf` so a reload finds it again.
template <class T, class Build, class Key>
QWidget* memberTabListPage(const QList<T>& items, Build build, Key keyOf, const QString& emptyText,
                           const Icon& icon) {
    // An empty list never reaches the lazy column; the page shows only the icon and the text.
    if (items.isEmpty())
        return memberTabEmptyPage(icon, emptyText);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 8, 16, 24);
    // Both functions below hold their own copy of the list, because rows are built and named long
    // after this call has returned.
    auto* rows = new LazyColumn(
        static_cast<int>(items.size()),
        [items, build](int i) -> QWidget* {
            RecordRow* tile = build(items[i]);
            // Focus given to the tile goes on to its inner row.
            tile->setFocusProxy(tile->row());
            return tile;
        },
        kMemberTabTileHeight);
    rows->setReadByRow(true);
    rows->setRowKeys([items, keyOf](int i) { return keyOf(items[i]); });
    layout->addWidget(new AppCard(rows, QMargins(12, 4, 12, 4)));
    return page;
}

// Used in row keys, not on screen: two fixed decimals give an amount the same text each time, so
// 1500 is "1500.00".
QString memberTabAmount(double amount) {
    return QString::number(amount, 'f', 2);
}

// A missing day becomes an empty field, which keeps the other parts of a key in their places.
QString memberTabDay(const std::optional<QDateTime>& day) {
    return day ? day->toString(Qt::ISODate) : QString();
}

QWidget* memberTabLoansPage(const QList<Loan>& loans, const ViewRef& ref, Router* router) {
    if (loans.isEmpty())
        return memberTabEmptyPage(Icon::named("account_balance"), QStringLiteral("No loans"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 8, 16, 24);
    layout->setSpacing(10);
    for (int i = 0; i < loans.size(); ++i) {
        // The id is copied out so that the tap handler does not depend on the list, which is only
        // a reference here.
        const qint64 loanId = loans[i].id;
        auto* tile = new LoanTile(ref, loans[i], [router, loanId] {
            router->push(QStringLiteral("/loan/") + QString::number(loanId));
        });
        FocusKey::set(tile, QStringLiteral("loan:") + QString::number(loanId));
        layout->addWidget(entrance(tile, i));
    }
    return page;
}

} // namespace

// The order is a contract with build(): a label's position is the index its page is built for, so
// "Fines" at 3 must match case 3. A tab added here needs its case there and a matching kCount.
QStringList MemberTabPages::labels() {
    return {QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Repayments"),
            QStringLiteral("Fines"), QStringLiteral("Turns")};
}

// The list pages keep `ref` and use it whenever a row is built, so it must outlive the page; the
// record body owns both. The page comes back without a parent and gets one when the caller puts it
// in a layout.
QWidget* MemberTabPages::build(int index, const MemberProfile& profile, const ViewRef* ref, Router* router) {
    switch (index) {
    case 0:
        return memberTabListPage(
            profile.contributions,
            [ref](const Contribution& c) { return new ContributionTile(*ref, c, false, true); },
            [](const Contribution& c) {
                // The record's code names the row when there is one; otherwise month, day and
                // amount together do. With month "May", no day and 500 the key is
                // "contribution:May||500.00".
                return c.code ? QStringLiteral("contribution:") + *c.code
                              : QStringLiteral("contribution:%1|%2|%3")
                                    .arg(c.month.value_or(QString()), memberTabDay(c.paidOn),
                                         memberTabAmount(c.amount));
            },
            QStringLiteral("No savings yet"), Icon::named("savings"));
    case 1:
        return memberTabLoansPage(profile.loans, *ref, router);
    case 2:
        return memberTabListPage(
            profile.repayments, [ref](const Repayment& r) { return new RepaymentTile(*ref, r); },
            [](const Repayment& r) {
                // As for savings, but the loan's code takes the month's place: loan "L7", no day
                // and 250 give "repayment:L7||250.00".
                return r.code ? QStringLiteral("repayment:") + *r.code
                              : QStringLiteral("repayment:%1|%2|%3")
                                    .arg(r.loanCode.value_or(QString()), memberTabDay(r.paidOn),
                                         memberTabAmount(r.amount));
            },
            QStringLiteral("No repayments"), Icon::named("south_west"));
    case 3:
        return memberTabListPage(
            profile.fines, [ref](const Fine& f) { return new FineTile(*ref, f); },
            [](const Fine& f) {
                // Fines are keyed by their contents. The three texts go into one arg() call, which
                // fills all places in a single pass, so a "%1" typed in a reason is left alone.
                return QStringLiteral("fine:%1|%2|%3")
                    .arg(memberTabDay(f.date), memberTabAmount(f.amount), f.reason.value_or(QString()));
            },
            QStringLiteral("No fines - well done"), Icon::named("gavel"));
    // Turns, index 4, and also any index without a case of its own; the record body checks the
    // range before it calls. The payout's id alone is the key.
    default:
        return memberTabListPage(
            profile.payouts, [ref](const Payout& p) { return new PayoutTile(*ref, p); },
            [](const Payout& p) { return QStringLiteral("payout:%1").arg(p.id); },
            QStringLiteral("No merry-go-round turn yet"), Icon::named("autorenew"));
    }
}

} // namespace vorimo
