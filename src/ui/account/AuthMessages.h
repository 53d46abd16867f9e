#pragma once

#include <QString>

#include <optional>

namespace vorimo {

class AuthMessage;

// The error and the information box above an account form, with their texts. An error hides
// the information while it stands; the information comes back when the error is cleared. The
// boxes belong to the form they are put in.
class AuthMessages final {
public:
    AuthMessages();

    AuthMessage* errorBox() const { return m_errorBox; }
    AuthMessage* infoBox() const { return m_infoBox; }
    std::optional<QString> error() const { return m_error; }
    std::optional<QString> info() const { return m_info; }
    void setError(const std::optional<QString>& error);
    void setInfo(const std::optional<QString>& info);

private:
    void refresh();

    AuthMessage* m_errorBox;
    AuthMessage* m_infoBox;
    std::optional<QString> m_error;
    std::optional<QString> m_info;
};

} // namespace vorimo
