#pragma once

#include "data/groups/LocalChamas.h"
#include "session/server/AuthOptions.h"
#include "session/state/ProviderContainer.h"
#include "ui/account/GradientPage.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <optional>
#include <utility>

class QSpacerItem;
class QVBoxLayout;

namespace vorimo {

class Button;
class CenteredBox;
class DemoButton;
class ErrorBanner;
class Router;
class TextField;
class TextLabel;

// What a signed-out user sees: the brand block and the sign-in panel (e-mail and password, the
// server's optional "Forgot password?", Google and registration entries, and the two demo users).
// It never navigates after a sign-in: the router leaves it. It opens the reset, registration and
// verification screens above itself. Each arrival builds a fresh screen: the last user name,
// an empty password and the SignedOut message in the banner.
//
// While a sign-in runs (busy, or a demo role set) every control is disabled but the password's
// eye, and a second press or Enter starts nothing.
class LoginScreen final : public GradientPage {
    Q_OBJECT

public:
    LoginScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // The field's hint and its message show the one example login of every message.
    static inline const QString kExampleEmail = LocalChamas::kExampleLogin;
    static inline const QString kNoToken =
        QStringLiteral("The server did not sign you in. Try signing in again.");

    bool isLocked() const { return m_busy || m_demoRole.has_value(); }
    bool isBusy() const { return m_busy; }
    std::optional<QString> demoRole() const { return m_demoRole; }
    std::optional<QString> error() const { return m_error; }

    TextField* emailField() const { return m_email; }
    TextField* passwordField() const { return m_password; }
    Button* signInButton() const { return m_signIn; }
    Button* forgotButton() const { return m_forgot; }
    Button* googleButton() const { return m_google; }
    Button* registerButton() const { return m_register; }
    DemoButton* treasurerButton() const { return m_demoTreasurer; }
    DemoButton* memberButton() const { return m_demoMember; }
    ErrorBanner* banner() const { return m_banner; }
    SheetPanel* panel() const { return m_panel; }

    // The actions; each starts nothing while a sign-in runs.
    void startSignIn();
    void startDemo(bool member);
    void startGoogle();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> signIn();
    QCoro::Task<> demo(bool member);
    QCoro::Task<> google();
    void openForgotPassword();
    void openRegister();
    void applyOptions();
    void setError(std::optional<QString> error);
    void setBusy(bool busy);
    void setDemoRole(std::optional<QString> role);
    void refreshLock();
    // The gaps and the panel's spaces: full where the page fits the window so, else closed up
    // (the banner shown, a window less than 700 high, or one too low for the whole panel).
    void updateGaps();
    // The page's height at the current width with the gaps and spaces as they are now.
    int pageHeight() const;
    void revealDemos();
    AuthOptions options() const;

    ProviderContainer& m_container;
    QPointer<Router> m_router;

    TextField* m_email = nullptr;
    TextField* m_password = nullptr;
    ErrorBanner* m_banner = nullptr;
    Button* m_signIn = nullptr;
    Button* m_forgot = nullptr;
    QWidget* m_forgotGap = nullptr;
    Button* m_google = nullptr;
    Button* m_register = nullptr;
    DemoButton* m_demoTreasurer = nullptr;
    DemoButton* m_demoMember = nullptr;
    QWidget* m_brand = nullptr;
    SheetPanel* m_panel = nullptr;
    QWidget* m_topGap = nullptr;
    QWidget* m_middleGap = nullptr;
    CenteredBox* m_brandBox = nullptr;
    CenteredBox* m_panelBox = nullptr;
    QWidget* m_bottomGap = nullptr;
    QVBoxLayout* m_panelColumn = nullptr;
    // The panel's spaces and their full heights; a window too low for them takes less.
    QList<std::pair<QSpacerItem*, int>> m_panelSpaces;

    bool m_busy = false;
    std::optional<QString> m_demoRole;
    std::optional<QString> m_error;
    bool m_entered = false;
    bool m_painted = false;
    bool m_revealDemos = false; // until the page has grown by the banner
    Subscription m_optionsSubscription;
};

} // namespace vorimo
