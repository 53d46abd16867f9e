// The lenient readers and the records built on them, over any JSON value: none of them may fail.
#include "support/FuzzEnvironment.h"

#include "data/models/AttendanceRow.h"
#include "data/models/Chama.h"
#include "data/models/ChamaPage.h"
#include "data/models/Contribution.h"
#include "data/models/Dashboard.h"
#include "data/models/Fine.h"
#include "data/models/GroupDocument.h"
#include "data/models/InterestRate.h"
#include "data/models/Loan.h"
#include "data/models/LoanApplication.h"
#include "data/models/Lookups.h"
#include "data/models/Me.h"
#include "data/models/Meeting.h"
#include "data/models/MeetingDetail.h"
#include "data/models/Member.h"
#include "data/models/MemberProfile.h"
#include "data/models/MySummary.h"
#include "data/models/Payout.h"
#include "data/models/Permissions.h"
#include "data/models/Repayment.h"
#include "data/models/Rotation.h"
#include "data/models/Rules.h"
#include "data/models/WelfareClaim.h"
#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"

#include <string>
#include <vector>

using namespace vorimo;

namespace {

// Puts one key through the readers of every type, so a value such as "x" under "amount" also meets
// the integer, flag and date readers. The results are dropped, since only a throw or a crash
// counts here. The value need not be an object: the caller passes whatever parsed.
void readEveryWay(const Json& object, const std::string& key) {
    const JsonRead r(object);
    r.value(key);
    r.str(key, QStringLiteral("fallback"));
    r.strOrNull(key);
    r.integer(key, -1);
    r.intOrNull(key);
    r.number(key, -1.0);
    r.numberOrNull(key);
    r.flag(key, true);
    r.obj(key);
    r.objOrNull(key);
    r.strings(key);
    r.dateOrNull(key);
    // The callback asks for "id" without first checking that the element is an object.
    r.list(key, [](const Json& element) { return JsonRead(element).str("id"); });
}

// Builds each record from the same value, whatever its shape, and discards it.
void readAsRecords(const Json& object) {
    AttendanceRow::fromJson(object);
    Chama::fromJson(object);
    ChamaPage::fromJson(object);
    Contribution::fromJson(object);
    Dashboard::fromJson(object);
    Fine::fromJson(object);
    GroupDocument::fromJson(object);
    InterestRate::fromJson(object);
    Loan::fromJson(object);
    LoanApplication::fromJson(object);
    Lookups::fromJson(object);
    Me::fromJson(object);
    Meeting::fromJson(object);
    MeetingDetail::fromJson(object);
    Member::fromJson(object);
    MemberProfile::fromJson(object);
    MySummary::fromJson(object);
    Payout::fromJson(object);
    // The extra arguments stay fixed, so the outcome varies with the input alone.
    Permissions::fromJson(object, false, {QStringLiteral("canManageLoans")});
    Repayment::fromJson(object);
    Rotation::fromJson(object);
    Rules::fromJson(object);
    WelfareClaim::fromJson(object);
}

} // namespace

// Nothing here catches, so an exception from a reader leaves the function and ends the run as a
// failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Json> value = JsonParse::tryParse(fuzz::FuzzEnvironment::bytes(data, size));
    // Bytes that are not JSON give the readers nothing to work on.
    if (!value)
        return 0;
    // The fixed keys are tried even when absent, which exercises the missing-key paths. An object
    // adds its own keys: {"amount": 1, "x": 2} gives eight entries, with "amount" read twice.
    std::vector<std::string> keys = {"id", "amount", "date", "name", "roles", "items"};
    if (value->is_object())
        for (auto it = value->begin(); it != value->end(); ++it)
            keys.push_back(it.key());
    for (const std::string& key : keys)
        readEveryWay(*value, key);
    JsonRead::textForm(*value);
    readAsRecords(*value);
    // Iterating an object yields its values, so {"a": [1], "b": {}} tries [1] and then {} as
    // records, one level down only.
    if (value->is_object())
        for (const Json& nested : *value)
            readAsRecords(nested);
    return 0;
}
