#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/SelectField.h"
#include "ui/theme/AppTheme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace vorimo;

namespace {

// The mean colour of `box` in `image`.
QColor meanColourIn(const QImage& image, const QRect& box) {
    qint64 r = 0;
    qint64 g = 0;
    qint64 b = 0;
    qint64 n = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    if (n == 0)
        return {};
    return QColor(int(r / n), int(g / n), int(b / n));
}

int colourDistance(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// A field in `window` choosing among three members (values 5, 7 and 11), holding `value`.
SelectField* threeMembersField(QWidget& window, const QVariant& value) {
    window.resize(360, 200);
    auto* field = new SelectField(QStringLiteral("Member"), &window);
    field->setGeometry(10, 10, 320, 90);
    field->setItems({{QStringLiteral("Esther Wanjiru"), 5},
                     {QStringLiteral("Peter Otieno"), 7},
                     {QStringLiteral("Kevin Omondi"), 11}});
    field->setValue(value);
    return field;
}

// Where the keys of an open list go: the focused widget inside its popup, else the list.
QWidget* keysOfTheList(QComboBox* combo) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* popup = combo->view()->window();
    return focus && (focus == popup || popup->isAncestorOf(focus)) ? focus : combo->view();
}

} // namespace

class TestSelectFieldKeys final : public QObject {
    Q_OBJECT

private slots:
    void init() { AppTheme::apply(*qApp, AppTheme::light()); }

