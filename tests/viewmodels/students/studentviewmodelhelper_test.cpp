/*
 * Checks how a student's name is put together for display and how a list of students is ordered,
 * both under settings that a test writes into a FakeSettings. Two table-driven suites carry most
 * of the work: a row holds settings, input and expected texts, and the test body copies the first
 * two and compares the third. The order is read back through the display names, so a fault in the
 * name format breaks the ordering suite as well. The language is static state in LocalizedStrings
 * and outlives a test, so tests that compare translated words set it themselves.
 */
#include "viewmodels/students/studentviewmodelhelper.h"

#include "fakesettings.h"
#include "localization/localizedstrings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The defaults stand for a student without an ID, with gender 0 and without an address, so a row
// names just what matters to it. Both names are set here even when they are empty; rows that need
// a name to be absent go through DisplayCase instead.
Student Pupil(const QString& first, const QString& last, std::optional<QString> id = std::nullopt,
              int gender = 0, std::optional<QString> address = std::nullopt)
{
    Student student;
    student.address = std::move(address);
    student.firstName = first;
    student.lastName = last;
    student.studentId = std::move(id);
    student.gender = gender;
    return student;
}

// Names and ID are optional so that a row can tell an absent value from an empty one. The last
// three texts are the expected answers.
struct DisplayCase
{
    // Becomes part of the test's name, so GoogleTest wants it unique in the suite and made of
    // letters, digits or underscores, without blanks.
    const char* name;
    std::optional<QString> first;
    std::optional<QString> last;
    std::optional<QString> id;
    bool lastNameFirst;
    bool idFirst;
    QString displayName;
    // The part that is shown first, not the first name: with lastNameFirst set, Anna Berg has
    // "Berg" here and "Anna" in displayLast.
    QString displayFirst;
    QString displayLast;
};

class DisplayName : public ::testing::TestWithParam<DisplayCase>
{};

TEST_P(DisplayName, FollowsTheNameSettings)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    const DisplayCase& c = GetParam();
    Student student;
    student.firstName = c.first;
    student.lastName = c.last;
    student.studentId = c.id;
    FakeSettings settings;
    settings.m_ShowStudentsLastNameFirst = c.lastNameFirst;
    settings.m_SortByIdFirst = c.idFirst;
    EXPECT_EQ(StudentViewModelHelper::GetDisplayName(student, settings), c.displayName);
    EXPECT_EQ(StudentViewModelHelper::GetDisplayFirstName(student, settings), c.displayFirst);
    EXPECT_EQ(StudentViewModelHelper::GetDisplayLastName(student, settings), c.displayLast);
}

