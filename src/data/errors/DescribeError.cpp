#include "data/errors/DescribeError.h"

#include "data/errors/ApiException.h"
#include "data/store/StoreError.h"

namespace vorimo {

QString describeError(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->message();
    if (const auto* transport = dynamic_cast<const TransportFailure*>(&error))
        return ApiException::fromTransportError(transport->error()).message();
    // A group file that is locked, read-only, full or damaged: the person can do something about it.
    if (const auto* store = dynamic_cast<const StoreError*>(&error); store && store->isAboutTheFile())
        return QString::fromUtf8(store->what());
    return ApiException::kGenericMessage;
}

QString describeError(const std::exception_ptr& error) {
    if (!error)
        return ApiException::kGenericMessage;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describeError(e);
    } catch (...) {
        return ApiException::kGenericMessage;
    }
}

} // namespace vorimo
