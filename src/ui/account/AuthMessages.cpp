/*
 * Keeps both texts and passes them to the boxes again after each change. The information text
 * stays stored while an error hides it, so clearing the error restores it.
 */
#include "ui/account/AuthMessages.h"

#include "ui/account/AuthMessage.h"

namespace vorimo {

AuthMessages::AuthMessages()
    : m_errorBox(new AuthMessage(false))
    , m_infoBox(new AuthMessage(true)) {
    refresh();
}

void AuthMessages::setError(const std::optional<QString>& error) {
    m_error = error;
    refresh();
}

void AuthMessages::setInfo(const std::optional<QString>& info) {
    m_info = info;
    refresh();
}

void AuthMessages::refresh() {
    m_errorBox->setMessage(m_error);
    m_infoBox->setMessage(m_error ? std::nullopt : m_info);
}

} // namespace vorimo
