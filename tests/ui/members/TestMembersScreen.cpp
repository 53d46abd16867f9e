/*
 * Runs the members screen as a signed-in treasurer would see it and checks its list, search,
 * keyboard focus, navigation and cards. MembersWorld builds the group, the harness, the router and
 * the screen, and wraps the repository so that a test can read how many searches ran and for what
 * text. Typing does not search at once: it starts a pause, after which the query changes and the
 * list loads, so tests wait for both in that order. Card, chip and summary texts are checked
 * directly, without a screen.
 */
#include "session/providers/RepositoryProvider.h"
#include "support/CountingRepository.h"
#include "support/FireTimer.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/TypeInto.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/LazyColumn.h"
#include "ui/members/MemberCard.h"
#include "ui/members/MembersScreen.h"
#include "ui/routing/Router.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kMembersPassword = QStringLiteral("Secret123");

// The basic group behind the members screen, its repository calls counted, signed in as the
// treasurer.
struct MembersWorld {
    // The set-up runs after the basic group is made and before the harness exists, so whatever it
    // adds is already there when the screen first loads.
    explicit MembersWorld(std::function<void(GroupFixture&)> setUp = {},
                          Brightness brightness = Brightness::Light) {
        group.basicGroup();
        // Calling an empty std::function throws, so the step is skipped when no set-up was given.
        if (setUp)
            setUp(group);
        HarnessOptions options;
        options.group = &group;
        options.brightness = brightness;
        // The override gets its own share of the call record, so it need not capture the world
        // itself, and both sides see the same counts.
        auto counts = calls;
        options.overrides.push_back(
            repositoryProvider.overrideWith([counts](Ref& ref) -> std::shared_ptr<ChamaRepository> {
                return std::make_shared<CountingRepository>(buildRepository(ref), counts);
            }));
        harness = std::make_unique<ScreenHarness>(std::move(options));
        // The result is kept in a flag because a failed QVERIFY here would only leave the
        // constructor, not the test.
        signedIn = harness->signInLocal(group.tenant(), QStringLiteral("treasurer"), kMembersPassword);
        router = std::make_unique<Router>(harness->container());
        screen = new MembersScreen(harness->container(), *router);
        harness->setPage(screen);
        harness->show();
    }

    // Anything but the placeholder counts as loaded, including an empty result.
    bool loaded() {
        return waitUntil(
            [this] { return screen->listView()->showing() != AsyncViewBase::Showing::Placeholder; });
    }
    // Adds to what the field already holds; it does not clear it first.
    void type(const QString& text) {
        QLineEdit* editor = screen->searchField()->editor();
        editor->setFocus();
        QTest::keyClicks(editor, text);
    }
    // Waits until the debounced query is `query` and its list is on screen.
    bool queried(const QString& query) {
        // The query is awaited first: the previous list is still on screen until then, so loaded()
        // alone could pass too early.
        return waitUntil([&] { return screen->query() == query; }) && loaded();
    }
    int searches() const { return calls->count(QStringLiteral("members")); }
    // A missing or hidden label gives an empty text, so a comparison fails with a message instead
    // of reading a null pointer.
    QString summary() const {
        auto* label = screen->findChild<TextLabel*>(QStringLiteral("membersSummary"));
        return label && label->isVisible() ? label->text() : QString();
    }
    EmptyState* empty() const { return screen->findChild<EmptyState*>(); }

    // Members are destroyed in reverse order: the router goes before the harness whose container
    // it uses, and the harness before the group it points to. Keep this order.
    GroupFixture group;
    std::shared_ptr<RepositoryCalls> calls = std::make_shared<RepositoryCalls>();
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<Router> router;
    // Watched, not owned: the pointer turns null once the screen is deleted.
    QPointer<MembersScreen> screen;
    bool signedIn = false;
};

Member memberWith(double saved, double loan, double fines, qint64 turns) {
    Member m;
    m.fullName = QStringLiteral("Jane Doe");
    m.totalSaved = saved;
    m.loanBalance = loan;
    m.finesOutstanding = fines;
    m.chamaTurns = turns;
    return m;
}

} // namespace

