#include "ui/sheets/TimeField.h"

#include "session/reporting/DetachedTask.h"
#include "ui/platform/Pickers.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace vorimo {
namespace {

constexpr int kHeight = 64;
constexpr int kIconSize = 22;
constexpr int kIconGap = 12;

} // namespace

TimeField::TimeField(const QString& label, std::shared_ptr<Pickers> pickers, QWidget* parent)
    : TapSurface(parent)
    , m_label(label)
    , m_pickers(std::move(pickers)) {
    setRadius(16);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
    connect(this, &TapSurface::clicked, this, &TimeField::open);
}

void TimeField::setValue(const QTime& value) {
    m_value = value;
    setAccessibleDescription(valueText());
    update();
}

QString TimeField::valueText() const {
    if (!m_value.isValid())
        return {};
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(m_value, QStringLiteral("h:mm AP"));
}

QSize TimeField::sizeHint() const {
    return {200, kHeight};
}

void TimeField::open() {
    if (m_picking || !m_pickers)
        return;
    m_picking = true;
    auto pick = [](QPointer<TimeField> self, std::shared_ptr<Pickers> pickers,
                   QTime initial) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QTime>> asked = pickers->pickTime(self, initial);
        const std::optional<QTime> time = co_await std::move(asked);
        if (!self)
            co_return;
        self->m_picking = false;
        if (time && self->m_onPicked)
            self->m_onPicked(*time);
    };
    startDetached(pick(QPointer<TimeField>(this), m_pickers, m_value));
}

void TimeField::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    const Theme::TextField& style = t.textField;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), kHeight);
    QPainterPath fill;
    fill.addRoundedRect(box, style.radius, style.radius);
    painter.fillPath(fill, isEnabled() ? style.fill : withOpacity(style.fill, 0.5));
    const bool focused = hasFocus();
    const QColor edge = focused ? style.focusedEdge : style.enabledEdge;
    const qreal edgeWidth = focused ? style.focusedEdgeWidth : style.enabledEdgeWidth;
    if (edgeWidth > 0) {
        const qreal h = edgeWidth / 2;
        painter.setPen(QPen(edge, edgeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(h, h, -h, -h), style.radius - h, style.radius - h);
    }
    paintStates(painter);

    const qreal left = style.padding.left();
    Icon::named("schedule")
        .paint(painter, QRectF(left, (kHeight - kIconSize) / 2.0, kIconSize, kIconSize), kIconSize - 2,
               focused ? style.focusedEdge : style.label);
    const qreal x = left + kIconSize + kIconGap;
    const qreal w = width() - x - style.padding.right();
    const QFont labelFont = TypeScale::font(TypeScale::spec(TextStyle::BodySmall).size, 500);
    painter.setFont(labelFont);
    painter.setPen(focused ? style.focusedEdge : style.label);
    const QFontMetricsF labelMetrics(labelFont);
    painter.drawText(QRectF(x, 10, w, labelMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(m_label, Qt::ElideRight, w));
    const QFont valueFont = TypeScale::font(TextStyle::BodyLarge);
    const QFontMetricsF valueMetrics(valueFont);
    painter.setFont(valueFont);
    painter.setPen(t.textColor());
    painter.drawText(QRectF(x, 30, w, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     valueMetrics.elidedText(valueText(), Qt::ElideRight, w));
}

} // namespace vorimo
