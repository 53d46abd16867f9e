#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/ExchangeFile.h"
#include "data/store/EntityDef.h"
#include "session/providers/DataVersion.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "ui/recon/ImportFlow.h"
#include "ui/recon/ReconPort.h"
#include "ui/recon/RunReconAction.h"

#include <QHash>
#include <QPointer>
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// What the port was asked to do, kept apart from the port so that it outlives a port whose user
// left.
struct ImportFlowLog {
    QList<bool> busy;
    QStringList asks;       // "title | text | yes label"
    QStringList tells;      // "ok: ..." or "error: ..."
    QStringList afterwards; // told through the window after the port was gone, the same way
    QList<int> shown;       // each comparison shown: its count of records only in the file
    QStringList titles;     // and its title
    bool heldWhenAsked = false;
};

QString importFlowWord(const QString& message, bool error) {
    return (error ? QStringLiteral("error: ") : QStringLiteral("ok: ")) + message;
}

// The screen's part, played by the test: records everything and answers each question from its
// table by the question's title (no entry: the question dismissed). With `leavesWhenAsked` the
// user leaves while the question is open, and answers it all the same.
class ImportFlowPort final : public QObject, public ReconPort {
public:
    ImportFlowPort(ImportFlowLog& log, QHash<QString, bool> answers, bool leavesWhenAsked)
        : m_log(log)
        , m_answers(std::move(answers))
        , m_leavesWhenAsked(leavesWhenAsked) {}

    const ImportFlow* flow = nullptr;

    void setBusy(bool busy) override { m_log.busy.append(busy); }
    void tell(const QString& message, bool error) override {
        m_log.tells.append(importFlowWord(message, error));
    }
    QCoro::Task<bool> ask(const QString& title, const QString& text, const QString& yes) override {
        m_log.asks.append(title + QStringLiteral(" | ") + text + QStringLiteral(" | ") + yes);
        m_log.heldWhenAsked = flow && !flow->document().expired();
        const bool answer = m_answers.value(title, false);
        if (m_leavesWhenAsked)
            delete this;
        return answered(answer);
    }
    void showComparison(const ReconReport& report, const QString& title) override {
        m_log.shown.append(report.onlyOnServer());
        m_log.titles.append(title);
    }

private:
    // Touches nothing of the port: it may be gone by now.
    static QCoro::Task<bool> answered(bool answer) { co_return answer; }

    ImportFlowLog& m_log;
    QHash<QString, bool> m_answers;
    bool m_leavesWhenAsked;
};

// Awaits the task to its end and marks it, whatever it ended with.
QCoro::Task<> importFlowToEnd(QCoro::Task<> task, bool* done, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// A weak pointer that ever pointed at a document keeps its control block: it orders apart from an
// empty one even after it expired.
bool importFlowEverHeld(const std::weak_ptr<const Json>& document) {
    const std::weak_ptr<const Json> none;
    return document.owner_before(none) || none.owner_before(document);
}

Json importFlowContribution(const QString& code, const QString& member) {
    const Row row{{"code", code},     {"memberNumber", member}, {"month", 6},
                  {"amount", 1000.0}, {"paidOn", "2026-06-01"}, {"status", "Paid"}};
    return Exchange::record(entity("contributions"), row);
}

// The group's own export with the file's contributions (code:member) added.
QByteArray importFlowFile(GroupFixture& group, const QStringList& contributions) {
    Json document = Exchange::exportDocument(group.store(), group.clock());
    for (const QString& added : contributions)
        document["records"]["contributions"].push_back(
            importFlowContribution(added.section(':', 0, 0), added.section(':', 1, 1)));
    return Exchange::toText(document);
}

const QString kImportFlowUnreadable = QStringLiteral("That file could not be read. It may have been moved.");
const QString kImportFlowRefusal =
    QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON contributions WHEN NEW.code = 'C-FILE-2' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");

} // namespace

