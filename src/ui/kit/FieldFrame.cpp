/*
 * Lays out and paints a labelled box around an editor supplied by the caller, with a line of
 * support text below it. The editor and the support label are real child widgets placed by
 * relayout(), while the box, icon and field label are painted by the frame. Error and helper texts
 * both pass through updateSupport(), which refreshes the accessible description, the label and the
 * geometry together. Focus is learned from the editor through an event filter and kept for
 * painting.
 */
#include "ui/kit/FieldFrame.h"

#include "ui/kit/FieldBox.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace vorimo {
namespace {

constexpr int kLabelTop = 10;
constexpr int kEditorTop = 30;
constexpr int kEditorBottom = 10;
constexpr int kFrameLeadingIconSize = 22;
constexpr int kFrameIconGap = 12;
constexpr int kFrameSupportGap = 4;
constexpr int kFrameSupportIndent = 16;

} // namespace

FieldFrame::FieldFrame(const QString& label, QWidget* editor, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_editor(editor) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The support text wraps, so the frame's height depends on its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The frame becomes the editor's parent and so its owner. The editor must not be null: it is
    // used from here on without a check.
    m_editor->setParent(this);
    // The box's edge shows the editor's focus.
    FocusRing::setOwnIndication(m_editor);
    // The editor's own name may be its value (a drop-down's choice): the box carries the label too.
    m_editor->setAccessibleName(label);
    setAccessibleName(label);
    // Focus events go to the editor, not to the frame, so the filter is how the frame learns when
    // to repaint its edge.
    m_editor->installEventFilter(this);
    setFocusProxy(m_editor);
    m_support = new TextLabel(QString(), TextStyle::BodySmall, this);
    m_support->setWordWrap(true);
    m_support->hide();
    // A new theme may change the support text's colours and the padding, so the support line is
    // set up and laid out again before the repaint.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] {
        updateSupport();
        update();
    });
    // While the constructor runs, the virtual editorHeight() resolves to this class's version; a
    // subclass's own height counts from the next relayout() on.
    updateSupport();
}

void FieldFrame::setLeadingIcon(const Icon& icon) {
    m_leading = icon;
    relayout();
    update();
}

void FieldFrame::setHelperText(const QString& helper) {
    m_helper = helper;
    updateSupport();
}

void FieldFrame::setErrorText(const QString& error) {
    m_error = error;
    updateSupport();
    update();
}

void FieldFrame::setCheck(std::function<QString()> check) {
    m_check = std::move(check);
}

bool FieldFrame::validate() {
    // Without a check the message is empty, so validating clears any error that was set by hand
    // and returns true.
    const QString message = m_check ? m_check() : QString();
    setErrorText(message);
    return message.isEmpty();
}

void FieldFrame::valueChanged() {
    // This can take an error away but never raises or rewords one, so the user is not told of
    // mistakes while still typing. The check runs only while an error stands.
    if (hasError() && m_check && m_check().isEmpty())
        setErrorText(QString());
}

void FieldFrame::updateSupport() {
    const bool error = !m_error.isEmpty();
    // An error hides the helper without discarding it: m_helper is kept and comes back when the
    // error is cleared.
    const QString support = error ? m_error : m_helper;
    // The message belongs to the editor, which takes focus: screen readers hear it there.
    if (m_editor->accessibleDescription() != support)
        m_editor->setAccessibleDescription(support);
    m_support->setText(support);
    m_support->setColorOf(error ? TextLabel::error() : TextLabel::onSurfaceVariant());
    m_support->setVisible(error || !m_helper.isEmpty());
    // Text and visibility must be set by now, since supportHeight() reads both. updateGeometry()
    // asks the parent layout for the new height, and relayout() places the children within the
    // present size.
    updateGeometry();
    relayout();
}

int FieldFrame::editorHeight() const {
    // At least 24, which makes the box at least 30 + 24 + 10 = 64 high.
    return std::max(24, m_editor->sizeHint().height());
}

