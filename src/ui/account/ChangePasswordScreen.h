#pragma once

#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace vorimo {

class BusyButton;
class Button;
class Router;
class TextField;
class TopBar;

// Replaces the signed-in user's password. Voluntary (pushed from the profile): a back arrow, and
// after a save it pops. Forced (the user must change the password): no way back but "Sign out",
// a notice card, and after a save it goes to "/home". The mode follows the current user. A save
// while one runs sends nothing; a refusal keeps the typed texts.
class ChangePasswordScreen final : public QWidget {
    Q_OBJECT

public:
    ChangePasswordScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    static inline const QString kForcedNotice =
        QStringLiteral("Your treasurer created this login for you. Choose your own password to continue.");

    bool isForced() const { return m_forced; }
    bool isBusy() const { return m_busy; }
    TopBar* topBar() const { return m_topBar; }
    Button* signOutButton() const { return m_signOut; }
    QWidget* noticeCard() const { return m_notice; }
    TextField* currentField() const { return m_current; }
    TextField* newField() const { return m_new; }
    TextField* confirmField() const { return m_confirm; }
    BusyButton* saveButton() const { return m_save; }

    void startSave();
    // Signs out unless a sign-out runs; a failure is told in an error toast.
    void startSignOut();
    bool isSigningOut() const { return m_signingOut; }

signals:
    // Every toast the screen raises on the window's toast layer.
    void toastRaised(const QString& message, bool error);

private:
    QCoro::Task<> save();
    QCoro::Task<> signOut();
    bool validate();
    void applyMode();
    void setObscured(bool obscured);
    void toast(const QString& message, bool error);

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    TopBar* m_topBar = nullptr;
    Button* m_signOut = nullptr;
    QWidget* m_notice = nullptr;
    QWidget* m_noticeGap = nullptr;
    TextField* m_current = nullptr;
    TextField* m_new = nullptr;
    TextField* m_confirm = nullptr;
    BusyButton* m_save = nullptr;
    bool m_forced = false;
    bool m_busy = false;
    bool m_signingOut = false;
    Subscription m_meSubscription;
};

} // namespace vorimo
