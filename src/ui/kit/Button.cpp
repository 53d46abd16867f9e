/*
 * Draws the four button kinds and runs the fade between idle and busy. m_busy changes at once and
 * governs behaviour, while m_busyProgress follows from 0 to 1 and governs looks: setBusy()
 * animates it, setBusyProgress() passes it to the spinner, and paintEvent() blends fill, edge and
 * label by it. Colours and fonts are looked up in the active theme when needed. What is stored
 * from it, such as the radius, size policy and state colour, is renewed by applyTheme().
 */
#include "ui/kit/Button.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Spinner.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"
#include "ui/theme/ThemeSignals.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr int kPadding = 24;
constexpr int kTextPadding = 12;
constexpr qreal kButtonIconSize = 18;
constexpr int kButtonIconGap = 8;
constexpr qreal kSpinnerSize = 20;
constexpr qreal kSpinnerStroke = 2.5;
constexpr int kBusyFadeMs = 200;
constexpr qreal kDefaultRing = 2;
constexpr qreal kDefaultRingInset = 3;
constexpr qreal kDisabledLabel = 0.38;
constexpr qreal kDisabledFill = 0.12;

// The result refers into the active theme, so callers look it up at each use and do not store it.
const Theme::Button& styleOf(Button::Kind kind) {
    const Theme& t = AppTheme::active();
    switch (kind) {
    case Button::Kind::Outlined:
        return t.outlinedButton;
    case Button::Kind::Text:
        return t.textButton;
    case Button::Kind::Filled:
    case Button::Kind::Tonal:
        break;
    }
    // A tonal button is a filled button in other colours.
    return t.filledButton;
}

} // namespace

Button::Button(Kind kind, const QString& text, QWidget* parent)
    : Button(kind, text, Icon{}, parent) {}

Button::Button(Kind kind, const QString& text, const Icon& icon, QWidget* parent)
    : TapSurface(parent)
    , m_kind(kind)
    , m_text(text)
    , m_icon(icon) {
    // Created before applyTheme(), which sets its colour. The button owns it as its parent.
    m_spinner = new Spinner(kSpinnerSize, kSpinnerStroke, this);
    m_spinner->hide();
    setAccessibleName(text);
    applyTheme();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &Button::applyTheme);
}

void Button::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    // Content is centred, so a label of another width moves the icon, and the spinner that covers
    // it.
    placeSpinner();
    updateGeometry();
    update();
}

void Button::setIcon(const Icon& icon) {
    m_icon = icon;
    placeSpinner();
    updateGeometry();
    update();
}

void Button::setColors(const QColor& background, const QColor& foreground) {
    m_background = background;
    m_foreground = foreground;
    // Needed for more than a repaint: the state colour is taken from foreground() there.
    applyTheme();
}

void Button::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    KitAccessibility::busyChanged(this);
    // Input is blocked without disabling the widget, so the focus can stay here.
    setInteractive(!busy);
    if (busy) {
        m_spinner->setColor(spinnerColor());
        placeSpinner();
        m_spinner->show();
    }
    if (m_busyFade) {
        // A superseded fade must not land its end after this one's.
        m_busyFade->disconnect(this);
        m_busyFade->stop();
    }
    const qreal end = busy ? 1.0 : 0.0;
    if (m_busyProgress == end) {
        // Undone before the fade moved: a fade from a value to itself never reports a value,
        // so the end is applied here (it hides the spinner).
        setBusyProgress(end);
        return;
    }
    // Starts from the present progress, so a change of mind midway does not jump: cleared at 0.6,
    // it fades from 0.6 to 0, again over the full 200 ms.
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(m_busyProgress);
    fade->setEndValue(end);
    fade->setDuration(kBusyFadeMs);
    fade->setEasingCurve(Motion::easeInOut());
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBusyProgress(value.toReal()); });
    // Reported values skip a repeated one; the end is made sure of when the fade ends.
    connect(fade, &QAbstractAnimation::finished, this, [this, end] { setBusyProgress(end); });
    m_busyFade = fade;
    Motion::run(fade);
}

void Button::setOffered(bool offered) {
    // Disabled, the focused button would hand the focus on to the next control.
    const bool waits = !offered && (hasFocus() || m_busy);
    // m_busy counts as well as the focus, so holding back a button twice keeps it busy even if the
    // focus has moved on in between.
    setBusy(waits);
    setEnabled(offered || waits);
}

