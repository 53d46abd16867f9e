#pragma once

#include "data/util/Json.h"
#include "session/net/ApiClient.h"
#include "session/server/AuthAnswer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// The server's account endpoints (registration, e-mail verification, password reset, Google
// sign-in, sign-in options), the group's user management and the platform operator's console.
//
// Answers are not read into records: each call returns the answer flattened into one JSON object
// (see flatten), and only the calls that can sign a user in read it further into AuthAnswer. A 2xx
// answer whose "success" is the JSON value false is a refusal, never a success: a flattened answer
// carries the mark "_failed": true (its readers fail with ensureAccepted), and the calls that
// answer an AuthAnswer fail at once. The sign-ins and the calls that change something fail with
// ApiEnvelope::kUnreadableMessage when their answer cannot be read as the envelope (a proxy's or
// captive portal's page); the reads take it as an empty answer. A status outside 200 to 299 fails
// with ApiException::fromTransportError.
// Body values are sent as the caller passes them. Stateless apart from its client.
class AccountApi final {
public:
    explicit AccountApi(ApiClient apiClient);

    // The mark of a refused answer in the flattened form.
    static constexpr char kFailedKey[] = "_failed";
    static inline const QString kRequestFailed = QStringLiteral("The request failed.");

    // Throws ApiException with the answer's "_message" (or kRequestFailed) when the flattened
    // answer carries the refusal mark; returns it unchanged otherwise.
    static const Json& ensureAccepted(const Json& flattened);

    // The envelope {"success", "message", "data"} as one object: the entries of an object "data",
    // a list "data" under "items", and a non-null "message" as text under "_message" (replacing
    // such an entry of the data), and "_failed": true when "success" is false. A body that is not
    // an object gives an empty object.
    static Json flatten(const Json& body);

    QCoro::Task<Json> forgotPassword(QString email);
    QCoro::Task<Json> resetPassword(QString email, QString code, QString password);
    // The three sign-in calls fail with the server's message when it refuses in a 2xx answer.
    // Registers a new group with its first officer ("register" is a C++ keyword). An absent phone
    // or country travels as null.
    QCoro::Task<AuthAnswer> registerGroup(QString groupName, QString name, QString email, QString password,
                                          std::optional<QString> phone, std::optional<QString> country);
    QCoro::Task<AuthAnswer> verifyEmail(QString email, QString code);
    QCoro::Task<Json> resendCode(QString email);
    QCoro::Task<AuthAnswer> google(QString idToken);
    QCoro::Task<Json> options();

    // The group's logins: "users" and "roles".
    QCoro::Task<Json> users();
    QCoro::Task<Json> createUser(QString email, QString password, QStringList roles,
                                 std::optional<QString> name, std::optional<QString> phone,
                                 bool changePasswordOnFirstLogon);
    // id: the user's "oid" as the users list gives it; body is sent unchanged.
    QCoro::Task<Json> updateUser(QString id, Json body);

    QCoro::Task<Json> platformStats();
    // The object items of the answer's list; an empty list without one. A refusal fails.
    QCoro::Task<QList<Json>> platformGroups();
    QCoro::Task<Json> suspendGroup(qint64 id, bool suspended);
    QCoro::Task<Json> platformSettings();
    QCoro::Task<Json> savePlatformSettings(Json values);

private:
    ApiClient m_apiClient;
};

} // namespace vorimo
