/*
 * Shows a question with two buttons and passes the answer to the overlay around it. Clicks and an
 * Enter that no button took both go through the buttons' clicked signal to answer(), which closes
 * the overlay with true or false. The kind of question decides which button Enter stands for.
 */
#include "ui/sheets/ConfirmDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
                             ConfirmKind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    auto* heading = new TextLabel(title, TextStyle::HeadlineSmall, this);
    heading->setHeading(true);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addSpacing(14);
    auto* text = new TextLabel(message, TextStyle::BodyMedium, this);
    text->setColorOf(TextLabel::onSurfaceVariant());
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(24);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    m_cancel = new Button(Button::Kind::Text, tr("Cancel"), this);
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_confirm = new Button(Button::Kind::Filled, confirmLabel, this);
    m_confirm->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The size hint widens the button for a long label: a hint of 90 gives 120, a hint of 150
    // stays 150.
    m_confirm->setFixedSize(std::max(120, m_confirm->sizeHint().width()), 48);
    actions->addWidget(m_confirm, 0, Qt::AlignVCenter);
    layout->addLayout(actions);
    connect(m_cancel, &Button::clicked, this, [this] { answer(false); });
    connect(m_confirm, &Button::clicked, this, [this] { answer(true); });
    // Needs both buttons and m_kind to be set already. The focus proxy hands focus given to the
    // dialog on to the same button.
    defaultButton()->setDefault(true);
    setFocusProxy(defaultButton());
}

Button* ConfirmDialog::defaultButton() const {
    return m_kind == ConfirmKind::Remove ? m_cancel : m_confirm;
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event) {
    // Enter that no button took (the focus elsewhere in the dialog) answers the default.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // Emitting the button's own signal takes the same path as a click. Repeats from a key held
        // down do not get here, so holding Enter cannot answer the question.
        emit defaultButton()->clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConfirmDialog::answer(bool yes) {
    // Without an overlay around the dialog the answer has no effect.
    if (Overlay* overlay = Overlay::of(this))
        overlay->close(yes);
}

} // namespace vorimo
