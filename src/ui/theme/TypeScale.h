#pragma once

#include <QFont>

namespace vorimo {

// The Material Design 3 type scale.
enum class TextStyle {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
};

// One style in logical pixels: size, numeric weight, letter spacing and line height.
struct TextSpec {
    qreal size = 14;
    int weight = 400;
    qreal letterSpacing = 0;
    qreal lineHeight = 20;
};

// Fonts of the type scale in "Maven Pro". Fonts are set on widgets from here, never from a style
// sheet, so that a style sheet cannot override a view's type.
class TypeScale final {
public:
    TypeScale() = delete;

    static TextSpec spec(TextStyle style);
    static QFont font(TextStyle style);
    static QFont font(TextStyle style, int weight);
    // A font outside the scale: size in logical pixels, numeric weight, letter spacing in pixels.
    static QFont font(qreal size, int weight, qreal letterSpacing = 0, bool italic = false);
};

} // namespace vorimo
