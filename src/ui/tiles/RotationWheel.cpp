/*
 * Lays out one block per member at construction, then draws back to front: the decoration, rings
 * at rest, entering rings, badges at rest, entering badges. m_elapsedMs steers the entrance: below
 * zero all blocks count as in, otherwise blocksIn() and blocksBegun() split the list into blocks
 * at rest, entering and still to come. The first show may start an animation whose ticks go
 * through entranceMoved(), which moves that clock, asks for repaints and drops spent sprites,
 * while paintEvent() reads it. Hit testing uses the same centres as the layout.
 */
#include "ui/tiles/RotationWheel.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/tiles/AccessibleRotationWheel.h"
#include "ui/tiles/WheelEntrance.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorimo {
namespace {

QColor wheelSurface() {
    return QColor::fromRgba(AppTheme::active().scheme.surface);
}

// `rect` with room for a picture of it scaled about its centre up to the entrance's overshoot.
QRect wheelOvershootArea(const QRect& rect) {
    // Ease-out-back stays below 1.275 of the way, so the scale below 1.11.
    const int dx = qCeil(rect.width() * 0.06) + 1;
    // Scaling about the centre pushes each side out by half the growth, at most 0.055 of the
    // length, so 0.06 plus a pixel for rounding covers it: a rect 85 wide gains 7 on each side.
    const int dy = qCeil(rect.height() * 0.06) + 1;
    return rect.adjusted(-dx, -dy, dx, dy);
}

} // namespace

RotationWheel::RotationWheel(const Rotation& rotation, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_rotation(rotation)
    , m_size(size)
    , m_painter(WheelPainter::fromTheme(AppTheme::active()))
    , m_surface(wheelSurface()) {
    // Before the name: its event makes the wheel's accessible interface, which must be its own
    // (AccessibleRotationWheel), and passes the kit's event screen.
    KitAccessibility::install();
    AccessibleRotationWheel::install();
    setFixedSize(qRound(size), qRound(size));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Merry-go-round wheel"));

    // The middle: the cycle and how many are still to receive.
    auto* middle = new QWidget(this);
    // The labels lie over the wheel, so the mouse must pass through them for the wheel to do its
    // own hit test.
    middle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* caption = new TextLabel(tr("Cycle"), TextStyle::LabelMedium, middle);
    caption->setColorOf(TextLabel::onSurfaceVariant());
    auto* cycle = new TextLabel(QString::number(rotation.cycle), TextStyle::DisplaySmall, middle);
    cycle->setFontOverride(TypeScale::font(TextStyle::DisplaySmall, 800));
    cycle->setColorOf(TextLabel::primary());
    auto* owed =
        new TextLabel(tr("%1 still to receive").arg(rotation.owed.size()), TextStyle::LabelSmall, middle);
    owed->setFontOverride(TypeScale::font(TextStyle::LabelSmall, 700));
    owed->setColorOf(TextLabel::fixed(QColor::fromRgba(AppColors::orange)));
    for (TextLabel* label : {caption, cycle, owed}) {
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
    }
    // No layout of the wheel places this widget, so it takes its size from the labels first and is
    // then centred by hand.
    middle->adjustSize();
    middle->move((width() - middle->width()) / 2, (height() - middle->height()) / 2);

    const int diameter = qRound(blockDiameter(m_size));
    const QList<QPointF> centres = blockCentres(static_cast<int>(m_rotation.members.size()), m_size);
    m_blocks.reserve(centres.size());
    QStringList tips;
    for (qsizetype i = 0; i < m_rotation.members.size(); ++i) {
        // Block i belongs to member i; event() relies on this when it uses one index for both
        // lists, and the entrance runs in the same order.
        m_blocks.append(WheelBlock(m_rotation.members[i], diameter, centres[i]));
        tips.append(tooltip(m_rotation.members[i]));
    }
    setAccessibleDescription(tips.join(QLatin1Char('\n')));

    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &RotationWheel::followTheme);
}

qreal RotationWheel::blockDiameter(qreal size) {
    return 0.19 * size;
}

