#pragma once

#include "ui/views/EmptyState.h"

#include <functional>

namespace vorimo {

class Button;

// The view of a failed load: "We couldn't load this" with what went wrong and, only when a
// retry is given, a "Try again" button that calls it.
class ErrorState final : public EmptyState {
    Q_OBJECT

public:
    explicit ErrorState(const QString& message, std::function<void()> onRetry = {},
                        QWidget* parent = nullptr);

    // Null without a retry.
    Button* retryButton() const { return m_retry; }

private:
    Button* m_retry = nullptr;
};

} // namespace vorimo
