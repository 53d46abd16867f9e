/*
 * Reads a document's record from JSON, all from the top level of the object. Details that may be
 * absent stay empty optionals, while the id, title, size, flag and tags always hold a plain value.
 */
#include "data/models/GroupDocument.h"

#include "data/util/JsonRead.h"

namespace vorimo {

GroupDocument GroupDocument::fromJson(const Json& object) {
    const JsonRead r(object);
    // C++ requires these initializers in the order the struct declares its fields.
    return GroupDocument{
        .code = r.strOrNull("code"),
        .categoryId = r.intOrNull("categoryId"),
        .description = r.strOrNull("description"),
        .meetingId = r.intOrNull("meetingId"),
        .meetingTitle = r.strOrNull("meetingTitle"),
        .uploadedBy = r.strOrNull("uploadedBy"),
        .id = r.integer("id"),
        .title = r.str("title"),
        .category = r.strOrNull("category"),
        .date = r.dateOrNull("date"),
        .fileName = r.strOrNull("fileName"),
        .fileSize = r.integer("fileSize"),
        .isConfidential = r.flag("isConfidential"),
        .tags = r.strings("tags"),
    };
}

} // namespace vorimo
