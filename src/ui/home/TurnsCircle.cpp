/*
 * Paints the number of turns, centred in white, on a filled circle of fixed size. The owed flag
 * given at construction picks the gradient at each paint; neither value changes afterwards.
 */
#include "ui/home/TurnsCircle.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"

#include <QLinearGradient>
#include <QPainter>

namespace vorimo {

TurnsCircle::TurnsCircle(qint64 turns, bool owed, QWidget* parent)
    : QWidget(parent)
    , m_turns(turns)
    , m_owed(owed) {
    setFixedSize(kSize, kSize);
}

QLinearGradient TurnsCircle::gradient(const QRectF& box, bool owed) {
    if (!owed)
        return AppColors::brandGradient(box);
    QLinearGradient gold(box.topLeft(), box.bottomRight());
    gold.setColorAt(0, QColor::fromRgba(0xFFFFD27A));
    gold.setColorAt(0.5, QColor::fromRgba(AppColors::honey));
    gold.setColorAt(1, QColor::fromRgba(AppColors::orange));
    return gold;
}

void TurnsCircle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient(box, m_owed));
    painter.drawEllipse(box);
    // Text is drawn with the pen, which was switched off above to keep the circle free of an
    // outline, so it must be set again here.
    painter.setPen(Qt::white);
    painter.setFont(TypeScale::font(26, 800));
    painter.drawText(box, Qt::AlignCenter, QString::number(m_turns));
}

} // namespace vorimo
