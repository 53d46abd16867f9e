/*
 * Exercises the coroutines behind sheets and dialogs: running a write and reporting how it went,
 * asking yes or no, asking for a decision with a note, and opening a plain sheet. The write tests
 * judge an action by its traces: the toast, the haptic tap, the overlays left open and how often
 * an overridden provider was built again. Where a test has to act while a helper is suspended, it
 * starts the task detached and lets keep or watchEnd fill a shared slot when the task ends. The
 * test then presses keys or taps, waits for that slot and only afterwards compares the answer.
 */
#include "SheetWorld.h"

#include "data/errors/ApiException.h"
#include "data/models/Loan.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/kit/TextArea.h"
#include "ui/sheets/ConfirmDialog.h"
#include "ui/sheets/DecisionSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SheetFrame.h"

#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/Gate.h"
#include <QAccessible>
#include <QCoroSignal>
#include <QPlainTextEdit>
#include <QtTest>

#include <stdexcept>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Keeps what a task answered (or that it ended) for the test to look at.
template <class T> QCoro::Task<void> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out) {
    // An exception leaves here before the slot is written, so an empty slot means that no answer
    // has come. When T is itself an optional, the outer level says the task answered and the inner
    // one holds what it answered.
    T value = co_await std::move(task);
    *out = std::move(value);
}

// Shared between a detached watchEnd and the test that polls it. A null error together with done
// means the task ended normally.
struct Ending {
    bool done = false;
    std::exception_ptr error;
};

// Turns the end of a void task into something a test can poll, since keep needs a value to store.
QCoro::Task<void> watchEnd(QCoro::Task<void> task, std::shared_ptr<Ending> end) {
    try {
        co_await std::move(task);
    } catch (...) {
        // Held rather than rethrown, because nobody awaits the detached task; the test looks at it
        // once done is set.
        end->error = std::current_exception();
    }
    // Set last and on both paths, so a test that sees done can already rely on error.
    end->done = true;
}

// A world with a counted pick-list provider: each refresh of the data builds it again.
struct ActionWorld {
    // The counter has to exist before the override is made, and the override before the world,
    // because the options are moved into the world when it is built.
    ActionWorld()
        : builds(std::make_shared<int>(0)) {
        // The provider's lambda holds its own share of the counter, so counting does not depend on
        // this object's address or lifetime.
        SheetWorldOptions options;
        auto counter = builds;
        options.overrides.push_back(lookupsProvider.overrideWith([counter](Ref) -> QCoro::Task<Lookups> {
            ++*counter;
            co_return Lookups{};
        }));
        world = std::make_unique<SheetWorld>(std::move(options));
        // The subscription is kept as a member so that it lasts as long as the tests need it; its
        // callback is empty because only the builds are counted.
        listening = world->container().listen(lookupsProvider, [](const auto&, const auto&) {});
        // Lets the set-up finish before a test acts, so that the first build is not mistaken for a
        // refresh.
        ScreenHarness::settle();
    }

    // Opens a sheet holding one focusable widget, from `from`; answers that widget.
    QWidget* openSheet(QWidget* from, const QString& name) {
        auto* content = new QWidget;
        content->setMinimumHeight(200);
        auto* inner = new Button(Button::Kind::Filled, name, content);
        // Sheets can be stacked, so the wait is for growth and not for a fixed number: a second
        // sheet starts from 1 and waits for 2.
        const qsizetype before = world->h().overlays().size();
        from->setFocus();
        startDetached(vorimo::openSheet(from, content));
        // A null answer means the sheet did not appear in time; check it before using the widget
        // as a context.
        if (!waitUntil([&] { return world->h().overlays().size() > before; }))
            return nullptr;
        ScreenHarness::settle();
        // Focus is set after settling, once the events of the opening have run, so the returned
        // widget is the one focused when the action starts.
        inner->setFocus();
        return inner;
    }

    SheetWorld& w() { return *world; }
    // Counts the builds after the first one, which belongs to the set-up: after one successful
    // write the counter stands at 2 and this answers 1. Reading the provider first gives a pending
    // rebuild the chance to run, and settling lets it finish before the count is taken.
    int refreshes() {
        world->container().read(lookupsProvider);
        ScreenHarness::settle();
        return *builds - 1;
    }

