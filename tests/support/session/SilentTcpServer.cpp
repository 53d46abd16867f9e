#include "support/session/SilentTcpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace vorimo::test {

SilentTcpServer::SilentTcpServer(Mode mode, QObject* parent)
    : QObject(parent) {
    if (mode == Mode::NeverAccept) {
        m_server.setListenBacklogSize(0);
        m_server.listen(QHostAddress::LocalHost, 0);
        m_server.pauseAccepting();
        // The queue holds what the kernel accepted on our behalf; fill it so later connects stall.
        for (int i = 0; i < 2; ++i) {
            auto* filler = new QTcpSocket(this);
            filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
            filler->waitForConnected(500);
            m_fillers.push_back(filler);
        }
        return;
    }
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // A small buffer makes a large upload stall soon.
            socket->setReadBufferSize(1);
            socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            m_accepted.push_back(socket);
        }
    });
}

SilentTcpServer::~SilentTcpServer() = default;

QString SilentTcpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/api").arg(port());
}

} // namespace vorimo::test
