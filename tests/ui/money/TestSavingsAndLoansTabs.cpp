/*
 * Checks the officer's savings and loans tabs, from the grouping of plain contribution lists up to
 * the Tab order of the whole page. The screen tests seed a group, sign in, open a /money route and
 * wait until the tab's body shows data before they look at rows. Savings rows sit in one lazy
 * column per month and are built only near the view, so the tests scroll, or compare with the
 * provider's data, to reach the rest. A reload replaces those columns, so tests look up the shown
 * one again and use the old pointer just to see that it has gone.
 */
#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ChooseByKeys.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/ScreenReaderListening.h"
#include "support/ui/TypeInto.h"

#include "data/util/Fmt.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/LazyColumn.h"
#include "ui/loans/LoanDetailScreen.h"
#include "ui/money/LoansTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/money/SavingsGrouping.h"
#include "ui/money/SavingsTab.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/views/SectionHeader.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Builds only what the grouping looks at; a month of nullopt means the entry has none, which is
// not the same as a text that is no month name.
Contribution saving(const std::optional<QString>& month, double amount, bool pending,
                    const QString& who = {}) {
    Contribution c;
    c.memberName = who;
    c.month = month;
    c.amount = amount;
    c.isPending = pending;
    return c;
}

// Passed as the money formatter to subtitleOf() and countLine(), and used for the expected names,
// so both sides write amounts alike.
QString savingsKes(double amount) {
    return Fmt::money(amount, QStringLiteral("KES"));
}

Loan loanOf(double balance, bool open) {
    Loan loan;
    loan.balance = balance;
    loan.isOpen = open;
    return loan;
}

// Gives null when the money branch has no screen or shows the member face. Pages belong to the
// face returned, so call it again after a step that may replace it.
OfficerMoney* officerOf(RoutedWorld& w) {
    auto* screen = w.branch<MoneyScreen>(2);
    return screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
}

// The month headers on the savings tab, in order, with their subtitles.
QStringList headersOf(SavingsTab* tab) {
    QStringList out;
    // Goes by visibility because headers of a replaced list can still be children of the tab until
    // they are deleted.
    for (SectionHeader* header : tab->findChildren<SectionHeader*>())
        if (header->isVisible())
            out << header->titleLabel()->text() + QStringLiteral(": ") +
                       (header->subtitleLabel() ? header->subtitleLabel()->text() : QString());
    return out;
}

// Enough savings in May to fill many screens; every row tells itself apart by its amount.
constexpr int kManySavings = 240;

RoutedWorldOptions onManySavings() {
    return onBasicGroup([](GroupFixture& g) {
        // Entry i goes to member i % 3 with the amount 1000 + i, on day 1 + i % 28, which stays
        // within May. The last one, i = 239, is M003 with 1239 on 16 May.
        const QStringList members{QStringLiteral("M001"), QStringLiteral("M002"), QStringLiteral("M003")};
        for (int i = 0; i < kManySavings; ++i)
            g.contribution(members[i % 3], 5, 1000 + i, QDate(2025, 5, 1 + i % 28));
    });
}

// The May card's rows as the data has them: title, then subtitle.
QStringList savingsRowsOf(RoutedWorld& w) {
    // Reads the value as it stands and does not wait, so call this once the tab shows data; before
    // that the result is an empty list.
    const AsyncValue<QList<Contribution>> value = w.container().read(contributionsProvider);
    QStringList rows;
    if (!value.hasValue())
        return rows;
    // Runs the same grouping over the whole data, including the rows that have no widget yet, so
    // the result can be compared with what scrolling finds.
    for (const SavingsGroup& group : SavingsGrouping::group(*value.valueOrNull()))
        if (group.month == QLatin1String("May"))
            for (const Contribution& c : group.entries)
                rows << ContributionTile::titleOf(c, true) + QStringLiteral(" / ") +
                            ContributionTile::subtitleOf(c, true, false);
    return rows;
}

QString rowText(QWidget* row) {
    // A null row or another kind of widget gives an empty text. The " / " between title and
    // subtitle has to match savingsRowsOf(), as the two are compared.
    auto* tile = qobject_cast<ContributionTile*>(row);
    return tile ? tile->title() + QStringLiteral(" / ") + tile->subtitle() : QString();
}

// The lazy column shown now; a replaced one may wait for deletion beside it.
LazyColumn* shownColumn(SavingsTab* tab) {
    for (LazyColumn* column : tab->findChildren<LazyColumn*>())
        if (column->isVisible())
            return column;
    return nullptr;
}

