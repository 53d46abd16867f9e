#pragma once

#include "data/errors/ApiException.h"
#include "session/net/HttpTimeouts.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QNetworkReply;

namespace vorimo {

class CancelToken;

// Enforces the connect, send and receive limits of one reply. The phase follows the reply's
// signals: connecting until the request starts to go out, sending until the whole body is written
// (every bit of upload progress restarts the wait), then receiving (every answer byte restarts it).
// A total limit, when given, runs from the start whatever the phases do.
// When a limit passes, the watchdog marks the phase and aborts the reply; Qt reports that abort as
// OperationCanceledError, exactly like a cancel, so the mark is what tells them apart.
class ReplyWatchdog final : public QObject {
    Q_OBJECT
public:
    // Becomes a child of the reply; uploadSize is the length of the request's body (0 for none):
    // Qt's own total is the count so far for a body it streams. The token, when given, aborts the
    // reply without a mark.
    ReplyWatchdog(QNetworkReply* reply, HttpTimeouts limits, qint64 uploadSize,
                  CancelToken* cancel = nullptr);

    // The time-out that ended the reply, if one did.
    std::optional<TransportError::Kind> timedOut() const { return m_timedOut; }
    // Whether any of the request went out (the server may have acted on it).
    bool requestSent() const { return m_sent; }

private:
    enum class Phase { Connecting, Sending, Receiving, Done };

    void enter(Phase phase);
    void onTimeout();

    QNetworkReply* m_reply;
    HttpTimeouts m_limits;
    QTimer m_timer;
    QTimer m_deadline; // the whole request's limit, never restarted
    Phase m_phase = Phase::Connecting;
    qint64 m_uploadSize;
    bool m_uploading;
    bool m_sent = false;
    std::optional<TransportError::Kind> m_timedOut;
};

} // namespace vorimo
