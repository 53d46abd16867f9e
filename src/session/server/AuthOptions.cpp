/*
 * Builds the sign-in options on top of the struct's defaults, so anything but a JSON object leaves
 * both flags off and the client id absent.
 */
#include "session/server/AuthOptions.h"

namespace vorimo {
namespace {

// The type test must come before get<bool>(), which throws on a value that is not a boolean.
bool isTrue(const Json& options, const char* key) {
    const auto it = options.find(key);
    return it != options.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

AuthOptions AuthOptions::fromJson(const Json& options) {
    AuthOptions out;
    if (!options.is_object())
        return out;
    out.allowSignup = isTrue(options, "allowSignup");
    out.requireEmailVerification = isTrue(options, "requireEmailVerification");
    if (const auto id = options.find("googleClientId"); id != options.end()) {
        QString text;
        if (id->is_string())
            text = QString::fromStdString(id->get<std::string>());
        else if (id->is_number())
            text = QString::fromStdString(id->dump());
        if (!text.isEmpty())
            out.googleClientId = text;
    }
    return out;
}

} // namespace vorimo