QScrollBar* savingsBar(SavingsTab* tab) {
    // The scroll area belongs to the body and may be missing, so callers check for null and fetch
    // the bar again after a reload.
    return tab->body()->pullArea() ? tab->body()->pullArea()->verticalScrollBar() : nullptr;
}

// Each Tab from the savings tab's chip to the first stop outside `page`, which ends the walk: a
// month's list by its name, else the control's key or name; "page: " marks a stop of the page
// outside the tab, "outside: " the last.
QStringList savingsTabWalk(SavingsTab* tab, QWidget* page) {
    // Starts from the chip, so what stands before it, such as the tabs and the record button, is
    // not part of the walk.
    tab->findChild<Chip*>()->setFocus(Qt::TabFocusReason);
    QStringList stops{QStringLiteral("chip")};
    // The bound ends a walk that never leaves the page, for instance when the focus is caught in a
    // loop; the comparison then fails instead of the test hanging.
    for (int i = 0; i < 80; ++i) {
        // The key goes to whichever widget has the focus now, so a null focus has to end the walk
        // before the next round.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return stops << QStringLiteral("nothing");
        QString stop = FocusKey::of(focus).isEmpty() ? focus->accessibleName() : FocusKey::of(focus);
        // Climbs from the focused widget to the top, so a stop on a row inside a month's list is
        // told as the list and not as the row.
        for (QWidget* up = focus; up; up = up->parentWidget()) {
            if (auto* list = qobject_cast<LazyColumn*>(up))
                stop = QStringLiteral("list ") + list->accessibleName();
        }
        // Asked first, since leaving the page ends the walk; what remains is inside the page and
        // only needs a mark if it lies outside the tab.
        if (!page->isAncestorOf(focus))
            return stops << QStringLiteral("outside: ") + stop;
        if (!tab->isAncestorOf(focus))
            stop = QStringLiteral("page: ") + stop;
        stops << stop;
    }
    return stops;
}

} // namespace

class TestSavingsAndLoansTabs final : public QObject {
    Q_OBJECT

private slots:
    // December back to January; what is no month name comes last, in its own group; the year
    // plays no part.
    void savingsGroupByMonthName() {
        // The paid and pending entries are mixed, and the two Marches stand apart with other
        // months between them, so both sorting and stability are put to the test.
        const QList<Contribution> all{
            saving(QStringLiteral("March"), 100, false, QStringLiteral("a")),
            saving(std::nullopt, 50, false, QStringLiteral("b")),
            saving(QStringLiteral("2025-03"), 70, true, QStringLiteral("c")),
            saving(QStringLiteral("December"), 200, false, QStringLiteral("d")),
            saving(QStringLiteral("March"), 300, true, QStringLiteral("e")),
            saving(QStringLiteral("January"), 10, false, QStringLiteral("f")),
        };
        const QList<SavingsGroup> groups = SavingsGrouping::group(all);
        QStringList months;
        for (const SavingsGroup& g : groups)
            months << g.month;
        // The entry without a month goes under "Other", and "2025-03" keeps a group of its own
        // instead of joining March. Both stand behind January.
        QCOMPARE(months, (QStringList{"December", "March", "January", "Other", "2025-03"}));
        // Stable: the two Marches keep their order.
        QCOMPARE(groups[1].entries[0].memberName, QStringLiteral("a"));
        QCOMPARE(groups[1].entries[1].memberName, QStringLiteral("e"));
        // The count and the sum differ on purpose: March has 100 paid and 300 pending, so one
        // entry is paid but the sum is 400.
        QCOMPARE(SavingsGrouping::subtitleOf(groups[1], savingsKes), QStringLiteral("1 paid · KES 400"));
        // Paid entries only: 100 + 50 + 200 + 10 = 360. The pending 70 and 300 are left out, while
        // the entry without a month counts.
        QCOMPARE(SavingsGrouping::paidTotal(all), 360.0);
        QCOMPARE(SavingsGrouping::filter(all, true).size(), 2);
        // Rank -1 means no month name. It is what puts such entries behind January, and the next
        // line shows that the match is case-sensitive.
        QCOMPARE(SavingsGrouping::monthRank(std::nullopt), -1);
        QCOMPARE(SavingsGrouping::monthRank(QStringLiteral("december")), -1);
    }

