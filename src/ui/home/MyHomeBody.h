#pragma once

#include "data/models/MySummary.h"
#include "ui/home/HomePage.h"

#include <QList>

namespace vorimo {

class HomeHeader;
class HomeNote;
class LoanTile;
class Router;

// The member's own home as one scrolling page: the header with the member's savings, the note
// about the device for anyone who cannot pay through M-Pesa here, the quick actions, the unpaid
// savings, the loans, the merry-go-round, the next meeting and the latest paid savings. Built
// again whenever the signed-in user or the demo flag changes; shows nothing without a user.
class MyHomeBody final : public HomePage {
    Q_OBJECT

public:
    MyHomeBody(ProviderContainer& container, Router& router, MySummary summary, QWidget* parent = nullptr);

    const MySummary& summary() const { return m_summary; }
    // Null while nobody is signed in, or for a section that is not shown.
    HomeHeader* header() const { return m_header; }
    HomeNote* deviceNote() const { return m_deviceNote; }
    HomeNote* unpaidCard() const { return m_unpaid; }
    HomeNote* noLoanCard() const { return m_noLoan; }
    QList<LoanTile*> loanTiles() const { return m_loans; }

protected:
    QWidget* buildPage(const Me& me) override;
    void forget() override;

private:
    Router* m_router;
    MySummary m_summary;

    HomeHeader* m_header = nullptr;
    HomeNote* m_deviceNote = nullptr;
    HomeNote* m_unpaid = nullptr;
    HomeNote* m_noLoan = nullptr;
    QList<LoanTile*> m_loans;
};

} // namespace vorimo
