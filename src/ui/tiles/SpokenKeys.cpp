#include "ui/tiles/SpokenKeys.h"

#include "data/exchange/Exchange.h"

#include <QRegularExpression>

namespace vorimo {

QString SpokenKeys::spoken(const QString& text) {
    // A key is a word of its own: "APP-", the kind's prefix and the rest, joined by hyphens.
    static const QRegularExpression key(QStringLiteral("(?<![\\w-])APP-[A-Z0-9]+(?:-[A-Z0-9]+)*(?![\\w-])"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = key.match(out, from); m.hasMatch(); m = key.match(out, from)) {
        if (!Exchange::isAppKey(m.captured())) {
            from = m.capturedEnd();
            continue;
        }
        out.replace(m.capturedStart(), m.capturedLength(), kDeviceOnly);
        from = m.capturedStart() + kDeviceOnly.size();
    }
    return out;
}

} // namespace vorimo