QList<QPointF> RotationWheel::blockCentres(int count, qreal size) {
    const qreal b = blockDiameter(size);
    // Keeps the ring's outer edge 4 inside the square: at size 300 the diameter is 57 and the
    // radius 150 - 28.5 - 4 = 117.5. WheelPainter::orbitRadius() must give the same number, or the
    // blocks leave the drawn orbit.
    const qreal r = size / 2 - b / 2 - 4;
    const QPointF centre(size / 2, size / 2);
    QList<QPointF> centres;
    for (int i = 0; i < count; ++i) {
        // The quarter turn back puts member 0 at the top, and as y grows downwards, rising angles
        // run clockwise. With four members at size 300, member 0 is at (150, 32.5) and member 1 at
        // (267.5, 150).
        const double theta = i * 2 * std::numbers::pi / std::max(count, 1) - std::numbers::pi / 2;
        centres.append(centre + QPointF(r * std::cos(theta), r * std::sin(theta)));
    }
    return centres;
}

QString RotationWheel::tooltip(const RotationMember& member) {
    QString text =
        member.memberName + QStringLiteral(": ") + QString::number(member.turns) + QStringLiteral(" turn");
    // Zero takes the plural too: "0 turns", "1 turn", "2 turns".
    if (member.turns != 1)
        text += QLatin1Char('s');
    if (member.isOwed)
        text += QStringLiteral(" - owed this cycle");
    return text;
}

// Tests against the ring's circle alone, so the shadow around it and the badge's corner outside it
// do not count as the block.
int RotationWheel::blockAt(const QPointF& pos) const {
    const qreal radius = blockDiameter(m_size) / 2;
    const QList<QPointF> centres = blockCentres(static_cast<int>(m_rotation.members.size()), m_size);
    // The last drawn lies on top where two touch.
    for (qsizetype i = centres.size() - 1; i >= 0; --i) {
        if (std::hypot(pos.x() - centres[i].x(), pos.y() - centres[i].y()) <= radius)
            return static_cast<int>(i);
    }
    return -1;
}

QVariantAnimation* RotationWheel::entrance() const {
    return m_entrance.data();
}

QSize RotationWheel::sizeHint() const {
    return size();
}

bool RotationWheel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = blockAt(help->pos());
        if (index < 0) {
            // Between blocks an old tip must go. The event is left ignored so that Qt can offer it
            // to the parent widget.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // The rectangle makes Qt hide the tip once the cursor leaves the ring's square, so moving
        // on to another block can bring up that block's text.
        QToolTip::showText(help->globalPos(), PlainToolTip::of(tooltip(m_rotation.members[index])), this,
                           m_blocks[index].ringRect());
        return true;
    }
    return QWidget::event(event);
}

void RotationWheel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    painter.drawPixmap(0, 0, m_painter.picture(m_size, dpr));
    if (m_blocks.isEmpty())
        return;
    const QColor surface = wheelSurface();
    // Blocks below `in` are at rest, from `in` up to `begun` entering, and the rest not drawn.
    // With 10 blocks at 370 ms, block 0 is in and blocks 1 to 6 are entering, so the two are 1 and
    // 7.
    const int in = blocksIn();
    const int begun = blocksBegun();
    // The blocks that are in come from the kept pictures, clipped to the event's area; those
    // entering are drawn above them at their own progress, each only where the area needs it.
    m_layers.paintUpTo(m_blocks, in, size(), dpr, surface);
    painter.drawPixmap(0, 0, m_layers.rings());
    // Entering rings go in before the resting badges, so a ring that grows past its size cannot
    // cover a neighbour's badge.
    paintEntering(painter, event->rect(), in, begun, false);
    painter.drawPixmap(0, 0, m_layers.badges());
    paintEntering(painter, event->rect(), in, begun, true);
}

void RotationWheel::paintEntering(QPainter& painter, const QRect& area, int from, int to, bool badges) {
    const qreal dpr = devicePixelRatioF();
    const QColor surface = wheelSurface();
    for (int i = from; i < to; ++i) {
        const WheelBlock& block = m_blocks[i];
        const QRect place = badges ? block.badgeRect() : block.ringArea();
        if (!wheelOvershootArea(place).intersects(area))
            continue;
        const qreal progress = WheelEntrance::progress(i, m_elapsedMs);
        Sprites& sprites = m_sprites[i];
        // A new entry has a ratio of 0, so its first use lands here. Both pictures are made
        // together, and the badge pass reuses what the ring pass made; a theme or screen change
        // during the entrance makes them again.
        if (sprites.dpr != dpr || sprites.surface != surface) {
            sprites.ring = block.ringSprite(surface, dpr);
            sprites.badge = block.badgeSprite(dpr);
            sprites.dpr = dpr;
            sprites.surface = surface;
        }
        // As a widget under Motion's fade and scale: faded whole, scaled about its centre.
        const QPointF centre = QRectF(place).center();
        const qreal scale = WheelEntrance::scale(progress);
        painter.save();
        painter.setOpacity(WheelEntrance::opacity(progress));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // These three steps scale about the block's centre; scaling alone would also move the
        // block towards or away from the wheel's top-left corner.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.drawPixmap(place.topLeft(), badges ? sprites.badge : sprites.ring);
        painter.restore();
    }
}

