#include "ui/group/GroupScreen.h"

#include "session/auth/SessionProviders.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/blocks/TabSwipe.h"
#include "ui/group/DocumentsTab.h"
#include "ui/group/MeetingsTab.h"
#include "ui/group/TabButton.h"
#include "ui/group/WelfareTab.h"
#include "ui/kit/TopBar.h"
#include "ui/state/ViewRef.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

const QStringList& tabKeys() {
    static const QStringList keys{QStringLiteral("meetings"), QStringLiteral("welfare"),
                                  QStringLiteral("documents")};
    return keys;
}

constexpr int kButtonMargin = 18;

} // namespace

int GroupScreen::tabOf(const std::optional<QString>& tab) {
    const qsizetype found = tabKeys().indexOf(tab.value_or(QString()));
    return std::clamp(static_cast<int>(std::max<qsizetype>(found, 0)), 0, 2);
}

GroupScreen::GroupScreen(ProviderContainer& container, const std::optional<QString>& tab, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    setObjectName(QStringLiteral("groupScreen"));
    m_ref = new ViewRef(container, this);
    m_tabs = new TabController(3, this, tabOf(tab));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new TopBar(QStringLiteral("Group"), this);
    layout->addWidget(m_topBar);
    m_tabBar = new PillTabs(
        {QStringLiteral("Meetings"), QStringLiteral("Welfare"), QStringLiteral("Documents")}, m_tabs, this);
    layout->addWidget(m_tabBar);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(new MeetingsTab(container));
    m_stack->addWidget(new QWidget());
    m_stack->addWidget(new DocumentsTab(container));
    layout->addWidget(m_stack, 1);
    m_stack->setCurrentIndex(m_tabs->currentIndex());
    connect(m_tabs, &TabController::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    TabSwipe::attach(m_stack, m_tabs);

    m_ref->watch(isOfficerProvider, [this](bool officer) { setWelfareView(officer); });

    m_button = new TabButton(container, m_tabs, this);
    m_button->raise();
    // The label, and with it the width, follows the tab.
    connect(m_tabs, &TabController::currentChanged, this, [this] { placeButton(); });
    placeButton();
}

QWidget* GroupScreen::tabView(int tab) const {
    return m_stack->widget(tab);
}

void GroupScreen::setRouteTab(const std::optional<QString>& tab) {
    m_tabs->setCurrentIndex(tabOf(tab));
}

void GroupScreen::setWelfareView(bool officer) {
    if (m_officerView == officer)
        return;
    m_officerView = officer;
    QWidget* old = m_stack->widget(Welfare);
    auto* view = new WelfareTab(m_container, officer);
    m_stack->insertWidget(Welfare, view);
    m_stack->removeWidget(old);
    old->deleteLater();
    m_welfare = view;
    m_stack->setCurrentIndex(m_tabs->currentIndex());
}

void GroupScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

void GroupScreen::placeButton() {
    if (!m_button)
        return;
    const QSize size = m_button->sizeHint();
    m_button->setGeometry(width() - size.width() - kButtonMargin, height() - size.height() - kButtonMargin,
                          size.width(), size.height());
    m_button->raise();
}

} // namespace vorimo
