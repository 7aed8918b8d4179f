/*
 * Tests how the options load the holiday regions, store a choice and enter or remove its holidays
 * in the schedule, and how they announce changed grade options. Each test builds the view model
 * with Options, drives it, then checks three places: the settings, the holiday rules in the store,
 * and the messages received. Loading can be awaited directly, but reload and the selection setters
 * return before their work is done, so tests wait for a visible result before checking the rest.
 * The schedule's options dialog is covered as well.
 */
#include "schedulefixture.h"

#include "localization/resources.h"
#include "viewmodels/grading/gradingmessages.h"
#include "viewmodels/schedule/optionssettingsviewmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vellora::test {
namespace {

// The holiday choice of the options against a store: the built-in lists, the settings and the
// holidays entered into the schedule.
class HolidayOptionsTest : public ScheduleTest
{
protected:
    // homeRegion is the country code of the user's computer, in any letter case; the cases below
    // pass "DE", "at" and "Ch".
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
            // A rule belongs to a holiday when it has a holidayFK. One without a title still adds
            // an empty string, so an empty list really means that no holiday rule exists.
            if (rule.holidayFK) {
                titles << rule.title.value_or(QString());
            }
        }
        return titles;
    }

    // Reads the built-in lists unless a test replaces it, which it does before calling Options.
    std::function<QList<Holiday>()> readHolidays = [] { return DataService::ReadHolidayLists(); };
};

// One row of the country table: regions counts only real regions, without the "no holidays" entry
// that heads the list.
struct CountryCase
{
    const char* name;
    const char* homeRegion;
    bool offered;
    int regions;
    const char* firstRegion;
};

// Joins the fixture with the parameter interface, so each country runs as a test with a store of
// its own.
class HolidayCountryTest : public HolidayOptionsTest, public ::testing::WithParamInterface<CountryCase>
{};

TEST_P(HolidayCountryTest, OffersTheRegionsOfTheHomeCountryByName)
{
    const CountryCase& c = GetParam();
    auto options = Options(QString::fromUtf8(c.homeRegion));
    // Whether holidays are offered is known from the home region alone, before any list is loaded;
    // the list itself is still empty.
    EXPECT_EQ(options->OfferHolidays(), c.offered);
    EXPECT_TRUE(options->Holidays().isEmpty());
    Await(options->LoadHolidays());
    const QList<HolidayViewModel*>& holidays = options->Holidays();
    // One more than the regions, for the entry at index 0 that stands for no holidays: 17 for
    // Germany. This is an ASSERT because the lines below index into the list.
    ASSERT_EQ(holidays.size(), c.regions + 1);
    EXPECT_EQ(holidays[0]->DisplayName(), Resources::NoHolidays());
    EXPECT_TRUE(holidays[0]->RegionCode().isEmpty());
    EXPECT_EQ(holidays[1]->DisplayName(), QString::fromUtf8(c.firstRegion));
    // Starts at 2 to compare each region with the one before it. Entry 0 is left out because it
    // keeps its place at the top whatever its name. Equal names are allowed.
    for (qsizetype i = 2; i < holidays.size(); ++i) {
        EXPECT_LE(holidays[i - 1]->DisplayName().localeAwareCompare(holidays[i]->DisplayName()), 0);
    }
}

// A country without lists, here "fr", is not offered holidays, yet loading still fills in the 16
// German regions. The last argument names each case; googletest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Countries, HolidayCountryTest,
                         ::testing::Values(CountryCase{"Germany", "DE", true, 16, "Baden-Württemberg"},
                                           CountryCase{"Austria", "at", true, 9, "Burgenland"},
                                           CountryCase{"Switzerland", "Ch", true, 28, "Aargau"},
                                           CountryCase{"Elsewhere", "fr", false, 16, "Baden-Württemberg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Showing a stored choice must not act like making one: the selection appears, but no rules are
// written and the check is not marked as performed.
TEST_F(HolidayOptionsTest, OpeningShowsTheStoredRegionWithoutEnteringItAgain)
{
    settings.m_Holiday = QStringLiteral("bayern");
    auto options = Options(QStringLiteral("de"));
    // The spy is attached before reload, so it would also catch a selection that is set twice on
    // the way.
    QSignalSpy selected(options.get(), &OptionsSettingsViewModel::selectedHolidayChanged);
    options->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return options->SelectedHoliday() != nullptr; }));
    EXPECT_EQ(options->SelectedHoliday()->DisplayName(), QStringLiteral("Bayern"));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(HolidayRules().isEmpty());
    EXPECT_FALSE(settings.m_CheckForHolidaysPerformed);

    settings.m_Holiday = QStringLiteral("atlantis"); // a region the lists do not know
    Await(options->LoadHolidays());
    // Selects from the stored region again. "atlantis" matches no entry, so the choice falls back
    // to index 0, no holidays.
    options->SetInitialSelectedHoliday();
    EXPECT_EQ(options->SelectedHolidayIndex(), 0);
}

