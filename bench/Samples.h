#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <ctime>

namespace vorimo::bench {

// The durations of several runs of one operation, in milliseconds.
class Samples final {
public:
    void add(double ms) { m_ms.append(ms); }
    bool isEmpty() const { return m_ms.isEmpty(); }
    double median() const {
        if (m_ms.isEmpty())
            return 0.0;
        QList<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2.0;
    }
    double worst() const { return m_ms.isEmpty() ? 0.0 : *std::max_element(m_ms.begin(), m_ms.end()); }

private:
    QList<double> m_ms;
};

// Measures wall time and the process's processor time from construction on. On a busy machine
// the processor time is the steadier of the two; neither counts time spent waiting for the disk.
class Stopwatch final {
public:
    Stopwatch()
        : m_cpuStart(std::clock()) {
        m_timer.start();
    }
    double stopMs() const { return double(m_timer.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return double(std::clock() - m_cpuStart) * 1000.0 / CLOCKS_PER_SEC; }

private:
    QElapsedTimer m_timer;
    std::clock_t m_cpuStart;
};

} // namespace vorimo::bench
