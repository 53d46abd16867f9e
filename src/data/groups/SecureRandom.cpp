/*
 * Fills a buffer byte by byte from the system generator; bounded(256) excludes 256, so values fit
 * a byte.
 */
#include "data/groups/SecureRandom.h"

#include <QRandomGenerator>

namespace vorimo {

QByteArray SecureRandom::bytes(int n) {
    QByteArray out(n, Qt::Uninitialized);
    QRandomGenerator* source = QRandomGenerator::system();
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<char>(source->bounded(256));
    return out;
}

} // namespace vorimo
