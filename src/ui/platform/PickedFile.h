#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vorimo {

// A file the user chose: its name (without a folder) and its size, known before anything is
// read, so a caller can refuse a file by kind or size without reading it; read() takes the bytes
// when the caller wants them.
class PickedFile {
public:
    // Reads the bytes; throws ApiException when they cannot be read.
    using Reader = std::function<QByteArray()>;

    PickedFile() = default;
    // A file whose bytes are already at hand; its size is theirs.
    PickedFile(QString name, QByteArray bytes);
    // A file read by `reader` when asked; `size` is what the file system says (-1 when unknown).
    PickedFile(QString name, qint64 size, Reader reader);

    const QString& name() const { return m_name; }
    qint64 size() const { return m_size; }
    // The bytes, read now; ApiException when the file cannot be read (gone, unreadable).
    QByteArray read() const;

    // Whether the name ends in "." and one of the extensions (given without the dot), in any case.
    static bool hasExtension(const QString& name, const QStringList& extensions);

private:
    QString m_name;
    qint64 m_size = 0;
    Reader m_reader;
};

} // namespace vorimo
