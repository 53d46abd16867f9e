#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "support/ui/WhollyInView.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FocusPlace.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

namespace {

// What a rebuilt column holds: the cards "A" and "B" with their buttons, or fewer of them.
enum class PlaceContent { Both, BWithoutReject, OnlyA };

QPushButton* placeButton(const QString& text, const QString& key = {}) {
    auto* button = new QPushButton(text);
    if (!key.isEmpty())
        FocusKey::set(button, key);
    return button;
}

// A card keyed "card:<name>" with an "approve" button keyed "card:<name>:approve" and, unless
// left out, an unkeyed "Reject" button after it.
QWidget* placeCard(const QString& name, bool reject) {
    auto* card = new QWidget();
    FocusKey::set(card, QStringLiteral("card:") + name);
    auto* layout = new QVBoxLayout(card);
    layout->addWidget(
        placeButton(name + QStringLiteral(" approve"), QStringLiteral("card:%1:approve").arg(name)));
    if (reject)
        layout->addWidget(placeButton(name + QStringLiteral(" reject")));
    else
        layout->addWidget(placeButton(name + QStringLiteral(" disburse")));
    return card;
}

// A page of a stack: its heading, a search button, then a column rebuilt under the focus.
struct PlaceWorld {
    QStackedWidget stack;
    QWidget* page = nullptr;
    TextLabel* heading = nullptr;
    QPushButton* search = nullptr;
    ScrollColumn* column = nullptr;
    QPointer<QPushButton> kept; // a control a rebuild takes over

    PlaceWorld() {
        page = new QWidget();
        auto* layout = new QVBoxLayout(page);
        heading = new TextLabel(QStringLiteral("Members"), TextStyle::TitleLarge);
        heading->setHeading(true);
        layout->addWidget(heading);
        search = placeButton(QStringLiteral("Search"));
        layout->addWidget(search);
        column = new ScrollColumn(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        layout->addWidget(column, 1);
        stack.addWidget(new QWidget());
        stack.addWidget(page);
        stack.setCurrentWidget(page);
        kept = placeButton(QStringLiteral("Kept"));
        rebuild(PlaceContent::Both);
        stack.resize(360, 480);
        stack.show();
        stack.activateWindow();
    }

    void rebuild(PlaceContent content) {
        column->replaceColumn([this, content](QVBoxLayout* rows) {
            rows->addWidget(kept);
            rows->addWidget(placeCard(QStringLiteral("A"), true));
            if (content != PlaceContent::OnlyA)
                rows->addWidget(placeCard(QStringLiteral("B"), content == PlaceContent::Both));
            rows->addStretch(1);
        });
    }

    QPushButton* button(const QString& text) const {
        for (QPushButton* b : column->widget()->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return text == search->text() ? search : nullptr;
    }
};

} // namespace

class TestFocusPlace final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    // A column rebuilt under the focused control: focus goes to the same control, else its
    // counterpart by key, else the control at the same place in its keyed card, else the page's
    // heading; focus outside the column is left alone.
    void focusKeepsItsPlaceAcrossARebuild_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("lands");
        QTest::addColumn<bool>("sameWidget");
        QTest::newRow("same control") << "Kept" << int(PlaceContent::Both) << "Kept" << true;
        QTest::newRow("counterpart by key") << "B approve" << int(PlaceContent::Both) << "B approve" << false;
        QTest::newRow("unkeyed, by its place")
            << "B reject" << int(PlaceContent::Both) << "B reject" << false;
        QTest::newRow("nearest of its card")
            << "B reject" << int(PlaceContent::BWithoutReject) << "B disburse" << false;
        QTest::newRow("heading") << "B approve" << int(PlaceContent::OnlyA) << "Members" << false;
        QTest::newRow("outside the column") << "Search" << int(PlaceContent::OnlyA) << "Search" << true;
    }
    void focusKeepsItsPlaceAcrossARebuild() {
        QFETCH(QString, focused);
        QFETCH(int, content);
        QFETCH(QString, lands);
        QFETCH(bool, sameWidget);
        PlaceWorld world;
        QVERIFY(QTest::qWaitForWindowActive(&world.stack, vorimo::test::waitLimitMs()));
        QPointer<QPushButton> before = world.button(focused);
        QVERIFY(before);
        before->setFocus();
        QCOMPARE(QApplication::focusWidget(), before.data());

        world.rebuild(static_cast<PlaceContent>(content));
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
    }

    // A keyed row of a lazy list, far down and let go meanwhile, is built again to take focus
    // after the column holding it is rebuilt, once the new list has been laid out.
    void aRowNotBuiltYetIsBuiltToTakeFocus() {
        QStackedWidget stack;
        auto* column = new ScrollColumn(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        stack.addWidget(column);
        LazyColumn* list = nullptr;
        const auto fill = [&list](QVBoxLayout* rows) {
            list = new LazyColumn(
                300,
                [](int i) {
                    auto* row = new QWidget();
                    auto* layout = new QVBoxLayout(row);
                    layout->setContentsMargins(0, 0, 0, 0);
                    auto* button = new QPushButton(QStringLiteral("Row %1").arg(i));
                    button->setFixedHeight(36);
                    layout->addWidget(button);
                    return row;
                },
                36, 4);
            list->setRowKeys([](int i) { return QStringLiteral("row:%1").arg(i); });
            rows->addWidget(list);
        };
        column->replaceColumn(fill);
        stack.resize(320, 300);
        stack.show();
        stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stack, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->builtCount() > 0);
        list->scrollToRow(250);
        auto* row = list->rowAt(250);
        QVERIFY(row);
        row->findChild<QPushButton*>()->setFocus();

        column->replaceColumn(fill);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VORIMO_TRY_VERIFY(list->rowAt(250) && list->rowAt(250)->isAncestorOf(QApplication::focusWidget()));
        QWidget* now = QApplication::focusWidget();
        QCOMPARE(qobject_cast<QPushButton*>(now)->text(), QStringLiteral("Row 250"));
        QVERIFY(now->isVisible());
        QVERIFY(test::whollyInView(*column, *now));
    }
};

QTEST_MAIN(TestFocusPlace)
#include "TestFocusPlace.moc"
