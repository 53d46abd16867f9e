/*
 * Gives one network reply a separate time limit for connecting, sending and receiving. The reply's
 * signals move the phase forward through enter, which restarts a single timer with that phase's
 * limit. When the timer fires, onTimeout records which wait ran out and aborts the reply; a cancel
 * token aborts it without recording a timeout.
 */
#include "core/network/ReplyWatchdog.h"

#include "core/network/CancelToken.h"

#include <QNetworkReply>

namespace vorimo {

// The reply is the parent, so the watchdog is deleted with it and m_reply cannot outlive its
// target.
ReplyWatchdog::ReplyWatchdog(QNetworkReply* reply, HttpTimeouts limits, CancelToken* cancel)
    : QObject(reply)
    , m_reply(reply)
    , m_limits(limits) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatchdog::onTimeout);

    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        // A late upload signal must not pull the phase back from Receiving to Sending.
        if (sent > 0 && (m_phase == Phase::Connecting || m_phase == Phase::Sending))
            enter(Phase::Sending);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] { enter(Phase::Receiving); });
    // Any sign of the answer means the request is out, whatever came before.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::readyRead, this, [this] { enter(Phase::Receiving); });
    connect(reply, &QNetworkReply::finished, this, [this] { enter(Phase::Done); });

    if (cancel)
        connect(cancel, &CancelToken::cancelled, this, [this] {
            if (m_phase != Phase::Done)
                m_reply->abort();
        });

    // A reply that has already finished gets no timer, since there is nothing left to wait for.
    if (reply->isFinished())
        m_phase = Phase::Done;
    else
        enter(Phase::Connecting);
}

void ReplyWatchdog::enter(Phase phase) {
    // Done is final: a signal arriving after the end cannot start the timer again.
    if (m_phase == Phase::Done)
        return;
    m_phase = phase;
    // A limit of zero stops the timer, so that phase may last without bound.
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
    // The kind is stored before abort() below, because abort() emits finished and its handlers run
    // at once.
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
    m_reply->abort();
}

} // namespace vorimo
