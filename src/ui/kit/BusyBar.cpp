#include "ui/kit/BusyBar.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

#include <utility>

namespace vorimo {
namespace {

constexpr int kSweepMs = 1400;
constexpr qreal kSegment = 0.35;  // share of the width the moving segment covers
constexpr qreal kRestPhase = 0.5; // the segment in the middle

} // namespace

BusyBar::BusyBar(QWidget* parent)
    : QWidget(parent)
    , m_phase(kRestPhase) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Working"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool BusyBar::isSweeping() const {
    return m_sweep && m_sweep->state() == QAbstractAnimation::Running;
}

void BusyBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_sweep || !Motion::enabled())
        return;
    auto* sweep = new QVariantAnimation(this);
    sweep->setStartValue(0.0);
    sweep->setEndValue(1.0);
    sweep->setDuration(kSweepMs);
    sweep->setLoopCount(-1);
    sweep->setEasingCurve(Motion::easeInOut());
    connect(sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
    m_sweep = sweep;
    Motion::run(sweep);
}

void BusyBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A stopped sweep deletes itself; the next show starts a new one.
    if (m_sweep)
        std::exchange(m_sweep, nullptr)->stop();
    m_phase = kRestPhase;
}

void BusyBar::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    const QColor primary = theme.color(theme.scheme.primary);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal r = track.height() / 2;
    painter.setBrush(withOpacity(primary, 0.18));
    painter.drawRoundedRect(track, r, r);
    // The segment enters at the left and leaves at the right, clipped to the track.
    const qreal w = track.width() * kSegment;
    const qreal x = -w + (track.width() + w) * m_phase;
    painter.setClipRect(track);
    painter.setBrush(primary);
    painter.drawRoundedRect(QRectF(x, 0, w, track.height()), r, r);
}

} // namespace vorimo
