/*
 * Collects text fields and files as parts of one list and writes them out as the bytes of a
 * multipart/form-data request. The typed adders turn their value into text and end in addText,
 * while addFile keeps its bytes untouched. A sender takes one value from newBoundary and hands it
 * to both body and contentType, since a receiver splits the body by the boundary the header names.
 */
#include "session/net/MultipartForm.h"

#include "data/util/NumberText.h"

#include <QRandomGenerator>

#include <array>

namespace vorimo {

namespace {

QByteArray quoted(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    // Going byte by byte is fine for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so none is mistaken for a quote, backslash or line break. The name a"b comes out as
    // "a\"b".
    for (const char c : text.toUtf8()) {
        if (c == '\r' || c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    out.append('"');
    return out;
}

} // namespace

MultipartForm& MultipartForm::addText(const QString& name, const QString& value) {
    m_parts.push_back({name, value.toUtf8(), std::nullopt, {}});
    return *this;
}

MultipartForm& MultipartForm::addInteger(const QString& name, qint64 value) {
    return addText(name, QString::number(value));
}

MultipartForm& MultipartForm::addNumber(const QString& name, double value) {
    return addText(name, NumberText::of(value));
}

MultipartForm& MultipartForm::addFlag(const QString& name, bool value) {
    return addText(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

MultipartForm& MultipartForm::addFile(const QString& name, const QString& fileName, QByteArray bytes,
                                      QByteArray contentType) {
    m_parts.push_back({name, std::move(bytes), fileName, std::move(contentType)});
    return *this;
}

QByteArray MultipartForm::contentDisposition(const QString& name, const std::optional<QString>& fileName) {
    QByteArray out = "form-data; name=" + quoted(name);
    if (fileName)
        out += "; filename=" + quoted(*fileName);
    return out;
}

QByteArray MultipartForm::body(const QByteArray& boundary) const {
    QByteArray out;
    for (const Part& part : m_parts) {
        out += "--" + boundary + "\r\n";
        out += "Content-Disposition: " + contentDisposition(part.name, part.fileName) + "\r\n";
        if (!part.contentType.isEmpty())
            out += "Content-Type: " + part.contentType + "\r\n";
        out += "\r\n";
        out += part.value;
        out += "\r\n";
    }
    // A form without parts consists of this closing line alone.
    out += "--" + boundary + "--\r\n";
    return out;
}

QByteArray MultipartForm::contentType(const QByteArray& boundary) {
    // Quoted, as RFC 2046 (5.1.1) recommends.
    return "multipart/form-data; boundary=\"" + boundary + '"';
}

QByteArray MultipartForm::newBoundary() {
    std::array<quint32, 6> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    // Six 32-bit values make 24 bytes, which Base64 turns into 32 characters; with the 15 of the
    // prefix the boundary has 47, within the 70 that multipart allows.
    const QByteArray raw(reinterpret_cast<const char*>(random.data()), qsizetype(sizeof random));
    return "boundary_.oOo._" + raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace vorimo
