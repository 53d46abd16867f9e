#pragma once

#include "data/models/AttendanceRow.h"
#include "data/models/Meeting.h"

#include <QList>

#include <memory>

namespace vorimo {

// What an attendance register shows and what its Save sends, apart from any widget: the rows
// last given by the server, the user's marks over them, and the save of those marks.
//
// Without unsaved marks the rows shown are the rows last given. The first mark makes the rows
// the user's working copy: reloads no longer replace it (they are kept as the latest rows),
// until the marks are saved or dropped. Marks are taken while the register is editable (the
// right to keep the records, and the fines not yet levied) and no save runs.
//
// A save sends the working copy as it stood when the save began. When it lands the marks are
// no longer unsaved, and the rows saved stay shown until the next rows are given; rows given
// after it landed (the reload it causes) are shown at once. Rows given while it ran but before
// it landed are older than it and are not shown. A save that fails, or whose answer never
// came, keeps the marks unsaved, to be saved again.
//
// Unsaved marks the register no longer takes (the fines levied meanwhile, or the right lost)
// are stranded: they may be dropped, and saved while the user keeps the records, for the
// server to say whether it takes them.
class AttendanceWorkingCopy final {
public:
    // One save, shared with the task that sends it: the task tells it landed even when the
    // register has gone meanwhile.
    class Save final {
    public:
        Save(qint64 meetingId, QList<AttendanceRow> rows)
            : m_meetingId(meetingId)
            , m_rows(std::move(rows)) {}

        // What is sent: the meeting and the whole working copy (the repository sends the rows
        // that have a status).
        qint64 meetingId() const { return m_meetingId; }
        const QList<AttendanceRow>& rows() const { return m_rows; }

        // The server took the rows.
        void land() { m_landed = true; }

    private:
        friend class AttendanceWorkingCopy;
        qint64 m_meetingId;
        QList<AttendanceRow> m_rows;
        bool m_landed = false;
        bool m_givenSince = false; // rows were given after it landed
    };

    AttendanceWorkingCopy(const Meeting& meeting, const QList<AttendanceRow>& rows, bool editing);

    // The register as the server has it now (a reload): shown unless marks are unsaved.
    void take(const Meeting& meeting, const QList<AttendanceRow>& rows);
    // Whether the user keeps the records; answers whether that changed.
    bool setEditing(bool editing);

    const Meeting& meeting() const { return m_meeting; }
    bool isEditing() const { return m_editing; }
    // The right to keep the records, and the fines not yet levied.
    bool isEditable() const { return m_editing && !m_meeting.finesApplied; }
    // Whether a mark is taken now: editable, and no save running.
    bool canMark() const { return isEditable() && !m_saving; }
    bool hasUnsavedChanges() const { return m_unsaved; }
    bool hasStrandedMarks() const { return m_unsaved && !isEditable(); }
    // Unsaved, no save running, and the right to keep the records.
    bool canSave() const { return m_unsaved && !m_saving && m_editing; }
    bool isSaving() const { return m_saving; }

    // The rows shown: the working copy.
    const QList<AttendanceRow>& rows() const { return m_rows; }
    // The place of `memberId` in the rows shown; -1 when the member is not on them.
    int indexOf(qint64 memberId) const;

    // Marks row `index` with `status`, also when it is the row's status already; answers
    // false, changing nothing, when no mark is taken now or there is no such row.
    bool mark(int index, const QString& status);
    // Forgets the unsaved marks for the rows last given; false when there were none or a save
    // runs.
    bool dropMarks();

    // Starts a save of the working copy; none unless canSave().
    std::shared_ptr<Save> beginSave();
    // The save's call came back, whether `save` landed or not (not when the task ended by a
    // programming error).
    void settleSave(const std::shared_ptr<Save>& save);
    // The save ended, however: marks are taken again.
    void endSave();

private:
    Meeting m_meeting;
    QList<AttendanceRow> m_rows;   // the working copy
    QList<AttendanceRow> m_latest; // the rows last given
    bool m_editing;
    bool m_unsaved = false;
    bool m_saving = false;
    std::shared_ptr<Save> m_pending; // the save running now
};

} // namespace vorimo
