/*
 * Builds the viewer's header from one document record. The constructor stacks a row of pills, the
 * muted line composed by lineOf and an optional description. The record is read only during
 * construction, so later changes to it do not reach the widget.
 */
#include "ui/documents/DocumentDetails.h"

#include "data/util/Fmt.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FlowLayout.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/StatusPill.h"

#include <QVBoxLayout>

namespace vorimo {

// A part stays nullopt when its field is missing or empty, so a label such as "by " never stands
// without its value. With no date, meeting "May" and uploader "Ann", the parts are nullopt,
// "Meeting: May" and "by Ann".
QString DocumentDetails::lineOf(const GroupDocument& document) {
    std::optional<QString> day;
    if (document.date && document.date->isValid())
        day = Fmt::date(*document.date);
    std::optional<QString> meeting;
    if (document.meetingTitle && !document.meetingTitle->isEmpty())
        meeting = QStringLiteral("Meeting: ") + *document.meetingTitle;
    std::optional<QString> by;
    if (document.uploadedBy && !document.uploadedBy->isEmpty())
        by = QStringLiteral("by ") + *document.uploadedBy;
    return SubtitleList::join({day, meeting, by});
}

DocumentDetails::DocumentDetails(const GroupDocument& document, QWidget* parent)
    : QWidget(parent) {
    // The fixed height policy holds the header at its size hint, leaving spare height to the
    // content area.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 6, 18, 14);
    column->setSpacing(8);
    auto* pills = new QWidget(this);
    auto* flow = new FlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    if (document.category && !document.category->isEmpty())
        flow->addWidget(new StatusPill(*document.category, QColor::fromRgba(AppColors::blue)));
    if (document.isConfidential)
        flow->addWidget(new StatusPill(QStringLiteral("Confidential"), QColor::fromRgba(AppColors::red),
                                       Icon::named("lock")));
    for (const QString& tag : document.tags)
        flow->addWidget(new StatusPill(tag, QColor::fromRgba(AppColors::muted)));
    // A hidden widget takes neither room nor spacing in the column, so a record without pills
    // leaves no gap.
    pills->setVisible(flow->count() > 0);
    column->addWidget(pills);
    const QString line = lineOf(document);
    auto* small = new TextLabel(line, TextStyle::BodySmall, this);
    small->setColorOf(TextLabel::onSurfaceVariant());
    small->setWordWrap(true);
    small->setVisible(!line.isEmpty());
    column->addWidget(small);
    // Trimming only decides whether there is text to show: a description of blanks is left out,
    // any other is shown untrimmed.
    if (document.description && !document.description->trimmed().isEmpty()) {
        auto* description = new TextLabel(*document.description, TextStyle::BodyMedium, this);
        description->setWordWrap(true);
        column->addWidget(description);
    }
}

} // namespace vorimo
