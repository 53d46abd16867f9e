#pragma once

#include <QString>
#include <QWidget>

namespace vorimo {

class TextLabel;

// One floating snack bar: a check circle (or, for an error, the outlined error circle), 12 of
// space and the message, wrapping, as plain text. It never takes focus and has no action.
class Toast final : public QWidget {
    Q_OBJECT

public:
    Toast(const QString& message, bool error, QWidget* parent = nullptr);

    QString message() const { return m_message; }
    bool isError() const { return m_error; }
    TextLabel* label() const { return m_label; }

    // Room around the card for its shadow.
    static constexpr int kShadowRoom = 8;

private:
    QString m_message;
    bool m_error;
    TextLabel* m_label;
};

} // namespace vorimo