void Button::setBusyProgress(qreal progress) {
    m_busyProgress = progress;
    m_spinner->setOpacity(progress);
    // Progress 0 alone is not enough, since a fade towards busy also begins there and its spinner
    // must stay shown.
    if (!m_busy && progress <= 0)
        m_spinner->hide();
    update();
}

void Button::setDefault(bool isDefault) {
    m_default = isDefault;
    update();
}

QColor Button::spinnerColor() const {
    const Theme& t = AppTheme::active();
    const bool filled = m_kind == Kind::Filled || m_kind == Kind::Tonal;
    // White on the light theme's disabled fill (a pale grey) would stand at about 1.3 : 1.
    if (filled && t.isDark())
        return Qt::white;
    return withOpacity(t.color(t.scheme.onSurface), kDisabledLabel);
}

void Button::applyTheme() {
    const Theme::Button& style = styleOf(m_kind);
    setRadius(style.radius);
    // Maximum keeps a button that is not full width from growing past its size hint.
    setSizePolicy(style.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    setStateColor(foreground());
    m_spinner->setColor(spinnerColor());
    updateGeometry();
    update();
}

QFont Button::labelFont() const {
    return styleOf(m_kind).label;
}

QColor Button::foreground() const {
    const ColorScheme& s = AppTheme::active().scheme;
    // Tested before the set colour, so a button with its own foreground still turns grey when
    // disabled.
    if (!isEnabled())
        return withOpacity(QColor::fromRgba(s.onSurface), kDisabledLabel);
    if (m_foreground.isValid())
        return m_foreground;
    switch (m_kind) {
    case Kind::Filled:
        return QColor::fromRgba(s.onPrimary);
    case Kind::Tonal:
        return QColor::fromRgba(s.onSecondaryContainer);
    case Kind::Outlined:
    case Kind::Text:
        break;
    }
    return QColor::fromRgba(s.primary);
}

QColor Button::background() const {
    const ColorScheme& s = AppTheme::active().scheme;
    const QColor disabled = withOpacity(QColor::fromRgba(s.onSurface), kDisabledFill);
    // Applies to any kind, so a set background also fills an outlined or text button. Disabled,
    // the button falls back to what its kind shows below.
    if (m_background.isValid() && isEnabled())
        return m_background;
    switch (m_kind) {
    case Kind::Filled:
        return isEnabled() ? QColor::fromRgba(s.primary) : disabled;
    case Kind::Tonal:
        return isEnabled() ? QColor::fromRgba(s.secondaryContainer) : disabled;
    case Kind::Outlined:
    case Kind::Text:
        break;
    }
    return Qt::transparent;
}

QColor Button::fill() const {
    const QColor idle = background();
    // A transparent fill is returned as it is, because blending would give outlined and text
    // buttons a grey fill while busy. A disabled button already has its final colour.
    if (m_busyProgress <= 0 || !isEnabled() || idle.alpha() == 0)
        return idle;
    const QColor disabled = withOpacity(QColor::fromRgba(AppTheme::active().scheme.onSurface), kDisabledFill);
    return blend(idle, disabled, m_busyProgress);
}

// A button 200 wide with a 74 label and an icon has 74 + 18 + 8 = 100 of content, which starts at
// 50. With a 200 label the centred start would be -13, so 12 is used.
qreal Button::contentLeft() const {
    const qreal textWidth = QFontMetricsF(labelFont()).horizontalAdvance(m_text);
    const qreal contentWidth = textWidth + (m_icon.isNull() ? 0 : kButtonIconSize + kButtonIconGap);
    // Centred; a label too long for the button starts at its padding and is cut at the end, so
    // the icon stays in view.
    return std::max<qreal>(kTextPadding, (width() - contentWidth) / 2);
}

// The spinner is in no layout, so its place is worked out here. Widget geometry takes whole
// numbers, hence the rounding.
void Button::placeSpinner() {
    const QSize s = m_spinner->sizeHint();
    // With an icon the spinner takes the icon's place and the label stays; without one it takes
    // the label's.
    const QPointF centre = m_icon.isNull() ? QPointF(width() / 2.0, height() / 2.0)
                                           : QPointF(contentLeft() + kButtonIconSize / 2, height() / 2.0);
    m_spinner->setGeometry(static_cast<int>(std::lround(centre.x() - s.width() / 2.0)),
                           static_cast<int>(std::lround(centre.y() - s.height() / 2.0)), s.width(),
                           s.height());
}

// A filled button with an 80 label and an icon asks for 80 + 48 + 26 = 154, a text button with the
// same label and no icon for 80 + 24 = 104. The busy state plays no part, which keeps the width
// steady.
QSize Button::sizeHint() const {
    const Theme::Button& style = styleOf(m_kind);
    const QFontMetricsF metrics(labelFont());
    const int padding = m_kind == Kind::Text ? kTextPadding : kPadding;
    qreal w = metrics.horizontalAdvance(m_text) + 2 * padding;
    if (!m_icon.isNull())
        w += kButtonIconSize + kButtonIconGap;
    const int h = style.minHeight > 0 ? static_cast<int>(style.minHeight) : 40;
    // Rounded up, because losing a fraction of the width could make paintEvent() elide a label
    // that should just fit.
    return {static_cast<int>(std::ceil(w)), h};
}

QSize Button::minimumSizeHint() const {
    return sizeHint();
}

void Button::resizeEvent(QResizeEvent* event) {
    placeSpinner();
    TapSurface::resizeEvent(event);
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme::Button& style = styleOf(m_kind);
    const QColor onSurface = QColor::fromRgba(AppTheme::active().scheme.onSurface);
    const QPainterPath outline = shape();
    painter.fillPath(outline, fill());
    if (m_kind == Kind::Outlined) {
        const QColor disabledEdge = withOpacity(onSurface, kDisabledFill);
        const QColor edge = !isEnabled() ? disabledEdge : blend(style.edge, disabledEdge, m_busyProgress);
        const qreal w = style.edgeWidth;
        // A pen draws half its width to either side of the path. Inset by half, the edge stays
        // inside the widget: a width of 1 covers 0 to 1.
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), radius() - w / 2,
                             radius() - w / 2);
        painter.setPen(QPen(edge, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inner);
    }
    paintStates(painter);
    // Depends on m_busy and not on the progress, so the ring goes as soon as the button turns
    // busy, ahead of the fade.
    if (m_default && !looksDisabled()) {
        // The ring of the button that Enter answers, inside its edge.
        const bool filled = m_kind == Kind::Filled || m_kind == Kind::Tonal;
        const QColor ring =
            filled ? withOpacity(foreground(), 0.7) : QColor::fromRgba(AppTheme::active().scheme.primary);
        // The line is 2 wide around an inset of 3, so it covers 2 to 4 from the button's edge.
        const qreal in = kDefaultRingInset;
        painter.setPen(QPen(ring, kDefaultRing));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(in, in, -in, -in), radius() - in, radius() - in);
    }

    // For a disabled button foreground() is already the disabled label colour, so just an enabled
    // one is blended towards it.
    const QColor idle = foreground();
    const QColor fg =
        isEnabled() ? blend(idle, withOpacity(onSurface, kDisabledLabel), m_busyProgress) : idle;
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    qreal x = contentLeft();
    if (!m_icon.isNull()) {
        // The spinner cross-fades over the icon; the label stays.
        painter.save();
        // Kept between save() and restore(), so that the label drawn afterwards is not faded with
        // the icon.
        painter.setOpacity(1 - m_busyProgress);
        m_icon.paint(painter, QRectF(x, (height() - kButtonIconSize) / 2, kButtonIconSize, kButtonIconSize),
                     kButtonIconSize, fg);
        painter.restore();
        x += kButtonIconSize + kButtonIconGap;
    } else if (m_busyProgress >= 1) {
        // Without an icon the spinner has fully replaced the label by now, and nothing is left to
        // draw.
        return;
    } else {
        painter.setOpacity(1 - m_busyProgress);
    }
    painter.setFont(font);
    painter.setPen(fg);
    // The box runs to the edge: glyphs may draw a little past their advance.
    const QRectF textBox(x, 0, width() - x, height());
    // The label is shortened to leave the padding free on the right, although its box does not.
    // The width is held at 0 for a button too narrow for any text.
    painter.drawText(
        textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        metrics.elidedText(m_text, Qt::ElideRight, std::max<qreal>(0, width() - x - kTextPadding)));
}

} // namespace vorimo
