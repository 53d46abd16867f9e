/*
 * Puts a drop-shadow effect on a widget, reusing the one it already has, so repeated calls only
 * change colour, offset and blur. Elevation levels map to such settings, and picture() renders a
 * shadowed widget once into an image.
 */
#include "ui/kit/Shadow.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

#include <algorithm>
#include <array>

namespace vorimo {

void Shadow::apply(QWidget* widget, const QColor& color, const QPointF& offset, qreal blur) {
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(widget);
        // The widget takes ownership, and Qt deletes an effect of another kind that was set
        // before.
        widget->setGraphicsEffect(effect);
    }
    effect->setColor(color);
    effect->setOffset(offset);
    effect->setBlurRadius(blur);
}

void Shadow::elevation(QWidget* widget, int level) {
    if (level <= 0) {
        remove(widget);
        return;
    }
    // Offset and blur per level, close to Material's key shadow.
    static constexpr std::array<std::pair<qreal, qreal>, 5> kLevels{
        {{1, 3}, {2, 6}, {4, 10}, {6, 14}, {8, 18}}};
    // Level 3 reads entry 2, an offset of 4 and a blur of 10; levels above 5 count as 5.
    const auto [dy, blur] = kLevels[static_cast<size_t>(std::min(level, 5) - 1)];
    apply(widget, withOpacity(QColor::fromRgba(AppTheme::active().scheme.shadow), 0.18), QPointF(0, dy),
          blur);
}

QImage Shadow::picture(const QSize& size, int reach, qreal devicePixelRatio,
                       const std::function<QWidget*(QWidget* holder)>& makeCaster) {
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    holder.setFixedSize(size + QSize(2 * reach, 2 * reach));
    QWidget* caster = makeCaster(&holder);
    caster->setGeometry(QRect(QPoint(reach, reach), size));
    QImage picture(holder.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    // Drawing only the children leaves out the holder's background, so the margin stays
    // transparent around the shadow. The caster is deleted with the holder on return.
    holder.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// An effect of another kind is left in place.
void Shadow::remove(QWidget* widget) {
    if (qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect()))
        widget->setGraphicsEffect(nullptr);
}

} // namespace vorimo
