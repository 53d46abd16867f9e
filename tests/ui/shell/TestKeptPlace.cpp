// The keyboard user's place on the named lists of the large group: a reload (the data version
// moved by a write elsewhere) leaves the focus on the same row of the same list, shown in its
// view; Back from a loan after a repayment comes to that loan's row with the focus on it.

#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/LargeGroupWorld.h"

#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/Chip.h"
#include "ui/kit/TabStop.h"
#include "ui/layout/LazyColumn.h"
#include "ui/routing/Router.h"

#include <QApplication>
#include <QtTest>

#include <map>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The keyed list of `page` shown now with the most rows.
LazyColumn* keptPlaceList(QWidget* page) {
    LazyColumn* best = nullptr;
    for (LazyColumn* list : page->findChildren<LazyColumn*>()) {
        if (list->isVisible() && list->count() > 0 && !list->keyOf(0).isEmpty() &&
            (!best || list->count() > best->count()))
            best = list;
    }
    return best;
}

QString keptPlaceFocusedKey();

QString keptPlaceWhere() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("no focus");
    return QString::fromLatin1(focus->metaObject()->className()) + QStringLiteral(" \"") +
           focus->accessibleName() + QStringLiteral("\" in row ") + keptPlaceFocusedKey();
}

// The key of the list row holding the focus; empty when the focus is in none.
QString keptPlaceFocusedKey() {
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus ? focus->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* list = qobject_cast<LazyColumn*>(w)) {
            const int row = list->rowOf(focus);
            return row >= 0 ? list->keyOf(row) : QString();
        }
    }
    return {};
}

bool keptPlaceChoose(QWidget* page, const QString& label) {
    for (Chip* chip : page->findChildren<Chip*>()) {
        if (chip->label() == label && chip->isVisible()) {
            chip->setFocus(Qt::TabFocusReason);
            QTest::keyClick(chip, Qt::Key_Space);
            return true;
        }
    }
    return false;
}

} // namespace

class TestKeptPlace final : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_worlds.clear(); }

    void aReloadKeepsTheRow_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("chip");
        QTest::newRow("loans under All") << 1280 << "/money?tab=loans"
                                         << "All";
        QTest::newRow("applications") << 1280 << "/money?tab=applications"
                                      << "";
        QTest::newRow("members at 420 wide") << 420 << "/members"
                                             << "";
        QTest::newRow("claims") << 1280 << "/group?tab=welfare"
                                << "";
        QTest::newRow("meetings") << 1280 << "/group?tab=meetings"
                                  << "";
    }
    void aReloadKeepsTheRow() {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(QString, chip);
        RoutedWorld* w = world(width);
        QVERIFY(w);
        w->go(location);
        QWidget* page = w->router->currentPage();
        if (!chip.isEmpty()) {
            QVERIFY(keptPlaceChoose(page, chip));
            ScreenHarness::settle(10);
        }
        LazyColumn* list = nullptr;
        QVERIFY(waitUntil([&] { return (list = keptPlaceList(page)) && list->builtCount() > 0; }));
        // A row a few down that holds a control (a decided application has none).
        int row = std::min(6, list->count() - 1);
        while (row + 1 < list->count() && TabStop::stopsOf(list->ensureBuilt(row)).isEmpty())
            ++row;
        const QString key = list->keyOf(row);
        list->focusRow(row);
        QVERIFY2(waitUntil([&] { return keptPlaceFocusedKey() == key; }),
                 qPrintable(key + QStringLiteral(": ") + keptPlaceWhere()));

        refreshChama(w->container());
        ScreenHarness::settle(20);
        QVERIFY2(waitUntil([&] { return keptPlaceFocusedKey() == key && focusFault(false).isEmpty(); }),
                 qPrintable(key + QStringLiteral(": ") + keptPlaceFocusedKey() + QStringLiteral(" ") +
                            focusFault(false)));
        QVERIFY2(focusFault(true).isEmpty(), qPrintable(focusFault(true)));
    }

    // A loan opened from the list by keys, a repayment recorded on it, then Back: the loans list
    // (reloaded meanwhile) shows that loan, with the focus on it.
    void backFromALoanAfterARepaymentShowsIt() {
        RoutedWorld* w = world(1280);
        QVERIFY(w);
        w->go(QStringLiteral("/money?tab=loans"));
        QWidget* page = w->router->currentPage();
        LazyColumn* list = nullptr;
        QVERIFY(waitUntil([&] { return (list = keptPlaceList(page)) && list->builtCount() > 0; }));
        const int row = std::min(9, list->count() - 1);
        const QString key = list->keyOf(row);
        list->focusRow(row);
        QVERIFY2(waitUntil([&] { return keptPlaceFocusedKey() == key; }),
                 qPrintable(key + QStringLiteral(": ") + keptPlaceWhere()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return w->router->currentPage() != page; }));
        const qint64 id = key.section(QLatin1Char(':'), 1).toLongLong();
        std::shared_ptr<ChamaRepository> repository = w->container().read(repositoryProvider);
        RepaymentInput input;
        input.amount = 100;
        input.paidOn = QDate(2026, 6, 15);
        QVERIFY(await(repository->repay(id, input)).ok());
        refreshChama(w->container());
        ScreenHarness::settle(20);
        w->router->pop();
        QVERIFY2(waitUntil([&] { return keptPlaceFocusedKey() == key && focusFault(false).isEmpty(); }),
                 qPrintable(key + QStringLiteral(": ") + keptPlaceFocusedKey() + QStringLiteral(" ") +
                            focusFault(false)));
        QVERIFY2(focusFault(true).isEmpty(), qPrintable(focusFault(true)));
    }

private:
    RoutedWorld* world(int width) { return m_worlds.at(width); }

    LargeGroupWorlds m_worlds;
};

QTEST_MAIN(TestKeptPlace)
#include "TestKeptPlace.moc"
