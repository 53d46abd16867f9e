#pragma once

#include "data/errors/ApiException.h"
#include "ui/platform/DocumentFileKinds.h"
#include "ui/platform/FileOpener.h"

#include <QList>

#include <optional>

namespace vorimo::test {

// The file opener's test double: refuses what the real one refuses (names not of a document
// kind), records every file it opened, and fails with `failure` when set.
class RecordingFileOpener final : public FileOpener {
public:
    bool open(const SharedFile& file) override {
        if (!isDocumentFileName(file.name))
            return false;
        if (failure)
            throw ApiException(*failure);
        m_opened.append(file);
        return true;
    }

    std::optional<QString> failure;
    const QList<SharedFile>& opened() const { return m_opened; }

private:
    QList<SharedFile> m_opened;
};

} // namespace vorimo::test
