/*
 * Opens sheets and dialogs over a small page and checks what their callers receive, where focus
 * goes, how the panels are sized and what a screen reader can reach. Opening returns a task at
 * once while the overlay stays up; a case then closes or dismisses the overlay and awaits the task
 * afterwards, because an await started earlier would have nothing left to end it. A value given to
 * close arrives in the optional, and a dismissal arrives as an empty optional inside a successful
 * outcome. Harness and page are built anew before each test and data row, so open overlays and key
 * counts do not carry over.
 */
#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/ui/ScreenHarness.h"

#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QAccessible>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

using Result = Outcome<std::optional<QString>>;

// Sheet or dialog content: a title and a few buttons; "Save" closes the overlay with "saved".
QWidget* content(const QString& title, int buttons = 2, int extraHeight = 0) {
    // Built without a parent, so the caller has to hand the box to an overlay.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(22, 0, 22, 22);
    column->setSpacing(12);
    auto* heading = new TextLabel(title, TextStyle::TitleLarge);
    // The cases on first focus and on the dialog's accessible name expect to find this label in
    // the role of a heading.
    heading->setHeading(true);
    column->addWidget(heading);
    auto* save = new Button(Button::Kind::Filled, QStringLiteral("Save"));
    // The overlay is looked up when the click comes, not here, since the box is not inside one
    // yet. The button is also the connection's context, so the handler goes when the button does.
    QObject::connect(save, &Button::clicked, save,
                     [save] { Overlay::of(save)->close(QStringLiteral("saved")); });
    column->addWidget(save);
    // Counts from 1 because "Save" is the first button: 3 gives "Save", "Option 1" and "Option 2",
    // and 1 gives "Save" alone.
    for (int i = 1; i < buttons; ++i)
        column->addWidget(new Button(Button::Kind::Outlined, QStringLiteral("Option %1").arg(i)));
    if (extraHeight > 0)
        column->addSpacing(extraHeight);
    return box;
}

// The names of every node a screen reader reaches from `node` through its children.
QStringList reachableNames(QAccessibleInterface* node, int depth = 0) {
    // Walks the tree depth first, a parent before its children. A node without a name adds nothing
    // itself, but its children are still visited, so unnamed containers do not hide what is in
    // them.
    QStringList names;
    // A child may come back null, which ends that branch here. The depth limit ends the walk
    // should the tree ever lead back into itself.
    if (!node || depth > 40)
        return names;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        names << name;
    for (int i = 0; i < node->childCount(); ++i)
        names << reachableNames(node->child(i), depth + 1);
    return names;
}

// A page with two buttons, an F5 shortcut and a count of the keys that reach it.
class Page final : public QWidget {
public:
    Page() {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        first = new Button(Button::Kind::Filled, QStringLiteral("Open"));
        second = new Button(Button::Kind::Outlined, QStringLiteral("Other"));
        column->addWidget(first);
        column->addWidget(second);
        column->addStretch();
        // A QShortcut listens to the whole window by default, not just to the page's own focus. It
        // would therefore fire with the focus inside an overlay unless the host holds the key
        // back, which is what the key cases measure.
        auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
        QObject::connect(refresh, &QShortcut::activated, this, [this] { ++refreshes; });
        auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
        QObject::connect(back, &QShortcut::activated, this, [this] { ++backs; });
    }
    // The widget most overlays are opened from; it has the focus beforehand, so it is also where
    // the focus is expected after they close.
    Button* first;
    Button* second;
    int refreshes = 0;
    int backs = 0;
    int keys = 0;

protected:
    // Counts keys sent to the page itself and those a focused child leaves unhandled, which Qt
    // passes up to the parent. Accepting the event stops it from travelling further up.
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        event->accept();
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in "_data" fills the rows for the one
// it is named after. The harness and page stand in the plain private section, so they are state
// and not tests.
class TestModalHost final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenHarness> h;
    // A plain pointer that is valid only along with the current harness; whoever replaces the
    // harness has to make a new page too.
    Page* page = nullptr;

private slots:
    // Qt Test calls this before each test function and each data row.
    void init() {
        h = std::make_unique<ScreenHarness>();
        page = new Page;
        h->setPage(page);
        h->show();
        // Gives the focus a known place before an overlay opens; the checks that it returns to
        // this button after closing depend on it.
        page->first->setFocus(Qt::TabFocusReason);
    }
    // Runs after a failed check as well, so an overlay left open by one case does not reach the
    // next.
    void cleanup() { h.reset(); }

