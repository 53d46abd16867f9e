/*
 * Answers HTTP requests on the loopback address with replies a test scripted, and records what was
 * asked. Each request is decoded into a RecordedRequest and stored, then matched against the
 * routes, then the built-in CSRF endpoint, and otherwise refused with 404. A route answers at
 * once, or parks the responder in a list: deferred ones are answered later through answerPending,
 * held ones stay open. Replies are plain values that writeReply turns into bytes, including
 * deliberately broken or slow ones.
 */
#include "support/session/FakeApiServer.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace vorimo::test {

namespace {

// Routes are compared with this upper-case text, so a route's method has to be written the same
// way.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Plus signs are replaced before percent-decoding, so an encoded plus survives: "a%2Bb+c" becomes
// "a+b c".
QString formDecode(QByteArray text) {
    text.replace('+', ' ');
    return QUrl::fromPercentEncoding(text);
}

// Keeps the order and repeated keys of the query: "a=1&a=2&b" gives a with "1", a with "2" and b
// with an empty value. The first '=' splits a pair, so "k=x=y" gives k the value "x=y".
QueryItems decodeQuery(const QByteArray& raw) {
    QueryItems items;
    if (raw.isEmpty())
        return items;
    for (const QByteArray& pair : raw.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            items.push_back({formDecode(pair), QString()});
        else
            items.push_back({formDecode(pair.left(eq)), formDecode(pair.mid(eq + 1))});
    }
    return items;
}

// The value of one parameter (name="...") of a header such as Content-Disposition, with the
// quoted-string escapes undone.
std::optional<QString> headerParameter(const QByteArray& header, const QByteArray& name) {
    qsizetype i = 0;
    while (i < header.size()) {
        while (i < header.size() && (header[i] == ';' || header[i] == ' '))
            ++i;
        const qsizetype keyStart = i;
        while (i < header.size() && header[i] != '=' && header[i] != ';')
            ++i;
        const QByteArray key = header.mid(keyStart, i - keyStart).trimmed();
        // A word without '=', such as the leading "form-data", is no parameter; the next round
        // skips its semicolon.
        if (i >= header.size() || header[i] != '=')
            continue;
        ++i;
        QByteArray value;
        if (i < header.size() && header[i] == '"') {
            ++i;
            while (i < header.size() && header[i] != '"') {
                // Drops the backslash and keeps the character after it, so an escaped quote does
                // not end the value.
                if (header[i] == '\\' && i + 1 < header.size())
                    ++i;
                value.append(header[i++]);
            }
            // Steps over the closing quote. With an unterminated value this passes the end of the
            // header, which the loop conditions allow for.
            ++i;
        } else {
            while (i < header.size() && header[i] != ';')
                value.append(header[i++]);
            value = value.trimmed();
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(value);
    }
    return std::nullopt;
}

// Splits a multipart body into its parts by searching for the boundary named in the content type.
// Another content type, or one without a boundary, gives an empty list, so handleRequest can call
// this for every request.
QList<RecordedPart> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    QList<RecordedPart> parts;
    const std::optional<QString> boundary = headerParameter(contentType, "boundary");
    if (!contentType.startsWith("multipart/") || !boundary)
        return parts;
    const QByteArray delimiter = "--" + boundary->toUtf8();
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // The delimiter followed by two dashes closes the body.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        // The line break before a delimiter belongs to the delimiter, so it is searched for as
        // part of it and stays out of the part's data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        // A truncated part is dropped, while the parts before it are kept.
        if (headersEnd < 0 || next < 0)
            break;
        RecordedPart part;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes from the value.
        for (const QByteArray& line : body.mid(pos, headersEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition")
                part.disposition = value;
            else if (name == "content-type")
                part.contentType = value;
        }
        part.name = headerParameter(part.disposition, "name").value_or(QString());
        // Stays unset for a plain form field, which tells it apart from an uploaded file with an
        // empty name.
        part.fileName = headerParameter(part.disposition, "filename");
        // The 4 skips the blank line after the headers. With headersEnd at 50 and next at 60, the
        // data is the 6 bytes from 54 to 59.
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(std::move(part));
        // Skips the line break only, so that pos is at the delimiter again, as the top of the loop
        // expects.
        pos = next + 2;
    }
    return parts;
}

// Empty parts are dropped, so leading, trailing and doubled slashes make no difference to route
// matching.
QStringList segmentsOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Writes the body a byte at a time, `every` apart, for as long as the socket lasts.
void trickle(QTcpSocket* socket, QByteArray rest, std::chrono::milliseconds every) {
    if (rest.isEmpty())
        return;
    // The socket is also the timer's context, so deleting it cancels the next step; the state
    // check covers a socket that still exists but has disconnected.
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(every, socket, [alive, rest, every] {
        if (!alive || alive->state() != QAbstractSocket::ConnectedState)
            return;
        alive->write(rest.left(1));
        trickle(alive, rest.mid(1), every);
    });
}

// The special cases exclude each other in this order: a dropped connection, a cut body, a trickled
// body, then a plain reply.
void writeReply(QHttpServerResponder& responder, const FakeReply& reply) {
    QTcpSocket* socket = responder.socket();
    if (reply.dropConnection) {
        if (socket)
            socket->disconnectFromHost();
        return;
    }
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    // The full size is announced even when the body is cut or trickled, so the client can tell
    // that bytes are still missing. A cut body of 9 bytes announces 9 and sends 4.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    if (reply.cutBody) {
        responder.writeBody(reply.body.left(reply.body.size() / 2));
        if (socket) {
            socket->flush();
            socket->disconnectFromHost();
        }
        return;
    }
    if (reply.trickle.count() > 0 && socket) {
        // Writing an empty body ends the header section, after which trickle can write raw body
        // bytes to the socket.
        responder.writeBody(QByteArray());
        trickle(socket, reply.body, reply.trickle);
        return;
    }
    responder.writeBody(reply.body);
}

} // namespace

