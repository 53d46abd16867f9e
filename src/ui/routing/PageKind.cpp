#include "ui/routing/PageKind.h"

#include "ui/theme/Motion.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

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

namespace {

// A page that entered through its effect draws directly again once the entrance is over: left on
// the page, the effect keeps parts of it (everything but widgets that repaint themselves) from
// reaching the window after a first frame drawn through it.
void dropEffectAfter(QWidget* page, QAbstractAnimation* last) {
    const QPointer<QWidget> target = page;
    const auto drop = [target] {
        if (target)
            target->setGraphicsEffect(nullptr);
    };
    if (!last || last->state() == QAbstractAnimation::Stopped)
        drop();
    else
        QObject::connect(last, &QAbstractAnimation::finished, page, drop);
}

} // namespace

void playPageEntrance(QWidget* page, PageKind kind) {
    switch (kind) {
    case PageKind::Instant:
        return;
    case PageKind::Fade:
        dropEffectAfter(page, Motion::fade(page, 0.0, 1.0, 450, 0, Motion::easeOut()));
        return;
    case PageKind::Modal:
        Motion::fade(page, 0.0, 1.0, 380, 0, QEasingCurve::OutCubic);
        dropEffectAfter(page, Motion::slideUp(page, 0.12, 380, 0, QEasingCurve::OutCubic));
        return;
    case PageKind::Default:
        Motion::fade(page, 0.0, 1.0, 300, 0, Motion::easeOut());
        dropEffectAfter(page, Motion::slideUp(page, 0.03, 300, 0, Motion::easeOut()));
        return;
    }
}

} // namespace vorimo
