#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class LiveMessage;

// A toast or a banner: an alert (an error) or a notification, named by its message.
class AccessibleLiveMessage final : public QAccessibleWidget {
public:
    explicit AccessibleLiveMessage(LiveMessage* message);

    QAccessible::Role role() const override;
};

} // namespace vorimo
