/*
 * Turns the signed-in user and the demo flag into a page, and replaces that page whole when either
 * changes. The subclass's constructor calls start(), which watches both; each new value goes
 * through rebuild(), which runs the subclass's forget() and buildPage() within one swap of the
 * content slot. The remaining methods are helpers for buildPage().
 */
#include "ui/home/HomePage.h"

#include "ui/kit/FocusKey.h"

#include "session/auth/SessionProviders.h"
#include "ui/blocks/Entrance.h"
#include "ui/blocks/QuickAction.h"
#include "ui/home/HomeLayout.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/ContentSlot.h"
#include "ui/state/ViewRef.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

HomePage::HomePage(ProviderContainer& container, QWidget* parent)
    : BuiltScrollArea(parent)
    , m_container(&container)
    , m_ref(new ViewRef(container, this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_page = ContentSlot(this);
}

// It reaches the pure virtual buildPage() and forget(), so this class's own constructor must not
// call it. A value reported before m_started is set is only stored, so the first page is built
// once, from both.
void HomePage::start() {
    m_ref->watch(meProvider, [this](const std::optional<Me>& me) {
        if (m_started && me == m_me)
            return;
        m_me = me;
        rebuild();
    });
    m_ref->watch(isDemoProvider, [this](bool demo) {
        if (m_started && demo == m_demo)
            return;
        m_demo = demo;
        rebuild();
    });
    m_started = true;
    rebuild();
}

void HomePage::rebuild() {
    if (!m_started)
        return;
    // The first build skips this, as there is no earlier page whose entrances could be settled.
    if (m_built)
        settleEntrances(this);
    // Begun before the page is built: the focus on the old page is kept, and so is the scroll place.
    ContentSlot::Swap swap(m_page, this);
    // The old page's pointers are dropped before buildPage() runs; clearing them afterwards would
    // wipe the ones it has just set.
    m_actions.clear();
    forget();
    QWidget* page = m_me ? buildPage(*m_me) : new QWidget();
    swap.put(page);
    m_built = true;
}

QVBoxLayout* HomePage::plainColumn(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QVBoxLayout* HomePage::addSections(QVBoxLayout* page, int maxWidth) {
    auto* sections = new CenteredColumn(maxWidth);
    QVBoxLayout* column = sections->column();
    column->setContentsMargins(HomeLayout::sectionMargins());
    page->addWidget(sections);
    page->addStretch(1);
    return column;
}

void HomePage::addQuickAction(QHBoxLayout* row, std::string_view icon, const QString& label,
                              const QColor& color, std::function<void()> onTap) {
    // The icon's name also makes the focus key, "folder" giving "quick:folder", so two actions on
    // one page should not share an icon.
    auto* action = new QuickAction(Icon::named(icon), label, color, std::move(onTap));
    // Found again after the reload that a sheet opened here brings.
    FocusKey::set(action, QStringLiteral("quick:") +
                              QString::fromUtf8(icon.data(), static_cast<qsizetype>(icon.size())));
    action->setSizePolicy(QSizePolicy::Ignored, action->sizePolicy().verticalPolicy());
    row->addWidget(action, 1);
    m_actions << action;
}

} // namespace vorimo
