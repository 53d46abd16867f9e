/*
 * Builds one member's line once and then refreshes it in place. The constructor and present both
 * end in setDetail, which words the text under the name. The avatar and the name are set only at
 * construction, so a row with another member or name needs a new line;
 * AttendanceRegister::showRows compares both before it calls present.
 */
#include "ui/meetings/AttendanceLine.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/TextLabel.h"
#include "ui/meetings/AttendanceStatusControl.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/InitialsAvatar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

AttendanceLine::AttendanceLine(const AttendanceRow& row, const std::optional<QString>& fine,
                               const std::optional<QString>& markFine, bool interactive, bool enabled)
    : m_memberId(row.memberId)
    , m_memberName(row.memberName) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new InitialsAvatar(row.memberName, 36), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(
        new ElidedLabel(row.memberName, TypeScale::font(TextStyle::BodyMedium, 700), TextLabel::onSurface()));
    // Starts empty; setDetail fills it once the line is laid out.
    m_detail = new TextLabel(QString(), TextStyle::BodySmall);
    m_detail->setColorOf(TextLabel::onSurfaceVariant());
    texts->addWidget(m_detail);
    line->addLayout(texts, 1);
    m_control = new AttendanceStatusControl(row.status, markFine, row.memberName, interactive, enabled);
    // Keyed by member and not by position, so the key still fits after the rows are rebuilt in
    // another order.
    FocusKey::set(m_control, QStringLiteral("mark:") + QString::number(row.memberId));
    line->addWidget(m_control, 0, Qt::AlignVCenter);
    setDetail(row, fine);
}

void AttendanceLine::present(const AttendanceRow& row, const std::optional<QString>& fine,
                             const std::optional<QString>& markFine, bool interactive, bool enabled) {
    // The control is updated, not replaced, so it can keep the keyboard focus.
    m_control->setStatus(row.status, markFine, row.memberName);
    m_control->setMarkable(interactive, enabled);
    setDetail(row, fine);
}

void AttendanceLine::setDetail(const AttendanceRow& row, const std::optional<QString>& fine) {
    const QString detail = SubtitleList::join({row.memberNumber, fine});
    m_detail->setText(detail);
    // A hidden label takes no room in the layout, so a name with no detail stays centred beside
    // the avatar.
    m_detail->setVisible(!detail.isEmpty());
}

} // namespace vorimo
