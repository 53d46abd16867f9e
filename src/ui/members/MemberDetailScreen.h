#pragma once

#include "data/models/MemberProfile.h"
#include "data/models/Rules.h"
#include "session/state/AsyncValue.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vorimo {

class Router;
class ViewRef;

// One member's record for an officer ("/member/<id>"): who the member is, their figures, the
// quick actions (record savings, an M-Pesa request on the server, what they can borrow) and five
// tabs (savings, loans, repayments, fines, turns). The navy bar carries the member's name, the
// roles sheet for those allowed and a call for a member with a phone.
//
// While the first load runs and after a failure the page shows an empty bar over the placeholder
// or the error; a reload keeps the last profile on screen. The header scrolls away; the tab strip
// then stays pinned under the bar.
class MemberDetailScreen final : public QWidget {
    Q_OBJECT

public:
    enum class Shown { Loading, Error, Profile };

    MemberDetailScreen(ProviderContainer& container, Router& router, qint64 memberId,
                       QWidget* parent = nullptr);

    qint64 memberId() const { return m_memberId; }
    Shown shown() const { return m_shown; }
    // Null unless a profile is shown.
    TabController* tabs() const { return m_tabs; }
    bool isStripPinned() const;
    QScrollArea* scrollArea() const { return m_scroll; }

    // The header's sub-line: number, grouped phone, "has app login", the roles held; " · " apart.
    static QString subLine(const Member& member);
    // The phone when it is not blank after trimming.
    static std::optional<QString> phoneOf(const Member& member);
    // "Can borrow\n" and the limit compact, or "No limit" when the group sets none.
    static QString canBorrowLabel(const Member& member, const QString& currency);
    // "Loan limit: twice Jane's savings, less what they owe.", stating the group's multiplier;
    // for a member without a limit figure (the group sets none), that there is no limit.
    static QString loanLimitMessage(const Member& member, const std::optional<Rules>& rules);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValue(const AsyncValue<MemberProfile>& value);
    void setBody(QWidget* body, Shown shown);
    QWidget* plainPage(QWidget* content);
    QWidget* profilePage(const MemberProfile& profile);
    QWidget* navyBar(const Member& member);
    QWidget* quickActions(const Member& member);
    QWidget* tabPage(int index, const MemberProfile& profile);
    void call(const QString& phone);
    void goBack();
    void placePinnedStrip();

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
    QPointer<PillTabs> m_pinnedStrip; // over the viewport's top, while the strip has gone by
    int m_savedTab = 0;
};

} // namespace vorimo
