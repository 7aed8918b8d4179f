/*
 * Converts between palette members, stored colour texts and channel bytes, and picks text colours
 * that can be read. Palette lookups compare texts in one normal form, while ToRgb parses the
 * digits for the calculations. Luminance feeds ContrastRatio, which TextColorOnLight uses to test
 * ever finer darkenings; ReadableTextColor takes the luminance directly. Both text colour methods
 * catch the FormatError of an unreadable text and fall back to a fixed colour.
 */
#include "models/coursecolor.h"

#include "common/error.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Indexed by the enum's value, so the order must match CourseColor entry for entry.
constexpr std::array<const char*, CourseColorExtensions::Count> Names{
    "FF33B5E5", "FF0099CC", "FF99CC00", "FF669900", "FF59B3B1", "FF247E7C", "FFFFBB33", "FFFF8800",
    "FFAA66CC", "FF9933CC", "FFFF4444", "FFCC0000", "FFFF80A3", "FFE94B6E", "FF616161", "FF373737",
};

std::uint8_t ParsePair(const QString& digits, qsizetype at, const QString& text)
{
    bool ok = false;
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
            colors << static_cast<CourseColor>(i);
        }
        return colors;
    }();
    return all;
}

QString CourseColorExtensions::Name(CourseColor color)
{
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
    // Only a text of exactly six digits gets the opaque alpha. Other lengths pass through
    // unchecked and simply match no palette member later.
    if (digits.size() == 6) {
        digits.prepend(u"FF"_s);
    }
    return (u'#' + digits).toLower();
}

std::optional<CourseColor> CourseColorExtensions::FromText(const QString& text)
{
    // Both sides are in normal form, so case and a missing alpha don't matter. An alpha other than
    // FF finds nothing, as each palette name starts with FF.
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
    // Position of the red pair: 0 for six digits, 2 when an alpha pair comes first.
    qsizetype at = 0;
    std::uint8_t alpha = 255;
    if (digits.size() == 8) {
        alpha = ParsePair(digits, 0, text);
        at = 2;
    }
    return {alpha, ParsePair(digits, at, text), ParsePair(digits, at + 2, text),
            ParsePair(digits, at + 4, text)};
}

std::array<std::uint8_t, 3> CourseColorExtensions::ChangeColorBrightness(std::uint8_t red, std::uint8_t green,
                                                                         std::uint8_t blue, float factor)
{
    const auto change = [factor](std::uint8_t channel) {
        const float c = channel;
        // Below 0 the channel shrinks towards 0, otherwise it moves towards 255; the cast then
        // cuts the fraction. 200 gives 100 at -0.5 and 227 (from 227.5) at 0.5. A factor outside
        // -1 to 1 could leave the range of a byte.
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

namespace {

// Relative luminance after the sRGB curve. The curve's value of each of the 256 channel values is
// worked out once: the darkening search of a text colour takes it 120 times, and every item of the
// schedule's week asks for its course's text colour.
double Luminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> values{};
        for (std::size_t channel = 0; channel < values.size(); ++channel) {
            const double c = static_cast<double>(channel) / 255.0;
            // Dark channels lie on the straight part of the curve: 10 / 255 = 0.0392 is still
            // divided by 12.92, 11 / 255 = 0.0431 takes the power.
            values[channel] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    // The weights add up to 1, so the result runs from 0 for black to 1 for white.
    return 0.2126 * linear[red] + 0.7152 * linear[green] + 0.0722 * linear[blue];
}

} // namespace

QString CourseColorExtensions::ShownColor(const QString& stored)
{
    return stored.isEmpty() ? u"#FFFFFF"_s : stored;
}

QString CourseColorExtensions::ReadableTextColor(const QString& background)
{
    // White stays in place if ToRgb throws, which leads to black text. Alpha plays no part in the
    // choice. Black and white contrast equally where (L + 0.05)² = 1.05 * 0.05, that is at L =
    // 0.179.
    std::array<std::uint8_t, 4> argb{255, 255, 255, 255};
    try {
        argb = ToRgb(background);
    } catch (const FormatError&) {
        // An unreadable stored colour is drawn white by the tiles.
    }
    // The threshold gives the higher contrast of the two.
    return Luminance(argb[1], argb[2], argb[3]) > 0.179 ? u"#000000"_s : u"#ffffff"_s;
}

double CourseColorExtensions::ContrastRatio(std::array<std::uint8_t, 3> a, std::array<std::uint8_t, 3> b)
{
    const double x = Luminance(a[0], a[1], a[2]);
    const double y = Luminance(b[0], b[1], b[2]);
    // Taking the larger luminance as the numerator makes the order of the arguments irrelevant.
    // Black and white give 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QString CourseColorExtensions::TextColorOnLight(const QString& color)
{
    std::array<std::uint8_t, 4> argb{};
    try {
        argb = ToRgb(color);
    } catch (const FormatError&) {
        return u"#1f1f1f"_s;
    }
    constexpr double wanted = 4.5;
    const auto readable = [&](const std::array<std::uint8_t, 3>& rgb) {
        // Measured against the darker of the two surfaces; dark text that reads there has even
        // more contrast on CardSurface.
        return ContrastRatio(rgb, PageSurface) >= wanted;
    };
    std::array<std::uint8_t, 3> rgb{argb[1], argb[2], argb[3]};
    if (!readable(rgb)) {
        // The least darkening that reads keeps the colour as close to the course's bar as it can be.
        // Binary search between no darkening (unreadable) and black (readable).
        double light = 0;
        double dark = 1;
        // At each step light is unreadable and dark is readable. Twenty halvings narrow the gap to
        // about a millionth, far finer than one channel step of 1/255.
        for (int step = 0; step < 20; ++step) {
            const double middle = (light + dark) / 2;
            if (readable(ChangeColorBrightness(argb[1], argb[2], argb[3], static_cast<float>(-middle)))) {
                dark = middle;
            } else {
                light = middle;
            }
        }
        // Uses dark and not the last middle, because only dark is known to pass the test.
        rgb = ChangeColorBrightness(argb[1], argb[2], argb[3], static_cast<float>(-dark));
    }
    QString text = u"#"_s;
    for (const std::uint8_t channel : rgb) {
        // Padded to two digits, so 5 becomes "05" and the text keeps its six digits.
        text += u"%1"_s.arg(int(channel), 2, 16, QChar(u'0'));
    }
    return text;
}

} // namespace vellora
