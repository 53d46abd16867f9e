#pragma once

#include "session/state/ProviderContainer.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class IconButton;
class NavDestination;
class TextLabel;

// The whole application for a platform administrator ("/platform"): the wordmark with "Sign out"
// (which asks nothing), "Platform console · " and the user's name under it, and three tabs,
// Overview, Groups and Settings, chosen in a bottom bar. Only the tab shown exists: leaving one
// drops it and its data, and coming back loads it again. Each build starts on Overview.
class PlatformScreen final : public QWidget {
    Q_OBJECT

public:
    PlatformScreen(ProviderContainer& container, QWidget* parent = nullptr);

    static inline const QStringList kTabs = {QStringLiteral("Overview"), QStringLiteral("Groups"),
                                             QStringLiteral("Settings")};

    int currentTab() const { return m_tab; }
    void showTab(int index);
    // The view of the tab shown.
    QWidget* tabView() const { return m_view; }
    IconButton* signOutButton() const { return m_signOut; }
    TextLabel* strip() const { return m_strip; }
    QList<NavDestination*> destinations() const { return m_destinations; }

private:
    void updateStrip();

    ProviderContainer& m_container;
    IconButton* m_signOut = nullptr;
    TextLabel* m_strip = nullptr;
    QVBoxLayout* m_page = nullptr;
    QWidget* m_view = nullptr;
    QList<NavDestination*> m_destinations;
    int m_tab = -1;
    Subscription m_meSubscription;
};

} // namespace vorimo
