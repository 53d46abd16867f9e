#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vorimo {

// Opens a link with the system's handler for its scheme (a telephone link, a web page).
// Callers build the URL field by field, never by parsing text joined from outside input.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the URL is invalid or nothing could open it.
    virtual bool open(const QUrl& url) = 0;
};

// The "tel:" link of a stored phone number: the scheme and the number as the path, set in
// decoded form, so "#", "?" and "/" stay part of the number instead of starting a fragment, a
// query or an authority. None for a blank number or one the URL cannot hold (a number that
// starts with "//" would read as an authority).
std::optional<QUrl> telephoneLink(const QString& phone);

} // namespace vorimo
