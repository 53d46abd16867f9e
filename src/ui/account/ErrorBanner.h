#pragma once

#include "ui/kit/LiveMessage.h"

#include <optional>

namespace vorimo {

class TextLabel;

// The sign-in screen's error box: an error icon and the message (plain text) in the theme's
// error colour over a faint fill with a light border. Each new message fades in over 250 ms and
// shakes sideways for 380 ms; without a message it takes no space. Screen readers hear each new
// message as an alert.
class ErrorBanner final : public LiveMessage {
    Q_OBJECT

public:
    explicit ErrorBanner(QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const { return m_message; }
    // How many times a message was shown (each one shakes).
    int shownCount() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_message;
    QWidget* m_box = nullptr;
    TextLabel* m_text = nullptr;
    int m_shown = 0;
};

} // namespace vorimo
