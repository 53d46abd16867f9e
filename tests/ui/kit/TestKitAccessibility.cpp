#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ChooseByKeys.h"
#include "support/ui/ScreenReaderListening.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/blocks/PillTab.h"
#include "ui/kit/Button.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/Chip.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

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

    // The editor, which takes focus, is the field's one piece of editable text: it carries the
    // label, the text and the message; the box around it is an unnamed grouping.
    void aTextFieldIsEditableTextNamedByItsLabel() {
        TextField field(QStringLiteral("Member number"));
        field.setText(QStringLiteral("M005"));
        field.setHelperText(QStringLiteral("As on the card"));
        QCOMPARE(field.focusProxy(), field.editor());
        QAccessibleInterface* iface = face(field.editor());
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Member number"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("M005"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("As on the card"));
        QVERIFY(iface->state().editable);
        field.setErrorText(QStringLiteral("Enter your member number"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Enter your member number"));
        // Qt's invalid bit means "defunct" to an AT-SPI reader, which then drops the node.
        QVERIFY(!iface->state().invalid);
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, 4), QStringLiteral("M005"));
        field.setErrorText(QString());
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("As on the card"));

        QAccessibleInterface* box = face(&field);
        QCOMPARE(box->role(), QAccessible::Grouping);
        QCOMPARE(box->text(QAccessible::Name), QString());
        // One editable node per field.
        int editable = 0;
        for (int i = 0; i < box->childCount(); ++i)
            editable += box->child(i)->role() == QAccessible::EditableText ? 1 : 0;
        QCOMPARE(editable + (box->role() == QAccessible::EditableText ? 1 : 0), 1);
    }

    // A new message is told on the editor as a new description, never as an invalid state (a
    // defunct node to an AT-SPI reader).
    void aFieldsMessageIsToldOnItsEditor() {
        TextField field(QStringLiteral("Amount"));
        test::AccessibleEventLog log;
        field.setErrorText(QStringLiteral("Enter an amount above zero"));
        QVERIFY(
            log.has(QAccessible::DescriptionChanged, QAccessible::EditableText, QStringLiteral("Amount")));
        for (const test::AccessibleEventRecord& e : log.ofType(QAccessible::StateChanged))
            QVERIFY(!e.changed.invalid);
    }

    void aPasswordIsNeverReadOut() {
        TextField field(QStringLiteral("Password"));
        field.setPassword(true);
        field.setText(QStringLiteral("Secret123"));
        QAccessibleInterface* iface = face(field.editor());
        QVERIFY(iface->state().passwordEdit);
        QCOMPARE(iface->text(QAccessible::Value), QString());
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 9);
        QVERIFY(!text->text(0, 9).contains(QStringLiteral("Secret")));
        QVERIFY(!text->text(0, 9).contains(QLatin1Char('S')));
        field.setTextVisible(true);
        QCOMPARE(iface->text(QAccessible::Value), QString());
        QCOMPARE(face(&field)->text(QAccessible::Value), QString());
    }

    // Typed, deleted or replaced, a hidden password goes out only as masking characters.
    void aHiddenPasswordNeverLeavesInAnEvent() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TextField(QStringLiteral("Password"));
        field->setPassword(true);
        layout->addWidget(field);
        window.show();
        test::AccessibleEventLog log;
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("Secret123"));
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        QTest::keyClick(field->editor(), Qt::Key_Home);
        QTest::keyClick(field->editor(), Qt::Key_Delete);
        field->setText(QStringLiteral("Other456"));
        QCOMPARE(field->text(), QStringLiteral("Other456"));
        const QList<test::AccessibleEventRecord> inserted = log.ofType(QAccessible::TextInserted);
        QVERIFY(inserted.size() >= 9);
        QVERIFY(!log.ofType(QAccessible::TextRemoved).isEmpty());
        // No character of either in a text event, and neither in a node's name.
        for (const test::AccessibleEventRecord& e : log.events()) {
            for (const QChar c : QStringLiteral("Secret123Other456"))
                QVERIFY2(!e.text.contains(c), qPrintable(e.text));
            QVERIFY2(!e.name.contains(QStringLiteral("Secret")) && !e.name.contains(QStringLiteral("Other")),
                     qPrintable(e.name));
        }
        // Shown, the text is what the screen shows.
        field->setTextVisible(true);
        log.clear();
        QTest::keyClicks(field->editor(), QStringLiteral("x"));
        QVERIFY(log.everything().contains(QStringLiteral("x")));
    }

    // The eye is a Tab stop after the text and a toggle whose checked state says the text shows.
    void theEyeIsAToggleInTheTabOrder() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new TextField(QStringLiteral("Password"));
        field->setPassword(true);
        auto* after = new TextField(QStringLiteral("Next"));
        layout->addWidget(field);
        layout->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, vorimo::test::waitLimitMs()));
        field->editor()->setFocus();
        QTest::keyClick(field->editor(), Qt::Key_Tab);
        QWidget* eye = field->eyeButton();
        QCOMPARE(QApplication::focusWidget(), eye);
        QAccessibleInterface* iface = face(eye);
        QCOMPARE(iface->role(), QAccessible::CheckBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Show password"));
        QVERIFY(iface->state().checkable);
        QVERIFY(!iface->state().checked);
        test::AccessibleEventLog log;
        iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(field->isTextVisible());
        QVERIFY(iface->state().checked);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Show password"));
        QCOMPARE(eye->toolTip(), QStringLiteral("Hide password"));
        QVERIFY(log.has(QAccessible::StateChanged, QAccessible::CheckBox, QStringLiteral("Show password")));
        QTest::keyClick(eye, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after->editor());
    }

    // Toggling a chip, a switch or a check box tells screen readers; so does a button's busy state.
    void stateChangesAreTold_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("chip") << "chip";
        QTest::newRow("switch") << "switch";
        QTest::newRow("check box") << "check box";
    }
    void stateChangesAreTold() {
        QFETCH(QString, kind);
        std::unique_ptr<TapSurface> control;
        if (kind == QLatin1String("chip"))
            control = std::make_unique<Chip>(QStringLiteral("Paid"));
        else if (kind == QLatin1String("switch"))
            control = std::make_unique<Switch>();
        else
            control = std::make_unique<CheckBox>();
        control->setAccessibleName(QStringLiteral("Paid"));
        test::AccessibleEventLog log;
        QTest::mouseClick(control.get(), Qt::LeftButton);
        const QList<test::AccessibleEventRecord> told = log.ofType(QAccessible::StateChanged);
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().changed.checked);
        QCOMPARE(told.first().role, QAccessible::CheckBox);
        QVERIFY(face(control.get())->state().checked);
    }

    void aBusyButtonTellsItIsBusy() {
        Button button(Button::Kind::Filled, QStringLiteral("Save"));
        test::AccessibleEventLog log;
        button.setBusy(true);
        const QList<test::AccessibleEventRecord> told = log.ofType(QAccessible::StateChanged);
        QVERIFY(!told.isEmpty());
        QVERIFY(told.first().changed.busy);
        QVERIFY(face(&button)->state().busy);
    }

    // A chip that is no choice (a count shown beside others) is a label.
    void aCountChipIsALabel() {
        Chip count(QStringLiteral("Members 12"));
        count.setInteractive(false);
        QAccessibleInterface* iface = face(&count);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Members 12"));
        QVERIFY(!iface->state().checkable);
        QVERIFY(iface->actionInterface()->actionNames().isEmpty());
    }

    // Names are one line; a card that only holds texts leaves each text its own node.
    void namesAreOneLineAndInertCardsAreNotNamedByTheirTexts() {
        TapSurface action;
        action.setAccessibleName(QStringLiteral("Record\nsavings"));
        QCOMPARE(face(&action)->text(QAccessible::Name), QStringLiteral("Record savings"));

        TapSurface card;
        card.setInteractive(false);
        auto* column = new QVBoxLayout(&card);
        column->addWidget(new TextLabel(QStringLiteral("Savings"), TextStyle::BodySmall));
        column->addWidget(new TextLabel(QStringLiteral("KES 12,000"), TextStyle::BodyLarge));
        QCOMPARE(face(&card)->text(QAccessible::Name), QString());
        QCOMPARE(face(&card)->role(), QAccessible::Grouping);
    }

    // A reading stop is a Tab stop read by its reading alone: a filler to AT-SPI, whose role orca
    // leaves unsaid (a label's it says after the text, "label.", a paragraph's "read only"),
    // named by what it reads, focusable.
    void aReadingStopIsReadAlone() {
        ReadingStop stop(new TextLabel(QStringLiteral("Balance KES 10,700"), TextStyle::BodyLarge));
        stop.setReading(QStringLiteral("Balance KES 10,700, due 28 Jan"));
        QAccessibleInterface* iface = face(&stop);
        QCOMPARE(iface->role(), QAccessible::Whitespace);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Balance KES 10,700, due 28 Jan"));
        QVERIFY(iface->state().focusable);
    }

    void aTitleIsAHeading() {
        TextLabel title(QStringLiteral("Recent\ncontributions"), TextStyle::TitleMedium);
        QCOMPARE(face(&title)->role(), QAccessible::StaticText);
        title.setHeading(true);
        QCOMPARE(face(&title)->role(), QAccessible::Heading);
        QCOMPARE(face(&title)->text(QAccessible::Name), QStringLiteral("Recent contributions"));
    }

    // The stacks of pages (the router's, the shell's, a screen's tabs) are plain containers: a
    // layered pane is named aloud each time the focus enters one.
    void aStackOfPagesIsAPlainContainer() {
        QStackedWidget stack;
        auto* page = new QWidget;
        stack.addWidget(page);
        QCOMPARE(face(&stack)->role(), QAccessible::Client);
        QCOMPARE(face(&stack)->childCount(), 1);
        QCOMPARE(face(&stack)->child(0)->object(), page);
    }

    // A tab is a page tab, selected while it is, and tells when that changes.
    void aTabIsAPageTabThatTellsItsSelection() {
        PillTab tab(QStringLiteral("Loans"));
        QAccessibleInterface* iface = face(&tab);
        QCOMPARE(iface->role(), QAccessible::PageTab);
        QVERIFY(iface->state().selectable);
        QVERIFY(!iface->state().selected);
        test::AccessibleEventLog log;
        tab.setSelected(true);
        QVERIFY(iface->state().selected);
        QVERIFY(log.has(QAccessible::Selection, QAccessible::PageTab, QStringLiteral("Loans")));
    }

    // A drop-down is named by its label, not its choice; a choice is made through its items'
    // press, as the user would make it.
    void aSelectFieldIsNamedByItsLabelAndChosenThroughItsItems() {
        SelectField field(QStringLiteral("Member"));
        field.setItems({{QStringLiteral("Esther Wanjiru"), 5}, {QStringLiteral("Peter Otieno"), 7}});
        field.setValue(5);
        QSignalSpy chosen(&field, &SelectField::chosen);
        QAccessibleInterface* iface = face(field.comboBox());
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Member"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Esther Wanjiru"));
        QCOMPARE(iface->childCount(), 2);
        QAccessibleInterface* peter = iface->child(1);
        QCOMPARE(peter->text(QAccessible::Name), QStringLiteral("Peter Otieno"));
        QVERIFY(!peter->state().selected);
        QCOMPARE(iface->indexOfChild(peter), 1);
        QCOMPARE(peter->parent(), iface);
        peter->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 7);
        QCOMPARE(field.value().toInt(), 7);
        QVERIFY(peter->state().selected);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Peter Otieno"));
        // The field's own action opens the list; none steps the choice unseen.
        QVERIFY(
            iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        QVERIFY(
            !iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        QVERIFY(
            !iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::decreaseAction()));

        field.setErrorText(QStringLiteral("Choose the member"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Choose the member"));
        QVERIFY(!iface->state().invalid);
    }

    // An AT-SPI reader says a combo box's value from its text: the choice, after a choice too.
    // Down on the closed box opens the list and changes nothing; the open list's rows are the
    // box's own items in the window's tree (its pop-up is in no window's), the current one
    // focused and told as the list opens and as each row is reached, from an empty field the
    // first row first. Only Return on a row chooses it; the box then holds the focus again.
    void aPickersOpenListIsInTheTreeAndEachRowReachedIsTold_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("nothing chosen")
            << QVariant() << QStringLiteral("Esther Wanjiru · M005") << QStringLiteral("Kevin Omondi · M011");
        QTest::newRow("the first chosen") << QVariant(5) << QStringLiteral("Esther Wanjiru · M005")
                                          << QStringLiteral("Kevin Omondi · M011");
        QTest::newRow("the second chosen") << QVariant(11) << QStringLiteral("Kevin Omondi · M011")
                                           << QStringLiteral("Grace Achieng · M014");
    }
    void aPickersOpenListIsInTheTreeAndEachRowReachedIsTold() {
        QFETCH(QVariant, value);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QWidget window;
        window.resize(360, 200);
        auto* field = new SelectField(QStringLiteral("Member"), &window);
        field->setGeometry(10, 10, 320, 90);
        field->setItems({{QStringLiteral("Esther Wanjiru  ·  M005"), 5},
                         {QStringLiteral("Kevin Omondi · M011"), 11},
                         {QStringLiteral("Grace Achieng · M014"), 14}});
        field->setValue(value);
        const QString shown = field->currentText().simplified();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        QComboBox* combo = field->comboBox();
        combo->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* iface = face(combo);
        QVERIFY(iface->textInterface());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), shown);
        QVERIFY(iface->state().focused);
        QVERIFY(iface->state().collapsed);
        // A closed list's choices are not on screen.
        QVERIFY(iface->child(1)->state().invisible);

        QVERIFY(test::setScreenReaderListening(true));
        test::AccessibleEventLog log;
        QTest::keyClick(combo, Qt::Key_Down);
        QAbstractItemView* list = combo->view();
        VORIMO_TRY_VERIFY(list->isVisible());
        QCOMPARE(field->value(), value);
        QCOMPARE(iface->text(QAccessible::Value), shown);
        QVERIFY(iface->state().expanded);
        // The current row, told focused: reached from the window's node down, each node the child
        // its parent counts, and found by the focus from the window down as well.
        const auto rowInTree = [&window, iface](const QString& name) -> QString {
            QAccessibleInterface* row = nullptr;
            for (int i = 0; i < iface->childCount(); ++i) {
                if (iface->child(i)->state().focused)
                    row = iface->child(i);
            }
            if (!row || row->text(QAccessible::Name) != name)
                return QStringLiteral("no focused row named ") + name;
            if (row->state().invisible || row->state().offscreen)
                return QStringLiteral("the row is not on screen");
            if (iface->focusChild() != row || iface->state().focused)
                return QStringLiteral("the box does not hand its focus to the row");
            QAccessibleInterface* top = face(&window);
            for (QAccessibleInterface* at = row; at != top; at = at->parent()) {
                if (!at || !at->parent())
                    return QStringLiteral("the row's parents end before the window");
                if (at->parent()->indexOfChild(at) < 0)
                    return QStringLiteral("a parent does not count its child: ") +
                           at->text(QAccessible::Name);
            }
            QAccessibleInterface* down = top;
            for (int depth = 0; depth < 20 && down && down != row && down->focusChild() != down; ++depth)
                down = down->focusChild();
            return down == row ? QString() : QStringLiteral("the window's focus does not lead to the row");
        };
        const auto toldLast = [&log]() -> QString {
            const QList<test::AccessibleEventRecord> focused = log.ofType(QAccessible::Focus);
            return focused.isEmpty() || focused.last().role != QAccessible::ListItem ? QString()
                                                                                     : focused.last().name;
        };
        const auto fromThePopUp = [&log, list] {
            for (const test::AccessibleEventRecord& e : log.events()) {
                const auto* w = qobject_cast<const QWidget*>(e.object.data());
                if (w && w->window() == list->window())
                    return true;
            }
            return false;
        };
        QCOMPARE(rowInTree(first), QString());
        QCOMPARE(toldLast(), first);
        QVERIFY(!fromThePopUp());

        QTest::keyClick(test::keysOfOpenList(combo), Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), combo->findText(second));
        QCOMPARE(rowInTree(second), QString());
        QCOMPARE(toldLast(), second);
        QVERIFY(!fromThePopUp());
        QCOMPARE(field->value(), value);

        QTest::keyClick(test::keysOfOpenList(combo), Qt::Key_Return);
        VORIMO_TRY_VERIFY(!list->isVisible());
        test::setScreenReaderListening(false);
        QCOMPARE(field->value(), QVariant(combo->itemData(combo->findText(second))));
        QCOMPARE(iface->text(QAccessible::Value), second);
        QCOMPARE(QApplication::focusWidget(), combo);
        QVERIFY(iface->state().focused);
        QVERIFY(iface->child(1)->state().invisible);
    }

    // A drop-down's list is a pop-up that takes the window's keyboard while it shows: Qt then tells
    // the window active again as the list opens and as it closes, and a reader said the window's
    // name each time. Opening and closing the list tells of no window's activation; a window
    // really left and come back to is still told.
    void openingAndClosingAPickersListTellsNoWindowActivation_data() {
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<bool>("listeningLate");
        QTest::newRow("closed by Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("closed by a choice") << int(Qt::Key_Return) << false;
        QTest::newRow("a reader come after the window showed") << int(Qt::Key_Escape) << true;
    }
    void openingAndClosingAPickersListTellsNoWindowActivation() {
        QFETCH(int, closeKey);
        QFETCH(bool, listeningLate);
        QWidget window;
        window.resize(360, 200);
        auto* field = new SelectField(QStringLiteral("Member"), &window);
        field->setGeometry(10, 10, 320, 90);
        field->setItems(
            {{QStringLiteral("Esther Wanjiru · M005"), 5}, {QStringLiteral("Kevin Omondi · M011"), 11}});
        std::optional<test::AccessibleEventLog> log;
        if (!listeningLate)
            log.emplace();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        QComboBox* combo = field->comboBox();
        combo->setFocus(Qt::TabFocusReason);
        if (listeningLate)
            log.emplace();
        const auto windowActivations = [&log] {
            int told = 0;
            for (const test::AccessibleEventRecord& e : log->ofType(QAccessible::StateChanged)) {
                const auto* w = qobject_cast<const QWidget*>(e.object.data());
                if (e.changed.active && w && w->isWindow())
                    ++told;
            }
            return told;
        };
        log->clear();

        QTest::keyClick(combo, Qt::Key_Down);
        QAbstractItemView* list = combo->view();
        VORIMO_TRY_VERIFY(list->isVisible());
        QTest::keyClick(test::keysOfOpenList(combo), Qt::Key(closeKey));
        VORIMO_TRY_VERIFY(!list->isVisible());
        QCoreApplication::processEvents();
        // The offscreen platform gives the window no activation back; a real one does.
        if (QApplication::activeWindow() != &window) {
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            VORIMO_TRY_VERIFY(QApplication::activeWindow() == &window);
        }
        QVERIFY(log->has(QAccessible::Focus, QAccessible::ComboBox, QStringLiteral("Member")));
        QCOMPARE(windowActivations(), 0);

        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QApplication::setActiveWindow(&other);
        VORIMO_TRY_VERIFY(QApplication::activeWindow() == &other);
        VORIMO_TRY_VERIFY(windowActivations() > 0);
    }

    // A picker's choices are on screen only while its list is open: a reader walking the window
    // does not meet the choices of a closed picker as if they showed.
    void aPickersChoicesShowOnlyWhileItsListIsOpen() {
        QWidget window;
        auto* field = new SelectField(QStringLiteral("Month"), &window);
        field->setItems({{QStringLiteral("March 2026"), 3}, {QStringLiteral("April 2026"), 4}});
        field->setValue(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, test::waitLimitMs()));
        QAccessibleInterface* april = face(field->comboBox())->child(1);
        QVERIFY(april);
        QVERIFY(april->state().invisible);
        QVERIFY(april->state().offscreen);
        field->comboBox()->showPopup();
        VORIMO_TRY_VERIFY(field->comboBox()->view()->isVisible());
        QVERIFY(!april->state().invisible);
        QVERIFY(!april->state().offscreen);
        field->comboBox()->hidePopup();
        VORIMO_TRY_VERIFY(!field->comboBox()->view()->isVisible());
        QVERIFY(april->state().invisible);
        QVERIFY(april->state().offscreen);
    }

    // Qt tells of every widget of a subtree it shows, leaves first: a page rebuilt on screen
    // sent hundreds of shows. A subtree shown at once is told by its top alone, before what
    // follows it (the focus on one of its controls); a widget shown later is told by itself.
    void aShownSubtreeIsToldByItsTop() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        test::AccessibleEventLog log;
        auto* card = new QWidget;
        auto* rows = new QVBoxLayout(card);
        Button* last = nullptr;
        for (int i = 0; i < 20; ++i)
            rows->addWidget(last = new Button(Button::Kind::Text, QStringLiteral("Row %1").arg(i)));
        layout->addWidget(card);
        card->show();
        last->setFocus();
        const QList<test::AccessibleEventRecord> shown = log.ofType(QAccessible::ObjectShow);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().object.data(), card);
        QCOMPARE(log.events().first().type, QAccessible::ObjectShow);
        QVERIFY(log.has(QAccessible::Focus, QAccessible::Button, QStringLiteral("Row 19")));

        log.clear();
        auto* more = new Button(Button::Kind::Text, QStringLiteral("More"));
        rows->addWidget(more);
        more->show();
        VORIMO_TRY_COMPARE(log.ofType(QAccessible::ObjectShow).size(), qsizetype(1));
        QCOMPARE(log.ofType(QAccessible::ObjectShow).first().object.data(), more);
    }

    // No control reports a key binding: AT-SPI reads "Space;Enter" as mnemonic and shortcut,
    // and a reader said "Enter" after every one.
    void noControlReportsAKeyBinding_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("button") << "button";
        QTest::newRow("icon button") << "icon button";
        QTest::newRow("chip") << "chip";
        QTest::newRow("switch") << "switch";
        QTest::newRow("list row") << "list row, tappable";
    }
    void noControlReportsAKeyBinding() {
        QFETCH(QString, kind);
        std::unique_ptr<QWidget> control = make(kind);
        QVERIFY(control);
        QAccessibleActionInterface* actions = face(control.get())->actionInterface();
        QVERIFY(actions);
        QVERIFY(!actions->actionNames().isEmpty());
        for (const QString& action : actions->actionNames())
            QCOMPARE(actions->keyBindingsForAction(action), QStringList());
    }
};

QTEST_MAIN(TestKitAccessibility)
#include "TestKitAccessibility.moc"
