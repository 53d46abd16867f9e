#include "ui/platform/DesktopFileOpener.h"

#include "data/errors/ApiException.h"
#include "data/util/SafeFileName.h"
#include "ui/platform/DocumentFileKinds.h"
#include "ui/platform/SaveDialogFileSharer.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>

namespace vorimo {

DesktopFileOpener::DesktopFileOpener(UrlOpener openUrl)
    : m_openUrl(std::move(openUrl)) {
    if (!m_openUrl)
        m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

DesktopFileOpener::~DesktopFileOpener() = default;

bool DesktopFileOpener::open(const SharedFile& file) {
    if (!isDocumentFileName(file.name))
        return false;
    const QString name = safeFileName(file.name);
    // A folder of its own for every file: two documents of one name never meet, and a file
    // another application still holds open is never overwritten. QTemporaryDir makes it owner-only.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vorimo-XXXXXX"));
    const QString path = folder->filePath(name);
    bool written = folder->isValid();
    try {
        if (written)
            SaveDialogFileSharer::write(path, file.bytes);
    } catch (const ApiException&) {
        written = false;
    }
    if (!written)
        throw ApiException(QStringLiteral("The file %1 could not be made ready to open.").arg(name));
    m_folders.push_back(std::move(folder));
    if (!m_openUrl(QUrl::fromLocalFile(path)))
        throw ApiException(QStringLiteral("No app on this computer opens %1.").arg(name));
    return true;
}

QStringList DesktopFileOpener::folders() const {
    QStringList out;
    for (const auto& folder : m_folders)
        out << folder->path();
    return out;
}

} // namespace vorimo
