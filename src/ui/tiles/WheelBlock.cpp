#include "ui/tiles/WheelBlock.h"

#include "ui/kit/Shadow.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <map>
#include <tuple>

namespace vorimo {
namespace {

QFont badgeFont() {
    return TypeScale::font(10, 800);
}

// The filled circle behind the avatar, its edge showing as a ring. Only the template below
// paints one: live blocks draw its picture.
class WheelRingDisc final : public QWidget {
public:
    WheelRingDisc(const QColor& fill, QWidget* parent)
        : QWidget(parent)
        , m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_fill;
};

// The ring with its soft shadow, as a block `diameter` across shows it. Every block of one size
// and colour looks the same, so the picture is drawn once through a drop-shadow effect and then
// reused: a wheel of hundreds of members with a live effect each paid a blur per block per paint.
QImage wheelRingPicture(int diameter, const QColor& fill, qreal dpr) {
    using Key = std::tuple<int, QRgb, qreal>;
    static std::map<Key, QImage> pictures;
    const Key key{diameter, fill.rgba(), dpr};
    if (const auto it = pictures.find(key); it != pictures.end())
        return it->second;
    const int reach = WheelBlock::kShadowReach;
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    holder.setFixedSize(diameter + 2 * reach, diameter + 2 * reach);
    auto* disc = new WheelRingDisc(fill, &holder);
    disc->setGeometry(reach, reach, diameter, diameter);
    Shadow::apply(disc, QColor(0, 0, 0, qRound(0.12 * 255)), QPointF(0, 4), 10);
    QImage picture(holder.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    holder.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    pictures.emplace(key, picture);
    return picture;
}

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

    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));

    if (m_avatar) {
        m_avatar->setParent(this);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_avatar->setGeometry(ringRect().adjusted(kRing, kRing, -kRing, -kRing));
    }

    m_badge = new TurnsBadge(QString::number(member.turns), wheel);
}

void WheelBlock::paintEvent(QPaintEvent*) {
    const QColor fill =
        QColor::fromRgba(m_member.isOwed ? AppColors::gold : AppTheme::active().scheme.surface);
    QPainter painter(this);
    painter.drawImage(0, 0, wheelRingPicture(m_diameter, fill, devicePixelRatioF()));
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
