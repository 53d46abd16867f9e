#pragma once

#include "data/util/Json.h"
#include "session/net/ApiResponse.h"
#include "session/net/RequestUrl.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>

class QHttpServerResponder;

namespace vorimo::test {

// One part of a multipart/form-data body as the server read it.
struct RecordedPart {
    QString name;
    std::optional<QString> fileName;
    QByteArray contentType;
    QByteArray disposition; // the raw Content-Disposition value
    QByteArray data;
};

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;         // below "/api", decoded: "/v1/members"
    QString rawPath;      // below "/api", as sent, still percent-encoded: "/v1/users/ab%231"
    QStringList segments; // the path's segments, each decoded on its own: {"v1", "users", "ab#1"}
    QByteArray rawQuery;  // as sent, still percent-encoded
    QueryItems query;     // decoded the way servers do: "+" reads as a blank
    HeaderList headers;
    QByteArray body;
    Json json; // the body parsed as JSON, null when it is not JSON
    QList<RecordedPart> parts;

    QByteArray header(QByteArrayView name) const; // case-insensitive; empty when absent
    bool hasHeader(QByteArrayView name) const;
    std::optional<QString> queryValue(const QString& key) const;
};

// What the fake server answers.
struct FakeReply {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    bool dropConnection = false; // close the socket without answering
    bool cutBody = false;        // send the status, the headers and half the body, then close
    // Send the body one byte at a time, this far apart (0: at once).
    std::chrono::milliseconds trickle{0};

    static FakeReply json(const Json& body, int status = 200);
    // {"success": true, "message": ..., "data": ...}; "message" only when given.
    static FakeReply success(const Json& data = nullptr,
                             const std::optional<QString>& message = std::nullopt);
    // {"success": false, "message": ...}; "message" only when given.
    static FakeReply failure(const std::optional<QString>& message = std::nullopt, int status = 200);
    static FakeReply text(const QByteArray& text, int status = 200);
    static FakeReply html(const QByteArray& html, int status = 200);
    static FakeReply bytes(const QByteArray& data, const QByteArray& contentType, int status = 200);
    static FakeReply redirect(const QByteArray& location, int status = 302);
    static FakeReply empty(int status);
    static FakeReply closeConnection();
    // The reply with only the first half of its body sent before the connection closes.
    FakeReply cutOff() const;

    FakeReply& withHeader(const QByteArray& name, const QByteArray& value);
};

// How "/v1/auth/csrf" answers.
enum class CsrfMode {
    Token,       // {"success": true, "data": {"token": "csrf-<n>"}}, a fresh token per fetch
    NumberToken, // {"success": true, "data": {"token": 12345}}
    NotFound,    // 404
    ServerError, // 500 with an envelope
    NotJson,     // 200 with a text body
    Drop,        // the connection is closed without an answer
    NeverAnswer, // the request is held forever
};

// The group server for tests: Qt HTTP Server on 127.0.0.1, a free port (or the one named), everything
// under "/api".
// Handlers are registered per method ("*" for any) and path ("/v1/members/*": "*" matches one
// segment, as sent: an encoded "/" inside it does not end it); the newest registration wins. Unregistered
// paths answer 404 with an envelope. Every request is logged before it is answered.
class FakeApiServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest&)>;

    explicit FakeApiServer(QObject* parent = nullptr);
    // On `port` of 127.0.0.1 (0: a free one); port() is 0 when it cannot listen there.
    explicit FakeApiServer(quint16 port, QObject* parent = nullptr);
    ~FakeApiServer() override;

    quint16 port() const { return m_port; }
    QString origin() const;  // "http://127.0.0.1:<port>"
    QString baseUrl() const; // origin() + "/api", what clients are made with

    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(const QByteArray& method, const QString& path, const FakeReply& reply);
    // Holds matching requests until answerPending() releases them, oldest first.
    void defer(const QByteArray& method, const QString& path);
    // Holds matching requests for as long as the server lives.
    void neverAnswer(const QByteArray& method, const QString& path);
    int pendingCount() const;
    // Answers the oldest deferred request whose client is still connected; false when none is.
    bool answerPending(const FakeReply& reply);

    void setCsrfMode(CsrfMode mode) { m_csrfMode = mode; }
    const QStringList& issuedCsrfTokens() const { return m_csrfTokens; }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearLog() { m_requests.clear(); }

signals:
    void requestReceived();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    enum class RouteKind { Answer, Defer, Never };
    struct Route {
        QByteArray method;
        QStringList segments;
        RouteKind kind;
        Handler handler;
    };
    struct Pending;

    const Route* findRoute(const RecordedRequest& request) const;
    std::optional<FakeReply> csrfReply();

    quint16 m_port = 0;
    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    std::list<std::unique_ptr<Pending>> m_deferred;
    std::list<std::unique_ptr<Pending>> m_held;
    CsrfMode m_csrfMode = CsrfMode::Token;
    QStringList m_csrfTokens;
};

} // namespace vorimo::test

// A column of the tests' tables of replies, declared once for all of them.
Q_DECLARE_METATYPE(vorimo::test::FakeReply)
