/*
 * Asks the operating system for the process's peak resident size and scales the answer to MiB; the
 * call is chosen at compile time, and a failed one gives 0.
 */
#include "PeakMemory.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#elif defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace vorimo::bench {

double peakMemoryMb() {
#if defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return double(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
    return 0.0;
#elif defined(Q_OS_UNIX)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
#if defined(Q_OS_MACOS)
    return double(usage.ru_maxrss) / (1024.0 * 1024.0); // bytes there
#else
    // A reading of 51200 gives 50.0.
    return double(usage.ru_maxrss) / 1024.0; // kilobytes
#endif
#else
    return 0.0;
#endif
}

} // namespace vorimo::bench
