#include "ui/views/InitialsAvatar.h"

#include "data/util/Fmt.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace vorimo {

InitialsAvatar::InitialsAvatar(const QString& name, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size) {
    setFixedSize(sizeHint());
    setAccessibleName(name);
}

QString InitialsAvatar::initials() const {
    return Fmt::initials(m_name);
}

QColor InitialsAvatar::base() const {
    return QColor::fromRgba(AppColors::forLabel(m_name));
}

QColor InitialsAvatar::inkOver(const QColor& base) {
    return relativeLuminance(base) > 0.55 ? QColor::fromRgba(AppColors::ink) : QColor(Qt::white);
}

QSize InitialsAvatar::sizeHint() const {
    const int edge = static_cast<int>(std::ceil(m_size));
    return {edge, edge};
}

void InitialsAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_size, m_size), m_name);
}

void InitialsAvatar::paint(QPainter& painter, const QRectF& box, const QString& name) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromRgba(AppColors::forLabel(name));
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, blend(colour, Qt::white, 0.15));
    fill.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(box);
    painter.setFont(TypeScale::font(0.36 * box.width(), 700));
    painter.setPen(inkOver(colour));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, Fmt::initials(name));
    painter.restore();
}

} // namespace vorimo
