/*
 * Keeps two lists of rows side by side, the shown one with the user's marks and the latest one
 * given, and lets flags decide when the latest replaces the shown. A save goes through
 * beginSave(), settleSave() with the same object once the call is back, and endSave(); until
 * endSave() no mark, drop or second save is taken.
 */
#include "ui/meetings/AttendanceWorkingCopy.h"

namespace vorimo {

AttendanceWorkingCopy::AttendanceWorkingCopy(const Meeting& meeting, const QList<AttendanceRow>& rows,
                                             bool editing)
    : m_meeting(meeting)
    , m_rows(rows)
    , m_latest(rows)
    , m_editing(editing) {}

void AttendanceWorkingCopy::take(const Meeting& meeting, const QList<AttendanceRow>& rows) {
    m_meeting = meeting;
    m_latest = rows;
    if (m_pending && m_pending->m_landed)
        m_pending->m_givenSince = true;
    // Unsaved changes are the user's: a reload does not wipe them.
    if (!m_unsaved)
        m_rows = rows;
}

bool AttendanceWorkingCopy::setEditing(bool editing) {
    if (m_editing == editing)
        return false;
    m_editing = editing;
    return true;
}

int AttendanceWorkingCopy::indexOf(qint64 memberId) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].memberId == memberId)
            return i;
    return -1;
}

bool AttendanceWorkingCopy::mark(int index, const QString& status) {
    if (!canMark() || index < 0 || index >= m_rows.size())
        return false;
    QList<AttendanceRow> next = m_rows;
    next[index] = next[index].copyWith(status);
    m_rows = next;
    m_unsaved = true;
    return true;
}

bool AttendanceWorkingCopy::dropMarks() {
    if (!m_unsaved || m_saving)
        return false;
    m_unsaved = false;
    m_rows = m_latest;
    return true;
}

std::shared_ptr<AttendanceWorkingCopy::Save> AttendanceWorkingCopy::beginSave() {
    if (!canSave())
        return nullptr;
    m_saving = true;
    m_pending = std::make_shared<Save>(m_meeting.id, m_rows);
    return m_pending;
}

void AttendanceWorkingCopy::settleSave(const std::shared_ptr<Save>& save) {
    if (m_pending == save)
        m_pending.reset();
    // Say the marked rows A are being saved: rows B given before land() leave A on screen after
    // this call, while rows C given between land() and this call replace A. `save` is dereferenced
    // here, so the null of a refused beginSave() must not be passed in.
    if (save->m_landed) {
        m_unsaved = false;
        // What was saved stays on screen until the reload brings the register back; rows given
        // before the save landed are older than it.
        if (save->m_givenSince)
            m_rows = m_latest;
    }
}

void AttendanceWorkingCopy::endSave() {
    m_saving = false;
}

} // namespace vorimo
