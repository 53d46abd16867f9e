/*
 * Wraps Qt's event delivery in a catch-all that reports what a handler throws.
 */
#include "ui/shell/VorimoApplication.h"

#include "session/reporting/ErrorReporter.h"

#include <exception>

namespace vorimo {

VorimoApplication::VorimoApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool VorimoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // current_exception must be taken inside the catch block; false then marks the event as
        // unhandled.
        ErrorReporter::reportNotifyException(std::current_exception(), receiver);
        return false;
    }
}

} // namespace vorimo
