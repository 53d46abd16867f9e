/*
 * Turns application state changes into resumed() signals, using two flags to tell a return from
 * the first activation.
 */
#include "ui/platform/AppLifecycle.h"

#include <QGuiApplication>

namespace vorimo {

AppLifecycle::AppLifecycle(QObject* parent)
    : QObject(parent) {}

void AppLifecycle::followApplication() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // The signal reports changes only, so an application already active must be noted here, or its
    // first return would go uncounted.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        m_beenActive = true;
    connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::observe);
}

void AppLifecycle::observe(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
        // Stays false before the first activation, so inactive then active at start-up emits
        // nothing.
        m_leftActive = m_beenActive;
        return;
    }
    const bool returning = m_beenActive && m_leftActive;
    m_beenActive = true;
    m_leftActive = false;
    if (returning) {
        ++m_resumes;
        emit resumed();
    }
}

} // namespace vorimo
