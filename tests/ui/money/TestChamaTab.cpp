/*
 * Drives the chama tab of the money page as a signed-in member would and checks the payouts it
 * shows, the sheets it opens and what ends up in the store. A UI test builds a RoutedWorld on a
 * fixture group, signs in, goes to the tab's route, then taps by row index or visible text. It
 * waits for overlays and toasts to appear, and reads w.group to see whether the stored data
 * changed. The tab runs one action at a time, so tests wait for isActing() to turn false before
 * they start another. The wording tests call static functions and need no world.
 */
#include "support/WaitLimit.h"
#include "support/session/CountedRepository.h"
#include "support/ui/ChamaTabOf.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/TypeInto.h"

#include "session/providers/RepositoryProvider.h"
#include "session/reporting/ErrorReporter.h"
#include "ui/blocks/AsyncView.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/money/ChamaTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/money/PayoutActionSheet.h"
#include "ui/money/PayoutActions.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/PayoutSheet.h"
#include "ui/tiles/PayoutTile.h"

#include <QLineEdit>

#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The payout rows on screen, planned ones first; none without a tab.
QList<PayoutTile*> tilesOf(ChamaTab* tab) {
    QList<PayoutTile*> out;
    if (!tab)
        return out;
    // findChildren searches the whole subtree, so hidden tiles turn up too. They are dropped here,
    // which makes an index count shown rows: with the planned() fixture 0 to 2 are the turns and 3
    // is the payout made.
    for (PayoutTile* tile : tab->findChildren<PayoutTile*>())
        if (tile->isVisible())
            out << tile;
    return out;
}

// Clicks the row at `index`; false when there is none.
bool tapRow(ChamaTab* tab, int index) {
    // Looked up afresh on each call, because a reload may replace the tiles and leave an earlier
    // list pointing at old ones.
    const QList<PayoutTile*> tiles = tilesOf(tab);
    if (index >= tiles.size())
        return false;
    QTest::mouseClick(tiles[index]->row(), Qt::LeftButton);
    return true;
}

// A missing row gives a readable text instead of an index past the end. That lets a polling
// comparison run while the tab reloads, and a failure then says which row was absent.
QString markAt(ChamaTab* tab, int index) {
    const QList<PayoutTile*> tiles = tilesOf(tab);
    return index < tiles.size() ? tiles[index]->markText() : QStringLiteral("(no row %1)").arg(index);
}

// Reads the row titles of the action sheet on top, in order. With no overlay, or one holding
// another kind of sheet, it returns a single marker entry, so a comparison fails with a message
// that explains itself.
QStringList choicesOf(ScreenHarness& h) {
    QStringList out;
    auto* sheet = h.topOverlay() ? qobject_cast<PayoutActionSheet*>(h.topOverlay()->content()) : nullptr;
    if (!sheet)
        return {QStringLiteral("(no sheet)")};
    for (ListRow* row : sheet->rows())
        out << row->titleLabel()->text();
    return out;
}

// Builds a payout of either kind, despite the name: `scheduled` true gives a planned turn, false
// one already made. The id is left at its default, so callers that need to tell payouts apart set
// it themselves.
Payout made(std::optional<qint64> round, bool scheduled) {
    Payout p;
    p.memberName = QStringLiteral("Jane Wanjiku Doe");
    p.round = round;
    p.isScheduled = scheduled;
    return p;
}

// Three planned turns and one payout made.
void planned(GroupFixture& g) {
    // The order matters: the tests find these payouts by the codes CH1 to CH4 and by rows 0 to 3.
    // Jane's 900 is CH1 on row 0, Peter's 2000 is CH2 on row 1, and the payout made is CH4 on row
    // 3.
    g.payout(QStringLiteral("M001"), 900, true);
    g.payout(QStringLiteral("M002"), 2000, true);
    g.payout(QStringLiteral("M003"), 1500, true);
    g.payout(QStringLiteral("M001"), 1500, false);
}

} // namespace

