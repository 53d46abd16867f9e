#pragma once

#include "data/models/Me.h"
#include "data/store/ChamaStore.h"
#include "session/auth/AuthState.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace vorimo {

// Owns who is signed in and how: restores the stored session at start, signs in on the device or
// on the server (falling back to the device's copy of a registered group when the server cannot
// answer), links a server sign-in to the device's copy of its group, signs out, changes the
// password, refreshes the user and ends a server session the server refused.
//
// It keeps no fields: the settings, the session storage, the core connection and the repository
// are read from their providers when an operation starts. Failures are ApiExceptions unless said
// otherwise, and a failed sign-in leaves the state, the stored session and the settings as they
// were (once linking has begun, the new local password and the saved connection stay).
class AuthController final : public Notifier<AuthState> {
public:
    static inline const QString kDemoMemberLogin = QStringLiteral("M005");
    static inline const QString kDemoTreasurerLogin = QStringLiteral("Treasurer");
    static inline const QString kSessionExpired =
        QStringLiteral("Your session has expired. Please sign in again.");

    // AuthRestoring; the restore runs right after.
    AuthState build() override;

    // A login without "@" signs in on the device's current group; "name@group" signs in on the
    // server, and on the device's copy of a registered group other than the demo group when no
    // answer comes or the status is 500 or more.
    QCoro::Task<> signIn(QString login, QString password);
    // Signs in on a group kept on the device: the group named after the login's "@" when it is
    // registered, else tenant. userName is the login as typed.
    QCoro::Task<> signInLocal(QString tenant, QString userName, QString password);
    // The demo group's member (true) or treasurer (false), with the demo password.
    QCoro::Task<> signInDemo(bool member);
    // Finishes a server sign-in. With the password just accepted, for a registered group other
    // than the demo group, by a login the device's copy knows (and not the platform operator):
    // stores the password locally, saves a core connection and continues as a local session.
    // Otherwise a server session.
    QCoro::Task<> completeServerSignIn(Me me, QString token, QString login,
                                       std::optional<QString> password = std::nullopt);
    // Logs the server session out (for a local group, its core connection's session), forgets the
    // group's connection, clears the stored session; SignedOut without message.
    QCoro::Task<> signOut();
    // On a linked group the change is made on the server first, through the core connection.
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword);
    // Fetches the user again. Both this and changePassword drop an answer that arrives after the
    // sign-in they started on has ended.
    QCoro::Task<> refreshProfile();
    // The 401 handler of the clients that carry a server session's token: ends the session only
    // when token is the current server session's, so a late 401 of an earlier session is ignored.
    void handleUnauthorized(const QString& token);

private:
    QCoro::Task<> restore();
    QCoro::Task<> openLocal(std::shared_ptr<ChamaStore> store, QString userName, QString login);
    // Keeps the session in the secure store. A keychain that refuses (a prompt the user
    // dismissed, a locked keychain) fails the sign-in with a message the person can act on.
    QCoro::Task<> keepSession(Session session);
    // Replaces the user of the sign-in `at` when it is still the current one.
    void replaceMe(const SignedIn& at, Me me);
};

// Lives for the whole run.
extern const NotifierProvider<AuthController> authControllerProvider;

} // namespace vorimo
