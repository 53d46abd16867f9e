#include "data/exchange/ExchangeFile.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/util/JsonParse.h"
#include "data/util/SafeFileName.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <string_view>

namespace vorimo {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The offset in `bytes` of the first sequence the decoder could not read. Every character before
// it was read from its own UTF-8 bytes, so their encoded lengths add up to the offset; a
// replacement character that was in the file as such is skipped.
qsizetype firstInvalidByte(const QByteArray& bytes, const QString& decoded) {
    qsizetype offset = 0;
    for (qsizetype i = 0; i < decoded.size() && offset < bytes.size(); ++i) {
        const char16_t c = decoded.at(i).unicode();
        if (c == 0xFFFD) {
            if (QByteArrayView(bytes).sliced(offset).first(std::min<qsizetype>(3, bytes.size() - offset)) !=
                QByteArrayView(kReplacement.data(), qsizetype(kReplacement.size())))
                return offset;
            offset += 3;
        } else if (QChar::isHighSurrogate(c)) {
            offset += 4;
            ++i;
        } else {
            offset += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return std::min(offset, bytes.size());
}

// The line and the column (in characters) of a byte offset in valid UTF-8, both from 1.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

} // namespace

QString ExchangeFile::exportName(const QString& tenant, const QDateTime& localTime) {
    QString id = tenant;
    id.replace(QLatin1Char('.'), QLatin1Char('-'));
    // A separator inside the tenant must not cut the name down to what follows it.
    id.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString name = QStringLiteral("lumeko-") + id + QLatin1Char('-') +
                         localTime.toString(QStringLiteral("yyyyMMdd-HHmm")) + QStringLiteral(".json");
    return safeFileName(name, QStringLiteral("lumeko-exchange.json"));
}

void ExchangeFile::checkSize(qint64 size) {
    if (size > kLargestFile)
        throw ExchangeFormatError(kTooLarge);
}

Json ExchangeFile::decode(const QByteArray& bytes) {
    checkSize(bytes.size());
    const qsizetype skipped = bytes.startsWith(QByteArray::fromRawData(kBom.data(), kBom.size())) ? 3 : 0;
    const QByteArray body = QByteArray::fromRawData(bytes.constData() + skipped, bytes.size() - skipped);
    // QString::fromUtf8 never fails; the decoder says when it had to replace something.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(body);
    if (decoder.hasError()) {
        const qsizetype at = skipped + firstInvalidByte(body, decoded) + 1;
        throw ExchangeFormatError(QStringLiteral("That file is not valid UTF-8 (byte %1).").arg(at));
    }
    const std::string_view text(body.constData(), std::size_t(body.size()));
    Json document;
    try {
        document = JsonParse::parse(text);
    } catch (const JsonParseError& e) {
        if (e.tooDeep())
            throw ExchangeFormatError(kTooDeep);
        // byte is the position of the last character read, from 1.
        const auto [line, column] = lineAndColumn(text, e.byte() > 0 ? e.byte() - 1 : 0);
        throw ExchangeFormatError(
            QStringLiteral("That file is not valid JSON (line %1, column %2).").arg(line).arg(column));
    }
    if (!document.is_object())
        throw ExchangeFormatError(kNotExchangeFile);
    return document;
}

void ExchangeFile::checkTenant(const Json& document, const QString& tenant) {
    const auto found = document.find("tenant");
    if (found == document.end() || found->is_null())
        return;
    const std::string raw = found->is_string() ? found->get<std::string>() : found->dump();
    const QString theirs = QString::fromStdString(raw).toLower();
    const QString ours = tenant.toLower();
    if (theirs != ours)
        throw ApiException(QStringLiteral("This file is from \"%1\", not \"%2\".").arg(theirs, ours), 422);
}

} // namespace vorimo
