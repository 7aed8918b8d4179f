/*
 * Tests the options view model against a store: which holiday regions it offers, what choosing one
 * changes, and how grading options are announced. The regions travel from readHolidays through
 * LoadHolidays into the view model's list; a choice then goes through the settings and the command
 * service into the schedule's rules and ends with an UpdateScheduleMessage. Work started by a
 * setter or by reload() cannot be awaited, so those tests wait with qWaitFor for a visible result
 * before they check the rest. Further tests cover the translated holiday names, which depend on
 * the ProgramLanguage object in scope.
 */
#include "schedulefixture.h"

#include "localization/holidaytexts.h"
#include "localization/resources.h"
#include "programlanguage.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/schedule/edittitlenotesviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The holiday choice of the options against a store: the built-in lists, the settings and the
// holidays entered into the schedule.
class HolidayOptionsTest : public ScheduleTest
{
protected:
    // Hands over readHolidays as it stands at the call, so a test that replaces the reader does so
    // before calling this.
    std::unique_ptr<OptionsSettingsViewModel> Options(const QString& homeRegion)
    {
        return std::make_unique<OptionsSettingsViewModel>(
            OptionsSettingsServices{settings, *commands, messenger, readHolidays}, homeRegion);
    }

    // The schedule's holiday series, by title.
    QStringList HolidayRules()
    {
        QStringList titles;
        for (const AppointmentRule& rule : *data->Tables().appointmentRules.Get()) {
            // A holidayFK marks a rule that came from the lists; the teacher's own entries have
            // none and are skipped.
            if (rule.holidayFK) {
                titles << rule.title.value_or(QString());
            }
        }
        return titles;
    }

    // The built-in lists by default; a test can put in a reader that fails.
    std::function<QList<Holiday>()> readHolidays = [] { return DataService::ReadHolidayLists(); };
};

// One home region and language, with the layout of the region list expected for them.
struct CountryCase
{
    const char* name;
    const char* homeRegion;
    bool offered;
    // The length of the first block of regions, and so also the last index whose name stands
    // without a country.
    int homeRegions;
    bool german;
    // Expected at index 1, right after the entry for no holidays.
    const char* firstRegion;
    // The first region of the next country, which names its country.
    const char* firstAbroad;
};

// Joins the store fixture with the case parameter, since the view model needs the store's command
// service.
class HolidayCountryTest : public HolidayOptionsTest, public ::testing::WithParamInterface<CountryCase>
{};

// Every country of the lists is offered, whatever the system's region: the home country's regions
// first, by name, then the other countries' country by country, each naming its country.
TEST_P(HolidayCountryTest, OffersTheHomeCountryFirstThenEveryOtherCountry)
{
    const CountryCase& c = GetParam();
    // Stays in scope to the end of the test, so that both the loading and the name comparisons
    // happen in the case's language.
    const ProgramLanguage language(c.german);
    auto options = Options(QString::fromUtf8(c.homeRegion));
    EXPECT_EQ(options->OfferHolidays(), c.offered);
    // Creating the view model reads nothing yet; the list fills with LoadHolidays.
    EXPECT_TRUE(options->Holidays().isEmpty());
    Await(options->LoadHolidays());
    const QList<HolidayViewModel*>& holidays = options->Holidays();
    // The entry for no holidays plus 16 German, 9 Austrian and 28 Swiss regions, 54 in all. It is
    // an ASSERT because the checks below index into the list.
    ASSERT_EQ(holidays.size(), 1 + 16 + 9 + 28);
    EXPECT_EQ(holidays[0]->DisplayName(), Resources::NoHolidays());
    EXPECT_TRUE(holidays[0]->RegionCode().isEmpty());
    EXPECT_EQ(holidays[1]->DisplayName(), QString::fromUtf8(c.firstRegion));
    // The first entry after the home block: index 17 for Germany, 10 for Austria, 29 for
    // Switzerland.
    EXPECT_EQ(holidays[1 + c.homeRegions]->DisplayName(), QString::fromUtf8(c.firstAbroad));
    QSet<QString> countriesSeen;
    for (qsizetype i = 1; i < holidays.size(); ++i) {
        const QString country = holidays[i]->GetHoliday()->countryCode.value_or(QString());
        // The first region has only the entry for no holidays before it, so it always opens a new
        // block and is not compared with that entry.
        const bool sameCountry = i > 1 && holidays[i - 1]->GetHoliday()->countryCode == country;
        if (sameCountry) {
            // Compared by the locale's rules rather than by character code, so that names with
            // umlauts sort where a reader expects them. Equal names pass.
            EXPECT_LE(holidays[i - 1]->RegionName().localeAwareCompare(holidays[i]->RegionName()), 0)
                << holidays[i]->RegionName().toStdString();
        } else {
            // A country that turns up again after another one's block has already been seen and
            // fails here.
            EXPECT_FALSE(countriesSeen.contains(country))
                << "one block per country: " << country.toStdString();
            countriesSeen.insert(country);
        }
        // Holds in both directions: for Austria the entries 1 to 9 must show the bare region name,
        // and those from 10 on must show something more.
        EXPECT_EQ(holidays[i]->DisplayName() == holidays[i]->RegionName(), i <= c.homeRegions)
            << holidays[i]->DisplayName().toStdString();
    }
    EXPECT_EQ(countriesSeen.size(), 3);
}

