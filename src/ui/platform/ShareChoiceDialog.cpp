/*
 * Lays out the share question and turns its buttons into an outcome of the surrounding overlay.
 * Save and Open go through choose(), which closes the overlay with the choice as its result, while
 * Cancel dismisses it without one. The overlay is looked up at the click, so the widget can be
 * built before it is placed in one; with no overlay around it, a click does nothing.
 */
#include "ui/platform/ShareChoiceDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

ShareChoiceDialog::ShareChoiceDialog(const QString& title, const QString& fileName, bool canOpen,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(0);
    auto* heading = new TextLabel(title, TextStyle::HeadlineSmall, this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addSpacing(8);
    auto* name = new TextLabel(fileName, TextStyle::BodyMedium, this);
    name->setColorOf(TextLabel::onSurfaceVariant());
    name->setWordWrap(true);
    layout->addWidget(name);
    layout->addSpacing(20);
    m_save = new Button(Button::Kind::Filled, tr("Save as…"), Icon::named("save_alt"), this);
    layout->addWidget(m_save);
    connect(m_save, &Button::clicked, this, [this] { choose(DesktopFileSharer::Choice::Save); });
    // When opening is not offered the button is never made, and m_open keeps its null default.
    if (canOpen) {
        layout->addSpacing(10);
        m_open = new Button(Button::Kind::Outlined, tr("Open with the default app"),
                            Icon::named("open_in_new"), this);
        layout->addWidget(m_open);
        connect(m_open, &Button::clicked, this, [this] { choose(DesktopFileSharer::Choice::Open); });
    }
    layout->addSpacing(8);
    auto* actions = new QHBoxLayout;
    // The stretch takes the spare width and pushes Cancel to the trailing edge.
    actions->addStretch();
    auto* cancel = new Button(Button::Kind::Text, tr("Cancel"), this);
    actions->addWidget(cancel);
    layout->addLayout(actions);
    connect(cancel, &Button::clicked, this, [this] {
        if (Overlay* overlay = Overlay::of(this))
            overlay->dismiss();
    });
}

void ShareChoiceDialog::choose(DesktopFileSharer::Choice choice) {
    if (Overlay* overlay = Overlay::of(this))
        overlay->close(choice);
}

} // namespace vorimo
