#include "ui/blocks/GradientHeader.h"

#include "ui/theme/AppColors.h"
#include "ui/views/OrnamentPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr qreal kRadius = 30;

} // namespace

GradientHeader::GradientHeader(QWidget* child, Gradient gradient, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_gradient(gradient ? std::move(gradient) : Gradient(&AppColors::brandGradient)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    // The desktop window has no safe-area insets to add.
    layout->setContentsMargins(20, 12, 20, 24);
    layout->setSpacing(0);
    if (m_child)
        layout->addWidget(m_child);
}

QPainterPath GradientHeader::outline() const {
    const QRectF box = QRectF(rect());
    const qreal r = std::min({kRadius, box.width() / 2, box.height()});
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.topRight());
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(box.left() + r, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), -90, -90);
    path.closeSubpath();
    return path;
}

void GradientHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = outline();
    painter.fillPath(shape, m_gradient(QRectF(rect())));
    painter.setClipPath(shape);
    OrnamentPainter::paint(painter, QSizeF(size()));
}

} // namespace vorimo