    // Enter opens a select field as Space does, and the open list draws its current row from the
    // start: the chosen item, else the first. Down goes on from the row drawn, and Enter in the
    // list chooses the row it shows.
    void enterOpensTheListOnADrawnCurrentRow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("afterDown");
        QTest::newRow("Return, nothing chosen") << int(Qt::Key_Return) << QVariant() << 0 << 1;
        QTest::newRow("Enter, nothing chosen") << int(Qt::Key_Enter) << QVariant() << 0 << 1;
        QTest::newRow("Return, a value no item holds") << int(Qt::Key_Return) << QVariant(99) << 0 << 1;
        QTest::newRow("Return, the second chosen") << int(Qt::Key_Return) << QVariant(7) << 1 << 2;
        QTest::newRow("Space, nothing chosen") << int(Qt::Key_Space) << QVariant() << 0 << 1;
    }
    void enterOpensTheListOnADrawnCurrentRow() {
        QFETCH(int, key);
        QFETCH(QVariant, value);
        QFETCH(int, current);
        QFETCH(int, afterDown);
        QWidget window;
        SelectField* field = threeMembersField(window, value);
        QSignalSpy chosen(field, &SelectField::chosen);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        QComboBox* combo = field->comboBox();
        combo->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), combo);

        QTest::keyClick(combo, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QAbstractItemView* list = combo->view();
        VORIMO_TRY_VERIFY(list->isVisible());
        QCOMPARE(list->currentIndex().row(), current);
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        // Drawn: the current row stands out from the rows around it.
        const auto drawnApart = [list](int row) {
            const QImage look = list->viewport()->grab().toImage();
            const QColor at = meanColourIn(look, list->visualRect(list->model()->index(row, 0)));
            for (int other = 0; other < list->model()->rowCount(); ++other) {
                if (other == row)
                    continue;
                const QColor beside = meanColourIn(look, list->visualRect(list->model()->index(other, 0)));
                if (colourDistance(at, beside) < 30)
                    return false;
            }
            return true;
        };
        QVERIFY(drawnApart(current));
        QCOMPARE(chosen.count(), 0);

        QTest::keyClick(keysOfTheList(combo), Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), afterDown);
        QVERIFY(drawnApart(afterDown));
        QTest::keyClick(keysOfTheList(combo), Qt::Key_Return);
        VORIMO_TRY_VERIFY(!list->isVisible());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(field->value(), field->itemValue(afterDown));
        QCOMPARE(field->currentText(), field->itemText(afterDown));
    }

    // A closed field changes its value by no key: each key that stepped it (the arrows, Page Up
    // and Down, Home, End, a letter) opens the list instead, on the chosen row or else the first
    // (a letter goes on to the list's search), and the value stays until a row is chosen in it.
    void aKeyOnAClosedFieldOpensTheListAndKeepsTheValue_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("current");
        QTest::newRow("Down, nothing chosen") << int(Qt::Key_Down) << QVariant() << 0;
        QTest::newRow("Down, the second chosen") << int(Qt::Key_Down) << QVariant(7) << 1;
        QTest::newRow("Up, nothing chosen") << int(Qt::Key_Up) << QVariant() << 0;
        QTest::newRow("Up, the second chosen") << int(Qt::Key_Up) << QVariant(7) << 1;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << QVariant(7) << 1;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << QVariant(7) << 1;
        QTest::newRow("Home") << int(Qt::Key_Home) << QVariant(7) << 1;
        QTest::newRow("End") << int(Qt::Key_End) << QVariant(7) << 1;
        QTest::newRow("a letter") << int(Qt::Key_K) << QVariant(5) << 2;
    }
    void aKeyOnAClosedFieldOpensTheListAndKeepsTheValue() {
        QFETCH(int, key);
        QFETCH(QVariant, value);
        QFETCH(int, current);
        QWidget window;
        SelectField* field = threeMembersField(window, value);
        const QString shown = field->currentText();
        QSignalSpy chosen(field, &SelectField::chosen);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        QComboBox* combo = field->comboBox();
        combo->setFocus(Qt::TabFocusReason);

        QTest::keyClick(combo, Qt::Key(key));
        QAbstractItemView* list = combo->view();
        VORIMO_TRY_VERIFY(list->isVisible());
        QCOMPARE(list->currentIndex().row(), current);
        QCOMPARE(field->value(), value);
        QCOMPARE(field->currentText(), shown);
        QCOMPARE(chosen.count(), 0);
        // Left without a choice: the value is the one it was.
        QTest::keyClick(keysOfTheList(combo), Qt::Key_Escape);
        VORIMO_TRY_VERIFY(!list->isVisible());
        QCOMPARE(field->value(), value);
        QCOMPARE(field->currentText(), shown);
        QCOMPARE(chosen.count(), 0);
    }

    // The wheel over a closed field scrolls what is around it and never changes the choice.
    void theWheelOverAClosedFieldKeepsTheValue() {
        QWidget window;
        window.resize(360, 200);
        auto* field = new SelectField(QStringLiteral("Member"), &window);
        field->setGeometry(10, 10, 320, 90);
        field->setItems({{QStringLiteral("Esther Wanjiru"), 5}, {QStringLiteral("Peter Otieno"), 7}});
        field->setValue(5);
        QSignalSpy chosen(field, &SelectField::chosen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, test::waitLimitMs()));
        QComboBox* combo = field->comboBox();
        for (const int delta : {-120, 120, -120}) {
            const QPointF at = combo->rect().center();
            QWheelEvent turn(at, combo->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &turn);
            QVERIFY(!turn.isAccepted());
        }
        QCOMPARE(field->value(), QVariant(5));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(chosen.count(), 0);
    }

    // Pictures of a list opened by Enter with nothing chosen, its first row drawn current, for a look.
    void theOpenListsLook_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theOpenListsLook() {
        QFETCH(bool, dark);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        QWidget window;
        window.resize(360, 120);
        auto* field = new SelectField(QStringLiteral("Member"), &window);
        field->setGeometry(10, 10, 320, 90);
        field->setItems({{QStringLiteral("Esther Wanjiru  ·  M005"), 5},
                         {QStringLiteral("Peter Otieno  ·  M007"), 7},
                         {QStringLiteral("Kevin Omondi  ·  M011"), 11}});
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        field->comboBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field->comboBox(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(field->comboBox()->view()->isVisible());
        const QString name =
            QStringLiteral("select-field-open-") + (dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(field->comboBox()->view()->window()->grab().save(test::screenshotPath(name)));
        QVERIFY(window.grab().save(test::screenshotPath(name + QStringLiteral("-field"))));
    }

    // Enter with the list open chooses; on a closed field it opens the list and chooses nothing,
    // and it does not reach the form around the field.
    void enterOnAClosedFieldReachesNothingAround() {
        QWidget window;
        auto* field = new SelectField(QStringLiteral("Member"), &window);
        field->setItems({{QStringLiteral("Esther Wanjiru"), 5}});
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        field->comboBox()->setFocus(Qt::TabFocusReason);
        QSignalSpy chosen(field, &SelectField::chosen);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field->comboBox(), &press);
        QVERIFY(press.isAccepted());
        VORIMO_TRY_VERIFY(field->comboBox()->view()->isVisible());
        QCOMPARE(chosen.count(), 0);
        QTest::keyClick(keysOfTheList(field->comboBox()), Qt::Key_Escape);
        VORIMO_TRY_VERIFY(!field->comboBox()->view()->isVisible());
        QCOMPARE(chosen.count(), 0);
        QVERIFY(!field->value().isValid());
    }
};

QTEST_MAIN(TestSelectFieldKeys)
#include "TestSelectFieldKeys.moc"
