#include "ui/blocks/GradientHeader.h"

#include "ui/theme/AppColors.h"
#include "ui/views/OrnamentPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr qreal kHeaderRadius = 30;

struct GradientHeaderPicture {
    QSize size;
    qreal dpr = 1;
    QLinearGradient gradient;
    QImage picture;
};

// The last few header pictures, newest first. A header is built anew with each page and its
// paint, the gradient with the ornament's wide circles and arc, costs far more than a copy; the
// gradient (which follows the theme) is part of the key.
QList<GradientHeaderPicture>& gradientHeaderPictures() {
    static QList<GradientHeaderPicture> pictures;
    return pictures;
}

constexpr qsizetype kGradientHeaderPicturesKept = 8;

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
    const qreal r = std::min({kHeaderRadius, box.width() / 2, box.height()});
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

QImage GradientHeader::picture() const {
    const QLinearGradient gradient = m_gradient(QRectF(rect()));
    const qreal dpr = devicePixelRatioF();
    QList<GradientHeaderPicture>& pictures = gradientHeaderPictures();
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (pictures[i].size == size() && pictures[i].dpr == dpr && pictures[i].gradient == gradient) {
            if (i > 0)
                pictures.move(i, 0);
            return pictures.first().picture;
        }
    }
    QImage picture(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = outline();
    painter.fillPath(shape, gradient);
    painter.setClipPath(shape);
    OrnamentPainter::paint(painter, QSizeF(size()));
    painter.end();
    pictures.prepend({size(), dpr, gradient, picture});
    if (pictures.size() > kGradientHeaderPicturesKept)
        pictures.removeLast();
    return picture;
}

void GradientHeader::paintEvent(QPaintEvent*) {
    if (rect().isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture());
}

} // namespace vorimo
