#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// A multipart/form-data body: text fields and files, sent in the order they were added.
// Numbers and flags travel as their text forms ("12", "12.5", "true").
class MultipartForm final {
public:
    struct Part {
        QString name;
        QByteArray value;
        std::optional<QString> fileName; // set for a file part
        QByteArray contentType;          // empty for a text field
    };

    MultipartForm& addText(const QString& name, const QString& value);
    MultipartForm& addInteger(const QString& name, qint64 value);
    MultipartForm& addNumber(const QString& name, double value);
    MultipartForm& addFlag(const QString& name, bool value);
    MultipartForm& addFile(const QString& name, const QString& fileName, QByteArray bytes,
                           QByteArray contentType = "application/octet-stream");

    const QList<Part>& parts() const { return m_parts; }

    // The Content-Disposition value of one part. Names come from users (a picked file's name), so
    // quotes and backslashes are escaped and line breaks dropped: they cannot end the header.
    static QByteArray contentDisposition(const QString& name, const std::optional<QString>& fileName);

    // The body as it goes on the wire, each part opened by "--" and the boundary and the whole
    // closed by "--", the boundary and "--" (the layout Qt's own multipart writer uses); written
    // out by us so that it can go as a body that is sent only once (OnceBody).
    QByteArray body(const QByteArray& boundary) const;
    // The Content-Type value for a body written with the boundary.
    static QByteArray contentType(const QByteArray& boundary);
    // A fresh boundary no part is likely to hold.
    static QByteArray newBoundary();

private:
    QList<Part> m_parts;
};

} // namespace vorimo
