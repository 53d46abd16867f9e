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
    const auto [dy, blur] = kLevels[static_cast<size_t>(std::min(level, 5) - 1)];
    apply(widget, withOpacity(QColor::fromRgba(AppTheme::active().scheme.shadow), 0.18), QPointF(0, dy),
          blur);
}

void Shadow::remove(QWidget* widget) {
    if (qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect()))
        widget->setGraphicsEffect(nullptr);
}

} // namespace vorimo
