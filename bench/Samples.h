#pragma once

#include <QElapsedTimer>
#include <QList>

#include <algorithm>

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

private:
    QList<double> m_ms;
};

// Measures from construction to stop().
class Stopwatch final {
public:
    Stopwatch() { m_timer.start(); }
    double stopMs() const { return double(m_timer.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer m_timer;
};

} // namespace vorimo::bench