int RotationWheel::blocksIn() const {
    const int count = static_cast<int>(m_blocks.size());
    if (m_elapsedMs < 0)
        return count;
    int in = 0;
    // Each block starts later than the one before, so progress never rises with the index and the
    // first block not yet in ends the count.
    while (in < count && WheelEntrance::progress(in, m_elapsedMs) >= 1)
        ++in;
    return in;
}

int RotationWheel::blocksBegun() const {
    const int count = static_cast<int>(m_blocks.size());
    if (m_elapsedMs < 0)
        return count;
    int begun = blocksIn();
    while (begun < count && WheelEntrance::progress(begun, m_elapsedMs) > 0)
        ++begun;
    return begun;
}

QRect RotationWheel::enteringArea(int index) const {
    const WheelBlock& block = m_blocks[index];
    return wheelOvershootArea(block.ringArea()) | wheelOvershootArea(block.badgeRect());
}

void RotationWheel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_entered)
        return;
    // Set even when motion is off, so the entrance is decided at the first show and later shows do
    // not replay it.
    m_entered = true;
    // Without motion there is no entrance: the blocks are simply there.
    if (Motion::enabled() && !m_blocks.isEmpty())
        enter();
}

void RotationWheel::enter() {
    // Starts the clock before the first paint; left at -1, all blocks would show for a moment and
    // then vanish to enter.
    m_elapsedMs = 0;
    const int total = WheelEntrance::durationMs(static_cast<int>(m_blocks.size()));
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    // The end value equals the duration, so with linear easing the animated value is the
    // milliseconds passed: 10 blocks run from 0 to 890.
    animation->setEndValue(static_cast<qreal>(total));
    animation->setDuration(total);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { entranceMoved(value.toReal()); });
    connect(animation, &QAbstractAnimation::finished, this, [this] {
        // Cleared first, so entrance() already reports none while the last update runs. The -1
        // then counts all blocks as in and drops the remaining sprites.
        m_entrance = nullptr;
        entranceMoved(-1);
    });
    // Stored before the run, so that the finished handler clears it even if the animation were to
    // end within that call.
    m_entrance = animation;
    Motion::run(animation);
}

void RotationWheel::entranceMoved(qreal elapsedMs) {
    // Both counts must be read before the clock moves. From 340 to 370 ms with 10 blocks they go
    // from 0 and 6 to 1 and 7, so blocks 0 to 6 are repainted, block 0 for the last time as it
    // comes to rest.
    const int wasIn = blocksIn();
    const int wasBegun = blocksBegun();
    m_elapsedMs = elapsedMs;
    const int begun = std::max(wasBegun, blocksBegun());
    // Those that moved: entering now, or entering until now.
    for (int i = wasIn; i < begun; ++i)
        update(enteringArea(i));
    const int in = blocksIn();
    for (auto it = m_sprites.begin(); it != m_sprites.end();) {
        // Blocks now in are drawn from m_layers, so their sprites have no further use.
        if (it.key() < in)
            it = m_sprites.erase(it);
        else
            ++it;
    }
}

void RotationWheel::followTheme() {
    const WheelPainter next = WheelPainter::fromTheme(AppTheme::active());
    const QColor surface = wheelSurface();
    // The painter compares the primary colour alone, so the surface, which fills the rings not
    // owed, is checked separately.
    if (!next.shouldRepaint(m_painter) && surface == m_surface)
        return;
    // The new painter brings no picture, so the decoration is drawn afresh at the next paint;
    // m_layers notices the new surface there by itself.
    m_painter = next;
    m_surface = surface;
    update();
}

} // namespace vorimo
