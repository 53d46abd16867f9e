#pragma once

#include "ui/platform/LinkOpener.h"

namespace vorimo {

// QDesktopServices: the handler the user has set for the scheme.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url) override;
};

} // namespace vorimo