// Follows one choice through its whole course: no change, then Berlin, then back to none.
// UpdateScheduleMessage marks the end of each change, which is why the waits count it.
TEST_F(HolidayOptionsTest, ChoosingARegionStoresItAndEntersItsHolidays)
{
    auto options = Options(QStringLiteral("de"));
    Await(options->LoadHolidays());
    options->SetInitialSelectedHoliday();
    int updates = 0;
    QObject receiver;
    messenger.Register<UpdateScheduleMessage>(&receiver, [&](const UpdateScheduleMessage&) { ++updates; });
    QSignalSpy adding(options.get(), &OptionsSettingsViewModel::isAddingHolidaysChanged);

    options->SetSelectedHolidayIndex(0); // the entry already chosen: nothing happens
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(settings.m_CheckForHolidaysPerformed);

    // Searched by region code because the position depends on the sorting by display name. The
    // ASSERT below keeps a missing region from being dereferenced.
    const auto berlin = std::find_if(options->Holidays().cbegin(), options->Holidays().cend(),
                                     [](const HolidayViewModel* h) { return h->RegionCode() == u"berlin"; });
    ASSERT_NE(berlin, options->Holidays().cend());
    options->SetSelectedHoliday(*berlin);
    // Waits for the message first; settings, rules and the busy flag are final only after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates == 1; }));
    EXPECT_EQ(settings.m_Holiday, QStringLiteral("berlin"));
    EXPECT_TRUE(settings.m_CheckForHolidaysPerformed);
    EXPECT_EQ(adding.count(), 2); // on while entering, off again
    EXPECT_FALSE(options->IsAddingHolidays());
    EXPECT_FALSE(HolidayRules().isEmpty());

    options->SetSelectedHolidayIndex(0); // no regional holidays: the holiday days go
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates == 2; }));
    // QString() equals both a null and an empty string, so either form of "no region" passes.
    EXPECT_EQ(settings.m_Holiday, QString());
    EXPECT_TRUE(HolidayRules().isEmpty());
    EXPECT_TRUE(options->ErrorMessage().isEmpty());
}

// A failed reload must not cost the user the list already loaded: the error is shown and the old
// entries stay.
TEST_F(HolidayOptionsTest, ABrokenListKeepsTheRegionsAndSaysWhy)
{
    bool broken = false;
    // Captures broken by reference, so the same function works for the first load and fails for
    // the second. The flag is declared before options and so outlives it.
    readHolidays = [&broken]() -> QList<Holiday> {
        if (broken) {
            throw FormatError(QStringLiteral("Holiday line with too few fields: at"));
        }
        return DataService::ReadHolidayLists();
    };
    auto options = Options(QStringLiteral("at"));
    Await(options->LoadHolidays());
    // Nine Austrian regions and the "no holidays" entry.
    ASSERT_EQ(options->Holidays().size(), 10);
    broken = true;
    options->reload();
    // The message is the only sign that the failed reload has ended, since the list does not
    // change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !options->ErrorMessage().isEmpty(); }));
    EXPECT_TRUE(options->ErrorMessage().contains(QStringLiteral("too few fields")));
    EXPECT_EQ(options->Holidays().size(), 10);
}

TEST_F(HolidayOptionsTest, TheScheduleShowsTheOptionsInItsDialog)
{
    auto options = Options(QStringLiteral("de"));
    ScheduleServices services = Schedule();
    // Set before the schedule view model is built from services. options is declared first, so it
    // outlives the schedule that points to it.
    services.options = options.get();
    ScheduleViewModel schedule(services);
    Await(schedule.ShowCalendarOptionsCommand()->ExecuteAsync());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, QStringLiteral("ScheduleOptionsTemplate"));
    EXPECT_EQ(dialogs.shown[0].title, Resources::ScheduleOptions());
    // Compares addresses: the dialog has to show this very object, not another one with equal
    // values.
    EXPECT_EQ(dialogs.shown[0].dataContext, options.get());
}

// The grading options: a changed value is stored and told to the grade views; the same value, or
// a number that is no calculation mode, changes nothing.
TEST_F(HolidayOptionsTest, GradeOptionsAreStoredAndAnnouncedOnlyWhenTheyChange)
{
    auto options = Options(QStringLiteral("de"));
    int recalculations = 0;
    QList<bool> showAll;
    QObject listener;
    messenger.Register<RecalculateGradesMessage>(&listener,
                                                 [&](const RecalculateGradesMessage&) { ++recalculations; });
    messenger.Register<ShowAllGradesChangedMessage>(
        &listener, [&](const ShowAllGradesChangedMessage& m) { showAll << m.ColumnsRemoved; });
    // Nine names, so the valid choices are 0 to 8; 42 below lies outside them and 6 within.
    EXPECT_EQ(options->GradeCalculationBehaviorNames().size(), 9);

    // 0 is the mode already set, so this call checks the unchanged case and the next one the
    // invalid number.
    options->SetSelectedGradeCalculationBehavior(0);
    options->SetSelectedGradeCalculationBehavior(42);
    EXPECT_EQ(recalculations, 0);
    options->SetSelectedGradeCalculationBehavior(6);
    EXPECT_EQ(settings.GradeCalculationBehavior(), 6);
    EXPECT_EQ(options->SelectedGradeCalculationBehavior(), 6);
    EXPECT_EQ(recalculations, 1);

    // Already false at the start, so no message may come.
    options->SetShowAllGrades(false);
    EXPECT_TRUE(showAll.isEmpty());
    options->SetShowAllGrades(true);
    EXPECT_TRUE(settings.ShowAllGrades());
    // Exactly one message, with ColumnsRemoved false: switching to all grades adds columns and
    // removes none.
    EXPECT_EQ(showAll, QList<bool>{false});
}

} // namespace
} // namespace vellora::test
