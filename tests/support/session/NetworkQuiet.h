#pragma once

#include "session/net/NetworkAccess.h"
#include "support/WaitLimit.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace vorimo::test {

// The requests the program has out now: replies of its one network manager (their parent) that
// have not finished. A request the fake server holds stays out until it is answered.
inline int requestsInFlight() {
    int running = 0;
    for (const QNetworkReply* reply :
         networkAccess()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
        running += reply->isRunning() ? 1 : 0;
    return running;
}

// Lets queued work start, then waits until the program has no request out. Only then does the
// server's log say everything the program sent: a second save that a busy sheet should have
// refused, a reload after a refusal, the follow-up of an answer that came too late. False when a
// request is still out at the limit (one the server holds, for one).
inline bool networkQuiet() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return waitUntil([] { return requestsInFlight() == 0; });
}

} // namespace vorimo::test
