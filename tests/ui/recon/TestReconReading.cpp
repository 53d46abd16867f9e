#include "ReconWorld.h"

#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/kit/Button.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/FocusInView.h"
#include "ui/recon/DeviceCard.h"
#include "ui/recon/ExchangeCard.h"
#include "ui/recon/NoticePill.h"
#include "ui/recon/OutcomeCard.h"
#include "ui/recon/ReportSectionCard.h"
#include "ui/recon/ReportView.h"
#include "ui/recon/ServerCard.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// What a screen reader is told of the focused control: its name and role.
struct ReconHeard {
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    QString description;
};

ReconHeard reconFocusHeard() {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    if (!face)
        return {};
    return {face->text(QAccessible::Name), face->role(), face->text(QAccessible::Description)};
}

// Presses Tab until the focus comes back to `until` (at most `max` keys), each stop checked as a
// keyboard user needs it (shown, in view, drawing its ring); what each said, in order.
QList<ReconHeard> reconTabWalk(QWidget* until, int max, QString* fault) {
    QList<ReconHeard> heard;
    for (int i = 0; i < max && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == until)
            break;
        heard << reconFocusHeard();
        if (!waitUntil([] { return focusFault().isEmpty(); }) && fault->isEmpty())
            *fault = focusFault();
    }
    return heard;
}

QStringList reconNames(const QList<ReconHeard>& heard) {
    QStringList names;
    for (const ReconHeard& h : heard)
        names << h.name;
    return names;
}

// Where `expected` stand in `names`, each after the one before (starting with it); -1 for one missing.
QString reconOutOfOrder(const QStringList& names, const QStringList& expected) {
    qsizetype from = 0;
    for (const QString& e : expected) {
        qsizetype at = -1;
        for (qsizetype i = from; i < names.size(); ++i) {
            if (names[i].startsWith(e)) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return QStringLiteral("\"%1\" not heard after \"%2\" in: %3")
                .arg(e, from > 0 ? names[from - 1] : QString(), names.join(QStringLiteral(" | ")));
        from = at + 1;
    }
    return {};
}

QByteArray reconOwnFile(ReconWorld& world) {
    return Exchange::toText(Exchange::exportDocument(world.group.store(), *world.clock));
}

// A device not linked to a server, with one saving of its own.
ReconWorldOptions reconUnlinkedWithOwnSaving() {
    ReconWorldOptions options;
    options.linked = false;
    options.setUp = [](GroupFixture& g) {
        g.contribution("M002", 5, 1000, QDate(2026, 5, 1), {{"code", "APP-C-3"}});
    };
    return options;
}

// Imports the device's own exchange file by Space on the focused Import button, and returns it.
Button* reconImportOwnFileByKey(ReconWorld& world) {
    world.pick(QStringLiteral("group.json"), reconOwnFile(world));
    Button* import = world.screen->exchangeCard()->importButton();
    import->setFocus(Qt::TabFocusReason);
    QTest::keyClick(import, Qt::Key_Space);
    return import;
}

bool reconNoticeHeard(const AccessibleEventLog& log, const QString& message) {
    for (const AccessibleEventRecord& e : log.events())
        if (e.role == QAccessible::Notification && e.type == QAccessible::ObjectShow && e.name == message)
            return true;
    return false;
}

} // namespace