class TestMembersScreen final : public QObject {
    Q_OBJECT

private slots:
    void listsEveryMemberWithTheTotals() {
        // The expected total is 1500 + 2000 = 3,500; the third member has saved nothing but is
        // still counted.
        MembersWorld w([](GroupFixture& g) {
            g.contribution(QStringLiteral("M001"), 1, 1500, QDate(2026, 1, 5));
            g.contribution(QStringLiteral("M002"), 1, 2000, QDate(2026, 1, 6));
        });
        QVERIFY(w.signedIn);
        QVERIFY(w.loaded());
        // Opening the screen costs exactly one search, logged with nothing after the colon because
        // the query is empty.
        QCOMPARE(w.searches(), 1);
        QCOMPARE(w.calls->log.last(), QStringLiteral("members:"));
        QCOMPARE(w.summary(), QStringLiteral("3 members \u00b7 KES 3,500 saved \u00b7 KES 0 on loan"));
        for (const QString& name : {QStringLiteral("Jane Wanjiku Doe"), QStringLiteral("Peter Otieno"),
                                    QStringLiteral("Amina Yusuf")})
            QVERIFY2(w.harness->find(name), qPrintable(w.harness->names().join(", ")));
        w.harness->screenshots(QStringLiteral("members-list"));
    }

