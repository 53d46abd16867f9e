/*
 * Runs one sheet or dialog from entrance to deletion. animateIn() lays the panel out and drives
 * m_progress from 0 to 1; close() and dismiss() both end in finishWith(), which finishes the
 * result, emits closing and animates back to 0, after which release() deletes the overlay.
 * m_progress sets both the panel's effect and the darkness of the scrim. For sheets, mouse events
 * on the panel pass through dragPanel(), which changes m_fraction and m_dragOffset, and relayout()
 * turns these into geometry. Scrim taps, Escape and drags honour the dismissible option; dismiss()
 * and close() do not ask for it.
 */
#include "ui/frame/Overlay.h"

#include "ui/frame/ModalHost.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/OverlayResult.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/TabStop.h"
#include "ui/theme/Motion.h"
#include "ui/theme/MotionEffect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr int kSheetMaxWidth = 640;
constexpr int kDialogMaxWidth = 560;
constexpr int kDialogMinWidth = 280;
constexpr int kDialogInsetX = 40;
constexpr int kDialogInsetY = 24;
constexpr qreal kScrimOpacity = 0.5;
// A sheet let go after being pulled down by more than this share of its height is dismissed.
constexpr qreal kDismissShare = 0.25;

int roundPixels(qreal value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

Overlay::Overlay(OverlayKind kind, QWidget* content, const OverlayOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_options(options)
    , m_content(content)
    , m_panel(new OverlayPanel(kind, content, this))
    , m_result(std::make_shared<OverlayResult>()) {
    setFocusPolicy(Qt::NoFocus);
    // The start fraction is kept within 0.05 to 1 and the maximum never below it: with 0.6 and a
    // maximum of 0.5, both become 0.6.
    if (m_options.heightFraction) {
        const qreal fraction = std::clamp(*m_options.heightFraction, 0.05, 1.0);
        m_options.heightFraction = fraction;
        m_options.maxFraction = std::clamp(m_options.maxFraction, fraction, 1.0);
        m_fraction = fraction;
    }
    m_panel->installEventFilter(this);
    // Content that goes away by itself leaves nothing to show.
    connect(content, &QObject::destroyed, this, [this] {
        m_content = nullptr;
        dismiss();
    });
}

Overlay::~Overlay() {
    emit gone(this);
    // The content is deleted with the panel after this body; its destroyed signal would then call
    // dismiss() on an overlay half torn down.
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
    m_result->finish(std::nullopt);
}

Overlay* Overlay::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<Overlay*>(const_cast<QWidget*>(w)))
            return overlay;
    }
    return nullptr;
}

void Overlay::close(std::any value) {
    finishWith(std::optional<std::any>(std::move(value)));
}

void Overlay::dismiss() {
    finishWith(std::nullopt);
}

void Overlay::userDismiss() {
    if (m_options.dismissible) {
        dismiss();
        return;
    }
    if (m_dragOffset > 0)
        settleDrag();
}

void Overlay::finishWith(std::optional<std::any> value) {
    // Closing can be asked for again during the exit, for instance when the content is destroyed;
    // the first value stands.
    if (m_closing)
        return;
    m_closing = true;
    m_result->finish(std::move(value));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    emit closing(this);
    animateTo(0, m_kind == OverlayKind::Sheet ? 200 : 150, true);
}

void Overlay::animateIn() {
    relayout();
    setProgress(0);
    animateTo(1, m_kind == OverlayKind::Sheet ? 300 : 200, false);
}

void Overlay::focusIn() {
    QWidget* target = m_options.focus;
    // The wished widget counts only if it lies in this overlay and can take focus now; the host
    // also calls this when focus returns or a key was aimed below.
    if (!target || !isAncestorOf(target) || !target->isVisible() || !target->isEnabled())
        target = FocusLanding::targetIn(m_panel);
    // The panel (the named dialog) holds focus only when its content offers nothing to land on.
    (target ? target : m_panel)->setFocus(Qt::OtherFocusReason);
}

qreal Overlay::panelFraction() const {
    return height() > 0 ? qreal(m_panel->height()) / height() : 0;
}

void Overlay::setProgress(qreal progress) {
    m_progress = progress;
    MotionEffect* effect = MotionEffect::on(m_panel);
    if (m_kind == OverlayKind::Sheet) {
        effect->setOffsetY(1 - progress);
    } else {
        effect->setOpacity(progress);
        // A dialog grows from 94 percent to full size while fading in; at a progress of 0.5 the
        // scale is 0.97.
        effect->setScale(0.94 + 0.06 * progress);
    }
    update();
}

