#include "session/providers/RepositoryProvider.h"
#include "support/WaitLimit.h"
#include "support/ui/AnimationStepper.h"
#include "support/ui/RouterWorld.h"
#include "ui/account/ChangePasswordScreen.h"
#include "ui/account/LoginScreen.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/OverlayResult.h"
#include "ui/kit/TextField.h"
#include "ui/routing/NavigationShell.h"
#include "ui/routing/NotFoundPage.h"
#include "ui/routing/RouterLog.h"
#include "ui/splash/SplashScreen.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWindow>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

QStringList g_routerLines;

void captureRouter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && context.category && QByteArray(context.category) == "vorimo.router")
        g_routerLines << message;
}

StandInScreen* branchScreen(RouterWorld& w, int branch) {
    return dynamic_cast<StandInScreen*>(w.router->navigationShell()->branchPage(branch));
}

} // namespace

class TestRouter final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // While the stored session is checked only the splash shows; its end leaves it.
    void startsOnTheSplash() {
        RouterWorld w;
        w.session.server.neverAnswer("GET", "/v1/auth/me");
        w.session.storeSession(Session{QStringLiteral("tok-old"), QStringLiteral("ann"), std::nullopt});
        w.window.show();
        w.router->start();
        QCOMPARE(w.router->location(), QStringLiteral("/splash"));
        QVERIFY(w.page<SplashScreen>());
        // Every location leads back to the splash while restoring, the shell's included.
        w.router->go(QStringLiteral("/home"));
        QCOMPARE(w.router->stack(), QStringList{"/splash"});
        w.router->push(QStringLiteral("/member/3"));
        QCOMPARE(w.router->stack(), QStringList{"/splash"});
    }

    void restoreEndsOnLoginOrHome_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("location");
        QTest::newRow("nothing stored") << false << "/login";
        QTest::newRow("a stored demo session") << true << "/home";
    }
    void restoreEndsOnLoginOrHome() {
        QFETCH(bool, stored);
        QFETCH(QString, location);
        RouterWorld w;
        if (stored)
            w.session.storeSession(
                Session{QString(), QStringLiteral("Treasurer"), QStringLiteral("demo.chama")});
        QVERIFY(w.start());
        VORIMO_TRY_COMPARE(w.router->location(), location);
        QCOMPARE(w.router->stack(), QStringList{location});
    }

    // A window not yet on screen takes the sign-in page as its first picture, without the fade
    // (it has drawn nothing to fade from); on screen, the page fades in over the splash.
    void firstPictureWithoutFade_data() {
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("window not yet on screen") << false;
        QTest::newRow("window on screen") << true;
    }
    void firstPictureWithoutFade() {
        QFETCH(bool, onScreen);
        AnimationStepper clock; // motion on, and held still
        RouterWorld w;
        if (onScreen) {
            w.window.show();
            QVERIFY(
                waitUntil([&] { return w.window.windowHandle() && w.window.windowHandle()->isExposed(); }));
        }
        w.router->start();
        VORIMO_TRY_COMPARE(w.router->location(), QStringLiteral("/login"));
        auto* login = w.page<LoginScreen>();
        QVERIFY(login);
        QCOMPARE(login->graphicsEffect() != nullptr, onScreen);
    }

    // Sign-in, sign-out: each change of the sign-in runs the redirect again.
    void signInAndOut() {
        RouterWorld w;
        QVERIFY(w.start());
        QCOMPARE(w.router->location(), QStringLiteral("/login"));
        QPointer<LoginScreen> login = w.page<LoginScreen>();
        QVERIFY(login);
        QVERIFY(w.signInDemo(false));
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QCOMPARE(w.router->currentBranch(), 0);
        QVERIFY(branchScreen(w, 0));
        // No branch is built before it is first shown.
        for (int b = 1; b < kBranchCount; ++b)
            QVERIFY(!w.router->navigationShell()->isBuilt(b));
        w.router->push(QStringLiteral("/member/4"));
        QCOMPARE(w.router->stack(), (QStringList{"/home", "/member/4"}));
        QVERIFY(await(w.auth().signOut()).ok());
        QCoreApplication::processEvents();
        QCOMPARE(w.router->stack(), QStringList{"/login"});
        // Each arrival builds a fresh sign-in screen.
        QVERIFY(w.page<LoginScreen>());
        VORIMO_TRY_VERIFY(!login);
        QVERIFY(w.overlayCloses > 0);
    }

    // go switches branches and keeps each branch's screen; a changed "tab" reaches the screen.
    void goAndTabs() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        w.router->go(QStringLiteral("/money?tab=loans"));
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=loans"));
        QCOMPARE(w.router->currentBranch(), 2);
        StandInScreen* money = branchScreen(w, 2);
        QVERIFY(money);
        QCOMPARE(money->tabs, (QList<std::optional<QString>>{QStringLiteral("loans")}));
        // The same value again keeps the tab the user chose: the screen hears nothing.
        w.router->go(QStringLiteral("/money?tab=loans"));
        QCOMPARE(money->tabs.size(), 1);
        w.router->go(QStringLiteral("/group"));
        QCOMPARE(w.router->currentBranch(), 3);
        w.router->go(QStringLiteral("/money?tab=chama"));
        QCOMPARE(branchScreen(w, 2), money);
        QCOMPARE(money->tabs.last(), std::optional<QString>(QStringLiteral("chama")));
        // A branch shown again by goBranch is where the user left it.
        w.router->goBranch(3);
        QCOMPARE(w.router->location(), QStringLiteral("/group"));
        w.router->goBranch(2);
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=chama"));
        QCOMPARE(money->tabs.size(), 2);
        // A second tap on the current branch drops the query: the screen hears "none".
        w.router->goBranch(2, true);
        QCOMPARE(w.router->location(), QStringLiteral("/money"));
        QCOMPARE(money->tabs.last(), std::nullopt);
        QCOMPARE(branchScreen(w, 2), money);
    }

    // push opens above the shell and keeps it; back returns; pushed pages close by a go.
    void pushAndPop() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false)); // the demo treasurer: a local officer
        w.router->go(QStringLiteral("/money?tab=loans"));
        QPointer<QWidget> money = w.router->navigationShell()->branchPage(2);
        w.router->push(QStringLiteral("/loan/7"));
        w.router->push(QStringLiteral("/recon"));
        QCOMPARE(w.router->stack(), (QStringList{"/money?tab=loans", "/loan/7", "/recon"}));
        QCOMPARE(w.router->location(), QStringLiteral("/recon"));
        QVERIFY(w.router->canPop());
        w.router->pop();
        QCOMPARE(w.router->location(), QStringLiteral("/loan/7"));
        w.router->pop();
        QCOMPARE(w.router->stack(), QStringList{"/money?tab=loans"});
        QVERIFY(!w.router->canPop());
        w.router->pop(); // nothing under the shell
        QCOMPARE(w.router->stack(), QStringList{"/money?tab=loans"});
        QCOMPARE(w.router->navigationShell()->branchPage(2), money.data());
        // A go replaces what was pushed.
        w.router->push(QStringLiteral("/member/2"));
        w.router->go(QStringLiteral("/profile"));
        QCOMPARE(w.router->stack(), QStringList{"/profile"});
        QCOMPARE(w.router->navigationShell()->branchPage(2), money.data());
    }

    // A push the redirect changes becomes a go to where it leads.
    void redirectedPushIsAGo() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(true)); // the demo member
        w.router->go(QStringLiteral("/group"));
        w.router->push(QStringLiteral("/recon"));
        QCOMPARE(w.router->stack(), QStringList{"/profile"});
        w.router->push(QStringLiteral("/member/3"));
        QCOMPARE(w.router->stack(), QStringList{"/home"});
        w.router->push(QStringLiteral("/loan/3"));
        QCOMPARE(w.router->stack(), (QStringList{"/home", "/loan/3"}));
    }

    void pushPageCompletesWhenItCloses_data() {
        QTest::addColumn<bool>("byGo");
        QTest::newRow("popped") << false;
        QTest::newRow("replaced by a go") << true;
    }
    void pushPageCompletesWhenItCloses() {
        QFETCH(bool, byGo);
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        bool done = false;
        auto open = [](Router& r, bool& flag) -> QCoro::Task<> {
            QCoro::Task<> page = r.pushPage(new QLabel(QStringLiteral("a page")));
            co_await std::move(page);
            flag = true;
        };
        QCoro::Task<> task = open(*w.router, done);
        QCOMPARE(w.router->stack(), (QStringList{"/home", "(page)"}));
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QCoreApplication::processEvents();
        QVERIFY(!done);
        if (byGo)
            w.router->go(QStringLiteral("/group"));
        else
            w.router->pop();
        VORIMO_TRY_VERIFY(done);
        QCOMPARE(w.router->stack().size(), 1);
    }

    // Back keys and the mouse's back button close pushed pages only.
    void backKeys() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        w.router->push(QStringLiteral("/member/1"));
        QWidget* page = w.router->currentPage();
        QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.router->stack(), QStringList{"/home"});
        w.router->push(QStringLiteral("/member/1"));
        QTest::mouseClick(w.router->currentPage(), Qt::BackButton);
        QCOMPARE(w.router->stack(), QStringList{"/home"});
        // Nothing pushed: back does nothing.
        QTest::keyClick(w.router->currentPage(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.router->stack(), QStringList{"/home"});
    }

    // With nothing pushed, back retraces the branches a go left, newest first, each at the
    // location it had; a go within a branch is no step back; a pushed page closes first.
    void backRetracesTheBranchesGoneThrough() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        w.router->go(QStringLiteral("/money?tab=loans"));
        w.router->go(QStringLiteral("/money?tab=chama"));
        w.router->goBranch(3);
        w.router->push(QStringLiteral("/member/1"));
        QVERIFY(w.router->back());
        QCOMPARE(w.router->stack(), QStringList{"/group"});
        QTest::keyClick(w.router->currentPage(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=chama"));
        QTest::mouseClick(w.router->currentPage(), Qt::BackButton);
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QVERIFY(!w.router->back());
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        // Leaving the shell forgets the way: after signing in again there is no way back.
        w.router->go(QStringLiteral("/profile"));
        QVERIFY(await(w.auth().signOut()).ok());
        QCoreApplication::processEvents();
        QCOMPARE(w.router->stack(), QStringList{"/login"});
        QVERIFY(w.signInDemo(false));
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QVERIFY(!w.router->back());
    }

    // The forced password change is the only page; back never leaves it; the save goes home.
    void forcedChangeIsHeld() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(false, {}, true)));
        QCOMPARE(w.router->stack(), QStringList{"/change-password"});
        auto* screen = w.page<ChangePasswordScreen>();
        QVERIFY(screen);
        QVERIFY(screen->isForced());
        QTest::keyClick(screen, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.router->stack(), QStringList{"/change-password"});
        w.router->go(QStringLiteral("/home"));
        QCOMPARE(w.router->stack(), QStringList{"/change-password"});
        // The change done: the new user no longer must change; the screen itself goes home.
        w.session.server.on("POST", "/v1/auth/change-password", FakeReply::success(meWith(false, {})));
        screen->currentField()->setText(QStringLiteral("Temp1234"));
        screen->newField()->setText(QStringLiteral("Mine5678"));
        screen->confirmField()->setText(QStringLiteral("Mine5678"));
        screen->startSave();
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/home"});
    }

    // A 401 on a page pushed above the shell, with an overlay open, ends on "/login".
    void unauthorizedOnAPushedPage() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(true, {"canViewMembers"})));
        w.router->go(QStringLiteral("/members"));
        w.router->push(QStringLiteral("/member/5"));
        const int closesBefore = w.overlayCloses;
        const std::shared_ptr<OverlayResult> sheet =
            w.window.modalHost()->open(OverlayKind::Sheet, new QLabel(QStringLiteral("a sheet")));
        QCOMPARE(w.window.modalHost()->count(), 1);
        w.session.server.on("GET", "/v1/members", FakeReply::failure(QStringLiteral("expired"), 401));
        const auto outcome =
            await(w.container().read(repositoryProvider)->members(std::nullopt, QStringLiteral("all")));
        QVERIFY(!outcome.ok());
        VORIMO_TRY_COMPARE(w.router->stack(), QStringList{"/login"});
        QVERIFY(w.overlayCloses > closesBefore);
        QCOMPARE(w.window.modalHost()->count(), 0);
        auto* login = w.page<LoginScreen>();
        QVERIFY(login);
        QCOMPARE(login->error(), std::optional<QString>(AuthController::kSessionExpired));
    }

    // A permission withdrawn while it was in use: the redirect moves the user on at once.
    void permissionWithdrawn() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(true, {"canViewMembers", "canManageUsers"})));
        w.router->go(QStringLiteral("/members"));
        QCOMPARE(w.router->location(), QStringLiteral("/members"));
        w.session.server.on("GET", "/v1/auth/me", FakeReply::success(meWith(true, {"canManageUsers"})));
        QVERIFY(await(w.auth().refreshProfile()).ok());
        QCoreApplication::processEvents();
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        // A member's page stays open to such an officer.
        w.router->push(QStringLiteral("/member/5"));
        QCOMPARE(w.router->location(), QStringLiteral("/member/5"));
        w.router->push(QStringLiteral("/users"));
        QCOMPARE(w.router->location(), QStringLiteral("/users"));
        w.session.server.on("GET", "/v1/auth/me", FakeReply::success(meWith(true, {})));
        QVERIFY(await(w.auth().refreshProfile()).ok());
        QCoreApplication::processEvents();
        QCOMPARE(w.router->stack(), QStringList{"/profile"});
    }

    void notFound_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("inShell");
        QTest::newRow("unknown path") << "/nowhere" << false;
        QTest::newRow("a text id") << "/member/abc" << false;
        QTest::newRow("a branch without a screen") << "/group" << true;
    }
    void notFound() {
        QFETCH(QString, location);
        QFETCH(bool, inShell);
        RouterWorld w(false);
        // The branch stays without a screen whatever screens the application registers.
        if (inShell)
            w.router->setScreen(matchRoute(location).route, {});
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        w.router->go(location);
        QCOMPARE(w.router->location(), location);
        QWidget* page = inShell ? w.router->navigationShell()->branchPage(w.router->currentBranch())
                                : w.router->currentPage();
        auto* notFound = qobject_cast<NotFoundPage*>(page);
        QVERIFY(notFound);
        QCOMPARE(notFound->location(), location);
        QCOMPARE(bool(w.router->navigationShell()), inShell);
        auto* text = notFound->findChild<QLabel*>(QStringLiteral("notFoundLocation"));
        QVERIFY(text);
        QCOMPARE(text->text(), location);
        QCOMPARE(text->textFormat(), Qt::PlainText);
    }

    void everyLocationIsLogged() {
        QLoggingCategory::setFilterRules(QStringLiteral("vorimo.router.debug=true"));
        g_routerLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureRouter);
        {
            RouterWorld w;
            QVERIFY(w.start());
            QVERIFY(w.signInDemo(false));
            w.router->push(QStringLiteral("/member/8"));
            w.router->pop();
        }
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(g_routerLines, (QStringList{"/splash", "/login", "/home", "/member/8", "/home"}));
    }
};

QTEST_MAIN(TestRouter)
#include "TestRouter.moc"
