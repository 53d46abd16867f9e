#pragma once

#include "ui/kit/LiveMessage.h"

#include <QString>

namespace vorimo {

class TextLabel;

// One floating snack bar: a check circle (or, for an error, the outlined error circle), 12 of
// space and the message, wrapping, as plain text. It never takes focus and has no action; screen
// readers hear it as a notification (an alert for an error) once its host shows it.
class Toast final : public LiveMessage {
    Q_OBJECT

public:
    Toast(const QString& message, bool error, QWidget* parent = nullptr);

    QString message() const { return m_message; }
    bool isError() const { return m_error; }
    TextLabel* label() const { return m_label; }
    // Tells screen readers of the message; the host calls it once the toast shows.
    void announce() { LiveMessage::announce(m_message); }

    // Room around the card for its shadow.
    static constexpr int kShadowRoom = 8;

private:
    QString m_message;
    bool m_error;
    TextLabel* m_label;
};

} // namespace vorimo
