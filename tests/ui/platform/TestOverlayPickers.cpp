#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ScreenReaderListening.h"

#include "session/providers/ClockProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/platform/DatePickerDialog.h"
#include "ui/platform/OverlayPickers.h"
#include "ui/platform/TimePickerDialog.h"
#include "ui/sheets/DateField.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

template <class T>
QCoro::Task<void> keepPicked(QCoro::Task<std::optional<T>> task,
                             std::shared_ptr<std::optional<std::optional<T>>> out) {
    std::optional<T> value = co_await std::move(task);
    *out = value;
}

DatePickRequest march2026() {
    DatePickRequest request;
    request.first = QDate(2020, 1, 1);
    request.last = QDate(2026, 3, 10);
    request.initial = QDate(2026, 3, 5);
    return request;
}

// An empty page shown in `h`.
QWidget* showEmptyPage(ScreenHarness& h) {
    auto* page = new QWidget;
    new QVBoxLayout(page);
    h.setPage(page);
    h.show();
    return page;
}

// An empty page in `h`, and over it a sheet opening with a date field on 5 March 2026 that takes
// the day picked.
DateField* openSheetWithADateField(ScreenHarness& h) {
    showEmptyPage(h);
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    auto* field = new DateField(QStringLiteral("Paid on"), false, std::make_shared<OverlayPickers>(),
                                h.container().read(clockProvider));
    field->setValue(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    field->setOnPicked([field](const QDate& day) { field->setValue(QDateTime(day, QTime(0, 0))); });
    column->addWidget(field);
    h.modals().open(OverlayKind::Sheet, sheet);
    return field;
}

// An empty page, and a day being picked over it.
struct DayPicking {
    ScreenHarness h;
    QWidget* page = showEmptyPage(h);
    OverlayPickers pickers;
    std::shared_ptr<std::optional<std::optional<QDate>>> day =
        std::make_shared<std::optional<std::optional<QDate>>>();

    // Starts picking a day for `request`: whether the picker came up.
    bool open(const DatePickRequest& request) {
        startDetached(keepPicked(pickers.pickDate(page, request), day));
        return waitUntil([this] { return h.topOverlay() != nullptr; });
    }
    DatePickerDialog* dialog() const { return qobject_cast<DatePickerDialog*>(h.topOverlay()->content()); }
};

} // namespace

