#pragma once

#include "data/models/ChamaPage.h"
#include "data/models/Contribution.h"
#include "data/models/Dashboard.h"
#include "data/models/GroupDocument.h"
#include "data/models/Loan.h"
#include "data/models/LoanApplication.h"
#include "data/models/Lookups.h"
#include "data/models/Meeting.h"
#include "data/models/MeetingDetail.h"
#include "data/models/Member.h"
#include "data/models/MemberProfile.h"
#include "data/models/MySummary.h"
#include "data/models/WelfareClaim.h"
#include "data/repository/ChamaRepository.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QString>

namespace vorimo {

// The data the views show, each one operation of the current repository (repositoryProvider):
// a new repository (sign-in, sign-out, a new user, a data-version bump) reloads whatever is shown.
// A failure stays until the view retries, refreshChama runs, the repository changes or, for the
// auto-dispose ones, a view listens anew. "Officer" is isOfficerProvider.

// Lives for the run.
extern const FutureProvider<Lookups> lookupsProvider;
extern const FutureProvider<Dashboard> dashboardProvider;
// By search text; an empty text searches nothing. Every status.
extern const Family<QString, FutureProvider<QList<Member>>> membersProvider;
// By member id.
extern const Family<qint64, FutureProvider<MemberProfile>> memberProfileProvider;
extern const FutureProvider<QList<Contribution>> contributionsProvider;
// By status filter, passed on unchanged.
extern const Family<QString, FutureProvider<QList<Loan>>> loansProvider;
// By loan id: officers see any loan, everyone else their own.
extern const Family<qint64, FutureProvider<LoanDetail>> loanDetailProvider;
extern const FutureProvider<ChamaPage> chamaProvider;
extern const FutureProvider<QList<LoanApplication>> applicationsProvider;
extern const FutureProvider<QList<WelfareClaim>> welfareProvider;
// Officers: the group's meetings; everyone else: their own.
extern const FutureProvider<QList<Meeting>> meetingsProvider;
// By meeting id.
extern const Family<qint64, FutureProvider<MeetingDetail>> meetingDetailProvider;
// Officers: every document; everyone else: their own view.
extern const FutureProvider<QList<GroupDocument>> documentsProvider;
extern const FutureProvider<MySummary> mySummaryProvider;

// Makes all fourteen fetch again after a change (families for every argument): those a view
// listens to at once, the others on their next listen. Waits for nothing.
void refreshChama(ProviderContainer& container);
void refreshChama(const Ref& ref);

} // namespace vorimo
