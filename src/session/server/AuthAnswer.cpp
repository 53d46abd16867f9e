/*
 * Reads each field on its own, so a partial answer still yields the rest; "email" counts only
 * while "pendingVerification" is set.
 */
#include "session/server/AuthAnswer.h"

#include "data/util/JsonRead.h"

namespace vorimo {

AuthAnswer AuthAnswer::fromAnswer(const Json& flattened) {
    const JsonRead read(flattened);
    AuthAnswer answer;
    answer.token = read.strOrNull("token");
    answer.me = read.objOrNull("me");
    if (read.flag("pendingVerification"))
        answer.pendingEmail = read.strOrNull("email");
    answer.devCode = read.strOrNull("devCode");
    return answer;
}

} // namespace vorimo
