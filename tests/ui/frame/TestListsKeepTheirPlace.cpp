// The long lists of the benchmarks' large group keep the keyboard user's place across a reload
// that builds them anew (a record of the list changed elsewhere): the focus is back on the same
// row's same control, shown in the view, however far down the list it was. Their page keys move
// the focus with the view.

#include "support/WaitLimit.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/WhollyInView.h"

#include "session/providers/DataProviders.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FocusKey.h"
#include "ui/layout/LazyColumn.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kPlaceOfficer = QStringLiteral("place.officer");

// The longest list shown now; a replaced one may wait for deletion beside it.
LazyColumn* placeLongestList(QWidget& frame) {
    LazyColumn* longest = nullptr;
    for (LazyColumn* list : frame.findChildren<LazyColumn*>()) {
        if (list->isVisible() && (!longest || list->count() > longest->count()))
            longest = list;
    }
    return longest;
}

// The scroll area whose view holds `widget`.
QAbstractScrollArea* placeAreaOf(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return area;
    }
    return nullptr;
}

bool placeFocusInView() {
    QWidget* focus = QApplication::focusWidget();
    QAbstractScrollArea* area = placeAreaOf(focus);
    return area && focusWhollyInView(*area);
}

} // namespace

class TestListsKeepTheirPlace final : public QObject {
    Q_OBJECT

private slots:
    void aReloadKeepsTheRowInFocus_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::newRow("loans under All") << "/money?tab=loans"
                                         << "All" << 1280 << "loans"
                                         << "code"
                                         << "L-000007"
                                         << "notes";
        QTest::newRow("applications") << "/money?tab=applications"
                                      << "" << 1280 << "loanApplications"
                                      << "code"
                                      << "LA-000007"
                                      << "purpose";
        QTest::newRow("members at 420 wide") << "/members"
                                             << "" << 420 << "members"
                                             << "memberNumber"
                                             << "M0007"
                                             << "phone";
        QTest::newRow("claims") << "/group?tab=welfare"
                                << "" << 1280 << "welfareClaims"
                                << "code"
                                << "WC-000007"
                                << "description";
        QTest::newRow("meetings") << "/group?tab=meetings"
                                  << "" << 1280 << "meetings"
                                  << "code"
                                  << "MT-000007"
                                  << "venue";
    }
    void aReloadKeepsTheRowInFocus() {
        QFETCH(QString, location);
        QFETCH(QString, chip);
        QFETCH(int, width);
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(QString, column);
        RoutedWorldOptions options;
        options.size = QSize(width, 800);
        options.setUp = [](GroupFixture& group) {
            generateLargeGroup(group);
            group.login(kPlaceOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt,
                        kGroupPassword);
        };
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(kPlaceOfficer));
        w.go(location);
        ScreenHarness::settle();
        if (!chip.isEmpty()) {
            Chip* filter = nullptr;
            VORIMO_TRY_VERIFY((filter = w.h().find<Chip>(chip)) != nullptr);
            QTest::mouseClick(filter, Qt::LeftButton);
            ScreenHarness::settle();
        }
        LazyColumn* list = nullptr;
        VORIMO_TRY_VERIFY((list = placeLongestList(w.h().frame())) && list->count() > 40 &&
                          list->builtCount() > 0);
        // A row far down the list, its control focused as a Tab to it would (in a list of cards
        // mostly decided, the card's figures).
        const int far = list->count() > 400 ? 300 : list->count() - 5;
        list->focusRow(far, {}, Qt::TabFocusReason);
        VORIMO_TRY_VERIFY(list->rowOf(QApplication::focusWidget()) >= 0);
        const QString rowKey = list->keyOf(list->rowOf(QApplication::focusWidget()));
        const QString control = FocusKey::of(QApplication::focusWidget());
        QVERIFY(placeFocusInView());

        QVERIFY(w.group->store().update(table, keyColumn, key,
                                        {{column, QStringLiteral("Changed elsewhere")}}) == 1);
        refreshChama(w.container());
        VORIMO_TRY_VERIFY(placeLongestList(w.h().frame()) != list);
        LazyColumn* again = placeLongestList(w.h().frame());
        ScreenHarness::settle();
        VORIMO_TRY_VERIFY(again->rowOf(QApplication::focusWidget()) >= 0);
        QCOMPARE(again->keyOf(again->rowOf(QApplication::focusWidget())), rowKey);
        QCOMPARE(FocusKey::of(QApplication::focusWidget()), control);
        QVERIFY(placeFocusInView());
    }

    // On the loans under "All" (thousands of tiles), Page Down and Page Up move the focus with
    // the view, End and Home to the last and first loans; the tile taking the focus is always
    // wholly in view.
    void pageKeysMoveTheFocusDownTheLoans() {
        RoutedWorldOptions options;
        options.size = QSize(420, 860);
        options.setUp = [](GroupFixture& group) {
            generateLargeGroup(group);
            group.login(kPlaceOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt,
                        kGroupPassword);
        };
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(kPlaceOfficer));
        w.go(QStringLiteral("/money?tab=loans"));
        ScreenHarness::settle();
        Chip* all = nullptr;
        VORIMO_TRY_VERIFY((all = w.h().find<Chip>(QStringLiteral("All"))) != nullptr);
        QTest::mouseClick(all, Qt::LeftButton);
        LazyColumn* list = nullptr;
        VORIMO_TRY_VERIFY((list = placeLongestList(w.h().frame())) && list->count() > 1000 &&
                          list->builtCount() > 0);
        const auto row = [list] { return list->rowOf(QApplication::focusWidget()); };
        list->focusRow(0, {}, Qt::TabFocusReason);
        QCOMPARE(row(), 0);
        int was = 0;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            QVERIFY2(row() > was + 1, qPrintable(QStringLiteral("%1 after %2").arg(row()).arg(was)));
            QVERIFY(placeFocusInView());
            was = row();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QVERIFY(row() < was && row() > 0);
        QVERIFY(placeFocusInView());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(row(), list->count() - 1);
        // The page's scroll range grows to the rows measured on the way once its layout runs.
        VORIMO_TRY_VERIFY(placeFocusInView());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(row(), 0);
        QVERIFY(placeFocusInView());
    }
};

QTEST_MAIN(TestListsKeepTheirPlace)
#include "TestListsKeepTheirPlace.moc"
