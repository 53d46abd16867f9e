#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FocusKeeper.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

namespace {

// What the new content holds: the cards "A" and "B", B with "disburse" instead of "reject", or A
// alone.
enum class KeeperContent { Both, BWithoutReject, OnlyA };
// How the old content goes: hidden and deleted a turn later (as the layers do), or deleted at once.
enum class KeeperGoing { HiddenThenDeleted, DeletedAtOnce };

QPushButton* keeperButton(const QString& text, const QString& key = {}) {
    auto* button = new QPushButton(text);
    if (!key.isEmpty())
        FocusKey::set(button, key);
    return button;
}

QWidget* keeperCard(const QString& name, bool reject) {
    auto* card = new QWidget();
    FocusKey::set(card, QStringLiteral("card:") + name);
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(
        keeperButton(name + QStringLiteral(" approve"), QStringLiteral("card:%1:approve").arg(name)));
    layout->addWidget(
        keeperButton(name + (reject ? QStringLiteral(" reject") : QStringLiteral(" disburse"))));
    return card;
}

// A page of a stack: its heading, a "Search" button, then a holder whose content is replaced.
struct KeeperWorld {
    // Every widget the focus went to, in order (nullptr for none); outlives the widgets.
    QList<QPointer<QWidget>> focusLog;
    QStackedWidget stack;
    QWidget* page = nullptr;
    TextLabel* heading = nullptr;
    QPushButton* search = nullptr;
    QWidget* holder = nullptr;
    QPointer<QWidget> content;
    QPointer<QPushButton> kept; // a control the new content takes over

    KeeperWorld() {
        page = new QWidget();
        auto* layout = new QVBoxLayout(page);
        heading = new TextLabel(QStringLiteral("Members"), TextStyle::TitleLarge);
        heading->setHeading(true);
        layout->addWidget(heading);
        search = keeperButton(QStringLiteral("Search"));
        layout->addWidget(search);
        holder = new QWidget();
        new QVBoxLayout(holder);
        layout->addWidget(holder, 1);
        stack.addWidget(new QWidget());
        stack.addWidget(page);
        stack.setCurrentWidget(page);
        kept = keeperButton(QStringLiteral("Kept"));
        content = build(KeeperContent::Both);
        holder->layout()->addWidget(content);
        stack.resize(360, 480);
        stack.show();
        stack.activateWindow();
        QObject::connect(qApp, &QApplication::focusChanged, &stack,
                         [this](QWidget*, QWidget* now) { focusLog << QPointer<QWidget>(now); });
    }

    QWidget* build(KeeperContent what) {
        auto* box = new QWidget();
        auto* rows = new QVBoxLayout(box);
        rows->addWidget(kept);
        rows->addWidget(keeperCard(QStringLiteral("A"), true));
        if (what != KeeperContent::OnlyA)
            rows->addWidget(keeperCard(QStringLiteral("B"), what == KeeperContent::Both));
        return box;
    }

    // The layers' way: keep, take the old content away, build and show the new.
    void replace(KeeperContent what, KeeperGoing going, const std::function<void()>& meanwhile) {
        FocusKeeper keep(content, holder);
        QWidget* old = content;
        holder->layout()->removeWidget(old);
        if (going == KeeperGoing::DeletedAtOnce) {
            delete old;
        } else {
            old->hide();
            old->deleteLater();
        }
        if (meanwhile)
            meanwhile();
        content = build(what);
        holder->layout()->addWidget(content);
        content->show();
    }

