#pragma once

#include <QString>

namespace vorimo {

// The per-user application data folder that holds the groups' databases. Tests point it at a
// temporary folder.
namespace AppDataDir {
QString path();
void setOverride(const QString& path); // empty restores the platform's folder
} // namespace AppDataDir

} // namespace vorimo
