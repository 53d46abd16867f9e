#pragma once

#include "data/util/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace vorimo {

// A failure of the HTTP layer before it becomes an ApiException: its kind and, when the server
// answered, the status, the response headers and the decoded body (a JSON object, a JSON string
// for a text body, or null).
struct TransportError {
    enum class Kind {
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        Cancelled,
        ConnectionError,
        BadResponse,
        Unknown
    };
    Kind kind = Kind::Unknown;
    bool hasResponse = false;
    // Some of the request went out, so the server may have acted on it.
    bool requestSent = false;
    std::optional<int> status;
    Json body;                                        // null when there is none
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order received; empty without a response
    // An answer that is a redirect the call did not follow (the status is the redirect's): where
    // it led. Another origin is never followed (the token would go with it); within the origin it
    // is one more than the call follows (a loop, a write moved twice) or one it was told not to.
    enum class Redirect { None, OtherOrigin, SameOrigin };
    Redirect redirect = Redirect::None;
};

// A transport error thrown as it is (before a caller turns it into an ApiException).
class TransportFailure : public std::exception {
public:
    explicit TransportFailure(TransportError error)
        : m_error(std::move(error)) {}
    const TransportError& error() const noexcept { return m_error; }
    const char* what() const noexcept override { return "transport failure"; }

private:
    TransportError m_error;
};

// The one error type of everything a user may be told. The message is a finished sentence.
class ApiException : public std::exception {
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt);

    // Copies with one more field set (instances are immutable).
    ApiException withUnauthorized() const;
    ApiException withNetwork() const;
    ApiException withCode(QString code) const;
    ApiException withData(Json data) const;

    const QString& message() const noexcept { return m_message; }
    std::optional<int> statusCode() const noexcept { return m_statusCode; }
    bool unauthorized() const noexcept { return m_unauthorized; }
    bool network() const noexcept { return m_network; }
    const std::optional<QString>& code() const noexcept { return m_code; }
    const std::optional<Json>& data() const noexcept { return m_data; } // an object when present

    const char* what() const noexcept override { return m_utf8.c_str(); }

    // Never fails: every path answers a message.
    static ApiException fromTransportError(const TransportError& error);

    // The trimmed message of a server's error body, or none.
    static std::optional<QString> serverMessage(const Json& body);

    static const QString kTimeoutMessage;
    static const QString kCancelledMessage;
    static const QString kConnectionMessage;
    static const QString kGenericMessage;

private:
    QString m_message;
    std::optional<int> m_statusCode;
    bool m_unauthorized = false;
    bool m_network = false;
    std::optional<QString> m_code;
    std::optional<Json> m_data;
    std::string m_utf8;
};

} // namespace vorimo
