#pragma once

#include "data/models/GroupDocument.h"

#include <QRgb>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

namespace vorimo {

class AppCard;

// A document on a card: an icon and colour by the file's kind, the title, its category, day
// and size, a red lock when confidential and an eye that says it opens.
class DocumentTile final : public QWidget {
    Q_OBJECT

public:
    struct Kind {
        std::string_view icon;
        QRgb color = 0;
    };

    DocumentTile(const GroupDocument& document, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    // The last "."-piece of the name in lower case ("archive.tar.gz" gives "gz", "x." nothing);
    // a name without a dot is its own extension.
    static QString extensionOf(const std::optional<QString>& fileName);
    static Kind kindOf(const QString& extension);
    // Whole kibibytes (at least 1) below a mebibyte, else mebibytes to one decimal.
    static QString sizeText(qint64 bytes);
    static QString subtitleOf(const GroupDocument& document);

    AppCard* card() const { return m_card; }
    bool showsLock() const { return m_lock != nullptr; }

private:
    AppCard* m_card = nullptr;
    QWidget* m_lock = nullptr;
};

} // namespace vorimo
