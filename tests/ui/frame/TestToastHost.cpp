#include "support/AwaitTask.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ScreenHarness.h"

#include "ui/frame/Overlay.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/frame/ShowToast.h"
#include "ui/frame/Toast.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

class TestToastHost final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenHarness> h;
    Button* opener = nullptr;

    int toastWidgets() const { return static_cast<int>(h->toasts().findChildren<Toast*>().size()); }

private slots:
    void init() {
        h = std::make_unique<ScreenHarness>();
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        opener = new Button(Button::Kind::Filled, QStringLiteral("Record"));
        column->addWidget(opener);
        column->addStretch();
        h->setPage(page);
        h->show();
        opener->setFocus(Qt::TabFocusReason);
    }
    void cleanup() { h.reset(); }

    void showsTheMessageAsPlainText_data() {
        QTest::addColumn<bool>("error");
        QTest::newRow("confirmation") << false;
        QTest::newRow("error") << true;
    }
    void showsTheMessageAsPlainText() {
        QFETCH(bool, error);
        const QString message = QStringLiteral("<b>Saved</b> for M005");
        showToast(opener, message, error);
        const std::optional<ToastRecord> shown = h->visibleToast();
        QVERIFY(shown);
        QCOMPARE(shown->message, message);
        QCOMPARE(shown->error, error);
        QCOMPARE(h->toasts().current()->label()->textFormat(), Qt::PlainText);
    }

    // Screen readers hear a toast as it shows, without focus moving: a notification (an alert
    // for an error) named by the message, and a name change and an alert event on it.
    void aToastIsAnnounced_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("role");
        QTest::newRow("confirmation") << false << int(QAccessible::Notification);
        QTest::newRow("error") << true << int(QAccessible::AlertMessage);
    }
    void aToastIsAnnounced() {
        QFETCH(bool, error);
        QFETCH(int, role);
        AccessibleEventLog log;
        const QString message = QStringLiteral("Contribution recorded");
        showToast(opener, message, error);
        Toast* toast = h->toasts().current();
        QVERIFY(toast);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(toast);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), message);
        const auto told = [&](QAccessible::Event type) {
            for (const AccessibleEventRecord& e : log.ofType(type)) {
                if (e.object == toast && int(e.role) == role && e.name == message)
                    return true;
            }
            return false;
        };
        QVERIFY(told(QAccessible::NameChanged));
        QVERIFY(told(QAccessible::Alert));
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    void twoQuickToastsLeaveTheSecond() {
        showToast(opener, QStringLiteral("Contribution recorded"));
        showToast(opener, QStringLiteral("Could not reach the server"), true);
        ScreenHarness::settle();
        QCOMPARE(toastWidgets(), 1);
        QCOMPARE(h->visibleToast()->message, QStringLiteral("Could not reach the server"));
        QCOMPARE(h->toastLog().size(), 2);
    }

    void aToastNeverTakesFocus() {
        showToast(opener, QStringLiteral("Saved"));
        ScreenHarness::settle();
        QCOMPARE(QApplication::focusWidget(), opener);
        for (QWidget* w : h->toasts().findChildren<QWidget*>())
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
        QVERIFY(h->toasts().testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void aToastGoesAfterFourSeconds() {
        showToast(opener, QStringLiteral("Saved"));
        QCOMPARE(ToastHost::kDisplayMs, 4000);
        QCOMPARE(h->toasts().displayTime(), 4000);
        // Generous bounds: a loaded machine may be slow to get here, and timers round.
        QVERIFY(h->toasts().remainingTime() > 3000);
        QVERIFY(h->toasts().remainingTime() <= 4250);
        // The same path on a short clock.
        h->toasts().setDisplayTime(20);
        showToast(opener, QStringLiteral("Saved again"));
        QTRY_VERIFY_WITH_TIMEOUT(!h->visibleToast(), 2000);
        QTRY_COMPARE(toastWidgets(), 0);
        QCOMPARE(h->lastToast()->message, QStringLiteral("Saved again"));
    }

    // A toast belongs to the window: the sheet that raised it may close at once.
    void aToastOutlivesItsSheet() {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        auto* save = new Button(Button::Kind::Filled, QStringLiteral("Save"));
        column->addWidget(save);
        connect(save, &Button::clicked, save, [save] {
            showToast(save, QStringLiteral("Contribution recorded"));
            Overlay::of(save)->close(true);
        });
        QCoro::Task<std::optional<bool>> task = showSheet<bool>(opener, box);
        QVERIFY(h->tap(QStringLiteral("Save")));
        QCOMPARE(*await(std::move(task)).value, std::optional<bool>(true));
        QTRY_VERIFY(h->overlays().isEmpty() && !h->modals().isVisible());
        QCOMPARE(h->visibleToast()->message, QStringLiteral("Contribution recorded"));
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    void aToastFloatsAtTheBottomAtMost560Wide_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("card");
        QTest::newRow("narrow") << QSize(420, 860) << 420 - 32;
        QTest::newRow("wide") << QSize(1280, 800) << 560;
    }
    void aToastFloatsAtTheBottomAtMost560Wide() {
        QFETCH(QSize, window);
        QFETCH(int, card);
        h->frame().resize(window);
        showToast(opener, QStringLiteral("Saved"));
        ScreenHarness::settle();
        const QRect box = h->toasts().current()->geometry().marginsRemoved(
            QMargins(Toast::kShadowRoom, Toast::kShadowRoom, Toast::kShadowRoom, Toast::kShadowRoom));
        QCOMPARE(box.width(), card);
        QCOMPARE(box.center().x(), QRect(QPoint(), window).center().x());
        QCOMPARE(window.height() - 1 - box.bottom(), 16);
        h->toasts().setBottomInset(72);
        QCOMPARE(window.height() - 1 - h->toasts().current()->geometry().bottom() + Toast::kShadowRoom,
                 16 + 72);
    }

    void aLongMessageWraps() {
        const QString message =
            QStringLiteral("The server could not be reached. Your changes are kept on this "
                           "device and will be sent with the next sync.");
        showToast(opener, message, true);
        ScreenHarness::settle();
        QVERIFY(h->toasts().current()->height() > 80);
        QVERIFY(h->toasts().current()->geometry().bottom() < h->frame().height());
    }

    void screenshots() {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(22, 0, 22, 22);
        column->addWidget(new TextLabel(QStringLiteral("Record a contribution"), TextStyle::TitleLarge));
        QCoro::Task<std::optional<bool>> task = showSheet<bool>(opener, box);
        showToast(opener, QStringLiteral("Contribution recorded"));
        for (const QString& path : h->screenshots(QStringLiteral("toast-over-sheet")))
            QVERIFY(!path.isEmpty());
        h->modals().dismissAll();
        await(std::move(task));
        QTRY_VERIFY(!h->modals().isVisible());
        showToast(opener,
                  QStringLiteral("The server could not be reached. Your changes are kept on this device."),
                  true);
        for (const QString& path : h->screenshots(QStringLiteral("toast-error")))
            QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestToastHost)
#include "TestToastHost.moc"
