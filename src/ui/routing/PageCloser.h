#pragma once

#include <QObject>

namespace vorimo {

// Tells the awaiter of a page opened with Router::pushPage that the page closed.
class PageCloser final : public QObject {
    Q_OBJECT

public:
    bool isClosed() const { return m_closed; }
    // Emits closed() once, on a later event-loop turn, so the awaiter never resumes inside the
    // navigation that closed the page.
    void close();

signals:
    void closed();

private:
    bool m_closed = false;
};

} // namespace vorimo