    // Members are destroyed in reverse order, so the subscription ends before the world whose
    // container it came from. Keep listening declared after world.
    std::shared_ptr<int> builds;
    std::unique_ptr<SheetWorld> world;
    Subscription listening;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix. Tests share no state, as each builds its own world.
class TestRecordActions final : public QObject {
    Q_OBJECT

private slots:
    // A text the action returns replaces the success message unless it is empty; a record or no
    // value leaves the message as it was. The refusal shows the exception's own words, while the
    // store failure shows a general sentence and not the technical one.
    void runActionOutcomes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("succeeded");
        QTest::newRow("empty text") << "empty"
                                    << "Saved." << false << true;
        QTest::newRow("a record") << "record"
                                  << "Saved." << false << true;
        QTest::newRow("a text") << "text"
                                << "Roles saved." << false << true;
        QTest::newRow("no value") << "void"
                                  << "Saved." << false << true;
        QTest::newRow("refusal") << "api"
                                 << "Only the treasurer can do that." << true << false;
        QTest::newRow("store failure") << "store"
                                       << "Something went wrong. Please try again." << true << false;
    }
    // Runs one action from inside a single open sheet and checks the same five traces for each
    // row. The actions differ in return type, so each kind needs its own branch and its own
    // instance of runAction; the store failure is the final else.
    void runActionOutcomes() {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        QFETCH(bool, error);
        QFETCH(bool, succeeded);
        ActionWorld a;
        QWidget* context = a.openSheet(a.w().page, QStringLiteral("Inside"));
        QVERIFY(context);
        ProviderContainer& c = a.w().container();
        const QString success = QStringLiteral("Saved.");
        Outcome<void> out;
        if (kind == QLatin1String("empty")) {
            auto action = []() -> QCoro::Task<QString> { co_return QString(); };
            out = await(runAction(context, c, std::move(action), success));
        } else if (kind == QLatin1String("record")) {
            auto action = []() -> QCoro::Task<Loan> { co_return Loan{}; };
            out = await(runAction(context, c, std::move(action), success));
        } else if (kind == QLatin1String("text")) {
            auto action = []() -> QCoro::Task<QString> { co_return QStringLiteral("Roles saved."); };
            out = await(runAction(context, c, std::move(action), success));
        } else if (kind == QLatin1String("void")) {
            auto action = []() -> QCoro::Task<void> { co_return; };
            out = await(runAction(context, c, std::move(action), success));
        } else if (kind == QLatin1String("api")) {
            auto action = []() -> QCoro::Task<void> {
                throw ApiException(QStringLiteral("Only the treasurer can do that."), 403);
                // Never reached, but its presence makes the lambda a coroutine. Without it the
                // throw would happen in the plain call, before there is a task to await, and not
                // inside the task.
                co_return;
            };
            out = await(runAction(context, c, std::move(action), success));
        } else {
            auto action = []() -> QCoro::Task<void> {
                throw std::runtime_error("database disk image is malformed");
                co_return;
            };
            out = await(runAction(context, c, std::move(action), success));
        }
        // Holds for the failing rows too: a refusal or a store failure is told to the user by
        // toast and does not reach the caller as an error.
        QVERIFY(out.ok());
        QVERIFY(a.w().h().lastToast());
        QCOMPARE(a.w().h().lastToast()->message, toast);
        QCOMPARE(a.w().h().lastToast()->error, error);
        // Only a write that succeeded makes the data stale, so a failed one must leave the count
        // at 0.
        QCOMPARE(a.refreshes(), succeeded ? 1 : 0);
        QCOMPARE(a.w().haptics->count(HapticKind::LightImpact), succeeded ? 1 : 0);
        // There was one sheet, so success leaves no overlay, and a failure keeps the sheet open
        // with what the user entered.
        QCOMPARE(a.w().h().overlays().isEmpty(), succeeded);
    }

