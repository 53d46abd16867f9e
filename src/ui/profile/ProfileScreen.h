#pragma once

#include "data/models/Rules.h"
#include "session/state/ProviderContainer.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vorimo {

class Router;
class ScrollColumn;
class SegmentedButton;
class ViewRef;

// The signed-in user's profile ("/profile", the fifth branch): who is signed in and where, the
// group's rules and interest rates (with their sheets for those who may edit them), the colour
// theme, and the account actions (users and roles, the tour, the password, recon and sync,
// refreshing one's access, signing out). It keeps nothing of its own: every change of the user,
// the settings, the demo flag or the pick lists rebuilds it.
//
// The rules sections show only while the rules are at hand: from the last successful load of
// the pick lists, kept while they reload or fail again; never a spinner or an error for them.
class ProfileScreen final : public QWidget {
    Q_OBJECT

public:
    ProfileScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // The rules shown now; none while they were never loaded.
    const std::optional<Rules>& shownRules() const { return m_rules; }
    SegmentedButton* themeChoice() const { return m_theme; }
    bool isRefreshing() const { return m_refreshing; }
    bool isSigningOut() const { return m_signingOut; }

    // The rows' actions, as a tap runs them.
    void refreshAccess();
    void signOut();
    void chooseTheme(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void buildContent(QVBoxLayout* column);

    static QCoro::Task<void> runRefresh(QPointer<ProfileScreen> self, ProviderContainer* container);
    static QCoro::Task<void> runSignOut(QPointer<ProfileScreen> self, ProviderContainer* container, bool demo,
                                        bool local);
    static QCoro::Task<void> runTheme(QPointer<ProfileScreen> self, ProviderContainer* container, int index);

    ProviderContainer& m_container;
    Router& m_router;
    ViewRef* m_ref = nullptr;
    ScrollColumn* m_scroll = nullptr;
    SegmentedButton* m_theme = nullptr;
    std::optional<Rules> m_rules;
    bool m_rebuildQueued = false;
    bool m_visited = false; // shown once: its entrance has played
    bool m_refreshing = false;
    bool m_signingOut = false;
};

} // namespace vorimo
