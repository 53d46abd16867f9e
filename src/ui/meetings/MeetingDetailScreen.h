#pragma once

#include "data/models/MeetingDetail.h"
#include "data/models/Permissions.h"
#include "session/state/ProviderContainer.h"
#include "ui/layout/ContentSlot.h"
#include "ui/meetings/AttendanceRegister.h"
#include "ui/meetings/MeetingActions.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

#include <QMenu>

namespace vorimo {

class ExtendedFab;
class IconButton;
class TopBar;
class ViewRef;
template <class T> class AsyncView;

// An officer's page for one meeting: its status, time, venue and attendance, agenda, minutes and
// documents, and for a group kept on the server its attendance register. From the top bar the
// officer edits the meeting and, by permission, sends its notice, levies its attendance fines
// or deletes it; the floating button files a document with it. While one of these runs, the
// menu and the edit button do nothing.
class MeetingDetailScreen final : public QWidget {
    Q_OBJECT

public:
    MeetingDetailScreen(ProviderContainer& container, qint64 meetingId, QWidget* parent = nullptr);

    qint64 meetingId() const { return m_id; }
    // The meeting of the detail on screen (also while it reloads); none before the first load
    // and after a failed one.
    std::optional<Meeting> meeting() const;
    // What the top bar offers now for the loaded meeting.
    MeetingActions actions() const;

    TopBar* topBar() const { return m_topBar; }
    IconButton* editButton() const { return m_edit; }
    IconButton* menuButton() const { return m_menuButton; }
    // The menu open now; null when none.
    QMenu* openMenu() const { return m_menu; }
    ExtendedFab* fileButton() const { return m_fab; }
    AttendanceRegister* attendanceRegister() const { return m_register; }
    AsyncView<MeetingDetail>* view() const { return m_view; }
    bool isActing() const { return m_acting; }

    // Handles a choice of the top bar ("edit", "notice", "fines" or "delete") or of the floating
    // button ("file": a document filed with the meeting). The fines wait while the register has
    // marks not yet saved (or a save running): the menu shows the item disabled, with the line
    // "Save the register first.", and a choice made otherwise gets that line as an error toast.
    void choose(const QString& choice);
    // Opens the menu of the top bar (popup, never a loop of its own); nothing without items.
    void showMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* build(const MeetingDetail& detail);
    void fillBody();
    void updateBar();
    void placeFab();
    bool registerUnsaved() const;

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    qint64 m_id;
    std::optional<MeetingDetail> m_detail;
    Permissions m_permissions;
    bool m_local = false;
    bool m_acting = false;
    TopBar* m_topBar = nullptr;
    IconButton* m_edit = nullptr;
    IconButton* m_menuButton = nullptr;
    QPointer<QMenu> m_menu;
    ExtendedFab* m_fab = nullptr;
    AsyncView<MeetingDetail>* m_view = nullptr;
    QPointer<QWidget> m_host;
    ContentSlot m_body; // the body's scroll area in the host
    QPointer<AttendanceRegister> m_register;
    // The failed reload last told while the register kept its unsaved marks.
    std::exception_ptr m_toldError;
};

} // namespace vorimo
