#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/routing/RouteTabTarget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace vorimo {

class Router;
class ViewRef;

// The "/money" branch: the officer's books (OfficerMoney) or the member's own money (MyMoney),
// following isOfficerProvider. The face is made anew for each new "tab" value of the location
// (an absent value and "" differ), so its tab is chosen afresh; the same value again keeps the
// tab the user chose.
class MoneyScreen final : public QWidget, public RouteTabTarget {
    Q_OBJECT

public:
    MoneyScreen(ProviderContainer& container, Router* router, const std::optional<QString>& tab,
                QWidget* parent = nullptr);

    void setRouteTab(const std::optional<QString>& tab) override;

    std::optional<QString> tab() const { return m_tab; }
    bool isOfficerFace() const { return m_officer; }
    // The OfficerMoney or MyMoney shown now.
    QWidget* face() const { return m_face; }

private:
    void rebuild();

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    ViewRef* m_ref = nullptr;
    std::optional<QString> m_tab;
    bool m_officer = false;
    QPointer<QWidget> m_face;
};

} // namespace vorimo
