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
    column->setSpacing(4);
    column->addWidget(ReconLabels::bold(QStringLiteral("Exchange file"), body));
    column->addWidget(ReconLabels::muted(kText, body));
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    m_export = new Button(Button::Kind::Outlined, QStringLiteral("Export"), Icon::named("share"), body);
    m_import = new Button(Button::Kind::Outlined, QStringLiteral("Import"), Icon::named("file_open"), body);
    buttons->addWidget(m_export, 1);
    buttons->addWidget(m_import, 1);
    column->addLayout(buttons);
    auto* card = new AppCard(body, QMargins(18, 18, 18, 18), {}, std::nullopt, this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    connect(m_export, &Button::clicked, this, &ExchangeCard::exportRequested);
    connect(m_import, &Button::clicked, this, &ExchangeCard::importRequested);
}

void ExchangeCard::setActionsEnabled(bool enabled) {
    for (Button* button : {m_export, m_import})
        button->setOffered(enabled);
}

} // namespace vorimo
