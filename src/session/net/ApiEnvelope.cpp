#include "session/net/ApiEnvelope.h"

#include "data/errors/ApiException.h"
#include "data/util/JsonRead.h"

namespace vorimo::ApiEnvelope {

bool failed(const Json& body) {
    if (!body.is_object())
        return false;
    const auto success = body.find("success");
    return success != body.end() && success->is_boolean() && !success->get<bool>();
}

std::optional<QString> message(const Json& body) {
    if (!body.is_object())
        return std::nullopt;
    const auto it = body.find("message");
    if (it == body.end() || it->is_null())
        return std::nullopt;
    return JsonRead::textForm(*it);
}

Json payload(const Json& body) {
    if (!body.is_object())
        return body;
    const auto data = body.find("data");
    return data == body.end() ? Json() : *data;
}

Json unwrap(const ApiResponse& response) {
    if (failed(response.body))
        throw ApiException(message(response.body).value_or(kFailedMessage), response.status);
    return payload(response.body);
}

} // namespace vorimo::ApiEnvelope
