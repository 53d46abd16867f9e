#pragma once

#include <QColor>
#include <QPixmap>

class QPainter;

namespace vorimo {

struct Theme;

// The rotation wheel's fixed decoration: the faint orbit, a gold arc over 252 degrees from the
// top and a faint disc at the centre. It depends on the primary colour alone, so the picture is
// kept and painted again only when that colour (or the size) changes.
class WheelPainter final {
public:
    static constexpr qreal kArcDegrees = 252;

    explicit WheelPainter(const QColor& primary = {});
    static WheelPainter fromTheme(const Theme& theme);

    QColor primary() const { return m_primary; }
    bool shouldRepaint(const WheelPainter& old) const { return old.m_primary != m_primary; }

    // The orbit's radius on a square `width` wide, the same as the wheel's.
    static qreal orbitRadius(qreal width);

    void paint(QPainter& painter, qreal width) const;
    // The picture, made again only when the colour, width or pixel ratio changed.
    const QPixmap& picture(qreal width, qreal devicePixelRatio);

private:
    QColor m_primary;
    QPixmap m_picture;
};

} // namespace vorimo
