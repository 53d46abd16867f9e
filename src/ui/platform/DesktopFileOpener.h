#pragma once

#include "ui/platform/FileOpener.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace vorimo {

// Writes the file under its sanitised name into a fresh private temporary folder of the program
// (owner-only, removed when the opener goes at the end of the run) and opens it with
// QDesktopServices::openUrl: no command line, no path from outside input but the safe name.
class DesktopFileOpener final : public FileOpener {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `openUrl` hands the file's URL to the desktop; tests give their own.
    explicit DesktopFileOpener(UrlOpener openUrl = {});
    ~DesktopFileOpener() override;

    bool open(const SharedFile& file) override;

    // The folders written so far, newest last.
    QStringList folders() const;

private:
    UrlOpener m_openUrl;
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
};

} // namespace vorimo
