#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// A document record of the group's store (the file itself travels separately).
struct GroupDocument {
    std::optional<QString> code{};
    std::optional<qint64> categoryId{};
    std::optional<QString> description{};
    std::optional<qint64> meetingId{};
    std::optional<QString> meetingTitle{};
    std::optional<QString> uploadedBy{};
    qint64 id = 0;
    QString title{};
    std::optional<QString> category{}; // the category's name
    std::optional<QDateTime> date{};
    std::optional<QString> fileName{};
    qint64 fileSize = 0; // bytes
    bool isConfidential = false;
    QStringList tags{};

    static GroupDocument fromJson(const Json& object);

    bool operator==(const GroupDocument&) const = default;
};

} // namespace vorimo
