/*
 * Turns a core connection into JSON text for the secure store and back, and builds the server
 * login that a connection is matched against.
 */
#include "session/auth/CoreConnection.h"

#include "data/util/JsonParse.h"

namespace vorimo {

Json CoreConnection::toJson() const {
    Json out = Json::object();
    out["serverUrl"] = serverUrl.toStdString();
    out["userName"] = userName.toStdString();
    out["token"] = token.toStdString();
    out["canImport"] = canImport;
    return out;
}

QString CoreConnection::toText() const {
    return QString::fromStdString(toJson().dump());
}

std::optional<CoreConnection> CoreConnection::fromJson(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    // Text that does not parse becomes a null value, which the object check turns away along with
    // arrays and bare values.
    const Json json = JsonParse::tryParse(*text).value_or(Json());
    if (!json.is_object())
        return std::nullopt;
    // The type is tested first because get would throw on a number or null.
    const auto textField = [&json](const char* key) -> std::optional<QString> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    const auto serverUrl = textField("serverUrl");
    const auto userName = textField("userName");
    const auto token = textField("token");
    if (!serverUrl || !userName || !token)
        return std::nullopt;
    // Lenient where the three texts are not: a missing field, 1 or "true" gives false, and the
    // connection is still returned.
    const auto canImport = json.find("canImport");
    return CoreConnection{*serverUrl, *userName, *token,
                          canImport != json.end() && canImport->is_boolean() && canImport->get<bool>()};
}

QString serverEmail(const QString& userName, const QString& tenant) {
    if (userName.contains(QLatin1Char('@')))
        return userName;
    return userName + QLatin1Char('@') + tenant;
}

} // namespace vorimo
