/*
 * Fills in the general empty view for a failed load. The retry callback is first turned into a
 * button, which goes to the base class as its action, and the constructor then takes it back from
 * action() to keep it with its real type.
 */
#include "ui/views/ErrorState.h"

#include "ui/kit/Button.h"

#include <algorithm>

namespace vorimo {
namespace {

// An empty callback gives null, which the base class takes as no action. The button starts without
// a parent, and the EmptyState constructor adopts it.
Button* retryButton(std::function<void()> onRetry) {
    if (!onRetry)
        return nullptr;
    auto* button = new Button(Button::Kind::Tonal, QStringLiteral("Try again"), Icon::named("refresh"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QSize hint = button->sizeHint();
    // The hint is a lower bound too: a hint of 120 × 40 gives 160 × 48, while one 180 wide stays
    // 180.
    button->setFixedSize(std::max(hint.width(), 160), std::max(hint.height(), 48));
    QObject::connect(button, &Button::clicked, button, [retry = std::move(onRetry)] { retry(); });
    return button;
}

} // namespace

// The vorimo:: prefix is needed because the member retryButton() hides the free function of that
// name inside the class.
ErrorState::ErrorState(const QString& message, std::function<void()> onRetry, QWidget* parent)
    : EmptyState(Icon::named("cloud_off"), QStringLiteral("We couldn't load this"), message,
                 vorimo::retryButton(std::move(onRetry)), parent) {
    m_retry = qobject_cast<Button*>(action());
}

} // namespace vorimo
