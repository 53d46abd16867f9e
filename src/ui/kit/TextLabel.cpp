/*
 * Keeps a font choice and a colour function, which applyTheme() resolves against the active theme
 * and writes into the widget's font and palette. The setters store their choice and call it at
 * once, and ThemeSignals calls it again on a theme change. So the label holds the way to find its
 * colour, not a colour that would go stale.
 */
#include "ui/kit/TextLabel.h"

#include "ui/kit/FocusRing.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

namespace vorimo {

TextLabel::TextLabel(const QString& text, TextStyle style, QWidget* parent)
    : QLabel(parent)
    , m_style(style)
    , m_colorOf(onSurface()) {
    KitAccessibility::install();
    FocusRing::install();
    // Set before the text: under QLabel's default format, a string that looks like markup would be
    // shown as rich text.
    setTextFormat(Qt::PlainText);
    setText(text);
    applyTheme();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &TextLabel::applyTheme);
}

void TextLabel::setHeading(bool heading) {
    m_heading = heading;
}

void TextLabel::setTextStyle(TextStyle style) {
    m_style = style;
    // Without this an earlier override would still win in applyTheme() and the new style would not
    // show.
    m_hasOverride = false;
    applyTheme();
}

void TextLabel::setFontOverride(const QFont& font) {
    m_override = font;
    m_hasOverride = true;
    applyTheme();
}

void TextLabel::setColorOf(ColorOf colorOf) {
    m_colorOf = std::move(colorOf);
    applyTheme();
}

void TextLabel::applyTheme() {
    setFont(m_hasOverride ? m_override : TypeScale::font(m_style));
    // Starts from the current palette so that the other roles keep their colours.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_colorOf(AppTheme::active()));
    setPalette(p);
}

TextLabel::ColorOf TextLabel::onSurface() {
    return [](const Theme& t) { return QColor::fromRgba(t.scheme.onSurface); };
}

TextLabel::ColorOf TextLabel::onSurfaceVariant() {
    return [](const Theme& t) { return QColor::fromRgba(t.scheme.onSurfaceVariant); };
}

TextLabel::ColorOf TextLabel::primary() {
    return [](const Theme& t) { return QColor::fromRgba(t.scheme.primary); };
}

TextLabel::ColorOf TextLabel::error() {
    return [](const Theme& t) { return QColor::fromRgba(t.scheme.error); };
}

TextLabel::ColorOf TextLabel::fixed(const QColor& color) {
    // Drawn as text: a named colour takes its ink in the active theme.
    return [color](const Theme&) { return AppTheme::ink(color); };
}

} // namespace vorimo