// Names match in any case and the first match wins. A missing header and an empty one both give an
// empty value; hasHeader tells them apart.
QByteArray RecordedRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers)
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const {
    for (const auto& entry : headers)
        if (QByteArrayView(entry.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Answers the first of repeated keys. A key present without a value gives an empty text, not
// nullopt.
std::optional<QString> RecordedRequest::queryValue(const QString& key) const {
    for (const auto& [k, v] : query)
        if (k == key)
            return v;
    return std::nullopt;
}

FakeReply FakeReply::json(const Json& body, int status) {
    FakeReply out;
    out.status = status;
    out.headers = {{"Content-Type", "application/json"}};
    out.body = QByteArray::fromStdString(body.dump());
    return out;
}

// Without a message the field is left out rather than sent as null, whereas "data" is written even
// when it is null.
FakeReply FakeReply::success(const Json& data, const std::optional<QString>& message) {
    Json body = {{"success", true}};
    if (message)
        body["message"] = message->toStdString();
    body["data"] = data;
    return json(body);
}

FakeReply FakeReply::failure(const std::optional<QString>& message, int status) {
    Json body = {{"success", false}};
    if (message)
        body["message"] = message->toStdString();
    return json(body, status);
}

FakeReply FakeReply::text(const QByteArray& text, int status) {
    return bytes(text, "text/plain; charset=utf-8", status);
}

FakeReply FakeReply::html(const QByteArray& html, int status) {
    return bytes(html, "text/html; charset=utf-8", status);
}

FakeReply FakeReply::bytes(const QByteArray& data, const QByteArray& contentType, int status) {
    FakeReply out;
    out.status = status;
    out.headers = {{"Content-Type", contentType}};
    out.body = data;
    return out;
}

FakeReply FakeReply::redirect(const QByteArray& location, int status) {
    FakeReply out;
    out.status = status;
    out.headers = {{"Location", location}};
    return out;
}

FakeReply FakeReply::empty(int status) {
    FakeReply out;
    out.status = status;
    return out;
}

// The status 0 never reaches the client, as writeReply disconnects before writing a status line.
FakeReply FakeReply::closeConnection() {
    FakeReply out;
    out.status = 0;
    out.dropConnection = true;
    return out;
}

// Works on a copy, so the complete reply can still be used.
FakeReply FakeReply::cutOff() const {
    FakeReply out = *this;
    out.cutBody = true;
    return out;
}

// Appends without replacing: a name that is already present is sent twice.
FakeReply& FakeReply::withHeader(const QByteArray& name, const QByteArray& value) {
    headers.push_back({name, value});
    return *this;
}

// A request whose answer is outstanding. The socket pointer turns null when the socket is deleted,
// which is how answerPending notices that the client has gone.
struct FakeApiServer::Pending {
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket;
};

FakeApiServer::FakeApiServer(QObject* parent)
    : FakeApiServer(0, parent) {}

FakeApiServer::FakeApiServer(quint16 port, QObject* parent)
    : QAbstractHttpServer(parent) {
    // Port 0 lets the system choose a free port, so the returned number is kept for origin().
    m_port = listen(QHostAddress::LocalHost, port);
}

// Defined here because destroying the lists of unique_ptr needs the complete Pending type.
FakeApiServer::~FakeApiServer() = default;

QString FakeApiServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString FakeApiServer::baseUrl() const {
    return origin() + QStringLiteral("/api");
}

// Adds a route without removing earlier ones for the same path; findRoute searches from the
// newest, so a test can override a default answer. A "*" stands for any method, or for one whole
// path segment.
void FakeApiServer::on(const QByteArray& method, const QString& path, Handler handler) {
    m_routes.push_back({method, segmentsOf(path), RouteKind::Answer, std::move(handler)});
}

void FakeApiServer::on(const QByteArray& method, const QString& path, const FakeReply& reply) {
    on(method, path, [reply](const RecordedRequest&) { return reply; });
}

void FakeApiServer::defer(const QByteArray& method, const QString& path) {
    // Deferred and unanswered routes carry an empty handler, which handleRequest never calls for
    // these kinds.
    m_routes.push_back({method, segmentsOf(path), RouteKind::Defer, {}});
}

void FakeApiServer::neverAnswer(const QByteArray& method, const QString& path) {
    m_routes.push_back({method, segmentsOf(path), RouteKind::Never, {}});
}

int FakeApiServer::pendingCount() const {
    return static_cast<int>(m_deferred.size());
}

// Answers one request per call, oldest first, passing over those whose client has disconnected.
// False means that no waiting client was left to answer.
bool FakeApiServer::answerPending(const FakeReply& reply) {
    while (!m_deferred.empty()) {
        std::unique_ptr<Pending> pending = std::move(m_deferred.front());
        m_deferred.pop_front();
        if (pending->socket && pending->socket->state() == QAbstractSocket::ConnectedState) {
            writeReply(pending->responder, reply);
            return true;
        }
        m_held.push_back(std::move(pending)); // its client left; keep the responder out of the way
    }
    return false;
}

// Compares the decoded path without its "/api" prefix exactly; wildcards do not apply here.
QList<RecordedRequest> FakeApiServer::requestsTo(const QString& path) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest& request : m_requests)
        if (request.path == path)
            out.push_back(request);
    return out;
}

const FakeApiServer::Route* FakeApiServer::findRoute(const RecordedRequest& request) const {
    const QStringList& segments = request.segments;
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (it->method != "*" && it->method != request.method)
            continue;
        if (it->segments.size() != segments.size())
            continue;
        bool match = true;
        for (qsizetype i = 0; i < segments.size() && match; ++i)
            match = it->segments[i] == QLatin1String("*") || it->segments[i] == segments[i];
        if (match)
            return &*it;
    }
    return nullptr;
}

