/*
 * Shows a member's three roles as check rows and saves them together. The rows start from the
 * member handed in, and send() reads them back into a MemberRolesInput. The repository's answer is
 * a message that takes one of two ways: an ordinary one becomes the toast of runAction(), while
 * one that names a temporary password travels through a shared string to a dialog opened after the
 * save has ended.
 */
#include "ui/sheets/RolesSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/RolesMessage.h"
#include "ui/frame/ModalHost.h"
#include "ui/kit/ToggleRow.h"
#include "ui/sheets/LoginCreatedDialog.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/state/ViewRef.h"

#include <QPointer>

#include <memory>

namespace vorimo {
namespace {

// Saves the roles; a message that names a temporary password is kept for its dialog and the
// toast says "Roles saved.", any other message is the toast.
QCoro::Task<QString> saveRoles(std::shared_ptr<ChamaRepository> repository, qint64 memberId,
                               MemberRolesInput roles, std::shared_ptr<QString> kept) {
    QCoro::Task<QString> saving = repository->setMemberRoles(memberId, roles);
    QString message = co_await std::move(saving);
    if (!RolesMessage::namesTemporaryPassword(message))
        co_return message;
    *kept = message;
    // An empty text makes runAction() fall back to its success text, which keeps the password out
    // of the toast.
    co_return QString();
}

} // namespace

RolesSheet::RolesSheet(ProviderContainer& container, Member member, QWidget* parent)
    : RecordSheet(container, parent)
    , m_member(std::move(member)) {
    // The user name is preferred, then the member number, then an empty text: a member with no
    // user name and number M014 signs in as M014. The result is used only when the member has a
    // login.
    const QString login = m_member.userName.value_or(m_member.memberNumber.value_or(QString()));
    const QString subtitle =
        m_member.hasLogin
            ? tr("Signs in as ") + login + tr(". Still a member: loans, welfare and their own records.")
            : tr("A login (member number) is created when you save.");
    setFrame(new SheetFrame(tr("Roles of ") + m_member.fullName, subtitle,
                            Icon::named("admin_panel_settings"), SheetStyle::kSlateBlue));
    m_chair = new ToggleRow(ToggleRow::Kind::Check, tr("Chairperson"),
                            tr("Sees everything, schedules meetings, approves loans and welfare claims."));
    m_treasurer = new ToggleRow(ToggleRow::Kind::Check, tr("Treasurer"),
                                tr("Savings, loans, repayments, payouts, fines and payments."));
    m_secretary = new ToggleRow(ToggleRow::Kind::Check, tr("Secretary"),
                                tr("Meetings: schedule, attendance, minutes, documents and reminders."));
    m_chair->setChecked(m_member.roles.chairperson);
    m_treasurer->setChecked(m_member.roles.treasurer);
    m_secretary->setChecked(m_member.roles.secretary);
    frame()->addChild(m_chair);
    frame()->addChild(m_treasurer);
    frame()->addChild(m_secretary);
    setSaveButton(new SaveButton(tr("Save roles")));
}

QCoro::Task<void> RolesSheet::send() {
    const qint64 memberId = m_member.id;
    // All three roles are sent as they stand, not just the changed ones, so an untouched row sends
    // the value the sheet was opened with.
    MemberRolesInput roles;
    roles.chairperson = m_chair->isChecked();
    roles.treasurer = m_treasurer->isChecked();
    roles.secretary = m_secretary->isChecked();
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    // The new login's message goes up on the window once the sheet has gone, also when the sheet
    // was closed while the save ran: the password is told only this once.
    const QPointer<ModalHost> host(ModalHost::of(this));
    // Shared between the action, which may fill it, and this coroutine, which reads it after the
    // wait.
    auto kept = std::make_shared<QString>();
    auto action = [repository, memberId, roles, kept] {
        return saveRoles(repository, memberId, roles, kept);
    };
    QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Roles saved."));
    co_await std::move(run);
    // A failed save also gets here, since runAction() completes normally then, but kept is still
    // empty and no dialog opens. Only locals are used from here on, because a success closes the
    // sheet. The dialog runs detached, so send() ends without waiting for it to be closed.
    if (!kept->isEmpty() && host)
        startDetached(showLoginCreated(host, *kept));
}

// Completes once the sheet has closed, saved or not; the dialog with the new login may still be
// open then.
QCoro::Task<void> showRolesSheet(QWidget* context, ProviderContainer& container, Member member) {
    QCoro::Task<void> shown = openSheet(context, new RolesSheet(container, std::move(member)));
    co_await std::move(shown);
}

} // namespace vorimo
