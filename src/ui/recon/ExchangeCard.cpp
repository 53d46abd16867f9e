/*
 * Lays out a heading stop and two equally wide buttons inside an AppCard. The card does no
 * exchange work itself: a click leaves as a signal, and the owner switches the buttons through
 * setActionsEnabled().
 */
#include "ui/recon/ExchangeCard.h"

#include "ui/kit/Button.h"
#include "ui/recon/ReconLabels.h"
#include "ui/theme/Icon.h"
#include "ui/views/AppCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

ExchangeCard::ExchangeCard(QWidget* parent)
    : QWidget(parent) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Title and text one stop; the buttons stand the stop's room in, under its text.
    const int room = ReconLabels::kRoom;
    const ReconLabels::Heading heading = ReconLabels::heading(QStringLiteral("Exchange file"), kText, body);
    heading.title->setContentsMargins(0, 0, 0, 2);
    column->addWidget(heading.stop);
    // The stop's room already lies under its text, so only the rest of the 12 is added; the
    // buttons' top margin is 0 for the same reason.
    column->addSpacing(12 - room);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(room, 0, room, room);
    buttons->setSpacing(10);
    m_export = new Button(Button::Kind::Outlined, QStringLiteral("Export"), Icon::named("share"), body);
    m_import = new Button(Button::Kind::Outlined, QStringLiteral("Import"), Icon::named("file_open"), body);
    buttons->addWidget(m_export, 1);
    buttons->addWidget(m_import, 1);
    column->addLayout(buttons);
    auto* card =
        new AppCard(body, QMargins(18 - room, 18 - room, 18 - room, 18 - room), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    connect(m_export, &Button::clicked, this, &ExchangeCard::exportRequested);
    connect(m_import, &Button::clicked, this, &ExchangeCard::importRequested);
}

void ExchangeCard::setActionsEnabled(bool enabled) {
    // Uses setOffered() and not setEnabled(), because Qt takes the focus away from a widget that
    // is disabled.
    for (Button* button : {m_export, m_import})
        button->setOffered(enabled);
}

} // namespace vorimo
