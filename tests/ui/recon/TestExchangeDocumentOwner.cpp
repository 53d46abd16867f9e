/*
 * Checks how an ExchangeDocumentOwner gives up its document: freed once, on another thread, and
 * not before the last holder lets go. Each test document carries a deleter that notes its run in a
 * shared DocumentOwnerFrees, which the test thread polls. Since the freeing happens in the
 * background, a test waits for the count or for an idle global thread pool before it judges the
 * result.
 */
#include "support/WaitLimit.h"
#include "ui/recon/ExchangeDocumentOwner.h"

#include <QMutex>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <stdexcept>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Where and how often the documents made by ownedDocument were freed.
struct DocumentOwnerFrees {
    // Guards both fields below, as the deleter may write them while the test thread polls.
    QMutex lock;
    int count = 0;
    QThread* thread = nullptr;
};

// The deleter shares ownership of the record, so a late free still has somewhere to count. It
// deletes under the lock, so whoever reads the new count knows the delete has finished.
BackgroundExchange::Document ownedDocument(const std::shared_ptr<DocumentOwnerFrees>& frees) {
    return BackgroundExchange::Document(new Json(Json::object()), [frees](const Json* document) {
        const QMutexLocker held(&frees->lock);
        ++frees->count;
        frees->thread = QThread::currentThread();
        delete document;
    });
}

int freedSoFar(const std::shared_ptr<DocumentOwnerFrees>& frees) {
    const QMutexLocker held(&frees->lock);
    return frees->count;
}

} // namespace

class TestExchangeDocumentOwner : public QObject {
    Q_OBJECT

private slots:
    // Every way out lets the document go once, and off the thread that held it.
    void lettingGo_data() {
        // Picks the branch in lettingGo; "assigned" has no test of its own there and falls to the
        // last else.
        QTest::addColumn<QString>("way");
        QTest::newRow("the owner ends") << "end";
        QTest::newRow("a failure unwinds it") << "failure";
        QTest::newRow("reset") << "reset";
        QTest::newRow("moved, then the new owner ends") << "moved";
        QTest::newRow("another document assigned over it") << "assigned";
    }
    void lettingGo() {
        QFETCH(QString, way);
        const auto frees = std::make_shared<DocumentOwnerFrees>();
        // Weak, so that watching the document does not keep it alive.
        std::weak_ptr<const Json> watched;
        if (way == "end") {
            const ExchangeDocumentOwner owner(ownedDocument(frees));
            watched = owner.get();
        } else if (way == "failure") {
            try {
                const ExchangeDocumentOwner owner(ownedDocument(frees));
                watched = owner.get();
                // Unwinding destroys the owner before the handler is entered.
                throw std::runtime_error("a step failed");
            } catch (const std::runtime_error&) {
            }
        } else if (way == "reset") {
            ExchangeDocumentOwner owner(ownedDocument(frees));
            watched = owner.get();
            owner.reset();
            QVERIFY(!owner);
            QVERIFY(!owner.get());
        } else if (way == "moved") {
            ExchangeDocumentOwner first(ownedDocument(frees));
            watched = first.get();
            {
                const ExchangeDocumentOwner second(std::move(first));
                QVERIFY(second.get() == watched.lock());
            }
            // Checked while the moved-from owner is still in scope, so the one free came from the
            // second owner's end.
            VORIMO_TRY_COMPARE(freedSoFar(frees), 1);
            // The moved-from owner holds nothing and lets nothing go again.
            QVERIFY(!first);
        } else {
            ExchangeDocumentOwner owner(ownedDocument(frees));
            watched = owner.get();
            // A separate record tells the replaced document's free from the new one's.
            const auto others = std::make_shared<DocumentOwnerFrees>();
            owner = ExchangeDocumentOwner(ownedDocument(others));
            VORIMO_TRY_COMPARE(freedSoFar(frees), 1);
            QCOMPARE(freedSoFar(others), 0);
            owner.reset();
            VORIMO_TRY_COMPARE(freedSoFar(others), 1);
        }
        VORIMO_TRY_COMPARE(freedSoFar(frees), 1);
        QVERIFY(watched.expired());
        // Read without the lock: the wait above saw the count under it, after the thread was
        // written.
        QVERIFY(frees->thread != QThread::currentThread());
        // Once only.
        VORIMO_TRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCOMPARE(freedSoFar(frees), 1);
    }

    // A document shared with a step still running lives on until the step lets it go too.
    void aSharedDocumentOutlivesItsOwner() {
        const auto frees = std::make_shared<DocumentOwnerFrees>();
        // Declared outside the block so that it outlasts the owner.
        BackgroundExchange::Document step;
        {
            const ExchangeDocumentOwner owner(ownedDocument(frees));
            step = owner.get();
        }
        VORIMO_TRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCOMPARE(freedSoFar(frees), 0);
        // Drops the last reference, so the deleter runs right here and the count needs no wait.
        step.reset();
        QCOMPARE(freedSoFar(frees), 1);
    }
};

QTEST_MAIN(TestExchangeDocumentOwner)
#include "TestExchangeDocumentOwner.moc"
