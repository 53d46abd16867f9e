/*
 * Escapes markup and preserves white space; empty text stays empty, without the wrapper.
 */
#include "ui/kit/PlainToolTip.h"

namespace vorimo {

QString PlainToolTip::of(const QString& text) {
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace vorimo
