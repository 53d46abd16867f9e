#include "session/net/HttpCall.h"

#include "session/net/CancelToken.h"
#include "session/net/NetworkAccess.h"
#include "session/net/OnceBody.h"
#include "session/net/ReplyWatchdog.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <QCoroNetworkReply>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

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

// One request as it goes on the wire: the body is written out once, so that a write sent again
// after a redirect carries the very same bytes (a form's boundary included).
struct WireRequest {
    QByteArray method;
    QNetworkRequest request;
    QByteArray bytes;
};

WireRequest wireRequest(const HttpCall& call) {
    WireRequest wire{call.method, call.request, {}};
    if (const auto* form = std::get_if<MultipartForm>(&call.body)) {
        const QByteArray boundary = MultipartForm::newBoundary();
        wire.bytes = form->body(boundary);
        wire.request.setRawHeader("Content-Type", MultipartForm::contentType(boundary));
        wire.request.setRawHeader("MIME-Version", "1.0");
    } else if (const auto* data = std::get_if<QByteArray>(&call.body)) {
        wire.bytes = *data;
    }
    // Qt follows a GET's redirects within the origin. A write's it leaves to us: following a 307 or
    // 308 means sending the body again, which the once-only body refuses (see redirectedWrite).
    wire.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              wire.method == "GET" ? QNetworkRequest::SameOriginRedirectPolicy
                                                   : QNetworkRequest::ManualRedirectPolicy);
    return wire;
}

QNetworkReply* start(const WireRequest& wire) {
    QNetworkAccessManager* manager = networkAccess();
    QNetworkRequest request = wire.request;
    if (wire.method == "GET")
        return manager->get(request);
    // Every other call may change data: its body goes so that Qt cannot send it a second time.
    auto* body = new OnceBody(wire.bytes);
    body->prepare(request);
    QNetworkReply* reply = wire.method == "POST"  ? manager->post(request, body)
                           : wire.method == "PUT" ? manager->put(request, body)
                                                  : manager->sendCustomRequest(request, wire.method, body);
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

QCoro::Task<ReplyOutcome> exchangeOnWire(WireRequest wire, HttpTimeouts limits, QPointer<CancelToken> cancel,
                                         bool rawBytes) {
    ReplyOutcome outcome = cancelledBeforeStart();
    if (!cancel || !cancel->isCancelled()) {
        std::unique_ptr<QNetworkReply, DeleteLater> reply(start(wire));
        auto* watchdog = new ReplyWatchdog(reply.get(), limits, wire.bytes.size(), cancel.data());
        co_await qCoro(reply.get()).waitForFinished();
        outcome = finished(*reply, *watchdog, rawBytes);
    }
    co_return outcome;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) {
        return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a redirect answer leads, resolved against the URL asked for; none for any other outcome
// and for a redirect that names no place.
std::optional<QUrl> redirectTarget(const ReplyOutcome& outcome, const QUrl& asked) {
    const auto* error = std::get_if<TransportError>(&outcome);
    if (!error || !error->hasResponse || !error->status || !isRedirect(*error->status))
        return std::nullopt;
    QByteArray location;
    for (const auto& [name, value] : error->headers)
        if (name.compare("Location", Qt::CaseInsensitive) == 0)
            location = value.trimmed();
    const QUrl target = asked.resolved(QUrl::fromEncoded(location));
    if (location.isEmpty() || !target.isValid())
        return std::nullopt;
    return target;
}

// Where a write's redirect leads, when it is followed: within the origin only (the token goes
// with every request). A 307 or 308 says the server did not act on the request and asks for the
// same request elsewhere: the write goes there once, body and all. A 301, 302 or 303 asks for a
// GET there, as Qt's own redirect policy would make of it, unless the call takes no answer from
// elsewhere. None for any other outcome.
std::optional<WireRequest> redirectedWrite(const WireRequest& sent, const ReplyOutcome& outcome,
                                           bool getAfterRedirect) {
    if (sent.method == "GET")
        return std::nullopt;
    const std::optional<QUrl> target = redirectTarget(outcome, sent.request.url());
    if (!target || !sameOrigin(sent.request.url(), *target))
        return std::nullopt;
    const int status = *std::get<TransportError>(outcome).status;
    const bool again = status == 307 || status == 308;
    if (!again && !getAfterRedirect)
        return std::nullopt;
    WireRequest next = sent;
    next.request.setUrl(*target);
    if (!again) {
        next.method = "GET";
        next.bytes.clear();
        next.request.setHeader(QNetworkRequest::ContentLengthHeader, QVariant());
        next.request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        next.request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, QVariant());
        next.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                  QNetworkRequest::SameOriginRedirectPolicy);
    }
    // A write sent again keeps the manual policy: a second redirect ends it, unsent.
    return next;
}

// A redirect that ended the call is marked with where it led.
void markRedirect(ReplyOutcome& outcome, const QUrl& asked) {
    const std::optional<QUrl> target = redirectTarget(outcome, asked);
    if (target)
        std::get<TransportError>(outcome).redirect = sameOrigin(asked, *target)
                                                         ? TransportError::Redirect::SameOrigin
                                                         : TransportError::Redirect::OtherOrigin;
}

// The limits of a hop after the first: the call's total is what is left of it (at least a
// moment, so that a deadline already past ends the hop before anything goes out).
HttpTimeouts limitsLeft(HttpTimeouts limits, const QDeadlineTimer& deadline) {
    if (limits.total.count() > 0)
        limits.total = std::max(
            std::chrono::milliseconds(1),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
    return limits;
}

QDeadlineTimer callDeadline(const HttpTimeouts& limits) {
    return limits.total.count() > 0 ? QDeadlineTimer(limits.total) : QDeadlineTimer(QDeadlineTimer::Forever);
}

} // namespace

QCoro::Task<ReplyOutcome> runHttpCall(HttpCall given) {
    // Parameters moved into locals first: gcc 12 may destroy them twice otherwise.
    const HttpCall call = std::move(given);
    const WireRequest wire = wireRequest(call);
    // The whole call's limit spans its hops, not each of them.
    const QDeadlineTimer deadline = callDeadline(call.limits);
    QCoro::Task<ReplyOutcome> first = exchangeOnWire(wire, call.limits, call.cancel, call.rawBytes);
    ReplyOutcome outcome = co_await std::move(first);
    const std::optional<WireRequest> next = redirectedWrite(wire, outcome, call.getAfterRedirect);
    if (next) {
        QCoro::Task<ReplyOutcome> followed =
            exchangeOnWire(*next, limitsLeft(call.limits, deadline), call.cancel, call.rawBytes);
        ReplyOutcome answered = co_await std::move(followed);
        outcome = std::move(answered);
    }
    markRedirect(outcome, wire.request.url());
    co_return outcome;
}

} // namespace vorimo
