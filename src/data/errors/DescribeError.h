#pragma once

#include <QString>

#include <exception>

namespace vorimo {

// The one line a view shows for any failure: an ApiException's message, a transport error's
// message, a store's message about its file (locked, read-only, full, damaged), and a generic
// sentence for everything else (never a developer's text).
QString describeError(const std::exception_ptr& error);
QString describeError(const std::exception& error);

} // namespace vorimo
