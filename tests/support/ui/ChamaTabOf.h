#pragma once

#include "support/WaitLimit.h"
#include "support/ui/RoutedWorld.h"

#include "ui/blocks/AsyncView.h"
#include "ui/money/ChamaTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"

namespace vorimo::test {

// The officer's merry-go-round tab of a routed world, once it shows its data; nullptr otherwise.
inline ChamaTab* chamaTabOf(RoutedWorld& w) {
    auto* screen = w.branch<MoneyScreen>(2);
    auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
    auto* tab = officer ? qobject_cast<ChamaTab*>(officer->page(2)) : nullptr;
    if (tab && !waitUntil([tab] { return tab->body()->showing() == AsyncViewBase::Showing::Data; }))
        return nullptr;
    return tab;
}

} // namespace vorimo::test
