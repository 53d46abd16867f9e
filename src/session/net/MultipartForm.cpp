#include "session/net/MultipartForm.h"

#include "data/util/NumberText.h"

#include <QHttpMultiPart>
#include <QHttpPart>

namespace vorimo {

namespace {

QByteArray quoted(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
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

QHttpMultiPart* MultipartForm::toHttpMultiPart(QObject* parent) const {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const Part& part : m_parts) {
        QHttpPart http;
        http.setRawHeader("Content-Disposition", contentDisposition(part.name, part.fileName));
        if (!part.contentType.isEmpty())
            http.setRawHeader("Content-Type", part.contentType);
        http.setBody(part.value);
        multi->append(http);
    }
    return multi;
}

} // namespace vorimo
