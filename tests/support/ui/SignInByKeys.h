#pragma once

// Signing in on the sign-in screen as a user does: the login and the password typed key by key,
// each field focused as a click focuses it and emptied first, then sent (or not yet) with Enter in
// the password or a click on the sign-in button. What the server answers is the test's
// (ServerSignIn.h).

#include "support/ui/TypeInto.h"
#include "ui/account/LoginScreen.h"
#include "ui/kit/Button.h"

#include <QString>
#include <QTest>

namespace vorimo::test {

// How the typed sign-in is sent.
enum class SignInSent {
    NotYet,  // only typed: the test sends it, or looks at the fields
    ByEnter, // Enter in the password field
    ByClick, // a click on the sign-in button
};

inline void signInByKeys(LoginScreen& screen, const QString& login, const QString& password,
                         SignInSent sent) {
    typeInto(screen.emailField(), login, Typing::AfterClearing, TypingFocus::TakenFirst);
    typeInto(screen.passwordField(), password, Typing::AfterClearing, TypingFocus::TakenFirst);
    switch (sent) {
    case SignInSent::NotYet:
        break;
    case SignInSent::ByEnter:
        QTest::keyClick(screen.passwordField()->editor(), Qt::Key_Return);
        break;
    case SignInSent::ByClick:
        QTest::mouseClick(screen.signInButton(), Qt::LeftButton);
        break;
    }
}

} // namespace vorimo::test
