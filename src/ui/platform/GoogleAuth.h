#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vorimo {

// Obtains the Google ID token that the server's Google login takes. The platform part is the
// two virtuals; idToken runs the fixed steps around them.
class GoogleAuth {
public:
    static inline const QString kNotSetUp =
        QStringLiteral("Google sign-in is not set up on the server yet. Use your email instead.");
    static inline const QString kUnavailable =
        QStringLiteral("Google sign-in is available in the phone app and on the web portal.");

    virtual ~GoogleAuth() = default;

    // The ID token for the client id, or none when the user gave up. Without a client id (none or
    // empty) it fails with kNotSetUp before asking the platform; where the platform offers no
    // interactive sign-in, or cannot be asked, with kUnavailable. Failures are ApiExceptions.
    QCoro::Task<std::optional<QString>> idToken(std::optional<QString> clientId);

protected:
    // Whether the platform can run an interactive Google sign-in; throwing counts as no.
    virtual bool supportsInteractiveSignIn() = 0;
    // Runs it for the client id; none when the user gave up.
    virtual QCoro::Task<std::optional<QString>> interactiveSignIn(QString clientId) = 0;
};

} // namespace vorimo
