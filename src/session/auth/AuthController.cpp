/*
 * Moves the app between restoring, signed out and signed in. A sign-in ends either in openLocal,
 * which publishes an open store, or in the tail of completeServerSignIn, which publishes a null
 * one; later operations tell the two kinds apart by that pointer. Both write the session to the
 * secure store before setState, so a refused write leaves the state as it was. Operations that
 * refresh the user copy the current SignedIn first and pass the answer to replaceMe, which drops
 * it when that sign-in is no longer the current one.
 */
#include "session/auth/AuthController.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/groups/BuiltInChamas.h"
#include "data/groups/LocalChamas.h"
#include "data/offline/LocalChamaRepository.h"
#include "session/auth/CoreConnectionController.h"
#include "session/auth/LocalGroups.h"
#include "session/net/ApiClient.h"
#include "session/providers/RepositoryProvider.h"
#include "session/providers/ServerUrlProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/secrets/SessionStorage.h"
#include "session/server/ApiChamaRepository.h"
#include "session/settings/AppSettingsController.h"
#include "session/sync/SyncGate.h"

#include <exception>

namespace vorimo {

const NotifierProvider<AuthController> authControllerProvider;

namespace {

const QString kIncorrectLogin = QStringLiteral("Incorrect user name or password.");
const QString kNeedsServer =
    QStringLiteral("Changing your password needs the Vorimo server. Resume syncing on "
                   "the Recon screen first, then try again.");
const QString kOfflineChange = QStringLiteral("You're offline. Changing your password needs the internet.");
const QString kKeychainRefused =
    QStringLiteral("This computer's keychain did not keep your sign-in. Allow Vorimo to use the "
                   "keychain, or unlock it, then sign in again.");
const QString kSyncEnded =
    QStringLiteral("Your sync session has ended. Resume syncing on the Recon screen, then try again.");

// The text after a login's last "@", lower-cased; "" without one.
QString tenantAfterAt(const QString& login) {
    // The last "@" counts: "ann@home@Alpha" gives "alpha". "ann@" gives an empty text, the same as
    // a login without "@".
    const qsizetype at = login.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? QString() : login.mid(at + 1).toLower();
}

// A client without a 401 handler: its failures are handled where it is used.
ApiClient plainClient(const QString& serverUrl, std::optional<QString> token = std::nullopt) {
    // Without a token the client is meant for login, where no session exists yet.
    ApiClientOptions options;
    options.token = std::move(token);
    return createApiClient(serverUrl, std::move(options));
}

bool isDemo(const QString& tenant) {
    return BuiltInChamas::isDemo(tenant);
}

} // namespace

AuthState AuthController::build() {
    // Scheduled: the state cannot change while build runs. The controller lives for the run.
    ref().schedule([this] { startDetached(restore()); });
    return AuthState::restoring();
}

QCoro::Task<> AuthController::restore() {
    // Every path below fills next, and it is published once, at the end; the outer catch covers
    // whatever the inner ones let through.
    std::optional<AuthState> next;
    try {
        const std::shared_ptr<SessionStorage> storage = ref().read(sessionStorageProvider);
        const std::optional<Session> session = co_await storage->read();
        if (!session) {
            next = SignedOut{};
        } else if (!session->isLocal()) {
            // co_await is not allowed inside a catch handler, so the handler only raises this flag
            // and the storage is cleared after it.
            bool expired = false;
            try {
                // The stored token is tried out by asking the server for the user; the answer also
                // supplies the Me of the new state.
                ApiChamaRepository server(plainClient(ref().read(serverUrlProvider), session->token));
                Me me = co_await server.me();
                next = SignedIn{*session, std::move(me), nullptr};
            } catch (const ApiException& e) {
                // Only a refusal ends the stored session; offline or a server error keeps it for
                // the next start.
                if (e.unauthorized())
                    expired = true;
                else
                    next = SignedOut{e.message()};
            }
            if (expired) {
                co_await storage->clear();
                next = SignedOut{kSessionExpired};
            }
        } else {
            // Unlike the server branch, where only a refusal clears the storage, any failure here
            // does: a group or user that cannot be opened would otherwise be tried again at each
            // start. The text is carried out of the handler because the clearing has to be
            // awaited.
            std::optional<QString> failure;
            try {
                const auto groups = ref().read(localGroupsProvider);
                std::shared_ptr<ChamaStore> store = co_await groups->open(*session->localTenant);
                LocalChamaRepository local(store, session->user);
                Me me = co_await local.me();
                next = SignedIn{*session, std::move(me), std::move(store)};
            } catch (...) {
                failure = describeError(std::current_exception());
            }
            if (failure) {
                co_await storage->clear();
                next = SignedOut{*failure};
            }
        }
    } catch (...) {
        // Whatever went wrong, the state must leave restoring.
        next = SignedOut{describeError(std::current_exception())};
    }
    // A sign-in may have finished while the restore was waiting. The state is then no longer
    // restoring, and the older result is dropped.
    if (mounted() && state().isRestoring())
        setState(*next);
}

QCoro::Task<> AuthController::signIn(QString login, QString password) {
    login = login.trimmed();
    const AppSettings settings = ref().read(appSettingsProvider);
    if (!login.contains(QLatin1Char('@'))) {
        co_await signInLocal(settings.localTenant, login, password);
        co_return;
    }
    const QString tenant = tenantAfterAt(login);
    const auto groups = ref().read(localGroupsProvider);
    // Decided before the request, since it settles whether a failed request may fall back to the
    // device at all.
    const bool linkable = groups->isKnown(tenant) && !isDemo(tenant);

    // Still empty after the try only when the server could not answer and the group has a copy on
    // the device; any other failure has been thrown on.
    std::optional<SignInResult> answer;
    try {
        answer =
            co_await ApiChamaRepository::login(plainClient(ref().read(serverUrlProvider)), login, password);
    } catch (const ApiException& e) {
        // Only a server that could not answer sends a registered group to the device's copy; a
        // refusal by a reachable server is the server's word.
        const bool unreachable = e.network() || e.statusCode().value_or(0) >= 500;
        // For a registered group a 503 falls through to the device, while a 401 is thrown on; for
        // an unregistered group both are thrown on. An error with neither a network mark nor a
        // status counts as status 0 and is thrown on too.
        if (!(linkable && unreachable))
            throw;
    }
    if (!answer) {
        co_await signInLocal(tenant, login, password);
        co_return;
    }
    co_await completeServerSignIn(answer->me, answer->token, login, password);
}

QCoro::Task<> AuthController::signInLocal(QString tenant, QString userName, QString password) {
    const auto groups = ref().read(localGroupsProvider);
    // With tenant "alpha", the login "ann@beta" opens beta when beta is registered. When it is
    // not, the login must end in "@alpha", in any case of letters, or it is refused with a 401
    // before a store is opened. A login without "@" goes to the given tenant.
    const std::optional<QString> named = groups->tenantOf(userName);
    if (!named && userName.contains(QLatin1Char('@')) &&
        !userName.toLower().endsWith(QLatin1Char('@') + tenant.toLower()))
        throw ApiException(kIncorrectLogin, 401);
    const std::shared_ptr<ChamaStore> store = co_await groups->open(named.value_or(tenant));
    // From here on there are two names: the one authenticate returns goes into the session, the
    // typed one is only kept as the last user name.
    const QString stored = LocalChamas::authenticate(*store, userName, password);
    co_await openLocal(store, stored, userName.trimmed());
}

QCoro::Task<> AuthController::signInDemo(bool member) {
    co_await signInLocal(BuiltInChamas::kDemoTenant, member ? kDemoMemberLogin : kDemoTreasurerLogin,
                         BuiltInChamas::demoPassword());
}

QCoro::Task<> AuthController::openLocal(std::shared_ptr<ChamaStore> store, QString userName, QString login) {
    const QString tenant = store->tenant();
    // No token but a tenant marks a local session; completeServerSignIn builds the opposite, a
    // token and no tenant.
    Session session{QString(), userName, tenant};
    LocalChamaRepository local(store, userName);
    // Read before anything is written, so a user that cannot be loaded leaves the stored session
    // and the settings untouched.
    Me me = co_await local.me();
    co_await keepSession(session);
    AppSettingsController& settings = ref().notifier(appSettingsProvider);
    co_await settings.setLastUserName(login);
    // The demo login is still kept as the last user name, but the demo group is not remembered as
    // a group of this device.
    if (!isDemo(tenant))
        co_await settings.rememberChama(tenant);
    setState(SignedIn{std::move(session), std::move(me), std::move(store)});
}

QCoro::Task<> AuthController::keepSession(Session session) {
    try {
        co_await ref().read(sessionStorageProvider)->write(std::move(session));
    } catch (const SecureStoreError& error) {
        // The cause goes to the log; the person sees only the text about the keychain. Errors of
        // other types pass through unchanged.
        qWarning("The session could not be kept: %s", error.what());
        throw ApiException(kKeychainRefused);
    }
}

QCoro::Task<> AuthController::completeServerSignIn(Me me, QString token, QString login,
                                                   std::optional<QString> password) {
    login = login.trimmed();
    const QString tenant = tenantAfterAt(login);
    const QString serverUrl = ref().read(serverUrlProvider);
    const auto groups = ref().read(localGroupsProvider);
    // The server's own form of the user name wins; the typed login stands in when the answer
    // carries none.
    const QString serverUser = me.userName.isEmpty() ? login : me.userName;

    // No declarations in conditions and no early co_return in a nested scope here: GCC 12 destroys
    // the parameter copies of such a coroutine twice.
    bool linked = false;
    // Without the password there is nothing to link with: the device's copy needs it for later
    // sign-ins that the server cannot answer.
    if (!me.isPlatformAdmin && password && groups->isKnown(tenant) && !isDemo(tenant)) {
        const std::shared_ptr<SecureStore> secure = ref().read(secureStoreProvider);
        std::shared_ptr<ChamaStore> store = co_await groups->open(tenant);
        // A login the device's copy does not know leaves linked false, and the sign-in goes on
        // below as a server session.
        const std::optional<Row> row = LocalChamas::account(*store, login);
        if (row) {
            // The local session has to run under the account's name as the store spells it, not as
            // it was typed.
            const QString userName = row->value(QStringLiteral("userName")).toString();
            LocalChamas::setPassword(*store, userName, *password);
            // Saved before the state changes: the connection is loaded as soon as the store opens.
            const CoreConnection connection{serverUrl, serverUser, token, me.canImportData()};
            co_await CoreConnectionController::save(secure, tenant, connection);
            co_await openLocal(std::move(store), userName, login);
            linked = true;
        }
    }
    if (linked)
        co_return;

    // No tenant here, and a null store in the state below: both mark a server session, whose
    // requests carry the token.
    Session session{token, serverUser, std::nullopt};
    co_await keepSession(session);
    co_await ref().notifier(appSettingsProvider).setLastUserName(login);
    setState(SignedIn{std::move(session), std::move(me), nullptr});
}

QCoro::Task<> AuthController::signOut() {
    // This copy shares the immutable state value, so the signedIn pointer into it stays valid
    // across the awaits below, even if the controller's state changes meanwhile.
    const AuthState current = state();
    const QString serverUrl = ref().read(serverUrlProvider);
    const std::shared_ptr<SessionStorage> storage = ref().read(sessionStorageProvider);
    const SignedIn* signedIn = current.signedIn();
    if (signedIn) {
        if (!signedIn->store) {
            co_await ApiChamaRepository::logout(plainClient(serverUrl, signedIn->session.token));
        } else {
            const QString tenant = signedIn->store->tenant();
            // A sync still running would go on with the connection being forgotten.
            SyncGate::end(tenant);
            const std::shared_ptr<SecureStore> secure = ref().read(secureStoreProvider);
            // May be none, for example after a disconnect. No server session is logged out then,
            // but the stored key is still removed.
            const std::optional<CoreConnection> connection = ref().read(coreConnectionProvider);
            // A token goes only to the server it came from, whatever the settings say now.
            if (connection)
                co_await ApiChamaRepository::logout(plainClient(connection->serverUrl, connection->token));
            co_await CoreConnectionController::forget(secure, tenant);
        }
    }
    // Comes before the state change: if clearing fails, the exception leaves the state signed in.
    co_await storage->clear();
    setState(SignedOut{});
}

QCoro::Task<> AuthController::changePassword(QString currentPassword, QString newPassword) {
    const AuthState current = state();
    const SignedIn* found = current.signedIn();
    if (!found)
        co_return;
    // The copy keeps the store alive and records which sign-in the change began on; replaceMe
    // compares against it at the end.
    const SignedIn at = *found;

    if (at.store && !isDemo(at.store->tenant())) {
        const QString tenant = at.store->tenant();
        const std::optional<CoreConnection> connection = ref().read(coreConnectionProvider);
        // The connection must belong to the signed-in user, not just to the group: user "M005" of
        // "alpha" matches only a connection for "m005@alpha", compared without regard to case.
        // Otherwise another account's password would be the one changed.
        const QString serverLogin = serverEmail(at.session.user, tenant).toLower();
        if (!connection || connection->userName.toLower() != serverLogin)
            throw ApiException(kNeedsServer);

        ApiChamaRepository server(plainClient(connection->serverUrl, connection->token));
        bool ended = false;
        try {
            co_await server.changePassword(currentPassword, newPassword);
        } catch (const ApiException& e) {
            // Tested before the status, so a lost network gets the offline text and keeps its
            // network mark.
            if (e.network())
                throw ApiException(kOfflineChange).withNetwork();
            // Other statuses, such as a 422, pass on with the server's own message; a 401 is taken
            // as the end of the connection's session.
            if (e.statusCode() != 401)
                throw;
            // Only noted here, since disconnect has to be awaited and a handler cannot do that.
            ended = true;
        }
        if (ended) {
            // The connection of the group the change began on, whatever is open by now.
            co_await ref().notifier(coreConnectionProvider).disconnect(tenant);
            throw ApiException(kSyncEnded, 401);
        }
        // Reached only once the server has accepted the change, so a failure above leaves the old
        // local password in force.
        LocalChamas::setPassword(*at.store, at.session.user, newPassword);
        const std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
        replaceMe(at, co_await repository->me());
        co_return;
    }

    // Server sessions and the demo group come here; the repository makes the change itself and
    // returns the user to show.
    const std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    replaceMe(at, co_await repository->changePassword(currentPassword, newPassword));
}

QCoro::Task<> AuthController::refreshProfile() {
    const AuthState current = state();
    const SignedIn* found = current.signedIn();
    if (!found)
        co_return;
    const SignedIn at = *found;
    const std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    replaceMe(at, co_await repository->me());
}

void AuthController::replaceMe(const SignedIn& at, Me me) {
    if (!mounted())
        return;
    // Both session and store must match, because the same user may have signed in again with a new
    // token or a newly opened store.
    const AuthState current = state();
    const SignedIn* now = current.signedIn();
    // An answer for a sign-in that has ended (signed out, or another user) must not bring it back.
    if (!now || now->session != at.session || now->store != at.store)
        return;
    setState(at.withMe(std::move(me)));
}

void AuthController::handleUnauthorized(const QString& token) {
    const AuthState current = state();
    const SignedIn* signedIn = current.signedIn();
    if (!signedIn || signedIn->store || signedIn->session.isLocal() || signedIn->session.token != token)
        return;
    // Given to the lambda as a parameter, not a capture: parameters are copied into the
    // coroutine's frame, while captures would be gone with the temporary lambda once the statement
    // ends.
    const std::shared_ptr<SessionStorage> storage = ref().read(sessionStorageProvider);
    // Not awaited: the session ends now, the stored copy goes when the store answers.
    startDetached(
        [](std::shared_ptr<SessionStorage> kept) -> QCoro::Task<> { co_await kept->clear(); }(storage));
    setState(SignedOut{kSessionExpired});
}

} // namespace vorimo
