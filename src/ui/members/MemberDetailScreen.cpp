#include "ui/members/MemberDetailScreen.h"

#include "data/models/Lookups.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/CollapsingHeader.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/members/MemberRecordBody.h"
#include "ui/routing/Router.h"
#include "ui/state/ViewRef.h"

#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// Reloads the profile; ends with its next result.
QCoro::Task<void> reloadMemberRecord(ProviderContainer* container, qint64 id) {
    container->refresh(memberProfileProvider(id));
    QCoro::Task<MemberProfile> next = container->future(memberProfileProvider(id));
    co_await std::move(next);
}

} // namespace

MemberDetailScreen::MemberDetailScreen(ProviderContainer& container, Router& router, qint64 memberId,
                                       QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_memberId(memberId) {
    setAccessibleName(QStringLiteral("Member"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_plainBar = new TopBar(QString());
    m_plainBar->setBackVisible(true);
    // The same key as the record's own Back: the focus goes from one to the other.
    FocusKey::set(m_plainBar->backButton(), QStringLiteral("member:back"));
    connect(m_plainBar, &TopBar::backRequested, this, [this] { goBack(); });
    layout->addWidget(m_plainBar);
    // A rebuilt record opens where the last one shown was, also after an error between them.
    m_body = new AsyncView<MemberProfile>([this](const MemberProfile& profile) {
        if (MemberRecordBody* shown = record())
            m_place = shown->place();
        // Built inside the view it is shown in, so that it is styled once.
        return new MemberRecordBody(m_container, this, profile, m_place, m_body);
    });
    ProviderContainer* shared = &container;
    m_body->setOnRefresh([shared, memberId] { return reloadMemberRecord(shared, memberId); });
    layout->addWidget(m_body, 1);

    m_ref = new ViewRef(container, this);
    m_ref->watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) {
        if (const Lookups* lookups = value.valueOrNull())
            m_rules = lookups->rules;
    });
    m_ref->watch(memberProfileProvider(memberId),
                 [this](const AsyncValue<MemberProfile>& value) { showValue(value); });
}

void MemberDetailScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    showValue(m_container.read(memberProfileProvider(m_memberId)));
}

void MemberDetailScreen::showValue(const AsyncValue<MemberProfile>& value) {
    // Nothing is built before the record first shows: a page built before it is in its window
    // is styled again, widget by widget, once it gets there.
    if (!m_placed)
        return;
    // The record brings its own bar; the placeholder and the error stand under the plain one.
    // Hidden with the focus on its Back, the bar would hand the focus on to whatever is next.
    FocusKeeper keep(m_plainBar, this);
    m_body->setValue(value);
    m_plainBar->setVisible(m_body->showing() != AsyncViewBase::Showing::Data);
}

MemberRecordBody* MemberDetailScreen::record() const {
    return m_body->showing() == AsyncViewBase::Showing::Data
               ? qobject_cast<MemberRecordBody*>(m_body->content())
               : nullptr;
}

TabController* MemberDetailScreen::tabs() const {
    MemberRecordBody* shown = record();
    return shown ? shown->tabs() : nullptr;
}

bool MemberDetailScreen::isStripPinned() const {
    MemberRecordBody* shown = record();
    return shown && shown->bar()->isPinned();
}

QScrollArea* MemberDetailScreen::scrollArea() const {
    MemberRecordBody* shown = record();
    return shown ? shown->scrollArea() : nullptr;
}

int MemberDetailScreen::headerExtent() const {
    MemberRecordBody* shown = record();
    return shown ? shown->bar()->extent() : 0;
}

qreal MemberDetailScreen::barOpacity() const {
    MemberRecordBody* shown = record();
    return shown ? shown->bar()->opacities().bar : 0;
}

QWidget* MemberDetailScreen::bar() const {
    MemberRecordBody* shown = record();
    return shown ? shown->bar() : nullptr;
}

QWidget* MemberDetailScreen::header() const {
    MemberRecordBody* shown = record();
    return shown ? shown->header() : nullptr;
}

void MemberDetailScreen::goBack() {
    // Reached by a link rather than from the list, there is nothing to go back to but the list.
    if (m_router.canPop())
        m_router.pop();
    else
        m_router.go(QStringLiteral("/members"));
}

} // namespace vorimo
