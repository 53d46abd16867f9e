#pragma once

#include <QString>

namespace vorimo {

// Tooltips read text with tags as rich text; text from outside (a member's name, a file name)
// goes through here, so it shows exactly as written, line breaks and runs of blanks included.
class PlainToolTip final {
public:
    PlainToolTip() = delete;

    static QString of(const QString& text);
};

} // namespace vorimo
