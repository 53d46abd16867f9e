#pragma once

#include "data/errors/ApiException.h"
#include "support/AwaitTask.h"

#include <QTest>

#include <optional>

namespace vorimo::test {

// Fails the running test unless the outcome is an ApiException with exactly that status (none
// for no status) and message, marking neither an ended session nor a missing network.
// Callers that go on afterwards check QTest::currentTestFailed().
template <class T>
void expectApiError(const Outcome<T>& outcome, std::optional<int> status, const QString& message) {
    const auto* e = errorAs<ApiException>(outcome);
    QVERIFY2(e, "expected an ApiException");
    QCOMPARE(e->statusCode(), status);
    QCOMPARE(e->message(), message);
    QCOMPARE(e->unauthorized(), false);
    QCOMPARE(e->network(), false);
}

} // namespace vorimo::test