void Overlay::animateTo(qreal progress, int ms, bool thenDelete) {
    // Stopping midway does not emit finished, so the old animation's ending is skipped and the new
    // one goes on from the current m_progress: a sheet closed at 0.4 runs from 0.4 to 0.
    if (m_animation)
        m_animation->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_progress);
    animation->setEndValue(progress);
    animation->setDuration(ms);
    animation->setEasingCurve(progress > m_progress ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toReal()); });
    if (thenDelete)
        connect(animation, &QAbstractAnimation::finished, this, &Overlay::release);
    else
        connect(animation, &QAbstractAnimation::finished, this, &Overlay::dropEffect);
    m_animation = animation;
    Motion::run(animation);
}

void Overlay::release() {
    if (m_options.contentOutlivesClose && m_content && parentWidget()) {
        QWidget* content = m_content;
        // The content now outlives this object, so its destroyed signal must no longer reach it,
        // and the destructor must not find it.
        disconnect(content, nullptr, this, nullptr);
        m_content = nullptr;
        content->hide();
        // Where it stood for screen readers: inside the panel of the overlay below, if any, so
        // that the reader coming back from it has not left that overlay (and does not read it again).
        const auto* host = qobject_cast<const ModalHost*>(parentWidget());
        Overlay* below = host ? host->top() : nullptr;
        content->setParent(below && below != this ? static_cast<QWidget*>(below->panel()) : parentWidget());
        QTimer::singleShot(kReaderGraceMs, content, &QObject::deleteLater);
    }
    // Deferred because this runs inside a signal of an animation that is a child of the overlay.
    deleteLater();
}

void Overlay::dropEffect() {
    // Whole again, the panel draws directly: an effect left on it, even one that steps aside at
    // rest, keeps parts drawn through it (the date picker's day grid) from reaching the window
    // until they repaint themselves. The closing puts a new one on.
    if (m_progress >= 1)
        m_panel->setGraphicsEffect(nullptr);
}

void Overlay::relayout() {
    const int w = width();
    const int h = height();
    if (m_kind == OverlayKind::Sheet) {
        const int panelWidth = std::min(kSheetMaxWidth, w);
        // In a frame of 420 by 860 a sheet at 0.6 is 420 wide and 516 high with its top at 344;
        // m_dragOffset pushes it below the bottom edge.
        const int panelHeight = m_options.heightFraction ? roundPixels(m_fraction * h)
                                                         : std::min(m_panel->preferredHeight(panelWidth), h);
        m_panel->setGeometry((w - panelWidth) / 2, h - panelHeight + m_dragOffset, panelWidth, panelHeight);
        return;
    }
    // The width leaves 40 at each side, but does not go below 280 unless fewer than 16 would stay
    // free in all: a window of 420 gives 340, one of 300 gives 280, one of 290 gives 274.
    const int panelWidth =
        std::min({kDialogMaxWidth, std::max(kDialogMinWidth, w - 2 * kDialogInsetX), w - 16});
    const int panelHeight = std::min(m_panel->preferredHeight(panelWidth), h - 2 * kDialogInsetY);
    m_panel->setGeometry((w - panelWidth) / 2, (h - panelHeight) / 2, panelWidth, panelHeight);
}