class TestImportFlow : public QObject {
    Q_OBJECT

private slots:
    void aTableOfImports_data() {
        QTest::addColumn<QString>("file");           // "unreadable", "bytes" or "contributions"
        QTest::addColumn<QByteArray>("bytes");       // for "bytes"
        QTest::addColumn<QStringList>("added");      // for "contributions": code:member each
        QTest::addColumn<bool>("refuse");            // the store refuses C-FILE-2
        QTest::addColumn<bool>("yes");               // the answer to the question
        QTest::addColumn<QString>("leave");          // "", "reading" or "asked": when the user leaves
        QTest::addColumn<bool>("read");              // a document was read
        QTest::addColumn<int>("asked");              // the number of records the question names; 0: none
        QTest::addColumn<QList<int>>("shown");       // the comparisons shown
        QTest::addColumn<QStringList>("tells");      // told through the port
        QTest::addColumn<QStringList>("afterwards"); // told after the user left
        QTest::addColumn<QStringList>("landed");     // the file's contributions in the store after

        const QStringList none;
        const QStringList two{"C-FILE-1:M001", "C-FILE-2:M003"};
        const QString nothing = importFlowWord(ImportFlow::kNothingMissing, false);
        const QString imported = QStringLiteral("Imported: created 2, updated 0.");
        const QString refused = describeError(std::make_exception_ptr(std::runtime_error("refused")));

        QTest::newRow("the file cannot be read")
            << "unreadable" << QByteArray() << none << false << true << "" << false << 0 << QList<int>{}
            << QStringList{importFlowWord(kImportFlowUnreadable, true)} << none << none;
        QTest::newRow("damaged: not JSON")
            << "bytes" << QByteArray("{\n \"format\": \"lumeko-exchange\",\n  \"version\" 1\n}") << none
            << false << true << "" << false << 0 << QList<int>{}
            << QStringList{importFlowWord("That file is not valid JSON (line 3, column 13).", true)} << none
            << none;
        QTest::newRow("damaged: not an object")
            << "bytes" << QByteArray("[1, 2]") << none << false << true << "" << false << 0 << QList<int>{}
            << QStringList{importFlowWord(ExchangeFile::kNotExchangeFile, true)} << none << none;
        // Read whole, then refused by the comparison: the document read is let go all the same.
        QTest::newRow("damaged: another version")
            << "bytes" << QByteArray(R"({"format": "lumeko-exchange", "version": 2, "records": {}})") << none
            << false << true << "" << true << 0 << QList<int>{}
            << QStringList{importFlowWord(Exchange::kVersionMessage, true)} << none << none;
        QTest::newRow("another group's file")
            << "bytes"
            << QByteArray(
                   R"({"format": "lumeko-exchange", "version": 1, "tenant": "umoja.chama", "records": {}})")
            << none << false << true << "" << false << 0 << QList<int>{}
            << QStringList{importFlowWord("This file is from \"umoja.chama\", not \"fixture.chama\".", true)}
            << none << none;
        QTest::newRow("nothing to apply")
            << "contributions" << QByteArray() << none << false << true << "" << true << 0 << QList<int>{0}
            << QStringList{nothing} << none << none;
        QTest::newRow("the user declines") << "contributions" << QByteArray() << two << false << false << ""
                                           << true << 2 << QList<int>{2} << none << none << none;
        QTest::newRow("the apply fails")
            << "contributions" << QByteArray() << two << true << true << "" << true << 2 << QList<int>{2}
            << QStringList{importFlowWord(refused, true)} << none << none;
        QTest::newRow("the apply succeeds")
            << "contributions" << QByteArray() << two << false << true << "" << true << 2 << QList<int>{2, 0}
            << QStringList{importFlowWord(imported, false)} << none << QStringList{"C-FILE-1", "C-FILE-2"};
        // A record of a member the device lacks is refused: the second comparison still has it.
        QTest::newRow("the second compare differs")
            << "contributions" << QByteArray() << QStringList{"C-FILE-1:M001", "C-FILE-3:M099"} << false
            << true << "" << true << 2 << QList<int>{2, 1}
            << QStringList{importFlowWord("Imported: created 1, updated 0, 1 problem(s).", true)} << none
            << QStringList{"C-FILE-1"};
        QTest::newRow("the user leaves while the file is read")
            << "contributions" << QByteArray() << two << false << true << "reading" << true << 0
            << QList<int>{} << none << none << none;
        QTest::newRow("the user leaves, then confirms")
            << "contributions" << QByteArray() << two << false << true << "asked" << true << 2
            << QList<int>{2} << none << QStringList{importFlowWord(imported, false)}
            << QStringList{"C-FILE-1", "C-FILE-2"};
        QTest::newRow("the user leaves, confirms, and the apply fails")
            << "contributions" << QByteArray() << two << true << true << "asked" << true << 2 << QList<int>{2}
            << none << QStringList{importFlowWord(refused, true)} << none;
    }
    void aTableOfImports() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, added);
        QFETCH(bool, refuse);
        QFETCH(bool, yes);
        QFETCH(QString, leave);
        QFETCH(bool, read);
        QFETCH(int, asked);
        QFETCH(QList<int>, shown);
        QFETCH(QStringList, tells);
        QFETCH(QStringList, afterwards);
        QFETCH(QStringList, landed);

        GroupFixture group;
        group.basicGroup();
        group.clock().set(QDateTime(QDate(2026, 12, 14), QTime(13, 22)));
        if (refuse)
            group.sqlite().database().exec(kImportFlowRefusal.toStdString());
        const QVariantMap before = group.contents();
        ProviderContainer container;

        const auto reading = std::make_shared<std::atomic<bool>>(false);
        const auto goOn = std::make_shared<QSemaphore>();
        PickedFile picked;
        if (file == "unreadable") {
            picked = PickedFile("group.json", 40,
                                []() -> QByteArray { throw ApiException(kImportFlowUnreadable); });
        } else {
            const QByteArray content = file == "bytes" ? bytes : importFlowFile(group, added);
            const bool waits = leave == "reading";
            picked = PickedFile("group.json", content.size(), [content, waits, reading, goOn] {
                reading->store(true);
                // Bounded, so that a read that is never let go fails the test instead of hanging it.
                if (waits)
                    goOn->tryAcquire(1, 10000);
                return content;
            });
        }

        ImportFlowLog log;
        QPointer<ImportFlowPort> port =
            new ImportFlowPort(log, {{ImportFlow::kImportQuestion, yes}}, leave == "asked");
        ImportFlow flow(container, group.storePtr(), group.clockPtr(), ReconPortRef(port, port),
                        [&log](const QString& message, bool error) {
                            log.afterwards.append(importFlowWord(message, error));
                        });
        port->flow = &flow;
        bool done = false;
        std::exception_ptr error;
        const ReconAction action = [&flow, picked] { return flow.run(picked); };
        QCoro::Task<> running =
            importFlowToEnd(runReconAction(ReconPortRef(port, port), action), &done, &error);
        if (leave == "reading") {
            VORIMO_TRY_VERIFY(reading->load());
            delete port;
            goOn->release();
        }
        VORIMO_TRY_VERIFY(done);
        QVERIFY(!error);

        // Asked, shown and told.
        const QStringList question = asked == 0
                                         ? QStringList()
                                         : QStringList{ImportFlow::kImportQuestion + " | " +
                                                       ImportFlow::importQuestion(asked) + " | Import"};
        QCOMPARE(log.asks, question);
        if (asked > 0)
            QVERIFY(log.heldWhenAsked);
        QCOMPARE(log.shown, shown);
        QCOMPARE(log.titles, QStringList(shown.size(), QStringLiteral("This device and group.json")));
        QCOMPARE(log.tells, tells);
        QCOMPARE(log.afterwards, afterwards);
        // Busy ended, unless the user had left: then nobody is there to end it for.
        const QList<bool> busy = leave.isEmpty() ? QList<bool>{true, false} : QList<bool>{true};
        QCOMPARE(log.busy, busy);
        // The document let go, on a pool thread, whichever way the import ended.
        QCOMPARE(importFlowEverHeld(flow.document()), read);
        VORIMO_TRY_VERIFY(flow.document().expired());

        // The store after: the landed records and nothing else; every view told to reload after a landing.
        QVariantMap after = group.contents();
        QVariantList contributions;
        for (const QVariant& row : after.value("contributions").toList())
            if (!landed.contains(row.toMap().value("code").toString()))
                contributions.append(row);
        after.insert("contributions", contributions);
        QCOMPARE(after, before);
        QCOMPARE(container.read(dataVersionProvider), landed.isEmpty() ? 0 : 1);
        for (const QString& entry : added) {
            const QString code = entry.section(':', 0, 0);
            QCOMPARE(group.find("contributions", "code", code).isEmpty(), !landed.contains(code));
        }
        delete port;
    }
};

QTEST_MAIN(TestImportFlow)
#include "TestImportFlow.moc"
