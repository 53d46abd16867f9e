#pragma once

#include "ui/routing/RouteMatch.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QStackedWidget;

namespace vorimo {

// The shell's five branches as an indexed stack: only the current branch shows, the others stay
// alive out of sight with their state. A branch's screen is built when the branch is first shown.
class NavigationShell final : public QWidget {
    Q_OBJECT

public:
    using BranchBuilder = std::function<QWidget*(const RouteMatch&)>;

    explicit NavigationShell(BranchBuilder builder, QWidget* parent = nullptr);

    int currentBranch() const { return m_current; }
    // The branch's location: the last one shown in it, else its path.
    QString location(int branch) const;
    QString currentLocation() const { return location(m_current); }
    // The branch's screen; null before it was first shown.
    QWidget* branchPage(int branch) const;
    bool isBuilt(int branch) const { return branchPage(branch) != nullptr; }

    // Shows the branch at a location of it. A screen already built keeps its state; it only hears
    // of a "tab" value that differs from the one it was last given.
    void showLocation(const RouteMatch& match);

signals:
    void branchChanged(int branch);

private:
    struct Branch {
        QString location;
        std::optional<QString> tab;
        QPointer<QWidget> page;
    };

    BranchBuilder m_builder;
    QStackedWidget* m_stack = nullptr;
    std::array<Branch, kBranchCount> m_branches;
    int m_current = -1; // none until the first location
};

} // namespace vorimo
