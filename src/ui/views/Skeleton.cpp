/*
 * Paints a rounded box whose opacity follows `m_pulse`, which a looping animation drives while the
 * widget is shown. showEvent builds and starts the loop, each new value is stored and asks for a
 * repaint, and hideEvent stops it so that a hidden box causes no more repaints.
 */
#include "ui/views/Skeleton.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <cmath>

namespace vorimo {
namespace {

constexpr int kHalfMs = 850;
constexpr qreal kLow = 0.45;

} // namespace

Skeleton::Skeleton(std::optional<qreal> width, qreal height, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_height(height)
    , m_radius(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so a fractional size is not cut short: 12.4 becomes 13 pixels.
    const int h = static_cast<int>(std::ceil(height));
    if (m_width) {
        setFixedSize(static_cast<int>(std::ceil(*m_width)), h);
    } else {
        setFixedHeight(h);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

// The QPointer turns null if the animation is deleted, so a deleted loop and a stopped one both
// count as not pulsing.
bool Skeleton::isPulsing() const {
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

QSize Skeleton::sizeHint() const {
    return {static_cast<int>(std::ceil(m_width.value_or(0))), static_cast<int>(std::ceil(m_height))};
}

void Skeleton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor onSurface = QColor::fromRgba(AppTheme::active().scheme.onSurface);
    painter.setBrush(withOpacity(onSurface, 0.07 * m_pulse));
    const QRectF box = QRectF(rect());
    // Keeps the corners within half the shorter side: a radius of 10 on a box 12 high becomes 6.
    const qreal r = std::min({m_radius, box.width() / 2, box.height() / 2});
    painter.drawRoundedRect(box, r, r);
}

void Skeleton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A loop that is still running is kept, as a second one would write `m_pulse` at the same
    // time.
    if (isPulsing() || !Motion::enabled())
        return;
    auto* loop = new QSequentialAnimationGroup(this);
    for (const auto& [from, to] : {std::pair{kLow, 1.0}, std::pair{1.0, kLow}}) {
        auto* half = new QVariantAnimation(loop);
        half->setStartValue(from);
        half->setEndValue(to);
        half->setDuration(kHalfMs);
        half->setEasingCurve(Motion::easeInOut());
        connect(half, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_pulse = v.toReal();
            update();
        });
        loop->addAnimation(half);
    }
    // -1 repeats until stopped; one round is both halves, 1700 ms.
    loop->setLoopCount(-1);
    m_pulse = kLow;
    m_animation = loop;
    Motion::run(loop);
}

void Skeleton::hideEvent(QHideEvent* event) {
    if (m_animation)
        m_animation->stop();
    QWidget::hideEvent(event);
}

} // namespace vorimo
