#pragma once

#include "support/WaitLimit.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vorimo::test {

// The helper program of the tests that end a process holding open stores (tests/support/child):
// started with a command and its arguments, read line by line, killed where the test wants.
class StoreChildProcess final {
public:
    explicit StoreChildProcess(const QStringList& arguments);
    ~StoreChildProcess();
    StoreChildProcess(const StoreChildProcess&) = delete;
    StoreChildProcess& operator=(const StoreChildProcess&) = delete;

    // A whole program starting up or ending: three wait limits.
    static int processLimitMs() { return 3 * waitLimitMs(); }

    // The next line the child writes (without its line break), or an empty text when it ended or
    // wrote nothing within the time (milliseconds).
    QString nextLine(int timeoutMs = processLimitMs());
    // Writes a line on the child's standard input.
    void tell(const QByteArray& line);
    // Ends the child at once (SIGKILL on Unix) and waits until it is gone.
    void kill();
    // Waits for the child to end by itself; false when it has not ended within the time.
    bool waitForExit(int timeoutMs = processLimitMs());
    // How it ended: normally with this status, or not (killed, crashed).
    bool exitedNormally() const;
    int exitCode() const;
    QString errorOutput();

private:
    QProcess m_process;
};

} // namespace vorimo::test
