#pragma once

#include "data/models/MemberProfile.h"
#include "data/models/Rules.h"
#include "session/state/AsyncValue.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"

#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vorimo {

class ElidedLabel;
class Router;
class ViewRef;

// One member's record for an officer ("/member/<id>"): who the member is, their figures, the
// quick actions (record savings, an M-Pesa request on the server, what they can borrow) and five
// tabs (savings, loans, repayments, fines, turns).
//
// One collapsing header: expanded it is the gradient header, kExpandedHeight high, under a bar
// that lets it show through; scrolled, the header collapses into the navy bar, kCollapsedHeight
// high, which takes the member's name once the header's own has gone. The bar carries the roles
// sheet for those allowed and a call for a member with a phone; the tab strip stays pinned under
// it. The actions follow the user's rights as they change.
//
// While the first load runs and after a failure the page shows an empty bar over the placeholder
// or the error; a reload keeps the last profile on screen, and a changed profile is rebuilt on
// the same tab and scroll position. Nothing is built before the record first shows; a tab's page
// is built when the tab is first selected (at once, also through tabs()) and the pinned strip when
// the strip first goes by.
class MemberDetailScreen final : public QWidget {
    Q_OBJECT

public:
    enum class Shown { Loading, Error, Profile };

    static constexpr int kExpandedHeight = 300;
    static constexpr int kCollapsedHeight = 56;
    // Where the header's content starts below its top, inside the header's own margin.
    static constexpr int kHeaderContentTop = 48;

    MemberDetailScreen(ProviderContainer& container, Router& router, qint64 memberId,
                       QWidget* parent = nullptr);

    qint64 memberId() const { return m_memberId; }
    Shown shown() const { return m_shown; }
    // Null unless a profile is shown.
    TabController* tabs() const { return m_tabs; }
    bool isStripPinned() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    // How far the header reaches down the page now: kExpandedHeight at the top, down to
    // kCollapsedHeight once scrolled; 0 without a profile.
    int headerExtent() const;
    // The bar's navy and title: 0 while the header shows, 1 once it has collapsed.
    qreal barOpacity() const;
    // Null without a profile.
    QWidget* bar() const { return m_bar; }
    QWidget* header() const { return m_header; }

    // The header's sub-line: number, grouped phone, "has app login", the roles held; " · " apart.
    static QString subLine(const Member& member);
    // The phone when it is not blank after trimming.
    static std::optional<QString> phoneOf(const Member& member);
    // "Can borrow\n" and the limit compact, or "No limit" when the group sets none.
    static QString canBorrowLabel(const Member& member, const QString& currency);
    // "Loan limit: twice Jane's savings, less what they owe.", stating the group's multiplier, or
    // "a multiple of" without one (no rules, or none set); for a member without a limit figure
    // (the group sets none), that there is no limit.
    static QString loanLimitMessage(const Member& member, const std::optional<Rules>& rules);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showValue(const AsyncValue<MemberProfile>& value);
    // Notes the tab and scroll position of the record shown, for the one built next.
    void keepPlace();
    void setBody(QWidget* body, Shown shown);
    QWidget* plainPage(QWidget* content);
    QWidget* profilePage(const MemberProfile& profile);
    QWidget* collapsingBar(const Member& member, QWidget* page);
    void fillBarActions(const Member& member);
    void fillQuickActions(const Member& member);
    void followRights();
    QWidget* tabPage(int index, const MemberProfile& profile);
    // The page of tab `index`, built and put in place the first time it is asked for.
    QWidget* ensureTabPage(int index);
    // The strip's copy under the bar, made the first time the strip goes by.
    PillTabs* pinnedStrip();
    void call(const QString& phone);
    void goBack();
    void placeOverlays();

    ProviderContainer& m_container;
    Router& m_router;
    qint64 m_memberId;
    ViewRef* m_ref = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_body;
    Shown m_shown = Shown::Loading;
    std::optional<MemberProfile> m_profile;
    std::optional<Rules> m_rules;
    QPointer<TabController> m_tabs;
    QPointer<QScrollArea> m_scroll;
    QPointer<PillTabs> m_strip;       // in the scrolled content
    QPointer<PillTabs> m_pinnedStrip; // under the bar, while the strip has gone by
    QPointer<QVBoxLayout> m_column;   // the scrolled content's column, holding the pages
    QList<QPointer<QWidget>> m_pages; // by tab; null until first selected
    QSet<int> m_enteredTabs;          // tabs whose page has been built, so its entrance played
    QPointer<QWidget> m_bar;
    QPointer<ElidedLabel> m_title;
    QPointer<QWidget> m_barActions;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_quick;
    int m_savedTab = 0;
    int m_savedScroll = 0;
    bool m_placed = false; // shown at least once
};

} // namespace vorimo
