#include "ui/sheets/ConfirmDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
                             QWidget* parent)
    : QWidget(parent) {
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
    m_confirm->setFixedSize(std::max(120, m_confirm->sizeHint().width()), 48);
    actions->addWidget(m_confirm, 0, Qt::AlignVCenter);
    layout->addLayout(actions);
    connect(m_cancel, &Button::clicked, this, [this] { answer(false); });
    connect(m_confirm, &Button::clicked, this, [this] { answer(true); });
}

void ConfirmDialog::answer(bool yes) {
    if (Overlay* overlay = Overlay::of(this))
        overlay->close(yes);
}

} // namespace vorimo
