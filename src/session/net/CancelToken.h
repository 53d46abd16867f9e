#pragma once

#include <QObject>

namespace vorimo {

// Lets a caller abandon requests it started. A cancelled request fails as "cancelled", which is
// not a network failure (unlike a time-out). Once cancelled, it stays cancelled.
class CancelToken final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }

public slots:
    void cancel();

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

} // namespace vorimo
