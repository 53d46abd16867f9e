#pragma once

#include "ui/theme/Fonts.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <string_view>

class QPainter;

namespace vorimo {

// A Material icon: a glyph of a bundled icon font, drawn by code point in any colour and size.
struct Icon {
    char32_t codepoint = 0;
    IconStyle style = IconStyle::Round;

    // The icon of that ligature name ("visibility_off"); a null icon, with a warning, when unknown.
    static Icon named(std::string_view name, IconStyle style = IconStyle::Round);
    static Icon outlined(std::string_view name) { return named(name, IconStyle::Outlined); }

    bool isNull() const { return codepoint == 0; }
    QString glyph() const;
    QFont font(qreal size) const;

    // Draws the glyph at `size` logical pixels, centred in `box`. Nothing for a null icon.
    void paint(QPainter& painter, const QRectF& box, qreal size, const QColor& color) const;
    QPixmap pixmap(int size, const QColor& color, qreal devicePixelRatio = 1.0) const;
    QIcon qicon(int size, const QColor& color) const;

    friend bool operator==(const Icon&, const Icon&) = default;
};

} // namespace vorimo
