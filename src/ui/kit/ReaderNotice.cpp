#include "ui/kit/ReaderNotice.h"

#include "ui/kit/AnnouncementQueue.h"

namespace vorimo {

ReaderNotice::ReaderNotice(Tone tone, QWidget* root)
    : LiveMessage(tone, root) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Hidden again once told, so the tree holds no idle notification.
    connect(&AnnouncementQueue::instance(), &AnnouncementQueue::announced, this, [this](QWidget* message) {
        if (message == this)
            hide();
    });
    hide();
}

void ReaderNotice::tell(QWidget* root, const QString& text, Tone tone) {
    if (!root || text.isEmpty())
        return;
    // Kept at the window's top, as the toasts are: inside a dialog a reader says the window,
    // the dialog and its introduction before the message.
    QWidget* host = root->window();
    ReaderNotice* notice = nullptr;
    for (ReaderNotice* kept : host->findChildren<ReaderNotice*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (kept->tone() == tone)
            notice = kept;
    }
    if (!notice)
        notice = new ReaderNotice(tone, host);
    // One pixel in the corner: a reader takes a node of no size for one that is not there.
    notice->setGeometry(0, 0, 1, 1);
    notice->show();
    notice->raise();
    notice->announce(text);
}

void ReaderNotice::tellFieldError(QWidget* root, const QString& label, const QString& message) {
    tell(root, label.isEmpty() ? message : label + QStringLiteral(": ") + message, Tone::Error);
}

} // namespace vorimo
