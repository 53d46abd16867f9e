#pragma once

#include "ui/platform/GoogleAuth.h"

#include <QStringList>

#include <exception>

namespace vorimo {

// The test double: a platform that supports Google sign-in (unless told otherwise) and answers
// the token it was given, none (the user gave up) or an exception; it records the client ids.
class ScriptedGoogleAuth final : public GoogleAuth {
public:
    void setSupported(bool supported) { m_supported = supported; }
    void answerToken(std::optional<QString> token) {
        m_token = std::move(token);
        m_error = nullptr;
    }
    void answerError(std::exception_ptr error) { m_error = std::move(error); }

    const QStringList& clientIds() const { return m_clientIds; }
    int supportQueries() const { return m_queries; }

protected:
    bool supportsInteractiveSignIn() override {
        ++m_queries;
        return m_supported;
    }
    QCoro::Task<std::optional<QString>> interactiveSignIn(QString clientId) override {
        m_clientIds << clientId;
        if (m_error)
            std::rethrow_exception(m_error);
        co_return m_token;
    }

private:
    bool m_supported = true;
    std::optional<QString> m_token = QStringLiteral("google-id-token");
    std::exception_ptr m_error;
    QStringList m_clientIds;
    int m_queries = 0;
};

} // namespace vorimo