    // A std::logic_error is treated apart from the std::runtime_error of the store failure: it
    // comes back in the outcome, with no toast, no refresh and the sheet still open.
    void aProgrammingErrorGoesToTheCaller() {
        ActionWorld a;
        QWidget* context = a.openSheet(a.w().page, QStringLiteral("Inside"));
        QVERIFY(context);
        auto action = []() -> QCoro::Task<void> {
            throw std::logic_error("a view used a provider after its end");
            co_return;
        };
        const Outcome<void> out =
            await(runAction(context, a.w().container(), std::move(action), QStringLiteral("Saved.")));
        QVERIFY(errorAs<std::logic_error>(out));
        QVERIFY(a.w().h().toastLog().isEmpty());
        QCOMPARE(a.refreshes(), 0);
        QCOMPARE(a.w().h().overlays().size(), 1);
    }

    // The last argument of runAction turns off only the closing. Two sheets are open, so the check
    // would notice the loss of either one, while the toast and the refresh still have to happen.
    void popFalseClosesNothing() {
        ActionWorld a;
        QWidget* below = a.openSheet(a.w().page, QStringLiteral("Below"));
        QWidget* context = a.openSheet(below, QStringLiteral("Inside"));
        QVERIFY(context);
        auto action = []() -> QCoro::Task<void> { co_return; };
        QVERIFY(
            await(runAction(context, a.w().container(), std::move(action), QStringLiteral("Saved."), false))
                .ok());
        QCOMPARE(a.w().h().lastToast()->message, QStringLiteral("Saved."));
        QCOMPARE(a.w().h().overlays().size(), 2);
        QCOMPARE(a.refreshes(), 1);
    }

