/*
 * Drives the group screen's welfare and documents tabs, plus tab switching and the meeting date
 * badge, through Qt Test. Most tests sign a GroupWorld in, script the fake server's replies, start
 * the app on a route, then tap controls by name and poll until widgets or the request log show the
 * result. Replies have to be in place before start(), because opening a tab loads its list. A
 * deferred reply holds a request open, so a test can look at the state in between before
 * answerPending() lets it go on. The claim card and badge looks are checked on widgets built
 * directly, without the screen.
 */
#include "support/ui/GroupWorld.h"
#include "support/ui/WheelTurn.h"

#include "ui/blocks/AsyncViewBase.h"
#include "ui/blocks/TabController.h"
#include "ui/group/ClaimCard.h"
#include "ui/group/DocumentsTab.h"
#include "ui/group/GroupScreen.h"
#include "ui/group/MeetingDateBadge.h"
#include "ui/group/TabListView.h"
#include "ui/group/WelfareTab.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/layout/SideScrollArea.h"
#include "ui/theme/AppTheme.h"
#include "ui/tiles/DocumentTile.h"
#include "ui/views/AppCard.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QProgressBar>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Builds a claim in memory for tests that make a card directly. The status name and isSubmitted
// come from the same flag, so they agree; description and decision notes stay unset for the caller
// to fill in.
WelfareClaim welfareClaimOf(bool submitted, double requested, double approved) {
    WelfareClaim c;
    c.id = 4;
    c.code = QStringLiteral("WC004");
    c.memberName = QStringLiteral("Esther Wanjiru");
    c.type = QStringLiteral("Medical");
    c.amountRequested = requested;
    c.amountApproved = approved;
    c.statusName = submitted ? QStringLiteral("Submitted") : QStringLiteral("Approved");
    c.isSubmitted = submitted;
    return c;
}

// The same kind of claim as the server sends it, with the status as a nested object. The approved
// amount follows the flag: 0 while submitted, 5000 once approved. The code is "WC00" put before
// the id without padding, so id 4 gives WC004 and id 200 gives WC00200.
Json claimJson(qint64 id, const QString& member, bool submitted) {
    Json c = Json::object();
    c["id"] = id;
    c["code"] = "WC00" + std::to_string(id);
    c["memberName"] = member.toStdString();
    c["type"] = "Medical";
    c["amountRequested"] = 5000;
    c["amountApproved"] = submitted ? 0 : 5000;
    c["status"] = Json::object({{"name", submitted ? "Submitted" : "Approved"}, {"isSubmitted", submitted}});
    return c;
}

// Without a category the key is left out of the object altogether, rather than sent as null or as
// an empty string.
Json documentJson(qint64 id, const QString& title, const std::optional<QString>& category) {
    Json d = Json::object();
    d["id"] = id;
    d["title"] = title.toStdString();
    d["fileName"] = (title + QStringLiteral(".pdf")).toStdString();
    d["fileSize"] = 2048;
    if (category)
        d["category"] = category->toStdString();
    return d;
}

// Ids are given by position, starting at 1, so the same title can have another id in a later
// reply: a document listed second has id 2, and id 3 once something is put before it.
FakeReply documentsReply(const QList<std::pair<QString, std::optional<QString>>>& documents) {
    Json list = Json::array();
    qint64 id = 1;
    for (const auto& [title, category] : documents)
        list.push_back(documentJson(id++, title, category));
    return FakeReply::success(Json::object({{"documents", list}}));
}

// The group screen is the page of the shell's branch 3. The cast gives nullptr when that page is
// something else. Tests call this after start(), once the route has been opened.
GroupScreen* tabsGroupScreen(GroupWorld& w) {
    return qobject_cast<GroupScreen*>(w.router().navigationShell()->branchPage(3));
}

// Started on the welfare tab: the tab once claim `id`'s card offers its decision; nullptr when
// there is no welfare tab or the card never offers it.
WelfareTab* startOnClaimOffered(GroupWorld& w, qint64 id) {
    // The welfare reply has to be set up by the caller beforehand, as this is the step that makes
    // the tab ask for it.
    w.start(QStringLiteral("/group?tab=welfare"));
    GroupScreen* screen = tabsGroupScreen(w);
    auto* tab = screen ? qobject_cast<WelfareTab*>(screen->tabView(GroupScreen::Welfare)) : nullptr;
    // The card is looked up again on each poll: there is none until the list has arrived, and a
    // card that exists may not offer its decision yet.
    if (!tab || !GroupWorld::waitFor([&] { return tab->cardOf(id) && tab->cardOf(id)->offersDecision(); }))
        return nullptr;
    return tab;
}

// Matches on the text painted on the button, which is the bare verb. The tests tap the same
// buttons by their spoken names, such as "Approve Esther Wanjiru", so the two must not be mixed
// up. The card must not be null.
QList<Button*> decisionButtons(const QWidget* card) {
    QList<Button*> out;
    for (Button* b : card->findChildren<Button*>())
        if (b->text() == QLatin1String("Approve") || b->text() == QLatin1String("Reject"))
            out << b;
    return out;
}

// Labels of the chips on show, with the selected one in brackets, so that one list comparison
// checks labels, order and selection together: {"[All]", "Minutes"} means All is chosen. Hidden
// chips are left out, and so are chips inside a hidden parent.
QStringList chipLabels(const QWidget* root) {
    QStringList out;
    for (const Chip* chip : root->findChildren<Chip*>())
        if (chip->isVisible())
            out << (chip->isSelected() ? QStringLiteral("[%1]").arg(chip->label()) : chip->label());
    return out;
}

