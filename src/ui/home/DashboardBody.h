#pragma once

#include "data/models/Dashboard.h"
#include "ui/home/HomePage.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace vorimo {

class FigureGrid;
class HomeHeader;
class ListRow;
class Router;

// The officer's dashboard as one scrolling page: the header with the group's cash, then, in a
// centred column, the quick actions, what needs an officer's attention, the books, the cash
// flow, the loans falling due, the merry-go-round and the latest savings. It follows the
// signed-in officer and the demo flag (built again on a change) and the group's penalty rate
// from the pick lists (only that row's text changes). Without a user it shows nothing.
class DashboardBody final : public HomePage {
    Q_OBJECT

public:
    // The "M-Pesa\nrequest" action: the dashboard's member picker.
    using RequestMpesa = std::function<void()>;

    DashboardBody(ProviderContainer& container, Router& router, Dashboard dashboard,
                  RequestMpesa requestMpesa, QWidget* parent = nullptr);

    const Dashboard& dashboard() const { return m_dashboard; }
    // Null while nobody is signed in.
    HomeHeader* header() const { return m_header; }
    QList<ListRow*> attentionRows() const { return m_attention; }
    FigureGrid* books() const { return m_books; }

    // The penalty rate shown: the group's from the pick lists, else 10 %.
    double penaltyRate() const { return m_penaltyRate; }

protected:
    QWidget* buildPage(const Me& me) override;
    void forget() override;

private:
    void showPenaltyRate();

    Router* m_router;
    Dashboard m_dashboard;
    RequestMpesa m_requestMpesa;
    double m_penaltyRate;

    HomeHeader* m_header = nullptr;
    QList<ListRow*> m_attention;
    QPointer<ListRow> m_penaltyRow;
    FigureGrid* m_books = nullptr;
};

} // namespace vorimo
