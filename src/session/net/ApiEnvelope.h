#pragma once

#include "data/util/Json.h"
#include "session/net/ApiResponse.h"

#include <QString>

#include <optional>

namespace vorimo {

// The server's answer envelope {"success", "message", "data"}.
namespace ApiEnvelope {

// True when the body is an object whose "success" is the bool false (the text "false" is not).
bool failed(const Json& body);

// Whether the body can be read as the envelope at all: a JSON object. A page that a proxy or a
// captive portal answers in the server's place (HTML or other text), an empty answer and a bare
// value are not.
bool readable(const Json& body);

// The envelope's "message" as text, when the body is an object holding a non-null one.
std::optional<QString> message(const Json& body);

// The payload: "data" of an object body (null when absent), else the body itself (a bare list).
Json payload(const Json& body);

// The payload of a successful envelope. A failed one throws ApiException with the server's
// message, or "The request failed." when it has none or only blanks, and the response's status
// (neither ended session nor network failure).
Json unwrap(const ApiResponse& response);

// As unwrap, for an answer that must say the call went through (a write, a sign-in, a restore):
// one that cannot be read as the envelope throws ApiException kUnreadableMessage with the status.
Json unwrapConfirmed(const ApiResponse& response);

inline const QString kFailedMessage = QStringLiteral("The request failed.");
inline const QString kUnreadableMessage =
    QStringLiteral("The server's answer could not be read. If your network asks you to sign in first, do "
                   "that, then try again.");

} // namespace ApiEnvelope

} // namespace vorimo
