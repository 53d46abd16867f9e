/*
 * Draws a labelled field box and runs one picker at a time for the field that derives from it.
 * open() raises the flags and calls pick(). The deriving field reports back through endPicking(),
 * which queues tellValue() for a later turn of the event loop, when valueText() already gives the
 * new value. Until tellValue() has run, m_valueUntold keeps showValue() from changing the
 * accessible description, so the value is repainted first and described afterwards.
 */
#include "ui/sheets/PickerField.h"

#include "ui/kit/FieldBox.h"
#include "ui/kit/ReaderNotice.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace vorimo {
namespace {

constexpr int kPickerHeight = 64;
constexpr int kPickerIconSize = 22;
constexpr int kPickerIconGap = 12;

} // namespace

PickerField::PickerField(const QString& label, const Icon& icon, std::shared_ptr<Pickers> pickers,
                         QWidget* parent)
    : TapSurface(parent)
    , m_label(label)
    , m_icon(icon)
    , m_pickers(std::move(pickers)) {
    setRadius(16);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label);
    connect(this, &TapSurface::clicked, this, &PickerField::open);
}

QSize PickerField::sizeHint() const {
    return {200, kPickerHeight};
}

void PickerField::open() {
    if (m_picking || !m_pickers)
        return;
    // The state is reset before pick(), because a picker that answered at once would run
    // answered() and endPicking() inside that call and have its results overwritten.
    m_picking = true;
    m_valueUntold = true;
    m_answered = false;
    m_foretold.reset();
    if (!m_foretells)
        describe(QString());
    pick();
}

void PickerField::foretellValue(const QString& text) {
    m_foretold = text;
    describe(text);
}

void PickerField::endPicking() {
    m_picking = false;
    // The answer is shown by the deriving field right after this, in the same turn.
    QMetaObject::invokeMethod(this, &PickerField::tellValue, Qt::QueuedConnection);
}

void PickerField::tellValue() {
    // If the picker was opened again before this queued call ran, m_picking is true and the call
    // leaves the telling to the next endPicking(). A second queued call finds m_valueUntold
    // already false.
    if (!m_valueUntold || m_picking)
        return;
    m_valueUntold = false;
    const QString value = valueText();
    // An unset m_foretold equals no string, so a value that was not foretold counts as not yet
    // heard.
    const bool heard = m_foretold == value;
    m_foretold.reset();
    describe(value);
    if (m_answered && !heard && hasFocus() && !value.isEmpty())
        ReaderNotice::tell(this, value);
}

void PickerField::describe(const QString& text) {
    // Each change is an event a reader may speak for the focused field.
    if (accessibleDescription() != text)
        setAccessibleDescription(text);
}

void PickerField::showValue() {
    if (!m_valueUntold)
        describe(valueText());
    update();
}

void PickerField::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    const Theme::TextField& style = t.textField;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), kPickerHeight);
    const bool focused = hasFocus();
    FieldBox::paint(painter, box, {isEnabled(), focused, false});
    paintStates(painter);

    const qreal left = style.padding.left();
    // Centres the icon in the height: (64 - 22) / 2 puts its top at 21.
    m_icon.paint(painter,
                 QRectF(left, (kPickerHeight - kPickerIconSize) / 2.0, kPickerIconSize, kPickerIconSize),
                 kPickerIconSize - 2, focused ? style.focusedEdge : style.label);
    const qreal x = left + kPickerIconSize + kPickerIconGap;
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
    // The value band runs from 30 to 54, leaving the same 10 below it as above the label.
    painter.drawText(QRectF(x, 30, w, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     valueMetrics.elidedText(valueText(), Qt::ElideRight, w));
}

} // namespace vorimo
