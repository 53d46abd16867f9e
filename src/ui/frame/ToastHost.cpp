#include "ui/frame/ToastHost.h"

#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/Toast.h"
#include "ui/kit/AnnouncementQueue.h"
#include "ui/theme/Motion.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>

namespace vorimo {
namespace {

constexpr int kSideMargin = 16;
constexpr int kBottomMargin = 16;
constexpr int kTopMargin = 16;
// Between the toast and the panel or the focus it keeps clear of.
constexpr int kPanelGap = 12;

} // namespace

ToastHost::ToastHost(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ToastHost::expire);
    // A toast is heard once the events after it are quiet: it shows its full time from then, so
    // that a reader still finds it when it gets there.
    connect(&AnnouncementQueue::instance(), &AnnouncementQueue::announced, this, [this](QWidget* message) {
        if (message && message == m_current.data() && m_timer->isActive()) {
            m_announced = true;
            m_timer->start(m_waiting.empty() ? m_displayMs : turnTime());
        }
    });
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_current)
            return;
        followFocus();
        place();
    });
}

ToastHost* ToastHost::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<ToastHost*>(const_cast<QWidget*>(w)))
            return host;
        if (auto* host = w->findChild<ToastHost*>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* host = top->findChild<ToastHost*>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    return nullptr;
}

void ToastHost::showToast(const QString& message, bool error) {
    if (!m_current) {
        show(message, error);
        return;
    }
    m_waiting.push_back(Waiting{message, error});
    // The one shown keeps its place only for its turn once heard: what comes next is not held
    // back for the whole display time.
    if (m_announced && m_timer->isActive() && m_timer->remainingTime() > turnTime())
        m_timer->start(turnTime());
}

int ToastHost::turnTime() const {
    return std::min(kTurnMs, m_displayMs);
}

void ToastHost::showNext() {
    if (m_current || m_waiting.empty())
        return;
    const Waiting next = m_waiting.front();
    m_waiting.pop_front();
    show(next.message, next.error);
}

void ToastHost::show(const QString& message, bool error) {
    auto* toast = new Toast(message, error, this);
    m_current = toast;
    m_announced = false;
    followFocus();
    place();
    toast->show();
    Motion::fade(toast, 0.0, 1.0, 150, 0, Motion::easeOut());
    Motion::slideUp(toast, 0.25, 250, 0, QEasingCurve::OutCubic);
    m_timer->start(m_displayMs);
    // Screen readers announce it; it never takes focus.
    toast->announce();
    emit toastShown(message, error);
}

void ToastHost::hideCurrent() {
    m_timer->stop();
    if (Toast* toast = m_current) {
        m_current = nullptr;
        toast->hide();
        toast->deleteLater();
    }
    followFocus();
    showNext();
}

void ToastHost::expire() {
    Toast* toast = m_current;
    if (!toast)
        return;
    m_current = nullptr;
    followFocus();
    if (!m_waiting.empty()) {
        // The next one takes the place at once: no two toasts on screen, even while one fades.
        toast->hide();
        toast->deleteLater();
        showNext();
        return;
    }
    QAbstractAnimation* fade = Motion::fade(toast, 1.0, 0.0, 150, 0, Motion::easeOut());
    connect(fade, &QAbstractAnimation::finished, toast, &QObject::deleteLater);
    if (!Motion::enabled())
        toast->deleteLater();
}

Toast* ToastHost::current() const {
    return m_current;
}

int ToastHost::remainingTime() const {
    return m_current && m_timer->isActive() ? m_timer->remainingTime() : -1;
}

void ToastHost::setBottomInset(int pixels) {
    m_bottomInset = std::max(0, pixels);
    place();
}

void ToastHost::setModalHost(ModalHost* modals) {
    m_modals = modals;
    connect(modals, &ModalHost::opened, this, &ToastHost::place);
    connect(modals, &ModalHost::closed, this, &ToastHost::place);
}

QRect ToastHost::panelToAvoid() {
    Overlay* top = m_modals ? m_modals->top() : nullptr;
    QWidget* panel = top ? static_cast<QWidget*>(top->panel()) : nullptr;
    if (panel != m_watchedPanel) {
        if (m_watchedPanel)
            m_watchedPanel->removeEventFilter(this);
        m_watchedPanel = panel;
        if (panel)
            panel->installEventFilter(this);
    }
    if (!panel || !panel->isVisible())
        return {};
    return QRect(mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
}

QRect ToastHost::focusToAvoid() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window() || isAncestorOf(focus) || !focus->isVisible())
        return {};
    return QRect(mapFromGlobal(focus->mapToGlobal(QPoint(0, 0))), focus->size()).intersected(rect());
}

void ToastHost::followFocus() {
    for (const QPointer<QWidget>& w : std::as_const(m_focusChain)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_focusChain.clear();
    QWidget* focus = m_current ? QApplication::focusWidget() : nullptr;
    if (!focus || focus->window() != window() || isAncestorOf(focus))
        return;
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_focusChain.append(w);
    }
}

void ToastHost::place() {
    Toast* toast = m_current;
    const QRect panel = panelToAvoid();
    if (!toast)
        return;
    const int room = Toast::kShadowRoom;
    const int cardWidth = std::min(kMaxWidth, width() - 2 * kSideMargin);
    const int w = std::max(0, cardWidth) + 2 * room;
    const int h = toast->heightForWidth(w);
    const int cardHeight = h - 2 * room;
    const int lowest = height() - kBottomMargin - m_bottomInset - cardHeight;
    const int left = (width() - w) / 2 + room;
    const QRect focus = focusToAvoid();
    const QMargins gap(0, kPanelGap, 0, kPanelGap);
    // The first place that leaves both the top panel and the focus clear: the bottom, above the
    // panel, above or below the focus, the top.
    QList<int> tops{lowest};
    if (!panel.isEmpty())
        tops << panel.top() - kPanelGap - cardHeight;
    if (!focus.isEmpty())
        tops << focus.top() - kPanelGap - cardHeight << focus.bottom() + 1 + kPanelGap;
    tops << kTopMargin;
    std::optional<int> chosen;
    for (const int top : std::as_const(tops)) {
        const QRect card(left, top, w - 2 * room, cardHeight);
        if (top < kTopMargin || top > lowest)
            continue;
        if ((!panel.isEmpty() && card.intersects(panel)) ||
            (!focus.isEmpty() && card.intersects(focus + gap)))
            continue;
        chosen = top;
        break;
    }
    if (!chosen) {
        // Nowhere clear of both: away from the panel's foot, above it when it leaves room there,
        // else at the top of the window.
        chosen = lowest;
        if (!panel.isEmpty() && QRect(left, lowest, w - 2 * room, cardHeight).intersects(panel)) {
            const int above = panel.top() - kPanelGap - cardHeight;
            chosen = above >= kTopMargin ? above : kTopMargin;
        }
    }
    toast->setGeometry((width() - w) / 2, *chosen - room, w, h);
}

void ToastHost::resizeEvent(QResizeEvent* event) {
    place();
    QWidget::resizeEvent(event);
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (moved && watched == m_watchedPanel)
        place();
    else if (moved && m_current && m_focusChain.contains(qobject_cast<QWidget*>(watched)))
        place();
    return QWidget::eventFilter(watched, event);
}

bool ToastHost::event(QEvent* event) {
    // A toast whose text changed its height asks again.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        return true;
    }
    return QWidget::event(event);
}

} // namespace vorimo