// Qt Test runs each private slot as a test, feeding it from the slot of the same name ending in
// _data where there is one. Each UI test makes its own world, so a payout paid or removed in one
// is still there for the next.
class TestChamaTab final : public QObject {
    Q_OBJECT

private slots:
    void theDeleteQuestionByKind_data() {
        QTest::addColumn<Payout>("payout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::newRow("planned") << made(std::nullopt, true) << "Remove Jane Wanjiku Doe?"
                                 << "They are taken off the next winners."
                                 << "Remove";
        QTest::newRow("made, round 4") << made(4, false) << "Delete this payout?"
                                       << "Round 4 to Jane Wanjiku Doe is deleted. This cannot be undone."
                                       << "Delete";
        QTest::newRow("made, no round") << made(std::nullopt, false) << "Delete this payout?"
                                        << "Round  to Jane Wanjiku Doe is deleted. This cannot be undone."
                                        << "Delete";
    }
    void theDeleteQuestionByKind() {
        QFETCH(Payout, payout);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);
        const PayoutActions::Question q = PayoutActions::deleteQuestion(payout);
        QCOMPARE(q.title, title);
        QCOMPARE(q.message, message);
        QCOMPARE(q.confirmLabel, button);
        // The sheet's row label must follow the same isScheduled flag as the question, so that the
        // row tapped and the question asked speak of the same act.
        QCOMPARE(PayoutActionSheet::deleteLabel(payout), payout.isScheduled
                                                             ? QStringLiteral("Remove from next winners")
                                                             : QStringLiteral("Delete payout"));
    }

    void theSentences() {
        // With nobody left to receive, the level sentence stands in for the list, not a prefix
        // with no names after it.
        QCOMPARE(ChamaTab::owedSentence({}), ChamaTab::kLevelSentence);
        QCOMPARE(ChamaTab::owedSentence({QStringLiteral("Jane"), QStringLiteral("Peter")}),
                 QStringLiteral("Still to receive this cycle: Jane, Peter"));
    }

