/*
 * Shows a message in a dialog with one button that copies it and one that closes the dialog. The
 * label holds the text, and copy() reads it back from there. showLoginCreated() waits for the
 * dialog to finish and drops its result.
 */
#include "ui/sheets/LoginCreatedDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {

LoginCreatedDialog::LoginCreatedDialog(const QString& message, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    m_message = new TextLabel(message, TextStyle::BodyLarge, this);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Set after the interaction flags, since QLabel changes the focus policy itself when they are
    // set. Strong focus lets Tab reach the text, so it can be selected from the keyboard.
    m_message->setFocusPolicy(Qt::StrongFocus);
    m_message->setAccessibleName(message);
    layout->addWidget(m_message);
    layout->addSpacing(24);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch();
    m_copy = new Button(Button::Kind::Text, tr("Copy"), this);
    actions->addWidget(m_copy, 0, Qt::AlignVCenter);
    m_close = new Button(Button::Kind::Filled, tr("Close"), this);
    m_close->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // At least 120 wide: a hint of 90 gives 120, one of 150 stays 150, so a longer translation
    // keeps its room.
    m_close->setFixedSize(std::max(120, m_close->sizeHint().width()), 48);
    actions->addWidget(m_close, 0, Qt::AlignVCenter);
    layout->addLayout(actions);
    connect(m_copy, &Button::clicked, this, &LoginCreatedDialog::copy);
    connect(m_close, &Button::clicked, this, [this] {
        if (Overlay* overlay = Overlay::of(this))
            overlay->dismiss();
    });
}

void LoginCreatedDialog::copy() {
    // Copies the whole message, whatever part of it is selected.
    QGuiApplication::clipboard()->setText(m_message->text());
    showToast(this, tr("Copied."));
}

QCoro::Task<void> showLoginCreated(QWidget* context, QString message) {
    QCoro::Task<std::optional<std::any>> shown = showDialog(context, new LoginCreatedDialog(message));
    co_await std::move(shown);
}

} // namespace vorimo
