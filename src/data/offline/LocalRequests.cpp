/*
 * Holds the checks and the written columns that a decision on a request needs: checkDecision() is
 * meant to run before the row from decision() is stored, since decision() checks nothing itself.
 */
#include "data/offline/LocalRequests.h"

#include "data/errors/ApiException.h"
#include "data/offline/LocalInput.h"

namespace vorimo::LocalRequests {

using namespace Qt::Literals::StringLiterals;

qint64 linkedMember(const LocalSnapshot& s) {
    const std::optional<qint64> me = s.myId();
    if (!me)
        throw ApiException(u"Your account is not linked to a member."_s, 403);
    return *me;
}

void checkDecision(const QString& code, const QString& status, bool approve,
                   const std::optional<QString>& notes) {
    if (status != QLatin1String("Submitted"))
        throw ApiException(code + u" has already been decided."_s, 422);
    // Blanks alone do not count as a reason; an approval may come without one.
    if (!approve && notes.value_or(QString()).trimmed().isEmpty())
        throw ApiException(u"Give a reason for rejecting."_s, 422);
}

Row decision(bool approve, const std::optional<QString>& notes, const QString& stamp) {
    // The notes are stored untrimmed, although the check above trims them to judge whether they
    // are empty.
    return {{u"status"_s, approve ? u"Approved"_s : u"Rejected"_s},
            {u"decisionNotes"_s, LocalInput::orNull(notes)},
            {u"updatedAt"_s, stamp}};
}

} // namespace vorimo::LocalRequests