    QPushButton* button(const QString& text) const {
        for (QPushButton* b : content->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return text == search->text() ? search : nullptr;
    }
};

} // namespace

class TestFocusKeeper final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    // Content replaced under the focused control: the focus goes to the same control, else its
    // counterpart by key, else the nearest control of its keyed card, else the page's heading;
    // a focus the user moved meanwhile stays where the user put it. On the way it is on no
    // control at all: none of the old content, hidden or deleted, nor any other, is given it.
    void theKeeperGivesThePlaceBack_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("going");
        QTest::addColumn<bool>("userMoves");
        QTest::addColumn<QString>("lands");
        QTest::addColumn<bool>("sameWidget");
        const int hidden = int(KeeperGoing::HiddenThenDeleted);
        const int deleted = int(KeeperGoing::DeletedAtOnce);
        QTest::newRow("same control")
            << "Kept" << int(KeeperContent::Both) << hidden << false << "Kept" << true;
        QTest::newRow("counterpart") << "B approve" << int(KeeperContent::Both) << hidden << false
                                     << "B approve" << false;
        QTest::newRow("nearest") << "B reject" << int(KeeperContent::BWithoutReject) << hidden << false
                                 << "B disburse" << false;
        QTest::newRow("heading") << "B approve" << int(KeeperContent::OnlyA) << hidden << false << "Members"
                                 << false;
        QTest::newRow("user moved meanwhile")
            << "B approve" << int(KeeperContent::Both) << hidden << true << "Search" << false;
        QTest::newRow("deleted on the way")
            << "A approve" << int(KeeperContent::Both) << deleted << false << "A approve" << false;
        QTest::newRow("deleted on the way, nearest")
            << "B reject" << int(KeeperContent::BWithoutReject) << deleted << false << "B disburse" << false;
    }
    void theKeeperGivesThePlaceBack() {
        QFETCH(QString, focused);
        QFETCH(int, content);
        QFETCH(int, going);
        QFETCH(bool, userMoves);
        QFETCH(QString, lands);
        QFETCH(bool, sameWidget);
        KeeperWorld world;
        QVERIFY(QTest::qWaitForWindowActive(&world.stack, vorimo::test::waitLimitMs()));
        QPointer<QPushButton> before = world.button(focused);
        QVERIFY(before);
        before->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), before.data());
        world.focusLog.clear();

        world.replace(static_cast<KeeperContent>(content), static_cast<KeeperGoing>(going), [&] {
            if (userMoves)
                world.search->setFocus(Qt::TabFocusReason);
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        QVERIFY(now->isVisible());
        if (lands == QStringLiteral("Members")) {
            QCOMPARE(now, world.heading);
        } else {
            QCOMPARE(now, world.button(lands));
            QCOMPARE(now == before.data(), sameWidget);
        }
        // Parked on nothing, then the place: no control on the way.
        QList<QWidget*> went;
        for (const QPointer<QWidget>& w : world.focusLog)
            went << w.data();
        const QList<QWidget*> expected{nullptr, now};
        QCOMPARE(went, expected);
    }

    // Focus outside the content replaced is not touched: no focus event at all.
    void focusOutsideIsLeftAlone() {
        KeeperWorld world;
        QVERIFY(QTest::qWaitForWindowActive(&world.stack, vorimo::test::waitLimitMs()));
        world.search->setFocus(Qt::TabFocusReason);
        world.focusLog.clear();
        world.replace(KeeperContent::OnlyA, KeeperGoing::HiddenThenDeleted, {});
        QCOMPARE(QApplication::focusWidget(), world.search);
        QVERIFY(world.focusLog.isEmpty());
    }

    // Given back once: a keeper given back early does nothing when it goes.
    void aPlaceIsGivenBackOnce() {
        KeeperWorld world;
        QVERIFY(QTest::qWaitForWindowActive(&world.stack, vorimo::test::waitLimitMs()));
        world.button(QStringLiteral("B approve"))->setFocus(Qt::TabFocusReason);
        {
            FocusKeeper keep(world.content, world.holder);
            QVERIFY(keep.isHolding());
            QVERIFY(!QApplication::focusWidget());
            QVERIFY(keep.giveBack());
            QVERIFY(!keep.isHolding());
            QCOMPARE(QApplication::focusWidget(), world.button(QStringLiteral("B approve")));
            world.search->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(QApplication::focusWidget(), world.search);
    }
};

QTEST_MAIN(TestFocusKeeper)
#include "TestFocusKeeper.moc"
