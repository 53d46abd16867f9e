/*
 * Turns a failed request into an exception whose message can be shown to the user.
 * fromTransportError first settles failures known by their kind alone, then reads the status,
 * message, data and code from the response. A coded server message wins over the status; otherwise
 * the status picks the sentence. The with... methods return changed copies, so the calls can be
 * chained.
 */
#include "data/errors/ApiException.h"

namespace vorimo {

const QString ApiException::kTimeoutMessage =
    QStringLiteral("The server took too long to respond. Please try again.");
const QString ApiException::kCancelledMessage = QStringLiteral("Request cancelled.");
const QString ApiException::kConnectionMessage =
    QStringLiteral("Can't reach the Vorimo server. Check your internet connection.");
const QString ApiException::kGenericMessage = QStringLiteral("Something went wrong. Please try again.");

// m_utf8 is built from the member, not from the moved-from parameter, which relies on m_message
// being declared first. It is stored so that the pointer what() returns stays valid as long as the
// exception.
ApiException::ApiException(QString message, std::optional<int> statusCode)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_utf8(m_message.toStdString()) {}

ApiException ApiException::withUnauthorized() const {
    ApiException copy(*this);
    copy.m_unauthorized = true;
    return copy;
}

ApiException ApiException::withNetwork() const {
    ApiException copy(*this);
    copy.m_network = true;
    return copy;
}

ApiException ApiException::withCode(QString code) const {
    ApiException copy(*this);
    copy.m_code = std::move(code);
    return copy;
}

ApiException ApiException::withData(Json data) const {
    ApiException copy(*this);
    copy.m_data = std::move(data);
    return copy;
}

std::optional<QString> ApiException::serverMessage(const Json& body) {
    if (body.is_object()) {
        // The order is the priority, and blank or non-string values are passed over: {"message": "
        // ", "error": "Bad code"} gives "Bad code".
        for (const char* key : {"message", "Message", "error", "Error", "title"}) {
            const auto it = body.find(key);
            if (it == body.end() || !it->is_string())
                continue;
            const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
            if (!text.isEmpty())
                return text;
        }
        return std::nullopt;
    }
    if (body.is_string()) {
        const QString text = QString::fromStdString(body.get<std::string>());
        // A text body counts only when it reads like a short message, not a page of markup. The
        // length is taken before trimming, so 300 characters with blanks included are already too
        // many.
        if (!text.trimmed().isEmpty() && text.size() < 300 && !text.contains(QLatin1String("<html")))
            return text.trimmed();
    }
    return std::nullopt;
}

ApiException ApiException::fromTransportError(const TransportError& error) {
    using Kind = TransportError::Kind;
    switch (error.kind) {
    case Kind::ConnectTimeout:
    case Kind::SendTimeout:
    case Kind::ReceiveTimeout:
        return ApiException(kTimeoutMessage).withNetwork();
    // A cancelled request is not marked as a network failure, unlike the timeouts and connection
    // errors.
    case Kind::Cancelled:
        return ApiException(kCancelledMessage);
    case Kind::ConnectionError:
        return ApiException(kConnectionMessage).withNetwork();
    case Kind::BadResponse:
    case Kind::Unknown:
        break;
    }

    // Without a response the status and message stay empty, even if the error carries a status.
    const std::optional<int> status = error.hasResponse ? error.status : std::nullopt;
    const std::optional<QString> msg = error.hasResponse ? serverMessage(error.body) : std::nullopt;
    std::optional<Json> data;
    std::optional<QString> code;
    if (error.hasResponse && error.body.is_object()) {
        const auto it = error.body.find("data");
        if (it != error.body.end() && it->is_object()) {
            data = *it;
            const auto c = it->find("code");
            // A code that is not a string is kept as its JSON text, so the number 42 becomes "42".
            if (c != it->end() && !c->is_null())
                code = c->is_string() ? QString::fromStdString(c->get<std::string>())
                                      : QString::fromStdString(c->dump());
        }
    }

    // This comes before the status checks, so a 429 or 500 with both a code and a message shows
    // the server's own words. A code without a message falls through and is not passed on.
    if (code && msg) {
        ApiException ex = ApiException(*msg, status).withCode(*code);
        if (data)
            ex = ex.withData(*data);
        // An empty status compares unequal to 401, so no separate check is needed.
        return status == 401 ? ex.withUnauthorized() : ex;
    }

    // Prefers the server's message; the fallback serves only when there is none.
    const auto orDefault = [&](const char* fallback) { return msg ? *msg : QString::fromUtf8(fallback); };
    if (!status)
        return ApiException(orDefault("Something went wrong. Please try again."));
    const int s = *status;
    if (s == 400)
        return ApiException(orDefault("Please check the details and try again."), s);
    if (s == 401)
        return ApiException(orDefault("Your session has expired. Please sign in again."), s)
            .withUnauthorized();
    if (s == 403)
        return ApiException(orDefault("You don't have permission to do that. Ask your group administrator."),
                            s);
    if (s == 404)
        return ApiException(orDefault("Not found."), s);
    // The data object goes along here even without a code, so the caller can read the details of
    // the rejected input.
    if (s == 422) {
        ApiException ex(orDefault("Please check the details and try again."), s);
        return data ? ex.withData(*data) : ex;
    }
    // From here the server's message is ignored for 429 and for 500 and above, in favour of fixed
    // sentences.
    if (s == 429)
        return ApiException(QStringLiteral("Too many attempts. Please wait a minute and try again."), s);
    if (s >= 500)
        return ApiException(
            QStringLiteral("The server ran into a problem (%1). Please try again shortly.").arg(s), s);
    // Reached by the remaining statuses, such as 409.
    return ApiException(orDefault("Something went wrong. Please try again."), s);
}

} // namespace vorimo