// Reads the title as the part of the card's accessible name before the first ", ". A name "Budget,
// Reports" gives "Budget", so test titles must not contain a comma followed by a space. Hidden
// tiles are left out, which makes the result the list as filtered.
QStringList tileTitles(const QWidget* root) {
    QStringList out;
    for (const DocumentTile* tile : root->findChildren<DocumentTile*>())
        if (tile->isVisible())
            out << tile->card()->accessibleName().section(QStringLiteral(", "), 0, 0);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row of the _data slot
// named after it. The class has no fields: worlds and widgets are locals of the test that uses
// them, so tests do not depend on each other's order.
class TestGroupTabs final : public QObject {
    Q_OBJECT

private slots:
    // Buttons only in the officer view, for a submitted claim, with canApproveWelfare; the
    // approved amount above zero wins over the amount requested.
    void claimCards_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("officerView");
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<double>("approved");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<double>("shown");
        // This row meets all three conditions for the buttons. The rows after it each break one:
        // the view, the right of the signed-in member, then the claim's state. The last also
        // approves 4000 of the 5000 requested, so the figure shown tells which amount was taken.
        QTest::newRow("officer, submitted") << "treasurer" << true << true << 0.0 << true << 5000.0;
        QTest::newRow("member view with the right") << "treasurer" << false << true << 0.0 << false << 5000.0;
        QTest::newRow("officer without the right") << "secretary" << true << true << 0.0 << false << 5000.0;
        QTest::newRow("decided") << "treasurer" << true << false << 4000.0 << false << 4000.0;
    }
    // The card is made from a claim in memory and the container, with no screen around it.
    // offersDecision() and the buttons actually present are checked separately, so a card whose
    // answer and widgets disagree fails.
    void claimCards() {
        QFETCH(QString, login);
        QFETCH(bool, officerView);
        QFETCH(bool, submitted);
        QFETCH(double, approved);
        QFETCH(bool, buttons);
        QFETCH(double, shown);
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        QVERIFY(w.signInLocal(login));
        const WelfareClaim claim = welfareClaimOf(submitted, 5000, approved);
        ClaimCard card(w.container(), claim, officerView);
        ScreenHarness::settle();
        QCOMPARE(card.offersDecision(), buttons);
        QCOMPARE(decisionButtons(&card).size(), buttons ? 2 : 0);
        QCOMPARE(ClaimCard::shownAmount(claim), shown);
        // The subtitle takes a clock, so it is given a fixed moment and the expected text does not
        // depend on the day the test runs. The kind of claim is part of the officer's subtitle
        // only; a member's is the code alone.
        const SettableClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        QCOMPARE(ClaimCard::subtitleOf(claim, officerView, clock),
                 officerView ? QStringLiteral("Medical \u00b7 WC004") : QStringLiteral("WC004"));
        // A copy loses its code, so the title falls back to the word "claim", while the original
        // keeps WC004 for the check of the title with a code.
        WelfareClaim uncoded = claim;
        uncoded.code.reset();
        QCOMPARE(ClaimCard::decisionTitle(true, uncoded), QStringLiteral("Approve claim"));
        QCOMPARE(ClaimCard::decisionTitle(false, claim), QStringLiteral("Reject WC004"));
    }

    // A decision button says what it decides (the amount in the group's currency, the kind, the
    // reason), and every card, a decided one too, reads its figures as one stop.
    void claimCardsAreHeard_data() {
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<QString>("amount");
        // The amounts follow from the claim made below: a submitted one has 0 approved, so the
        // 5,000 requested is read out; a decided one has 4,000 approved, which wins.
        QTest::newRow("submitted") << true << "KES 5,000";
        QTest::newRow("decided") << false << "KES 4,000";
    }
    void claimCardsAreHeard() {
        QFETCH(bool, submitted);
        QFETCH(QString, amount);
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        WelfareClaim claim = welfareClaimOf(submitted, 5000, submitted ? 0 : 4000);
        claim.description = QStringLiteral("Hospital bill after an accident");
        // Notes are given to the decided claim only, so the last check can expect them in one row
        // and their absence in the other.
        if (!submitted)
            claim.decisionNotes = QStringLiteral("Get well soon");
        ClaimCard card(w.container(), claim, true);
        ScreenHarness::settle();
        const QList<Button*> buttons = decisionButtons(&card);
        QCOMPARE(buttons.size(), submitted ? 2 : 0);
        // For the decided claim the list is empty and this loop checks nothing; the count above is
        // what makes sure that the submitted claim brings both buttons here. The text is taken
        // from the accessible interface, where a screen reader gets it.
        for (Button* button : buttons)
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                     amount + QStringLiteral(" \u00b7 Medical \u00b7 Hospital bill after an accident"));
        QWidget* stop = card.factsStop();
        QVERIFY(stop);
        // A Tab stop before the buttons; a decided card's figures are reached by the list's arrows.
        QCOMPARE(bool(stop->focusPolicy() & Qt::TabFocus), submitted);
        // A decided card's figures are out of the Tab order but must still accept the focus, or
        // the list's arrow keys could not put it there.
        QVERIFY(stop->focusPolicy() != Qt::NoFocus);
        // The whole card is read from one name, so the parts below are looked for in a single
        // string, in no fixed order. A failure prints the full reading with the part it lacks.
        const QString reading = QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name);
        for (const QString& part :
             {QStringLiteral("Esther Wanjiru"), QStringLiteral("Medical \u00b7 WC004"), amount,
              submitted ? QStringLiteral("Submitted") : QStringLiteral("Approved"),
              QStringLiteral("Hospital bill after an accident")})
            QVERIFY2(reading.contains(part), qPrintable(reading + QStringLiteral(" lacks ") + part));
        // The notes are read inside curly quotation marks, which the check includes, so bare notes
        // would not pass.
        QCOMPARE(reading.contains(QStringLiteral("\u201cGet well soon\u201d")), !submitted);
    }

    // An officer approves the demo group's submitted claim; the store holds the decision.
    void aDecisionReachesTheStore() {
        // Runs against the demo group's repository instead of scripted replies, so the decision
        // goes through the screen, is stored, and can be read back.
        GroupWorld w;
        QVERIFY(w.signInDemo());
        w.start(QStringLiteral("/group?tab=welfare"));
        // The space after the verb matters: it matches the cards' buttons, which go on with a
        // name, but not the dialog's own "Approve". That is why the wait at the end can ask for no
        // match at all.
        const QRegularExpression approveName(QStringLiteral("^Approve "));
        QVERIFY(GroupWorld::waitFor([&] { return !w.h().names().filter(approveName).isEmpty(); }));
        // value(0) gives an empty string on an empty list, so the check below fails with the names
        // on screen instead of the test stopping on a bad index.
        const QString approve = w.h().names().filter(approveName).value(0);
        QVERIFY2(!approve.isEmpty(), qPrintable(w.h().names().join(QStringLiteral(" | "))));
        QVERIFY(w.h().tap(approve));
        // The confirming button exists only once the dialog is up; tapping before that would find
        // no control named just "Approve".
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        // The toast log's size is taken before the deciding tap, so toasted() can tell the toast
        // of this decision from those logged earlier.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Claim approved."));
        // Asks the repository itself rather than the screen, which shows that the decision was
        // stored and not merely displayed.
        const Outcome<QList<WelfareClaim>> claims = await(w.repository()->welfare());
        QVERIFY(claims.ok());
        // Without this flag a list lacking WC004 would run through the loop with no check made and
        // still pass.
        bool found = false;
        for (const WelfareClaim& c : *claims.value)
            if (c.code == QStringLiteral("WC004")) {
                found = true;
                // Compared as an optional, so a claim without a status name fails the comparison
                // instead of being dereferenced.
                QCOMPARE(c.statusName, std::optional<QString>(QStringLiteral("Approved")));
                QVERIFY(!c.isSubmitted);
            }
        QVERIFY(found);
        // The reloaded list shows the claim decided: no buttons are left on it.
        QVERIFY(GroupWorld::waitFor([&] { return w.h().names().filter(approveName).isEmpty(); }));
    }

    // Opening one tab loads only that tab's list; another tab asks for its list when it is first
    // selected, and shows it.
    void aTabLoadsWhenFirstSelected() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare"), QStringLiteral("canManageDocuments")}));
        w.server().on(
            "GET", QStringLiteral("/v1/welfare"),
            FakeReply::success(Json::object(
                {{"claims", Json::array({claimJson(4, QStringLiteral("Esther Wanjiru"), true)})}})));
        w.server().on("GET", QStringLiteral("/v1/documents"),
                      documentsReply({{QStringLiteral("Rules"), {}}}));
        w.start(QStringLiteral("/group?tab=meetings"));
        GroupScreen* screen = tabsGroupScreen(w);
        QVERIFY(screen);
        // Either meetings path will do, as both belong to the opened tab. Waiting for one matters:
        // the checks that nothing else was asked for would prove little if made before the screen
        // had begun to load.
        QVERIFY(GroupWorld::waitFor([&] {
            return !w.server().requestsTo(QStringLiteral("/v1/meetings")).isEmpty() ||
                   !w.server().requestsTo(QStringLiteral("/v1/me/meetings")).isEmpty();
        }));
        ScreenHarness::settle();
        // A tab not yet opened has no view of its own type. The cast is null both for no view at
        // all and for some other widget in its place, and either is accepted.
        QVERIFY(!qobject_cast<WelfareTab*>(screen->tabView(GroupScreen::Welfare)));
        QVERIFY(!qobject_cast<DocumentsTab*>(screen->tabView(GroupScreen::Documents)));
        QVERIFY(w.server().requestsTo(QStringLiteral("/v1/welfare")).isEmpty());
        QVERIFY(w.server().requestsTo(QStringLiteral("/v1/documents")).isEmpty());

        QVERIFY(w.h().tap(QStringLiteral("Welfare")));
        auto* welfare = qobject_cast<WelfareTab*>(screen->tabView(GroupScreen::Welfare));
        QVERIFY(welfare && welfare->isOfficerView());
        QVERIFY(GroupWorld::waitFor([&] { return welfare->cardOf(4) != nullptr; }));
        // Checked again once the claims are on show: selecting one tab must not fetch the list of
        // the other unopened one.
        QVERIFY(w.server().requestsTo(QStringLiteral("/v1/documents")).isEmpty());

        QVERIFY(w.h().tap(QStringLiteral("Documents")));
        auto* documents = qobject_cast<DocumentsTab*>(screen->tabView(GroupScreen::Documents));
        QVERIFY(documents);
        // Waits for the tile rather than the request, so the reply must have been turned into a
        // visible document.
        QVERIFY(GroupWorld::waitFor(
            [&] { return tileTitles(documents) == QStringList{QStringLiteral("Rules")}; }));
    }

    // A reload while a decision is saved keeps the claim's card, busy, until the save ends.
    void aDecisionInFlightKeepsItsCard() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare")}));
        // Two claims, with different jobs: 4 is the one being decided, and 5 changes in the reload
        // so that its card can tell when the reload has landed.
        Json claims = Json::array({claimJson(4, QStringLiteral("Esther Wanjiru"), true),
                                   claimJson(5, QStringLiteral("Baraka Kilonzo"), true)});
        w.server().on("GET", QStringLiteral("/v1/welfare"),
                      FakeReply::success(Json::object({{"claims", claims}})));
        // Holds the answer to the save back until answerPending(), which keeps the decision under
        // way for as long as the test needs.
        w.server().defer("POST", QStringLiteral("/v1/welfare/4/approve"));
        w.start(QStringLiteral("/group?tab=welfare"));
        GroupScreen* screen = tabsGroupScreen(w);
        QVERIFY(screen);
        auto* tab = qobject_cast<WelfareTab*>(screen->tabView(GroupScreen::Welfare));
        QVERIFY(tab && tab->isOfficerView());
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(4) != nullptr; }));
        // A QPointer turns null when its widget is deleted, so comparing it with cardOf(4) later
        // shows that the card is the very same object and not a new one for the same claim.
        QPointer<ClaimCard> card = tab->cardOf(4);
        QVERIFY(w.h().tap(QStringLiteral("Approve Esther Wanjiru")));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        // One pending request means the save has been sent and is being held, so the card must be
        // busy from here on.
        QVERIFY(GroupWorld::waitFor([&] { return w.server().pendingCount() == 1; }));
        QVERIFY(card && card->isBusy());
        // Another write elsewhere reloads the list meanwhile.
        claims[1] = claimJson(5, QStringLiteral("Baraka Kilonzo"), false);
        w.server().on("GET", QStringLiteral("/v1/welfare"),
                      FakeReply::success(Json::object({{"claims", claims}})));
        refreshChama(w.container());
        // Claim 5 losing its decision is the sign that the reload has been applied. Checking card
        // 4 earlier could pass merely because nothing had happened yet.
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(5) && !tab->cardOf(5)->offersDecision(); }));
        // The reload still lists claim 4 as submitted, so a card built afresh from it alone would
        // offer the buttons again. The same card, still busy and without buttons, shows that the
        // running decision was respected.
        QCOMPARE(tab->cardOf(4), card.data());
        QVERIFY(card->isBusy());
        QVERIFY(decisionButtons(card).isEmpty());
        // The decided claim has to be in the reply before the save is answered: a finished save
        // makes the list load again, and that load takes whatever reply is set at the time.
        claims[0] = claimJson(4, QStringLiteral("Esther Wanjiru"), false);
        w.server().on("GET", QStringLiteral("/v1/welfare"),
                      FakeReply::success(Json::object({{"claims", claims}})));
        QVERIFY(w.server().answerPending(FakeReply::success()));
        // Both conditions are needed. The card stops being busy when the save ends, but its claim
        // changes only when the list that follows arrives.
        QVERIFY(GroupWorld::waitFor([&] { return card && !card->isBusy() && !card->claim().isSubmitted; }));
        QCOMPARE(tab->cardOf(4), card.data());
        QCOMPARE(w.server().requestsTo(QStringLiteral("/v1/welfare/4/approve")).size(), 1);
        // Nothing was typed as a reason, so the notes must be null in the request; an empty string
        // would fail.
        QVERIFY(
            w.server().requestsTo(QStringLiteral("/v1/welfare/4/approve")).first().json["notes"].is_null());
    }

    // A decision that has landed offers no second one while the reload is still out, which
    // would be refused: the reload then shows the claim decided.
    void aLandedDecisionWaitsForTheReload() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare")}));
        // Gives the list before and after the decision, differing only in the state of its one
        // claim, so the same helper serves the first load and the held reload.
        const auto claimsReply = [](bool submitted) {
            return FakeReply::success(Json::object(
                {{"claims", Json::array({claimJson(4, QStringLiteral("Esther Wanjiru"), submitted)})}}));
        };
        w.server().on("GET", QStringLiteral("/v1/welfare"), claimsReply(true));
        w.server().on("POST", QStringLiteral("/v1/welfare/4/approve"), FakeReply::success());
        WelfareTab* tab = startOnClaimOffered(w, 4);
        QVERIFY(tab);
        const QPointer<ClaimCard> card = tab->cardOf(4);
        QVERIFY(w.h().tap(QStringLiteral("Approve Esther Wanjiru")));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        // The place of this line is what sets up the case. The first load has to be answered, or
        // there would be no card to tap; the load after the save has to be held, so it is deferred
        // between the opening of the dialog and the confirmation.
        w.server().defer("GET", QStringLiteral("/v1/welfare"));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Claim approved."));
        // The save is answered at once here, so the one request pending is the reload of the list.
        QVERIFY(GroupWorld::waitFor([&] { return w.server().pendingCount() == 1; }));
        ScreenHarness::settle();
        // The card still holds the old claim, submitted, and is no longer busy, yet offers
        // nothing. The refusal to decide twice therefore cannot come from the claim or from the
        // busy state alone.
        QVERIFY(card && card->claim().isSubmitted);
        QVERIFY(!card->isBusy());
        QVERIFY(!card->offersDecision());
        QVERIFY(decisionButtons(card).isEmpty());

        QVERIFY(w.server().answerPending(claimsReply(false)));
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(4) && !tab->cardOf(4)->claim().isSubmitted; }));
        // With the reload in, the claim itself is decided, so the buttons stay away now for that
        // reason. The request count confirms that a single decision was sent throughout.
        QVERIFY(!tab->cardOf(4)->offersDecision());
        QCOMPARE(w.server().requestsTo(QStringLiteral("/v1/welfare/4/approve")).size(), 1);
    }

    // An answer given after the list let its card go (as a lazily built list does) is carried
    // out and told all the same.
    void aDecisionGivenAfterItsCardWentIsCarriedOut() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare")}));
        w.server().on(
            "GET", QStringLiteral("/v1/welfare"),
            FakeReply::success(Json::object(
                {{"claims", Json::array({claimJson(4, QStringLiteral("Esther Wanjiru"), true)})}})));
        w.server().on("POST", QStringLiteral("/v1/welfare/4/approve"), FakeReply::success());
        WelfareTab* tab = startOnClaimOffered(w, 4);
        QVERIFY(tab);
        QVERIFY(w.h().tap(QStringLiteral("Approve Esther Wanjiru")));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        // The card is destroyed while its dialog is still open and unanswered. From here the
        // answer can reach the server only if the dialog does not depend on the card that opened
        // it.
        delete tab->cardOf(4);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Claim approved."));
        // A toast alone could be shown without any request, so the log has to hold the one save as
        // well.
        QCOMPARE(w.server().requestsTo(QStringLiteral("/v1/welfare/4/approve")).size(), 1);
    }

    // A landed decision ends when its reload lands, also when the list comes back as it was
    // shown (the server kept the claim as it was): the card offers its decision again.
    void aLandedDecisionEndsWithAReloadThatChangesNothing() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare")}));
        w.server().on(
            "GET", QStringLiteral("/v1/welfare"),
            FakeReply::success(Json::object(
                {{"claims", Json::array({claimJson(4, QStringLiteral("Esther Wanjiru"), true)})}})));
        w.server().on("POST", QStringLiteral("/v1/welfare/4/approve"), FakeReply::success());
        WelfareTab* tab = startOnClaimOffered(w, 4);
        QVERIFY(tab);
        const QPointer<ClaimCard> card = tab->cardOf(4);
        // The number of loads before the decision. The list reply never changes in this test, so
        // what is on screen cannot reveal a reload and the request count has to.
        const qsizetype loads = w.server().requestsTo(QStringLiteral("/v1/welfare")).size();
        QVERIFY(w.h().tap(QStringLiteral("Approve Esther Wanjiru")));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Claim approved."));
        // offersDecision() was true before the decision too, so waiting for it alone could not
        // show that a reload took place. This wait comes first and asks for a load beyond those
        // counted.
        QVERIFY(GroupWorld::waitFor(
            [&] { return w.server().requestsTo(QStringLiteral("/v1/welfare")).size() > loads; }));
        QVERIFY(GroupWorld::waitFor([&] { return card && card->offersDecision(); }));
        // An unchanged list must leave the same card in place and give it both buttons back,
        // rather than pass by building a new card.
        QCOMPARE(tab->cardOf(4), card.data());
        QCOMPARE(decisionButtons(card).size(), 2);
        QCOMPARE(w.server().requestsTo(QStringLiteral("/v1/welfare/4/approve")).size(), 1);
    }

    // "Approve" pressed by keyboard: while the decision is saved the focus is on its claim's
    // card (the bar that took the buttons' place), and once the reload shows the claim decided
    // it is on a live control of the tab, never on nothing or on a widget that went.
    void aKeyboardDecisionKeepsTheFocus() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare")}));
        Json claims = Json::array({claimJson(4, QStringLiteral("Esther Wanjiru"), true),
                                   claimJson(5, QStringLiteral("Baraka Kilonzo"), true)});
        w.server().on("GET", QStringLiteral("/v1/welfare"),
                      FakeReply::success(Json::object({{"claims", claims}})));
        w.server().defer("POST", QStringLiteral("/v1/welfare/4/approve"));
        WelfareTab* tab = startOnClaimOffered(w, 4);
        QVERIFY(tab);
        const QPointer<ClaimCard> card = tab->cardOf(4);
        QWidget* approve = w.h().find(QStringLiteral("Approve Esther Wanjiru"));
        QVERIFY(approve);
        // The focus is set as if the user had arrived with Tab. Space then presses the button that
        // holds the focus, which is the button that vanishes when the save begins.
        approve->setFocus(Qt::TabFocusReason);
        QTest::keyClick(approve, Qt::Key_Space);
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        // The dialog must be gone as well as the save sent: while an overlay is up the focus can
        // be inside it, and the check would look at the wrong moment.
        QVERIFY(GroupWorld::waitFor(
            [&] { return w.server().pendingCount() == 1 && w.h().overlays().isEmpty(); }));
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        // Being inside the card is enough; which of its widgets has the focus is left open. The
        // failure message names the one that had it.
        QVERIFY2(card && card->isAncestorOf(focus), qPrintable(focus->accessibleName()));

        claims[0] = claimJson(4, QStringLiteral("Esther Wanjiru"), false);
        w.server().on("GET", QStringLiteral("/v1/welfare"),
                      FakeReply::success(Json::object({{"claims", claims}})));
        QVERIFY(w.server().answerPending(FakeReply::success()));
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(4) && !tab->cardOf(4)->claim().isSubmitted; }));
        ScreenHarness::settle();
        // Widgets given to deleteLater() live until their deferred delete event is handled.
        // Sending those events now makes sure that removed ones are really gone, so a focus
        // resting on one of them cannot pass as a live control.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Read again, since the widget found during the save may have been removed by the reload.
        // Any visible widget of the group screen will do now.
        focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        QVERIFY(tabsGroupScreen(w)->isAncestorOf(focus));
    }

    // A decision belongs to the tab, not to its card: when the lazily built list lets the card
    // go while the decision is out, the card built again shows it under way, and its outcome is
    // still told.
    void aDecisionOutlivesItsCard() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canApproveWelfare")}));
        Json claims = Json::array();
        // Two hundred claims make the list far longer than the window, so the first row can be
        // scrolled well out of sight and let go.
        for (int id = 1; id <= 200; ++id)
            claims.push_back(claimJson(id, QStringLiteral("Member %1").arg(id), true));
        w.server().on("GET", QStringLiteral("/v1/welfare"),
                      FakeReply::success(Json::object({{"claims", claims}})));
        w.server().defer("POST", QStringLiteral("/v1/welfare/1/approve"));
        w.start(QStringLiteral("/group?tab=welfare"));
        auto* tab = qobject_cast<WelfareTab*>(tabsGroupScreen(w)->tabView(GroupScreen::Welfare));
        QVERIFY(tab);
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(1) && tab->cardOf(1)->offersDecision(); }));
        QPointer<ClaimCard> card = tab->cardOf(1);
        QVERIFY(w.h().tap(QStringLiteral("Approve Member 1")));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("Approve")));
        // Only claim 1's save is deferred, so a pending request also shows that the tap hit
        // "Approve Member 1" and not one of the names that begin the same way, such as "Approve
        // Member 10".
        QVERIFY(GroupWorld::waitFor([&] { return w.server().pendingCount() == 1; }));
        QVERIFY(card && card->isBusy());

        // Down the list a screen at a time, until the first card is let go. A row holding the
        // focus is never let go: the wheel scrolls wherever the focus is.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QAbstractScrollArea* area = tab->view()->pullArea();
        QVERIFY(area);
        QScrollBar* bar = area->verticalScrollBar();
        // Each poll scrolls one viewport height further and lets the list catch up. It ends when
        // the card is destroyed or the bar reaches its end, so a list that keeps its rows stops at
        // the bottom instead of scrolling on to no effect.
        QVERIFY(waitUntil([&] {
            bar->setValue(bar->value() + area->viewport()->height());
            ScreenHarness::settle(2);
            return !card || bar->value() >= bar->maximum();
        }));
        // Tells the two ways out of the loop apart: reaching the end with the card still alive is
        // a failure.
        QVERIFY(!card);
        bar->setValue(0);
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(1) != nullptr; }));
        // The pointer went null with the first card, so this is a new widget. It never received
        // the tap, and can be busy only because it was told of the decision when it was built.
        card = tab->cardOf(1);
        QVERIFY(card->isBusy());
        QVERIFY(!card->findChildren<QProgressBar*>().isEmpty());
        QVERIFY(decisionButtons(card).isEmpty());

        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.server().answerPending(FakeReply::success()));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Claim approved."));
        // Only the end of the busy state is awaited. The scripted list still has the claim as
        // submitted, so whether it is decided is not asked here.
        QVERIFY(GroupWorld::waitFor([&] { return tab->cardOf(1) && !tab->cardOf(1)->isBusy(); }));
    }

    // Gives documents' categories and the chips expected for them. An empty chip list means no row
    // of chips: that holds with no category and with a single one, as there is nothing to choose
    // between.
    void categories_data() {
        QTest::addColumn<QList<std::optional<QString>>>("categories");
        QTest::addColumn<QStringList>("chips");
        using C = QList<std::optional<QString>>;
        QTest::newRow("none") << C{std::nullopt, std::nullopt} << QStringList();
        QTest::newRow("one") << C{QStringLiteral("Minutes"), QStringLiteral("Minutes"), std::nullopt}
                             << QStringList();
        // Five documents with three distinct categories make four chips, All first. The rest are
        // in code point order, where capitals precede small letters, so "minutes" comes last
        // although its document is first.
        QTest::newRow("three") << C{QStringLiteral("minutes"), QStringLiteral("Reports"), std::nullopt,
                                    QStringLiteral("Minutes"), QStringLiteral("Reports")}
                               << QStringList{"[All]", "Minutes", "Reports", "minutes"};
    }
    void categories() {
        QFETCH(QList<std::optional<QString>>, categories);
        QFETCH(QStringList, chips);
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canManageDocuments")}));
        QList<std::pair<QString, std::optional<QString>>> documents;
        // Titles are numbered from 1, so the title shown leads back to the category: "Doc 4" is
        // categories[3].
        for (int i = 0; i < categories.size(); ++i)
            documents.append({QStringLiteral("Doc %1").arg(i + 1), categories[i]});
        w.server().on("GET", QStringLiteral("/v1/documents"), documentsReply(documents));
        w.start(QStringLiteral("/group?tab=documents"));
        auto* tab = qobject_cast<DocumentsTab*>(tabsGroupScreen(w)->tabView(GroupScreen::Documents));
        // The chips come from the same list as the tiles, so they are compared only once a tile is
        // on show for every document.
        QVERIFY(GroupWorld::waitFor([&] { return tileTitles(tab).size() == categories.size(); }));
        QCOMPARE(chipLabels(tab), chips);
        if (chips.isEmpty())
            return;
        // Exact case: "minutes" is not "Minutes"; documents without a category show under All only.
        QVERIFY(w.h().tap(QStringLiteral("Minutes")));
        // Only the fourth entry is exactly "Minutes"; Doc 1 is "minutes" and Doc 3 has none. There
        // is no wait here, so the filter must have been applied by the time the tap returns.
        QCOMPARE(tileTitles(tab), QStringList{QStringLiteral("Doc 4")});
        QCOMPARE(chipLabels(tab), (QStringList{"All", "[Minutes]", "Reports", "minutes"}));
        // A second tap on the chosen chip must not switch it off; going back to the full list is
        // done with All.
        QVERIFY(w.h().tap(QStringLiteral("Minutes")));
        QCOMPARE(tab->selectedCategory(), std::optional<QString>(QStringLiteral("Minutes")));
        QVERIFY(w.h().tap(QStringLiteral("All")));
        QCOMPARE(tileTitles(tab).size(), categories.size());
    }

    // Choosing a category by keyboard changes the list under the chips while the focus stays on
    // the chip chosen, so Tab goes on to the next one.
    void aChipChosenByKeyboardKeepsTheFocus() {
        GroupWorld w;
        QVERIFY(w.signInServer({}));
        w.server().on("GET", QStringLiteral("/v1/documents"),
                      documentsReply({{QStringLiteral("Budget"), QStringLiteral("Reports")},
                                      {QStringLiteral("March minutes"), QStringLiteral("Minutes")},
                                      {QStringLiteral("Plan"), QStringLiteral("Reports")}}));
        w.start(QStringLiteral("/group?tab=documents"));
        auto* tab = qobject_cast<DocumentsTab*>(tabsGroupScreen(w)->tabView(GroupScreen::Documents));
        QVERIFY(tab);
        // Three chips: All, then the two categories of the three documents, as "Reports" is
        // counted once.
        QVERIFY(GroupWorld::waitFor([&] { return chipLabels(tab).size() == 3; }));
        // Searches again at every call and gives nullptr when no visible chip has the label. Were
        // a chip replaced by a new one, this would find the new one, and comparing it with the
        // focus would show the loss.
        const auto chipNamed = [&](const QString& label) -> Chip* {
            for (Chip* chip : tab->findChildren<Chip*>())
                if (chip->isVisible() && chip->label() == label)
                    return chip;
            return nullptr;
        };
        Chip* all = chipNamed(QStringLiteral("All"));
        QVERIFY(all);
        all->setFocus(Qt::TabFocusReason);
        // The steps follow the order of the chips, because each is reached with a single Tab from
        // the one before. The second step therefore works only if the first left the focus on its
        // chip.
        const QList<std::pair<QString, QStringList>> steps{
            {QStringLiteral("Minutes"), {QStringLiteral("March minutes")}},
            {QStringLiteral("Reports"), {QStringLiteral("Budget"), QStringLiteral("Plan")}}};
        for (const std::pair<QString, QStringList>& step : steps) {
            const QString& label = step.first;
            const QStringList& titles = step.second;
            // The key goes to whatever holds the focus at that moment, as a real key press would,
            // and not to a chip picked by the test.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Chip* chip = chipNamed(label);
            QVERIFY(chip);
            QCOMPARE(QApplication::focusWidget(), chip);
            QTest::keyClick(chip, Qt::Key_Space);
            QVERIFY(GroupWorld::waitFor([&] { return tileTitles(tab) == titles; }));
            QCOMPARE(tab->selectedCategory(), std::optional<QString>(label));
            // Checked after the tiles have changed, which is when a rebuilt list could have taken
            // the focus away. The chip was found before the key press, so it has to be the same
            // widget still.
            QCOMPARE(QApplication::focusWidget(), chip);
            QVERIFY(chip->isVisible() && chip->isSelected());
        }
    }

    // The choice survives a reload with chips; a reload leaving one category clears it.
    void aReloadClearsTheFilter() {
        GroupWorld w;
        QVERIFY(w.signInServer({}));
        w.server().on("GET", QStringLiteral("/v1/documents"),
                      documentsReply({{QStringLiteral("Budget"), QStringLiteral("Reports")},
                                      {QStringLiteral("March minutes"), QStringLiteral("Minutes")}}));
        w.start(QStringLiteral("/group?tab=documents"));
        auto* tab = qobject_cast<DocumentsTab*>(tabsGroupScreen(w)->tabView(GroupScreen::Documents));
        QVERIFY(tab);
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Reports")) != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("Reports")));
        QCOMPARE(tileTitles(tab), QStringList{QStringLiteral("Budget")});
        // The reload brings a category of its own: its chip says the reload has landed.
        w.server().on("GET", QStringLiteral("/v1/documents"),
                      documentsReply({{QStringLiteral("Budget"), QStringLiteral("Reports")},
                                      {QStringLiteral("April minutes"), QStringLiteral("Minutes")},
                                      {QStringLiteral("March minutes"), QStringLiteral("Minutes")},
                                      {QStringLiteral("Constitution"), QStringLiteral("Rules")}}));
        refreshChama(w.container());
        QVERIFY(GroupWorld::waitFor([&] { return chipLabels(tab).contains(QStringLiteral("Rules")); }));
        QCOMPARE(tab->selectedCategory(), std::optional<QString>(QStringLiteral("Reports")));
        QVERIFY2(chipLabels(tab).contains(QStringLiteral("[Reports]")),
                 qPrintable(chipLabels(tab).join(", ")));
        // Four documents have arrived but one tile is shown: the filter was applied to the new
        // list, and not just kept as a marked chip.
        QCOMPARE(tileTitles(tab), QStringList{QStringLiteral("Budget")});
        w.server().on("GET", QStringLiteral("/v1/documents"),
                      documentsReply({{QStringLiteral("April minutes"), QStringLiteral("Minutes")},
                                      {QStringLiteral("March minutes"), QStringLiteral("Minutes")}}));
        refreshChama(w.container());
        // Just one tile was on show before, so two can only come from the new list without the
        // filter. With "Reports" still applied nothing would match, and there would be no chips
        // left to undo it.
        QVERIFY(GroupWorld::waitFor([&] { return tileTitles(tab).size() == 2; }));
        QCOMPARE(tab->selectedCategory(), std::nullopt);
        QVERIFY(chipLabels(tab).isEmpty());
    }

    // The category chips are one row that scrolls sideways: the wheel over it moves it sideways,
    // and so does a drag; the list under it stays where it is.
    void theCategoryRowScrollsSideways() {
        GroupWorld w;
        QVERIFY(w.signInServer({}));
        // Nine long labels are wider than the row, which gives it something to scroll; canScroll()
        // below confirms it, as the rest would mean nothing otherwise.
        QList<std::pair<QString, std::optional<QString>>> documents;
        for (int i = 0; i < 9; ++i)
            documents.append(
                {QStringLiteral("Document %1").arg(i), QStringLiteral("Category number %1").arg(i)});
        w.server().on("GET", QStringLiteral("/v1/documents"), documentsReply(documents));
        w.start(QStringLiteral("/group?tab=documents"));
        auto* tab = qobject_cast<DocumentsTab*>(tabsGroupScreen(w)->tabView(GroupScreen::Documents));
        QVERIFY(GroupWorld::waitFor([&] { return tab->findChild<SideScrollArea*>() != nullptr; }));
        ScreenHarness::settle();
        QPointer<SideScrollArea> row = tab->findChild<SideScrollArea*>();
        QVERIFY(row->canScroll());
        QScrollBar* sideways = row->horizontalScrollBar();
        QCOMPARE(sideways->value(), 0);
        auto* list = tab->findChild<TabListView*>();
        QVERIFY(list);
        // The point is in the coordinates of the row's content, near its left end. childAt() gives
        // the innermost widget there, so the wheel starts on a chip and has to find its way up to
        // the row.
        QWidget* chip = row->widget()->childAt(QPoint(20, 22));
        QVERIFY(chip);
        WheelTurn down;
        // One notch downwards with no sideways part: the row itself has to turn it into sideways
        // movement.
        down.angle = QPoint(0, -120);
        QVERIFY(turnWheel(chip, down));
        QVERIFY(sideways->value() > 0);
        // The turn must be used up by the row. Passed on, it could have changed the tab or
        // scrolled the list beneath.
        QCOMPARE(tabsGroupScreen(w)->tabs()->currentIndex(), int(GroupScreen::Documents));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        // A drag to the left moves it further, and chooses no chip.
        const int before = sideways->value();
        const std::optional<QString> selected = tab->selectedCategory();
        // The point is fixed in the visible part of the row, then mapped to the content, which has
        // moved by now: scrolled by 60, x = 200 on view would be x = 260 in the content.
        QWidget* under = row->widget()->childAt(row->widget()->mapFrom(row->viewport(), QPoint(200, 22)));
        QVERIFY(under);
        const QPoint from = under->rect().center();
        QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, from);
        // The moves are made by hand with the left button among those held, which is what makes
        // them a drag. Positions are relative to the widget pressed, which travels with the row,
        // so the global position is worked out anew at every step.
        for (int dx = 10; dx <= 100; dx += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(dx, 0)),
                             under->mapToGlobal(QPointF(from - QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(under, &move);
        }
        QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, from - QPoint(100, 0));
        QVERIFY(sideways->value() > before);
        ScreenHarness::settle();
        // The press and release began and ended over the row, so a click could have been taken
        // from them; the choice must be as it was before the drag.
        QCOMPARE(tab->selectedCategory(), selected);
        w.h().screenshots(QStringLiteral("group-documents-chips-scrolled"));
        // Choosing a chip leaves the row where it was scrolled to.
        const int scrolled = sideways->value();
        QWidget* pick = row->widget()->childAt(row->widget()->mapFrom(row->viewport(), QPoint(120, 22)));
        QVERIFY(pick);
        QTest::mouseClick(pick, Qt::LeftButton);
        // Which chip lies at that point does not matter, as long as it is a category: All would
        // leave the choice empty and the wait would fail.
        QVERIFY(GroupWorld::waitFor([&] { return tab->selectedCategory().has_value(); }));
        ScreenHarness::settle();
        // Looked up again rather than taken from the earlier pointer, so the check holds for the
        // row on show even if choosing a chip built a new one.
        auto* shown = tab->findChild<SideScrollArea*>();
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->horizontalScrollBar()->value(), scrolled);
    }

    // The group's tabs change by a sideways swipe of a touch pad; scrolling the list up and down
    // never does.
    void aSwipeChangesTheTab() {
        GroupWorld w;
        QVERIFY(w.signInServer({}));
        w.start(QStringLiteral("/group"));
        GroupScreen* screen = tabsGroupScreen(w);
        QVERIFY(screen);
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        QWidget* page = screen->tabView(0);
        // The wheel is sent to the innermost widget at the middle of the page, where a pointer
        // would be, so the swipe has to get from there up to the tabs. A page with nothing at its
        // centre takes it itself.
        QWidget* target = page->childAt(page->rect().center());
        if (!target)
            target = page;
        // The time is set by hand, so turns that belong to one gesture and turns that do not are
        // told apart without waiting in real time.
        const auto turn = [target](QPoint angle, ulong at) {
            WheelTurn t;
            t.angle = angle;
            t.timestamp = at;
            turnWheel(target, t);
        };
        // Nineteen downward notches, 16 ms apart from 1000 to 1288: a long, quick scroll that must
        // leave the first tab selected.
        for (ulong t = 1000; t < 1300; t += 16)
            turn(QPoint(0, -120), t);
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        // The swipe starts 712 ms after the last scroll turn. Two turns of -120 add up to -240
        // sideways and move on by one tab, not by two.
        turn(QPoint(-120, 0), 2000);
        turn(QPoint(-120, 0), 2016);
        QCOMPARE(screen->tabs()->currentIndex(), 1);
        // Well after the first swipe, the same distance the other way in a single turn leads back
        // to the first tab.
        turn(QPoint(240, 0), 4000);
        QCOMPARE(screen->tabs()->currentIndex(), 0);
    }

    // The meeting's date badge is the tint at 10 % in both themes.
    void theDateBadgeTint_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theDateBadgeTint() {
        QFETCH(bool, dark);
        // The theme is set on the application, so it has to be in place before the badge is made
        // and painted.
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::build(Brightness::Light));
        MeetingDateBadge badge(QStringLiteral("MAR"), QStringLiteral("3"), QColor(0x3D, 0x5A, 0x99));
        QImage look(badge.sizeHint(), QImage::Format_ARGB32_Premultiplied);
        // Starting from a fully transparent picture, the alpha read back is what the badge painted
        // and nothing else.
        look.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise be painted
        // under the badge and hide how transparent its fill is.
        badge.render(&look, QPoint(), QRegion(), QWidget::DrawChildren);
        // The pixel must lie on the plain fill: lettering there would raise the alpha.
        const QColor fill = look.pixelColor(28, 4);
        // A tenth of 255 is 25.5, so about 26. The margin of 2 accepts 24 to 28, which covers
        // rounding in the premultiplied picture.
        QVERIFY2(std::abs(fill.alpha() - 26) <= 2, qPrintable(QString::number(fill.alpha())));
        // The light theme is put back because the setting belongs to the application and would
        // outlast the badge.
        AppTheme::apply(*qApp, AppTheme::build(Brightness::Light));
    }
};

// Makes the application object that widgets need and runs the test class. The .moc file is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestGroupTabs)
#include "TestGroupTabs.moc"
