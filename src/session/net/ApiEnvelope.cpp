/*
 * Reads the server's answer envelope: unwrap combines failed, message and payload into either the
 * data or an ApiException. unwrapConfirmed insists on an object first, because failed reports any
 * other body as no failure and unwrap would pass it on as data.
 */
#include "session/net/ApiEnvelope.h"

#include "data/errors/ApiException.h"
#include "data/util/JsonRead.h"

namespace vorimo::ApiEnvelope {

bool failed(const Json& body) {
    if (!body.is_object())
        return false;
    const auto success = body.find("success");
    // The type is tested before get, which throws on a value that is not a bool.
    return success != body.end() && success->is_boolean() && !success->get<bool>();
}

bool readable(const Json& body) {
    return body.is_object();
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
    // So {"id": 7} gives null, having no "data", while the bare list [7] comes back whole.
    return data == body.end() ? Json() : *data;
}

Json unwrap(const ApiResponse& response) {
    if (failed(response.body)) {
        const std::optional<QString> text = message(response.body);
        // A blank message would make a blank toast.
        throw ApiException(text && !text->trimmed().isEmpty() ? *text : kFailedMessage, response.status);
    }
    return payload(response.body);
}

Json unwrapConfirmed(const ApiResponse& response) {
    if (!readable(response.body))
        throw ApiException(kUnreadableMessage, response.status);
    return unwrap(response);
}

} // namespace vorimo::ApiEnvelope
