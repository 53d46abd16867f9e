/*
 * Maps each text style to fixed numbers and builds a QFont from them. The overloads that take a
 * style look it up in spec() and end in the one that takes a raw size, where family, size, weight
 * and spacing are set. The line height is not carried by the QFont, so layout code has to take it
 * from spec().
 */
#include "ui/theme/TypeScale.h"

#include "ui/theme/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace vorimo {
namespace {

qreal logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

TextSpec TypeScale::spec(TextStyle style) {
    switch (style) {
    case TextStyle::DisplayLarge:
        return {57, 400, -0.25, 64};
    case TextStyle::DisplayMedium:
        return {45, 400, 0, 52};
    case TextStyle::DisplaySmall:
        return {36, 700, -0.5, 44};
    case TextStyle::HeadlineLarge:
        return {32, 400, 0, 40};
    case TextStyle::HeadlineMedium:
        return {28, 700, -0.4, 36};
    case TextStyle::HeadlineSmall:
        return {24, 700, -0.3, 32};
    case TextStyle::TitleLarge:
        return {22, 700, 0, 28};
    case TextStyle::TitleMedium:
        return {16, 600, 0.15, 24};
    case TextStyle::TitleSmall:
        return {14, 600, 0.1, 20};
    case TextStyle::BodyLarge:
        return {16, 400, 0.5, 24};
    case TextStyle::BodyMedium:
        return {14, 400, 0.25, 20};
    case TextStyle::BodySmall:
        return {12, 400, 0.4, 16};
    case TextStyle::LabelLarge:
        return {14, 600, 0.2, 20};
    case TextStyle::LabelMedium:
        return {12, 500, 0.5, 16};
    case TextStyle::LabelSmall:
        return {11, 500, 0.5, 16};
    }
    // Reached only for a value outside the enum; the result is TextSpec's defaults, 14 pixels at
    // weight 400.
    return {};
}

QFont TypeScale::font(TextStyle style) {
    const TextSpec s = spec(style);
    return font(s.size, s.weight, s.letterSpacing);
}

QFont TypeScale::font(TextStyle style, int weight) {
    const TextSpec s = spec(style);
    return font(s.size, weight, s.letterSpacing);
}

QFont TypeScale::font(qreal size, int weight, qreal letterSpacing, bool italic) {
    // setPixelSize() takes an int, so at 96 DPI a size of 11.5 is set as 11.5 * 72 / 96 = 8.625
    // points, which comes out as 11.5 pixels again. The tolerance lets a computed size a hair off
    // 14 count as whole.
    QFont f(Fonts::family());
    // Whole pixel sizes stay exact; fractional ones (11.5, 13.5) go through the logical DPI.
    if (std::abs(size - std::round(size)) < 1e-6)
        f.setPixelSize(static_cast<int>(std::lround(size)));
    else
        f.setPointSizeF(size * 72.0 / logicalDpi());
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

} // namespace vorimo
