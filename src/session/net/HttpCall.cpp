#include "session/net/HttpCall.h"

#include "session/net/CancelToken.h"
#include "session/net/NetworkAccess.h"
#include "session/net/ReplyWatchdog.h"

#include <QHttpMultiPart>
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

QNetworkReply* start(HttpCall& call) {
    QNetworkAccessManager* manager = networkAccess();
    const QNetworkRequest& request = call.request;
    if (auto* form = std::get_if<MultipartForm>(&call.body)) {
        QHttpMultiPart* multi = form->toHttpMultiPart(nullptr);
        QNetworkReply* reply = call.method == "POST" ? manager->post(request, multi)
                               : call.method == "PUT"
                                   ? manager->put(request, multi)
                                   : manager->sendCustomRequest(request, call.method, multi);
        multi->setParent(reply); // the body must live as long as the reply
        return reply;
    }
    const QByteArray* bytes = std::get_if<QByteArray>(&call.body);
    const QByteArray data = bytes ? *bytes : QByteArray();
    if (call.method == "GET")
        return manager->get(request);
    if (call.method == "POST")
        return manager->post(request, data);
    if (call.method == "PUT")
        return manager->put(request, data);
    if (call.method == "DELETE" && !bytes)
        return manager->deleteResource(request);
    return bytes ? manager->sendCustomRequest(request, call.method, data)
                 : manager->sendCustomRequest(request, call.method);
}

} // namespace

QCoro::Task<ReplyOutcome> runHttpCall(HttpCall call) {
    if (call.cancel && call.cancel->isCancelled())
        co_return cancelledBeforeStart();

    // Same-origin redirects only, on every request (the manager's default says the same).
    call.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::SameOriginRedirectPolicy);
    const bool uploads = !std::holds_alternative<std::monostate>(call.body);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(start(call));
    auto* watchdog = new ReplyWatchdog(reply.get(), call.limits, uploads, call.cancel.data());
    co_await qCoro(reply.get()).waitForFinished();
    co_return replyOutcome(*reply, watchdog->timedOut(), call.rawBytes);
}

} // namespace vorimo