    // The total counts the paid entries of the whole list whatever the chip says.
    // At 420 wide, in light and dark, the demo group's savings rows whose name or date line wraps
    // ("David Kamau Njoroge") get their full height: no row overprints the next, no text is cut.
    void wrappingSavingsRowsGetTheirFullHeight_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void wrappingSavingsRowsGetTheirFullHeight() {
        QFETCH(bool, dark);
        RoutedWorldOptions options;
        // The options are filled in before the world is built from them, as it takes them in its
        // constructor.
        options.brightness = dark ? Brightness::Dark : Brightness::Light;
        RoutedWorld w(options);
        QVERIFY(w.signInDemo(false));
        w.go(QStringLiteral("/money?tab=savings"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        QVERIFY(tab);
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        // Counts the rows with the long name, so the test cannot pass merely because the demo data
        // no longer holds the case it is about.
        int davids = 0;
        for (LazyColumn* column : tab->findChildren<LazyColumn*>()) {
            if (!column->isVisible())
                continue;
            for (int i = 0; i < column->count(); ++i) {
                // Rows are built only near the view, so row i has to be scrolled to before
                // rowAt(i) can be expected to give a tile.
                column->scrollToRow(i);
                auto* tile = qobject_cast<ContributionTile*>(column->rowAt(i));
                QVERIFY(tile);
                // Every row, wrapped or not: as high as it needs at its width, each wrapping
                // text as high as its lines.
                VORIMO_TRY_VERIFY(tile->height() >= tile->heightForWidth(tile->width()));
                // Returns the first wrapping text that is lower than its lines need, or an empty
                // string if there is none. Comparing the text instead of a flag makes a failure
                // name the label that is cut.
                const auto cutText = [tile] {
                    for (QLabel* text : tile->findChildren<QLabel*>()) {
                        if (text->isVisible() && text->wordWrap() &&
                            text->height() < text->heightForWidth(text->width()))
                            return text->text();
                    }
                    return QString();
                };
                VORIMO_TRY_COMPARE(cutText(), QString());
                // The row below is missing after the last one and may not be built or shown.
                // QRect::bottom() is the last line inside the tile: a tile at y 0 with height 60
                // has bottom 59, so a neighbour at 60 passes.
                if (QWidget* below = column->rowAt(i + 1); below && below->isVisible())
                    QVERIFY2(below->y() > tile->geometry().bottom(), qPrintable(QString::number(i)));
                if (tile->title() != QStringLiteral("David Kamau Njoroge"))
                    continue;
                ++davids;
                for (QWidget* part : tile->findChildren<QWidget*>()) {
                    if (!part->isVisible())
                        continue;
                    // A part can sit several widgets deep, so its corner is mapped to the tile
                    // before asking whether its box lies inside the tile.
                    const QRect box(part->mapTo(tile, QPoint(0, 0)), part->size());
                    QVERIFY2(tile->rect().contains(box), qPrintable(part->metaObject()->className()));
                }
                if (QWidget* below = column->rowAt(i + 1))
                    QVERIFY(below->y() >= tile->geometry().bottom());
                // One picture per theme is enough, so only the first such row is taken.
                if (davids == 1)
                    w.h().screenshot(QStringLiteral("money-savings-wrapped-%1").arg(dark ? "dark" : "light"));
            }
        }
        // Without this, a list with no such row would pass with its main checks never run.
        QVERIFY(davids > 0);
    }

    void theSavingsTabOnScreen() {
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            // Three of the four savings have a date and count as paid; the one for M002 has none
            // and is pending, which is what the May figures below rest on.
            g.contribution(QStringLiteral("M001"), 5, 2500, QDate(2025, 5, 3));
            g.contribution(QStringLiteral("M002"), 5, 2500);
            g.contribution(QStringLiteral("M001"), 3, 1000, QDate(2025, 3, 3));
            g.contribution(QStringLiteral("M003"), 12, 1500, QDate(2024, 12, 3));
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        QVERIFY(tab);
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        // The total takes the dated savings only: 2,500 + 1,000 + 1,500 = 5,000, without the
        // pending 2,500.
        QCOMPARE(tab->totalLabel()->text(), QStringLiteral("KES 5,000 saved"));
        // The total and the May header both read 5,000 for different reasons: May adds its pending
        // 2,500 to the paid 2,500 but says "1 paid". December comes first although it is from
        // 2024, because only the month name orders the groups.
        QCOMPARE(headersOf(tab), (QStringList{"December: 1 paid · KES 1,500", "May: 1 paid · KES 5,000",
                                              "March: 1 paid · KES 1,000"}));
        w.h().screenshots(QStringLiteral("money-savings"));

        QVERIFY(w.h().tap(QStringLiteral("Pending only")));
        ScreenHarness::settle();
        QVERIFY(tab->isPendingOnly());
        // The filter changes the groups but not the total above them, which still speaks for the
        // whole list.
        QCOMPARE(tab->totalLabel()->text(), QStringLiteral("KES 5,000 saved"));
        // Months without a pending entry vanish with their headers, and May's sum shrinks to what
        // is left after filtering.
        QCOMPARE(headersOf(tab), (QStringList{"May: 0 paid · KES 2,500"}));

        // Another tab and back: the page is new and the filter off again.
        officerOf(w)->tabs()->setCurrentIndex(1);
        // Lets the first switch take effect before the second; the page is made anew when it is
        // shown again, so it must really have been left.
        ScreenHarness::settle();
        officerOf(w)->tabs()->setCurrentIndex(0);
        ScreenHarness::settle();
        auto* again = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        // The old page may be deleted by now, so its pointer is compared and not used.
        QVERIFY(again && again != tab);
        QVERIFY(!again->isPendingOnly());
    }

    void nothingPendingShowsTheEmptyViewUnderTheTotal() {
        // A single paid saving: the list is not empty, but the filter leaves nothing. That is a
        // different case from a group without savings.
        RoutedWorld w(onBasicGroup(
            [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 5, 2500, QDate(2025, 5, 3)); }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        QVERIFY(w.h().tap(QStringLiteral("Pending only")));
        ScreenHarness::settle();
        QVERIFY(w.h().find(QStringLiteral("Nothing here")));
        QVERIFY(w.h().find(QStringLiteral("Every member is up to date.")));
        // The empty view takes the place of the months only; the total stays above it, unfiltered.
        QCOMPARE(tab->totalLabel()->text(), QStringLiteral("KES 2,500 saved"));
    }

    // Only the rows near the view are built; scrolled to the end the rows are the data's, in its
    // order, one under the other.
    void theSavingsRowsAreBuiltAsTheyComeIntoView() {
        RoutedWorld w(onManySavings());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        QVERIFY(tab);
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        const QStringList expected = savingsRowsOf(w);
        // Makes sure the expected rows are complete before anything is compared with them; an
        // empty list would prove nothing.
        QCOMPARE(expected.size(), kManySavings);
        auto* column = tab->findChild<LazyColumn*>();
        QVERIFY(column);
        // count() speaks of the rows the data has, builtCount() of those with a widget. The first
        // is 240 from the start, the second grows with scrolling.
        QCOMPARE(column->count(), kManySavings);
        VORIMO_TRY_VERIFY(column->builtCount() > 0);
        // The limit of half, 120 tiles, is loose on purpose: it does not depend on the window's
        // height but fails if the whole list is built at once.
        QVERIFY2(tab->findChildren<ContributionTile*>().size() < kManySavings / 2,
                 qPrintable(QString::number(tab->findChildren<ContributionTile*>().size())));

        QScrollBar* bar = savingsBar(tab);
        QVERIFY(bar);
        // Keyed by row number, so rows seen on two pages are stored once and values() comes back
        // in row order.
        QMap<int, QString> seen;
        // Reads the view first and checks for the end afterwards, so the rows of the last page are
        // recorded before the loop stops.
        for (;;) {
            // Starts anew for each page, as only rows shown together are compared; -1 lets the
            // first row stand at y 0.
            int lastY = -1;
            for (int i = 0; i < column->count(); ++i) {
                QWidget* row = column->rowAt(i);
                if (!row || !row->isVisible())
                    continue;
                QVERIFY2(row->y() > lastY, qPrintable(QString::number(i)));
                // The last pixel line of the row: with y 60 and height 60 this is 119, so the next
                // row has to begin at 120 or below.
                lastY = row->y() + row->height() - 1;
                seen.insert(i, rowText(row));
            }
            if (bar->value() >= bar->maximum())
                break;
            // A step of one page keeps gaps from arising between two views. The bar limits the
            // value to its maximum, so the loop comes to an end.
            bar->setValue(bar->value() + bar->pageStep());
            // Gives the column the chance to build and place the rows for the new position before
            // they are read.
            QCoreApplication::processEvents();
        }
        QCOMPARE(seen.size(), kManySavings);
        // The counts agree already; this compares the texts too, so a row built with another
        // entry's data or in the wrong place is found.
        QCOMPARE(QStringList(seen.values()), expected);
    }

    // A row far down is not there at first, and is found by its name once scrolled to.
    void aSavingsRowIsFoundByItsNameOnceScrolledTo() {
        RoutedWorld w(onManySavings());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        QVERIFY(tab);
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        // Cuts the text at " / " and keeps the title, as the name searched for is made of title
        // and amount.
        const QString last = savingsRowsOf(w).last().section(QStringLiteral(" / "), 0, 0);
        const AsyncValue<QList<Contribution>> value = w.container().read(contributionsProvider);
        double amount = 0;
        // Takes the amount from the last May entry of the grouped data, the same entry that
        // savingsRowsOf() lists last.
        for (const SavingsGroup& group : SavingsGrouping::group(*value.valueOrNull()))
            if (group.month == QLatin1String("May"))
                amount = group.entries.last().amount;
        const QString name = last + QStringLiteral(", ") + savingsKes(amount);
        // The counterpart of the last check: if the row could be found before scrolling, finding
        // it afterwards would say nothing.
        QVERIFY(!w.h().find(name));
        QScrollBar* bar = savingsBar(tab);
        QVERIFY(bar);
        bar->setValue(bar->maximum());
        VORIMO_TRY_VERIFY(w.h().find(name));
    }

    // A reload builds the list anew; the rows in view stay in view.
    void theSavingsTabKeepsItsPlaceOnReload() {
        RoutedWorld w(onManySavings());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        QVERIFY(tab);
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        QPointer<LazyColumn> column = shownColumn(tab);
        QVERIFY(column);
        QScrollBar* bar = savingsBar(tab);
        QVERIFY(bar);
        // The middle of the list leaves room both ways; at either end a bar that merely stops at
        // its limit could look like a kept place.
        bar->setValue(bar->maximum() / 2);
        QCoreApplication::processEvents();
        const int first = column->firstVisibleRow();
        // Makes sure the view has really moved, since a list still at the top would keep its place
        // without any effort.
        QVERIFY(first > 10);
        const QString firstText = rowText(column->rowAt(first));
        const int place = bar->value();

        // A January saving lands after May: May's rows do not move.
        w.group->contribution(QStringLiteral("M001"), 1, 777, QDate(2025, 1, 5));
        // Marks the provider's value as out of date, so the tab loads the list again with the
        // saving just added.
        w.container().invalidate(contributionsProvider);
        // The second header, January, is the sign that the new data is on screen; until then the
        // old list would pass the checks below.
        VORIMO_TRY_VERIFY(headersOf(tab).size() == 2);
        LazyColumn* again = shownColumn(tab);
        QVERIFY(again && again != column);
        // Fetched again with the new column, in case the body's scroll area was replaced along
        // with it.
        bar = savingsBar(tab);
        // The position may be restored a little after the list appears, so this waits for it
        // instead of reading it once.
        VORIMO_TRY_COMPARE(bar->value(), place);
        VORIMO_TRY_COMPARE(again->firstVisibleRow(), first);
        // The number of the first row could be right with other contents; the text shows that the
        // user still sees the same saving.
        QCOMPARE(rowText(again->rowAt(first)), firstText);
    }

    void theLoansCountLine_data() {
        QTest::addColumn<QList<Loan>>("loans");
        QTest::addColumn<QString>("line");
        QTest::newRow("one open") << QList<Loan>{loanOf(1000, true)} << "1 loan · KES 1,000 outstanding";
        QTest::newRow("two closed") << QList<Loan>{loanOf(0, false), loanOf(0, false)} << "2 loans";
        // Both loans are counted, but only the open one adds to the sum: 250, not 750.
        QTest::newRow("a closed balance is not outstanding")
            << QList<Loan>{loanOf(500, false), loanOf(250, true)} << "2 loans · KES 250 outstanding";
        // An open loan with nothing left to pay drops the outstanding part, so the line never says
        // "KES 0 outstanding" here.
        QTest::newRow("an open loan paid up") << QList<Loan>{loanOf(0, true)} << "1 loan";
    }
    void theLoansCountLine() {
        QFETCH(QList<Loan>, loans);
        QFETCH(QString, line);
        QCOMPARE(LoansTab::countLine(loans, savingsKes), line);
    }

    // The chosen chip stays chosen; each filter loads its own list; a loan opens its detail.
    void theLoansTabOnScreen() {
        RoutedWorld w(onBasicGroup(
            [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 900, 100); }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=loans"));
        auto* tab = qobject_cast<LoansTab*>(officerOf(w)->page(1));
        QVERIFY(tab);
        // Nothing was chosen yet, so this is the filter the tab starts with.
        QCOMPARE(tab->filter(), QStringLiteral("open"));
        VORIMO_TRY_COMPARE(tab->body()->showing(), AsyncViewBase::Showing::Data);
        QVERIFY(w.h().find(QStringLiteral("1 loan · KES 1,000 outstanding")));
        w.h().screenshots(QStringLiteral("money-loans"));

        // Kept to show that pressing the chip that is already chosen neither clears it nor
        // replaces the body with a new load.
        auto* openBody = tab->body();
        QVERIFY(w.h().tap(QStringLiteral("Open")));
        ScreenHarness::settle();
        QVERIFY(tab->chips()[0]->isSelected());
        QCOMPARE(tab->body(), openBody);

        // Asks first what the name "Closed" finds, so that the tap below is known to hit the third
        // chip and not some other widget of that name.
        QWidget* closed = w.h().find(QStringLiteral("Closed"));
        QVERIFY2(closed == tab->chips()[2], closed ? closed->metaObject()->className() : "none");
        QVERIFY(w.h().tap(QStringLiteral("Closed")));
        ScreenHarness::settle(10);
        QCOMPARE(tab->filter(), QStringLiteral("closed"));
        QVERIFY(tab->chips()[2]->isSelected());
        QVERIFY(!tab->chips()[0]->isSelected());
        // The one loan is open, so the closed list has to come back empty; the old list left
        // standing would fail here.
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("No loans here")));

        QVERIFY(w.h().tap(QStringLiteral("All")));
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("1 loan · KES 1,000 outstanding")));
        // The card is named by the borrower, its balance, then its status.
        QWidget* card = nullptr;
        for (QWidget* c : w.h().frame().findChildren<QWidget*>()) {
            // Looks for the beginning of the name, since the loan's status follows the balance.
            if (c->isVisible() &&
                c->accessibleName().startsWith(QStringLiteral("Jane Wanjiku Doe, balance KES 1,000")))
                card = c;
        }
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        ScreenHarness::settle(10);
        auto* detail = w.top<LoanDetailScreen>();
        QVERIFY(detail);
        // The detail carries the record's id, not its code, so the id is looked up from "L1".
        QCOMPARE(detail->loanId(),
                 w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1")));
    }

    // "Record savings" has one place in the Tab order however the tab was reached: right after
    // the tabs, before the page's chip and its months' lists, so the daily task is one count of
    // keys from the tabs. A page built after the button joined the chain at the window's end.
    void theRecordButtonStandsRightAfterTheTabs_data() {
        // The row's name says how the tab was reached; the value is what the branches below
        // compare, and "first visit" matches none of them.
        QTest::addColumn<QString>("way");
        QTest::newRow("first visit") << "first visit";
        QTest::newRow("back from the loans tab by keys") << "back from loans";
        QTest::newRow("back from another page") << "back from home";
        QTest::newRow("after signing out and in again") << "signed in again";
        QTest::newRow("after a reload") << "reload";
    }
    void theRecordButtonStandsRightAfterTheTabs() {
        QFETCH(QString, way);
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            // Two savings in each of four months, with amounts that differ: month 4 and i = 1 give
            // 1041 on 3 April 2025. Several lists after the chip make a button that joined the
            // chain at the end stand out.
            for (int month = 1; month <= 4; ++month)
                for (int i = 0; i < 2; ++i)
                    g.contribution(QStringLiteral("M00%1").arg(i + 1), month, 1000 + 10 * month + i,
                                   QDate(2025, month, 2 + i));
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.h().frame().activateWindow();
        // Key presses go to the application's focus widget, which depends on an active window, so
        // the test does not go on until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w.h().frame(), waitLimitMs()));
        w.go(QStringLiteral("/money?tab=savings"));
        // Looks the pills up at each call, because signing in again builds another officer face
        // and old pills would be of no use.
        const auto pills = [&w] { return officerOf(w)->tabBar()->tabs(); };
        if (way == QLatin1String("back from loans")) {
            pills().first()->setFocus(Qt::TabFocusReason);
            // The arrow key moves to the next pill and opens its tab, as the index check shows;
            // coming back the same way builds the savings page anew while the button's tab
            // changes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            ScreenHarness::settle(10);
            QCOMPARE(officerOf(w)->tabs()->currentIndex(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            ScreenHarness::settle(10);
        } else if (way == QLatin1String("back from home")) {
            w.go(QStringLiteral("/home"));
            w.go(QStringLiteral("/money?tab=savings"));
        } else if (way == QLatin1String("signed in again")) {
            QVERIFY(w.h().signOut());
            // Waits until the router has really reached the login page; otherwise the wait after
            // signing in could be met by the old location.
            VORIMO_TRY_VERIFY(w.router->location() == QLatin1String("/login"));
            QVERIFY(w.h().signInLocal(w.group->tenant(), QStringLiteral("treasurer"), kGroupPassword));
            VORIMO_TRY_VERIFY(w.router->location() != QLatin1String("/login"));
            w.go(QStringLiteral("/money?tab=savings"));
        } else if (way == QLatin1String("reload")) {
            auto* before = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
            VORIMO_TRY_VERIFY(before && shownColumn(before));
            // Becomes null when the column is deleted, so the wait below can ask about it without
            // touching a dead object.
            const QPointer<LazyColumn> column = shownColumn(before);
            w.group->contribution(QStringLiteral("M003"), 4, 4321, QDate(2025, 4, 20));
            refreshChama(w.container());
            // Deleted or merely hidden, either one shows that the reload has replaced the list.
            // Without this wait the Tab order checked would be the one from before.
            VORIMO_TRY_VERIFY(!column || !column->isVisible());
        }
        // Fetched only now, as the ways above may have replaced the face and its pages.
        OfficerMoney* officer = officerOf(w);
        QVERIFY(officer);
        QCOMPARE(officer->tabs()->currentIndex(), 0);
        auto* tab = qobject_cast<SavingsTab*>(officer->page(0));
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(tab->body()->showing() == AsyncViewBase::Showing::Data);
        // Waits for built rows as well as for data, since building them can change the chain that
        // the Tab key follows.
        VORIMO_TRY_VERIFY(shownColumn(tab) && shownColumn(tab)->builtCount() > 0);
        ScreenHarness::settle();

        // Tab from the Savings pill: the other tabs, the button, then the page's chip.
        QStringList expected;
        // Begins at 1 because the focus starts on the first pill; the other three pills come
        // first, then the button, then the chip.
        for (qsizetype i = 1; i < pills().size(); ++i)
            expected << pills()[i]->accessibleName();
        expected << QStringLiteral("Record savings") << QStringLiteral("Pending only");
        pills().first()->setFocus(Qt::TabFocusReason);
        QStringList stops;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            stops << (focus ? focus->accessibleName() : QStringLiteral("nothing"));
        }
        QCOMPARE(stops, expected);
        // The names agree already; this makes sure that the last stop is this page's own chip and
        // not one of the same name on a page that was replaced.
        QCOMPARE(QApplication::focusWidget(), tab->pendingChip());
        // And back: Shift+Tab from the chip is the button again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // Both directions are checked, as a button reached on the way forward could still be
        // skipped on the way back.
        QCOMPARE(QApplication::focusWidget(), officer->fab());
    }

    // Each month's list is a list named by its month header: Tab into it is told as the list,
    // then as the row it lands on, in that order; the Tab order runs chip, then the months'
    // lists, and a reload that builds them anew keeps it.
    void theMonthListsAreNamedAndKeepTheirTabOrder() {
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            // Three months with three savings each, so a list has more than one row and a Tab that
            // stopped at each row would show in the walk.
            for (int month = 3; month <= 5; ++month)
                for (int i = 0; i < 3; ++i)
                    g.contribution(QStringLiteral("M00%1").arg(i + 1), month, 1000 + 10 * month + i,
                                   QDate(2025, month, 2 + i));
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=savings"));
        auto* tab = qobject_cast<SavingsTab*>(officerOf(w)->page(0));
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(tab->body()->showing() == AsyncViewBase::Showing::Data);
        VORIMO_TRY_VERIFY(shownColumn(tab) && shownColumn(tab)->builtCount() > 0);
        ScreenHarness::settle();
        // The whole page as first built: chip, the months' lists, then out of the page (its own
        // button stands before the chip, after the tabs).
        const QStringList page = savingsTabWalk(tab, officerOf(w));
        // Each month is a single stop however many rows it has, with the latest month first. After
        // March the focus leaves the page for the navigation's "Home".
        QCOMPARE(page, (QStringList{QStringLiteral("chip"), QStringLiteral("list May"),
                                    QStringLiteral("list April"), QStringLiteral("list March"),
                                    QStringLiteral("outside: Home")}));

        // What each Tab from the chip lands on: a month's list by its name, else the control's.
        const auto walk = [tab] {
            auto* chip = tab->findChild<Chip*>();
            chip->setFocus(Qt::TabFocusReason);
            QStringList stops{QStringLiteral("chip")};
            // Five presses reach beyond the three lists, so only the first four entries, the chip
            // and the months, are compared by the callers.
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* focus = QApplication::focusWidget();
                QString stop = focus ? focus->accessibleName() : QStringLiteral("nothing");
                // The same climb as in savingsTabWalk(): a focused row is told under the name of
                // the list that holds it.
                for (QWidget* up = focus; up; up = up->parentWidget()) {
                    if (auto* list = qobject_cast<LazyColumn*>(up))
                        stop = QStringLiteral("list ") + list->accessibleName();
                }
                stops << stop;
            }
            return stops;
        };
        const QStringList before = walk();
        QCOMPARE(before.mid(0, 4), (QStringList{QStringLiteral("chip"), QStringLiteral("list May"),
                                                QStringLiteral("list April"), QStringLiteral("list March")}));

        // Into the first list: the list, named by its month, then its row.
        test::AccessibleEventLog log;
        // The chip gets the focus before the log is cleared, so its own focus event does not end
        // up among those examined.
        tab->findChild<Chip*>()->setFocus(Qt::TabFocusReason);
        QVERIFY(test::setScreenReaderListening(true));
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Switched off again straight after the one key press, so the log holds just what that
        // press announced.
        test::setScreenReaderListening(false);
        LazyColumn* may = shownColumn(tab);
        // The focus has to be on the first row inside the list, not on the list as a whole,
        // although the list is announced first.
        QVERIFY(may && may->rowOf(QApplication::focusWidget()) == 0);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(may);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("May"));
        const QList<test::AccessibleEventRecord> focused = log.ofType(QAccessible::Focus);
        QStringList told;
        for (const test::AccessibleEventRecord& e : focused)
            told << e.name;
        const QString row =
            QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name);
        QVERIFY(!row.isEmpty());
        // Exactly two announcements in this order. The row alone would leave out the month, and
        // the reverse order would end on the list while the keyboard is on the row.
        QCOMPARE(told, (QStringList{QStringLiteral("May"), row}));
        // The last focus event must come from the widget that holds the focus, so a screen reader
        // and the keyboard agree on the place.
        QCOMPARE(focused.last().object.data(), QApplication::focusWidget());

