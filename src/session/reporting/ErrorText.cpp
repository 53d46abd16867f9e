/*
 * Puts an error into one line, its runtime type followed by its message. The exception_ptr
 * overload rethrows what it holds to get at the object and hands a std::exception on to the other
 * overload; null and foreign exceptions get fixed texts.
 */
#include "session/reporting/ErrorText.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace vorimo {

namespace {

// The readable name of a type: demangled where the ABI mangles it, without MSVC's "class ".
QString typeName(const std::type_info& type) {
    QString name = QString::fromLatin1(type.name());
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The ABI allocates the demangled name with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && demangled)
        name = QString::fromLatin1(demangled.get());
#endif
    for (const QLatin1String prefix : {QLatin1String("class "), QLatin1String("struct ")})
        if (name.startsWith(prefix))
            name = name.mid(prefix.size());
    return name;
}

} // namespace

QString errorText(const std::exception& error) {
    // std::exception is polymorphic, so typeid on the reference gives the class that was thrown,
    // not the base.
    return typeName(typeid(error)) + QStringLiteral(": ") + QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr& error) {
    if (!error)
        return QStringLiteral("unknown: no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown: an exception that is not a std::exception");
    }
}

} // namespace vorimo
