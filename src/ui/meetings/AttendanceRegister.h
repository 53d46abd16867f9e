#pragma once

#include "data/models/AttendanceRow.h"
#include "data/models/Lookups.h"
#include "data/models/Meeting.h"
#include "session/state/AsyncValue.h"
#include "session/state/ProviderContainer.h"
#include "ui/layout/ContentSlot.h"
#include "ui/meetings/AttendanceStatus.h"
#include "ui/meetings/AttendanceWorkingCopy.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;
class QVBoxLayout;

namespace vorimo {

class AttendanceLine;
class Button;
class SectionHeader;
class TapSurface;
class ViewRef;

// The attendance register of a meeting kept on the server: each member on it with the status
// and any fine, the four statuses counted in the header, and, for a user who keeps the meeting
// records until the fines are levied, a menu on each status to mark it and one save of the
// whole register. What it shows and sends is its working copy (AttendanceWorkingCopy: reloads,
// marks, the save and stranded marks); the register shows it and hands it the user's actions.
// A status menu belongs to its member, wherever reloads move the row.
//
// A mark changes its row in place: the status control keeps the keyboard focus. Its header, rows
// and foot are rebuilt each in a content slot of its own; a save button withdrawn with the marks
// it saved (or dropped) hands the focus to the line last marked. Stranded marks
// are told under the rows, with the offer to drop them or, while the user keeps the records,
// to save them anyway.
class AttendanceRegister final : public QWidget {
    Q_OBJECT

public:
    using Status = AttendanceStatus;
    static const QList<Status>& statuses() { return AttendanceStatus::all(); }
    static QString countsOf(const QList<AttendanceRow>& rows) { return AttendanceStatus::countsOf(rows); }

    AttendanceRegister(ProviderContainer& container, const Meeting& meeting, const QList<AttendanceRow>& rows,
                       bool editing, QWidget* parent = nullptr);

    // The register as the screen has it now (a reload): taken unless there are unsaved changes.
    void setData(const Meeting& meeting, const QList<AttendanceRow>& rows);
    void setEditing(bool editing);

    bool isEditable() const { return m_copy.isEditable(); }
    bool hasUnsavedChanges() const { return m_copy.hasUnsavedChanges(); }
    // Unsaved marks the register no longer takes.
    bool hasStrandedMarks() const { return m_copy.hasStrandedMarks(); }
    // Whether the marks may be saved now: unsaved, no save running, the right to keep the records.
    bool canSave() const { return m_copy.canSave(); }
    bool isSaving() const { return m_copy.isSaving(); }
    const QList<AttendanceRow>& rows() const { return m_copy.rows(); }

    // Marks row `index` of the working copy.
    void mark(int index, const QString& status);
    // Marks the row of `memberId`, as the status menu does; nothing when the member is gone.
    void markMember(qint64 memberId, const QString& status);
    void save();
    // Forgets the unsaved marks: the register shows the rows last given.
    void dropMarks();

    SectionHeader* header() const { return m_header; }
    Button* saveButton() const { return m_saveButton; }
    // Null unless marks are stranded.
    Button* dropButton() const { return m_dropButton; }
    // The line under the rows that tells why stranded marks wait; null unless they do.
    QWidget* strandedNotice() const { return m_notice; }
    // The status control of each row: interactive only while it may be marked.
    const QList<TapSurface*>& statusControls() const { return m_controls; }
    // The status menu a control opened, while it is open: one item per status, each its word in
    // bold and in the status's colour.
    QMenu* statusMenu() const;

private:
    void rebuild();
    // The rows' card: the lines updated in place while the same members stand in the same order.
    void showRows();
    void buildRows();
    void showHeader();
    void showFoot();
    // Offers the header's and the foot's buttons, or holds them back while a save runs
    // (Button::setOffered).
    void offerSaveButtons(bool offered);
    void openMenu(int index);
    std::optional<QString> fineOf(const AttendanceRow& row) const;
    // The fine a row's mark is told with: the row's own, else the group's for that status while
    // the fines are not levied.
    std::optional<QString> markFineOf(const AttendanceRow& row) const;
    void takeRules(const AsyncValue<Lookups>& lookups);

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    AttendanceWorkingCopy m_copy;
    QPointer<QMenu> m_menu;
    // The fine text of each status the group's rules fine ("Absent" → "fined KES 200").
    QHash<QString, QString> m_statusFines;
    QVBoxLayout* m_layout = nullptr;
    ContentSlot m_headerSlot;
    ContentSlot m_rowsSlot;
    ContentSlot m_footSlot;
    qint64 m_lastMarked = -1;
    SectionHeader* m_header = nullptr;
    QWidget* m_rowsCard = nullptr;
    QWidget* m_foot = nullptr;
    Button* m_saveButton = nullptr;
    Button* m_dropButton = nullptr;
    QWidget* m_notice = nullptr;
    QList<TapSurface*> m_controls;
    QList<AttendanceLine*> m_lines; // one per row of the working copy; empty without rows
};

} // namespace vorimo