// LastFirstId shows the steps: lastNameFirst turns Anna and Berg into "Berg, Anna", then idFirst
// with the ID 17 appends " - 17". An empty ID and an absent one both drop that suffix. The
// separator does not depend on both names being there, so Berg alone gives "Berg, ". Without any
// name the word for unknown takes their place, still followed by the ID, while the two separate
// parts stay empty.
INSTANTIATE_TEST_SUITE_P(
    Students, DisplayName,
    ::testing::Values(DisplayCase{"FirstLast", u"Anna"_s, u"Berg"_s, u"17"_s, false, false, u"Anna Berg"_s,
                                  u"Anna"_s, u"Berg"_s},
                      DisplayCase{"LastFirst", u"Anna"_s, u"Berg"_s, u"17"_s, true, false, u"Berg, Anna"_s,
                                  u"Berg"_s, u"Anna"_s},
                      DisplayCase{"FirstLastId", u"Anna"_s, u"Berg"_s, u"17"_s, false, true,
                                  u"Anna Berg - 17"_s, u"Anna"_s, u"Berg"_s},
                      DisplayCase{"LastFirstId", u"Anna"_s, u"Berg"_s, u"17"_s, true, true,
                                  u"Berg, Anna - 17"_s, u"Berg"_s, u"Anna"_s},
                      DisplayCase{"EmptyIdNoSuffix", u"Anna"_s, u"Berg"_s, u""_s, true, true, u"Berg, Anna"_s,
                                  u"Berg"_s, u"Anna"_s},
                      DisplayCase{"MissingIdNoSuffix", u"Anna"_s, u"Berg"_s, std::nullopt, false, true,
                                  u"Anna Berg"_s, u"Anna"_s, u"Berg"_s},
                      DisplayCase{"LastNameAloneKeepsSeparator", std::nullopt, u"Berg"_s, std::nullopt, true,
                                  false, u"Berg, "_s, u"Berg"_s, u""_s},
                      DisplayCase{"FirstNameAloneKeepsBlank", u"Anna"_s, u""_s, std::nullopt, false, false,
                                  u"Anna "_s, u"Anna"_s, u""_s},
                      DisplayCase{"NoNameIsUnknown", u""_s, std::nullopt, std::nullopt, false, false,
                                  u"Unknown"_s, u""_s, u""_s},
                      DisplayCase{"UnknownKeepsId", std::nullopt, std::nullopt, u"4711"_s, true, true,
                                  u"Unknown - 4711"_s, u""_s, u""_s},
                      DisplayCase{"Umlauts", u"Jörg"_s, u"Müßig"_s, std::nullopt, true, false,
                                  u"Müßig, Jörg"_s, u"Müßig"_s, u"Jörg"_s},
                      DisplayCase{"NotTrimmed", u" Anna"_s, u"Berg "_s, std::nullopt, false, false,
                                  u" Anna Berg "_s, u" Anna"_s, u"Berg "_s}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain suite of its own: the table above runs as Students/DisplayName, so the two do not clash.
TEST(DisplayName, UnknownInTheLanguageOfTheTexts)
{
    FakeSettings settings;
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_EQ(StudentViewModelHelper::GetDisplayName(Student(), settings), u"Unbekannt"_s);
    // The same settings object now gives another word, so the text has to be looked up at the call
    // and not kept from the first one. Ending on English also leaves that language to later tests.
    LocalizedStrings::SetLanguage(u"en"_s);
    EXPECT_EQ(StudentViewModelHelper::GetDisplayName(Student(), settings), u"Unknown"_s);
    // An empty text counts as no name, and one filled name of the two is enough.
    EXPECT_FALSE(StudentViewModelHelper::HasName(Pupil(u""_s, u""_s)));
    EXPECT_TRUE(StudentViewModelHelper::HasName(Pupil(u""_s, u"Berg"_s)));
}

// Turns the sorted list into texts, so one comparison checks the whole order and a failure prints
// both lists. The names follow the same settings as the sorting: with the ID setting on, the
// expected text is "Cy C - 12", not "Cy C".
QStringList Order(const QList<Student>& students, const FakeSettings& settings)
{
    QStringList names;
    for (const Student& student : StudentViewModelHelper::GetSortedStudents(students, settings)) {
        // The address only tells apart students equal in the order.
        names.append(StudentViewModelHelper::GetDisplayName(student, settings) +
                     (student.address ? u" @"_s + *student.address : QString()));
    }
    return names;
}

struct OrderCase
{
    const char* name;
    bool byFirstName;
    // IDs compare as texts, so "12" comes before "3". A student with an ID precedes one without it
    // even when this is false: Zed Z with ID 1 stands before Al A.
    bool idFirst;
    // 1 puts gender 1 first, then 2; 2 swaps these groups; 0 does not group. With 3, which is none
    // of the named choices, genders 1 and 2 mix by name and gender 0 still comes last.
    int strategy;
    // Except for the row with equal names, the input is not in the expected order, so a sort that
    // did nothing would fail.
    QList<Student> students;
    QStringList order;
};

class StudentOrder : public ::testing::TestWithParam<OrderCase>
{};

TEST_P(StudentOrder, ReadsTheSettingsAtTheCall)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    const OrderCase& c = GetParam();
    FakeSettings settings;
    settings.m_SortByFirstName = c.byFirstName;
    settings.m_SortByIdFirst = c.idFirst;
    settings.m_GenderSortingStrategy = c.strategy;
    EXPECT_EQ(Order(c.students, settings), c.order);
}

// The name that leads is compared as a whole before the other one is looked at: sorted by first
// name, Ann Zeller comes before Anna Abel, although the joined texts would compare the other way
// round. Umlauts and case do not move a name away from its letter. Names that are equal apart from
// case keep the order they came in, which the addresses 2, 1, 3 make visible.
INSTANTIATE_TEST_SUITE_P(
    Students, StudentOrder,
    ::testing::Values(
        OrderCase{"ContainedLastNameFirst",
                  false,
                  false,
                  0,
                  {Pupil(u"Tom"_s, u"Bergmann"_s), Pupil(u"Anna"_s, u"Berg"_s)},
                  {u"Anna Berg"_s, u"Tom Bergmann"_s}},
        OrderCase{"ShortFirstNameBeforeLonger",
                  true,
                  false,
                  0,
                  {Pupil(u"Anna"_s, u"Zeller"_s), Pupil(u"Anna"_s, u"Abel"_s), Pupil(u"Ann"_s, u"Zeller"_s)},
                  {u"Ann Zeller"_s, u"Anna Abel"_s, u"Anna Zeller"_s}},
        OrderCase{"UmlautsSortWithTheirLetter",
                  false,
                  false,
                  0,
                  {Pupil(u"Eva"_s, u"Nagel"_s), Pupil(u"Ulf"_s, u"Müller"_s), Pupil(u"Max"_s, u"Mahler"_s)},
                  {u"Max Mahler"_s, u"Ulf Müller"_s, u"Eva Nagel"_s}},
        OrderCase{"CaseIgnored",
                  false,
                  false,
                  0,
                  {Pupil(u"Al"_s, u"zander"_s), Pupil(u"Bo"_s, u"Young"_s)},
                  {u"Bo Young"_s, u"Al zander"_s}},
        OrderCase{"EqualNamesKeepTheCallersOrder",
                  false,
                  false,
                  0,
                  {Pupil(u"Anna"_s, u"Berg"_s, std::nullopt, 0, u"2"_s),
                   Pupil(u"anna"_s, u"berg"_s, std::nullopt, 0, u"1"_s),
                   Pupil(u"Anna"_s, u"Berg"_s, std::nullopt, 0, u"3"_s)},
                  {u"Anna Berg @2"_s, u"anna berg @1"_s, u"Anna Berg @3"_s}},
        OrderCase{"EmptyNamesFirst",
                  false,
                  false,
                  0,
                  {Pupil(u"Zoe"_s, u"Abel"_s), Pupil(u""_s, u""_s), Pupil(u"Anna"_s, u""_s)},
                  {u"Unknown"_s, u"Anna "_s, u"Zoe Abel"_s}},
        OrderCase{"IdsAsTextsBeforeNames",
                  false,
                  true,
                  0,
                  {Pupil(u"Al"_s, u"A"_s), Pupil(u"Bo"_s, u"B"_s, u"3"_s), Pupil(u"Cy"_s, u"C"_s, u"12"_s)},
                  {u"Cy C - 12"_s, u"Bo B - 3"_s, u"Al A"_s}},
        OrderCase{"StudentsWithIdFirstEvenWithoutIdSetting",
                  false,
                  false,
                  0,
                  {Pupil(u"Al"_s, u"A"_s), Pupil(u"Zed"_s, u"Z"_s, u"1"_s)},
                  {u"Zed Z"_s, u"Al A"_s}},
        OrderCase{"GirlsFirstThenBoysThenUndefined",
                  false,
                  false,
                  1,
                  {Pupil(u"Ann"_s, u"A"_s), Pupil(u"Ben"_s, u"B"_s, std::nullopt, 2),
                   Pupil(u"Cleo"_s, u"C"_s, std::nullopt, 1)},
                  {u"Cleo C"_s, u"Ben B"_s, u"Ann A"_s}},
        OrderCase{"BoysFirst",
                  false,
                  false,
                  2,
                  {Pupil(u"Ann"_s, u"A"_s), Pupil(u"Ben"_s, u"B"_s, std::nullopt, 2),
                   Pupil(u"Cleo"_s, u"C"_s, std::nullopt, 1)},
                  {u"Ben B"_s, u"Cleo C"_s, u"Ann A"_s}},
        OrderCase{"UnknownStrategyGroupsOnlyUndefined",
                  false,
                  false,
                  3,
                  {Pupil(u"Ann"_s, u"A"_s), Pupil(u"Ben"_s, u"C"_s, std::nullopt, 2),
                   Pupil(u"Cleo"_s, u"B"_s, std::nullopt, 1)},
                  {u"Cleo B"_s, u"Ben C"_s, u"Ann A"_s}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GenderSortingStrategyExtensions, NamesEachChoice)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    EXPECT_EQ(GenderSortingStrategyExtensions::GetLocalizedString(0), u"Don't sort by gender"_s);
    EXPECT_EQ(GenderSortingStrategyExtensions::GetLocalizedString(1), u"Girls first"_s);
    EXPECT_EQ(GenderSortingStrategyExtensions::GetLocalizedString(2), u"Boys first"_s);
    // A null QString equals an empty one, so this asks for no text and does not care which of the
    // two comes back.
    EXPECT_EQ(GenderSortingStrategyExtensions::GetLocalizedString(3), QString());
    LocalizedStrings::SetLanguage(u"de"_s);
    EXPECT_EQ(GenderSortingStrategyExtensions::GetLocalizedString(1), u"Mädchen zuerst"_s);
    LocalizedStrings::SetLanguage(u"en"_s);
}

} // namespace
} // namespace vellora::test
