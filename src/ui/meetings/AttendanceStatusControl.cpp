/*
 * Wraps a status pill in a tappable surface and keeps its spoken name in step with the mark. Each
 * setStatus() builds a new pill in the old one's place, while the control around it stays the same
 * widget; setMarkable() separately decides whether it can be used.
 */
#include "ui/meetings/AttendanceStatusControl.h"

#include "ui/views/StatusPill.h"

#include <QHBoxLayout>

namespace vorimo {

AttendanceStatusControl::AttendanceStatusControl(const std::optional<QString>& status,
                                                 const std::optional<QString>& fine,
                                                 const QString& memberName, bool interactive, bool enabled) {
    setRadius(-1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // setStatus() places the pill through layout(), so the layout has to exist by now.
    setStatus(status, fine, memberName);
    setMarkable(interactive, enabled);
}

void AttendanceStatusControl::setStatus(const std::optional<QString>& status,
                                        const std::optional<QString>& fine, const QString& memberName) {
    StatusPill* pill = StatusPill::status(status, this);
    // The pill covers most of the control, so clicks on it have to fall through to the control.
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_pill) {
        layout()->replaceWidget(m_pill, pill);
        delete m_pill;
    } else {
        layout()->addWidget(pill);
    }
    m_pill = pill;
    // The pill's dash says nothing to a screen reader.
    const bool marked = status && !status->isEmpty();
    QString mark = marked ? m_pill->label() : QStringLiteral("not marked");
    if (marked && fine && !fine->isEmpty())
        mark += QStringLiteral(", ") + *fine;
    const QString name = QStringLiteral("Attendance of ") + memberName + QStringLiteral(": ") + mark;
    // An unchanged name is not set again, which spares screen readers a needless name change.
    if (name != accessibleName())
        setAccessibleName(name);
}

void AttendanceStatusControl::setMarkable(bool interactive, bool enabled) {
    setInteractive(interactive);
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setToolTip(interactive ? QStringLiteral("Mark attendance") : QString());
    setEnabled(enabled);
}

} // namespace vorimo
