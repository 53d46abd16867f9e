/*
 * Defines the providers that load the group's data, and the refresh that invalidates them
 * together. A builder watches repositoryProvider, starts one repository operation and returns its
 * result, so a replaced repository reruns it. Three builders also watch isOfficerProvider to
 * choose between the group's data and the user's own. After a change, refreshChama hands the
 * providers one by one to the container or the Ref it was given.
 */
#include "session/providers/DataProviders.h"

#include "session/auth/SessionProviders.h"
#include "session/providers/RepositoryProvider.h"

#include <memory>

namespace vorimo {

namespace {
// Passed as the last argument by the providers that may be dropped once nobody listens;
// lookupsProvider leaves it out and so keeps its value.
constexpr Lifetime kAuto = Lifetime::AutoDispose;
using Repository = std::shared_ptr<ChamaRepository>;
} // namespace

// Each builder holds the repository in its frame, so the call outlives a rebuild that replaces it.

const FutureProvider<Lookups> lookupsProvider([](Ref ref) -> QCoro::Task<Lookups> {
    const Repository repository = ref.watch(repositoryProvider);
    co_return co_await repository->lookups();
});

// The builders capture nothing, and should stay that way: a coroutine lambda's captures live in
// the lambda object, not in the coroutine's frame, and may be gone when it resumes.
const FutureProvider<Dashboard> dashboardProvider(
    [](Ref ref) -> QCoro::Task<Dashboard> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->dashboard();
    },
    kAuto);

// The search text is taken by value, so the frame owns a copy while the call is suspended; a
// reference could dangle. The same holds for the arguments of the other families.
const Family<QString, FutureProvider<QList<Member>>> membersProvider(
    [](Ref ref, QString search) -> QCoro::Task<QList<Member>> {
        const Repository repository = ref.watch(repositoryProvider);
        // An empty search is passed as no query at all rather than as an empty string.
        std::optional<QString> query;
        if (!search.isEmpty())
            query = search;
        co_return co_await repository->members(query, QStringLiteral("all"));
    },
    kAuto);

const Family<qint64, FutureProvider<MemberProfile>> memberProfileProvider(
    [](Ref ref, qint64 id) -> QCoro::Task<MemberProfile> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->member(id);
    },
    kAuto);

const FutureProvider<QList<Contribution>> contributionsProvider(
    [](Ref ref) -> QCoro::Task<QList<Contribution>> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->contributions();
    },
    kAuto);

const Family<QString, FutureProvider<QList<Loan>>> loansProvider(
    [](Ref ref, QString status) -> QCoro::Task<QList<Loan>> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->loans(status);
    },
    kAuto);

const Family<qint64, FutureProvider<LoanDetail>> loanDetailProvider(
    [](Ref ref, qint64 id) -> QCoro::Task<LoanDetail> {
        const Repository repository = ref.watch(repositoryProvider);
        // Watched rather than read once, so that gaining or losing the role reruns the builder and
        // picks the other operation.
        const bool officer = ref.watch(isOfficerProvider);
        // Not a conditional of two co_awaits: GCC 12 mis-compiles that.
        if (officer)
            co_return co_await repository->loan(id);
        co_return co_await repository->myLoan(id);
    },
    kAuto);

const FutureProvider<ChamaPage> chamaProvider(
    [](Ref ref) -> QCoro::Task<ChamaPage> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->chama();
    },
    kAuto);

const FutureProvider<QList<LoanApplication>> applicationsProvider(
    [](Ref ref) -> QCoro::Task<QList<LoanApplication>> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->applications();
    },
    kAuto);

const FutureProvider<QList<WelfareClaim>> welfareProvider(
    [](Ref ref) -> QCoro::Task<QList<WelfareClaim>> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->welfare();
    },
    kAuto);

const FutureProvider<QList<Meeting>> meetingsProvider(
    [](Ref ref) -> QCoro::Task<QList<Meeting>> {
        const Repository repository = ref.watch(repositoryProvider);
        const bool officer = ref.watch(isOfficerProvider);
        // The role decides which operation runs, and both give the same list type, so views need
        // not tell them apart.
        if (officer)
            co_return co_await repository->meetings();
        co_return co_await repository->myMeetings();
    },
    kAuto);

const Family<qint64, FutureProvider<MeetingDetail>> meetingDetailProvider(
    [](Ref ref, qint64 id) -> QCoro::Task<MeetingDetail> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->meeting(id);
    },
    kAuto);

const FutureProvider<QList<GroupDocument>> documentsProvider(
    [](Ref ref) -> QCoro::Task<QList<GroupDocument>> {
        const Repository repository = ref.watch(repositoryProvider);
        const bool officer = ref.watch(isOfficerProvider);
        // The flag is the role turned round: an officer passes false, everyone else true.
        co_return co_await repository->documents(!officer);
    },
    kAuto);

const FutureProvider<MySummary> mySummaryProvider(
    [](Ref ref) -> QCoro::Task<MySummary> {
        const Repository repository = ref.watch(repositoryProvider);
        co_return co_await repository->mySummary();
    },
    kAuto);

namespace {

// In the documented order; both front ends share it.
template <class Invalidate> void invalidateAll(Invalidate&& invalidate) {
    // A new data provider needs a line here too, or a refresh leaves it showing what it loaded
    // before. Families are passed whole, without an argument, so a refresh need not know which
    // searches or ids are in use.
    invalidate(lookupsProvider);
    invalidate(dashboardProvider);
    invalidate(membersProvider);
    invalidate(memberProfileProvider);
    invalidate(contributionsProvider);
    invalidate(loansProvider);
    invalidate(loanDetailProvider);
    invalidate(chamaProvider);
    invalidate(applicationsProvider);
    invalidate(welfareProvider);
    invalidate(meetingsProvider);
    invalidate(meetingDetailProvider);
    invalidate(documentsProvider);
    invalidate(mySummaryProvider);
}

} // namespace

void refreshChama(ProviderContainer& container) {
    // The lambda takes auto because plain providers and families are different types, and the call
    // is resolved for each of them.
    invalidateAll([&container](const auto& provider) { container.invalidate(provider); });
}

// The same refresh for code that holds a Ref instead of the container, such as another provider's
// builder.
void refreshChama(const Ref& ref) {
    invalidateAll([&ref](const auto& provider) { ref.invalidate(provider); });
}

} // namespace vorimo
