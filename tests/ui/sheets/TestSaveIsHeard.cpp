#include "data/util/Fmt.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/RepositoryProvider.h"
#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/RoutedWorld.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/Toast.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/RepaySheet.h"

#include <QAccessible>
#include <QMap>
#include <QtTest>

#include <algorithm>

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
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("money screen") << "/money"
                                      << "Record savings"
                                      << "Save savings"
                                      << "Savings recorded.";
        QTest::newRow("home") << "/home"
                              << "Record savings"
                              << "Save savings"
                              << "Savings recorded.";
        QTest::newRow("member's record") << "/member/3"
                                         << "Record savings"
                                         << "Save savings"
                                         << "Savings recorded.";
        // "/loan/" + the first open loan's id.
        QTest::newRow("loan's repayment") << "/loan/"
                                          << "Repayment"
                                          << "Save repayment"
                                          << "Repayment recorded.";
    }
    void aSavesReloadIsQuietAndItsOutcomeComesLast() {
        QFETCH(QString, location);
        QFETCH(QString, opener);
        QFETCH(QString, save);
        QFETCH(QString, outcome);
        RoutedWorld w;
        QVERIFY(w.signInDemo(false));
        if (location == QLatin1String("/loan/")) {
            const auto loans = await(w.container().read(repositoryProvider)->loans(std::nullopt));
            QVERIFY(loans.ok());
            const auto open = std::find_if(loans.value->cbegin(), loans.value->cend(), [](const Loan& loan) {
                return loan.isOpen && loan.balance > 100;
            });
            QVERIFY(open != loans.value->cend());
            location += QString::number(open->id);
            // The repayment of 100 below is told with the balance it leaves.
            outcome += QStringLiteral(" Balance ") +
                       Fmt::money(open->balance - 100, w.container().read(currencyProvider)) +
                       QLatin1Char('.');
        }
        // Every branch built once, as after a morning's use: their pages reload behind the one
        // on screen.
        for (const QString& visit : {QStringLiteral("/members"), QStringLiteral("/money"),
                                     QStringLiteral("/group"), QStringLiteral("/home")})
            w.go(visit);
        if (location.startsWith(QStringLiteral("/member/")) ||
            location.startsWith(QStringLiteral("/loan/"))) {
            w.go(location.startsWith(QStringLiteral("/member/")) ? QStringLiteral("/members")
                                                                 : QStringLiteral("/money?tab=loans"));
            w.push(location);
        } else {
            w.go(location);
        }
        AccessibleEventLog log;
        QVERIFY(w.h().tap(opener));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        ScreenHarness::settle(10);
        if (auto* repay = qobject_cast<RepaySheet*>(w.h().topOverlay()->content())) {
            repay->amountField()->setText(QStringLiteral("100"));
        } else {
            auto* sheet = qobject_cast<ContributionSheet*>(w.h().topOverlay()->content());
            QVERIFY(sheet);
            if (!sheet->memberField()->value().isValid())
                sheet->memberField()->choose(1);
            sheet->amountField()->setText(QStringLiteral("1500"));
        }

        log.clear();
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(save));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, outcome);
        VORIMO_TRY_VERIFY(saveHeardAnnouncement(log.events(), outcome) >= 0);
        ScreenHarness::settle(10);

        const QList<AccessibleEventRecord> events = log.events();
        const qsizetype heard = saveHeardAnnouncement(events, outcome);
        qInfo("%lld events, announced at %lld: %s", qlonglong(events.size()), qlonglong(heard),
              qPrintable(saveHeardHistogram(events)));
        // The reload sent 570 to 890 events (a page hidden behind the screen told of every widget it
        // rebuilt, every hidden widget of its hiding), then 160 to 205 (the page on screen told of
        // each widget of its new body; 76 from a loan); now a new body is told by its top, and
        // what is left is the rows a list builds one by one (about 12 to 22 in all).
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