    // The view went away while the write ran: a write that landed still refreshes the data;
    // nothing is toasted, tapped or closed, and after a failure nothing happens at all.
    void theViewGoesMidCall_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("success") << false;
        QTest::newRow("failure") << true;
    }
    void theViewGoesMidCall() {
        QFETCH(bool, fails);
        ActionWorld a;
        QWidget* below = a.openSheet(a.w().page, QStringLiteral("Below"));
        QWidget* context = a.openSheet(below, QStringLiteral("Inside"));
        QVERIFY(context);
        // The gate holds the action at a known point, so the sheet can be closed while the write
        // is certainly still running.
        test::Gate gate;
        test::Gate* g = &gate;
        auto action = [g, fails]() -> QCoro::Task<void> {
            // Waits for the next emission of the signal, and one emitted earlier would be missed.
            // The action must therefore be waiting here before the test opens the gate.
            auto opened = qCoro(g, &test::Gate::opened);
            co_await opened;
            // Read after the suspension through the lambda's own captures, which live in the
            // closure and not in the coroutine's frame. The closure moved into runAction has to
            // stay alive until the task ends.
            if (fails)
                throw ApiException(QStringLiteral("Loan not found."), 404);
        };
        auto end = std::make_shared<Ending>();
        startDetached(watchEnd(
            runAction(context, a.w().container(), std::move(action), QStringLiteral("Saved.")), end));
        a.w().h().pressEscape();
        // The sheet has to be gone before the gate opens; otherwise the write would land while its
        // view still exists and the test would cover the ordinary case. Of two sheets, the one
        // below remains.
        VORIMO_TRY_COMPARE(a.w().h().overlays().size(), 1);
        gate.open();
        VORIMO_TRY_VERIFY(end->done);
        // Even the failing row ends without an error, since there is no view left to tell.
        QVERIFY(!end->error);
        // Gives a late toast or tap time to show up before the checks that there was none.
        ScreenHarness::settle();
        QVERIFY(a.w().h().toastLog().isEmpty());
        QCOMPARE(a.w().haptics->total(), 0);
        // Success would normally close a sheet. Here its own is already gone, and the one below
        // must not be closed in its place.
        QCOMPARE(a.w().h().overlays().size(), 1);
        QCOMPARE(a.refreshes(), fails ? 0 : 1);
    }

    // A picker opened from the sheet while its save runs closes with the sheet; the sheet below
    // it, which the sheet was opened from, stays.
    void closesItsOwnEntryAndWhatItOpened() {
        ActionWorld a;
        QWidget* below = a.openSheet(a.w().page, QStringLiteral("Below"));
        QWidget* context = a.openSheet(below, QStringLiteral("Inside"));
        QVERIFY(context);
        test::Gate gate;
        test::Gate* g = &gate;
        auto action = [g]() -> QCoro::Task<void> {
            auto opened = qCoro(g, &test::Gate::opened);
            co_await opened;
        };
        auto end = std::make_shared<Ending>();
        startDetached(watchEnd(
            runAction(context, a.w().container(), std::move(action), QStringLiteral("Saved.")), end));
        // The outer optional tells whether the dialog has ended, the inner one whether a date was
        // picked.
        auto picked = std::make_shared<std::optional<std::optional<QDate>>>();
        startDetached(keep(showDialog<QDate>(context, new QWidget), picked));
        // Three overlays are the sheet below, the sheet that saves and the dialog on top. Waiting
        // for the third makes sure it is open when the save completes.
        VORIMO_TRY_COMPARE(a.w().h().overlays().size(), 3);
        gate.open();
        VORIMO_TRY_VERIFY(end->done);
        VORIMO_TRY_VERIFY(picked->has_value());
        // The dialog was closed from outside, so its caller gets an answer without a date and is
        // not left waiting.
        QCOMPARE(**picked, std::optional<QDate>());
        QCOMPARE(a.w().h().overlays().size(), 1);
        // The count alone could not tell which overlay survived, so the remaining one is compared
        // with the overlay that holds the first sheet's widget.
        QCOMPARE(Overlay::of(below), a.w().h().topOverlay());
        QCOMPARE(a.w().h().lastToast()->message, QStringLiteral("Saved."));
    }

    // Only pressing the confirming button answers true; each other way of leaving the dialog
    // counts as a no.
    void confirmAnswers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm button") << "confirm" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("scrim") << "scrim" << false;
    }
    void confirmAnswers() {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        SheetWorld w;
        auto result = std::make_shared<std::optional<bool>>();
        startDetached(keep(confirm(w.page, QStringLiteral("Delete this payout?"),
                                   QStringLiteral("It cannot be undone."), QStringLiteral("Delete")),
                           result));
        // The dialog is opened by a detached task, so the test waits for its overlay before
        // looking inside.
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* dialog = qobject_cast<ConfirmDialog*>(w.h().topOverlay()->content());
        QVERIFY(dialog);
        QVERIFY(w.h().find(QStringLiteral("Delete this payout?")));
        QVERIFY(w.h().find(QStringLiteral("It cannot be undone.")));
        // Lower limits for the button's size, so that it stays easy to hit even with a short
        // label.
        QVERIFY(dialog->confirmButton()->width() >= 120);
        QVERIFY(dialog->confirmButton()->height() >= 48);
        if (how == QLatin1String("confirm"))
            QVERIFY(w.h().tap(QStringLiteral("Delete")));
        else if (how == QLatin1String("cancel"))
            QVERIFY(w.h().tap(QStringLiteral("Cancel")));
        else if (how == QLatin1String("escape"))
            w.h().pressEscape();
        else
            w.h().tapScrim();
        VORIMO_TRY_VERIFY(result->has_value());
        QCOMPARE(**result, answer);
        QVERIFY(w.closed());
    }

    // Enter answers the default button: the confirming one, or "Cancel" where the step deletes or
    // removes. The default opens focused and wears the ring; Tab then Enter presses the other.
    void enterAnswersTheDefault_data() {
        // The enum travels through the table as an int and is cast back when the dialog is opened.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("tabFirst");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << int(ConfirmKind::Proceed) << false << true;
        QTest::newRow("delete") << int(ConfirmKind::Remove) << false << false;
        QTest::newRow("delete, tab to it") << int(ConfirmKind::Remove) << true << true;
    }
    void enterAnswersTheDefault() {
        QFETCH(int, kind);
        QFETCH(bool, tabFirst);
        QFETCH(bool, answer);
        SheetWorld w;
        auto result = std::make_shared<std::optional<bool>>();
        startDetached(keep(confirm(w.page, QStringLiteral("Delete this payout?"),
                                   QStringLiteral("It cannot be undone."), QStringLiteral("Delete"),
                                   static_cast<ConfirmKind>(kind)),
                           result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* dialog = qobject_cast<ConfirmDialog*>(w.h().topOverlay()->content());
        QVERIFY(dialog);
        // Worked out from the kind and not asked of the dialog, so the comparison below is a real
        // check. For the row that tabs first, the default is Cancel, Tab moves to Delete and Enter
        // then answers true.
        Button* byDefault =
            kind == int(ConfirmKind::Remove) ? dialog->cancelButton() : dialog->confirmButton();
        Button* other =
            byDefault == dialog->cancelButton() ? dialog->confirmButton() : dialog->cancelButton();
        QCOMPARE(dialog->defaultButton(), byDefault);
        QVERIFY(byDefault->isDefault());
        QVERIFY(!other->isDefault());
        // Focus may arrive after the overlay does, and the keys below go to whichever widget has
        // it, so wait for it first.
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), byDefault);
        if (tabFirst) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), other);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(result->has_value());
        QCOMPARE(**result, answer);
        QVERIFY(w.closed());
    }

    void askDecisionApproves() {
        SheetWorld w;
        auto result = std::make_shared<std::optional<std::optional<QString>>>();
        startDetached(keep(askDecision(w.page, true, QStringLiteral("Approve L-17")), result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Approve L-17"));
        QVERIFY(w.h().find(QStringLiteral("Add a note for the record (optional).")));
        QVERIFY(w.h().find(QStringLiteral("Notes")));
        // An approval's note is optional, so the sheet does not open in the field; a rejection,
        // which needs a reason, does.
        QVERIFY(QApplication::focusWidget() != sheet->noteEditor());
        // What is typed from the title, where the sheet opens, goes to the Notes.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok"));
        QCOMPARE(sheet->noteField()->text(), QStringLiteral("ok"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->noteEditor()));
        // A note of blanks counts as no note. The answer is then a present but empty text, which
        // still means approved, unlike the missing text of a dismissed sheet.
        sheet->noteField()->setText(QStringLiteral("   "));
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        VORIMO_TRY_VERIFY(result->has_value());
        QCOMPARE(**result, std::optional<QString>(QString()));
    }

    void askDecisionNeedsAReasonToReject() {
        SheetWorld w;
        auto result = std::make_shared<std::optional<std::optional<QString>>>();
        startDetached(keep(askDecision(w.page, false, QStringLiteral("Reject L-17")), result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QVERIFY(w.h().find(QStringLiteral("Give the member a reason - it is sent to them.")));
        QVERIFY(w.h().find(QStringLiteral("Reason")));
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), sheet->noteEditor());
        // Blanks alone must not pass for a reason: the refusal leaves the sheet open, the message
        // on the field and the result slot empty.
        QTest::keyClicks(sheet->noteEditor(), QStringLiteral("   "));
        QVERIFY(w.h().tap(QStringLiteral("Reject")));
        QCOMPARE(sheet->noteField()->errorText(), QStringLiteral("A reason is required"));
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!result->has_value());
        w.h().screenshots(QStringLiteral("sheet-decision-reject"));
        sheet->noteField()->setText(QStringLiteral("  Savings too low for this amount  "));
        // The edit that gives a reason takes the message away.
        QCOMPARE(sheet->noteField()->errorText(), QString());
        // Ctrl+Enter in the editor decides just as the button does. The answer comes back without
        // the blanks around it.
        QTest::keyClick(sheet->noteEditor(), Qt::Key_Return, Qt::ControlModifier);
        VORIMO_TRY_VERIFY(result->has_value());
        QCOMPARE(**result, std::optional<QString>(QStringLiteral("Savings too low for this amount")));
    }

    // A rejection without a reason is heard as every refused save is: pressed on "Reject", focus
    // goes back to the field, which reads its label and message; refused from the field itself
    // (Ctrl+Enter), where focus cannot move, the message is announced with the label.
    void aRejectionWithoutAReasonIsHeard() {
        SheetWorld w;
        auto result = std::make_shared<std::optional<std::optional<QString>>>();
        startDetached(keep(askDecision(w.page, false, QStringLiteral("Reject WC001")), result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->noteEditor()));
        // Started only once the editor has focus, so the focus event of the opening is not in the
        // log and cannot satisfy the check further down.
        AccessibleEventLog log;
        QTest::keyClick(sheet->noteEditor(), Qt::Key_Tab);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->decideButton()));
        QTest::keyClick(sheet->decideButton(), Qt::Key_Space);
        // Compared at once and without a wait: the refusal moves focus back while the key press is
        // being handled.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->noteEditor()));
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(sheet->noteEditor());
        QCOMPARE(editor->text(QAccessible::Name), QStringLiteral("Reason"));
        QCOMPARE(editor->text(QAccessible::Description), QStringLiteral("A reason is required"));
        // Other widgets, such as the button reached by Tab, may have logged focus events too, so
        // the editor is searched for among them.
        bool focusHeard = false;
        for (const AccessibleEventRecord& e : log.ofType(QAccessible::Focus))
            focusHeard = focusHeard || e.object == sheet->noteEditor();
        QVERIFY(focusHeard);
        QVERIFY(!result->has_value());

        // Drops what the first refusal logged, so an announcement found below can only come from
        // the second one.
        log.clear();
        QTest::keyClick(sheet->noteEditor(), Qt::Key_Return, Qt::ControlModifier);
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification,
                                  QStringLiteral("Reason: A reason is required")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->noteEditor()));
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!result->has_value());
        // Told from outside the dialog: inside it a reader says the window, the dialog and its
        // introduction before the message.
        for (const AccessibleEventRecord& e : log.ofType(QAccessible::ObjectShow)) {
            // The cast gives null when the object is gone or is not a widget, and such events are
            // skipped by the condition below.
            auto* shown = qobject_cast<QWidget*>(e.object.data());
            if (e.role == QAccessible::Notification && shown)
                QVERIFY(!w.h().topOverlay()->panel()->isAncestorOf(shown));
        }
    }

    // Dismissing gives an answer whose inner optional is empty, so a caller can tell leaving the
    // sheet from approving it without a note.
    void aDismissedDecisionIsNone() {
        SheetWorld w;
        auto result = std::make_shared<std::optional<std::optional<QString>>>();
        startDetached(keep(askDecision(w.page, true, QStringLiteral("Approve W-3")), result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        w.h().pressEscape();
        VORIMO_TRY_VERIFY(result->has_value());
        QCOMPARE(**result, std::optional<QString>());
    }

    void openSheetEndsWhenTheSheetCloses() {
        SheetWorld w;
        auto end = std::make_shared<Ending>();
        auto* content = new QWidget;
        content->setMinimumHeight(120);
        startDetached(watchEnd(openSheet(w.page, content), end));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        ScreenHarness::settle();
        // Checked after settling, so a task that ended as soon as the sheet was shown would be
        // caught here.
        QVERIFY(!end->done);
        w.h().tapScrim();
        VORIMO_TRY_VERIFY(end->done);
    }

    // Takes pictures of the two looks of the confirmation and of the approval sheet. The slots are
    // there because keep needs them; the answers are not compared, so the checks only cover that
    // the overlays open and that the first one closes.
    void screenshots() {
        SheetWorld w;
        auto result = std::make_shared<std::optional<bool>>();
        startDetached(
            keep(confirm(w.page, QStringLiteral("Delete this payout?"),
                         QStringLiteral("The payout to Jane Wanjiku Doe is removed from this device."),
                         QStringLiteral("Delete"), ConfirmKind::Remove),
                 result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        w.h().screenshots(QStringLiteral("dialog-confirm"));
        w.h().pressEscape();
        QVERIFY(w.closed());
        startDetached(
            keep(confirm(w.page, QStringLiteral("Disburse KES 20,000?"),
                         QStringLiteral("This issues the loan to Jane Wanjiku Doe at the initial rate."),
                         QStringLiteral("Disburse")),
                 result));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        w.h().screenshots(QStringLiteral("dialog-confirm-proceed"));
        w.h().pressEscape();
        auto note = std::make_shared<std::optional<std::optional<QString>>>();
        startDetached(keep(askDecision(w.page, true, QStringLiteral("Approve L-17")), note));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        w.h().screenshots(QStringLiteral("sheet-decision-approve"));
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because a class with Q_OBJECT defined in a source file needs its generated code in the
// same translation unit.
QTEST_MAIN(TestRecordActions)
#include "TestRecordActions.moc"
