/*
 * Builds the fallback card, an icon with the file's name and a hint to share, both for this class
 * and, through the static function, for a PdfContent whose document fails.
 */
#include "ui/documents/NotShownContent.h"

#include "ui/views/EmptyState.h"

namespace vorimo {

NotShownContent::NotShownContent(const QString& downloadedName)
    : m_card(card(downloadedName)) {}

NotShownContent::~NotShownContent() = default;

std::unique_ptr<QWidget> NotShownContent::card(const QString& downloadedName) {
    return std::make_unique<EmptyState>(
        Icon::named("insert_drive_file"), downloadedName,
        QStringLiteral("This kind of file cannot be shown in the app. Tap share to open it in "
                       "Word, Excel or another app."));
}

} // namespace vorimo
