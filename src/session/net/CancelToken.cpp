/*
 * Latches a cancel: the flag is set before the signal goes out, so slots already see it and
 * repeated calls emit nothing.
 */
#include "session/net/CancelToken.h"

namespace vorimo {

void CancelToken::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit cancelled();
}

} // namespace vorimo
