#pragma once

#include "data/models/MemberProfile.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vorimo {

class CollapsingHeader;
class MemberDetailScreen;
class MemberQuickActions;
class PillTabs;
class TabController;
class ViewRef;

// A member's record for one loaded profile: the collapsing header (the gradient with who the
// member is and their three figures, under the bar with the roles sheet for those allowed and a
// call for a member with a phone), the quick actions, and the five tabs under a strip that pins
// under the bar once it goes by. Only the selected tab's page is built with the record; the
// others when first selected, in their place for Tab. The actions follow the user's rights.
class MemberRecordBody final : public QWidget {
    Q_OBJECT

public:
    // Where the user was on the record shown before it: a rebuilt record opens on the same tab,
    // and a tab's cards enter only the first time the tab is shown.
    struct Place {
        int tab = 0;
        QSet<int> entered;
    };

    MemberRecordBody(ProviderContainer& container, MemberDetailScreen* screen, const MemberProfile& profile,
                     const Place& place, QWidget* parent = nullptr);

    Place place() const;
    TabController* tabs() const { return m_tabs; }
    QScrollArea* scrollArea() const { return m_scroll; }
    CollapsingHeader* bar() const { return m_bar; }
    QWidget* header() const { return m_header; }

private:
    QWidget* headerContent(const QString& currency);
    void fillBarActions();
    void followRights();
    // The page of tab `index`, built and put in place the first time it is asked for.
    QWidget* ensureTabPage(int index);
    // The strip's copy under the bar, made the first time the strip goes by.
    QWidget* pinnedStrip();

    ProviderContainer& m_container;
    QPointer<MemberDetailScreen> m_screen;
    MemberProfile m_profile;
    ViewRef* m_ref = nullptr;
    CollapsingHeader* m_bar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_header = nullptr;
    MemberQuickActions* m_quick = nullptr;
    TabController* m_tabs = nullptr;
    PillTabs* m_strip = nullptr;      // in the scrolled content
    QVBoxLayout* m_column = nullptr;  // the scrolled content's column, holding the pages
    QList<QPointer<QWidget>> m_pages; // by tab; null until first selected
    QSet<int> m_entered;              // tabs whose page has been built, so its entrance played
};

} // namespace vorimo
