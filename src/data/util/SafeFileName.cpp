/*
 * Cleans a name in a fixed order: cut to the base name, replace forbidden characters, trim the
 * ends, then check for a device name. The device check comes last because trimming can uncover
 * one. The fallback is returned as given, without passing through these steps.
 */
#include "data/util/SafeFileName.h"

#include <QStringList>

namespace vorimo {
namespace {

bool isForbidden(QChar c) {
    static const QString kForbidden = QStringLiteral("/\\<>:\"|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7f || kForbidden.contains(c);
}

bool isReservedDevice(const QString& name) {
    // Only the part before the first dot counts, so "con.tar.gz" is caught too.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList kNames = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                       QStringLiteral("NUL")};
    if (kNames.contains(stem))
        return true;
    // Exactly four characters: "COM1" matches, "COM10" and "COM0" do not.
    return stem.size() == 4 &&
           (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

} // namespace

QString safeFileName(const QString& name, const QString& fallback) {
    // lastIndexOf gives -1 when nothing is found, so a name without separators is kept whole.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    QString out = name.mid(cut + 1);
    for (QChar& c : out)
        if (isForbidden(c))
            c = QLatin1Char('_');
    qsizetype start = 0;
    while (start < out.size() && out.at(start).isSpace())
        ++start;
    qsizetype end = out.size();
    while (end > start && (out.at(end - 1) == QLatin1Char('.') || out.at(end - 1).isSpace()))
        --end;
    out = out.mid(start, end - start);
    if (out.isEmpty())
        return fallback;
    if (isReservedDevice(out))
        out.prepend(QLatin1Char('_'));
    return out;
}

} // namespace vorimo
