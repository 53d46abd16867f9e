#pragma once

#include "data/models/GroupDocument.h"

#include <QWidget>

namespace vorimo {

// The header of the document viewer: pills of the category, "Confidential" and each tag; one
// muted line of the date, "Meeting: " and the meeting, "by " and the uploader (those present);
// and the description when there is one.
class DocumentDetails final : public QWidget {
    Q_OBJECT

public:
    explicit DocumentDetails(const GroupDocument& document, QWidget* parent = nullptr);

    // The muted line; empty when none of its parts is present.
    static QString lineOf(const GroupDocument& document);
};

} // namespace vorimo
