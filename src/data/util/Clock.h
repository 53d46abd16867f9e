#pragma once

#include <QDate>
#include <QDateTime>

#include <memory>

namespace vorimo {

// The one source of time. Nothing reads the system time directly, so tests can fix "today".
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Milliseconds on a clock that never goes back; for intervals only.
    virtual qint64 monotonicMs() const = 0;

    // The clock used where none is injected: the system clock unless a test replaced it.
    static std::shared_ptr<Clock> system();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

// A clock that stands still until told otherwise; for tests and benchmarks.
class SettableClock final : public Clock {
public:
    explicit SettableClock(QDateTime now = QDateTime(QDate(2025, 6, 15), QTime(10, 0)))
        : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonic; }
    void set(QDateTime now) { m_now = std::move(now); }
    void setToday(QDate day) { m_now = QDateTime(day, m_now.time()); }
    // Moves both clocks forward.
    void advanceMs(qint64 ms) {
        m_now = m_now.addMSecs(ms);
        m_monotonic += ms;
    }

private:
    QDateTime m_now;
    qint64 m_monotonic = 1'000'000;
};

} // namespace vorimo
