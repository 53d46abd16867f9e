#pragma once

#include <QString>

class QLineEdit;

namespace vorimo {

// What may be told of a line edit that hides its text (a password): never the text itself, only
// as many masking characters as it shows, or nothing when it echoes nothing.
class HiddenText final {
public:
    HiddenText() = delete;

    // True while `editor` does not show what it holds.
    static bool isHidden(const QLineEdit* editor);
    // `length` masking characters of `editor`'s style; empty when it echoes nothing.
    static QString masked(const QLineEdit* editor, qsizetype length);
    // The editor's text as a screen reader may know it: the text, or its mask while hidden.
    static QString shown(const QLineEdit* editor);
};

} // namespace vorimo
