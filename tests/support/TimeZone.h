#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace vorimo::test {

// Puts the process in the named zone ("America/New_York"), for tests of local dates that must
// meet daylight saving whatever the machine's zone. The C library reads TZ only on tzset().
inline void setZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
}

} // namespace vorimo::test
