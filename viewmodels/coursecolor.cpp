/*
 * Holds the palette of course colours and converts between its enum values, colour texts and
 * channel bytes. Texts are brought to one form, a hash sign and lower-case digits with the alpha
 * pair first, so that they can be compared. On top of that it brightens or darkens a colour and
 * picks black or white text for a background.
 */
#include "coursecolor.h"

#include "common/error.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Indexed by the numeric value of CourseColor, so the order must follow the enum. Each text is
// alpha, red, green, blue without the hash sign.
constexpr std::array<const char*, CourseColorExtensions::Count> Names{
    "FF33B5E5", "FF0099CC", "FF99CC00", "FF669900", "FF59B3B1", "FF247E7C", "FFFFBB33", "FFFF8800",
    "FFAA66CC", "FF9933CC", "FFFF4444", "FFCC0000", "FFFF80A3", "FFE94B6E", "FF616161", "FF373737",
};

std::uint8_t ParsePair(const QString& digits, qsizetype at, const QString& text)
{
    bool ok = false;
    // Trimming lets a pair with one blank pass: " A" reads as 10. `text` is the whole input and
    // serves the message only.
    const uint value = digits.mid(at, 2).trimmed().toUInt(&ok, 16);
    if (!ok || value > 255) {
        throw FormatError(u"The colour text \"%1\" is not hexadecimal."_s.arg(text));
    }
    return static_cast<std::uint8_t>(value);
}

} // namespace

const QList<CourseColor>& CourseColorExtensions::All()
{
    static const QList<CourseColor> all = [] {
        QList<CourseColor> colors;
        for (int i = 0; i < Count; ++i) {
            // Relies on the enum being numbered from 0 to Count - 1 without gaps.
            colors << static_cast<CourseColor>(i);
        }
        return colors;
    }();
    return all;
}

QString CourseColorExtensions::Name(CourseColor color)
{
    // at() throws std::out_of_range for a number cast to the enum that lies outside the table.
    return QString::fromLatin1(Names.at(static_cast<std::size_t>(color)));
}

QString CourseColorExtensions::ColorString(CourseColor color)
{
    return u'#' + Name(color).toLower();
}

QString CourseColorExtensions::ColorString(const QString& text)
{
    QString digits = text;
    digits.remove(u'#');
    // Six digits lack the alpha pair and get an opaque one: "33B5E5" becomes "#ff33b5e5". A text
    // of another length is not checked here and only gets its hash sign and lower case.
    if (digits.size() == 6) {
        digits.prepend(u"FF"_s);
    }
    return (u'#' + digits).toLower();
}

std::optional<CourseColor> CourseColorExtensions::FromText(const QString& text)
{
    // With both sides in the same form, "#33B5E5" and "ff33b5e5" find the same colour. A different
    // alpha pair finds none.
    const QString normal = ColorString(text);
    for (CourseColor color : All()) {
        if (ColorString(color) == normal) {
            return color;
        }
    }
    return std::nullopt;
}

std::array<std::uint8_t, 4> CourseColorExtensions::ToRgb(const QString& text)
{
    QString digits = text;
    digits.remove(u'#');
    if (digits.size() != 6 && digits.size() != 8) {
        throw FormatError(u"The colour text \"%1\" has neither six nor eight digits."_s.arg(text));
    }
    qsizetype at = 0;
    std::uint8_t alpha = 255;
    if (digits.size() == 8) {
        alpha = ParsePair(digits, 0, text);
        at = 2;
    }
    // The order is alpha, red, green, blue: "#33B5E5" gives 255, 51, 181, 229.
    return {alpha, ParsePair(digits, at, text), ParsePair(digits, at + 2, text),
            ParsePair(digits, at + 4, text)};
}

std::array<std::uint8_t, 3> CourseColorExtensions::ChangeColorBrightness(std::uint8_t red, std::uint8_t green,
                                                                         std::uint8_t blue, float factor)
{
    const auto change = [factor](std::uint8_t channel) {
        const float c = channel;
        // A negative factor moves the channel towards 0, a positive one towards 255, and the cast
        // cuts off the fraction: 100 becomes 50 at -0.5 and 177 at 0.5. The factor must stay
        // within -1 and 1, or the result no longer fits a byte.
        const float result = factor < 0 ? c * (1 + factor) : c + (255 - c) * factor;
        return static_cast<std::uint8_t>(result);
    };
    return {change(red), change(green), change(blue)};
}

QStringList CourseColorExtensions::PaletteStrings()
{
    QStringList texts;
    for (CourseColor color : All()) {
        texts << ColorString(color);
    }
    return texts;
}

QString CourseColorExtensions::ReadableTextColor(const QString& background)
{
    // White stays in place when the text cannot be parsed, and so leads to black text.
    std::array<std::uint8_t, 4> argb{255, 255, 255, 255};
    try {
        argb = ToRgb(background);
    } catch (const FormatError&) {
        // An unreadable stored colour is drawn white by the tiles.
    }
    // Relative luminance after the sRGB curve; the threshold gives the higher contrast of the two.
    const auto linear = [](std::uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The alpha at index 0 is left out. "#CC0000" comes to about 0.13 and gets white text,
    // "#FF4444" to about 0.26 and gets black.
    const double luminance = 0.2126 * linear(argb[1]) + 0.7152 * linear(argb[2]) + 0.0722 * linear(argb[3]);
    return luminance > 0.179 ? u"#000000"_s : u"#ffffff"_s;
}

} // namespace vellora
