/*
 * Queues closed() for the event loop; a flag makes repeated calls do nothing.
 */
#include "ui/routing/PageCloser.h"

#include <QMetaObject>

namespace vorimo {

void PageCloser::close() {
    if (m_closed)
        return;
    m_closed = true;
    QMetaObject::invokeMethod(this, &PageCloser::closed, Qt::QueuedConnection);
}

} // namespace vorimo
