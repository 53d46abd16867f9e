#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/RoutedWorld.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/Toast.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"

#include <QAccessible>
#include <QMap>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The index of the first event that announces `message` (a notification or alert shown or
// renamed), or -1.
qsizetype saveHeardAnnouncement(const QList<AccessibleEventRecord>& events, const QString& message) {
    for (qsizetype i = 0; i < events.size(); ++i) {
        const AccessibleEventRecord& e = events[i];
        const bool live = e.role == QAccessible::Notification || e.role == QAccessible::AlertMessage;
        if (live && e.type == QAccessible::ObjectShow && e.name == message)
            return i;
    }
    return -1;
}

QString saveHeardHistogram(const QList<AccessibleEventRecord>& events) {
    QMap<int, int> counts;
    for (const AccessibleEventRecord& e : events)
        ++counts[int(e.type)];
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("0x%1: %2").arg(it.key(), 0, 16).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

} // namespace

// What a screen reader is sent after a save: the reload behind it stays quiet enough that the
// reader does not drop its backlog, and the outcome is announced once the reload has settled.
class TestSaveIsHeard final : public QObject {
    Q_OBJECT

private slots:
    void aSavesReloadIsQuietAndItsOutcomeComesLast_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("opener");
        QTest::newRow("money screen") << "/money"
                                      << "Record savings";
        QTest::newRow("home") << "/home"
                              << "Record savings";
        QTest::newRow("member's record") << "/member/3"
                                         << "Record savings";
    }
    void aSavesReloadIsQuietAndItsOutcomeComesLast() {
        QFETCH(QString, location);
        QFETCH(QString, opener);
        RoutedWorld w;
        QVERIFY(w.signInDemo(false));
        // Every branch built once, as after a morning's use: their pages reload behind the one
        // on screen.
        for (const QString& visit : {QStringLiteral("/members"), QStringLiteral("/money"),
                                     QStringLiteral("/group"), QStringLiteral("/home")})
            w.go(visit);
        if (location.startsWith(QStringLiteral("/member/"))) {
            w.go(QStringLiteral("/members"));
            w.push(location);
        } else {
            w.go(location);
        }
        AccessibleEventLog log;
        QVERIFY(w.h().tap(opener));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<ContributionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        ScreenHarness::settle(10);
        if (!sheet->memberField()->value().isValid())
            sheet->memberField()->choose(1);
        sheet->amountField()->setText(QStringLiteral("1500"));

        log.clear();
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        VORIMO_TRY_VERIFY(saveHeardAnnouncement(log.events(), QStringLiteral("Savings recorded.")) >= 0);
        ScreenHarness::settle(10);

        const QList<AccessibleEventRecord> events = log.events();
        const qsizetype heard = saveHeardAnnouncement(events, QStringLiteral("Savings recorded."));
        qInfo("%lld events, announced at %lld: %s", qlonglong(events.size()), qlonglong(heard),
              qPrintable(saveHeardHistogram(events)));
        // The reload sent 570 to 890 events (a page hidden behind the screen told of every widget it
        // rebuilt, every hidden widget of its hiding), then 160 to 205 (the page on screen told of
        // each widget of its new body); now its new body is told by its top, and what is left is
        // the rows its list builds one by one (about 20 to 25 in all).
        QVERIFY2(events.size() <= 60, qPrintable(saveHeardHistogram(events)));
        // Nothing from the reload comes after the announcement: only the toast's own events.
        for (qsizetype i = heard + 1; i < events.size(); ++i)
            QVERIFY2(qobject_cast<Toast*>(events[i].object.data()) ||
                         events[i].type == QAccessible::ObjectHide ||
                         events[i].type == QAccessible::ObjectDestroyed,
                     qPrintable(QStringLiteral("event 0x%1 about \"%2\" after the announcement")
                                    .arg(int(events[i].type), 0, 16)
                                    .arg(events[i].name)));
    }
};

QTEST_MAIN(TestSaveIsHeard)
#include "TestSaveIsHeard.moc"
