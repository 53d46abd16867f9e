/*
 * Drives the child through blocking QProcess waits, so a test needs no running event loop to start
 * it, exchange lines with it or end it.
 */
#include "support/StoreChildProcess.h"

#include <QDeadlineTimer>

namespace vorimo::test {

StoreChildProcess::StoreChildProcess(const QStringList& arguments) {
    m_process.setProgram(QStringLiteral(VORIMO_STORE_CHILD));
    m_process.setArguments(arguments);
    m_process.start();
    m_process.waitForStarted(processLimitMs());
}

StoreChildProcess::~StoreChildProcess() {
    // A child that has already ended keeps its own exit; one left running is not allowed to
    // outlive the test.
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

QString StoreChildProcess::nextLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Buffered lines are looked for first, so output written just before the child ended is still
    // returned.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        // At least 1 ms, because a negative timeout would make QProcess wait without limit.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void StoreChildProcess::tell(const QByteArray& line) {
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(processLimitMs());
}

void StoreChildProcess::kill() {
    m_process.kill();
    m_process.waitForFinished(processLimitMs());
}

bool StoreChildProcess::waitForExit(int timeoutMs) {
    return m_process.waitForFinished(timeoutMs);
}

bool StoreChildProcess::exitedNormally() const {
    return m_process.exitStatus() == QProcess::NormalExit;
}

int StoreChildProcess::exitCode() const {
    return m_process.exitCode();
}

QString StoreChildProcess::errorOutput() {
    return QString::fromUtf8(m_process.readAllStandardError());
}

} // namespace vorimo::test
