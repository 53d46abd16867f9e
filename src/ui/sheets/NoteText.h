#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// Optional texts are sent trimmed, and as none when blank.
struct NoteText {
    static std::optional<QString> optional(const QString& text) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
};

} // namespace vorimo
