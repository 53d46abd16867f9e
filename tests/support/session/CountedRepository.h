#pragma once

#include "session/providers/RepositoryProvider.h"
#include "session/reporting/ErrorReporter.h"
#include "support/CountingRepository.h"

#include <QString>

#include <memory>

namespace vorimo::test {

// The override that puts a world's repository behind a CountingRepository counting into `calls`
// (and throwing std::logic_error for the operations `calls` names broken).
inline auto countedRepository(std::shared_ptr<RepositoryCalls> calls) {
    return repositoryProvider.overrideWith([calls](Ref& ref) -> std::shared_ptr<ChamaRepository> {
        return std::make_shared<CountingRepository>(buildRepository(ref), calls);
    });
}

// While it lives, the error reporter sends its reports to a test's fake server; the reporter is
// fresh before and after.
class ReportsToServer final {
public:
    explicit ReportsToServer(const QString& serverUrl) {
        ErrorReporter::resetForTests();
        ErrorReporter::setServerUrl(serverUrl);
        ErrorReporter::setToken(QStringLiteral("tok-report"));
    }
    ~ReportsToServer() { ErrorReporter::resetForTests(); }
    ReportsToServer(const ReportsToServer&) = delete;
    ReportsToServer& operator=(const ReportsToServer&) = delete;
};

} // namespace vorimo::test
