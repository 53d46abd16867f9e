#pragma once

#include <QString>

namespace vorimo {

class ViewRef;

// `amount` in the signed-in group's currency. The currency is read, not watched: the text
// follows a change of currency on the view's next update.
QString money(const ViewRef& ref, double amount);

} // namespace vorimo
