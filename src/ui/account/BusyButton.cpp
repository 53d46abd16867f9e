/*
 * Derives the button's look from two inputs, the busy flag and the action; each setter stores its
 * value and calls refresh(), so they may be called in either order.
 */
#include "ui/account/BusyButton.h"

#include "ui/kit/Button.h"

#include <QVBoxLayout>

namespace vorimo {

BusyButton::BusyButton(const QString& label, std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent)
    , m_onPressed(std::move(onPressed)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new Button(Button::Kind::Filled, label, this);
    m_button->setMinimumHeight(56);
    layout->addWidget(m_button);
    connect(m_button, &Button::clicked, this, [this] {
        // Repeats the condition of refresh() at the moment of the click, so an empty action is
        // never called, which would throw.
        if (m_busy || !m_onPressed)
            return;
        m_onPressed();
    });
    refresh();
}

void BusyButton::setBusy(bool busy) {
    m_busy = busy;
    refresh();
}

void BusyButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    refresh();
}

void BusyButton::refresh() {
    m_button->setBusy(m_busy);
    m_button->setEnabled(!m_busy && m_onPressed != nullptr);
}

} // namespace vorimo
