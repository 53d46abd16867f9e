#pragma once

#include "ui/theme/Theme.h"
#include "ui/theme/TypeScale.h"

#include <QLabel>

#include <functional>

namespace vorimo {

// A plain-text label in a type-scale style and a colour taken from the active theme, set again
// whenever the theme changes. Text is never read as rich text.
class TextLabel final : public QLabel {
    Q_OBJECT

public:
    using ColorOf = std::function<QColor(const Theme&)>;

    TextLabel(const QString& text, TextStyle style, QWidget* parent = nullptr);

    void setTextStyle(TextStyle style);
    void setFontOverride(const QFont& font);
    // On-surface when not set.
    void setColorOf(ColorOf colorOf);

    static ColorOf onSurface();
    static ColorOf onSurfaceVariant();
    static ColorOf primary();
    static ColorOf error();
    static ColorOf fixed(const QColor& color);

    // A heading (a page's, a sheet's or a section's title) is a heading to screen readers, and
    // the place focus lands on when its page or sheet opens (it is never a Tab stop).
    void setHeading(bool heading);
    bool isHeading() const { return m_heading; }

private:
    void applyTheme();

    TextStyle m_style;
    QFont m_override;
    bool m_hasOverride = false;
    bool m_heading = false;
    ColorOf m_colorOf;
};

} // namespace vorimo
