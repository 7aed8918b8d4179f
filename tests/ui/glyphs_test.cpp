/*
 * Checks the icon glyph table and the font that draws it. The first test covers the keys and their
 * lookup, the second the font's coverage of the code points.
 */
#include "glyphs.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QSet>

#include <gtest/gtest.h>

namespace vellora {
namespace {

TEST(Glyphs, KeysAreOneCharacterOfThePrivateUseArea)
{
    // Pins the table's size, so adding or removing a key means changing this number too.
    ASSERT_EQ(Glyphs::Entries.size(), 79u);
    QSet<char16_t> points;
    for (const GlyphEntry& entry : Glyphs::Entries) {
        EXPECT_GE(entry.codePoint, 0xE000) << QString::fromUtf16(entry.key).toStdString();
        EXPECT_LE(entry.codePoint, 0xF8FF) << QString::fromUtf16(entry.key).toStdString();
        // The set drops duplicates: one shared code point would leave 78 of 79.
        points.insert(entry.codePoint);
    }
    EXPECT_EQ(static_cast<std::size_t>(points.size()), Glyphs::Entries.size())
        << "two keys share a code point";
    EXPECT_EQ(Glyphs::glyph(QStringLiteral("HelpIcon")), QString(QChar(0xE897)));
    EXPECT_EQ(Glyphs::glyph(QStringLiteral("SignOutIcon")), QString(QChar(0xF3B1)));
    EXPECT_EQ(Glyphs::glyph(QStringLiteral("HamburgerIcon")), QString(QChar(0xE700)));
    EXPECT_EQ(Glyphs::homeIcon(), QString(QChar(0xE80F)));
    // Lookup is case-sensitive, and an unknown key gives an empty string.
    EXPECT_EQ(Glyphs::glyph(QStringLiteral("helpicon")), QString());
}

// The built font draws every code point the views use: the keyed glyphs and those that
// attendance statuses and remark symbols supply directly.
TEST(Glyphs, FontDrawsEveryCodePoint)
{
    const QString family = Glyphs::fontFamily();
    EXPECT_EQ(family, QStringLiteral("Vellora Icons"));
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    ASSERT_TRUE(raw.isValid());
    // Qt substitutes another font when a family is missing, which the validity check alone would
    // not reveal.
    EXPECT_EQ(raw.familyName(), family);
    for (char16_t point : Glyphs::CodePoints)
        EXPECT_TRUE(raw.supportsCharacter(QChar(point))) << std::hex << static_cast<int>(point);
}

} // namespace
} // namespace vellora
