#pragma once

#include "data/errors/ApiException.h"
#include "session/net/ApiResponse.h"

#include <optional>
#include <variant>

class QNetworkReply;

namespace vorimo {

// What one finished reply means: the response of a 2xx answer, or the transport error.
// A reply with a status is classified by that status first (Qt reports a 401 as
// AuthenticationRequiredError, a blocked redirect as InsecureRedirectError); without one, the
// watchdog's mark decides between a time-out and a cancel, and Qt's error code does the rest.
using ReplyOutcome = std::variant<ApiResponse, TransportError>;

ReplyOutcome replyOutcome(QNetworkReply& reply, std::optional<TransportError::Kind> timedOut, bool rawBytes);

} // namespace vorimo
