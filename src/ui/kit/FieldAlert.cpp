#include "ui/kit/FieldAlert.h"

#include "ui/kit/AnnouncementQueue.h"

namespace vorimo {

FieldAlert::FieldAlert(QWidget* root)
    : LiveMessage(Tone::Error, root) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Hidden again once told, so the tree holds no idle notification.
    connect(&AnnouncementQueue::instance(), &AnnouncementQueue::announced, this, [this](QWidget* message) {
        if (message == this)
            hide();
    });
    hide();
}

void FieldAlert::tell(QWidget* root, const QString& label, const QString& message) {
    if (!root || message.isEmpty())
        return;
    // Kept at the window's top, as the toasts are: inside a dialog a reader says the window,
    // the dialog and its introduction before the message.
    QWidget* host = root->window();
    auto* alert = host->findChild<FieldAlert*>(QString(), Qt::FindDirectChildrenOnly);
    if (!alert)
        alert = new FieldAlert(host);
    // One pixel in the corner: a reader takes a node of no size for one that is not there.
    alert->setGeometry(0, 0, 1, 1);
    alert->show();
    alert->raise();
    alert->announce(label.isEmpty() ? message : label + QStringLiteral(": ") + message);
}

} // namespace vorimo
