#include "ui/tiles/WheelBlock.h"

#include "ui/kit/Shadow.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorimo {
namespace {

QFont badgeFont() {
    return TypeScale::font(10, 800);
}

// The filled circle behind the avatar; its edge shows as a ring.
class Ring final : public QWidget {
public:
    Ring(bool owed, QWidget* parent)
        : QWidget(parent)
        , m_owed(owed) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_owed ? AppColors::gold : AppTheme::active().scheme.surface));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool m_owed;
};

// The count of turns on navy.
class TurnsBadge final : public QWidget {
public:
    TurnsBadge(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetricsF metrics(badgeFont());
        setFixedSize(qCeil(metrics.horizontalAdvance(m_text)) + 10, qCeil(metrics.height()) + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(AppColors::navy));
        const qreal r = std::min<qreal>(8, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()), r, r);
        painter.setPen(Qt::white);
        painter.setFont(badgeFont());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

WheelBlock::WheelBlock(const RotationMember& member, int diameter, QWidget* avatar, QWidget* wheel)
    : QWidget(wheel)
    , m_member(member)
    , m_diameter(diameter)
    , m_avatar(avatar) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(diameter + 2 * kShadowReach, diameter + 2 * kShadowReach);

    m_ring = new Ring(member.isOwed, this);
    m_ring->setGeometry(ringRect());
    Shadow::apply(m_ring, QColor(0, 0, 0, qRound(0.12 * 255)), QPointF(0, 4), 10);

    if (m_avatar) {
        m_avatar->setParent(m_ring);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_avatar->setGeometry(kRing, kRing, diameter - 2 * kRing, diameter - 2 * kRing);
    }

    m_badge = new TurnsBadge(QString::number(member.turns), wheel);
}

QRect WheelBlock::ringRect() const {
    return QRect(kShadowReach, kShadowReach, m_diameter, m_diameter);
}

void WheelBlock::centreOn(const QPointF& centre) {
    const QPoint topLeft =
        (centre - QPointF(m_diameter / 2.0, m_diameter / 2.0)).toPoint() - QPoint(kShadowReach, kShadowReach);
    move(topLeft);
    // Over the avatar's bottom-right corner, overhanging it by 4 to the right and below.
    const QPoint avatarEnd = pos() + ringRect().topLeft() + QPoint(m_diameter - kRing, m_diameter - kRing);
    const QPoint badgeEnd = avatarEnd + QPoint(kBadgeOverhang, kBadgeOverhang);
    m_badge->move(badgeEnd - QPoint(m_badge->width(), m_badge->height()));
}

} // namespace vorimo
