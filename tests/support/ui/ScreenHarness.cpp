/*
 * Runs a screen inside a real app frame over a test session and acts on it as a user would. The
 * constructor builds the session first and the frame second, and the destructor takes them down in
 * the opposite order. Lookups, taps and keys are confined to the top overlay while one is open,
 * otherwise to the page area. Actions end by pumping the event loop a few turns, so a test can
 * check the outcome right after the call.
 */
#include "support/ui/ScreenHarness.h"

#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/Toast.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

namespace vorimo::test {
namespace {

// Tries the name a screen reader would get, then the text of a label or button, then the plain
// accessibleName property. An empty accessible name falls through to the next source, so the
// result is empty only when the last source tried is empty too.
QString nameOf(QWidget* widget) {
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget)) {
        const QString name = face->text(QAccessible::Name);
        if (!name.isEmpty())
            return name;
    }
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    return widget->accessibleName();
}

} // namespace

ScreenHarness::ScreenHarness(HarnessOptions options)
    : m_options(std::move(options)) {
    prepareViews(m_options.brightness);
    if (m_options.motion) {
        m_driver = std::make_unique<SteppedAnimationDriver>();
        Motion::setEnabled(true);
    }
    // The overrides are moved out here, so m_options.overrides must not be read afterwards. The
    // tours flag is passed negated.
    m_world = std::make_unique<SessionFixture>(std::move(m_options.overrides), !m_options.tours);
    // Added before any sign-in, so that signInLocal() can work on this group.
    if (m_options.group)
        m_world->groups->add(m_options.group->storePtr());
    m_frame = std::make_unique<AppFrame>();
    m_frame->resize(m_options.size);
    // The frame is the connection's context, so the connection ends with the frame. The log keeps
    // toasts that have since left the screen, which visibleToast() no longer reports.
    QObject::connect(m_frame->toastHost(), &ToastHost::toastShown, m_frame.get(),
                     [this](const QString& message, bool error) {
                         m_toasts.append({message, error});
                     });
}

ScreenHarness::~ScreenHarness() {
    // The frame goes first: its views hold subscriptions on the container.
    m_frame.reset();
    // Runs the deletions the frame's end has queued while the container still exists.
    settle();
    m_world.reset();
    m_driver.reset();
    // Motion is a global switch, so it is turned off here for whatever test comes next.
    Motion::setEnabled(false);
}

void ScreenHarness::setPage(QWidget* page) {
    m_frame->setPage(page);
    settle(2);
}

bool ScreenHarness::show() {
    m_frame->show();
    QApplication::setActiveWindow(m_frame.get());
    const bool active = QTest::qWaitForWindowActive(m_frame.get(), waitLimitMs());
    if (!active)
        qWarning("the frame did not become the active window");
    settle(2);
    return active;
}

void ScreenHarness::step(int ms) {
    if (m_driver)
        m_driver->step(ms);
    QCoreApplication::processEvents();
}

// Repeats because work handled in one turn can queue more for the next. It does not wait for time
// to pass: a result that arrives after the last turn is missed, and needs waitUntil() instead.
void ScreenHarness::settle(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents();
        // deleteLater() waits for a return to the event loop, which a test never makes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool ScreenHarness::signInDemo(bool member) {
    m_world->restored();
    // Blocks until the sign-in has finished. Success needs both an ok result and a session that is
    // still there once the queued work has run.
    const bool ok = await(m_world->auth().signInDemo(member)).ok();
    settle();
    return ok && m_world->signedIn();
}

bool ScreenHarness::signInLocal(const QString& tenant, const QString& userName, const QString& password) {
    m_world->restored();
    const bool ok = await(m_world->auth().signInLocal(tenant, userName, password)).ok();
    settle();
    return ok && m_world->signedIn();
}

bool ScreenHarness::signIn(const QString& login, const QString& password) {
    m_world->restored();
    const bool ok = await(m_world->auth().signIn(login, password)).ok();
    settle();
    return ok && m_world->signedIn();
}

bool ScreenHarness::signInOnServer(const Json& me, const QString& token, const QString& login) {
    // The test:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function.
    const bool ok = test::signInOnServer(*m_world, me, token, login);
    settle();
    return ok && m_world->signedIn();
}

bool ScreenHarness::signOut() {
    const bool ok = await(m_world->auth().signOut()).ok();
    settle();
    return ok && !m_world->signedIn();
}

QWidget* ScreenHarness::scope() const {
    if (Overlay* overlay = topOverlay())
        return overlay->panel();
    return m_frame->pages();
}

