#pragma once

// Signing in on the fake server as a user of a group the server keeps: who the server says
// signed in, its answer to the sign-in, and the sign-in itself through the authentication
// controller. The screen harness and the router world sign in on the server through it.

#include "data/util/Json.h"
#include "support/AwaitTask.h"
#include "support/session/FakeApiServer.h"
#include "support/session/SessionFixture.h"

#include <QString>
#include <QStringList>

namespace vorimo::test {

// The password typed for a server sign-in (the fake server takes any) and the token its answer
// hands out unless a test names one it checks.
inline const QString kServerPassword = QStringLiteral("Secret123");
inline const QString kServerToken = QStringLiteral("tok");

// meJson's user holding exactly the permissions `granted` (each true), in place of meJson's own.
inline Json meGranted(const QString& userName, bool officer, const QStringList& granted) {
    Json me = meJson(userName, officer);
    Json permissions = Json::object();
    for (const QString& key : granted)
        permissions[key.toStdString()] = true;
    me["permissions"] = permissions;
    return me;
}

// Has the fake server accept every sign-in from now on ("POST /v1/auth/login") with `token`, as
// the user `me` describes.
inline void acceptSignIns(FakeApiServer& server, const Json& me, const QString& token = kServerToken) {
    server.on("POST", QStringLiteral("/v1/auth/login"),
              FakeReply::success(Json::object({{"token", token.toStdString()}, {"me", me}})));
}
// The same as meJson(userName, officer, platformAdmin) describes the user (loginReply's answer).
inline void acceptSignIns(FakeApiServer& server, const QString& userName, bool officer,
                          const QString& token = kServerToken, bool platformAdmin = false) {
    server.on("POST", QStringLiteral("/v1/auth/login"), loginReply(token, userName, officer, platformAdmin));
}

// The login a user types for `me`: its user name.
inline QString userNameOf(const Json& me) {
    return QString::fromStdString(me.value("userName", std::string()));
}

// Signs in on the fake server through the authentication controller once its restore has ended:
// the server accepts the sign-in with `token` as `me` describes, and `login` (me's user name when
// empty) is sent with kServerPassword. True when one is signed in afterwards.
inline bool signInOnServer(SessionFixture& world, const Json& me, const QString& token = kServerToken,
                           const QString& login = {}) {
    acceptSignIns(world.server, me, token);
    if (!world.restored())
        return false;
    const bool ok =
        await(world.auth().signIn(login.isEmpty() ? userNameOf(me) : login, kServerPassword)).ok();
    return ok && world.signedIn();
}

} // namespace vorimo::test
