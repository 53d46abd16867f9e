#pragma once

#include <QString>

#include <exception>

namespace vorimo {

// "<runtime type>: <text>" of an error, as the error log shows it ("vorimo::ApiException: Not
// found."). Never throws.
QString errorText(const std::exception_ptr& error);
QString errorText(const std::exception& error);

} // namespace vorimo