class TestReconReading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // After an import that brings nothing, Tab goes on from Import through the report, every line
    // a stop read as it shows, then round through the device card and the server card.
    void everyLineIsReadByTabInItsOrder() {
        ReconWorld world(reconUnlinkedWithOwnSaving());
        QVERIFY(world.open());
        Button* import = reconImportOwnFileByKey(world);
        QVERIFY(world.idle());
        ScreenHarness::settle();
        QCOMPARE(world.lastToast(), ReconScreen::kNothingMissing);
        QCOMPARE(QApplication::focusWidget(), import);

        QString fault;
        const QList<ReconHeard> heard = reconTabWalk(import, 80, &fault);
        const QStringList names = reconNames(heard);
        const ReconReport& report = *world.screen->report();
        QStringList expected{
            QStringLiteral("This device and group.json, Checked "),
            QStringLiteral("Only here 0"),
            QStringLiteral("Only there 0"),
            QStringLiteral("Different 0"),
            ReportView::kAtPar,
        };
        for (const ReconSection& section : report.sections)
            expected << section.title + QStringLiteral(", ") + ReportSectionCard::subtitle(section);
        // Round the window to the screen's top: the device card, then the server card's state.
        const DeviceCard* device = world.screen->deviceCard();
        QVERIFY(device->pendingPill());
        const QString paused = QStringLiteral("Vorimo server, ") + ServerCard::kPaused;
        expected << QStringLiteral("This device \u00b7 fixture.chama, SQLite database \u00b7 never synced")
                 << QStringLiteral("Members ") << DeviceCard::pendingText(1) << paused
                 << QStringLiteral("Resume syncing") << ServerCard::kSwitchLabel
                 << QStringLiteral("Exchange file, ") + ExchangeCard::kText << QStringLiteral("Export");
        const QString order = reconOutOfOrder(names, expected);
        QVERIFY2(order.isEmpty(), qPrintable(order));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The lines are read, not said as labels: no role after their words.
        for (const ReconHeard& h : heard) {
            if (h.name.startsWith(QStringLiteral("Only here")) || h.name == ReportView::kAtPar ||
                h.name == paused || h.name == DeviceCard::pendingText(1))
                QCOMPARE(h.role, QAccessible::Whitespace);
        }
        // The counts are one stop, read in their order.
        QVERIFY(names.contains(
            DeviceCard::countsReading(*world.container().read(deviceSummaryProvider).valueOrNull())));
    }

    // A kind that is not at par says what its row opens; opened, its lists follow it by Tab, each
    // a stop read with its heading.
    void aRowThatOpensSaysWhatAndItsListsFollowIt() {
        ReconWorldOptions options;
        options.setUp = [](GroupFixture& g) {
            g.contribution("M002", 5, 1000, QDate(2026, 5, 1), {{"code", "APP-C-3"}});
        };
        ReconWorld world(options);
        QVERIFY(world.open());
        QVERIFY(world.connected());
        QTest::mouseClick(world.screen->serverCard()->checkButton(), Qt::LeftButton);
        QVERIFY(world.idle());
        ScreenHarness::settle();
        ReportSectionCard* savings = nullptr;
        for (ReportSectionCard* card : world.screen->reportView()->sections())
            if (card->section().title == QStringLiteral("Savings"))
                savings = card;
        QVERIFY(savings && savings->isExpandable());
        const ReconSection& section = savings->section();
        QVERIFY(!section.onlyHere.isEmpty());

        // Reached by Tab from the figures above it.
        world.screen->reportView()->sections().first()->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != savings->header(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), savings->header());
        ReconHeard row = reconFocusHeard();
        QCOMPARE(row.name, QStringLiteral("Savings, ") + ReportSectionCard::subtitle(section));
        QCOMPARE(row.role, QAccessible::ListItem);
        QCOMPARE(row.description,
                 QStringLiteral("Collapsed: opens the records not at par, %1 only on this device")
                     .arg(section.onlyHere.size()));

        QTest::keyClick(savings->header(), Qt::Key_Return);
        QVERIFY(savings->isExpanded());
        QVERIFY(reconFocusHeard().description.startsWith(
            QStringLiteral("Expanded: the records not at par follow")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(savings->details()->isAncestorOf(QApplication::focusWidget()));
        const ReconHeard list = reconFocusHeard();
        QCOMPARE(list.name,
                 QStringLiteral("Only on this device: ") + section.onlyHere.join(QStringLiteral("; ")));
        QCOMPARE(list.role, QAccessible::Whitespace);
        VORIMO_TRY_VERIFY(focusFault().isEmpty());
        // Then on to the next kind.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(reconFocusHeard().name.startsWith(
            world.screen->reportView()
                ->sections()
                .at(world.screen->reportView()->sections().indexOf(savings) + 1)
                ->section()
                .title));
    }

    // The export's end is told by its file's name; a cancelled one tells nothing.
    void anExportIsToldByItsFilesName_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<QString>("told");
        const QString offered = QStringLiteral("lumeko-fixture-chama-20261214-1322.json");
        QTest::newRow("saved") << false << QString() << offered;
        QTest::newRow("renamed in the dialog")
            << false << QStringLiteral("december.json") << QStringLiteral("december.json");
        QTest::newRow("cancelled") << true << QString() << offered;
    }
    void anExportIsToldByItsFilesName() {
        QFETCH(bool, cancel);
        QFETCH(QString, savedAs);
        QFETCH(QString, told);
        ReconWorld world;
        QVERIFY(world.open());
        world.sharer->cancel = cancel;
        world.sharer->savedAs = savedAs;
        AccessibleEventLog log;
        Button* exporting = world.screen->exchangeCard()->exportButton();
        exporting->setFocus(Qt::TabFocusReason);
        QTest::keyClick(exporting, Qt::Key_Space);
        QVERIFY(world.idle());
        const QString notice = ReconScreen::exportedNotice(told);
        QCOMPARE(notice, QStringLiteral("Exchange file exported: ") + told + QLatin1Char('.'));
        if (cancel) {
            ScreenHarness::settle();
            QVERIFY(!reconNoticeHeard(log, notice));
        } else {
            VORIMO_TRY_VERIFY(reconNoticeHeard(log, notice));
        }
        // Nothing more on screen, and the focus stays on Export.
        QCOMPARE(world.h().toastLog().size(), 0);
        QCOMPARE(QApplication::focusWidget(), exporting);
    }

    // Every line of the sync's outcome is a stop read as it shows, whatever line it is: what is
    // built through the cards' text looks is reached by Tab.
    void everyLineOfTheOutcomeIsAStop() {
        ReconWorld world;
        QVERIFY(world.open());
        SyncOutcome outcome;
        outcome.sent = 0;
        outcome.received = 2;
        outcome.notSent = QStringLiteral("This account cannot send records.");
        outcome.problems = {QStringLiteral("first"), QStringLiteral("second")};
        auto* card = new OutcomeCard(outcome);
        world.h().setPage(card);
        ScreenHarness::settle();
        const QList<TextLabel*> labels = card->findChildren<TextLabel*>();
        QCOMPARE(labels.size(), 4);
        for (TextLabel* label : labels) {
            auto* stop = qobject_cast<ReadingStop*>(label->parentWidget());
            QVERIFY2(stop, qPrintable(label->text()));
            QCOMPARE(stop->focusPolicy(), Qt::TabFocus);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
            QCOMPARE(face->text(QAccessible::Name), label->text());
            QCOMPARE(face->role(), QAccessible::Whitespace);
        }
        // By Tab, in order.
        labels.first()->parentWidget()->setFocus(Qt::TabFocusReason);
        QStringList read{reconFocusHeard().name};
        for (int i = 1; i < labels.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            read << reconFocusHeard().name;
        }
        QCOMPARE(read, QStringList({OutcomeCard::headline(outcome), *outcome.notSent,
                                    QStringLiteral("\u2022 first"), QStringLiteral("\u2022 second")}));
    }

    // The stops' rings, looked at: a figure of the report, the device card's pill.
    void screenshotsOfTheStops() {
        ReconWorld world(reconUnlinkedWithOwnSaving());
        QVERIFY(world.open());
        reconImportOwnFileByKey(world);
        QVERIFY(world.idle());
        ScreenHarness::settle();
        // Each look with the focus scrolled into its view again.
        const auto inView = [] {
            FocusInView::show(QApplication::focusWidget());
            return focusFault().isEmpty();
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(reconFocusHeard().name.startsWith(QStringLiteral("Only here")));
        VORIMO_TRY_VERIFY(focusFault().isEmpty());
        QVERIFY(screenshotsWritten(world.h().screenshots(QStringLiteral("recon-reading-tile"), inView)));
        auto* pill = world.screen->deviceCard()->pendingPill()->parentWidget();
        pill->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_VERIFY(focusFault().isEmpty());
        QVERIFY(screenshotsWritten(world.h().screenshots(QStringLiteral("recon-reading-pill"), inView)));
    }
};

QTEST_MAIN(TestReconReading)
#include "TestReconReading.moc"
