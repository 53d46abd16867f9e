#include "ui/routing/PageKind.h"

#include "ui/theme/Motion.h"

#include <QEasingCurve>

namespace vorimo {

PageKind pageKindOf(RouteId route) {
    switch (route) {
    case RouteId::Splash:
        return PageKind::Instant;
    case RouteId::Login:
    case RouteId::Platform:
        return PageKind::Fade;
    case RouteId::ChangePassword:
        return PageKind::Modal;
    default:
        return PageKind::Default;
    }
}

void playPageEntrance(QWidget* page, PageKind kind) {
    switch (kind) {
    case PageKind::Instant:
        return;
    case PageKind::Fade:
        Motion::fade(page, 0.0, 1.0, 450, 0, Motion::easeOut());
        return;
    case PageKind::Modal:
        Motion::fade(page, 0.0, 1.0, 380, 0, QEasingCurve::OutCubic);
        Motion::slideUp(page, 0.12, 380, 0, QEasingCurve::OutCubic);
        return;
    case PageKind::Default:
        Motion::fade(page, 0.0, 1.0, 300, 0, Motion::easeOut());
        Motion::slideUp(page, 0.03, 300, 0, Motion::easeOut());
        return;
    }
}

} // namespace vorimo
