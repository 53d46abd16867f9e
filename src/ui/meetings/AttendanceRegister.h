#pragma once

#include "data/models/AttendanceRow.h"
#include "data/models/Meeting.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;
class QVBoxLayout;

namespace vorimo {

class Button;
class SectionHeader;
class TapSurface;
class ViewRef;

// The attendance register of a meeting kept on the server: each member on it with the status
// and any fine, the four statuses counted in the header, and, for a user who keeps the meeting
// records until the fines are levied, a menu on each status to mark it and one save of the
// whole register. The edited rows are a working copy: while it has unsaved changes, reloaded
// rows do not replace it; a successful save clears the mark and keeps showing what was saved
// until the next rows are given, a failed one keeps the edits and the mark. While saving,
// nothing can be marked. A status menu belongs to its member, wherever reloads move the row.
//
// A mark changes its row in place: the status control keeps the keyboard focus. Marks left
// unsaved when the register stops taking them (the fines levied elsewhere, or the right to keep
// the records lost) are stranded: the register says so under the rows and offers to drop them
// or, while the user keeps the records, to save them anyway.
class AttendanceRegister final : public QWidget {
    Q_OBJECT

public:
    // The statuses in menu order, each with its colour.
    struct Status {
        QString word;
        QRgb color;
    };
    static const QList<Status>& statuses();
    // "<n> present · <n> late · <n> absent · <n> apology", counted regardless of case; rows
    // without a status or with another word count nowhere.
    static QString countsOf(const QList<AttendanceRow>& rows);

    AttendanceRegister(ProviderContainer& container, const Meeting& meeting, const QList<AttendanceRow>& rows,
                       bool editing, QWidget* parent = nullptr);

    // The register as the screen has it now (a reload): taken unless there are unsaved changes.
    void setData(const Meeting& meeting, const QList<AttendanceRow>& rows);
    void setEditing(bool editing);

    bool isEditable() const;
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Unsaved marks the register no longer takes.
    bool hasStrandedMarks() const { return m_unsaved && !isEditable(); }
    // Whether the marks may be saved now: unsaved, no save running, the right to keep the records.
    bool canSave() const { return m_unsaved && !m_saving && m_editing; }
    bool isSaving() const { return m_saving; }
    const QList<AttendanceRow>& rows() const { return m_rows; }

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
    void placeInTabOrder();
    void openMenu(int index);

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    Meeting m_meeting;
    QList<AttendanceRow> m_rows;   // the working copy
    QList<AttendanceRow> m_latest; // the rows last given
    bool m_editing;
    bool m_unsaved = false;
    bool m_saving = false;
    // The save running now: whether it landed, and whether rows were given since (the reload).
    struct PendingSave {
        bool landed = false;
        bool givenSince = false;
    };
    std::shared_ptr<PendingSave> m_pending;
    QPointer<QMenu> m_menu;
    QVBoxLayout* m_layout = nullptr;
    SectionHeader* m_header = nullptr;
    QWidget* m_rowsCard = nullptr;
    QWidget* m_foot = nullptr;
    Button* m_saveButton = nullptr;
    Button* m_dropButton = nullptr;
    QWidget* m_notice = nullptr;
    QList<TapSurface*> m_controls;
    QList<QWidget*> m_lines; // one per row of the working copy; empty without rows
};

} // namespace vorimo
