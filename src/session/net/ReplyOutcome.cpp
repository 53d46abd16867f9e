#include "session/net/ReplyOutcome.h"

#include "data/util/JsonParse.h"

#include <QNetworkReply>

namespace vorimo {

namespace {

using Kind = TransportError::Kind;

Kind kindWithoutStatus(QNetworkReply::NetworkError error, std::optional<Kind> timedOut) {
    if (timedOut)
        return *timedOut;
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancelled;
    case QNetworkReply::TimeoutError: // the operating system gave up connecting
        return Kind::ConnectTimeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    // The connection closed before an answer, and a write is never sent again (OnceBody).
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Kind::ConnectionError;
    default: // TLS failures, protocol errors and the rest
        return Kind::Unknown;
    }
}

// The body of a failure's answer; one too deeply nested to read carries no message.
Json bodyOrNull(const QByteArray& bytes, const QByteArray& contentType) {
    try {
        return decodeBody(bytes, contentType);
    } catch (const JsonParseError&) {
        return nullptr;
    }
}

} // namespace

ReplyOutcome replyOutcome(QNetworkReply& reply, std::optional<TransportError::Kind> timedOut, bool rawBytes) {
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted reply is closed; reading it would only warn.
    const QByteArray bytes = reply.isOpen() ? reply.readAll() : QByteArray();
    const QByteArray contentType = reply.rawHeader("Content-Type");

    if (statusAttribute.isValid()) {
        const int status = statusAttribute.toInt();
        if (status < 200 || status > 299) {
            TransportError error;
            error.kind = Kind::BadResponse;
            error.hasResponse = true;
            error.status = status;
            error.body = bodyOrNull(bytes, contentType);
            for (const auto& pair : reply.rawHeaderPairs())
                error.headers.push_back({pair.first, pair.second});
            return error;
        }
        if (reply.error() == QNetworkReply::NoError) {
            ApiResponse response;
            response.status = status;
            response.bytes = bytes;
            if (!rawBytes) {
                try {
                    response.body = decodeBody(bytes, contentType);
                } catch (const JsonParseError&) {
                    // An answer nested beyond what any real one needs cannot be read: it fails
                    // with the generic message, like any other unreadable answer.
                    TransportError error;
                    error.kind = Kind::BadResponse;
                    error.hasResponse = true;
                    error.status = status;
                    return error;
                }
            }
            for (const auto& pair : reply.rawHeaderPairs())
                response.headers.push_back({pair.first, pair.second});
            return response;
        }
        // A 2xx whose body was cut off (time-out, cancel, lost connection) is no answer.
    }

    TransportError error;
    error.kind = kindWithoutStatus(reply.error(), timedOut);
    return error;
}

} // namespace vorimo
