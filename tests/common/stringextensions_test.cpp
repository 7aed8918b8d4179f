#include "common/calendarmode.h"
#include "common/doubleextensions.h"
#include "common/error.h"
#include "common/filesizeformatprovider.h"
#include "common/stringextensions.h"
#include "scopedlocale.h"

#include <gtest/gtest.h>

using namespace vellora;
using namespace vellora::StringExtensions;
using namespace Qt::StringLiterals;

TEST(StringExtensions, RemoveSpecialCharactersKeepsTheAllowedSetOnly)
{
    EXPECT_EQ(RemoveSpecialCharacters(u"Jörg_Müller-Ähre 3.b/ß?"), u"Jörg_Müllerhre 3.b"_s);
    EXPECT_EQ(RemoveSpecialCharacters(u"äöü ÄÖÜ éß\t\n"), u"äöü  "_s);
    EXPECT_EQ(RemoveSpecialCharacters(u""), QString());
}

TEST(StringExtensions, ToLinesDropsEmptyLinesOfEveryLineEnd)
{
    struct Case
    {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {u"a\r\nb\nc\rd"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {u"a\n"_s, {u"a"_s}},
        {u"a\r\n\r\n\n\rb\r\n"_s, {u"a"_s, u"b"_s}},
        {u"  \n a "_s, {u"  "_s, u" a "_s}},
        {QString(), {}},
        {u""_s, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToLines(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(StringExtensions, FromLastSeparatedPartLongerAndFirstNotEmpty)
{
    EXPECT_EQ(From(u"key=value=x", u"="), u"value=x"_s);
    EXPECT_EQ(From(u"key", u"="), u""_s);
    EXPECT_EQ(From(u"abc", u""), u"abc"_s);

    EXPECT_EQ(LastSeparatedPart(u"/home/user/Documents/", u"/\\"), u"Documents"_s);
    EXPECT_EQ(LastSeparatedPart(u"C:\\data\\file.txt", u"/\\"), u"file.txt"_s);
    EXPECT_EQ(LastSeparatedPart(u"a,b;;c;", u",;"), u"c"_s);
    EXPECT_EQ(LastSeparatedPart(u"///", u"/"), u""_s);
    EXPECT_EQ(LastSeparatedPart(u"plain", u"/"), u"plain"_s);

    EXPECT_EQ(LongerString(u"abc"_s, QString()), u"abc"_s);
    EXPECT_EQ(LongerString(QString(), u"abc"_s), u"abc"_s);
    EXPECT_EQ(LongerString(u"abc"_s, u"xyz"_s), u"abc"_s);
    EXPECT_EQ(LongerString(u"ab"_s, u"xyz"_s), u"xyz"_s);
    EXPECT_EQ(LongerString(u""_s, u"x"_s), u"x"_s);

    EXPECT_EQ(GetFirstNotEmptyString({QString(), u""_s, u"b"_s, u"c"_s}), u"b"_s);
    const QString none = GetFirstNotEmptyString({QString(), u""_s});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(none.isNull());
}

TEST(StringExtensions, CleanFileNameRemovesTheWindowsSetEverywhere)
{
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c) {
        controls.append(QChar(c));
    }
    EXPECT_EQ(CleanFileName(u"a\"b<c>d|e:f*g?h\\i/j"), u"abcdefghij"_s);
    EXPECT_EQ(CleanFileName(controls + u"Kurs 7b (Mathe) ä.xlsx"_s), u"Kurs 7b (Mathe) ä.xlsx"_s);
}

TEST(FileSizeFormat, PicksTheUnitAboveWhichTheSizeLiesStrictly)
{
    struct Case
    {
        const char16_t* format;
        std::uint64_t bytes;
        QString english;
        QString german;
    };
    const Case cases[] = {
        {u"fs", 1536, u"1.50 kB"_s, u"1,50 kB"_s},
        {u"fs", 1024, u"1,024.00  B"_s, u"1.024,00  B"_s},
        {u"fs0", 500, u"500  B"_s, u"500  B"_s},
        {u"fs", 0, u"0.00  B"_s, u"0,00  B"_s},
        {u"fs", 1'048'576, u"1,024.00 kB"_s, u"1.024,00 kB"_s},
        {u"fs", 1'048'577, u"1.00 MB"_s, u"1,00 MB"_s},
        {u"fs", 1'073'741'824, u"1,024.00 MB"_s, u"1.024,00 MB"_s},
        {u"fs1", 5'905'580'032, u"5.5 GB"_s, u"5,5 GB"_s},
        {u"fs", 1152, u"1.13 kB"_s, u"1,13 kB"_s}, // 1.125 rounds away from zero
        {u"fs3", 1'099'511'627'776, u"1,024.000 GB"_s, u"1.024,000 GB"_s},
    };
    for (const auto& c : cases) {
        {
            ScopedLocale english(u"en_US"_s);
            EXPECT_EQ(FileSizeFormatProvider::Format(c.format, c.bytes), c.english) << c.bytes;
        }
        {
            ScopedLocale german(u"de_DE"_s);
            EXPECT_EQ(FileSizeFormatProvider::Format(c.format, c.bytes), c.german) << c.bytes;
        }
    }
    EXPECT_EQ(ToFileSize(1536), u"1.50 kB"_s);
}

TEST(FileSizeFormat, OtherFormatsAndTextsAreNotSizes)
{
    EXPECT_EQ(FileSizeFormatProvider::Format(u"N", std::uint64_t{1536}), u"1,536"_s);
    EXPECT_EQ(FileSizeFormatProvider::Format(u"", std::int64_t{-7}), u"-7"_s);
    EXPECT_EQ(FileSizeFormatProvider::Format(u"fs", u"1536"_s), u"1536"_s);
    EXPECT_THROW(FileSizeFormatProvider::Format(u"fsx", std::uint64_t{1}), FormatError);
}

TEST(DoubleExtensions, TruncatesTowardZero)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.789, 2, 2.78}, {-2.789, 2, -2.78}, {2.789, 0, 2.0}, {-0.5, 0, 0.0}, {1.25, 1, 1.2}, {7.0, 3, 7.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DoubleExtensions::TruncateWithPrecision(c.value, c.decimals), c.expected) << c.value;
    }
    // Beyond 32 bits the scaled value saturates instead of overflowing.
    EXPECT_DOUBLE_EQ(DoubleExtensions::TruncateWithPrecision(1e12, 2), 2147483647 / 100.0);
}

TEST(CalendarModeExtensions, ColumnsOfEveryStoredMode)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 5}, {2, 7},  {3, 5},  {4, 1},
                                         {5, 6}, {6, 0}, {-1, 0}, {100, 0}};
    for (const auto& [mode, columns] : cases) {
        EXPECT_EQ(CalendarModeExtensions::GetDesktopWeekViewColumns(static_cast<CalendarMode>(mode)), columns)
            << mode;
    }
}
