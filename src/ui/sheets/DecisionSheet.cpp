/*
 * Builds one sheet for both outcomes of a decision: the approve flag picks the accent, the wording
 * and whether the text may stay empty. The button and the text area's submit signal both lead to
 * decide(), which validates first and only then hands the text to the overlay around the widget.
 */
#include "ui/sheets/DecisionSheet.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/TextArea.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vorimo {

DecisionSheet::DecisionSheet(const QString& title, bool approve, QWidget* parent)
    : QWidget(parent)
    , m_approve(approve) {
    const QColor accent = approve ? SheetStyle::kGreen : SheetStyle::kRed;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SheetFrame(title,
                             approve ? tr("Add a note for the record (optional).")
                                     : tr("Give the member a reason - it is sent to them."),
                             Icon::named(approve ? "check_circle" : "cancel"), accent, this);
    layout->addWidget(m_frame);
    m_note = new TextArea(approve ? tr("Notes") : tr("Reason"), 2, 4);
    // Only a rejection installs this check. It trims as decide() does, so a reason of three spaces
    // is refused here instead of going out as an empty one.
    if (!approve)
        m_note->setCheck(
            [this] { return m_note->text().trimmed().isEmpty() ? tr("A reason is required") : QString(); });
    m_frame->addChild(m_note);
    m_frame->addGap(22);
    m_button = new Button(Button::Kind::Filled, approve ? tr("Approve") : tr("Reject"));
    m_button->setColors(accent, Qt::white);
    m_frame->addChild(m_button);
    connect(m_button, &Button::clicked, this, &DecisionSheet::decide);
    connect(m_note, &TextArea::submitted, this, &DecisionSheet::decide);
}

QPlainTextEdit* DecisionSheet::noteEditor() const {
    return m_note->textEdit();
}

void DecisionSheet::decide() {
    if (!m_note->validate()) {
        // As every refused save: focus to the field, which reads its label and message (told
        // again when the field holds the focus already).
        FocusLanding::focusFirstInvalid(this);
        return;
    }
    const QString note = m_note->text().trimmed();
    // The overlay is the only way out for the decision: with none around the widget, nothing is
    // reported.
    if (Overlay* overlay = Overlay::of(this))
        overlay->close(note);
}

} // namespace vorimo