int FieldFrame::boxHeight() const {
    return kEditorTop + editorHeight() + kEditorBottom;
}

int FieldFrame::supportHeight(int width) const {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false before
    // the frame is first shown, and the support line would then get no room.
    if (m_support->isHidden())
        return 0;
    // At most two lines; the rest is cut at the end of the second.
    const QFontMetricsF metrics(m_support->font());
    const int inner = std::max(10, width - 2 * kFrameSupportIndent);
    // For a line spacing of 16, a wrapped height of 48 makes three lines, which are held to two: 4
    // + 32 = 36 pixels with the gap. The divisor is kept at 1 or more to avoid dividing by zero.
    const int lines =
        std::clamp(m_support->heightForWidth(inner) / std::max(1, int(metrics.lineSpacing())), 1, 2);
    return kFrameSupportGap + static_cast<int>(std::ceil(lines * metrics.lineSpacing()));
}

int FieldFrame::heightForWidth(int width) const {
    return boxHeight() + supportHeight(width);
}

QSize FieldFrame::sizeHint() const {
    return {280, heightForWidth(width() > 0 ? width() : 280)};
}

QSize FieldFrame::minimumSizeHint() const {
    return {120, boxHeight()};
}

int FieldFrame::textLeft() const {
    const Theme& t = AppTheme::active();
    return t.textField.padding.left() + (m_leading.isNull() ? 0 : kFrameLeadingIconSize + kFrameIconGap);
}

void FieldFrame::relayout() {
    const Theme& t = AppTheme::active();
    const int left = textLeft();
    const int right = t.textField.padding.right();
    // The editor reaches 2 pixels past the text area on each side and 4 above it. With a padding
    // of 16 on both sides, no icon and a width of 280, it starts at 14 and is 280 - 32 + 4 = 252
    // wide.
    m_editor->setGeometry(left - 2, kEditorTop - 4, std::max(10, width() - left - right + 4),
                          editorHeight() + 4);
    const int support = supportHeight(width());
    m_support->setGeometry(kFrameSupportIndent, boxHeight() + kFrameSupportGap,
                           std::max(10, width() - 2 * kFrameSupportIndent),
                           std::max(0, support - kFrameSupportGap));
}

void FieldFrame::resizeEvent(QResizeEvent* event) {
    relayout();
    QWidget::resizeEvent(event);
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            m_focused = event->type() == QEvent::FocusIn;
            update();
        }
    }
    // The event is only observed here; the editor still receives its focus changes.
    return QWidget::eventFilter(watched, event);
}

void FieldFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void FieldFrame::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    const Theme::TextField& style = t.textField;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), boxHeight());
    FieldBox::paint(painter, box, {isEnabled(), m_focused, hasError()});

    const QColor muted = isEnabled() ? style.label : withOpacity(QColor::fromRgba(t.scheme.onSurface), 0.38);
    if (!m_leading.isNull()) {
        // The height is capped at 64 so that the icon stays beside the first line of a tall
        // editor: its top is never below (64 - 22) / 2 = 21.
        const QRectF iconBox(style.padding.left(),
                             (std::min<qreal>(box.height(), 64) - kFrameLeadingIconSize) / 2,
                             kFrameLeadingIconSize, kFrameLeadingIconSize);
        m_leading.paint(painter, iconBox, kFrameLeadingIconSize, hasError() ? style.errorEdge : muted);
    }
    QColor color = muted;
    if (isEnabled() && hasError())
        color = style.errorEdge;
    else if (isEnabled() && m_focused)
        color = style.focusedEdge;
    const QFont font = TypeScale::font(TypeScale::spec(TextStyle::BodySmall).size, 500);
    const QFontMetricsF metrics(font);
    const qreal x = textLeft();
    const QRectF labelBox(x, kLabelTop, width() - x - style.padding.right(), metrics.height());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(m_label, Qt::ElideRight, labelBox.width()));
}

} // namespace vorimo
