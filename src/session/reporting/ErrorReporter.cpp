#include "session/reporting/ErrorReporter.h"

#include "data/util/Json.h"
#include "session/net/ApiClient.h"
#include "session/reporting/ErrorText.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <atomic>

namespace vorimo {

namespace {

constexpr qsizetype kKeyLength = 200;
constexpr qsizetype kActionLength = 255;
constexpr qsizetype kTraceLines = 40;

// Changed on the GUI thread only; of it the handler, on any thread, reads `previous` alone.
struct ReporterState {
    std::optional<QString> serverUrl;
    std::optional<QString> token;
    QStringList sent;
    std::atomic<QtMessageHandler> previous = nullptr; // read by the handler on any thread
    bool installed = false;
};

// Set while this thread's handler works, so that what a report logs is not reported in turn.
// One per thread: a flag shared by all would make one thread's message swallow another's.
thread_local bool t_inHandler = false;

ReporterState& state() {
    static ReporterState s;
    return s;
}

// Reports run on their own; their completion matters to nobody.
void startReport(QString text, std::optional<QString> trace, ErrorReporter::Options options) {
    auto run = [](QString t, std::optional<QString> s, ErrorReporter::Options o) -> QCoro::Task<void> {
        co_await ErrorReporter::reportText(std::move(t), std::move(s), std::move(o));
    };
    run(std::move(text), std::move(trace), std::move(options));
}

QString messageTypeName(QtMsgType type) {
    return type == QtFatalMsg ? QStringLiteral("QtFatal") : QStringLiteral("QtCritical");
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (const QtMessageHandler previous = state().previous.load())
        previous(type, context, message);
    // Qt reports recoverable trouble as warnings (many harmless); critical and fatal are the errors.
    if ((type != QtCriticalMsg && type != QtFatalMsg) || t_inHandler)
        return;
    t_inHandler = true;
    const QString text = messageTypeName(type) + QStringLiteral(": ") + message;
    std::optional<QString> trace;
    if (context.file)
        trace = QStringLiteral("%1 (%2:%3)")
                    .arg(QString::fromUtf8(context.function ? context.function : "?"),
                         QString::fromUtf8(context.file))
                    .arg(context.line);
    ErrorReporter::Options options;
    if (context.category)
        options.where = QString::fromUtf8(context.category);
    // The set of sent keys lives on the GUI thread; without an application nothing could send.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(
            app, [text, trace, options] { startReport(text, trace, options); }, Qt::QueuedConnection);
    else if (app)
        startReport(text, trace, options);
    t_inHandler = false;
}

Json reportBody(const QString& text, const std::optional<QString>& trace,
                const ErrorReporter::Options& options) {
    Json body;
    body["severity"] = options.severity.toStdString();
    body["type"] = "client";
    body["source"] = "mobile";
    body["action"] = text.left(kActionLength).toStdString();
    if (trace)
        body["description"] =
            trace->split(QLatin1Char('\n')).mid(0, kTraceLines).join(QLatin1Char('\n')).toStdString();
    else
        body["description"] = nullptr;
    Json context;
    context["platform"] = "windows";
    context["osVersion"] = QSysInfo::prettyProductName().toStdString();
    if (options.where)
        context["library"] = options.where->toStdString();
    else
        context["library"] = nullptr;
    body["context"] = std::move(context);
    return body;
}

} // namespace

void ErrorReporter::install() {
    ReporterState& s = state();
    if (s.installed)
        return;
    s.installed = true;
    s.previous = qInstallMessageHandler(messageHandler);
}

void ErrorReporter::setServerUrl(std::optional<QString> url) {
    state().serverUrl = std::move(url);
}

void ErrorReporter::setToken(std::optional<QString> token) {
    if (token && token->isEmpty())
        token.reset();
    state().token = std::move(token);
}

std::optional<QString> ErrorReporter::serverUrl() {
    return state().serverUrl;
}

std::optional<QString> ErrorReporter::token() {
    return state().token;
}

QCoro::Task<void> ErrorReporter::report(std::exception_ptr error, std::optional<QString> stackTrace,
                                        Options options) {
    co_await reportText(errorText(error), std::move(stackTrace), std::move(options));
}

QCoro::Task<void> ErrorReporter::reportText(QString errorText, std::optional<QString> stackTrace,
                                            Options options) {
    ReporterState& s = state();
    if (!s.token || !s.serverUrl)
        co_return;
    const QString key = errorText.left(kKeyLength);
    if (s.sent.size() >= kMaxReports || s.sent.contains(key))
        co_return;
    // Recorded before the send and never removed: a failed report is not retried.
    s.sent.push_back(key);

    try {
        ApiClientOptions clientOptions;
        clientOptions.token = s.token;
        const ApiClient client = createApiClient(*s.serverUrl, std::move(clientOptions));
        co_await client.post(QStringLiteral("/v1/logs"), reportBody(errorText, stackTrace, options));
    } catch (...) {
        // Reporting must never cost the user anything.
    }
}

void ErrorReporter::reportNotifyException(std::exception_ptr error, const QObject* receiver) {
    Options options;
    if (receiver)
        options.where = QString::fromLatin1(receiver->metaObject()->className());
    startReport(errorText(error), std::nullopt, std::move(options));
}

void ErrorReporter::reportUncaught(std::exception_ptr error) {
    const QString text = errorText(error);
    // Not handled here: the failure is still logged as Qt would log it.
    qWarning("Uncaught exception in a task: %s", qUtf8Printable(text));
    Options options;
    options.severity = QStringLiteral("critical");
    startReport(text, std::nullopt, std::move(options));
}

QStringList ErrorReporter::sentKeys() {
    return state().sent;
}

void ErrorReporter::resetForTests() {
    ReporterState& s = state();
    s.serverUrl.reset();
    s.token.reset();
    s.sent.clear();
}

} // namespace vorimo
