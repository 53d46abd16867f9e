#pragma once

#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"

#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vorimo::test {

// The offline repository over the fixture's store and clock, signed in as login.
LocalChamaRepository repoFor(GroupFixture& f, const QString& login);

// One operation on the repository, answering what it threw (null when it succeeded): the cells
// of the tables that name operations by text.
using RepoOp = std::function<std::exception_ptr(LocalChamaRepository&)>;

template <class T> std::exception_ptr errorOf(QCoro::Task<T> task) {
    return await(std::move(task)).error;
}

// Runs op as login and fails the running test unless it is refused with exactly that status and
// message (expectApiError) and the store is left as it was.
void expectRefusal(GroupFixture& f, const QString& login, const RepoOp& op, std::optional<int> status,
                   const QString& message);

// The columns of a refusal table: login, operation (a name in the test's table of operations),
// status and message.
void refusalColumns();
// expectRefusal for the current row of a refusal table, its operation looked up in ops.
void expectRefusalOfRow(GroupFixture& f, const QHash<QString, RepoOp>& ops);

// A column of a row as text.
QString column(const Row& row, const char* name);

} // namespace vorimo::test