// The home codes differ in case ("DE", "at", "Ch") and must be recognised all the same. "fr" has
// no list: holidays are not offered on its account, yet the regions are laid out as for Germany.
// The German variants differ from the English ones in the country's name.
INSTANTIATE_TEST_SUITE_P(
    Countries, HolidayCountryTest,
    ::testing::Values(
        CountryCase{"Germany", "DE", true, 16, false, "Baden-Württemberg", "Burgenland, Austria"},
        CountryCase{"GermanyInGerman", "DE", true, 16, true, "Baden-Württemberg", "Burgenland, Österreich"},
        CountryCase{"Austria", "at", true, 9, false, "Burgenland", "Baden-Württemberg, Germany"},
        CountryCase{"AustriaInGerman", "at", true, 9, true, "Burgenland", "Baden-Württemberg, Deutschland"},
        CountryCase{"Switzerland", "Ch", true, 28, false, "Aargau", "Baden-Württemberg, Germany"},
        CountryCase{"SwitzerlandInGerman", "Ch", true, 28, true, "Aargau", "Baden-Württemberg, Deutschland"},
        CountryCase{"Elsewhere", "fr", false, 16, false, "Baden-Württemberg", "Burgenland, Austria"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lists are in German; every holiday, region and country they name has a text in both
// languages, so that a new list with a name the texts lack fails here rather than showing German
// in the English window.
TEST_F(HolidayOptionsTest, EveryNameOfTheListsHasAnEnglishAndAGermanText)
{
    const QList<Holiday> all = DataService::ReadHolidayLists();
    // With empty lists the loops below would check nothing and the test would pass.
    ASSERT_FALSE(all.isEmpty());
    for (const bool german : {false, true}) {
        const ProgramLanguage language(german);
        // A set, because many regions share the same titles; each missing name is reported once
        // per language.
        QSet<QString> missing;
        for (const Holiday& holiday : all) {
            const QString title = holiday.title.value_or(QString());
            const QString region = holiday.regionCode.value_or(QString());
            const QString country = holiday.countryCode.value_or(QString());
            // Counts a missing text and an empty one alike.
            if (HolidayTexts::Title(title).value_or(QString()).isEmpty()) {
                missing << u"title "_s + title;
            }
            if (HolidayTexts::Region(region).value_or(QString()).isEmpty()) {
                missing << u"region "_s + region;
            }
            if (HolidayTexts::Country(country).value_or(QString()).isEmpty()) {
                missing << u"country "_s + country;
            }
        }
        // Checked after the whole list is read, so one run reports all gaps of a language
        // together.
        EXPECT_TRUE(missing.isEmpty())
            << (german ? "de: " : "en: ") << missing.values().join(u", "_s).toStdString();
    }
}

struct HolidayTextCase
{
    const char* name;
    bool german;
    const char* title;
    const char* region;
    const char* country;
};

// Needs no store, because the texts are looked up through static functions.
class HolidayTextTest : public ::testing::TestWithParam<HolidayTextCase>
{};

TEST_P(HolidayTextTest, NamesReadInTheLanguageOfTheTexts)
{
    const HolidayTextCase& c = GetParam();
    const ProgramLanguage language(c.german);
    // The title is looked up by its German name, region and country by their lower-case codes.
    EXPECT_EQ(HolidayTexts::Title(u"Heilige Drei Könige"), QString::fromUtf8(c.title));
    EXPECT_EQ(HolidayTexts::Region(u"bayern"), QString::fromUtf8(c.region));
    EXPECT_EQ(HolidayTexts::Country(u"ch"), QString::fromUtf8(c.country));
    // Only the lists' exact names: a title typed over a holiday's stays as typed.
    EXPECT_EQ(HolidayTexts::Title(u"heilige drei könige"), std::nullopt);
    // Unlike the home region of the options, the code here must match in case: "bayern" is found,
    // "Bayern" is not.
    EXPECT_EQ(HolidayTexts::Region(u"Bayern"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Languages, HolidayTextTest,
                         ::testing::Values(HolidayTextCase{"en", false, "Epiphany", "Bavaria", "Switzerland"},
                                           HolidayTextCase{"de", true, "Heilige Drei Könige", "Bayern",
                                                           "Schweiz"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A region's holidays are stored under the lists' German names, alike on every device; the
// schedule shows them in the language of the texts, and the edit dialog keeps the stored name
// unless the teacher types another.
TEST_F(HolidayOptionsTest, HolidaysShowInTheLanguageAndKeepTheirStoredName)
{
    Await(commands->ChangeHolidays(QStringLiteral("bayern")));
    // Reads the store again on each call, so that checks after an edit see the changed title. The
    // range covers 6 January alone.
    const auto epiphany = [this] {
        const QList<Appointment> day =
            data->GetAppointmentsBetween(DateTime(2026, 1, 6), DateTime(2026, 1, 7));
        std::optional<Appointment> found;
        for (const Appointment& a : day) {
            if (a.holidayFK) {
                found = a;
            }
        }
        return found;
    };
    // The calls below dereference the result, so the test must stop here if the day has no
    // holiday.
    ASSERT_TRUE(epiphany().has_value());
    EXPECT_EQ(epiphany()->descriptionShort, QStringLiteral("Heilige Drei Könige"));

    const struct
    {
        bool german;
        const char* shown;
    } languages[] = {{false, "Epiphany"}, {true, "Heilige Drei Könige"}};
    for (const auto& l : languages) {
        const ProgramLanguage language(l.german);
        // Created inside the loop, while this round's language is in force.
        auto viewModel = ViewModelOf(*epiphany());
        EXPECT_EQ(viewModel->ScheduleTitle(), QString::fromUtf8(l.shown));
        EXPECT_EQ(viewModel->AppointmentTitle(), QString::fromUtf8(l.shown));
    }

    // Holds for the rest of the test. The edit dialog must therefore offer "Epiphany" although the
    // store holds the German name.
    const ProgramLanguage english(false);
    // Runs the edit dialog once and returns the title it offered. An empty argument means that the
    // teacher presses the primary button without typing.
    const auto edit = [&](const QString& title) {
        auto viewModel = ViewModelOf(*epiphany());
        QString offered;
        // Set anew for each edit, because it refers to this call's title and offered.
        dialogs.fill = [&](QObject* content) {
            auto* dialog = qobject_cast<EditTitleNotesViewModel*>(content);
            // Leaves only this callback on failure; offered then stays empty and the comparison
            // outside fails too.
            ASSERT_NE(dialog, nullptr);
            offered = dialog->EditTitle();
            if (!title.isEmpty()) {
                dialog->SetEditTitle(title);
            }
        };
        // No answer is queued, so the dialog is closed with its primary button and its command
        // stores the title.
        Await(viewModel->ChangeAppointmentTitleNotesCommand()->ExecuteAsync());
        return offered;
    };
    EXPECT_EQ(edit(QString()), QStringLiteral("Epiphany"));
    // Confirming the offered "Epiphany" unchanged must not write the translation into the store.
    EXPECT_EQ(epiphany()->descriptionShort, QStringLiteral("Heilige Drei Könige"));
    EXPECT_EQ(edit(QStringLiteral("Trip to Munich")), QStringLiteral("Epiphany"));
    EXPECT_EQ(epiphany()->descriptionShort, QStringLiteral("Trip to Munich"));
    // The typed title has no entry in the texts, so it is shown as it is, even though the
    // appointment still carries its holidayFK.
    EXPECT_EQ(ViewModelOf(*epiphany())->ScheduleTitle(), QStringLiteral("Trip to Munich"));

    // Another appointment that a teacher called by a holiday's name is no holiday of the lists.
    Await(commands->AddAppointments(QStringLiteral("Herbstferien"), QString(), std::nullopt,
                                    DateTime(2026, 9, 14), DateTime(2026, 9, 14), TimeSpan(), TimeSpan(),
                                    AppointmentRuleRepetitionEnum::Once, false, true));
    std::optional<Appointment> own;
    for (const Appointment& a : data->GetAppointmentsBetween(DateTime(2026, 9, 14), DateTime(2026, 9, 15))) {
        if (!a.holidayFK) {
            own = a;
        }
    }
    ASSERT_TRUE(own.has_value());
    // English is still in force, so the German title shows that the name alone does not lead to a
    // translation; the appointment lacks a holidayFK.
    EXPECT_EQ(ViewModelOf(*own)->ScheduleTitle(), QStringLiteral("Herbstferien"));
}

TEST_F(HolidayOptionsTest, OpeningShowsTheStoredRegionWithoutEnteringItAgain)
{
    // Set before the view model loads, as a region chosen in an earlier session would be.
    settings.m_Holiday = QStringLiteral("bayern");
    auto options = Options(QStringLiteral("de"));
    // Attached before reload(), so that it counts the initial selection as well.
    QSignalSpy selected(options.get(), &OptionsSettingsViewModel::selectedHolidayChanged);
    options->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return options->SelectedHoliday() != nullptr; }));
    EXPECT_EQ(options->SelectedHoliday()->DisplayName(), QStringLiteral("Bavaria"));
    // The stored region is selected once, without passing through another entry first.
    EXPECT_EQ(selected.count(), 1);
    // Entering a region would add rules and set the flag below; restoring the selection does
    // neither.
    EXPECT_TRUE(HolidayRules().isEmpty());
    EXPECT_FALSE(settings.m_CheckForHolidaysPerformed);

    settings.m_Holiday = QStringLiteral("atlantis"); // a region the lists do not know
    Await(options->LoadHolidays());
    // Called after the load, since the stored region is looked up in the loaded list. An unknown
    // one falls back to the entry for no holidays.
    options->SetInitialSelectedHoliday();
    EXPECT_EQ(options->SelectedHolidayIndex(), 0);
}

TEST_F(HolidayOptionsTest, ChoosingARegionStoresItAndEntersItsHolidays)
{
    auto options = Options(QStringLiteral("de"));
    Await(options->LoadHolidays());
    options->SetInitialSelectedHoliday();
    int updates = 0;
    QObject receiver;
    messenger.Register<UpdateScheduleMessage>(&receiver, [&](const UpdateScheduleMessage&) { ++updates; });
    // Attached after the first load, so it counts just the changes caused by the choices below.
    QSignalSpy adding(options.get(), &OptionsSettingsViewModel::isAddingHolidaysChanged);

    options->SetSelectedHolidayIndex(0); // the entry already chosen: nothing happens
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(settings.m_CheckForHolidaysPerformed);

    // Found by its code, because its place in the list depends on how the names sort.
    const auto berlin = std::find_if(options->Holidays().cbegin(), options->Holidays().cend(),
                                     [](const HolidayViewModel* h) { return h->RegionCode() == u"berlin"; });
    ASSERT_NE(berlin, options->Holidays().cend());
    options->SetSelectedHoliday(*berlin);
    // The setter returns before the holidays are entered; the message tells the test that the
    // settings and rules can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates == 1; }));
    EXPECT_EQ(settings.m_Holiday, QStringLiteral("berlin"));
    EXPECT_TRUE(settings.m_CheckForHolidaysPerformed);
    EXPECT_EQ(adding.count(), 2); // on while entering, off again
    EXPECT_FALSE(options->IsAddingHolidays());
    EXPECT_FALSE(HolidayRules().isEmpty());

    options->SetSelectedHolidayIndex(0); // no regional holidays: the holiday days go
    // Going back to no holidays announces itself in the same way, so the count rises from 1 to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates == 2; }));
    EXPECT_EQ(settings.m_Holiday, QString());
    EXPECT_TRUE(HolidayRules().isEmpty());
    EXPECT_TRUE(options->ErrorMessage().isEmpty());
}

TEST_F(HolidayOptionsTest, ABrokenListKeepsTheRegionsAndSaysWhy)
{
    bool broken = false;
    // Captures broken by reference, so the reader that the view model already holds starts to fail
    // once the flag is set.
    readHolidays = [&broken]() -> QList<Holiday> {
        if (broken) {
            throw FormatError(QStringLiteral("Holiday line with too few fields: at"));
        }
        return DataService::ReadHolidayLists();
    };
    auto options = Options(QStringLiteral("at"));
    Await(options->LoadHolidays());
    // The first load succeeds, so there is a full list that the failed one could damage.
    ASSERT_EQ(options->Holidays().size(), 1 + 16 + 9 + 28);
    broken = true;
    options->reload();
    // The error text is the sign that the failed load has ended; before that, the list check below
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !options->ErrorMessage().isEmpty(); }));
    EXPECT_TRUE(options->ErrorMessage().contains(QStringLiteral("too few fields")));
    // Still all 54 entries: a failed read does not clear what was loaded before.
    EXPECT_EQ(options->Holidays().size(), 1 + 16 + 9 + 28);
}

TEST_F(HolidayOptionsTest, TheScheduleShowsTheOptionsInItsDialog)
{
    auto options = Options(QStringLiteral("de"));
    ScheduleServices services = Schedule();
    // Schedule() does not set this pointer. options is declared before the schedule and so
    // outlives it.
    services.options = options.get();
    ScheduleViewModel schedule(services);
    Await(schedule.ShowCalendarOptionsCommand()->ExecuteAsync());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, QStringLiteral("ScheduleOptionsTemplate"));
    EXPECT_EQ(dialogs.shown[0].title, Resources::ScheduleOptions());
    EXPECT_EQ(dialogs.shown[0].dataContext, options.get());
}

// The grading options: a changed value is stored and told to the grade views; the same value, or
// a number that is no calculation mode, changes nothing.
TEST_F(HolidayOptionsTest, GradeOptionsAreStoredAndAnnouncedOnlyWhenTheyChange)
{
    auto options = Options(QStringLiteral("de"));
    int recalculations = 0;
    // Collects the ColumnsRemoved value of each message, which checks the number of messages and
    // their content together.
    QList<bool> showAll;
    QObject listener;
    messenger.Register<RecalculateGradesMessage>(&listener,
                                                 [&](const RecalculateGradesMessage&) { ++recalculations; });
    messenger.Register<ShowAllGradesChangedMessage>(
        &listener, [&](const ShowAllGradesChangedMessage& m) { showAll << m.ColumnsRemoved; });
    EXPECT_EQ(options->GradeCalculationBehaviorNames().size(), 9);

    options->SetSelectedGradeCalculationBehavior(0);
    // With nine modes the valid numbers run from 0 to 8, so 42 is ignored without a message.
    options->SetSelectedGradeCalculationBehavior(42);
    EXPECT_EQ(recalculations, 0);
    options->SetSelectedGradeCalculationBehavior(6);
    EXPECT_EQ(settings.GradeCalculationBehavior(), 6);
    EXPECT_EQ(options->SelectedGradeCalculationBehavior(), 6);
    // Of the three calls, with 0, 42 and 6, just the last one changed the value, hence one
    // message.
    EXPECT_EQ(recalculations, 1);

    options->SetShowAllGrades(false);
    EXPECT_TRUE(showAll.isEmpty());
    options->SetShowAllGrades(true);
    EXPECT_TRUE(settings.ShowAllGrades());
    // A list with the single element false: one message for switching on, none for the earlier
    // call that changed nothing.
    EXPECT_EQ(showAll, QList<bool>{false});
}

} // namespace
} // namespace vellora::test
