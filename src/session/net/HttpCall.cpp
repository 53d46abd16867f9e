#include "session/net/HttpCall.h"

#include "session/net/CancelToken.h"
#include "session/net/NetworkAccess.h"
#include "session/net/OnceBody.h"
#include "session/net/ReplyWatchdog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroNetworkReply>

#include <memory>

namespace vorimo {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

TransportError cancelledBeforeStart() {
    TransportError error;
    error.kind = TransportError::Kind::Cancelled;
    return error;
}

QNetworkReply* start(HttpCall& call, qint64& bodySize) {
    QNetworkAccessManager* manager = networkAccess();
    QNetworkRequest request = call.request;
    if (call.method == "GET")
        return manager->get(request);
    // Every other call may change data: its body goes so that Qt cannot send it a second time.
    QByteArray bytes;
    if (const auto* form = std::get_if<MultipartForm>(&call.body)) {
        const QByteArray boundary = MultipartForm::newBoundary();
        bytes = form->body(boundary);
        request.setRawHeader("Content-Type", MultipartForm::contentType(boundary));
        request.setRawHeader("MIME-Version", "1.0");
    } else if (const auto* data = std::get_if<QByteArray>(&call.body)) {
        bytes = *data;
    }
    bodySize = bytes.size();
    auto* body = new OnceBody(std::move(bytes));
    body->prepare(request);
    QNetworkReply* reply = call.method == "POST"  ? manager->post(request, body)
                           : call.method == "PUT" ? manager->put(request, body)
                                                  : manager->sendCustomRequest(request, call.method, body);
    body->setParent(reply); // the body must live as long as the reply
    return reply;
}

// The reply's outcome, a failure telling whether the request had gone out. Outside the coroutine:
// gcc 12 mishandles locals and declarations in conditions around a co_return.
ReplyOutcome finished(QNetworkReply& reply, const ReplyWatchdog& watchdog, bool rawBytes) {
    ReplyOutcome outcome = replyOutcome(reply, watchdog.timedOut(), rawBytes);
    if (auto* error = std::get_if<TransportError>(&outcome))
        // Qt refusing to send the body again means it had sent it once.
        error->requestSent = error->hasResponse || watchdog.requestSent() ||
                             reply.error() == QNetworkReply::ContentReSendError;
    return outcome;
}

} // namespace

QCoro::Task<ReplyOutcome> runHttpCall(HttpCall call) {
    if (call.cancel && call.cancel->isCancelled())
        co_return cancelledBeforeStart();

    // Same-origin redirects only, on every request (the manager's default says the same).
    call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::SameOriginRedirectPolicy);
    qint64 bodySize = 0;
    std::unique_ptr<QNetworkReply, DeleteLater> reply(start(call, bodySize));
    auto* watchdog = new ReplyWatchdog(reply.get(), call.limits, bodySize, call.cancel.data());
    co_await qCoro(reply.get()).waitForFinished();
    co_return finished(*reply, *watchdog, call.rawBytes);
}

} // namespace vorimo
