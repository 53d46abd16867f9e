#pragma once

#include "ui/kit/LiveMessage.h"

namespace vorimo {

class TextLabel;

// A line of error text in a sheet (a failed resume, a refused save): plain text in the error
// colour, taking no space without a message. Screen readers hear each message as it shows.
class ErrorLine final : public LiveMessage {
    Q_OBJECT

public:
    explicit ErrorLine(QWidget* parent = nullptr);

    // Shows `message` and announces it; an empty one hides the line.
    void setMessage(const QString& message);
    TextLabel* label() const { return m_label; }

private:
    TextLabel* m_label = nullptr;
};

} // namespace vorimo
