#include "support/AwaitTask.h"
#include "support/FireTimer.h"
#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ScreenHarness.h"

#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/frame/ShowToast.h"
#include "ui/frame/Toast.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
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

    // Screen readers hear a toast as it shows, without focus moving: a notification named by the
    // message (described "Error" for an error: AT-SPI readers never read an alert inside a
    // window), shown, renamed and alerted once the events are quiet.
    void aToastIsAnnounced_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("description");
        QTest::newRow("confirmation") << false << QString();
        QTest::newRow("error") << true << QStringLiteral("Error");
    }
    void aToastIsAnnounced() {
        QFETCH(bool, error);
        QFETCH(QString, description);
        const int role = int(QAccessible::Notification);
        AccessibleEventLog log;
        const QString message = QStringLiteral("Contribution recorded");
        showToast(opener, message, error);
        Toast* toast = h->toasts().current();
        QVERIFY(toast);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(toast);
        QCOMPARE(int(node->role()), role);
        QCOMPARE(node->text(QAccessible::Name), message);
        QCOMPARE(node->text(QAccessible::Description), description);
        const auto told = [&](QAccessible::Event type) {
            for (const AccessibleEventRecord& e : log.ofType(type)) {
                if (e.object == toast && int(e.role) == role && e.name == message)
                    return true;
            }
            return false;
        };
        VORIMO_TRY_VERIFY(told(QAccessible::ObjectShow));
        QVERIFY(told(QAccessible::NameChanged));
        QVERIFY(told(QAccessible::Alert));
        QCOMPARE(QApplication::focusWidget(), opener);
        // Its parts show with it: nothing of the toast shows before its announcement.
        for (const AccessibleEventRecord& e : log.ofType(QAccessible::ObjectShow)) {
            const auto* part = qobject_cast<QWidget*>(e.object.data());
            QVERIFY2(!part || part == toast || !toast->isAncestorOf(part),
                     qPrintable(QString::fromLatin1(part ? part->metaObject()->className() : "")));
        }
    }

    // Two outcomes told in one turn (a save that waited for an import, then the import's own):
    // each is shown and heard in turn, in the order asked, never one over the other.
    void twoToastsInOneTurnAreShownAndHeardInTurn() {
        const int role = int(QAccessible::Notification);
        AccessibleEventLog log;
        const QString first = QStringLiteral("Savings recorded.");
        const QString second = QStringLiteral("Imported: created 1, updated 0.");
        showToast(opener, first);
        showToast(opener, second, true);
        const auto alerted = [&](const QString& message) {
            qsizetype at = -1;
            for (qsizetype i = 0; i < log.events().size(); ++i) {
                const AccessibleEventRecord& e = log.events().at(i);
                if (e.type == QAccessible::Alert && int(e.role) == role && e.name == message)
                    at = i;
            }
            return at;
        };
        QCOMPARE(h->visibleToast()->message, first);
        QCOMPARE(h->toasts().waiting(), 1);
        VORIMO_TRY_VERIFY(alerted(first) >= 0);
        // Heard, it stays only its turn, not its whole time, with another waiting.
        VORIMO_TRY_VERIFY(h->toasts().remainingTime() <= ToastHost::kTurnMs);
        ScreenHarness::settle();
        // The second waits its turn: not on screen, not heard.
        QCOMPARE(h->visibleToast()->message, first);
        QCOMPARE(alerted(second), qsizetype(-1));
        QCOMPARE(toastWidgets(), 1);

        QVERIFY(fireTimer(h->toasts().expiryTimer()));
        QCOMPARE(h->visibleToast()->message, second);
        QVERIFY(h->visibleToast()->error);
        QCOMPARE(h->toasts().waiting(), 0);
        VORIMO_TRY_VERIFY(alerted(second) >= 0);
        QVERIFY(alerted(first) < alerted(second));
        QCOMPARE(h->toastLog().size(), 2);
        QCOMPARE(h->toastLog().at(0).message, first);
        QCOMPARE(h->toastLog().at(1).message, second);
        // Never two on screen: the first went as the second came.
        ScreenHarness::settle();
        QCOMPARE(toastWidgets(), 1);

        QVERIFY(fireTimer(h->toasts().expiryTimer()));
        QVERIFY(!h->visibleToast());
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
        // One single-shot timer of the display time holds the toast on screen; its end sends it away.
        QTimer* expiry = h->toasts().expiryTimer();
        QVERIFY(holdTimer(expiry));
        QVERIFY(expiry->isSingleShot());
        QCOMPARE(expiry->interval(), 4000);
        QVERIFY(h->visibleToast());
        QVERIFY(fireTimer(expiry));
        QVERIFY(!h->visibleToast());
        VORIMO_TRY_COMPARE(toastWidgets(), 0);
        QCOMPARE(h->toastLog().size(), 1);
        QCOMPARE(h->lastToast()->message, QStringLiteral("Saved"));
        // The same path on a short clock, left to run by itself.
        h->toasts().setDisplayTime(20);
        showToast(opener, QStringLiteral("Saved again"));
        VORIMO_TRY_VERIFY(!h->visibleToast());
        VORIMO_TRY_COMPARE(toastWidgets(), 0);
        QCOMPARE(h->lastToast()->message, QStringLiteral("Saved again"));
        QVERIFY(!expiry->isActive());
    }

    // A toast belongs to the window: the sheet that raised it may close at once.
    void aToastOutlivesItsSheet() {
        // Kept up for longer than any wait below, so only the sheet could take it away.
        h->toasts().setDisplayTime(24 * 60 * 60 * 1000);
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
        VORIMO_TRY_VERIFY(h->overlays().isEmpty() && !h->modals().isVisible());
        QCOMPARE(h->toastLog().size(), 1);
        QCOMPARE(h->lastToast()->message, QStringLiteral("Contribution recorded"));
        QVERIFY(h->toasts().expiryTimer()->isActive());
        QVERIFY(h->visibleToast());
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

    // A toast raised from an open sheet never sits over its buttons, at its foot: above a short
    // sheet, at the top of the window over a tall one; back at the bottom once it has closed.
    void aToastKeepsClearOfTheOpenSheet_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("atTop");
        QTest::newRow("short sheet") << 2 << false;
        QTest::newRow("tall sheet") << 30 << true;
    }
    void aToastKeepsClearOfTheOpenSheet() {
        QFETCH(int, rows);
        QFETCH(bool, atTop);
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(22, 0, 22, 22);
        for (int i = 0; i < rows; ++i)
            column->addWidget(new TextLabel(QStringLiteral("Line %1").arg(i + 1), TextStyle::TitleLarge));
        auto* save = new Button(Button::Kind::Filled, QStringLiteral("Save"));
        column->addWidget(save);
        connect(save, &Button::clicked, save,
                [save] { showToast(save, QStringLiteral("Could not reach the server"), true); });
        QCoro::Task<std::optional<bool>> task = showSheet<bool>(opener, box);
        QVERIFY(h->tap(QStringLiteral("Save")));
        ScreenHarness::settle();
        const auto cardOf = [this] {
            const QRect shown = h->toasts().current()->geometry().marginsRemoved(
                QMargins(Toast::kShadowRoom, Toast::kShadowRoom, Toast::kShadowRoom, Toast::kShadowRoom));
            return QRect(h->frame().mapFromGlobal(h->toasts().mapToGlobal(shown.topLeft())), shown.size());
        };
        QWidget* panel = h->topOverlay()->panel();
        const QRect sheet(h->frame().mapFromGlobal(panel->mapToGlobal(QPoint())), panel->size());
        QVERIFY(
            !cardOf().intersects(QRect(h->frame().mapFromGlobal(save->mapToGlobal(QPoint())), save->size())));
        QCOMPARE(cardOf().top() == 16, atTop);
        // A sheet that fills the window leaves only its head, away from its buttons.
        if (!atTop) {
            QVERIFY(!cardOf().intersects(sheet));
            QCOMPARE(cardOf().bottom() + 1 + 12, sheet.top());
        }

        h->modals().dismissAll();
        await(std::move(task));
        QCOMPARE(h->frame().height() - 1 - cardOf().bottom(), 16);
    }

    // A toast never lies over the control holding the focus: above a control at the window's
    // foot, back at the bottom once the focus is elsewhere, and moving when a view scrolls the
    // focus under it.
    void aToastStandsClearOfTheFocus() {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* top = new Button(Button::Kind::Filled, QStringLiteral("Top"));
        column->addWidget(top);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* rows = new QWidget;
        auto* list = new QVBoxLayout(rows);
        QList<Button*> buttons;
        for (int i = 0; i < 30; ++i) {
            buttons << new Button(Button::Kind::Outlined, QStringLiteral("Row %1").arg(i + 1));
            list->addWidget(buttons.back());
        }
        scroll->setWidget(rows);
        column->addWidget(scroll, 1);
        h->setPage(page);
        ScreenHarness::settle();
        const auto boxOf = [this](const QWidget* w) {
            return QRect(h->frame().mapFromGlobal(w->mapToGlobal(QPoint())), w->size());
        };
        const auto card = [this] {
            const QRect shown = h->toasts().current()->geometry().marginsRemoved(
                QMargins(Toast::kShadowRoom, Toast::kShadowRoom, Toast::kShadowRoom, Toast::kShadowRoom));
            return QRect(h->frame().mapFromGlobal(h->toasts().mapToGlobal(shown.topLeft())), shown.size());
        };
        // The row at the window's foot, where the toast would be.
        Button* low = nullptr;
        for (Button* b : buttons) {
            if (boxOf(b).bottom() < h->frame().height() && boxOf(b).bottom() > h->frame().height() - 40)
                low = b;
        }
        QVERIFY(low);
        low->setFocus(Qt::TabFocusReason);
        showToast(low, QStringLiteral("Marked paid."));
        ScreenHarness::settle();
        QVERIFY2(!card().intersects(boxOf(low)),
                 qPrintable(QStringLiteral("%1 over %2").arg(card().y()).arg(boxOf(low).y())));
        QVERIFY(card().bottom() < boxOf(low).top());

        top->setFocus(Qt::TabFocusReason);
        ScreenHarness::settle();
        QCOMPARE(h->frame().height() - 1 - card().bottom(), 16);

        // A row high in the view, then scrolled down to the window's foot under the toast.
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
        ScreenHarness::settle();
        Button* row = nullptr;
        for (Button* b : buttons) {
            if (!row && boxOf(b).top() > boxOf(scroll).top())
                row = b;
        }
        QVERIFY(row);
        row->setFocus(Qt::TabFocusReason);
        ScreenHarness::settle();
        QCOMPARE(h->frame().height() - 1 - card().bottom(), 16);
        const int foot = h->frame().height() - 10 - row->height();
        bar->setValue(bar->value() - (foot - boxOf(row).top()));
        ScreenHarness::settle();
        QVERIFY(boxOf(row).intersects(QRect(0, h->frame().height() - 100, h->frame().width(), 100)));
        QVERIFY(!card().intersects(boxOf(row)));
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
        VORIMO_TRY_VERIFY(!h->modals().isVisible());
        h->toasts().hideCurrent(); // else the error would wait its turn behind it
        const QString error =
            QStringLiteral("The server could not be reached. Your changes are kept on this device.");
        showToast(opener, error, true);
        QCOMPARE(h->visibleToast()->message, error);
        for (const QString& path : h->screenshots(QStringLiteral("toast-error")))
            QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestToastHost)
#include "TestToastHost.moc"
