/*
 * Pairs a file's name and size with a function that yields its bytes, so both constructors serve
 * the same read().
 */
#include "ui/platform/PickedFile.h"

#include "data/errors/ApiException.h"

#include <QFileInfo>

namespace vorimo {

// The size must be taken before the bytes are moved into the reader. Members initialise in the
// order the class declares them, so m_size has to stay ahead of m_reader there.
PickedFile::PickedFile(QString name, QByteArray bytes)
    : m_name(std::move(name))
    , m_size(bytes.size())
    , m_reader([bytes = std::move(bytes)] { return bytes; }) {}

PickedFile::PickedFile(QString name, qint64 size, Reader reader)
    : m_name(std::move(name))
    , m_size(size)
    , m_reader(std::move(reader)) {}

QByteArray PickedFile::read() const {
    // A default-made PickedFile has no reader, and calling an empty std::function would throw a
    // different exception type.
    if (!m_reader)
        throw ApiException(QStringLiteral("The file %1 could not be read.").arg(m_name));
    return m_reader();
}

bool PickedFile::hasExtension(const QString& name, const QStringList& extensions) {
    // The suffix is what follows the last dot: "a.tar.gz" matches "gz" but not "tar.gz".
    const QString suffix = QFileInfo(name).suffix();
    for (const QString& extension : extensions)
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace vorimo
