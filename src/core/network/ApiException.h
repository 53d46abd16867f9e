#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace vorimo {

// A failure of the HTTP layer before it becomes an ApiException: its kind and, when the server
// answered, the status and the decoded body (a JSON object, a JSON string for a text body, or null).
struct TransportError {
    enum class Kind { ConnectTimeout, SendTimeout, ReceiveTimeout, Cancelled, ConnectionError, BadResponse, Unknown };
    Kind kind = Kind::Unknown;
    bool hasResponse = false;
    std::optional<int> status;
    Json body; // null when there is none
};

// A transport error thrown as it is (before a caller turns it into an ApiException).
class TransportFailure : public std::exception {
public:
    explicit TransportFailure(TransportError error) : m_error(std::move(error)) {}
    const TransportError& error() const noexcept { return m_error; }
    const char* what() const noexcept override { return "transport failure"; }

private:
    TransportError m_error;
};

// The one error type of everything a user may be told. The message is a finished sentence.
class ApiException : public std::exception {
public:
    struct Fields {
        std::optional<int> statusCode;
        bool unauthorized = false;
        bool network = false;
        std::optional<QString> code;
        std::optional<Json> data; // an object when present
    };

    explicit ApiException(QString message, Fields fields = {});
    ApiException(QString message, int statusCode) : ApiException(std::move(message), Fields{statusCode}) {}

    const QString& message() const noexcept { return m_message; }
    std::optional<int> statusCode() const noexcept { return m_fields.statusCode; }
    bool unauthorized() const noexcept { return m_fields.unauthorized; }
    bool network() const noexcept { return m_fields.network; }
    const std::optional<QString>& code() const noexcept { return m_fields.code; }
    const std::optional<Json>& data() const noexcept { return m_fields.data; }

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
    Fields m_fields;
    std::string m_utf8;
};

} // namespace vorimo
