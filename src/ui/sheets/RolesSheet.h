#pragma once

#include "data/models/Member.h"
#include "ui/sheets/RecordSheet.h"

namespace vorimo {

class ToggleRow;

// "Roles of <name>": gives a member the chairperson's, treasurer's and secretary's roles or takes
// them away; any combination, none included, may be saved. The administrator's role is neither
// shown nor sent. A member without a login gets one when saved, and the repository's message
// about it is the toast.
class RolesSheet final : public RecordSheet {
    Q_OBJECT

public:
    RolesSheet(ProviderContainer& container, Member member, QWidget* parent = nullptr);

    ToggleRow* chairpersonRow() const { return m_chair; }
    ToggleRow* treasurerRow() const { return m_treasurer; }
    ToggleRow* secretaryRow() const { return m_secretary; }

protected:
    bool check() override { return true; }
    QCoro::Task<void> send() override;

private:
    Member m_member;
    ToggleRow* m_chair = nullptr;
    ToggleRow* m_treasurer = nullptr;
    ToggleRow* m_secretary = nullptr;
};

// Opens the roles sheet of `member` from `context`; completes when it has closed.
QCoro::Task<void> showRolesSheet(QWidget* context, ProviderContainer& container, Member member);

} // namespace vorimo