class TestOverlayPickers final : public QObject {
    Q_OBJECT

private slots:
    void aDayIsPickedFromTheKeyboard() {
        DayPicking p;
        ScreenHarness& h = p.h;
        const auto& day = p.day;
        QVERIFY(p.open(march2026()));
        auto* dialog = p.dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog->calendar()->maximumDate(), QDate(2026, 3, 10));
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 5));
        QVERIFY(h.find(QStringLiteral("Thu, 5 Mar 2026")));
        QWidget* grid = QApplication::focusWidget();
        QVERIFY(grid);
        QVERIFY(dialog->isAncestorOf(grid));
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Return);
        VORIMO_TRY_VERIFY(day->has_value());
        QCOMPARE(**day, std::optional<QDate>(QDate(2026, 3, 4)));
        VORIMO_TRY_VERIFY(h.overlays().isEmpty());
    }

    // A screen reader meets the day grid as the month it shows, each day named in full, the
    // chosen one selected and focused; a day pressed through the interface becomes the date.
    void theDaysNameTheirMonthAndAPressedDayBecomesTheDate() {
        DayPicking p;
        ScreenHarness& h = p.h;
        const auto& day = p.day;
        QVERIFY(p.open(march2026()));
        auto* dialog = p.dialog();
        QVERIFY(dialog);
        QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(h.topOverlay()->panel());
        QCOMPARE(panel->role(), QAccessible::Dialog);
        QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("Select date"));
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QVERIFY(grid);
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("March 2026"));
        QCOMPARE(grid->childCount(), 31);
        QAccessibleInterface* fifth = grid->child(4);
        QCOMPARE(fifth->text(QAccessible::Name), QStringLiteral("Thursday, 5 March 2026"));
        QVERIFY(fifth->state().selected);
        QVERIFY(fifth->state().focused);
        QCOMPARE(grid->focusChild(), fifth);
        QCOMPARE(fifth->parent(), grid);
        // The days after the last one offered cannot be pressed.
        QAccessibleInterface* twentieth = grid->child(19);
        QVERIFY(twentieth->state().disabled);
        QVERIFY(twentieth->actionInterface()->actionNames().isEmpty());
        // The second becomes the date, as a click on it would make it.
        AccessibleEventLog log;
        QAccessibleInterface* second = grid->child(1);
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Monday, 2 March 2026"));
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 2));
        QVERIFY(second->state().selected);
        QVERIFY(!fifth->state().selected);
        QVERIFY(h.find(QStringLiteral("Mon, 2 Mar 2026")));
        // The grid's own news of its current cell (sent while a screen reader listens) is told
        // of the day it is about.
        setScreenReaderListening(true);
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        setScreenReaderListening(false);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 3));
        QVERIFY2(log.has(QAccessible::Focus, QAccessible::ListItem, QStringLiteral("Tuesday, 3 March 2026")),
                 qPrintable(log.everything().join(u',')));
        QVERIFY(h.find(QStringLiteral("OK")));
        QVERIFY(h.tap(QStringLiteral("OK")));
        VORIMO_TRY_VERIFY(day->has_value());
        QCOMPARE(**day, std::optional<QDate>(QDate(2026, 3, 3)));
    }

    // The month arrows say what they do, and the dialog shows a reader one focused node only
    // (the chosen day), also after a move to the next month.
    void theMonthArrowsAreNamedAndOneNodeIsFocused() {
        DayPicking p;
        ScreenHarness& h = p.h;
        DatePickRequest request = march2026();
        request.last = QDate(2026, 12, 31);
        QVERIFY(p.open(request));
        auto* dialog = p.dialog();
        QVERIFY(dialog);
        for (const auto& [object, name] : {std::pair{"qt_calendar_prevmonth", "Previous month"},
                                           std::pair{"qt_calendar_nextmonth", "Next month"}}) {
            auto* arrow = dialog->calendar()->findChild<QToolButton*>(QLatin1String(object));
            QVERIFY(arrow);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(arrow);
            QCOMPARE(face->role(), QAccessible::Button);
            QCOMPARE(face->text(QAccessible::Name), QLatin1String(name));
        }
        const auto focusedNodes = [&h] {
            QStringList focused;
            QList<QAccessibleInterface*> ahead{
                QAccessible::queryAccessibleInterface(h.topOverlay()->panel())};
            while (!ahead.isEmpty()) {
                QAccessibleInterface* node = ahead.takeFirst();
                if (!node)
                    continue;
                if (node->state().focused)
                    focused << node->text(QAccessible::Name);
                for (int i = 0; i < node->childCount(); ++i)
                    ahead << node->child(i);
            }
            return focused;
        };
        QCOMPARE(focusedNodes().join(u"|"), QStringLiteral("Thursday, 5 March 2026"));
        auto* next = dialog->calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
        QAccessible::queryAccessibleInterface(next)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        VORIMO_TRY_COMPARE(dialog->calendar()->monthShown(), 4);
        QCOMPARE(focusedNodes().size(), 1);
    }

    // Page Down and Page Up turn the month under the same day number, which is the node a reader
    // is on already (a focus event for it is not spoken): the new month and the focused day are
    // announced. A day of another number is a new node, whose focus says it, month and all.
    void turningTheMonthByKeyIsAnnounced() {
        DayPicking p;
        DatePickRequest request = march2026();
        request.last = QDate(2026, 12, 31);
        QVERIFY(p.open(request));
        auto* dialog = p.dialog();
        QVERIFY(dialog);
        QWidget* grid = dialog->focusTarget();
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), grid);
        AccessibleEventLog log;
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 4, 5));
        const QString april = QStringLiteral("April 2026, Sunday, 5 April 2026");
        VORIMO_TRY_VERIFY2(log.has(QAccessible::ObjectShow, QAccessible::Notification, april),
                           qPrintable(log.everything().join(u',')));
        log.clear();
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 5));
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification,
                                  QStringLiteral("March 2026, Thursday, 5 March 2026")));
        QCOMPARE(QApplication::focusWidget(), grid);
        // From the 31st of March the next page's day is the 30th of April: its focus tells it.
        dialog->calendar()->setSelectedDate(QDate(2026, 3, 31));
        ScreenHarness::settle();
        log.clear();
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 4, 30));
        VORIMO_TRY_VERIFY(
            log.has(QAccessible::Focus, QAccessible::ListItem, QStringLiteral("Thursday, 30 April 2026")));
        ScreenHarness::settle();
        for (const AccessibleEventRecord& e : log.ofType(QAccessible::ObjectShow))
            QVERIFY2(e.role != QAccessible::Notification, qPrintable(e.name));
    }

    // A day picked by Return from a sheet's date field: the field holds the day in its reading
    // when the focus comes back to it, a turn before the field shows it, and nothing tells the
    // day again (a reader said it with the field, then a notification said it once more). The
    // picker's nodes outlive the close, standing in the sheet as the picker did: a reader still
    // building what it says for the field asks of the day it left, and a node destroyed meanwhile
    // cost the whole utterance.
    void aPickedDaysNodesOutliveTheCloseAndTheFieldSaysTheDay() {
        ScreenHarness h;
        DateField* field = openSheetWithADateField(h);
        VORIMO_TRY_VERIFY(h.topOverlay());
        Overlay* sheetOverlay = h.topOverlay();
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Space);
        VORIMO_TRY_VERIFY(h.overlays().size() == 2);
        auto* dialog = qobject_cast<DatePickerDialog*>(h.topOverlay()->content());
        QVERIFY(dialog);
        QWidget* grid = dialog->focusTarget();
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Left);
        QAccessibleInterface* day = QAccessible::queryAccessibleInterface(grid)->focusChild();
        QVERIFY(day);
        QCOMPARE(day->text(QAccessible::Name), QStringLiteral("Wednesday, 4 March 2026"));
        const QAccessible::Id dayId = QAccessible::uniqueId(day);
        QVERIFY(setScreenReaderListening(true));
        const auto quiet = qScopeGuard([] { setScreenReaderListening(false); });
        AccessibleEventLog log;
        QString describedOnArrival = QStringLiteral("(never)");
        qsizetype changesOnArrival = -1;
        const QMetaObject::Connection arrival =
            connect(qApp, &QApplication::focusChanged, this, [&](QWidget*, QWidget* now) {
                if (now == field) {
                    describedOnArrival = field->accessibleDescription();
                    changesOnArrival = log.ofType(QAccessible::DescriptionChanged).size();
                }
            });
        QTest::keyClick(grid, Qt::Key_Return);
        VORIMO_TRY_COMPARE(h.overlays().size(), 1);
        disconnect(arrival);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(describedOnArrival, QStringLiteral("4 Mar 2026"));
        VORIMO_TRY_COMPARE(field->valueText(), QStringLiteral("4 Mar 2026"));
        QCOMPARE(field->accessibleDescription(), QStringLiteral("4 Mar 2026"));
        ScreenHarness::settle();
        QVERIFY2(!log.has(QAccessible::ObjectShow, QAccessible::Notification, QStringLiteral("4 Mar 2026")),
                 qPrintable(log.everything().join(u',')));
        // Nor does the field's reading change under the focus.
        QCOMPARE(log.ofType(QAccessible::DescriptionChanged).size(), changesOnArrival);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenHarness::settle();
        QCOMPARE(QAccessible::accessibleInterface(dayId), day);
        QVERIFY(day->isValid());
        QCOMPARE(day->text(QAccessible::Name), QStringLiteral("Wednesday, 4 March 2026"));
        QVERIFY(day->state().invisible);
        // It stands in the sheet, where the reader's focus went back to.
        bool inTheSheet = false;
        for (QAccessibleInterface* node = day->parent(); node && !inTheSheet; node = node->parent())
            inTheSheet = node->object() == sheetOverlay->panel();
        QVERIFY(inTheSheet);
        QVERIFY(!dialog->isVisible());
        // Nothing of it takes the keyboard meanwhile.
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(!dialog->isAncestorOf(QApplication::focusWidget()));
    }

    // Escape from a date field's picker leaves the day as it was: the field comes back with it in
    // its reading, and nothing is told (the unchanged day was told as if picked).
    void escapeFromThePickerTellsNothing() {
        ScreenHarness h;
        DateField* field = openSheetWithADateField(h);
        VORIMO_TRY_VERIFY(h.topOverlay());
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Space);
        VORIMO_TRY_VERIFY(h.overlays().size() == 2);
        auto* dialog = qobject_cast<DatePickerDialog*>(h.topOverlay()->content());
        QVERIFY(dialog);
        QWidget* grid = dialog->focusTarget();
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Left);
        QString describedOnArrival = QStringLiteral("(never)");
        const QMetaObject::Connection arrival =
            connect(qApp, &QApplication::focusChanged, this, [&](QWidget*, QWidget* now) {
                if (now == field)
                    describedOnArrival = field->accessibleDescription();
            });
        QVERIFY(setScreenReaderListening(true));
        const auto quiet = qScopeGuard([] { setScreenReaderListening(false); });
        AccessibleEventLog log;
        QTest::keyClick(grid, Qt::Key_Escape);
        VORIMO_TRY_COMPARE(h.overlays().size(), 1);
        disconnect(arrival);
        QCOMPARE(QApplication::focusWidget(), field);
        VORIMO_TRY_VERIFY(!field->isPicking());
        ScreenHarness::settle();
        QCOMPARE(describedOnArrival, QStringLiteral("5 Mar 2026"));
        QCOMPARE(field->accessibleDescription(), QStringLiteral("5 Mar 2026"));
        QVERIFY2(!log.has(QAccessible::ObjectShow, QAccessible::Notification, QStringLiteral("5 Mar 2026")),
                 qPrintable(log.everything().join(u',')));
        QVERIFY(log.ofType(QAccessible::DescriptionChanged).isEmpty());
    }

    // Page Down from the last month the picker offers turns no page: a reader is told there is no
    // later month, and Page Up before the first month that there is no earlier one.
    void pagingPastTheMonthsOfferedIsTold() {
        DayPicking p;
        DatePickRequest request = march2026();
        request.first = QDate(2026, 2, 20);
        QVERIFY(p.open(request));
        auto* dialog = p.dialog();
        QVERIFY(dialog);
        QWidget* grid = dialog->focusTarget();
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), grid);
        const QString noLater = QStringLiteral("No later month: March 2026 is the last.");
        const QString noEarlier = QStringLiteral("No earlier month: February 2026 is the first.");
        AccessibleEventLog log;
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(dialog->calendar()->monthShown(), 3);
        VORIMO_TRY_VERIFY2(log.has(QAccessible::ObjectShow, QAccessible::Notification, noLater),
                           qPrintable(log.everything().join(u',')));
        // Page Up to February is a month like any other.
        log.clear();
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(dialog->calendar()->monthShown(), 2);
        ScreenHarness::settle();
        QVERIFY(!log.everything().contains(noEarlier));
        QVERIFY(!log.everything().contains(noLater));
        log.clear();
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(dialog->calendar()->monthShown(), 2);
        VORIMO_TRY_VERIFY2(log.has(QAccessible::ObjectShow, QAccessible::Notification, noEarlier),
                           qPrintable(log.everything().join(u',')));
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // The picker opened from a sheet's date field by keyboard gives the focus back to that field
    // when OK or Cancel closes it, not to the sheet's heading.
    void closingThePickerReturnsFocusToTheDateField_data() {
        QTest::addColumn<QString>("closer");
        QTest::newRow("OK") << QStringLiteral("OK");
        QTest::newRow("Cancel") << QStringLiteral("Cancel");
    }
    void closingThePickerReturnsFocusToTheDateField() {
        QFETCH(QString, closer);
        ScreenHarness h;
        showEmptyPage(h);
        auto* sheet = new QWidget;
        auto* column = new QVBoxLayout(sheet);
        auto* title = new TextLabel(QStringLiteral("Record savings"), TextStyle::TitleLarge);
        title->setHeading(true);
        column->addWidget(title);
        auto* field = new DateField(QStringLiteral("Paid on"), false, std::make_shared<OverlayPickers>(),
                                    h.container().read(clockProvider));
        column->addWidget(field);
        h.modals().open(OverlayKind::Sheet, sheet);
        VORIMO_TRY_VERIFY(h.topOverlay());
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Space);
        VORIMO_TRY_VERIFY(h.overlays().size() == 2);
        auto* dialog = qobject_cast<DatePickerDialog*>(h.topOverlay()->content());
        QVERIFY(dialog);
        QAccessibleInterface* face = nullptr;
        for (int i = 0; i < 12; ++i) {
            face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            if (face && face->text(QAccessible::Name) == closer)
                break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(face && face->text(QAccessible::Name) == closer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_COMPARE(h.overlays().size(), 1);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(field->isVisible());
    }

    // The picker stands inside its sheet's dialog for a screen reader: coming back from it to the
    // date field, the reader has not left the sheet, so the sheet and its introduction are not
    // read again. Meanwhile the sheet's content is out of reach, and the window reaches the
    // picker's days through the sheet.
    void thePickerStandsInsideItsSheet() {
        ScreenHarness h;
        showEmptyPage(h);
        auto* sheet = new QWidget;
        auto* column = new QVBoxLayout(sheet);
        auto* title = new TextLabel(QStringLiteral("Record savings"), TextStyle::TitleLarge);
        title->setHeading(true);
        column->addWidget(title);
        column->addWidget(new TextLabel(QStringLiteral("A monthly contribution."), TextStyle::BodyMedium));
        auto* field = new DateField(QStringLiteral("Paid on"), false, std::make_shared<OverlayPickers>(),
                                    h.container().read(clockProvider));
        column->addWidget(field);
        h.modals().open(OverlayKind::Sheet, sheet);
        VORIMO_TRY_VERIFY(h.topOverlay());
        QAccessibleInterface* sheetPanel = QAccessible::queryAccessibleInterface(h.topOverlay()->panel());
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Space);
        VORIMO_TRY_VERIFY(h.overlays().size() == 2);
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QVERIFY(grid);
        const auto ancestorsOf = [](QAccessibleInterface* node) {
            QList<QAccessibleInterface*> up;
            for (QAccessibleInterface* p = node ? node->parent() : nullptr; p; p = p->parent())
                up << p;
            return up;
        };
        QAccessibleInterface* pickerPanel = QAccessible::queryAccessibleInterface(h.topOverlay()->panel());
        const QList<QAccessibleInterface*> up = ancestorsOf(grid);
        QVERIFY(up.contains(pickerPanel));
        QVERIFY(up.contains(sheetPanel));
        QVERIFY(up.indexOf(pickerPanel) < up.indexOf(sheetPanel));
        QCOMPARE(sheetPanel->childCount(), 1);
        QVERIFY(ancestorsOf(sheetPanel->child(0)).contains(sheetPanel));
        QCOMPARE(sheetPanel->child(0)->child(0), pickerPanel);
        // Reached from the window, down through the sheet; the sheet's own texts are not.
        QStringList reachable;
        QList<QAccessibleInterface*> ahead{QAccessible::queryAccessibleInterface(&h.frame())};
        while (!ahead.isEmpty()) {
            QAccessibleInterface* node = ahead.takeFirst();
            reachable << node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i)
                ahead << node->child(i);
        }
        QVERIFY2(reachable.contains(grid->text(QAccessible::Name)), qPrintable(reachable.join(u'|')));
        QVERIFY(!reachable.contains(QStringLiteral("A monthly contribution.")));
        h.pressEscape();
        VORIMO_TRY_COMPARE(h.overlays().size(), 1);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(ancestorsOf(QAccessible::queryAccessibleInterface(field)).contains(sheetPanel));
        for (int i = 0; i < sheetPanel->childCount(); ++i)
            QVERIFY(!qobject_cast<Overlay*>(sheetPanel->child(i)->object()));
    }

    void noDayAfterTheLastIsOffered() {
        DayPicking p;
        ScreenHarness& h = p.h;
        const auto& day = p.day;
        DatePickRequest request = march2026();
        request.initial = request.last;
        QVERIFY(p.open(request));
        auto* dialog = p.dialog();
        QVERIFY(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 3, 10));
        h.screenshots(QStringLiteral("picker-date"));
        QVERIFY(h.tap(QStringLiteral("OK")));
        VORIMO_TRY_VERIFY(day->has_value());
        QCOMPARE(**day, std::optional<QDate>(QDate(2026, 3, 10)));
    }

    void cancelledGivesNone_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("escape") << "escape";
        QTest::newRow("scrim") << "scrim";
    }
    void cancelledGivesNone() {
        QFETCH(QString, how);
        DayPicking p;
        ScreenHarness& h = p.h;
        const auto& day = p.day;
        QVERIFY(p.open(march2026()));
        if (how == QLatin1String("cancel"))
            QVERIFY(h.tap(QStringLiteral("Cancel")));
        else if (how == QLatin1String("escape"))
            h.pressEscape();
        else
            h.tapScrim();
        VORIMO_TRY_VERIFY(day->has_value());
        QCOMPARE(**day, std::optional<QDate>());
    }

    void aTimeIsPicked() {
        ScreenHarness h;
        QWidget* page = showEmptyPage(h);
        OverlayPickers pickers;
        auto time = std::make_shared<std::optional<std::optional<QTime>>>();
        startDetached(keepPicked(pickers.pickTime(page, QTime(14, 30, 15)), time));
        VORIMO_TRY_VERIFY(h.topOverlay());
        auto* dialog = qobject_cast<TimePickerDialog*>(h.topOverlay()->content());
        QVERIFY(dialog);
        QCOMPARE(dialog->timeEdit()->time(), QTime(14, 30));
        VORIMO_TRY_COMPARE(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()),
                           true);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(time->has_value());
        QCOMPARE(**time, std::optional<QTime>(QTime(15, 30)));
    }
};

QTEST_MAIN(TestOverlayPickers)
#include "TestOverlayPickers.moc"
