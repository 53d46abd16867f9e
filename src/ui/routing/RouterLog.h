#pragma once

#include <QLoggingCategory>

namespace vorimo {

// Every location the router shows, as a debug line: "vorimo.router: /login".
Q_DECLARE_LOGGING_CATEGORY(lcRouter)

} // namespace vorimo