// An empty result tells handleRequest to keep the request open without an answer.
std::optional<FakeReply> FakeApiServer::csrfReply() {
    switch (m_csrfMode) {
    case CsrfMode::Token: {
        // Tokens are numbered by how many were issued before, "csrf-1" then "csrf-2", and
        // remembered in that order.
        const QString token = QStringLiteral("csrf-%1").arg(m_csrfTokens.size() + 1);
        m_csrfTokens.push_back(token);
        return FakeReply::success(Json{{"token", token.toStdString()}});
    }
    case CsrfMode::NumberToken:
        return FakeReply::success(Json{{"token", 12345}});
    case CsrfMode::NotFound:
        return FakeReply::failure(QStringLiteral("Not found"), 404);
    case CsrfMode::ServerError:
        return FakeReply::failure(QStringLiteral("Server error"), 500);
    case CsrfMode::NotJson:
        return FakeReply::text("token=abc");
    case CsrfMode::Drop:
        return FakeReply::closeConnection();
    case CsrfMode::NeverAnswer:
        return std::nullopt;
    }
    return std::nullopt;
}

bool FakeApiServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    const QUrl url = request.url();
    QString path = url.path();
    const bool underApi = path == QLatin1String("/api") || path.startsWith(QLatin1String("/api/"));
    // Cuts the four characters of "/api", so "/api/v1/loans" is recorded as "/v1/loans". A path
    // such as "/apix" is not under the prefix and stays whole.
    recorded.path = underApi ? path.mid(4) : path;
    const QString rawPath = url.path(QUrl::FullyEncoded);
    recorded.rawPath = underApi ? rawPath.mid(4) : rawPath;
    // Split first and decoded afterwards, so an encoded slash stays inside its segment: "/a%2Fb/c"
    // gives "a/b" and "c".
    for (const QString& segment : segmentsOf(recorded.rawPath))
        recorded.segments.append(QUrl::fromPercentEncoding(segment.toLatin1()));
    recorded.rawQuery = url.query(QUrl::FullyEncoded).toLatin1();
    recorded.query = decodeQuery(recorded.rawQuery);
    for (const auto& [name, value] : request.headers())
        recorded.headers.push_back({name, value});
    recorded.body = request.body();
    if (!recorded.body.isEmpty()) {
        // Parsing with exceptions turned off lets a body that is not JSON, such as an upload, pass
        // without setting the json field.
        Json parsed = Json::parse(recorded.body.cbegin(), recorded.body.cend(), nullptr, false);
        if (!parsed.is_discarded())
            recorded.json = std::move(parsed);
    }
    recorded.parts = parseMultipart(recorded.header("Content-Type"), recorded.body);
    // Recorded before a route is looked up, so requests that are held or refused are listed too.
    m_requests.push_back(recorded);

    QHttpServerResponder responder = makeResponder(request, socket);
    // Moves the responder away, so nothing may be written through it afterwards. The branches that
    // call this leave reply empty, which skips the write below.
    const auto hold = [&](std::list<std::unique_ptr<Pending>>& list) {
        list.push_back(std::make_unique<Pending>(Pending{std::move(responder), socket}));
    };

    std::optional<FakeReply> reply;
    if (!underApi) {
        reply = FakeReply::text("Not under /api", 404);
    } else if (const Route* route = findRoute(recorded)) {
        if (route->kind == RouteKind::Defer)
            hold(m_deferred);
        else if (route->kind == RouteKind::Never)
            hold(m_held);
        else
            reply = route->handler(recorded);
    } else if (recorded.method == "GET" && recorded.path == QLatin1String("/v1/auth/csrf")) {
        // Reached only when no route matched, so a test can replace the CSRF endpoint with a route
        // of its own.
        reply = csrfReply();
        if (!reply)
            hold(m_held);
    } else {
        reply = FakeReply::failure(
            QStringLiteral("No route for %1 %2").arg(QString::fromLatin1(recorded.method), recorded.path),
            404);
    }
    if (reply)
        writeReply(responder, *reply);
    // Emitted after the reply is written or the request parked, so a listener finds the request
    // recorded and pendingCount up to date.
    emit requestReceived();
    return true;
}

void FakeApiServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The base class calls this for requests that handleRequest declines by returning false; here
    // it returns true for each one.
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace vorimo::test
