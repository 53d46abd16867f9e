#pragma once

#include "ui/platform/FileSharer.h"

namespace vorimo {

// Sharing on the desktop: a dialog titled with the share's title offers "Save as…" and, for the
// kinds SharePlan allows, "Open with the default app". Saving asks for a place in a non-blocking
// save dialog that starts with the sanitised name; opening writes the file under that name to a
// private temporary folder and hands it to the system.
class DesktopFileSharer final : public FileSharer {
public:
    enum class Choice { Save, Open };

    QCoro::Task<void> share(QWidget* context, SharedFile file) override;

    // Writes the bytes to `path` in one step (QSaveFile); ApiException when it cannot.
    static void writeFile(const QString& path, const QByteArray& bytes);
};

} // namespace vorimo
