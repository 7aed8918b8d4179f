/*
 * Checks that one language code drives both the culture (number and date forms) and the texts, and
 * that a system locale is first reduced to a language the program has. The tests call SetLanguage
 * on a service and then read the outcome through Resources and the default QLocale, not from the
 * service alone. Both are process-wide, so each suite builds on the fixture that resets them
 * around every test.
 */
#include "languagefixture.h"

#include "common/datetime.h"
#include "common/error.h"
#include "localization/cultureservice.h"
#include "localization/resources.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using CultureServiceCulture = LanguageFixture;

// Culture and texts have separate expectations because they can differ: "de-AT" counts as German
// but shows English texts.
struct CultureCase
{
    // Becomes part of the test's name, which allows no hyphen, hence "de_AT" beside the code
    // "de-AT".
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
    // One text stands for the whole table in use.
    EXPECT_EQ(Resources::Yes(), culture.germanTexts ? u"Ja"_s : u"Yes"_s);
    EXPECT_EQ(Resources::Format(u"{0}"_s, 1234.5), culture.number);
    // The code is kept as given, even "fr", for which the texts are English.
    EXPECT_EQ(Resources::Language(), culture.code);
}

// "fr" shows the split most clearly: the number has a decimal comma, 1234,5, while the text is
// "Yes". No case has a group separator.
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
    // Day 25 cannot be read as a month, so swapped day and month would fail in either language.
    EXPECT_EQ(Resources::Format(Resources::NotificationBirthdayNextWeek(), u"Anna"_s, QDate(2026, 10, 25)),
              u"Anna hat nächste Woche am 25.10.2026 Geburtstag."_s);
    // The same service switches back, so the second call must replace all that the first one set.
    service.SetLanguage(u"en"_s);
    EXPECT_FALSE(service.IsGerman());
    EXPECT_EQ(Resources::Format(Resources::NotificationBirthdayNextWeek(), u"Anna"_s, QDate(2026, 10, 25)),
              u"It's Anna's birthday next week on 10/25/2026."_s);
}

TEST_F(CultureServiceCulture, RefusesAnUnknownCodeAndChangesNothing)
{
    CultureService service;
    // German first, because the fixture starts in English: a failed call that fell back to English
    // would otherwise go unnoticed.
    service.SetLanguage(u"de"_s);
    EXPECT_THROW(service.SetLanguage(u"xx-nowhere"_s), ArgumentError);
    // Culture, code and texts are checked one by one, since a refusal halfway through could leave
    // just one of them changed.
    EXPECT_TRUE(service.IsGerman());
    EXPECT_EQ(Resources::Language(), u"de"_s);
    EXPECT_EQ(Resources::Yes(), u"Ja"_s);
}

// A first start takes its language from the system's locale; what the teacher then reads (times
// without seconds, dates, names in alphabetical order with their umlauts) follows the program's
// language, never a locale it has no texts for: "C.UTF-8" must read as en_US does.
struct SystemLocaleCase
{
    const char* name;
    // Handed to ProgramLanguage only; the test does not make it the default locale.
    QLocale system;
    QString language;
    QString hour;     // the time axis' six o'clock
    QString moment;   // a point in time in a text
    QString birthday; // a short date
};

class ProgramCulture : public LanguageFixture, public ::testing::WithParamInterface<SystemLocaleCase>
{};

TEST_P(ProgramCulture, FollowsTheProgramsLanguageNotTheSystemLocale)
{
    const SystemLocaleCase& culture = GetParam();
    CultureService service;
    // Step one reduces the locale to a code, step two applies that code; the checks below see only
    // the result of both.
    const QString language = CultureService::ProgramLanguage(culture.system);
    EXPECT_EQ(language, culture.language);
    service.SetLanguage(language);

    // A default-constructed QLocale is the process-wide default, so this reads what SetLanguage
    // left there.
    EXPECT_EQ(QLocale().toString(QTime(6, 0), QLocale::ShortFormat), culture.hour);
    // The 9 seconds are dropped, and the hour is written 08:05 in both languages, although a time
    // alone reads "6:00 AM" in English.
    EXPECT_EQ(Resources::Format(u"{0}"_s, DateTime(2026, 12, 14, 8, 5, 9)), culture.moment);
    EXPECT_EQ(Resources::Format(u"{0}"_s, QDate(2009, 4, 23)), culture.birthday);

    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Plain code point order would put "Öztürk" after "Zander" and "Schäfer" after "Schneider";
    // the collator has to treat the umlauts like their base letters.
    QStringList names{u"Schneider"_s, u"Öztürk"_s, u"Peters"_s, u"Schäfer"_s, u"Otto"_s, u"Zander"_s};
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& x, const QString& y) { return collator.compare(x, y) < 0; });
    EXPECT_EQ(names,
              (QStringList{u"Otto"_s, u"Öztürk"_s, u"Peters"_s, u"Schäfer"_s, u"Schneider"_s, u"Zander"_s}));
}

// fr_FR expects 4/23/2009, the American form, because the language becomes "en". de_AT becomes
// "de" and so gets German texts, unlike the code "de-AT" given to SetLanguage directly.
INSTANTIATE_TEST_SUITE_P(
    SystemLocales, ProgramCulture,
    ::testing::Values(SystemLocaleCase{"C", QLocale::c(), u"en"_s, u"6:00 AM"_s, u"12/14/2026 08:05"_s,
                                       u"4/23/2009"_s},
                      SystemLocaleCase{"en_US", QLocale(QLocale::English, QLocale::UnitedStates), u"en"_s,
                                       u"6:00 AM"_s, u"12/14/2026 08:05"_s, u"4/23/2009"_s},
                      SystemLocaleCase{"fr_FR", QLocale(QLocale::French, QLocale::France), u"en"_s,
                                       u"6:00 AM"_s, u"12/14/2026 08:05"_s, u"4/23/2009"_s},
                      SystemLocaleCase{"de_DE", QLocale(QLocale::German, QLocale::Germany), u"de"_s,
                                       u"06:00"_s, u"14.12.2026 08:05"_s, u"23.04.2009"_s},
                      SystemLocaleCase{"de_AT", QLocale(QLocale::German, QLocale::Austria), u"de"_s,
                                       u"06:00"_s, u"14.12.2026 08:05"_s, u"23.04.2009"_s}),
    [](const ::testing::TestParamInfo<SystemLocaleCase>& info) { return info.param.name; });

} // namespace
} // namespace vellora
