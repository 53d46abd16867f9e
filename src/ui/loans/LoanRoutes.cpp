/*
 * Gives the router a factory for the loan page; it keeps the addresses of router and container, so
 * both must outlive it.
 */
#include "ui/loans/LoanRoutes.h"

#include "ui/loans/LoanDetailScreen.h"
#include "ui/routing/Router.h"

namespace vorimo {

void registerLoanRoutes(Router& router, ProviderContainer& container) {
    Router* r = &router;
    ProviderContainer* c = &container;
    // A match without an id opens the page for loan 0.
    router.setScreen(RouteId::LoanDetail,
                     [r, c](const RouteMatch& m) { return new LoanDetailScreen(*c, r, m.id.value_or(0)); });
}

} // namespace vorimo
