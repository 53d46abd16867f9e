/*
 * Shows a row of joined choices and keeps one of them current. Each choice is a child Segment that
 * takes clicks, focus and keys and paints its own state layer, while the button beneath paints the
 * tint, outline, dividers and labels. Layout and painting both take their positions from edges(),
 * so click areas and drawing agree. Clicks and the Left and Right keys go through choose(), which
 * updates the selection and then emits chosen; setCurrentIndex() called directly emits nothing.
 */
#include "ui/kit/SegmentedButton.h"

#include "ui/kit/AccessibleTapSurface.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/TapSurface.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorimo {
namespace {

// Hit areas, drawing and the size hint share this height, and the Fixed vertical policy lets a
// layout keep to it.
constexpr int kSegmentHeight = 44;

// One segment: a flat surface whose label the button paints.
class Segment final : public TapSurface {
public:
    explicit Segment(QWidget* parent)
        : TapSurface(parent) {
        setRadius(0);
    }

protected:
    // Children paint over their parent, so this draws the states alone; an opaque fill here would
    // hide the label and tint below.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintStates(painter);
    }
};

} // namespace

SegmentedButton::SegmentedButton(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , m_labels(labels) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new Segment(this);
        segment->setAccessibleName(labels[i]);
        segment->installEventFilter(this);
        connect(segment, &TapSurface::clicked, this, [this, i] { choose(i); });
        m_segments.append(segment);
    }
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
    // Must follow the loop: the index is checked against count(), which counts the segments made
    // so far.
    setCurrentIndex(0);
}

void SegmentedButton::setCurrentIndex(int index) {
    if (index < 0 || index >= count())
        return;
    m_current = index;
    // Each segment is one of a set of radio buttons for screen readers, checked while chosen.
    for (int i = 0; i < count(); ++i) {
        // The property is invalid until first set, so building the button announces nothing. Later
        // only segments whose checked state really flips are announced, and the new state is
        // stored before readers are told.
        const QVariant was = m_segments[i]->property(AccessibleTapSurface::kOneOfSet);
        m_segments[i]->setProperty(AccessibleTapSurface::kOneOfSet, i == index);
        if (was.isValid() && was.toBool() != (i == index))
            KitAccessibility::checkedChanged(m_segments[i]);
    }
    update();
}

// The selection is updated before the signal, so a slot that reads currentIndex() sees the new
// choice. Choosing the current segment again still emits.
void SegmentedButton::choose(int index) {
    setCurrentIndex(index);
    emit chosen(index);
}

QSize SegmentedButton::sizeHint() const {
    const QFontMetricsF metrics(TypeScale::font(TextStyle::LabelLarge));
    qreal widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // Every segment is allowed the widest label plus 32: labels 40 and 70 wide give (70 + 32) * 2
    // = 204.
    return {static_cast<int>((widest + 32) * std::max<qsizetype>(1, m_labels.size())), kSegmentHeight};
}

QList<int> SegmentedButton::edges() const {
    // Each segment gets its label's width and an equal share of what is left, so a long label
    // ("Loan repayment") is never cut while short ones have room.
    const QFontMetricsF metrics(TypeScale::font(TextStyle::LabelLarge, 700));
    QList<qreal> widths;
    qreal used = 0;
    for (const QString& label : m_labels) {
        widths << metrics.horizontalAdvance(label) + 24;
        used += widths.last();
    }
    const qreal spare = std::max<qreal>(0, width() - used) / std::max<qsizetype>(1, widths.size());
    // When the labels need more than the width, spare is 0 and all segments shrink in proportion:
    // 64 and 84 in a width of 100 give edges 0, 43 and 100.
    const qreal scale = used > width() && used > 0 ? width() / used : 1.0;
    QList<int> out{0};
    qreal x = 0;
    for (const qreal w : widths) {
        x += w * scale + spare;
        out << static_cast<int>(std::round(x));
    }
    // Pins the right end to the widget's width, whatever the running sum rounded to.
    if (!out.isEmpty())
        out.last() = width();
    return out;
}

void SegmentedButton::resizeEvent(QResizeEvent* event) {
    const QList<int> edge = edges();
    for (int i = 0; i < count(); ++i)
        m_segments[i]->setGeometry(edge[i], 0, edge[i + 1] - edge[i], kSegmentHeight);
    QWidget::resizeEvent(event);
}

bool SegmentedButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The cast pointer is only compared with the stored ones; an object that is no segment
        // gives -1 and is passed on.
        const int at = static_cast<int>(m_segments.indexOf(static_cast<TapSurface*>(watched)));
        const int step = key->key() == Qt::Key_Right ? 1 : key->key() == Qt::Key_Left ? -1 : 0;
        if (at >= 0 && step != 0) {
            // Stops at the ends without wrapping: with three segments, Right on index 2 stays at
            // 2. Returning true below keeps the arrow key from reaching the segment itself.
            const int next = std::clamp(at + step, 0, count() - 1);
            m_segments[next]->setFocus(Qt::TabFocusReason);
            choose(next);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SegmentedButton::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on whole pixels and keeps it inside the
    // widget; the dividers are shifted by 0.5 for the same reason.
    const QRectF outer = QRectF(0, 0, width(), kSegmentHeight).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = outer.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(outer, r, r);
    const QList<int> edge = edges();
    // The selected segment's tint, clipped to the capsule.
    painter.save();
    painter.setClipPath(capsule);
    // Without the clip, the square corners of a first or last segment's tint would show outside
    // the capsule's round ends.
    painter.fillRect(QRectF(edge[m_current], 0, edge[m_current + 1] - edge[m_current], kSegmentHeight),
                     QColor::fromRgba(t.scheme.secondaryContainer));
    painter.restore();
    const QColor outline = QColor::fromRgba(t.scheme.outline);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsule);
    for (int i = 1; i < count(); ++i) {
        const qreal x = edge[i] + 0.5;
        painter.drawLine(QPointF(x, 0), QPointF(x, kSegmentHeight));
    }
    for (int i = 0; i < count(); ++i) {
        const bool selected = i == m_current;
        const QFont font = TypeScale::font(TextStyle::LabelLarge, selected ? 700 : 500);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(selected ? t.scheme.onSecondaryContainer : t.scheme.onSurface));
        const QRectF cell(edge[i], 0, edge[i + 1] - edge[i], kSegmentHeight);
        const QFontMetricsF metrics(font);
        // The 8 left free on each side matches the 16 taken from the elision width, so a label too
        // long for its cell ends in an ellipsis.
        painter.drawText(cell.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                         metrics.elidedText(m_labels[i], Qt::ElideRight, cell.width() - 16));
    }
}

} // namespace vorimo
