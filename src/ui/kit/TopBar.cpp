/*
 * Lays out a back arrow, hidden at first, the title and a nested layout for actions in one row of
 * fixed height. The arrow's click leaves as backRequested, and the owner decides what going back
 * means. applyTheme() sets the title's font and the arrow's colour again on a theme change, while
 * the title's colour comes from a function handed to its label.
 */
#include "ui/kit/TopBar.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QHBoxLayout>

namespace vorimo {

TopBar::TopBar(const QString& title, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(64);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 8, 8);
    row->setSpacing(4);

    m_back = new IconButton(Icon::named("arrow_back"), this);
    m_back->setEdge(48);
    m_back->setAccessibleName(tr("Back"));
    m_back->hide();
    connect(m_back, &IconButton::clicked, this, &TopBar::backRequested);
    row->addWidget(m_back);

    m_title = new ElidedLabel(
        title, AppTheme::active().appBar.titleFont, [](const Theme& t) { return t.appBar.foreground; }, this);
    m_title->setHeading(true);
    // Ignored takes the title's length out of the width calculation: a long title is narrowed to
    // the space left instead of forcing the bar wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addSpacing(12);
    row->addWidget(m_title, 1);

    m_actions = new QHBoxLayout();
    m_actions->setSpacing(0);
    row->addLayout(m_actions);
    applyTheme();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &TopBar::applyTheme);
}

void TopBar::setTitle(const QString& title) {
    m_title->setText(title);
}

QString TopBar::title() const {
    return m_title->text();
}

void TopBar::setBackVisible(bool visible) {
    m_back->setVisible(visible);
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()))
        row->setContentsMargins(visible ? 4 : 8, 8, 8, 8);
}

bool TopBar::isBackVisible() const {
    // Asks for the arrow's own hidden flag, as isVisible() would be false while the bar or its
    // window is not shown.
    return !m_back->isHidden();
}

void TopBar::addAction(QWidget* action) {
    action->setParent(this);
    m_actions->addWidget(action);
}

void TopBar::applyTheme() {
    const Theme& t = AppTheme::active();
    m_title->setTextFont(t.appBar.titleFont);
    m_back->setIconColor(t.appBar.foreground);
}

} // namespace vorimo
