/*
 * Turns the signals of a reply into phases and aborts it when a phase or the whole request lasts
 * too long. The signal handlers call enter, which moves the phase and restarts m_timer with that
 * phase's limit, while m_deadline runs beside it untouched. Both timers end in onTimeout, which
 * records the current phase as the cause.
 */
#include "session/net/ReplyWatchdog.h"

#include "session/net/CancelToken.h"

#include <QNetworkReply>

namespace vorimo {

ReplyWatchdog::ReplyWatchdog(QNetworkReply* reply, HttpTimeouts limits, qint64 uploadSize,
                             CancelToken* cancel)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits)
    , m_uploadSize(uploadSize)
    , m_uploading(uploadSize > 0) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatchdog::onTimeout);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &ReplyWatchdog::onTimeout);

    // Qt says requestSent once the headers are out, long before a large body is: the send phase
    // lasts until upload progress reaches the total.
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        m_sent = true;
        // Without a body there is nothing to send, so the wait for the answer starts here.
        enter(m_uploading ? Phase::Sending : Phase::Receiving);
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        // Progress reported after the answer has begun must not pull the phase back to Sending.
        if (sent <= 0 || m_phase == Phase::Receiving)
            return;
        m_sent = true;
        // With a body of 1000 bytes, progress of 400 stays in Sending and restarts its limit; 1000
        // moves on to Receiving.
        if (sent >= m_uploadSize)
            m_uploading = false;
        enter(m_uploading ? Phase::Sending : Phase::Receiving);
    });
    // Any byte of the answer means the server has spoken, whatever came before.
    const auto answered = [this] {
        m_sent = true;
        m_uploading = false;
        enter(Phase::Receiving);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, answered);
    connect(reply, &QNetworkReply::readyRead, this, answered);
    connect(reply, &QNetworkReply::downloadProgress, this, [answered](qint64 received, qint64) {
        if (received > 0)
            answered();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        enter(Phase::Done);
        m_deadline.stop();
    });

    if (cancel)
        connect(cancel, &CancelToken::cancelled, this, [this] {
            if (m_phase != Phase::Done)
                m_reply->abort();
        });

    // A reply that is already finished may have emitted its signal before the connections above
    // existed, so Done is set directly and no timer starts.
    if (reply->isFinished()) {
        m_phase = Phase::Done;
    } else {
        enter(Phase::Connecting);
        if (m_limits.total.count() > 0)
            m_deadline.start(m_limits.total);
    }
}

void ReplyWatchdog::enter(Phase phase) {
    // Done is final: a late signal cannot start the timer again.
    if (m_phase == Phase::Done)
        return;
    m_phase = phase;
    std::chrono::milliseconds limit{0};
    switch (phase) {
    case Phase::Connecting:
        limit = m_limits.connect;
        break;
    case Phase::Sending:
        limit = m_limits.send;
        break;
    case Phase::Receiving:
        limit = m_limits.receive;
        break;
    case Phase::Done:
        break;
    }
    // Every signal of progress restarts the wait of its phase.
    if (limit.count() > 0)
        m_timer.start(limit);
    else
        m_timer.stop();
}

void ReplyWatchdog::onTimeout() {
    // When the total limit passes, the mark still names the phase it fell in, such as
    // ReceiveTimeout during the answer.
    switch (m_phase) {
    case Phase::Connecting:
        m_timedOut = TransportError::Kind::ConnectTimeout;
        break;
    case Phase::Sending:
        m_timedOut = TransportError::Kind::SendTimeout;
        break;
    case Phase::Receiving:
        m_timedOut = TransportError::Kind::ReceiveTimeout;
        break;
    case Phase::Done:
        return;
    }
    m_timer.stop();
    m_deadline.stop();
    // Aborting can emit finished before it returns, so the mark is set first for handlers that
    // read timedOut.
    m_reply->abort();
}

} // namespace vorimo