    void closesWithTheValueItsContentGives() {
        // The sheet is already open when the call returns, before anything awaits the task; the
        // count of 1 on the next line relies on that.
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")));
        QCOMPARE(h->overlays().size(), 1);
        QVERIFY(h->tap(QStringLiteral("Save")));
        QCOMPARE(h->overlays().size(), 0);
        const Result out = await(std::move(task));
        QVERIFY(out.ok());
        QCOMPARE(*out.value, std::optional<QString>(QStringLiteral("saved")));
    }

    void everyDismissalGivesNone_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("dialog");
        // Four ways for each of the two kinds, and one more for the drag that only a sheet has,
        // make nine rows.
        for (const bool dialog : {false, true}) {
            const char* kind = dialog ? "dialog" : "sheet";
            QTest::addRow("%s: scrim", kind) << QStringLiteral("scrim") << dialog;
            QTest::addRow("%s: escape", kind) << QStringLiteral("escape") << dialog;
            QTest::addRow("%s: dismissAll", kind) << QStringLiteral("dismissAll") << dialog;
            QTest::addRow("%s: content deleted", kind) << QStringLiteral("content deleted") << dialog;
        }
        QTest::addRow("sheet: drag down") << QStringLiteral("drag") << false;
    }
    void everyDismissalGivesNone() {
        QFETCH(QString, way);
        QFETCH(bool, dialog);
        // Kept in a variable so that the "content deleted" row can delete it from under the open
        // overlay.
        QWidget* box = content(QStringLiteral("Sheet"));
        QCoro::Task<std::optional<QString>> task =
            dialog ? showDialog<QString>(page->first, box) : showSheet<QString>(page->first, box);
        // The last branch serves the "drag" row: 400 down is far enough to dismiss, while the 20
        // of aShortDragDownSpringsBack is not.
        if (way == QLatin1String("scrim"))
            h->tapScrim();
        else if (way == QLatin1String("escape"))
            h->pressEscape();
        else if (way == QLatin1String("dismissAll"))
            h->modals().dismissAll();
        else if (way == QLatin1String("content deleted"))
            delete box;
        else
            h->dragTopSheet(400);
        // Checked before the await, so the overlay must leave the open list within the dismissing
        // call itself and not at some later turn of the event loop.
        QCOMPARE(h->overlays().size(), 0);
        const Result out = await(std::move(task));
        QVERIFY(out.ok());
        QCOMPARE(*out.value, std::optional<QString>());
    }

    // The host finishes what it holds when it goes: the awaiter wakes with none.
    void aDestroyedHostFinishesEveryResult() {
        // Uses a frame of its own, because the harness still needs its frame until cleanup.
        auto frame = std::make_unique<AppFrame>();
        frame->resize(420, 860);
        frame->show();
        QCoro::Task<std::optional<QString>> sheet =
            showSheet<QString>(frame.get(), content(QStringLiteral("A")));
        QCoro::Task<std::optional<QString>> dialog =
            showDialog<QString>(frame.get(), content(QStringLiteral("B")));
        QCOMPARE(frame->modalHost()->count(), 2);
        // Both tasks are still pending here. Nothing after this line could finish them, so the two
        // awaits return only if the host's destruction has already delivered both results.
        frame.reset();
        const Result first = await(std::move(sheet));
        const Result second = await(std::move(dialog));
        QVERIFY(first.ok() && second.ok());
        QCOMPARE(*first.value, std::optional<QString>());
        QCOMPARE(*second.value, std::optional<QString>());
    }

    // A task dropped unawaited and then finished does not resume a frame that is gone.
    void aResultNobodyAwaitsIsHarmless() {
        {
            // The inner block drops the task while the sheet is still open, so the dismissal below
            // finishes a result that has no holder.
            QCoro::Task<std::optional<QString>> task =
                showSheet<QString>(page->first, content(QStringLiteral("A")));
        }
        h->modals().dismissAll();
        // Lets pending work run inside this case, where a wrong late resumption would show.
        ScreenHarness::settle();
        QCOMPARE(h->overlays().size(), 0);
    }

    void onlyTheFirstCloseCounts() {
        QWidget* box = content(QStringLiteral("Sheet"));
        QCoro::Task<std::optional<QString>> task = showSheet<QString>(page->first, box);
        // The same pointer is called again after the first close, so a closed overlay has to
        // outlive that call. The second value and the dismissal must both leave the stored "first"
        // as it is.
        Overlay* overlay = h->topOverlay();
        overlay->close(QStringLiteral("first"));
        overlay->close(QStringLiteral("second"));
        overlay->dismiss();
        const Result out = await(std::move(task));
        QCOMPARE(*out.value, std::optional<QString>(QStringLiteral("first")));
    }

    void aValueOfAnotherTypeIsNone() {
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")));
        // Has to be set before the close that logs the warning. Qt Test also fails the case if the
        // announced message does not arrive, so this checks the warning as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg,
                             "an overlay closed with a value of another type than its caller awaits");
        // An int where the caller awaits a QString: the outcome is that of a dismissal, not an
        // error and not a converted "42".
        h->topOverlay()->close(42);
        const Result out = await(std::move(task));
        QCOMPARE(*out.value, std::optional<QString>());
    }

    // A dialog opened from a sheet stacks above it; Escape closes only the dialog and focus
    // returns to the sheet's button that opened it.
    void aDialogOverASheet() {
        QCoro::Task<std::optional<QString>> sheet =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet"), 3));
        auto* opener = h->find<Button>(QStringLiteral("Option 1"));
        QVERIFY(opener);
        // Opening the sheet puts the focus on its title, so the button is focused by hand to be
        // the place the dialog must return to.
        opener->setFocus(Qt::TabFocusReason);
        QCoro::Task<std::optional<QString>> dialog =
            showDialog<QString>(opener, content(QStringLiteral("Sure?")));
        QCOMPARE(h->overlays().size(), 2);
        QCOMPARE(h->topOverlay()->kind(), OverlayKind::Dialog);
        QVERIFY(h->topOverlay()->isAncestorOf(QApplication::focusWidget()));

        h->pressEscape();
        QCOMPARE(h->overlays().size(), 1);
        QCOMPARE(h->topOverlay()->kind(), OverlayKind::Sheet);
        QCOMPARE(QApplication::focusWidget(), opener);
        // The dialog's task is finished while the sheet's is still pending, so each overlay
        // answers only its own caller.
        QCOMPARE(*await(std::move(dialog)).value, std::optional<QString>());

        // Both contents have a "Save"; with the dialog gone, the name leads to the sheet's button.
        QVERIFY(h->tap(QStringLiteral("Save")));
        QCOMPARE(*await(std::move(sheet)).value, std::optional<QString>(QStringLiteral("saved")));
        QCOMPARE(QApplication::focusWidget(), page->first);
    }

    void focusMovesInAndTabStaysInside() {
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet"), 3));
        Overlay* overlay = h->topOverlay();
        // Focus is inside, on the title: no control is focused unasked.
        auto* title = qobject_cast<TextLabel*>(QApplication::focusWidget());
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Sheet"));
        QVERIFY(overlay->isAncestorOf(title));
        QStringList order;
        // Seven Tabs over three buttons make two full rounds and one step more, which shows the
        // wrap twice and ends on "Save". The title held the first focus but is not a Tab stop, so
        // it does not come round again.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(overlay->isAncestorOf(focused), "Tab left the sheet");
            order << focused->accessibleName();
        }
        QCOMPARE(order,
                 QStringList({"Save", "Option 1", "Option 2", "Save", "Option 1", "Option 2", "Save"}));
        // From "Save", the first stop, going back wraps to the last one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Option 2"));

        h->pressEscape();
        QCOMPARE(QApplication::focusWidget(), page->first);
        await(std::move(task));
    }

    void theFocusOptionPicksTheFirstFocus() {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        auto* field = new TextField(QStringLiteral("Reason"));
        // Placed before the field, so the focus reaching the field is due to the option and not to
        // its being the first control.
        column->addWidget(new Button(Button::Kind::Text, QStringLiteral("Before")));
        column->addWidget(field);
        OverlayOptions options;
        options.focus = field;
        QCoro::Task<std::optional<QString>> task = showSheet<QString>(page->first, box, options);
        // Focusing the field means focusing the line editor inside it, so that is the widget to
        // compare with.
        QCOMPARE(QApplication::focusWidget(), field->editor());
        h->modals().dismissAll();
        await(std::move(task));
    }

    // While an overlay is open the page hears nothing: no shortcut, no key.
    void thePageBelowGetsNoKeys() {
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")));
        QWidget* inside = QApplication::focusWidget();
        QTest::keyClick(inside, Qt::Key_F5);
        QTest::keyClick(inside, Qt::Key_Left, Qt::AltModifier);
        QTest::keyClick(inside, Qt::Key_Backspace);
        QTest::keyClick(inside, Qt::Key_A);
        // Keys sent to the page itself are held back too, and focus goes back inside.
        QTest::keyClick(page->second, Qt::Key_F5);
        QTest::keyClick(page, Qt::Key_B);
        QCOMPARE(page->refreshes, 0);
        QCOMPARE(page->backs, 0);
        QCOMPARE(page->keys, 0);
        // None of the keys above closed the sheet either, Backspace and Alt+Left included.
        QCOMPARE(h->overlays().size(), 1);
        QVERIFY(h->topOverlay()->isAncestorOf(QApplication::focusWidget()));

        h->pressEscape();
        await(std::move(task));
        // The counter-check: the same F5 works once the sheet is gone, so the zeros above come
        // from the host holding keys back and not from a dead shortcut.
        QTest::keyClick(page->first, Qt::Key_F5);
        QCOMPARE(page->refreshes, 1);
    }

    // Escape reaches the overlay even when the page binds a shortcut to it.
    void escapeBelongsToTheTopOverlay() {
        int pageEscapes = 0;
        // Bound for the whole window, so this shortcut competes with the overlay for the key even
        // while the focus is inside the sheet.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
        connect(escape, &QShortcut::activated, page, [&pageEscapes] { ++pageEscapes; });
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")));
        h->pressEscape();
        QCOMPARE(h->overlays().size(), 0);
        QCOMPARE(pageEscapes, 0);
        await(std::move(task));
    }

    void aSheetSitsAtTheBottomAtMost640Wide_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("width");
        // Below the limit of 640 a sheet takes the window's full width; the wide row meets the
        // limit.
        QTest::newRow("narrow") << QSize(420, 860) << 420;
        QTest::newRow("wide") << QSize(1280, 800) << 640;
    }
    void aSheetSitsAtTheBottomAtMost640Wide() {
        QFETCH(QSize, window);
        QFETCH(int, width);
        h->frame().resize(window);
        QWidget* box = content(QStringLiteral("Sheet"));
        QCoro::Task<std::optional<QString>> task = showSheet<QString>(page->first, box);
        ScreenHarness::settle();
        const QRect panel = h->topOverlay()->panel()->geometry();
        QCOMPARE(panel.width(), width);
        // QRect rounds its centre down, but both sides round alike: at 1280 the sheet spans 320 to
        // 959 and the window 0 to 1279, and both centres come to 639.
        QCOMPARE(panel.center().x(), QRect(QPoint(), window).center().x());
        // QRect's bottom is the last row inside it, so a window 860 high ends at 859.
        QCOMPARE(panel.bottom(), window.height() - 1);
        QCOMPARE(panel.height(), box->sizeHint().height() + OverlayPanel::kHandleBand);
        h->modals().dismissAll();
        await(std::move(task));
    }

    // At content height a sheet follows its content, up to the full window.
    void aSheetGrowsWithItsContentUpToTheWindow() {
        auto* box = content(QStringLiteral("Sheet"));
        QCoro::Task<std::optional<QString>> task = showSheet<QString>(page->first, box);
        ScreenHarness::settle();
        QWidget* panel = h->topOverlay()->panel();
        const int before = panel->height();
        auto* more = new QWidget;
        more->setFixedHeight(200);
        box->layout()->addWidget(more);
        // The new child adds its own 200 and one layout gap, which content sets to 12, so the
        // panel grows by 212. The check waits because the layout runs only after the change.
        VORIMO_TRY_COMPARE(panel->height(), before + 200 + box->layout()->spacing());
        // Taller than the window, so the height must stop at the frame's and the top edge at 0.
        more->setFixedHeight(5000);
        VORIMO_TRY_COMPARE(panel->height(), h->frame().height());
        QCOMPARE(panel->y(), 0);
        h->modals().dismissAll();
        await(std::move(task));
    }

    // Opened at 0.6 of the window, a drag raises it to 0.92 and no further.
    void aFractionSheetDragsUpToItsMaximum() {
        OverlayOptions options;
        options.heightFraction = 0.6;
        options.maxFraction = 0.92;
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")), options);
        Overlay* overlay = h->topOverlay();
        QCOMPARE(overlay->panelFraction(), 0.6);
        h->dragTopSheet(-100);
        // At a window height of 860 the sheet opens 516 high, and dragging up by 100 makes it 616.
        QCOMPARE(overlay->panel()->height(), qRound(0.6 * 860) + 100);
        h->dragTopSheet(-600);
        // 600 more would give 1216, so the maximum holds: 0.92 of 860 is 791.2, rounded to 791.
        // The fraction read back is 791 / 860, slightly under 0.92, hence the rounded expectation.
        QCOMPARE(overlay->panelFraction(), qRound(0.92 * 860) / 860.0);
        QCOMPARE(overlay->panel()->geometry().bottom(), 859);
        h->dragTopSheet(60);
        // Dragging down from the maximum first takes height away, 791 to 731, and does not slide
        // the sheet; the offset therefore stays 0 and the sheet stays open.
        QCOMPARE(overlay->dragOffset(), 0);
        QCOMPARE(overlay->panel()->height(), qRound(0.92 * 860) - 60);
        QVERIFY(overlay->isOpen());
        h->modals().dismissAll();
        await(std::move(task));
    }

    void aShortDragDownSpringsBack() {
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")));
        Overlay* overlay = h->topOverlay();
        const QRect before = overlay->panel()->geometry();
        h->dragTopSheet(20);
        QVERIFY(overlay->isOpen());
        // The offset is back at 0 and the geometry is the old one, so the drag leaves no trace
        // once released.
        QCOMPARE(overlay->dragOffset(), 0);
        QCOMPARE(overlay->panel()->geometry(), before);
        h->modals().dismissAll();
        await(std::move(task));
    }

    void anUndismissibleOverlayStaysUntilClosed() {
        OverlayOptions options;
        options.dismissible = false;
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")), options);
        h->tapScrim();
        h->pressEscape();
        h->dragTopSheet(500);
        QCOMPARE(h->overlays().size(), 1);
        QCOMPARE(h->topOverlay()->dragOffset(), 0);
        // The option holds only against the user's ways out; dismissAll still ends the overlay,
        // and its caller gets none.
        h->modals().dismissAll();
        QCOMPARE(*await(std::move(task)).value, std::optional<QString>());
    }

    void aDialogIsACentredCard() {
        h->frame().resize(1280, 800);
        QCoro::Task<std::optional<QString>> task =
            showDialog<QString>(page->first, content(QStringLiteral("Sure?")));
        ScreenHarness::settle();
        const QRect panel = h->topOverlay()->panel()->geometry();
        QCOMPARE(panel.width(), 560);
        QCOMPARE(panel.center(), QRect(0, 0, 1280, 800).center());
        h->modals().dismissAll();
        await(std::move(task));
    }

    // With motion on, a closed overlay plays its exit, then leaves; the host hides after it.
    void theExitPlaysOnTheSteppedClock() {
        // Motion is chosen when a harness is built, so the one from init is dropped and a new one
        // made, with a new page to go with it.
        h.reset();
        HarnessOptions options;
        options.motion = true;
        h = std::make_unique<ScreenHarness>(std::move(options));
        page = new Page;
        h->setPage(page);
        h->show();
        QCoro::Task<std::optional<QString>> task =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet")));
        // A QPointer turns null when its object is deleted, so it can be asked later whether the
        // overlay is gone; a plain pointer would dangle.
        QPointer<Overlay> overlay = h->topOverlay();
        h->step(100);
        QVERIFY(overlay->panel()->isVisible());
        h->step(400);
        h->pressEscape();
        // The overlay stops counting as open at once, though it and the host stay for the exit.
        // Code that asks for open overlays must not take an empty list to mean that the host is
        // hidden.
        QCOMPARE(h->overlays().size(), 0);
        QVERIFY(overlay);
        QVERIFY(h->modals().isVisible());
        h->step(100);
        QVERIFY(overlay);
        // Together with the 100 above, 300 have passed since Escape, enough for the exit to end.
        // The deletion may still wait for the event loop, so the check after it polls.
        h->step(200);
        ScreenHarness::settle();
        VORIMO_TRY_VERIFY(overlay.isNull());
        QVERIFY(!h->modals().isVisible());
        QCOMPARE(*await(std::move(task)).value, std::optional<QString>());
    }

    void screenshots() {
        QCoro::Task<std::optional<QString>> sheet =
            showSheet<QString>(page->first, content(QStringLiteral("Record a contribution"), 3));
        // Only checks that each picture has a path; the images are not compared with anything
        // here.
        for (const QString& path : h->screenshots(QStringLiteral("overlay-sheet")))
            QVERIFY(!path.isEmpty());
        QCoro::Task<std::optional<QString>> dialog = showDialog<QString>(
            h->find(QStringLiteral("Save")), content(QStringLiteral("Delete this record?")));
        for (const QString& path : h->screenshots(QStringLiteral("overlay-dialog")))
            QVERIFY(!path.isEmpty());
        // One call dismisses the dialog and the sheet under it, so both awaits below can finish.
        h->modals().dismissAll();
        await(std::move(dialog));
        await(std::move(sheet));
    }

    // A sheet or a dialog is a modal dialog named by its title; while it is open the page below
    // is out of a screen reader's reach, and a "Close" action dismisses it besides Escape. While
    // its heading holds the focus (as it opens) the title is the heading's alone, so a reader,
    // which says the dialog's name and then the focused heading, says it once.
    void anOverlayIsAModalDialogAndThePageBelowIsOutOfReach_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("sheet") << false;
        QTest::newRow("dialog") << true;
    }
    void anOverlayIsAModalDialogAndThePageBelowIsOutOfReach() {
        QFETCH(bool, dialog);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&h->frame());
        QCOMPARE(window->role(), QAccessible::Window);
        // Shows that the page's button is in reach beforehand; without this, its absence further
        // down would prove nothing.
        QVERIFY(reachableNames(window).contains(QStringLiteral("Open")));
        QWidget* box = content(QStringLiteral("Record savings"));
        QCoro::Task<std::optional<QString>> task =
            dialog ? showDialog<QString>(page->first, box) : showSheet<QString>(page->first, box);
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(h->topOverlay()->panel());
        QCOMPARE(panel->role(), QAccessible::Dialog);
        QVERIFY(panel->state().modal);
        // Walked from the window and not from the panel, so the page would be found here if it
        // were still among the window's children.
        const QStringList reachable = reachableNames(window);
        QVERIFY2(reachable.contains(QStringLiteral("Save")), qPrintable(reachable.join(u',')));
        QVERIFY2(!reachable.contains(QStringLiteral("Open")), qPrintable(reachable.join(u',')));
        QVERIFY(!reachable.contains(QStringLiteral("Other")));
        // Focus is on the title, never on an unnamed container.
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QCOMPARE(focused->role(), QAccessible::Heading);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("Record savings"));
        QCOMPARE(panel->text(QAccessible::Name), QString());
        // Moves the focus off the heading, after which the panel itself must carry the title.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
                 QStringLiteral("Save"));
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Record savings"));

        QAccessibleActionInterface* actions = panel->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QStringLiteral("Close")));
        // Takes the same path as a user's dismissal: the overlay is gone at once, the caller gets
        // none, and the page is back in reach.
        actions->doAction(QStringLiteral("Close"));
        QCOMPARE(h->overlays().size(), 0);
        QCOMPARE(*await(std::move(task)).value, std::optional<QString>());
        QVERIFY(reachableNames(window).contains(QStringLiteral("Open")));
    }

    // Of two overlays only the top one is in reach; one the user may not dismiss has no Close.
    void onlyTheTopOverlayIsInReach() {
        QCoro::Task<std::optional<QString>> sheet =
            showSheet<QString>(page->first, content(QStringLiteral("Sheet"), 3));
        OverlayOptions fixed;
        fixed.dismissible = false;
        // Made with one button, so this dialog has no "Option 1" of its own and that name could
        // come only from the sheet below. It is opened from the page, not from the sheet, and
        // still lands on top.
        QCoro::Task<std::optional<QString>> dialog =
            showDialog<QString>(page->first, content(QStringLiteral("Sure?"), 1), fixed);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&h->frame());
        const QStringList reachable = reachableNames(window);
        QVERIFY2(reachable.contains(QStringLiteral("Sure?")), qPrintable(reachable.join(u',')));
        QVERIFY(!reachable.contains(QStringLiteral("Option 1")));
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(h->topOverlay()->panel());
        QVERIFY(!top->actionInterface()->actionNames().contains(QStringLiteral("Close")));
        h->modals().dismissAll();
        await(std::move(dialog));
        await(std::move(sheet));
    }

    // Content without a title: focus lands on its first control, not on the bare panel.
    void withoutATitleFocusLandsOnTheFirstControl() {
        // Built by hand because content always adds a heading, which would take the first focus.
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        auto* field = new TextField(QStringLiteral("Note"));
        column->addWidget(field);
        column->addWidget(new Button(Button::Kind::Filled, QStringLiteral("Save")));
        QCoro::Task<std::optional<QString>> task = showSheet<QString>(page->first, box);
        QCOMPARE(QApplication::focusWidget(), field->editor());
        h->pressEscape();
        await(std::move(task));
    }
};

// Creates the application object before any test runs, which widgets need. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestModalHost)
#include "TestModalHost.moc"
