#pragma once

#include "data/util/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

namespace vorimo {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One answer of the server with a status from 200 to 299.
struct ApiResponse {
    int status = 0;
    // The decoded answer: a JSON body (object, list, ...) when the server declared JSON, the text as
    // a JSON string otherwise, null when the body is empty or the call asked for raw bytes.
    Json body;
    QByteArray bytes; // the body as it arrived
    HeaderList headers;

    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(QByteArrayView name) const;
};

// Decodes a body by its declared content type: JSON when the type says JSON and the text parses,
// else the text itself; an empty body gives null. A JSON body nested deeper than JsonParse allows
// is no answer at all: it throws JsonParseError.
Json decodeBody(const QByteArray& bytes, const QByteArray& contentType);

} // namespace vorimo
