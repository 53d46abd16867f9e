/*
 * Looks up the toast layer for a widget and passes the message on, or only logs a warning.
 */
#include "ui/frame/ShowToast.h"

#include "ui/frame/ToastHost.h"

#include <QDebug>

namespace vorimo {

void showToast(const QWidget* context, const QString& message, bool error) {
    ToastHost* host = ToastHost::of(context);
    if (!host) {
        qWarning("no window to show a toast in");
        return;
    }
    host->showToast(message, error);
}

} // namespace vorimo
