#pragma once

#include <QLinearGradient>
#include <QRectF>
#include <QRgb>
#include <QStringView>

#include <array>

namespace vorimo {

// The named colours of the palette, the brand gradient and the stable colour of a label.
class AppColors final {
public:
    AppColors() = delete;

    static constexpr QRgb brand = 0xFFD9740A;
    static constexpr QRgb amber = 0xFFF08A0C;
    static constexpr QRgb brown = 0xFF8C4A05;
    static constexpr QRgb navy = 0xFF052F5F;
    static constexpr QRgb teal = 0xFF03B5AA;
    static constexpr QRgb green = 0xFF06A77D;
    static constexpr QRgb indigo = 0xFF3D5A99;
    static constexpr QRgb gold = 0xFFF1A208;
    static constexpr QRgb blue = 0xFF1F78B4;
    static constexpr QRgb coral = 0xFFEF6F6C;
    static constexpr QRgb sand = 0xFFD5C67A;
    static constexpr QRgb red = 0xFFD64545;
    static constexpr QRgb orange = 0xFFE8890F;
    static constexpr QRgb muted = 0xFF6B5D4F;
    static constexpr QRgb honey = 0xFFFFB547;
    static constexpr QRgb cream = 0xFFFFF8EF;
    static constexpr QRgb ink = 0xFF1F160D;

    // The nine colours forLabel chooses from, in index order.
    static constexpr std::array<QRgb, 9> labelPalette{0xFFF08A0C, 0xFF052F5F, 0xFF03B5AA,
                                                      0xFF06A77D, 0xFF3D5A99, 0xFFF1A208,
                                                      0xFF1F78B4, 0xFFEF6F6C, 0xFFD5C67A};

    // The brand gradient over `box`, from its top-left to its bottom-right corner.
    static QLinearGradient brandGradient(const QRectF& box);
    // The lightest ground anything meets on the brand gradient: its amber end under the white of
    // the header ornaments. White stands out from it by only 2.4:1, so text and icons there lie
    // on a backing of navy.
    static QColor brandLightest();

    // A colour that depends only on the label's UTF-16 code units (no trimming, no case folding),
    // identical on every device and in every run; brand for the empty label.
    static QRgb forLabel(QStringView label);
};

} // namespace vorimo
