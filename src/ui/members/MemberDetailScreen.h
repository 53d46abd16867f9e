#pragma once

#include "data/models/MemberProfile.h"
#include "data/models/Rules.h"
#include "session/state/ProviderContainer.h"
#include "ui/members/MemberRecordBody.h"

#include <QScrollArea>
#include <QWidget>

#include <optional>

namespace vorimo {

class Router;
class TabController;
class TopBar;
class ViewRef;
template <class T> class AsyncView;

// One member's record for an officer ("/member/<id>"): who the member is, their figures, the
// quick actions (record savings, an M-Pesa request on the server, what they can borrow) and five
// tabs (savings, loans, repayments, fines, turns); see MemberRecordBody.
//
// One collapsing header: expanded it is the gradient header, kExpandedHeight high, under a bar
// that lets it show through; scrolled, the header collapses into the navy bar, kCollapsedHeight
// high, which takes the member's name once the header's own has gone.
//
// The body follows the profile (AsyncView): while the first load runs and after a failure the page
// shows an empty bar over the placeholder or the error; a reload keeps the last profile on
// screen, and a changed profile is rebuilt on the same tab, at the same row. Nothing is built
// before the record first shows; a tab's page is built when the tab is first selected (at once,
// also through tabs()) and the pinned strip when the strip first goes by.
class MemberDetailScreen final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kExpandedHeight = 300;
    static constexpr int kCollapsedHeight = 56;
    // Where the header's content starts below its top, inside the header's own margin.
    static constexpr int kHeaderContentTop = 48;

    MemberDetailScreen(ProviderContainer& container, Router& router, qint64 memberId,
                       QWidget* parent = nullptr);

    qint64 memberId() const { return m_memberId; }
    Router& router() const { return m_router; }
    AsyncView<MemberProfile>* body() const { return m_body; }
    // The record shown; null unless a profile is shown.
    MemberRecordBody* record() const;
    // Null unless a profile is shown.
    TabController* tabs() const;
    bool isStripPinned() const;
    QScrollArea* scrollArea() const;
    // How far the header reaches down the page now: kExpandedHeight at the top, down to
    // kCollapsedHeight once scrolled; 0 without a profile.
    int headerExtent() const;
    // The bar's navy and title: 0 while the header shows, 1 once it has collapsed.
    qreal barOpacity() const;
    // Null without a profile.
    QWidget* bar() const;
    QWidget* header() const;

    // The group's rules the limit toast states: the last ones delivered, kept through a reload or
    // failure.
    const std::optional<Rules>& rules() const { return m_rules; }
    // Back to where the record was opened from, else to the list.
    void goBack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showValue(const AsyncValue<MemberProfile>& value);

    ProviderContainer& m_container;
    Router& m_router;
    qint64 m_memberId;
    ViewRef* m_ref = nullptr;
    TopBar* m_plainBar = nullptr; // over the placeholder and the error
    AsyncView<MemberProfile>* m_body = nullptr;
    std::optional<Rules> m_rules;
    MemberRecordBody::Place m_place; // of the last record shown
    bool m_placed = false;           // shown at least once
};

} // namespace vorimo
