#include "ui/blocks/PillTab.h"

#include "ui/kit/ReaderNotice.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr int kTabHeight = 34;
// The label may come this close to the tab's edge before it is cut.
constexpr int kTextInset = 8;

QFont labelFont(bool selected) {
    return TypeScale::font(13.5, selected ? 700 : 600);
}

} // namespace

PillTab::PillTab(const QString& label, QWidget* parent)
    : TabSurface(parent)
    , m_label(label) {
    setRadius(12);
    setFixedHeight(kTabHeight);
    setAccessibleName(label);
}

void PillTab::showSelected(bool selected) {
    setStateColor(selected ? QColor::fromRgba(AppTheme::active().scheme.onPrimary) : QColor());
    update();
}

QColor PillTab::labelColor() const {
    // On-primary: white over the light theme's orange; the dark theme's light teal takes its navy,
    // as white on it would hardly read.
    const ColorScheme& scheme = AppTheme::active().scheme;
    return QColor::fromRgba(isSelected() ? scheme.onPrimary : scheme.onSurfaceVariant);
}

void PillTab::setPadding(int padding) {
    padding = std::max(0, padding);
    if (padding == m_padding)
        return;
    m_padding = padding;
    updateGeometry();
    update();
}

int PillTab::labelWidth() const {
    const QFontMetricsF metrics(labelFont(true));
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(m_label)));
}

QSize PillTab::sizeHint() const {
    return {labelWidth() + 2 * m_padding, kTabHeight};
}

QSize PillTab::minimumSizeHint() const {
    return {2 * m_padding, kTabHeight};
}

void PillTab::keyPressEvent(QKeyEvent* event) {
    // Alt+Left is back, never the tab beside.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        emit stepRequested(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool wasSelected = isSelected();
    QPointer<PillTab> self(this);
    TabSurface::keyPressEvent(event);
    // A reader speaks a focused tab's new selection only after Space: after Enter it is told.
    if (self && enter && !wasSelected && isSelected())
        ReaderNotice::tell(this, selectedNotice(m_label));
}

QString PillTab::selectedNotice(const QString& label) {
    return label + QStringLiteral(" selected");
}

void PillTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStates(painter);
    const QFont font = labelFont(isSelected());
    painter.setFont(font);
    painter.setPen(labelColor());
    const QFontMetricsF metrics(font);
    const int inset = std::min(m_padding, kTextInset);
    const QRectF box = QRectF(rect()).adjusted(inset, 0, -inset, 0);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                     metrics.elidedText(m_label, Qt::ElideRight, box.width()));
}

} // namespace vorimo