    // After scrolling the long list to its end and back, Tab from the search field lands on the
    // first member in view, not on one built far below.
    void tabFromTheSearchLandsOnTheFirstMemberInView() {
        MembersWorld w([](GroupFixture& g) {
            // The codes run from M0100 to M0339. Four digits keep them apart from three-digit ones
            // such as M001 in the basic group.
            for (int i = 0; i < 240; ++i)
                g.member(QStringLiteral("M%1").arg(100 + i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("Member %1").arg(i, 3, 10, QLatin1Char('0')));
        });
        QVERIFY(w.signedIn);
        QVERIFY(w.loaded());
        auto* list = w.screen->findChild<LazyColumn*>();
        QVERIFY(list);
        QAbstractScrollArea* area = w.screen->listView()->pullArea();
        QVERIFY(area);
        QScrollBar* bar = area->verticalScrollBar();
        VORIMO_TRY_VERIFY(bar->maximum() > 0);
        // The maximum is read again on each round, so the loop still reaches the end if the range
        // changes while rows are being built.
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            ScreenHarness::settle(1);
        }
        // Building ahead must be finished both at the foot and again at the top, so that the Tab
        // below meets a settled list with rows from both places.
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());
        bar->setValue(0);
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());

        w.screen->searchField()->editor()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        // The row index alone would not prove that the widget is in view, so its box is also
        // mapped into the viewport; a partial overlap is enough.
        QCOMPARE(list->rowOf(focus), list->firstVisibleRow());
        const QRect box(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
        QVERIFY(area->viewport()->rect().intersects(box));
    }

    void threeKeystrokesRunOneSearchAfterThePause() {
        MembersWorld w;
        QVERIFY(w.loaded());
        const int before = w.searches();
        w.type(QStringLiteral("Pet"));
        // The keystrokes started the pause, held here; nothing is searched while it runs.
        QTimer* pause = w.screen->searchTimer();
        QVERIFY(holdTimer(pause));
        QVERIFY(pause->isSingleShot());
        QCOMPARE(pause->interval(), MembersScreen::kSearchDelayMs);
        QCOMPARE(w.searches(), before);
        QCOMPARE(w.screen->query(), QString());
        QVERIFY(fireTimer(pause));
        QVERIFY(w.queried(QStringLiteral("Pet")));
        // One search for three keystrokes; a search per key would give before + 3.
        QCOMPARE(w.searches(), before + 1);
        QCOMPARE(w.calls->log.last(), QStringLiteral("members:Pet"));
        // Nine characters take in the space after "member", so "1 members" would fail.
        QCOMPARE(w.summary().left(9), QStringLiteral("1 member "));
        QVERIFY(w.harness->find(QStringLiteral("Peter Otieno")));
        QVERIFY(!w.harness->find(QStringLiteral("Amina Yusuf")));
        QVERIFY(w.screen->isClearShown());
    }

    void aQueryOfSpacesListsEveryone() {
        MembersWorld w;
        QVERIFY(w.loaded());
        w.type(QStringLiteral("Amina"));
        QVERIFY(w.queried(QStringLiteral("Amina")));
        QLineEdit* editor = w.screen->searchField()->editor();
        // The spaces replace the selected name, leaving a field that is not empty but whose
        // trimmed query is.
        typeInto(editor, QStringLiteral("   "), Typing::OverSelection);
        QVERIFY(w.queried(QString()));
        QCOMPARE(w.summary().left(10), QStringLiteral("3 members "));
        // The earlier entry was dropped: the list of everyone loads afresh.
        QCOMPARE(w.calls->log.last(), QStringLiteral("members:"));
    }

    void emptyStateQuotesTheTrimmedQuery() {
        MembersWorld w;
        QVERIFY(w.loaded());
        // Only the outer spaces go; the one inside "zz top" belongs to the query.
        w.type(QStringLiteral("  zz top  "));
        QVERIFY(w.queried(QStringLiteral("zz top")));
        QVERIFY(w.empty());
        QCOMPARE(w.empty()->titleLabel()->text(), QStringLiteral("No members found"));
        QVERIFY(w.empty()->messageLabel());
        QCOMPARE(w.empty()->messageLabel()->text(), QStringLiteral("Nothing matches \"zz top\"."));
        // The empty state sits in the pull area, so a pull still refreshes.
        QVERIFY(w.screen->listView()->pullArea());
        w.harness->screenshots(QStringLiteral("members-empty"));
    }

    void noMembersAndNoQueryShowsNoMessage() {
        QCOMPARE(MembersScreen::emptyMessage(QString()), QString());
        QCOMPARE(MembersScreen::emptyMessage(QStringLiteral("x")), QStringLiteral("Nothing matches \"x\"."));
    }

    void clearingResetsTheListAfterThePause() {
        MembersWorld w;
        QVERIFY(w.loaded());
        QVERIFY(!w.screen->isClearShown());
        w.type(QStringLiteral("Jane"));
        QVERIFY(w.queried(QStringLiteral("Jane")));
        QVERIFY(w.screen->isClearShown());
        QVERIFY(w.harness->tap(QStringLiteral("Clear search")));
        QCOMPARE(w.screen->searchField()->text(), QString());
        // The field empties at once, but the query keeps its old value until the pause has run
        // out.
        QCOMPARE(w.screen->query(), QStringLiteral("Jane"));
        QVERIFY(w.queried(QString()));
        QVERIFY(!w.screen->isClearShown());
        QCOMPARE(w.summary().left(10), QStringLiteral("3 members "));
    }

    void leavingMidSearchSetsNothing() {
        MembersWorld w;
        QVERIFY(w.loaded());
        const int before = w.searches();
        w.type(QStringLiteral("Pet"));
        // A QPointer, so that the timer's deletion can be seen; a plain pointer would dangle after
        // the screen is gone.
        QPointer<QTimer> pause = w.screen->searchTimer();
        QVERIFY(pause->isActive());
        // From here on only helpers that leave the screen alone may be used, such as searches(),
        // which reads the call record.
        delete w.screen.data();
        // The pending pause went with the screen: nothing is left to search.
        QVERIFY(pause.isNull());
        ScreenHarness::settle();
        QCOMPARE(w.searches(), before);
    }

    void aCardOpensTheMembersRecord() {
        MembersWorld w;
        QVERIFY(w.loaded());
        // The route carries the record's id, not the member number, so the id is looked up in the
        // store.
        const qint64 id =
            w.group.find(QStringLiteral("members"), QStringLiteral("memberNumber"), QStringLiteral("M003"))
                .value(QStringLiteral("id"))
                .toLongLong();
        QVERIFY(w.harness->tap(QStringLiteral("Amina Yusuf")));
        QCOMPARE(w.router->stack().last(), QStringLiteral("/member/") + QString::number(id));
    }

    void aLongNameIsCutBeforeTheNumber() {
        const QString longName =
            QStringLiteral("Wanjiru Nyambura Kamau-Odhiambo Wekesa Barasa Achieng Otieno");
        // Capturing the name by reference is fine here, as the set-up has run by the time the
        // constructor returns.
        MembersWorld w([&](GroupFixture& g) { g.member(QStringLiteral("M004"), longName); });
        QVERIFY(w.loaded());
        // The card is named by the name and its figures; the name label by the name alone.
        QWidget* card = w.harness->find(longName);
        QVERIFY(card);
        // Climbs from the widget found, which may itself be the card, to the nearest AppCard; it
        // ends at null if there is none.
        while (card && !qobject_cast<AppCard*>(card))
            card = card->parentWidget();
        QVERIFY(card);
        auto* name = card->findChild<ElidedLabel*>(QStringLiteral("memberName"));
        QVERIFY(name);
        // U+2026 is the ellipsis, so the name was really cut, while the number below must still be
        // whole and visible.
        QVERIFY2(name->shownText().endsWith(QChar(0x2026)), qPrintable(name->shownText()));
        auto* number = card->findChild<TextLabel*>(QStringLiteral("memberNumber"));
        QVERIFY(number);
        QCOMPARE(number->text(), QStringLiteral("M004"));
        QVERIFY(number->isVisible());
        w.harness->screenshots(QStringLiteral("members-long-name"));
    }

    void aMemberWithoutANumberShowsTheNameAlone() {
        Member member = memberWith(100, 0, 0, 0);
        member.memberNumber.reset();
        // The card is made without a parent here, so the test owns it and frees it.
        std::unique_ptr<QWidget> card(makeMemberCard(member, QStringLiteral("KES"), {}));
        QVERIFY(!card->findChild<TextLabel*>(QStringLiteral("memberNumber")));
        QCOMPARE(card->findChild<ElidedLabel*>(QStringLiteral("memberName"))->text(), member.fullName);
    }

    // A screen reader hears a member's row with each figure and what it is.
    void aRowNamesItsFigures() {
        Member member = memberWith(40000, 16500, 200, 2);
        member.fullName = QStringLiteral("Esther Wanjiru");
        member.memberNumber = QStringLiteral("M005");
        // The handler does nothing; it is passed because the card is expected to be announced as a
        // button.
        std::unique_ptr<QWidget> card(makeMemberCard(member, QStringLiteral("KES"), [] {}));
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(card.get());
        QCOMPARE(row->text(QAccessible::Name),
                 QStringLiteral("Esther Wanjiru, M005: Savings KES 40,000, loan balance KES 16,500, 2 turns, "
                                "fines KES 200"));
        QCOMPARE(row->role(), QAccessible::Button);
        // Zero loan and zero fines drop out of the spoken name, while the turns stay and take the
        // singular for 1.
        Member saver = memberWith(5000, 0, 0, 1);
        saver.fullName = QStringLiteral("Peter Otieno");
        saver.memberNumber.reset();
        QCOMPARE(memberCardName(saver, QStringLiteral("KES")),
                 QStringLiteral("Peter Otieno: Savings KES 5,000, 1 turn"));
    }

    void chips_data() {
        QTest::addColumn<Member>("member");
        QTest::addColumn<QStringList>("texts");
        // Turns keep their chip even at zero; a loan or fines of zero get none.
        QTest::newRow("no loan, no fines, no turns")
            << memberWith(5000, 0, 0, 0) << QStringList{"KES 5,000", "0 turns"};
        // Shows the full order: savings, loan, turns, fines. 2500.5 is written with two decimals,
        // whole amounts with none.
        QTest::newRow("a loan and fines, one turn")
            << memberWith(5000, 2500.5, 200, 1)
            << QStringList{"KES 5,000", "KES 2,500.50", "1 turn", "KES 200"};
        QTest::newRow("a negative loan balance has no chip, two turns")
            << memberWith(0, -10, 0, 2) << QStringList{"KES 0", "2 turns"};
        QTest::newRow("compact from 100,000")
            << memberWith(250000, 0, 0, 1) << QStringList{"KES 250K", "1 turn"};
    }
    void chips() {
        QFETCH(Member, member);
        QFETCH(QStringList, texts);
        QStringList shown;
        for (const MemberChipSpec& chip : memberChips(member, QStringLiteral("KES")))
            shown << chip.text;
        QCOMPARE(shown, texts);
    }

    void summarySingularAndPlural() {
        // A plain number formatter keeps currency out of the expected texts and leaves the sums
        // bare: 10 + 1.5 gives 11.5 saved, 5 + 0 gives 5 on loan.
        const auto money = [](double v) { return QString::number(v); };
        QCOMPARE(MembersScreen::summaryText({memberWith(10, 5, 0, 0)}, money),
                 QStringLiteral("1 member \u00b7 10 saved \u00b7 5 on loan"));
        QCOMPARE(MembersScreen::summaryText({memberWith(10, 5, 0, 0), memberWith(1.5, 0, 0, 0)}, money),
                 QStringLiteral("2 members \u00b7 11.5 saved \u00b7 5 on loan"));
    }

    void darkLooks() {
        MembersWorld w({}, Brightness::Dark);
        QVERIFY(w.loaded());
        w.harness->screenshot(QStringLiteral("members-dark"));
    }
};

QTEST_MAIN(TestMembersScreen)
#include "TestMembersScreen.moc"
