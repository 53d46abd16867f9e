#pragma once

#include <QString>

namespace vorimo {

// A name from outside (a server's, a user's, a tenant's) made safe to use as a file name on every
// platform: only its base name; every / \ < > : " | ? * and control character made "_"; no
// leading blanks, no trailing dots or blanks; a reserved device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, with or without an extension, any case) prefixed with "_". What is left empty becomes
// `fallback`.
QString safeFileName(const QString& name, const QString& fallback = QStringLiteral("document"));

} // namespace vorimo
