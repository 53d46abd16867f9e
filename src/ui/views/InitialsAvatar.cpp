/*
 * Draws a person's avatar from nothing but a name, which yields both the initials and the colour.
 * The drawing lives in static functions that take a painter and a box, so the widget's
 * paintEvent() is just one caller of paint(). Disc and initials are separate layers, and the disc
 * must go first.
 */
#include "ui/views/InitialsAvatar.h"

#include "data/util/Fmt.h"
#include "ui/kit/KitAccessibility.h"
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
    // It stands beside the name it shows the initials of: a reader meets the person once.
    KitAccessibility::leaveOutOfTree(this);
}

QString InitialsAvatar::initials() const {
    return Fmt::initials(m_name);
}

QColor InitialsAvatar::base() const {
    return QColor::fromRgba(AppColors::forLabel(m_name));
}

// The comparison is strict, so a luminance of exactly 0.55 still gets white. A white base (1.0)
// gets the dark ink, a black one (0.0) white.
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
    paintDisc(painter, box, QColor::fromRgba(AppColors::forLabel(name)));
    paintInitials(painter, box, name);
}

void InitialsAvatar::paintDisc(QPainter& painter, const QRectF& box, const QColor& base) {
    // Saving and restoring leaves the caller's pen, brush and hints untouched, which matters when
    // one painter draws many avatars.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs between the corners of the box, which the circle doesn't reach: in a
    // square box the disc shows roughly the stretch from 15% to 85%.
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, blend(base, Qt::white, 0.15));
    fill.setColorAt(1, base);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(box);
    painter.restore();
}

void InitialsAvatar::paintInitials(QPainter& painter, const QRectF& box, const QString& name) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The font follows the width of the box: 50 gives 18.
    painter.setFont(TypeScale::font(0.36 * box.width(), 700));
    // The ink is chosen from the name's colour, not from the pixels below. A disc painted
    // separately therefore needs that same colour as its base for the initials to stand out.
    painter.setPen(inkOver(QColor::fromRgba(AppColors::forLabel(name))));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, Fmt::initials(name));
    painter.restore();
}

} // namespace vorimo
