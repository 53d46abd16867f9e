#pragma once

#include "session/net/CancelToken.h"
#include "session/net/HttpTimeouts.h"
#include "session/net/MultipartForm.h"
#include "session/net/ReplyOutcome.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoroTask>

#include <variant>

namespace vorimo {

// One exchange on the shared network access manager, watched by a ReplyWatchdog. Completes with
// the reply's outcome and never throws; the reply is deleted later. Redirects are followed within
// the request's origin only: a GET's as Qt follows them; a write answered 307 or 308 is sent to
// the new place once more with the same body (a second redirect ends it), and one answered 301,
// 302 or 303 is asked for there as a GET unless getAfterRedirect is off. A redirect not followed
// ends the call with its answer, marked (TransportError::redirect). The total limit spans the
// hops: a write sent again has only what is left of it.
struct HttpCall {
    QByteArray method = "GET";
    QNetworkRequest request;
    std::variant<std::monostate, QByteArray, MultipartForm> body;
    HttpTimeouts limits;
    QPointer<CancelToken> cancel;
    bool rawBytes = false;
    bool getAfterRedirect = true;
};

QCoro::Task<ReplyOutcome> runHttpCall(HttpCall call);

} // namespace vorimo
