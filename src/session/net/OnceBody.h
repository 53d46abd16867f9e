#pragma once

#include <QByteArray>
#include <QIODevice>

class QNetworkRequest;

namespace vorimo {

// A request body Qt can read once and never rewind. Qt's HTTP layer sends a request again on its
// own when the server closes the connection before answering (a kept-alive connection closed
// under it, or a fresh one), after rewinding the body; for a write the server may already have
// acted on, that sends the same change twice. A body that cannot be rewound makes that resend
// fail (ContentReSendError) instead, so each call reaches the server at most once.
//
// Qt streams it only when the request says so and carries its length (prepare() sets both);
// otherwise Qt would first copy it into a buffer of its own, which it can rewind.
class OnceBody final : public QIODevice {
    Q_OBJECT
public:
    explicit OnceBody(QByteArray bytes, QObject* parent = nullptr);

    // Sets what Qt needs to stream the body instead of buffering it.
    void prepare(QNetworkRequest& request) const;

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

} // namespace vorimo
