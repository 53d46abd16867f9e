#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vorimo::test {

// Points the application data folder at a fresh temporary folder for the fixture's lifetime.
class TempDataDir final {
public:
    TempDataDir();
    ~TempDataDir();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace vorimo::test
