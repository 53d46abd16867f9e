/*
 * Paints a one-line field and places a line editor, an eye button and a support line on it as
 * children. Text and focus changes go through updateFloat(), which animates m_float from 0 (label
 * resting in the box) to 1 (label floated above the text) for paintEvent() to read.
 * layoutChildren() alone sets the children's geometry, and paintEvent() places the label, prefix
 * and suffix by the editor's rectangle, so a setter that changes the room they need must lay out
 * before it repaints.
 */
#include "ui/kit/TextField.h"

#include "ui/kit/FieldBox.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <utility>

namespace vorimo {
namespace {

constexpr int kBoxHeight = 56;
constexpr int kLabelledBoxHeight = 64;
constexpr int kLeadingIconSize = 22;
constexpr int kIconGap = 12;
constexpr int kEditorHeight = 24;
constexpr int kSupportGap = 4;
constexpr int kSupportHeight = 16;
constexpr int kSupportIndent = 16;
constexpr int kEyeEdge = 40;

} // namespace

TextField::TextField(const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_label(label) {
    KitAccessibility::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_editor = new QLineEdit(this);
    // The field's box shows its focus.
    FocusRing::setOwnIndication(m_editor);
    m_editor->setObjectName(QStringLiteral("vorimoFieldEditor"));
    m_editor->setFrame(false);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_editor->setAccessibleName(label);
    m_editor->installEventFilter(this);
    // Focus given to the field lands in the editor. The proxy also makes TabStop pass over the
    // field itself and count the editor as the stop.
    setFocusProxy(m_editor);

    m_eye = new IconButton(Icon::named("visibility_off"), this);
    m_eye->setAccessibleName(tr("Show password"));
    m_eye->setToolTip(tr("Show password"));
    m_eye->setCheckable(true);
    // Reached with Tab after the text; a click leaves the focus in the text.
    m_eye->setFocusPolicy(Qt::TabFocus);
    m_eye->hide();
    // The new state is worked out from the editor's echo mode, not from the button's checked
    // state, which setTextVisible() then brings into line.
    connect(m_eye, &IconButton::clicked, this, [this] { setTextVisible(!isTextVisible()); });

    m_support = new TextLabel(QString(), TextStyle::BodySmall, this);
    m_support->hide();

    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateFloat();
        // Typing can clear an error once the check passes, but never raises or rewords one.
        // Without a check, an error stays until setErrorText() or validate() removes it.
        if (hasError() && m_check && m_check(text).isEmpty())
            setErrorText(QString());
        emit textChanged(text);
    });
    connect(m_editor, &QLineEdit::returnPressed, this, &TextField::submitted);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &TextField::applyTheme);
    applyTheme();
    // Set outright, so the field starts in its resting or floating state with no animation.
    m_float = isLabelFloating() ? 1 : 0;
    // The editor's interface was made before this field was whole (its name was set above).
    KitAccessibility::refresh(m_editor);
}

QString TextField::text() const {
    return m_editor->text();
}

void TextField::setText(const QString& text) {
    // The editor's textChanged does the rest, so a text set here moves the label and clears a
    // mended error just as typing does.
    m_editor->setText(text);
}

void TextField::setLabel(const QString& label) {
    m_label = label;
    m_editor->setAccessibleName(label);
    // Going between an empty and a filled label changes the box height between 56 and 64.
    updateGeometry();
    layoutChildren();
    update();
}

void TextField::setHint(const QString& hint) {
    m_hint = hint;
    updateFloat();
}

void TextField::setHelperText(const QString& helper) {
    // Worked out before m_helper is overwritten. While an error shows, the helper is hidden behind
    // it, so its change is not told.
    const bool told = helper != m_helper && !hasError();
    m_helper = helper;
    updateSupportLine();
    // The line is the editor's description: screen readers hear of a new one there.
    if (told)
        KitAccessibility::descriptionChanged(m_editor);
}

void TextField::setErrorText(const QString& error) {
    // Repeated validation with the same message stays silent for screen readers.
    if (error == m_error)
        return;
    m_error = error;
    updateSupportLine();
    update();
    KitAccessibility::descriptionChanged(m_editor);
}

void TextField::setCheck(std::function<QString(const QString&)> check) {
    // Storing a check does not run it: that waits for validate(), or for a text change while an
    // error shows.
    m_check = std::move(check);
}

bool TextField::validate() {
    // With no check the text counts as valid, and the empty message also clears an error set by a
    // caller.
    const QString message = m_check ? m_check(text()) : QString();
    setErrorText(message);
    return message.isEmpty();
}

void TextField::setLeadingIcon(const Icon& icon) {
    m_leading = icon;
    layoutChildren();
    update();
}

void TextField::setPrefixText(const QString& prefix) {
    m_prefix = prefix;
    layoutChildren();
    update();
}

void TextField::setSuffixText(const QString& suffix) {
    m_suffix = suffix;
    layoutChildren();
    update();
}