    // Without "canManagePayouts": no buttons, the short empty text, rows that do nothing.
    void withoutThePermission() {
        // One payout made is enough here: it puts a row on screen to click, while the queue stays
        // empty and its text shows.
        RoutedWorld w(onBasicGroup([](GroupFixture& g) { g.payout(QStringLiteral("M001"), 1500, false); }));
        QVERIFY(w.signIn(QStringLiteral("chair")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        QVERIFY(!tab->canManage());
        QVERIFY(w.h().find(QStringLiteral("Nobody is scheduled yet.")));
        QVERIFY(!w.h().find(QStringLiteral("Next winner")));
        QVERIFY(!w.h().find(QStringLiteral("Pay out")));
        const QList<PayoutTile*> tiles = tilesOf(tab);
        QCOMPARE(tiles.size(), 1);
        QVERIFY(!tiles[0]->isTappable());
        // Clicked although it is not tappable, to show that the click has no effect. An absence
        // cannot be waited for, so settle() gives a sheet the chance to open before the overlays
        // are checked.
        QTest::mouseClick(tiles[0]->row(), Qt::LeftButton);
        ScreenHarness::settle();
        QVERIFY(w.h().overlays().isEmpty());
    }

    void aManagerWithNothingPlanned() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab && tab->canManage());
        QVERIFY(w.h().find(ChamaTab::noneScheduledText(true)));
        QVERIFY(w.h().find(QStringLiteral("Next winner")));
        QVERIFY(w.h().tap(QStringLiteral("Pay out")));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<PayoutSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        // Both buttons open the same kind of sheet. The flag tells them apart: false from "Pay
        // out", true from "Next winner".
        QVERIFY(!sheet->isScheduled());
        // While its sheet is open the tab starts nothing else.
        tab->openPayoutSheet(true);
        ScreenHarness::settle();
        QCOMPARE(w.h().overlays().size(), 1);
        w.h().pressEscape();
        // Escape does not end the action at once. A tap made while the tab is still acting would
        // be ignored, and the next wait would then time out.
        VORIMO_TRY_VERIFY(!tab->isActing());
        QVERIFY(w.h().tap(QStringLiteral("Next winner")));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        sheet = qobject_cast<PayoutSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet && sheet->isScheduled());
        w.h().pressEscape();
        VORIMO_TRY_VERIFY(!tab->isActing());
        QVERIFY(w.h().find(QStringLiteral("No payouts yet")));
        QVERIFY(w.h().find(ChamaTab::kLevelSentence));
    }

    // The paid text names the first planned turn left; none left is said too.
    void thePaidTextNamesWhoIsNext_data() {
        QTest::addColumn<int>("paid");
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QString>("text");
        const QStringList three{"Jane", "Peter", "Amina"};
        QTest::newRow("the first") << 0 << three << "Jane has been paid. Next: Peter.";
        // Paying out of turn does not move the queue past those ahead: with Peter at index 1 paid,
        // Jane at index 0 is still next.
        QTest::newRow("the second, ahead") << 1 << three << "Peter has been paid. Next: Jane.";
        QTest::newRow("the last of one")
            << 0 << QStringList{"Jane"} << "Jane has been paid. Nobody is scheduled next.";
        // Here -1 stands for a payout that did not come from the queue.
        QTest::newRow("a payout made, none planned")
            << -1 << QStringList{} << "Joyce has been paid. Nobody is scheduled next.";
    }
    void thePaidTextNamesWhoIsNext() {
        QFETCH(int, paid);
        QFETCH(QStringList, queue);
        QFETCH(QString, text);
        QList<Payout> scheduled;
        for (qsizetype i = 0; i < queue.size(); ++i) {
            Payout p = made(std::nullopt, true);
            // Gives each entry its own id, 10 to 12 for a queue of three, so that entries differ
            // by more than their names.
            p.id = 10 + i;
            p.memberName = queue[i];
            scheduled << p;
        }
        // The paid turn is still in the list handed over, so paidText has to pass over it. For
        // index 0 of Jane, Peter and Amina the answer is Peter, not Jane.
        Payout payout = paid >= 0 ? scheduled[paid] : made(4, false);
        if (paid < 0)
            payout.memberName = QStringLiteral("Joyce");
        QCOMPARE(PayoutActions::paidText(payout, scheduled), text);
    }

    // Positions 1 to 3 on the planned turns, none on payouts made; the sheets' rows by kind.
    void plannedTurnsAndTheActionSheet() {
        RoutedWorld w(onBasicGroup(planned));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        const QList<PayoutTile*> tiles = tilesOf(tab);
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(tiles[0]->markText(), QStringLiteral("1"));
        QCOMPARE(tiles[1]->markText(), QStringLiteral("2"));
        QCOMPARE(tiles[2]->markText(), QStringLiteral("3"));
        // Only rules out that the numbering runs on into the payouts made; what the mark shows
        // instead is left open.
        QVERIFY(tiles[3]->markText() != QStringLiteral("4"));
        w.h().screenshots(QStringLiteral("money-chama"));

        QVERIFY(tapRow(tab, 0));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QCOMPARE(choicesOf(w.h()), (QStringList{"Mark paid today", "Edit", "Remove from next winners"}));
        w.h().screenshots(QStringLiteral("money-payout-actions"));
        // Dismissed: nothing changes, no toast.
        const QVariantMap before = w.group->contents();
        w.h().pressEscape();
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        VORIMO_TRY_VERIFY(!tab->isActing());
        QCOMPARE(w.group->contents(), before);
        QVERIFY(w.h().toastLog().isEmpty());

        // Row 3 is the payout made. It cannot be paid again, so its sheet has no "Mark paid
        // today", and its last row deletes instead of removing.
        QVERIFY(tapRow(tab, 3));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QCOMPARE(choicesOf(w.h()), (QStringList{"Edit", "Delete payout"}));
        w.h().pressEscape();
        VORIMO_TRY_VERIFY(!tab->isActing());
    }

    void payingAPlannedTurnToday() {
        RoutedWorld w(onBasicGroup(planned));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        QVERIFY(tapRow(tab, 0));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        // A second tap while the action runs starts nothing.
        tab->actOn(Payout());
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(w.h().tap(QStringLiteral("Mark paid today")));
        // The argument is the number of toasts logged before the tap, so this waits for a new one;
        // none has been shown yet in this world.
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("Jane Wanjiku Doe has been paid. Next: Peter Otieno."));
        // The longer toast, over the tab, at each size.
        w.h().screenshots(QStringLiteral("money-payout-paid"));
        // CH1 is the turn on row 0. Paying it changes that same record to "Paid" and gives it a
        // date, which is why the tab still has four rows afterwards: two planned and two made.
        const Row row =
            w.group->find(QStringLiteral("payouts"), QStringLiteral("code"), QStringLiteral("CH1"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
        QVERIFY(!row.value(QStringLiteral("paidOn")).isNull());
        // The tab reloads: two turns left.
        VORIMO_TRY_COMPARE(tilesOf(chamaTabOf(w)).size(), 4);
        // The tab is looked up again on each try, and markAt copes with a row that is not there
        // yet, so polling across the reload is fine.
        VORIMO_TRY_COMPARE(markAt(chamaTabOf(w), 1), QStringLiteral("2"));
        QVERIFY(!tab->isActing());
    }

    // A programming error inside a payout action goes to the reporter, and the tab takes the
    // next action.
    void aProgrammingErrorLeavesTheActionsAlive() {
        // Shared with the repository, so the test can still read the counts after the options have
        // moved into the world.
        auto calls = std::make_shared<RepositoryCalls>();
        calls->broken << QStringLiteral("payPayout");
        RoutedWorldOptions options = onBasicGroup(planned);
        // Must be added before the world is built, since the options are moved into it on the next
        // line.
        options.overrides.push_back(countedRepository(calls));
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const ReportsToServer reports(w.h().server().baseUrl());
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        QVERIFY(tapRow(tab, 0));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(w.h().tap(QStringLiteral("Mark paid today")));
        // The sent keys are joined into one text, so the search finds the error whichever key
        // holds it and whatever surrounds it there.
        VORIMO_TRY_VERIFY(
            ErrorReporter::sentKeys().join(QLatin1Char('|')).contains(QStringLiteral("broken: payPayout")));
        // Exactly one call: the failed payment is not tried again.
        QCOMPARE(calls->count(QStringLiteral("payPayout")), 1);
        VORIMO_TRY_VERIFY(!tab->isActing());
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        QVERIFY(tapRow(tab, 0));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        // The marker choicesOf returns without a sheet is a single entry, so more than one means
        // that a real action sheet opened after the error.
        QCOMPARE(choicesOf(w.h()).size() > 1, true);
    }

    void removingAPlannedTurnAfterTheQuestion() {
        RoutedWorld w(onBasicGroup(planned));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        QVERIFY(tapRow(tab, 1));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(w.h().tap(QStringLiteral("Remove from next winners")));
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Remove Peter Otieno?")));
        QVERIFY(w.h().find(QStringLiteral("They are taken off the next winners.")));
        // "Cancel" changes nothing.
        const QVariantMap before = w.group->contents();
        // The snapshot above is taken with the question open, so the comparison covers what
        // "Cancel" itself does.
        QVERIFY(w.h().tap(QStringLiteral("Cancel")));
        VORIMO_TRY_VERIFY(!tab->isActing());
        QCOMPARE(w.group->contents(), before);
        QVERIFY(w.h().toastLog().isEmpty());

        // The same turn is taken through the sheet again, which also shows that cancelling left
        // the tab ready for another action.
        QVERIFY(tapRow(tab, 1));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(w.h().tap(QStringLiteral("Remove from next winners")));
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Remove")));
        QVERIFY(w.h().tap(QStringLiteral("Remove")));
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Removed."));
        // An empty row is how the store answers when no payout has the code, so CH2 is gone and
        // not merely marked.
        QVERIFY(w.group->find(QStringLiteral("payouts"), QStringLiteral("code"), QStringLiteral("CH2"))
                    .isEmpty());
    }

    // "Edit" opens the payout sheet on the payout; a save lands in the store.
    void editingAPlannedTurn() {
        RoutedWorld w(onBasicGroup(planned));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        QVERIFY(tapRow(tab, 1));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(w.h().tap(QStringLiteral("Edit")));
        // The action sheet is an overlay too, so waiting for just any overlay could pass before
        // the payout sheet replaces it. The wait therefore checks the type of the content as well.
        VORIMO_TRY_VERIFY(w.h().topOverlay() && qobject_cast<PayoutSheet*>(w.h().topOverlay()->content()));
        auto* sheet = qobject_cast<PayoutSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet->isScheduled());
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("2000"));
        QLineEdit* amount = sheet->amountField()->field()->editor();
        // Typed over the selected text, so 2400 replaces the 2000 filled in from the payout and is
        // not added to it. Return in the field then saves without a button.
        typeInto(amount, QStringLiteral("2400"), Typing::OverSelection);
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Payout updated."));
        QCOMPARE(w.group->find(QStringLiteral("payouts"), QStringLiteral("code"), QStringLiteral("CH2"))
                     .value(QStringLiteral("amount"))
                     .toDouble(),
                 2400.0);
        VORIMO_TRY_VERIFY(!tab->isActing());
    }

    // A payout the server knows is refused: an error toast, the books unchanged.
    void aRefusedDeletion() {
        RoutedWorld w(onBasicGroup(planned));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=chama"));
        ChamaTab* tab = chamaTabOf(w);
        QVERIFY(tab);
        QVERIFY(tapRow(tab, 3));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(w.h().tap(QStringLiteral("Delete payout")));
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Delete this payout?")));
        // The round comes from the fixture's payout CH4, and the text matches the wording checked
        // without a window in theDeleteQuestionByKind.
        QVERIFY(w.h().find(QStringLiteral("Round 1 to Jane Wanjiku Doe is deleted. This cannot be undone.")));
        const QVariantMap before = w.group->contents();
        QVERIFY(w.h().tap(QStringLiteral("Delete")));
        QVERIFY(w.toasted(0));
        // The refusal arrives as a toast flagged as an error. The contents are compared after it,
        // once the attempt is over, so a partial deletion would show.
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("CH4 is on the server's books - delete it there, then sync."));
        QCOMPARE(w.group->contents(), before);
    }
};

// Supplies main() with the application object that widgets need. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChamaTab)
#include "TestChamaTab.moc"
