#pragma once

#include <functional>

class QWidget;

namespace vorimo {

// A page opened above the others (Router::pushPage) knows how to close itself: the views inside
// it close it through closeOwnPage, without knowing the router.

// Gives `page` the routine that closes it; the page keeps it for its lifetime.
void setPageCloser(QWidget* page, std::function<void()> close);

// Closes the pushed page that holds `context` (or is it); false when it is in none.
bool closeOwnPage(QWidget* context);

} // namespace vorimo
