#include "ui/tiles/WheelBlock.h"

#include "ui/kit/Shadow.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/InitialsAvatar.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <map>
#include <tuple>

namespace vorimo {
namespace {

const QFont& wheelBadgeFont() {
    static const QFont font = TypeScale::font(10, 800);
    return font;
}

// The badge's size for `text`: a few counts of turns recur over hundreds of members.
QSize wheelBadgeSize(const QString& text) {
    static QHash<QString, QSize> sizes;
    if (const auto it = sizes.constFind(text); it != sizes.constEnd())
        return *it;
    const QFontMetricsF metrics(wheelBadgeFont());
    const QSize size(qCeil(metrics.horizontalAdvance(text)) + 10, qCeil(metrics.height()) + 2);
    sizes.insert(text, size);
    return size;
}

// The filled circle behind the avatar, its edge showing as a ring. Only the template below
// paints one: the wheel draws its picture.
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

// The ring with its soft shadow, `diameter` across with the shadow's reach around it. Every ring
// of one size and colour looks the same, so the picture is drawn once through a drop-shadow
// effect and then reused: a blur per ring per paint would cost a wheel of hundreds of members.
QImage wheelRingPicture(int diameter, const QColor& fill, qreal dpr) {
    using Key = std::tuple<int, QRgb, qreal>;
    static std::map<Key, QImage> pictures;
    const Key key{diameter, fill.rgba(), dpr};
    if (const auto it = pictures.find(key); it != pictures.end())
        return it->second;
    const QImage picture =
        Shadow::picture(QSize(diameter, diameter), WheelBlock::kShadowReach, dpr, [&fill](QWidget* holder) {
            auto* disc = new WheelRingDisc(fill, holder);
            Shadow::apply(disc, QColor(0, 0, 0, qRound(0.12 * 255)), QPointF(0, 4), 10);
            return disc;
        });
    pictures.emplace(key, picture);
    return picture;
}

// The avatar's disc for one colour: the name's colours are a handful, the members hundreds, and
// a gradient disc costs far more to fill than its picture to copy.
QImage wheelAvatarDisc(const QColor& base, int size, qreal dpr) {
    using Key = std::tuple<QRgb, int, qreal>;
    static std::map<Key, QImage> discs;
    const Key key{base.rgba(), size, dpr};
    if (const auto it = discs.find(key); it != discs.end())
        return it->second;
    QImage disc(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
    disc.setDevicePixelRatio(dpr);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    InitialsAvatar::paintDisc(painter, QRectF(0, 0, size, size), base);
    painter.end();
    discs.emplace(key, disc);
    return disc;
}

// The count of turns on navy, as a picture: a few counts recur over hundreds of members.
QImage wheelBadgePicture(const QString& text, qreal dpr) {
    using Key = std::tuple<QString, qreal>;
    static std::map<Key, QImage> badges;
    const Key key{text, dpr};
    if (const auto it = badges.find(key); it != badges.end())
        return it->second;
    const QSize size = wheelBadgeSize(text);
    QImage badge(size * dpr, QImage::Format_ARGB32_Premultiplied);
    badge.setDevicePixelRatio(dpr);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(AppColors::navy));
    const QRectF box(QPointF(0, 0), QSizeF(size));
    const qreal r = std::min<qreal>(8, box.height() / 2.0);
    painter.drawRoundedRect(box, r, r);
    painter.setPen(Qt::white);
    painter.setFont(wheelBadgeFont());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.end();
    badges.emplace(key, badge);
    return badge;
}

QPixmap wheelSpriteOf(const QSize& size, qreal dpr) {
    QPixmap sprite(size * dpr);
    sprite.setDevicePixelRatio(dpr);
    sprite.fill(Qt::transparent);
    return sprite;
}

} // namespace

WheelBlock::WheelBlock(const RotationMember& member, int diameter, const QPointF& centre)
    : m_member(member)
    , m_ring((centre - QPointF(diameter / 2.0, diameter / 2.0)).toPoint(), QSize(diameter, diameter)) {
    const QSize badge = wheelBadgeSize(QString::number(member.turns));
    // Its bottom-right corner 4 beyond the avatar's, to the right and below.
    const QPoint end = avatarRect().bottomRight() + QPoint(kBadgeOverhang, kBadgeOverhang);
    m_badge = QRect(end - QPoint(badge.width() - 1, badge.height() - 1), badge);
}

QRect WheelBlock::avatarRect() const {
    return m_ring.adjusted(kRing, kRing, -kRing, -kRing);
}

QRect WheelBlock::ringArea() const {
    return m_ring.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
}

QColor WheelBlock::ringFill(const QColor& surface) const {
    return m_member.isOwed ? QColor::fromRgba(AppColors::gold) : surface;
}

void WheelBlock::paintRing(QPainter& painter, const QColor& surface, qreal dpr) const {
    painter.drawImage(ringArea().topLeft(), wheelRingPicture(m_ring.width(), ringFill(surface), dpr));
    const QRect avatar = avatarRect();
    painter.drawImage(
        avatar.topLeft(),
        wheelAvatarDisc(QColor::fromRgba(AppColors::forLabel(m_member.memberName)), avatar.width(), dpr));
    InitialsAvatar::paintInitials(painter, QRectF(avatar), m_member.memberName);
}

void WheelBlock::paintBadge(QPainter& painter, qreal dpr) const {
    painter.drawImage(m_badge.topLeft(), wheelBadgePicture(QString::number(m_member.turns), dpr));
}

QPixmap WheelBlock::ringSprite(const QColor& surface, qreal dpr) const {
    QPixmap sprite = wheelSpriteOf(ringArea().size(), dpr);
    QPainter painter(&sprite);
    painter.translate(-ringArea().topLeft());
    paintRing(painter, surface, dpr);
    return sprite;
}

QPixmap WheelBlock::badgeSprite(qreal dpr) const {
    QPixmap sprite = wheelSpriteOf(m_badge.size(), dpr);
    QPainter painter(&sprite);
    painter.translate(-m_badge.topLeft());
    paintBadge(painter, dpr);
    return sprite;
}

} // namespace vorimo
