#pragma once

#include "ui/kit/LiveMessage.h"

#include <QString>

#include <optional>

namespace vorimo {

class TextLabel;

// An information (primary) or error box above an account form: the tone at 9 % behind a 1-unit
// edge at 25 %, radius 14, an outlined icon and the message as plain text, then 16 units of
// space. Without a message it takes no space at all, so a screen clears it by clearing its text.
// Screen readers hear each new message: an error as an alert, information as a notification.
class AuthMessage final : public LiveMessage {
    Q_OBJECT

public:
    explicit AuthMessage(bool info = false, QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const { return m_message; }
    bool isInfo() const { return m_info; }
    QColor tone() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTheme();

    bool m_info;
    std::optional<QString> m_message;
    QWidget* m_box = nullptr;
    TextLabel* m_text = nullptr;
};

} // namespace vorimo
