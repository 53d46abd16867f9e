#pragma once

#include "session/net/HttpTimeouts.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace vorimo {

class CancelToken;

// Whether a POST to this path (without base URL and query) needs a CSRF token first: the sign-in,
// registration, verification and password-reset endpoints.
bool isCsrfProtected(const QString& path);

// A fresh token from "/v1/auth/csrf" under the base URL, sent with only "Accept: application/json"
// (no bearer, no "X-Client"). Answers none for every failure (no connection, time-out, a status
// outside 200 to 299, an answer without a text under data.token): the step never fails a request.
QCoro::Task<std::optional<QString>> fetchCsrfToken(QString baseUrl, HttpTimeouts limits, CancelToken* cancel);

} // namespace vorimo
