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

// The envelope's "message" as text, when the body is an object holding a non-null one.
std::optional<QString> message(const Json& body);

// The payload: "data" of an object body (null when absent), else the body itself (a bare list).
Json payload(const Json& body);

// The payload of a successful envelope. A failed one throws ApiException with the server's
// message, or "The request failed.", and the response's status (neither ended session nor
// network failure).
Json unwrap(const ApiResponse& response);

inline const QString kFailedMessage = QStringLiteral("The request failed.");

} // namespace ApiEnvelope

} // namespace vorimo
