/*
 * Runs repository operations that ought to be refused and compares the fixture's contents before
 * and after, so a refusal that still wrote something fails the test. A data-driven test declares
 * its columns through refusalColumns, and expectRefusalOfRow fetches the same four for the current
 * row.
 */
#include "support/LocalRepoChecks.h"

#include "support/ExpectApiError.h"

namespace vorimo::test {

LocalChamaRepository repoFor(GroupFixture& f, const QString& login) {
    return LocalChamaRepository(f.storePtr(), login, f.clockPtr());
}

void expectRefusal(GroupFixture& f, const QString& login, const RepoOp& op, std::optional<int> status,
                   const QString& message) {
    // Taken before the repository is built, so a write during its construction shows up too.
    const QVariantMap before = f.contents();
    LocalChamaRepository repo = repoFor(f, login);
    expectApiError(Outcome<void>{op(repo)}, status, message);
    QCOMPARE(f.contents(), before);
}

void refusalColumns() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
}

void expectRefusalOfRow(GroupFixture& f, const QHash<QString, RepoOp>& ops) {
    QFETCH(QString, login);
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QString, message);
    expectRefusal(f, login, ops.value(operation), status, message);
}

QString column(const Row& row, const char* name) {
    return row.value(QLatin1String(name)).toString();
}

} // namespace vorimo::test
