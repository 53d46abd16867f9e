/*
 * Builds one clickable row for each member it is given, inside a sheet frame, and hands the chosen
 * member to the surrounding overlay as the sheet's result.
 */
#include "ui/home/MemberPickerSheet.h"

#include "data/util/Fmt.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/ListRow.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/views/InitialsAvatar.h"

#include <QVBoxLayout>

namespace vorimo {

MemberPickerSheet::MemberPickerSheet(const QList<MemberOption>& members, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SheetFrame(tr("Request payment from"), std::nullopt, Icon::named("phone_android"),
                             SheetStyle::kGreen, this);
    layout->addWidget(m_frame);
    for (const MemberOption& member : members) {
        auto* row = new ListRow(member.name, Fmt::phone(member.phone));
        row->setLeading(new InitialsAvatar(member.name, 38));
        row->setInteractive(true);
        // The member is captured by value, as the list passed in may be gone by the time of the
        // click.
        connect(row, &ListRow::clicked, this, [this, member] {
            // Looked up at the click, not during construction; outside an overlay the click does
            // nothing.
            if (Overlay* overlay = Overlay::of(this))
                overlay->close(member);
        });
        m_frame->addChild(row);
        m_rows << row;
    }
}

} // namespace vorimo
