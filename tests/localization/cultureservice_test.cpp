#include "languagefixture.h"

#include "common/error.h"
#include "localization/cultureservice.h"
#include "localization/resources.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using CultureServiceCulture = LanguageFixture;

struct CultureCase
{
    const char* name;
    QString code;
    bool germanCulture;
    bool germanTexts;
    QString number; // 1234.5 as a placeholder shows it
};

class CultureServiceSwitch : public LanguageFixture, public ::testing::WithParamInterface<CultureCase>
{};

// The culture follows the code's language, the texts only the exact code "de".
TEST_P(CultureServiceSwitch, SetsCultureAndTexts)
{
    const CultureCase& culture = GetParam();
    CultureService service;
    service.SetLanguage(culture.code);
    EXPECT_EQ(service.IsGerman(), culture.germanCulture);
    EXPECT_EQ(Resources::Yes(), culture.germanTexts ? u"Ja"_s : u"Yes"_s);
    EXPECT_EQ(Resources::Format(u"{0}"_s, 1234.5), culture.number);
    EXPECT_EQ(Resources::Language(), culture.code);
}

INSTANTIATE_TEST_SUITE_P(Codes, CultureServiceSwitch,
                         ::testing::Values(CultureCase{"de", u"de"_s, true, true, u"1234,5"_s},
                                           CultureCase{"en", u"en"_s, false, false, u"1234.5"_s},
                                           CultureCase{"fr", u"fr"_s, false, false, u"1234,5"_s},
                                           CultureCase{"de_AT", u"de-AT"_s, true, false, u"1234,5"_s}),
                         [](const ::testing::TestParamInfo<CultureCase>& info) { return info.param.name; });

TEST_F(CultureServiceCulture, PlacesDatesTheGermanWayAfterSwitching)
{
    CultureService service;
    service.SetLanguage(u"de"_s);
    EXPECT_EQ(Resources::Format(Resources::NotificationBirthdayNextWeek(), u"Anna"_s, QDate(2026, 10, 25)),
              u"Anna hat nächste Woche am 25.10.2026 Geburtstag."_s);
    service.SetLanguage(u"en"_s);
    EXPECT_FALSE(service.IsGerman());
    EXPECT_EQ(Resources::Format(Resources::NotificationBirthdayNextWeek(), u"Anna"_s, QDate(2026, 10, 25)),
              u"It's Annas birthday next week on 10/25/2026."_s);
}

TEST_F(CultureServiceCulture, RefusesAnUnknownCodeAndChangesNothing)
{
    CultureService service;
    service.SetLanguage(u"de"_s);
    EXPECT_THROW(service.SetLanguage(u"xx-nowhere"_s), ArgumentError);
    EXPECT_TRUE(service.IsGerman());
    EXPECT_EQ(Resources::Language(), u"de"_s);
    EXPECT_EQ(Resources::Yes(), u"Ja"_s);
}

} // namespace
} // namespace vellora