bool Overlay::event(QEvent* event) {
    switch (event->type()) {
    // Comes when the panel's size hint changes, so a dialog or a sheet without a fraction follows
    // its content's height.
    case QEvent::LayoutRequest:
        relayout();
        return true;
    case QEvent::ShortcutOverride:
        // Escape belongs to the overlay, whatever shortcut the page below binds to it.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel && m_kind == OverlayKind::Sheet && !m_closing)
        return dragPanel(event);
    return QWidget::eventFilter(watched, event);
}

// Presses the content does not take reach the panel: they drag the sheet.
bool Overlay::dragPanel(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A sheet still gliding back is caught where it is; m_dragStartOffset carries that offset
        // into the new drag.
        if (m_dragSettle)
            m_dragSettle->stop();
        m_dragArmed = true;
        m_dragging = false;
        // Global coordinates are used because the panel moves under the pointer during the drag.
        m_dragStartY = roundPixels(mouse->globalPosition().y());
        m_dragStartFraction = m_fraction;
        m_dragStartOffset = m_dragOffset;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_dragArmed)
            return false;
        const int dy = roundPixels(mouse->globalPosition().y()) - m_dragStartY;
        // A movement shorter than the platform's drag distance does not start a drag, but one
        // already started may come back to zero.
        if (!m_dragging && std::abs(dy) < QApplication::startDragDistance())
            return true;
        m_dragging = true;
        const int h = height();
        const int panelHeight = m_panel->height();
        // How much of the panel shows above the window's bottom edge after the drag.
        const int visible = (m_options.heightFraction ? roundPixels(m_dragStartFraction * h) : panelHeight) -
                            m_dragStartOffset - dy;
        // Example with height 860, fraction 0.6 and maximum 0.92: floor is 516 and ceiling 791.
        // Pulling up by 100 makes 616 visible and m_fraction about 0.716; pulling down by 150
        // leaves 366, so the fraction stays at 0.6 and m_dragOffset becomes 150.
        if (m_options.heightFraction) {
            const int floor = roundPixels(*m_options.heightFraction * h);
            const int ceiling = roundPixels(m_options.maxFraction * h);
            if (visible >= floor) {
                m_fraction = h > 0 ? qreal(std::min(visible, ceiling)) / h : m_fraction;
                m_dragOffset = 0;
            } else {
                m_fraction = *m_options.heightFraction;
                m_dragOffset = floor - visible;
            }
        } else {
            m_dragOffset = std::clamp(panelHeight - visible, 0, panelHeight);
        }
        if (!m_options.dismissible)
            m_dragOffset = 0;
        relayout();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragArmed)
            return false;
        m_dragArmed = false;
        if (!m_dragging)
            return true;
        m_dragging = false;
        settleDrag();
        return true;
    }
    default:
        return false;
    }
}

void Overlay::settleDrag() {
    // For a panel 516 high the limit is 129. On dismissal m_dragOffset is kept, so the exit starts
    // where the sheet was let go.
    if (m_options.dismissible && m_dragOffset > m_panel->height() * kDismissShare) {
        dismiss();
        return;
    }
    if (m_dragOffset == 0)
        return;
    auto* back = new QVariantAnimation(this);
    back->setStartValue(m_dragOffset);
    back->setEndValue(0);
    back->setDuration(200);
    back->setEasingCurve(QEasingCurve::OutCubic);
    connect(back, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_dragOffset = value.toInt();
        relayout();
    });
    m_dragSettle = back;
    Motion::run(back);
}

void Overlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, roundPixels(255 * kScrimOpacity * m_progress)));
}

void Overlay::resizeEvent(QResizeEvent* event) {
    relayout();
    QWidget::resizeEvent(event);
}

void Overlay::mousePressEvent(QMouseEvent* event) {
    // Presses that a dialog's panel ignores arrive here too, hence the geometry test. Press and
    // release must both hit the scrim, so a press begun on the panel and let go outside does not
    // dismiss.
    m_scrimPressed = event->button() == Qt::LeftButton && !m_panel->geometry().contains(event->pos());
    event->accept();
}

void Overlay::mouseReleaseEvent(QMouseEvent* event) {
    const bool onScrim = m_scrimPressed && !m_panel->geometry().contains(event->pos());
    m_scrimPressed = false;
    event->accept();
    if (onScrim)
        userDismiss();
}

void Overlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        userDismiss();
        return;
    }
    // Goes on to the host, which accepts it, so it stops there.
    event->ignore();
}

// Tab and Backtab cycle through this overlay's controls only.
bool Overlay::focusNextPrevChild(bool next) {
    QList<QWidget*> stops;
    // The focus chain is a ring through the whole window, so the walk ends back at this overlay
    // and keeps only its own stops, in Tab order.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && TabStop::isStop(w))
            stops.append(w);
    }
    if (stops.isEmpty()) {
        m_panel->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The index is -1 when focus is on no stop, such as the panel: Tab then goes to the first and
    // Backtab to the last. With three stops, Tab on index 2 wraps to 0 and Backtab on 0 to 2.
    const qsizetype at = stops.indexOf(window()->focusWidget());
    qsizetype to = 0;
    if (next)
        to = at < 0 ? 0 : (at + 1) % stops.size();
    else
        to = at <= 0 ? stops.size() - 1 : at - 1;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace vorimo