void TextField::setPassword(bool password, bool ownEye) {
    m_password = password;
    m_eye->setVisible(password && ownEye);
    // Turning password mode on hides the text again, even if it was being shown before.
    setTextVisible(!password);
    layoutChildren();
}

bool TextField::isTextVisible() const {
    return m_editor->echoMode() == QLineEdit::Normal;
}

void TextField::setTextVisible(bool visible) {
    // Compared before the echo mode is set, because isTextVisible() reads that very mode.
    const bool changed = visible != isTextVisible();
    m_editor->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(Icon::named(visible ? "visibility" : "visibility_off"));
    // A toggle keeps its name; its checked state says whether the text shows.
    m_eye->setChecked(visible);
    m_eye->setToolTip(visible ? tr("Hide password") : tr("Show password"));
    if (changed)
        emit textVisibilityChanged(visible);
}

IconButton* TextField::eyeButton() const {
    return m_eye;
}

bool TextField::isLabelFloating() const {
    return m_focused || !m_editor->text().isEmpty();
}

int TextField::prefixWidth() const {
    // Rounded up so the last glyph is not cut: an advance of 17.2 takes 18 pixels.
    return static_cast<int>(std::ceil(QFontMetricsF(m_editor->font()).horizontalAdvance(m_prefix)));
}

int TextField::suffixWidth() const {
    // Measured in the same font that paintEvent() draws the suffix with; the two must change
    // together.
    return static_cast<int>(
        std::ceil(QFontMetricsF(TypeScale::font(TextStyle::BodyLarge)).horizontalAdvance(m_suffix)));
}

int TextField::boxHeight() const {
    return m_label.isEmpty() ? kBoxHeight : kLabelledBoxHeight;
}

QSize TextField::sizeHint() const {
    const bool support = !m_helper.isEmpty() || !m_error.isEmpty();
    // A labelled field with a support line is 64 + 4 + 16 = 84 high, and 64 without one.
    return {280, boxHeight() + (support ? kSupportGap + kSupportHeight : 0)};
}

QSize TextField::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

void TextField::applyTheme() {
    const Theme& t = AppTheme::active();
    m_editor->setFont(TypeScale::font(TextStyle::BodyLarge));
    QPalette p = m_editor->palette();
    p.setColor(QPalette::Text, QColor::fromRgba(t.scheme.onSurface));
    p.setColor(QPalette::PlaceholderText, t.textField.hint);
    // The editor lies over the box that paintEvent() draws, so an opaque base would cover it.
    p.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(p);
    // This also lays the children out again, which a theme with other paddings needs.
    updateSupportLine();
    update();
}

void TextField::updateSupportLine() {
    const bool error = !m_error.isEmpty();
    // An error takes the helper's place, and the helper comes back when the error is cleared.
    m_support->setText(error ? m_error : m_helper);
    m_support->setColorOf(error ? TextLabel::error() : TextLabel::onSurfaceVariant());
    m_support->setVisible(error || !m_helper.isEmpty());
    // The line's coming or going changes sizeHint() by 20 pixels, which the parent layout has to
    // hear of.
    updateGeometry();
    layoutChildren();
}

void TextField::updateFloat() {
    // The hint shows only where the label does not: focused and empty, or with no label at all.
    m_editor->setPlaceholderText(m_label.isEmpty() || m_focused ? m_hint : QString());
    // A field without a label counts as floated, since the prefix and suffix are painted only
    // above 0.5.
    const qreal target = m_label.isEmpty() || isLabelFloating() ? 1.0 : 0.0;
    // A matching value is not enough while an animation is held: it could still carry m_float away
    // to the other end.
    if (qFuzzyCompare(m_float, target) && !m_floatAnimation)
        return;
    if (m_floatAnimation)
        m_floatAnimation->stop();
    auto* move = new QVariantAnimation(this);
    // Starting from the present value lets a label caught at 0.4 turn back from there without a
    // jump.
    move->setStartValue(m_float);
    move->setEndValue(target);
    move->setDuration(AppTheme::active().motion.fast);
    move->setEasingCurve(QEasingCurve::OutCubic);
    connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_float = v.toReal();
        update();
    });
    m_floatAnimation = move;
    Motion::run(move);
}

void TextField::layoutChildren() {
    const Theme& t = AppTheme::active();
    // With a left padding of 16, say, a leading icon puts the text at 16 + 22 + 12 = 50, and a
    // prefix 18 wide moves the editor on to 68.
    const int textLeft = t.textField.padding.left() + (m_leading.isNull() ? 0 : kLeadingIconSize + kIconGap);
    const int prefix = m_prefix.isEmpty() ? 0 : prefixWidth();
    const int left = textLeft + prefix;
    // A password field keeps 8 + 40 + 4 = 52 pixels free at the right, whether its own eye shows
    // or not.
    const int right = (m_password ? 8 + kEyeEdge + 4 : t.textField.padding.right()) +
                      (m_suffix.isEmpty() ? 0 : suffixWidth() + 8);
    const int box = boxHeight();
    // Without a label the editor is centred at (56 - 24) / 2 = 16. With one it starts at 64 - 12 -
    // 24 = 28, leaving the space above to the floated label.
    const int top = m_label.isEmpty() ? (box - kEditorHeight) / 2 : box - 12 - kEditorHeight;
    // A field too narrow for its fixed parts still gets an editor 10 wide, never a negative width.
    m_editor->setGeometry(left, top, std::max(10, width() - left - right), kEditorHeight);
    m_eye->setGeometry(width() - 8 - kEyeEdge, (box - kEyeEdge) / 2, kEyeEdge, kEyeEdge);
    m_support->setGeometry(kSupportIndent, box + kSupportGap, std::max(10, width() - 2 * kSupportIndent),
                           kSupportHeight);
}

