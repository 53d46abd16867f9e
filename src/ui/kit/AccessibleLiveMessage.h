#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class LiveMessage;

// A toast or a banner: a notification named by its message, described "Error" for an error. Not
// an alert: AT-SPI readers speak a notification that shows, and never an alert inside a window.
class AccessibleLiveMessage final : public QAccessibleWidget {
public:
    explicit AccessibleLiveMessage(LiveMessage* message);

    QString text(QAccessible::Text t) const override;
};

} // namespace vorimo
