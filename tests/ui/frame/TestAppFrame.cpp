#include "support/ui/ScreenHarness.h"

#include "session/auth/SessionProviders.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"

#include <QAccessible>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

class TestAppFrame final : public QObject {
    Q_OBJECT

private slots:
    // Pages at the bottom, the modal host above them, toasts above both; each fills the frame.
    void theLayersStackAndFill() {
        ScreenHarness h;
        AppFrame& frame = h.frame();
        const QObjectList& children = frame.children();
        const auto at = [&children](QObject* o) { return children.indexOf(o); };
        QVERIFY(at(frame.pages()) < at(frame.modalHost()));
        QVERIFY(at(frame.modalHost()) < at(frame.toastHost()));
        h.show();
        for (QWidget* layer : {static_cast<QWidget*>(frame.pages()), static_cast<QWidget*>(frame.modalHost()),
                               static_cast<QWidget*>(frame.toastHost())})
            QCOMPARE(layer->geometry(), frame.rect());
        // With nothing open the modal host lets clicks through to the page.
        QVERIFY(!frame.modalHost()->isVisible());
    }

    void aContextFindsItsFrame() {
        ScreenHarness h;
        auto* page = new QWidget;
        auto* button = new Button(Button::Kind::Filled, QStringLiteral("Go"), page);
        h.setPage(page);
        QCOMPARE(AppFrame::of(button), &h.frame());
        QCOMPARE(ModalHost::of(button), h.frame().modalHost());
        QCOMPARE(ToastHost::of(button), h.frame().toastHost());
        h.show();
        // A toast raised by a widget that is in no window lands on the program's frame.
        QWidget loose;
        showToast(&loose, QStringLiteral("Saved"));
        QCOMPARE(h.lastToast()->message, QStringLiteral("Saved"));
        QVERIFY(h.visibleToast());
    }

    // To a screen reader the program's window is a frame named by its title.
    void theWindowIsAFrameNamedByItsTitle() {
        AppFrame frame;
        frame.show();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&frame);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vorimo: Group Savings"));
        QAccessibleInterface* application = window->parent();
        QVERIFY(application);
        QVERIFY(application->indexOfChild(window) >= 0);
        // The page area, the overlays and the toasts are its children while no overlay is open.
        QCOMPARE(window->childCount(), 3);
    }

    void theHarnessSignsInAndFindsByName() {
        ScreenHarness h;
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addWidget(new Button(Button::Kind::Filled, QStringLiteral("Record")));
        h.setPage(page);
        h.show();
        QVERIFY(h.find(QStringLiteral("Record")));
        QCOMPARE(h.roleOf(h.find(QStringLiteral("Record"))), QAccessible::Button);
        QVERIFY(!h.find(QStringLiteral("Nothing")));

        QVERIFY(!h.container().read(meProvider));
        QVERIFY(h.signInDemo(true));
        QVERIFY(h.container().read(meProvider));
        QVERIFY(h.signOut());
        QVERIFY(!h.container().read(meProvider));
    }

    // A GroupFixture's group is reachable for a local sign-in.
    void theHarnessSignsInOnAFixtureGroup() {
        GroupFixture group(QStringLiteral("fixture.chama"));
        group.basicGroup();
        HarnessOptions options;
        options.group = &group;
        ScreenHarness h(std::move(options));
        QVERIFY(h.signInLocal(group.tenant(), QStringLiteral("treasurer"), QStringLiteral("Secret123")));
        QVERIFY(h.container().read(isLocalProvider));
    }
};

QTEST_MAIN(TestAppFrame)
#include "TestAppFrame.moc"
