#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace vorimo::test {

// A TCP server on 127.0.0.1 that never says a word, for time-outs.
class SilentTcpServer final : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        // Accepts connections and never reads or writes: requests go out (until the socket
        // buffers fill) and no answer comes.
        AcceptAndIgnore,
        // Never accepts, and the listen queue is filled up front, so a new connection cannot be
        // set up at all (where the platform drops connections beyond the queue, as Linux does).
        NeverAccept,
    };

    explicit SilentTcpServer(Mode mode = Mode::AcceptAndIgnore, QObject* parent = nullptr);
    ~SilentTcpServer() override;

    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const; // "http://127.0.0.1:<port>/api"
    int acceptedCount() const { return static_cast<int>(m_accepted.size()); }

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_accepted;
    QList<QTcpSocket*> m_fillers;
};

} // namespace vorimo::test
