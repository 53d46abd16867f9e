/*
 * Wraps one button under a top margin and passes its clicks on as pressed(); the busy state lives
 * in the inner button alone.
 */
#include "ui/sheets/SaveButton.h"

#include "ui/kit/Button.h"

#include <QVBoxLayout>

namespace vorimo {

SaveButton::SaveButton(const QString& label, const Icon& icon, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 22, 0, 0);
    m_button = new Button(Button::Kind::Filled, label, icon, this);
    layout->addWidget(m_button);
    // Focus given to this wrapper lands on the button.
    setFocusProxy(m_button);
    connect(m_button, &Button::clicked, this, [this] {
        if (!isBusy())
            emit pressed();
    });
}

bool SaveButton::isBusy() const {
    return m_button->isBusy();
}

void SaveButton::setBusy(bool busy) {
    m_button->setBusy(busy);
}

} // namespace vorimo
