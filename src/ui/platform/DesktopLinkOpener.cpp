/*
 * Hands a URL to the desktop only when it is valid.
 */
#include "ui/platform/DesktopLinkOpener.h"

#include <QDesktopServices>

namespace vorimo {

bool DesktopLinkOpener::open(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace vorimo
