#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// How the viewer shows a file, by the kind of the record's file name.
enum class DocumentKind { Pdf, Image, Text, Other };

// The kind text of a file name: what follows its last ".", lower-cased; a name without a dot
// counts whole (lower-cased); none gives "".
QString documentKindText(const std::optional<QString>& fileName);
// "pdf"; "png", "jpg", "jpeg", "gif", "webp"; "txt", "csv"; anything else.
DocumentKind documentKindOf(const QString& kindText);

} // namespace vorimo
