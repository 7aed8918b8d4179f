/*
 * Checks which codes select German, and that static accessors, instance accessors and lookup by
 * name all follow a switch. The language is one process-wide setting: a test sets it through
 * LocalizedStrings and then reads texts by the different routes, expecting them to agree. Further
 * tests cover unknown keys, texts kept from before a switch, and reads from other threads during
 * switches. The fixture puts English back around the tests that switch.
 */
#include "languagefixture.h"

#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "localization/resourcesinstance.h"

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using LanguageSwitching = LanguageFixture;

struct LanguageCase
{
    const char* name;
    QString code;
    bool german;
};

// The test framework finds this by the argument's namespace; without it a failing case would be
// printed as raw bytes.
void PrintTo(const LanguageCase& value, std::ostream* out)
{
    *out << value.name;
}

class LanguageSwitch : public LanguageFixture, public ::testing::WithParamInterface<LanguageCase>
{};

// Only the exact code "de" selects German, for the static accessors, the instance accessors and
// the lookup by name alike.
TEST_P(LanguageSwitch, OnlyExactlyDeSelectsGerman)
{
    const LanguageCase& language = GetParam();
    LocalizedStrings::SetLanguage(language.code);

    // Three routes to a text are compared, and the instance route is taken through two different
    // objects, so none of them may keep a language of its own.
    EXPECT_EQ(Resources::Cancel(), language.german ? u"Abbrechen"_s : u"Cancel"_s);
    EXPECT_EQ(ResourcesInstance::Instance().Cancel(), language.german ? u"Abbrechen"_s : u"Cancel"_s);
    EXPECT_EQ(LocalizedStrings::ResourcesInstance().TextPaste(),
              language.german ? u"Einfügen"_s : u"Paste"_s);
    EXPECT_EQ(LocalizedStrings::Lookup(u"RequiresRestart"_s),
              language.german ? u"Gilt ab dem nächsten Start"_s : u"Applies from the next start"_s);
    // The names of the languages are translated too: "German" reads "Deutsch" once German is
    // chosen.
    EXPECT_EQ(Resources::LanguageGerman(), language.german ? u"Deutsch"_s : u"German"_s);
    EXPECT_EQ(Resources::LanguageEnglish(), language.german ? u"Englisch"_s : u"English"_s);
}

// "DE", "de-DE" and " de" all give English: the code is neither case-folded, shortened to its
// language nor trimmed.
INSTANTIATE_TEST_SUITE_P(
    Codes, LanguageSwitch,
    ::testing::Values(LanguageCase{"de", u"de"_s, true}, LanguageCase{"en", u"en"_s, false},
                      LanguageCase{"null", QString(), false}, LanguageCase{"empty", u""_s, false},
                      LanguageCase{"fr", u"fr"_s, false}, LanguageCase{"upper_DE", u"DE"_s, false},
                      LanguageCase{"de_DE", u"de-DE"_s, false}, LanguageCase{"de_AT", u"de-AT"_s, false},
                      LanguageCase{"padded", u" de"_s, false}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST_F(LanguageSwitching, SwitchingChangesWhatEveryReadReturnsFromThenOn)
{
    // Read before the switch and kept, to be compared again at the end.
    const QString englishBefore = Resources::DeleteCourseHeader();
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_EQ(Resources::DeleteCourseHeader(), u"Kurs/Klasse löschen"_s);
    EXPECT_EQ(ResourcesInstance::Instance().RemoveGradeHeader(), u"Note löschen"_s);
    LocalizedStrings::SetLanguage(u"en"_s);
    EXPECT_EQ(Resources::DeleteCourseHeader(), englishBefore);
    EXPECT_EQ(Resources::DeleteCourseHeader(), u"Delete course/class"_s);
    EXPECT_EQ(ResourcesInstance::Instance().RemoveGradeHeader(), u"Delete grade"_s);
    // A text read before the switch is a value of its own and stays as it was.
    EXPECT_EQ(englishBefore, u"Delete course/class"_s);
}

TEST_F(LanguageSwitching, KeepsTheCodeUnchanged)
{
    // English texts are shown for this code, yet it is returned whole and not replaced by "en" or
    // "de".
    LocalizedStrings::SetLanguage(u"de-DE"_s);
    EXPECT_EQ(Resources::Language(), u"de-DE"_s);
    EXPECT_EQ(ResourcesInstance::Language(), u"de-DE"_s);
    LocalizedStrings::SetLanguage(QString());
    // Checked with isNull because a null QString compares equal to an empty one.
    EXPECT_TRUE(Resources::Language().isNull());
}

struct LookupCase
{
    const char* name;
    QString key;
    QString english;
    QString german;
};

class LanguageLookup : public LanguageFixture, public ::testing::WithParamInterface<LookupCase>
{};

TEST_P(LanguageLookup, FindsKeysByExactNameAndGivesEmptyTextOtherwise)
{
    // The first look-up relies on the fixture having set English.
    const LookupCase& lookup = GetParam();
    EXPECT_EQ(LocalizedStrings::Lookup(lookup.key), lookup.english);
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_EQ(LocalizedStrings::Lookup(lookup.key), lookup.german);
}

// "cancel" finds nothing although "Cancel" exists. An unknown key gives an empty text, not the key
// itself.
INSTANTIATE_TEST_SUITE_P(Keys, LanguageLookup,
                         ::testing::Values(LookupCase{"markup_only", u"HintBoxNoAgendaHeader"_s,
                                                      u"You have no appointments this week."_s,
                                                      u"Du hast in dieser Woche keine Termine."_s},
                                           LookupCase{"with_accessor", u"Yes"_s, u"Yes"_s, u"Ja"_s},
                                           LookupCase{"unknown", u"NoSuchKey"_s, u""_s, u""_s},
                                           LookupCase{"wrong_case", u"cancel"_s, u""_s, u""_s},
                                           LookupCase{"empty", u""_s, u""_s, u""_s},
                                           LookupCase{"null", QString(), u""_s, u""_s}),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// Has to be a template: only with a dependent type does a call that does not compile make the
// concept false instead of stopping the build.
template <typename T>
concept HasStaticTextCopy = requires
{
    T::TextCopy();
};

TEST(Resources, OffersNoStaticAccessorForInstanceOnlyTexts)
{
    EXPECT_FALSE(HasStaticTextCopy<Resources>);
    // Compared with the look-up rather than a fixed text, so it holds in whichever language is
    // set; this test has no fixture.
    EXPECT_EQ(ResourcesInstance::Instance().TextCopy(), LocalizedStrings::Lookup(u"TextCopy"_s));
}

// Readers on other threads see either the old or the new language while the UI thread switches,
// never a torn or empty text.
TEST_F(LanguageSwitching, ReadsFromOtherThreadsWhileSwitching)
{
    std::atomic<bool> stop = false;
    // Readers only count their misses; the one assertion is made after they have ended.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 3; ++reader) {
        // The lambda refers to the local variables, so the threads must be joined before the
        // function returns.
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QString text = Resources::Cancel();
                const QString looked = LocalizedStrings::Lookup(u"Cancel"_s);
                // A switch may fall between the two reads, so one can be English and the other
                // German. Each is checked alone, not against the other.
                if ((text != u"Cancel"_s && text != u"Abbrechen"_s) ||
                    (looked != u"Cancel"_s && looked != u"Abbrechen"_s))
                    ++wrong;
            }
        });
    }
    for (int round = 0; round < 2000; ++round)
        LocalizedStrings::SetLanguage(round % 2 == 0 ? u"de"_s : u"en"_s);
    // Must come before the joins, or the readers would loop forever.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace vellora
