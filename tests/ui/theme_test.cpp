#include "ui/Extensions/tr.h"
#include "ui/Styles/theme.h"

#include "localization/localizedstrings.h"
#include "viewmodels/uiscaler.h"

#include "fakesettings.h"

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
        EXPECT_EQ(colour.rgba(), c.argb) << c.property;
    }
    // The banner is opaque white drawn at 0.9, not a colour with alpha below 255.
    EXPECT_DOUBLE_EQ(theme.property("attentionBgOpacity").toDouble(), 0.9);
}

// The theme shows the sizes of the start until it follows the scaler, then the scaler's, also
// after the user changes the text size.
TEST(Theme, SizesFollowTheUiScaler)
{
    Theme theme;
    EXPECT_EQ(theme.fontSize(), 16);
    EXPECT_EQ(theme.menuItemFontSize(), 16);
    EXPECT_EQ(theme.tabItemFontSize(), 14);
    EXPECT_EQ(theme.tabItemHeaderFontSize(), 26);
    EXPECT_EQ(theme.avatarControlSize(), 48);

    test::FakeSettings settings;
    settings.m_UiScaling = 4;
    UiScaler scaler(settings);
    scaler.SetScaling();
    QSignalSpy changed(&theme, &Theme::fontSizesChanged);
    theme.Follow(scaler);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(theme.fontSize(), 20);
    EXPECT_EQ(theme.menuItemFontSize(), 20);
    EXPECT_EQ(theme.tabItemFontSize(), 17);
    EXPECT_EQ(theme.tabItemHeaderFontSize(), 29);

    settings.m_UiScaling = 1;
    scaler.SetScaling();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(theme.fontSize(), 12);
    EXPECT_EQ(theme.tabItemFontSize(), 9);
}

TEST(Theme, FixedMeasures)
{
    Theme theme;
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
    LocalizedStrings::SetLanguage(QString());
    EXPECT_EQ(Tr::text(QStringLiteral("Minutes")), QStringLiteral("Minutes"));
    EXPECT_FALSE(Tr::text(QString()).isNull());
    EXPECT_TRUE(Tr::text(QString()).isEmpty());
    LocalizedStrings::SetLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace vellora