void TextField::resizeEvent(QResizeEvent* event) {
    layoutChildren();
    QWidget::resizeEvent(event);
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        // The editor tells of its caret and selection as it takes the focus, before Qt tells of
        // the focus itself; a reader (orca) then moves to the field unspoken and ignores the
        // focus that follows, and an empty field (a password) is never announced. Until the
        // focus is told, the kit's event screen holds those events back.
        m_editor->setProperty(KitAccessibility::kFocusArriving, m_focused ? QVariant(true) : QVariant());
        // The zero timer runs once control is back in the event loop, after this focus event. With
        // the editor as its context it is dropped if the editor is destroyed first, and the lambda
        // does not touch the field.
        if (m_focused)
            QTimer::singleShot(0, m_editor, [editor = m_editor] {
                editor->setProperty(KitAccessibility::kFocusArriving, QVariant());
            });
        updateFloat();
        update();
    }
    // The event is only watched: the base filter returns false, so the editor still handles its
    // own focus.
    return QWidget::eventFilter(watched, event);
}

void TextField::changeEvent(QEvent* event) {
    // The colours are chosen from isEnabled() at paint time, so a repaint is all that is needed.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void TextField::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    const Theme::TextField& style = t.textField;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), boxHeight());

    FieldBox::paint(painter, box, {isEnabled(), m_focused, hasError()});

    const QColor muted = isEnabled() ? style.label : withOpacity(QColor::fromRgba(t.scheme.onSurface), 0.38);
    if (!m_leading.isNull()) {
        const QRectF iconBox(style.padding.left(), (box.height() - kLeadingIconSize) / 2, kLeadingIconSize,
                             kLeadingIconSize);
        m_leading.paint(painter, iconBox, kLeadingIconSize, hasError() ? style.errorEdge : muted);
    }

    if (!m_label.isEmpty()) {
        QColor color = muted;
        // An error outranks focus, and a disabled field's label stays muted whatever its state.
        if (isEnabled() && hasError())
            color = style.errorEdge;
        else if (isEnabled() && m_focused)
            color = style.focusedEdge;
        // Resting: body large across the middle; floating: body small above the text.
        const TextSpec rest = TypeScale::spec(TextStyle::BodyLarge);
        const TextSpec up = TypeScale::spec(TextStyle::BodySmall);
        // If the two styles had sizes 16 and 12, a float of 0.5 would give 14. The position below
        // blends in the same way, while the weight switches at the halfway point.
        const qreal size = rest.size + (up.size - rest.size) * m_float;
        const int weight = m_float > 0.5 ? 500 : 400;
        // Sizes go in half steps, 14.3 becoming 14.5, so an animation passes through only a few
        // fonts.
        const QFont font = TypeScale::font(std::round(size * 2) / 2, weight);
        const QFontMetricsF metrics(font);
        const qreal restY = (box.height() - metrics.height()) / 2;
        const qreal upY = 11;
        const qreal y = restY + (upY - restY) * m_float;
        // The editor starts after the prefix, so the prefix's width is taken off again to line the
        // label up with the start of the prefix.
        const qreal x = m_editor->geometry().left() - (m_prefix.isEmpty() ? 0 : prefixWidth());
        painter.setFont(font);
        painter.setPen(color);
        const QRectF labelBox(x, y, width() - x - t.textField.padding.right(), metrics.height());
        painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(m_label, Qt::ElideRight, labelBox.width()));
    }

    // The prefix shows with the text, where the label has floated out of the way.
    if (!m_prefix.isEmpty() && m_float > 0.5) {
        const QRect editor = m_editor->geometry();
        const int w = prefixWidth();
        painter.setFont(m_editor->font());
        painter.setPen(muted);
        painter.drawText(QRect(editor.left() - w, editor.top(), w, editor.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_prefix);
    }
    if (!m_suffix.isEmpty() && m_float > 0.5) {
        // layoutChildren() kept suffixWidth() + 8 free to the right of the editor for this.
        const QRect editor = m_editor->geometry();
        painter.setFont(TypeScale::font(TextStyle::BodyLarge));
        painter.setPen(muted);
        painter.drawText(QRect(editor.right() + 8, editor.top(), suffixWidth(), editor.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_suffix);
    }
}

} // namespace vorimo
