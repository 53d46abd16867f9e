#include "support/ui/ViewTestSupport.h"

#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextField.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

QAccessibleInterface* face(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

std::unique_ptr<QWidget> make(const QString& kind) {
    if (kind == QLatin1String("button"))
        return std::make_unique<Button>(Button::Kind::Filled, QStringLiteral("Save"));
    if (kind == QLatin1String("icon button")) {
        auto button = std::make_unique<IconButton>(Icon::named("refresh"));
        button->setAccessibleName(QStringLiteral("Refresh"));
        return button;
    }
    if (kind == QLatin1String("chip"))
        return std::make_unique<Chip>(QStringLiteral("Paid"));
    if (kind == QLatin1String("switch")) {
        auto toggle = std::make_unique<Switch>();
        toggle->setAccessibleName(QStringLiteral("Dark theme"));
        return toggle;
    }
    if (kind.startsWith(QLatin1String("list row"))) {
        auto row = std::make_unique<ListRow>(QStringLiteral("Esther Wanjiru"), QStringLiteral("M005"));
        row->setInteractive(kind.endsWith(QLatin1String("tappable")));
        return row;
    }
    if (kind == QLatin1String("surface")) {
        // A tappable block nobody named is named by the text it shows.
        auto surface = std::make_unique<TapSurface>();
        auto* column = new QVBoxLayout(surface.get());
        column->addWidget(new QLabel(QStringLiteral("Savings")));
        column->addWidget(new QLabel(QStringLiteral("KES 12,000")));
        return surface;
    }
    auto surface = std::make_unique<TapSurface>();
    surface->setInteractive(false);
    surface->setAccessibleName(QStringLiteral("Card"));
    return surface;
}

} // namespace

class TestKitAccessibility final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    void rolesNamesAndActions_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("actions");
        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        QTest::newRow("button") << "button" << int(QAccessible::Button) << "Save" << QStringList{press};
        QTest::newRow("icon button") << "icon button" << int(QAccessible::Button) << "Refresh"
                                     << QStringList{press};
        QTest::newRow("chip") << "chip" << int(QAccessible::CheckBox) << "Paid" << QStringList{toggle, press};
        QTest::newRow("switch") << "switch" << int(QAccessible::CheckBox) << "Dark theme"
                                << QStringList{toggle, press};
        QTest::newRow("list row") << "list row" << int(QAccessible::ListItem) << "Esther Wanjiru"
                                  << QStringList{};
        QTest::newRow("tappable list row")
            << "list row, tappable" << int(QAccessible::ListItem) << "Esther Wanjiru" << QStringList{press};
        QTest::newRow("tappable surface")
            << "surface" << int(QAccessible::Button) << "Savings KES 12,000" << QStringList{press};
        QTest::newRow("surface without action")
            << "inert" << int(QAccessible::Grouping) << "Card" << QStringList{};
    }
    void rolesNamesAndActions() {
        QFETCH(QString, kind);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QStringList, actions);
        std::unique_ptr<QWidget> widget = make(kind);
        QAccessibleInterface* iface = face(widget.get());
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QAccessibleActionInterface* act = iface->actionInterface();
        QVERIFY(act);
        QCOMPARE(act->actionNames(), actions);
    }

    void pressClicksAndToggleToggles() {
        Button button(Button::Kind::Filled, QStringLiteral("Save"));
        QSignalSpy clicked(&button, &Button::clicked);
        face(&button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);

        Chip chip(QStringLiteral("Paid"));
        QAccessibleInterface* chipFace = face(&chip);
        QVERIFY(!chipFace->state().checked);
        QVERIFY(chipFace->state().checkable);
        chipFace->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(chip.isSelected());
        QVERIFY(chipFace->state().checked);

        Switch toggle;
        face(&toggle)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(toggle.isChecked());
        QVERIFY(face(&toggle)->state().checked);
    }

    // A busy or disabled control offers nothing to press, and pressing it anyway does nothing.
    void aControlThatCannotActOffersNoAction() {
        Button button(Button::Kind::Filled, QStringLiteral("Save"));
        QSignalSpy clicked(&button, &Button::clicked);
        button.setBusy(true);
        QAccessibleInterface* iface = face(&button);
        QVERIFY(iface->state().busy);
        QVERIFY(iface->actionInterface()->actionNames().isEmpty());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        button.setBusy(false);
        button.setEnabled(false);
        QVERIFY(iface->state().disabled);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 0);
    }

    void aListRowIsDescribedByItsSubtitle() {
        ListRow row(QStringLiteral("Esther Wanjiru"), QStringLiteral("M005"));
        QCOMPARE(face(&row)->text(QAccessible::Description), QStringLiteral("M005"));
    }

    void aTextFieldIsEditableTextNamedByItsLabel() {
        TextField field(QStringLiteral("Member number"));
        field.setText(QStringLiteral("M005"));
        field.setHelperText(QStringLiteral("As on the card"));
        QAccessibleInterface* iface = face(&field);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Member number"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("M005"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("As on the card"));
        QVERIFY(iface->state().editable);
        field.setErrorText(QStringLiteral("Enter your member number"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Enter your member number"));
        QVERIFY(iface->state().invalid);
        // The editor inside carries the same name.
        QCOMPARE(face(field.editor())->text(QAccessible::Name), QStringLiteral("Member number"));
    }

    void aPasswordIsNeverReadOut() {
        TextField field(QStringLiteral("Password"));
        field.setPassword(true);
        field.setText(QStringLiteral("Secret123"));
        field.setTextVisible(true);
        QAccessibleInterface* iface = face(&field);
        QCOMPARE(iface->text(QAccessible::Value), QString());
        QVERIFY(iface->state().passwordEdit);
    }
};

QTEST_MAIN(TestKitAccessibility)
#include "TestKitAccessibility.moc"
