#pragma once

#include <QString>

namespace vorimo {

// The group server's API base URL, fixed when the program is built; nothing changes it at run
// time.
QString defaultServerUrl();

// Trims the text, adds a scheme when it has none (plain http for local and private addresses),
// drops trailing slashes and makes it end in "/api". Blank text gives defaultServerUrl().
QString normalizeServerUrl(const QString& text);

} // namespace vorimo
