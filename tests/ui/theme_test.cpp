/*
 * Checks the values that QML pages read from Theme and the texts they get through Tr. Most tests
 * walk a table of cases and add the case to the failure message. The theme tests build their own
 * Theme objects and share nothing, whereas the Tr test switches the language for the whole process
 * and sets English again at its end. Properties are mostly read by name, as QML does, so a renamed
 * property fails here even though the code still compiles.
 */
#include "ui/QmlTypes/tr.h"
#include "ui/Theme/theme.h"

#include "localization/localizedstrings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vellora {
namespace {

struct PaletteCase
{
    const char* property;
    QRgb argb;
};

// The palette as the pages read it; the tab header brushes derive from the two accent shades.
TEST(Theme, PaletteHoldsTheProgramsColours)
{
    // Values are alpha, red, green, blue: 0xFFF0EDE8 is opaque with red F0, green ED and blue E8.
    // A name that does not exist yields an invalid colour, which reads as opaque black and matches
    // no entry.
    const PaletteCase cases[] = {
        {"pageBg", 0xFFF0EDE8},
        {"shellBg", 0xFF3B3B3B},
        {"dialogBg", 0xFFFFFFFF},
        {"attentionBg", 0xFFFFFFFF},
        {"attentionFg", 0xFF8B0000},
        {"gradeTextFg", 0xFFD3D3D3},
        {"validationErrorFg", 0xFF8B0000},
        {"navigationBarFg", 0xFFFFFFFF},
        {"accentColor", 0xFFFF8C00},
        {"accentColorLight1", 0xFFFFA500},
        {"tabItemHeaderForegroundSelected", 0xFFFF8C00},
        {"tabItemHeaderForegroundSelectedPressed", 0xFFFF8C00},
        {"tabItemHeaderForegroundUnselectedPointerOver", 0xFFFFA500},
        {"tabItemHeaderForegroundUnselectedPressed", 0xFFFF8C00},
        {"tabItemHeaderForegroundSelectedPointerOver", 0xFFFFA500},
        // Transparent white, not opaque white: the selected tab shows no bar.
        {"tabItemHeaderSelectedPipeFill", 0x00FFFFFF},
        {"listSelection", 0xFFD3D3D3},
    };
    Theme theme;
    for (const PaletteCase& c : cases) {
        const QColor colour = theme.property(c.property).value<QColor>();
        // rgba() includes the alpha, which is what separates the transparent white of the pipe
        // from the opaque white entries.
        EXPECT_EQ(colour.rgba(), c.argb) << c.property;
    }
    // The banner is opaque white drawn at 0.9, not a colour with alpha below 255.
    EXPECT_DOUBLE_EQ(theme.property("attentionBgOpacity").toDouble(), 0.9);
}

struct ScalingCase
{
    int scaling;
    qreal font, menu, tab, header;
};

TEST(Theme, FontSizesFollowTheTextSizeSetting)
{
    // For settings 1 to 4 the tab size is the font size minus 3 and the header size is plus 9:
    // setting 3 gives 18, 15 and 27. The normal size does not follow that rule, with 16, 14 and
    // 26. Both 0 and the unlisted 7 give the normal size.
    const ScalingCase cases[] = {
        {1, 12, 12, 9, 21},  {2, 14, 14, 11, 23}, {3, 18, 18, 15, 27},
        {4, 20, 20, 17, 29}, {7, 16, 16, 14, 26}, {0, 16, 16, 14, 26},
    };
    for (const ScalingCase& c : cases) {
        Theme theme;
        theme.setUiScaling(2); // start away from the default so every case changes something
        theme.setUiScaling(c.scaling);
        EXPECT_EQ(theme.fontSize(), c.font) << c.scaling;
        EXPECT_EQ(theme.menuItemFontSize(), c.menu) << c.scaling;
        EXPECT_EQ(theme.tabItemFontSize(), c.tab) << c.scaling;
        EXPECT_EQ(theme.tabItemHeaderFontSize(), c.header) << c.scaling;
    }
}

TEST(Theme, StartSizes)
{
    Theme theme;
    EXPECT_EQ(theme.fontSize(), 16);
    EXPECT_EQ(theme.menuItemFontSize(), 16);
    EXPECT_EQ(theme.tabItemFontSize(), 14);
    EXPECT_EQ(theme.tabItemHeaderFontSize(), 26);
    EXPECT_EQ(theme.property("avatarControlSize").toDouble(), 48);
}

// Back at the normal text size after another one, the theme has the sizes it starts with: the tabs
// and headings were a point smaller until the next start.
TEST(Theme, NormalAgainIsTheSizeOfTheStart)
{
    // Never rescaled, so it keeps the starting sizes as the reference for each round trip.
    const Theme start;
    for (const int other : {1, 2, 3, 4}) {
        Theme theme;
        theme.setUiScaling(other);
        theme.setUiScaling(0);
        EXPECT_EQ(theme.fontSize(), start.fontSize()) << other;
        EXPECT_EQ(theme.menuItemFontSize(), start.menuItemFontSize()) << other;
        EXPECT_EQ(theme.tabItemFontSize(), start.tabItemFontSize()) << other;
        EXPECT_EQ(theme.tabItemHeaderFontSize(), start.tabItemHeaderFontSize()) << other;
    }
}

TEST(Theme, SameSizeAgainChangesNothing)
{
    Theme theme;
    QSignalSpy changed(&theme, &Theme::fontSizesChanged);
    theme.setUiScaling(0);
    // 5 is not one of the sizes 1 to 4 and falls back to the normal size already in use. The
    // signal therefore has to depend on the resulting sizes, not on the number passed in.
    theme.setUiScaling(5);
    EXPECT_EQ(changed.count(), 0);
    theme.setUiScaling(1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(Theme, FixedMeasures)
{
    Theme theme;
    // A missing property would convert to 0, so these checks also prove that the names exist.
    EXPECT_EQ(theme.property("datePickerMinWidth").toDouble(), 200);
    EXPECT_EQ(theme.property("timePickerMinWidth").toDouble(), 200);
    EXPECT_EQ(theme.property("roundButtonSize").toDouble(), 30);
    EXPECT_EQ(theme.property("whiteButtonSize").toDouble(), 40);
    EXPECT_EQ(theme.property("dataGridHeaderFontSize").toDouble(), 12);
    EXPECT_EQ(theme.property("dataGridHeaderMinHeight").toDouble(), 32);
}

struct TrCase
{
    const char* language;
    const char* key;
    const char* expected;
};

TEST(Tr, LooksUpTheCurrentLanguageWithEnglishFallback)
{
    // Language codes match exactly: "DE" and "de-DE" get English just as "fr" does. Keys are
    // case-sensitive too, and an unknown or empty key gives an empty text instead of the key.
    const TrCase cases[] = {
        {"de", "DisplayedCourseTerm", "Zeitraum"},
        {"en", "DisplayedCourseTerm", "Term"},
        {"DE", "DisplayedCourseTerm", "Term"},
        {"de-DE", "DisplayedCourseTerm", "Term"},
        {"fr", "Minutes", "Minutes"},
        {"de", "Minutes", "Minuten"},
        {"de", "displayedcourseterm", ""},
        {"en", "", ""},
    };
    for (const TrCase& c : cases) {
        LocalizedStrings::SetLanguage(QString::fromUtf8(c.language));
        EXPECT_EQ(Tr::text(QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.language << " " << c.key;
    }
    // With no language set, the lookup has to give English.
    LocalizedStrings::SetLanguage(QString());
    EXPECT_EQ(Tr::text(QStringLiteral("Minutes")), QStringLiteral("Minutes"));
    // An empty key must give an empty string that is not null; isEmpty alone would accept both.
    EXPECT_FALSE(Tr::text(QString()).isNull());
    EXPECT_TRUE(Tr::text(QString()).isEmpty());
    // The language is shared by the whole process, so tests that run later would otherwise inherit
    // the null one.
    LocalizedStrings::SetLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace vellora
