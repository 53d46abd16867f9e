#include "ui/tiles/RotationWheel.h"

#include "ui/kit/PlainToolTip.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/tiles/WheelBlock.h"
#include "ui/views/InitialsAvatar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorimo {
namespace {

constexpr int kStaggerMs = 60;
constexpr int kWheelEnterMs = 350;

} // namespace

RotationWheel::RotationWheel(const Rotation& rotation, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_rotation(rotation)
    , m_size(size)
    , m_painter(WheelPainter::fromTheme(AppTheme::active())) {
    setFixedSize(qRound(size), qRound(size));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Merry-go-round wheel"));

    // The middle: the cycle and how many are still to receive.
    auto* middle = new QWidget(this);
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
    middle->adjustSize();
    middle->move((width() - middle->width()) / 2, (height() - middle->height()) / 2);

    QStringList tips;
    for (const RotationMember& member : rotation.members)
        tips.append(tooltip(member));
    setAccessibleDescription(tips.join(QLatin1Char('\n')));

    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &RotationWheel::followTheme);
}

const QList<WheelBlock*>& RotationWheel::blocks() {
    ensureBlocks();
    return m_blocks;
}

void RotationWheel::ensureBlocks() {
    if (m_built)
        return;
    m_built = true;
    const int diameter = qRound(blockDiameter(m_size));
    const QList<QPointF> centres = blockCentres(static_cast<int>(m_rotation.members.size()), m_size);
    for (qsizetype i = 0; i < m_rotation.members.size(); ++i) {
        const RotationMember& member = m_rotation.members[i];
        auto* avatar = new InitialsAvatar(member.memberName, diameter - 2 * WheelBlock::kRing);
        auto* block = new WheelBlock(member, diameter, avatar, this);
        block->centreOn(centres[i]);
        block->setAccessibleName(tooltip(member));
        m_blocks.append(block);
    }
    for (WheelBlock* block : m_blocks) {
        block->badge()->raise();
        // Made while the wheel shows: children added to a visible widget start hidden.
        if (isVisible()) {
            block->show();
            block->badge()->show();
        }
    }
}

qreal RotationWheel::blockDiameter(qreal size) {
    return 0.19 * size;
}

QList<QPointF> RotationWheel::blockCentres(int count, qreal size) {
    const qreal b = blockDiameter(size);
    const qreal r = size / 2 - b / 2 - 4;
    const QPointF centre(size / 2, size / 2);
    QList<QPointF> centres;
    for (int i = 0; i < count; ++i) {
        const double theta = i * 2 * std::numbers::pi / std::max(count, 1) - std::numbers::pi / 2;
        centres.append(centre + QPointF(r * std::cos(theta), r * std::sin(theta)));
    }
    return centres;
}

QString RotationWheel::tooltip(const RotationMember& member) {
    QString text =
        member.memberName + QStringLiteral(": ") + QString::number(member.turns) + QStringLiteral(" turn");
    if (member.turns != 1)
        text += QLatin1Char('s');
    if (member.isOwed)
        text += QStringLiteral(" - owed this cycle");
    return text;
}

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

QSize RotationWheel::sizeHint() const {
    return size();
}

bool RotationWheel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = blockAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QRect area = blocks()[index]->geometry().marginsRemoved(
            QMargins(WheelBlock::kShadowReach, WheelBlock::kShadowReach, WheelBlock::kShadowReach,
                     WheelBlock::kShadowReach));
        QToolTip::showText(help->globalPos(), PlainToolTip::of(tooltip(m_rotation.members[index])), this,
                           area);
        return true;
    }
    return QWidget::event(event);
}

void RotationWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_painter.picture(m_size, devicePixelRatioF()));
}

void RotationWheel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureBlocks();
    if (m_entered)
        return;
    m_entered = true;
    // Without motion the entrance would end where it starts, only marking every block for repaint.
    if (!Motion::enabled())
        return;
    for (qsizetype i = 0; i < m_blocks.size(); ++i) {
        const int delay = static_cast<int>(i) * kStaggerMs;
        for (QWidget* part : {static_cast<QWidget*>(m_blocks[i]), m_blocks[i]->badge()}) {
            Motion::fade(part, 0, 1, kWheelEnterMs, delay);
            Motion::scale(part, 0.6, 1, kWheelEnterMs, delay, Motion::easeOutBack());
        }
    }
}

void RotationWheel::followTheme() {
    const WheelPainter next = WheelPainter::fromTheme(AppTheme::active());
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    update();
}

} // namespace vorimo
