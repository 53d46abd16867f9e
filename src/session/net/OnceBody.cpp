/*
 * Serves a byte array from front to back as a read-only device, with m_read as the position.
 */
#include "session/net/OnceBody.h"

#include <QNetworkRequest>

#include <algorithm>
#include <cstring>

namespace vorimo {

OnceBody::OnceBody(QByteArray bytes, QObject* parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes)) {
    open(QIODevice::ReadOnly);
}

void OnceBody::prepare(QNetworkRequest& request) const {
    request.setHeader(QNetworkRequest::ContentLengthHeader, m_bytes.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
}

bool OnceBody::atEnd() const {
    return m_read >= m_bytes.size() && QIODevice::atEnd();
}

qint64 OnceBody::bytesAvailable() const {
    // The base class counts what QIODevice has already pulled into its own buffer; m_read has
    // moved past those bytes, so they are not counted twice.
    return (m_bytes.size() - m_read) + QIODevice::bytesAvailable();
}

qint64 OnceBody::readData(char* data, qint64 maxSize) {
    // At the end n is 0, not an error.
    const qint64 n = std::max<qint64>(0, std::min<qint64>(maxSize, m_bytes.size() - m_read));
    std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
    m_read += n;
    return n;
}

qint64 OnceBody::writeData(const char*, qint64) {
    return -1;
}

} // namespace vorimo
