/*
 * Ties the handle to its owner as a QObject child and ends subscriptions by destroying them.
 */
#include "ui/state/ViewRef.h"

namespace vorimo {

ViewRef::ViewRef(ProviderContainer& container, QObject* owner)
    : QObject(owner)
    , m_container(&container) {}

ViewRef::~ViewRef() = default;

void ViewRef::close() {
    m_subscriptions.clear();
}

} // namespace vorimo
