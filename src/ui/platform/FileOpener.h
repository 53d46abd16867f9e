#pragma once

#include "ui/platform/FileSharer.h"

namespace vorimo {

// Opens an in-memory file in the application the desktop chooses for its kind ("open with the
// default app"). Only the document kinds the group keeps are opened (isDocumentFileName of the
// file's name), so a downloaded name cannot make the desktop run a program.
class FileOpener {
public:
    virtual ~FileOpener() = default;

    // True once the file was handed to the desktop; false, with nothing written, when its name
    // is not of a document kind. Throws ApiException when the file cannot be written or no
    // application opens it.
    virtual bool open(const SharedFile& file) = 0;
};

} // namespace vorimo
