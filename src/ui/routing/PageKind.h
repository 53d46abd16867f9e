#pragma once

#include "ui/routing/RouteMatch.h"

class QWidget;

namespace vorimo {

// How a page enters the root stack.
enum class PageKind {
    Instant, // "/splash": no transition
    Fade,    // "/login", "/platform": fades in over 450 ms, ease-out
    Modal,   // "/change-password": rises from 12 % of its height below while fading in, 380 ms
    Default, // every other page: the theme's fade-forwards transition
};

PageKind pageKindOf(RouteId route);

// Starts the page's entrance (nothing with motion off, or for an instant page).
void playPageEntrance(QWidget* page, PageKind kind);

} // namespace vorimo
