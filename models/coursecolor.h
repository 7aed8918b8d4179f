#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include <array>
#include <cstdint>

namespace vellora {

// The sixteen colours a course can have; a value is its index in the course dialogs' colour
// pickers, and its ARGB value names it.
enum class CourseColor
{
    FF33B5E5 = 0,
    FF0099CC,
    FF99CC00,
    FF669900,
    FF59B3B1,
    FF247E7C,
    FFFFBB33,
    FFFF8800,
    FFAA66CC,
    FF9933CC,
    FFFF4444,
    FFCC0000,
    FFFF80A3,
    FFE94B6E,
    FF616161,
    FF373737,
};

// The palette and the colour texts stored with a course ("#AARRGGBB", older rows "#RRGGBB", either
// case).
class CourseColorExtensions
{
public:
    static constexpr int Count = 16;

    // The palette in value order.
    static const QList<CourseColor>& All();
    // The member's name: eight upper-case digits, alpha first ("FF33B5E5").
    static QString Name(CourseColor color);
    // The text the course dialogs store: "#" and the name ("#FF33B5E5").
    static QString StoredText(CourseColor color) { return u'#' + Name(color); }
    // The palette member at a picker's index; none outside the palette.
    static std::optional<CourseColor> FromIndex(int index)
    {
        return index >= 0 && index < Count ? std::optional(static_cast<CourseColor>(index)) : std::nullopt;
    }
    // "#" and the name in lower case ("#ff33b5e5").
    static QString ColorString(CourseColor color);
    // The normal form of a stored text: every "#" removed, "FF" put before six digits, "#" put
    // back, lower case. "33b5e5" and "#33B5E5" both give "#ff33b5e5".
    static QString ColorString(const QString& text);
    // The palette member whose text a stored colour has; none for a text outside the palette.
    static std::optional<CourseColor> FromText(const QString& text);
    // Alpha, red, green, blue of a stored text; alpha is 255 when only six digits are given.
    // Raises FormatError on a text that is not hexadecimal.
    static std::array<std::uint8_t, 4> ToRgb(const QString& text);
    // Darker for a factor below 0, lighter above, from -1 to 1.
    static std::array<std::uint8_t, 3> ChangeColorBrightness(std::uint8_t red, std::uint8_t green,
                                                             std::uint8_t blue, float factor);
    // The texts of the palette in value order, as the colour pickers list them.
    static QStringList PaletteStrings();
    // The colour a course is shown in: its stored colour, white when none is stored.
    static QString ShownColor(const QString& stored);
    // Black or white, whichever reads better on the colour (a course tile's or card's text).
    static QString ReadableTextColor(const QString& background);
    // The colour darkened just enough for text on the program's light surfaces to reach a contrast
    // of 4.5:1 ("#rrggbb"); a colour dark enough already is kept. Bars and tiles keep the colour
    // itself. A text that is no colour gives the theme's text colour.
    static QString TextColorOnLight(const QString& color);
    // The contrast ratio of two colours (1 to 21), from their relative luminance.
    static double ContrastRatio(std::array<std::uint8_t, 3> a, std::array<std::uint8_t, 3> b);
    // The lightest and the darkest surface text of a course colour stands on: cards and dialogs,
    // and the page.
    static constexpr std::array<std::uint8_t, 3> CardSurface{0xFE, 0xFE, 0xFE};
    static constexpr std::array<std::uint8_t, 3> PageSurface{0xF0, 0xED, 0xE8};
};

} // namespace vellora