        // A saving recorded meanwhile: the reload builds the months anew, in the same order.
        w.group->contribution(QStringLiteral("M001"), 5, 4321, QDate(2025, 5, 20));
        refreshChama(w.container());
        // Waits for a column other than the old one and for built rows in it; the order could
        // otherwise be read from the list that is about to go.
        VORIMO_TRY_VERIFY(shownColumn(tab) && shownColumn(tab) != may && shownColumn(tab)->builtCount() > 0);
        ScreenHarness::settle();
        QCOMPARE(walk().mid(0, 4), before.mid(0, 4));

        // The short walk above covers the chip and the lists; this one also covers what follows
        // them up to the first stop outside the page.
        QCOMPARE(savingsTabWalk(tab, officerOf(w)), page);

        // Saved through "Record savings": the reload after it keeps the whole page's order, the
        // new month first, on from the months' lists past the page's end to the rail.
        QVERIFY(w.h().tap(QStringLiteral("Record savings")));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = w.h().topOverlay()->findChild<ContributionSheet*>();
        QVERIFY(sheet);
        QComboBox* member = sheet->memberField()->comboBox();
        // The form is filled in by keyboard from here on, as a user who came by the Tab order
        // would do it.
        member->setFocus(Qt::TabFocusReason);
        QVERIFY(test::chooseRowByKeys(member, 0));
        // Shows that the choice has reached the sheet's own value and not just the box on screen.
        QVERIFY(sheet->memberId());
        QLineEdit* amount = sheet->amountField()->field()->editor();
        amount->setFocus(Qt::TabFocusReason);
        typeInto(amount, QStringLiteral("1250"), Typing::OverSelection);
        // Noted before submitting, so that the wait below is met by a new toast and not by an
        // earlier one.
        const qsizetype toasts = w.h().toastLog().size();
        // Becomes null once the old column is deleted; the wait after saving uses that to know
        // that the reload is through.
        const QPointer<LazyColumn> shownBefore = shownColumn(tab);
        QTest::keyClick(amount, Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().toastLog().size() > toasts);
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        // The sheet has to be closed and the old list deleted before walking, as either could
        // still take part in the Tab order.
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty() && !shownBefore);
        VORIMO_TRY_VERIFY(shownColumn(tab) && shownColumn(tab)->builtCount() > 0);
        ScreenHarness::settle();
        QStringList saved = page;
        // The new saving lands in June, which stands before May, so its list comes directly after
        // the chip at position 1 and the other stops keep their order.
        saved.insert(1, QStringLiteral("list June"));
        QCOMPARE(savingsTabWalk(tab, officerOf(w)), saved);
    }
};

QTEST_MAIN(TestSavingsAndLoansTabs)
#include "TestSavingsAndLoansTabs.moc"