QWidget* ScreenHarness::find(const QString& name) const {
    QWidget* root = scope();
    // isVisible() also requires visible ancestors, so nothing is found before show() or on a
    // hidden page. Among widgets with the same name the first in findChildren() order wins.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() && nameOf(widget) == name)
            return widget;
    }
    return nullptr;
}

QStringList ScreenHarness::names() const {
    QStringList list;
    for (QWidget* widget : scope()->findChildren<QWidget*>()) {
        const QString name = widget->isVisible() ? nameOf(widget) : QString();
        if (!name.isEmpty())
            list << name;
    }
    return list;
}

bool ScreenHarness::tap(const QString& name) {
    QWidget* widget = find(name);
    if (!widget)
        return false;
    // The click is sent straight to the found widget, so true means that it was delivered, not
    // that the widget reacted.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle(2);
    return true;
}

QAccessible::Role ScreenHarness::roleOf(const QWidget* widget) const {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    return face ? face->role() : QAccessible::NoRole;
}

std::optional<ToastRecord> ScreenHarness::lastToast() const {
    if (m_toasts.isEmpty())
        return std::nullopt;
    return m_toasts.last();
}

std::optional<ToastRecord> ScreenHarness::visibleToast() const {
    const Toast* toast = m_frame->toastHost()->current();
    if (!toast || !toast->isVisible())
        return std::nullopt;
    return ToastRecord{toast->message(), toast->isError()};
}

QWidget* ScreenHarness::keyTarget() const {
    if (QApplication::activeWindow() != m_frame.get())
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    // With an overlay open, focus outside it gives nullptr, which keeps pressEscape() waiting.
    // Without one, the frame itself stands in when no widget has focus.
    if (Overlay* overlay = topOverlay())
        return focus && (focus == overlay || overlay->isAncestorOf(focus)) ? focus : nullptr;
    return focus ? focus : m_frame.get();
}

bool ScreenHarness::pressEscape() {
    // A key sent before focus is in the top overlay goes to the page below it, where the modal
    // host swallows it (and only then moves focus up): the Escape would be lost.
    QWidget* target = nullptr;
    // The lambda stores the widget that ended the wait, so the key goes to exactly the target that
    // passed the check.
    if (!waitUntil([&] { return (target = keyTarget()) != nullptr; })) {
        const QWidget* focus = QApplication::focusWidget();
        qWarning("Escape not pressed: the frame is %s, focus is on %s, %lld overlays are open",
                 QApplication::activeWindow() == m_frame.get() ? "active" : "not active",
                 focus ? focus->metaObject()->className() : "nothing",
                 static_cast<long long>(overlays().size()));
        return false;
    }
    QTest::keyClick(target, Qt::Key_Escape);
    settle(2);
    return true;
}

void ScreenHarness::tapScrim() {
    Overlay* overlay = topOverlay();
    if (!overlay)
        return;
    // The top-left corner lies outside every panel: sheets sit at the bottom, dialogs in the centre.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    settle(2);
}

void ScreenHarness::dragTopSheet(int dy) {
    Overlay* overlay = topOverlay();
    if (!overlay)
        return;
    QWidget* panel = overlay->panel();
    // The handle band takes no press of its own: the drag starts there.
    const QPoint start(panel->width() / 2, OverlayPanel::kHandleBand / 2);
    QTest::mousePress(panel, Qt::LeftButton, {}, start);
    // Global positions from where the press was: the panel moves under the pointer while dragged.
    const QPointF origin = panel->mapToGlobal(QPointF(start));
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // With dy = 100 the moves land 12.5, 25, 37.5 and so on up to 100 pixels below the press;
        // qreal keeps the halves that integer division would drop.
        const QPointF global = origin + QPointF(0, qreal(dy) * i / steps);
        QMouseEvent move(QEvent::MouseMove, panel->mapFromGlobal(global), global, Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
    }
    const QPointF end = origin + QPointF(0, dy);
    // The release repeats the last move's position, so it adds no travel. The left button is named
    // as the cause but is no longer among those held.
    QMouseEvent release(QEvent::MouseButtonRelease, panel->mapFromGlobal(end), end, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &release);
    settle(2);
}

QString ScreenHarness::screenshot(const QString& name) {
    return saveScreenshot(*m_frame, name, m_frame->size());
}

QStringList ScreenHarness::screenshots(const QString& name, const std::function<bool()>& drawn) {
    // Answers four paths, one for each look, with an empty one where `drawn` never held; the
    // frame's theme and size are put back afterwards.
    return screenshotsInEachLook(*m_frame, name, drawn);
}

} // namespace vorimo::test
