/*
 * Runs the schedule and its week page against the fixture's settings, stored courses, messenger,
 * navigation and dialogs. A test sets the settings and fills the store, builds a
 * ScheduleViewModel, runs its commands or sends messages, and then compares dates, stored lessons
 * and what the fixture recorded. Settings are put in place before the schedule is built, because
 * the mode, opening date and zoom are taken from them. Where the drawn week matters, a
 * ScheduleWeekModel is placed on top of the schedule and reloaded. The static assertions at the
 * end check at compile time which factories the dialogs accept.
 */
#include "schedulefixture.h"

#include "viewmodels/common/ipage.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/schedule/schedulepaging.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

#include "contracts/icalendarservice.h"
#include "localization/resources.h"
#include "viewmodels/common/shellmessages.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <type_traits>

namespace vellora::test {
namespace {

// Each test builds its own schedule through these helpers, so one test can build several in turn,
// each under different settings.
class ScheduleViewModelTest : public ScheduleTest
{
protected:
    std::unique_ptr<ScheduleViewModel> NewSchedule()
    {
        return std::make_unique<ScheduleViewModel>(Schedule());
    }

    // The schedule on the work week of Monday 19 October 2026, with one lesson of the course that day.
    std::unique_ptr<ScheduleViewModel> WorkWeekWithOneLesson(const Course& course)
    {
        // The series begins and ends on the same day, which leaves exactly one lesson.
        AddSeries(course, DateTime(2026, 10, 19), DateTime(2026, 10, 19));
        settings.m_CalendarMode = 1;
        auto schedule = NewSchedule();
        // The date is set explicitly because a new schedule opens on the week of the fixture's
        // clock, not on the week of the lesson.
        schedule->SetCurrentDate(DateTime(2026, 10, 19));
        return schedule;
    }

    // An outside entry on 9 September 2026 from 14:00 to 15:00. That is the day the source tests
    // load, so it competes with a stored lesson of the same day.
    CourseAppointmentAppointmentRuleAggregate CloudEntry(const QString& title)
    {
        CourseAppointmentAppointmentRuleAggregate entry;
        entry.Appointment.descriptionShort = title;
        entry.Appointment.firstDay = entry.Appointment.lastDay = DateTime(2026, 9, 9);
        entry.Appointment.startTime = TimeSpan::FromHours(14);
        entry.Appointment.endTime = TimeSpan::FromHours(15);
        entry.AppointmentRule.frequency = 1;
        entry.IsCloud = true;
        return entry;
    }
};

TEST_F(ScheduleViewModelTest, OpensOnTheMondayOfTheWeekOnASunday)
{
    // Noon UTC is 14:00 in Berlin after the change, so it is still Sunday there. The work week
    // then opens six days earlier, on 23 March, while day mode opens on the Sunday itself.
    SetNow(DateTime(2026, 3, 29, 12, 0, 0, 0, DateTimeKind::Utc)); // Sunday of the spring change
    settings.m_CalendarMode = 1;
    EXPECT_EQ(NewSchedule()->CurrentDate(), DateTime(2026, 3, 23));
    settings.m_CalendarMode = 0;
    EXPECT_EQ(NewSchedule()->CurrentDate(), DateTime(2026, 3, 29));
}

TEST_F(ScheduleViewModelTest, PagesAcrossDaylightSavingChangesAtMidnight)
{
    // 20 March is a Friday, so the week opens on Monday 16 March. The first page leads to 23 March
    // and the second to 30 March, across the change on the 29th.
    SetNow(DateTime(2026, 3, 20, 12, 0, 0, 0, DateTimeKind::Utc));
    settings.m_CalendarMode = 2;
    auto schedule = NewSchedule();
    Await(schedule->NextPageCommand()->ExecuteAsync());
    EXPECT_EQ(schedule->CurrentDate(), DateTime(2026, 3, 23));
    Await(schedule->NextPageCommand()->ExecuteAsync());
    EXPECT_EQ(schedule->CurrentDate(), DateTime(2026, 3, 30));
    // The week from 23 to 30 March has only 167 hours in Berlin. Paging by 168 elapsed hours would
    // arrive at 01:00 instead of midnight.
    EXPECT_EQ(schedule->CurrentDate().TimeOfDay(), TimeSpan());
    // ISO week 1 of 2026 begins on Monday 29 December 2025. 30 March is 91 days or 13 weeks later,
    // which makes it week 14.
    EXPECT_EQ(schedule->CalendarWeekText(), Resources::CalendarWeekAcronym() + QStringLiteral(" 14"));
}

TEST_F(ScheduleViewModelTest, StoredMonthModePagesByMonthAndAnUnknownModeFallsBack)
{
    settings.m_CalendarMode = 3;
    auto month = NewSchedule();
    EXPECT_EQ(month->SelectedCalendarMode(), nullptr); // not offered, but kept
    month->SetCurrentDate(DateTime(2027, 3, 31));
    // February 2027 has no 31st, so the page back lands on its last day, the 28th, and the view
    // then covers the 28 days of that month.
    Await(month->PreviousPageCommand()->ExecuteAsync());
    EXPECT_EQ(month->CurrentDate(), DateTime(2027, 2, 28));
    EXPECT_EQ(month->VisibleDays().size(), 28);

    settings.m_CalendarMode = 4;
    auto column = NewSchedule();
    EXPECT_EQ(column->VisibleDays().size(), 1);

    // No mode has the number 11. The fallback is also written back to the settings, so the stored
    // value and the selected mode agree afterwards.
    settings.m_CalendarMode = 11;
    auto fallback = NewSchedule();
    EXPECT_EQ(settings.m_CalendarMode, 1);
    ASSERT_NE(fallback->SelectedCalendarMode(), nullptr);
    EXPECT_EQ(fallback->SelectedCalendarMode()->Mode(), 1);
}

TEST_F(ScheduleViewModelTest, ChoosingAModeStoresItAndTellsThePage)
{
    auto schedule = NewSchedule();
    // No mode is numbered -1, so the value stays recognisable if the message never arrives.
    int told = -1;
    QObject receiver;
    messenger.Register<ChangeCalendarModeMessage>(&receiver,
                                                  [&](const ChangeCalendarModeMessage& m) { told = m.Mode; });
    ASSERT_EQ(schedule->CalendarModes().size(), 4);
    // The position in the list is not the mode number: the entry at index 2 carries mode 5. Code
    // that stored the index would fail the next check.
    schedule->SetSelectedCalendarMode(schedule->CalendarModes().at(2)); // Monday to Saturday
    EXPECT_EQ(settings.m_CalendarMode, 5);
    EXPECT_EQ(told, 5);
    EXPECT_EQ(schedule->VisibleDays().size(), 6);
}

// The bar over the schedule: its name in the shell's colour, and previous and next that page the
// shown days, but only while the schedule is the page in front.
TEST_F(ScheduleViewModelTest, NavigationBarNamesTheScheduleAndItsArrowsPageIt)
{
    settings.m_CalendarMode = 1;
    auto schedule = NewSchedule();
    ScheduleWeekModel page(*schedule);
    // The bar is read through the navigation interface, so the page has to offer its title, colour
    // and arrows there and not just as members of its own.
    const auto& bar = static_cast<const INavigationViewModel&>(page);
    EXPECT_EQ(bar.Title(), Resources::Schedule());
    EXPECT_EQ(bar.Color(), QStringLiteral("#3B3B3B"));
    EXPECT_TRUE(bar.CanNavigateLateral());

    const DateTime monday = schedule->CurrentDate();
    // The last entry of the list is the page in front. With the home view alone there, the arrow
    // message must leave the schedule's date as it is.
    navigation.pages = {{QStringLiteral("Views.HomeView"), nullptr}};
    messenger.Send(NextItemMessage{});
    EXPECT_EQ(schedule->CurrentDate(), monday) << "another page is in front";
    navigation.pages.push_back({QStringLiteral("Views.ScheduleView"), &page});
    messenger.Send(NextItemMessage{});
    EXPECT_EQ(schedule->CurrentDate(), monday.AddDays(7));
    // The date stands one week after the first Monday here, so two steps back end one week before
    // it: +7 - 14 = -7 days.
    messenger.Send(PreviousItemMessage{});
    messenger.Send(PreviousItemMessage{});
    EXPECT_EQ(schedule->CurrentDate(), monday.AddDays(-7));
}

TEST_F(ScheduleViewModelTest, ZoomStopsAtItsBounds)
{
    // The value lies so close to the limit that one step reaches it. The step is cut to exactly 3,
    // stored, and the command for a further step switches itself off.
    settings.m_ScheduleZoomFactor = 2.95f;
    auto schedule = NewSchedule();
    Await(schedule->IncreaseZoomScaleCommand()->ExecuteAsync());
    EXPECT_EQ(schedule->ZoomFactor(), 3.0f);
    EXPECT_EQ(settings.m_ScheduleZoomFactor, 3.0f);
    EXPECT_FALSE(schedule->IncreaseZoomScaleCommand()->canExecute());
    EXPECT_TRUE(schedule->DecreaseZoomScaleCommand()->canExecute());

    // A second schedule is built because the first already holds its own zoom factor; this one
    // starts at the lower limit with its decrease command disabled.
    settings.m_ScheduleZoomFactor = 0.5f;
    auto small = NewSchedule();
    EXPECT_FALSE(small->DecreaseZoomScaleCommand()->canExecute());
}

// One state of the outside calendar and what the schedule should show for it. The stored lesson
// counts as one entry, so expectedEntries is 1 when the outside source adds nothing and 2 when it
// delivers.
struct SourceCase
{
    const char* name;
    bool connected;
    bool refreshes;
    // The error text reported by the source, with an empty text standing for a load without an
    // error.
    const char* failure;
    int expectedEntries;
    bool expectError;
};

// The parameter comes in through WithParamInterface because the fixture is already a test class.
// TestWithParam would bring in ::testing::Test a second time and make the base ambiguous.
class ScheduleSourceTest : public ScheduleViewModelTest, public ::testing::WithParamInterface<SourceCase>
{};

// The stored entries always show; outside entries follow them only when the source delivers.
TEST_P(ScheduleSourceTest, MergesOutsideEntriesAfterTheStoredOnes)
{
    const SourceCase& c = GetParam();
    const Course course = AddCourse(QStringLiteral("Maths"));
    AddSeries(course, DateTime(2026, 9, 9), DateTime(2026, 9, 9));
    outside.connected = c.connected;
    outside.refreshes = c.refreshes;
    outside.failure = QString::fromUtf8(c.failure);
    // The outside entry is present in all four cases. When it is not shown, the connection, the
    // refresh or the load kept it out, and not an empty source.
    outside.entries = {CloudEntry(QStringLiteral("Dentist"))};

    auto schedule = NewSchedule();
    Await(schedule->LoadSchedule({DateTime(2026, 9, 9)}));
    const auto& shown = schedule->VisibleAppointments();
    // A wrong count ends the test here, before first() and last() could touch an empty list.
    ASSERT_EQ(shown.size(), c.expectedEntries);
    EXPECT_FALSE(shown.first().IsCloud);
    EXPECT_EQ(shown.first().Course->title, QStringLiteral("Maths"));
    if (c.expectedEntries == 2) {
        EXPECT_TRUE(shown.last().IsCloud);
    }
    EXPECT_EQ(!schedule->LoadError().isEmpty(), c.expectError);
    if (c.expectError) {
        // The text depends on the step that failed. If the refresh fails, the localized refresh
        // message is expected; if the refresh works but loading fails, the source's own text, here
        // "no network", has to appear.
        EXPECT_TRUE(schedule->LoadError().contains(c.refreshes ? QString::fromUtf8(c.failure)
                                                               : Resources::ScheduleRefreshFailed()));
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ScheduleSourceTest,
                         ::testing::Values(SourceCase{"NotConnected", false, true, "", 1, false},
                                           SourceCase{"RefreshFails", true, false, "", 1, true},
                                           SourceCase{"LoadingFails", true, true, "no network", 1, true},
                                           SourceCase{"Delivers", true, true, "", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleViewModelTest, OnlyTheAddDialogsReloadWhenTheyClose)
{
    auto schedule = NewSchedule();
    int reloads = 0;
    // The date itself does not change in this test, so the signal serves as the sign of a reload
    // and can be counted.
    QObject::connect(schedule.get(), &ScheduleViewModel::currentDateChanged, [&] { ++reloads; });
    QObject other;
    // A plain QObject stands for some other dialog of the shell. Its closing goes through the same
    // message, so the schedule has to look at the sender to tell the two apart.
    messenger.Send(CloseDialogMessage{&other});
    EXPECT_EQ(reloads, 0);
    AddAppointmentViewModel add(*commands, messenger);
    messenger.Send(CloseDialogMessage{&add});
    EXPECT_EQ(reloads, 1);
}

TEST_F(ScheduleViewModelTest, AgendaGroupsTheComingDaysAndOpensTheRunningLessonOnce)
{
    settings.m_NavigateToCurrentLesson = true;
    auto schedule = NewSchedule();
    Await(schedule->LoadAgendaDays());
    // Work handed to the dispatcher runs only when the test drains it. Without this call the
    // navigation checks could pass just because nothing had run yet.
    dispatcher.RunAll();
    EXPECT_FALSE(schedule->HasAgenda());
    EXPECT_TRUE(navigation.calls.isEmpty());

    const Course course = AddCourse(QStringLiteral("Maths"));
    // 10:00 in Berlin: a lesson from 09:30 to 10:15 is running.
    AddSeries(course, DateTime(2026, 9, 9), DateTime(2026, 10, 9), TimeSpan::FromMinutes(9 * 60 + 30),
              TimeSpan::FromMinutes(10 * 60 + 15));
    // The store now has lessons, and a fresh schedule starts with its one automatic opening still
    // unused.
    auto fresh = NewSchedule();
    Await(fresh->LoadAgendaDays());
    dispatcher.RunAll();
    ASSERT_TRUE(fresh->HasAgenda());
    EXPECT_EQ(fresh->AgendaDays().first().Day, DateTime(2026, 9, 9));
    // The series ends on Friday 9 October. The next Wednesday would be the 14th, which lies past
    // that end, so five days remain.
    EXPECT_EQ(fresh->AgendaDays().size(), 5); // 9, 16, 23, 30 September and 7 October
    EXPECT_EQ(navigation.calls, QStringList{QStringLiteral("NavigateTo Views.CourseDetailView")});
    // The lesson is still running on this second load, yet the page must not open again, or a user
    // who went back would be thrown into it once more.
    Await(fresh->LoadAgendaDays());
    dispatcher.RunAll();
    EXPECT_EQ(navigation.calls.size(), 1);
}

TEST_F(ScheduleViewModelTest, HolidayOfferOnlyInGermanAndOnlyOnce)
{
    settings.m_Language = QStringLiteral("en");
    auto schedule = NewSchedule();
    Await(schedule->CheckForHolidays());
    EXPECT_TRUE(messageBoxes.shown.isEmpty());
    // In English the question is not asked and not marked as done either, so it can still come
    // once the language is German.
    EXPECT_FALSE(settings.m_CheckForHolidaysPerformed);

    settings.m_Language = QStringLiteral("de");
    // A refusal counts as an answer: the flag is set even though no holidays were wanted, and the
    // next check stays silent.
    messageBoxes.answer = MessagingResult::No;
    Await(schedule->CheckForHolidays());
    EXPECT_EQ(messageBoxes.shown.size(), 1);
    EXPECT_TRUE(settings.m_CheckForHolidaysPerformed);
    Await(schedule->CheckForHolidays());
    EXPECT_EQ(messageBoxes.shown.size(), 1);
}

TEST_F(ScheduleViewModelTest, AddLessonNeedsAVisibleCourse)
{
    auto schedule = NewSchedule();
    EXPECT_FALSE(schedule->AddLessonCommand()->canExecute());
    // A hidden course is in the store but cannot be chosen for a lesson, so the command has to
    // stay disabled as if there were no course.
    AddCourse(QStringLiteral("Hidden"), true);
    schedule->AddLessonCommand()->raiseCanExecuteChanged();
    EXPECT_FALSE(schedule->AddLessonCommand()->canExecute());
    AddCourse(QStringLiteral("Maths"));
    // No change is raised by hand before this check, so the command must take the new visible
    // course into account by itself.
    EXPECT_TRUE(schedule->AddLessonCommand()->canExecute());
}

TEST_F(ScheduleViewModelTest, CancelDaysNeedsAReasonAndStoresIt)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    AddSeries(course, DateTime(2026, 9, 9), DateTime(2026, 9, 30));
    // Day mode limits the cancellation to the one day shown, 9 September. The series has lessons
    // on the 9th, 16th, 23rd and 30th, and three of them must stay untouched.
    settings.m_CalendarMode = 0;
    auto schedule = NewSchedule();
    navigation.pages = {{QStringLiteral("Views.ScheduleView"), schedule.get()}};
    int updates = 0;
    QObject receiver;
    messenger.Register<UpdateScheduleMessage>(&receiver, [&](const UpdateScheduleMessage&) { ++updates; });

    // This runs on the dialog's content in place of a user. ASSERT_NE leaves only the lambda when
    // the cast fails, so the checks after the command still run and report what was stored.
    dialogs.fill = [](QObject* content) {
        auto* days = qobject_cast<AcceptCancelDaysViewModel*>(content);
        ASSERT_NE(days, nullptr);
        EXPECT_TRUE(days->IsCancelMode());
        EXPECT_FALSE(days->ConfirmCancelDaysCommand()->canExecute());
        days->SetCancelReason(QStringLiteral("Excursion"));
        EXPECT_TRUE(days->ConfirmCancelDaysCommand()->canExecute());
    };
    Await(schedule->CancelDaysCommand()->ExecuteAsync());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, QStringLiteral("AcceptCancelDaysTemplate"));
    const QList<Appointment> lessons = Lessons(course);
    ASSERT_EQ(lessons.size(), 4);
    EXPECT_EQ(lessons[0].cancellation, QStringLiteral("Excursion"));
    // The cancellation is an optional text: a lesson that takes place has none at all, which
    // differs from a cancelled lesson with an empty reason.
    EXPECT_FALSE(lessons[1].cancellation.has_value());
    EXPECT_EQ(updates, 1);
}

TEST_F(ScheduleViewModelTest, WeekShowsAllDayItemsOncePerDayBirthdaysFirst)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // The student was born on 20 October 2012, so the birthday falls on the Tuesday of the week
    // shown.
    Enrol(course, AddStudent(QStringLiteral("Ada"), QStringLiteral("Lovelace"), DateTime(2012, 10, 20)));
    AddSeries(course, DateTime(2026, 10, 19), DateTime(2026, 10, 19));
    // These days are added without a start or end time and so belong to the all-day row, apart
    // from the timed lesson of Monday.
    Await(commands->AddAppointments(QStringLiteral("Project days"), std::nullopt, std::nullopt,
                                    DateTime(2026, 10, 19), DateTime(2026, 10, 21), {}, {},
                                    AppointmentRuleRepetitionEnum::Once, false, true));
    settings.m_CalendarMode = 2;
    auto schedule = NewSchedule();
    schedule->SetCurrentDate(DateTime(2026, 10, 19));
    ScheduleWeekModel week(*schedule);
    Await(week.Reload());
    EXPECT_EQ(week.DaysPerWeek(), 7);
    EXPECT_EQ(week.FirstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(week.CurrentWeek(), QDateTime(QDate(2026, 10, 19), QTime(0, 0)));
    ASSERT_EQ(week.Items().size(), 1);
    EXPECT_EQ(qobject_cast<AppointmentViewModel*>(week.Items()[0])->ScheduleTitle(), QStringLiteral("Maths"));
    QStringList allDay;
    // Each item becomes a text of day and kind, so one comparison covers the number, the content
    // and the order of the items.
    for (QObject* item : week.FullDayItems()) {
        const auto* viewModel = qobject_cast<AppointmentViewModel*>(item);
        allDay << QStringLiteral("%1 %2")
                      .arg(viewModel->FirstDay().Day())
                      .arg(viewModel->IsBirthday() ? QStringLiteral("birthday") : QStringLiteral("days"));
    }
    // The entry from 19 to 21 October appears once for each of its three days. On the 20th it
    // meets the birthday, which comes first.
    EXPECT_EQ(allDay, (QStringList{QStringLiteral("19 days"), QStringLiteral("20 birthday"),
                                   QStringLiteral("20 days"), QStringLiteral("21 days")}));
}

// The lesson page above the schedule changes lessons without a message to the schedule; when it
// closes, the week shown again reloads (the shell's Reinit of the page in front).
// The schedule outlives its pages: every page built shows the one add menu, and no menu piles up
// in the schedule with each visit.
TEST_F(ScheduleViewModelTest, EveryPageShowsTheOneAddMenu)
{
    auto schedule = NewSchedule();
    const QVariantList first = schedule->addMenu();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].value<MenuItemViewModel*>()->GetCommand(), schedule->AddAppointmentCommand());
    EXPECT_EQ(first[1].value<MenuItemViewModel*>()->GetCommand(), schedule->AddLessonCommand());
    // The count is taken after the first call, so the menu items made by that call are included
    // and any later growth comes from the repeated calls.
    const qsizetype items = schedule->findChildren<MenuItemViewModel*>().size();
    for (int visit = 0; visit < 3; ++visit) {
        // The variants hold pointers, so equal lists mean the very same menu items and not new
        // ones with the same content.
        EXPECT_EQ(schedule->addMenu(), first);
    }
    EXPECT_EQ(schedule->findChildren<MenuItemViewModel*>().size(), items);
}

TEST_F(ScheduleViewModelTest, TheWeekReloadsWhenItsPageIsInFrontAgain)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    auto schedule = WorkWeekWithOneLesson(course);
    ScheduleWeekModel week(*schedule);
    Await(week.Reload());
    ASSERT_EQ(week.Items().size(), 1);

    // This lesson goes straight into the store, on the Tuesday of the week already loaded. The
    // week still holds its old items until something asks it to read again.
    AddSeries(course, DateTime(2026, 10, 20), DateTime(2026, 10, 20));
    // The shell knows its pages as plain objects, so the test takes the same way: up to QObject,
    // then across to IPage. The cast yields null if the week does not derive publicly from the
    // interface.
    auto* page = dynamic_cast<IPage*>(static_cast<QObject*>(&week));
    ASSERT_NE(page, nullptr) << "the shell reaches no Reinit of the week";
    Await(page->Reinit());
    EXPECT_EQ(week.Items().size(), 2);
}

// Navigation's Init of the week begins its read, which a worker does while the page is made; the
// page's own reload as it is built then reads nothing again. Without navigation (the gallery)
// the page's reload reads the first week.
TEST_F(ScheduleViewModelTest, TheWeekIsReadOnceFromInitWhileItsPageIsBuilt)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    auto schedule = WorkWeekWithOneLesson(course);

    ScheduleWeekModel opened(*schedule);
    // The spy is attached before Init, so a signal sent early would be counted as well.
    QSignalSpy itemsOfOpened(&opened, &ScheduleWeekModel::itemsChanged);
    const QCoro::Task<void> init = static_cast<IPage&>(opened).Init(QVariant());
    // Init must return without waiting for the read. If it were suspended until the lessons had
    // arrived, the page could not be built in the meantime.
    EXPECT_TRUE(init.isReady()) << "navigation builds the page only once Init has returned";
    EXPECT_TRUE(opened.Items().isEmpty()) << "the items come in a step after the page is made";
    // The wait runs the event loop, which brings the worker's result back to this thread, and
    // gives up after five seconds.
    ASSERT_TRUE(itemsOfOpened.wait(5000)) << "Init began no read of the week";
    EXPECT_EQ(opened.Items().size(), 1);
    opened.reload();
    // Whatever the reload began has ended and brought its result.
    QThreadPool::globalInstance()->waitForDone();
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(itemsOfOpened.size(), 1) << "the page's reload read the week a second time";

    // Here Init is left out, so no read has begun. The same reload that had nothing to do above
    // must now fetch the week itself.
    ScheduleWeekModel built(*schedule);
    QSignalSpy itemsOfBuilt(&built, &ScheduleWeekModel::itemsChanged);
    built.reload();
    ASSERT_TRUE(itemsOfBuilt.wait(5000)) << "a page made without navigation shows no week";
    EXPECT_EQ(built.Items().size(), 1);
}

// An entry of an outside calendar is not stored here: a tap opens the system calendar at its start.
TEST_F(ScheduleViewModelTest, TappingACloudItemOpensTheSystemCalendarAtItsStart)
{
    // Keeps the start times it is asked to show, so the test can see what would have gone to the
    // system calendar.
    struct RecordingCalendar final : ICalendarService
    {
        QList<DateTime> shown;
        QCoro::Task<void> ShowAppointment(DateTime start) override
        {
            shown << start;
            co_return;
        }
    } calendar;
    AppointmentServices services = Services();
    // The services hold only a pointer. The calendar is declared before the item that uses it and
    // is therefore destroyed after it.
    services.calendar = &calendar;
    AppointmentViewModel item(services);
    Appointment appointment;
    appointment.id = -1;
    appointment.descriptionShort = QStringLiteral("Staff meeting");
    appointment.firstDay = DateTime(2024, 1, 16);
    appointment.lastDay = DateTime(2024, 1, 16);
    appointment.startTime = TimeSpan(9, 0, 0);
    appointment.endTime = TimeSpan(10, 0, 0);
    AppointmentRule rule;
    rule.id = -1;
    rule.firstDay = appointment.firstDay;
    rule.lastDay = appointment.lastDay;
    rule.startTime = appointment.startTime;
    rule.endTime = appointment.endTime;
    // An outside entry belongs to no course, so none is passed along with the appointment and its
    // rule.
    item.Init(std::nullopt, appointment, rule, true, false);
    // The tap runs the command.
    EXPECT_TRUE(Await(item.ShowAppointmentCommand()->ExecuteAsync()));
    // The start joins the first day and the start time: 16 January at midnight plus nine hours
    // gives 09:00 on that day.
    EXPECT_EQ(calendar.shown, QList<DateTime>{DateTime(2024, 1, 16, 9, 0, 0)});
}

TEST_F(ScheduleViewModelTest, DayModeShowsOneColumnStartingOnTheShownDay)
{
    settings.m_CalendarMode = 0;
    auto schedule = NewSchedule();
    schedule->SetCurrentDate(DateTime(2026, 3, 29));
    ScheduleWeekModel week(*schedule);
    Await(week.Reload());
    EXPECT_EQ(week.DaysPerWeek(), 1);
    // 29 March 2026 is a Sunday. With a single column the week has to begin on the shown day, or
    // that column would stand for a Monday instead.
    EXPECT_EQ(week.FirstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(week.CurrentWeek(), QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
}

// Berlin's clocks go forward on 29 March 2026 and back on 25 October 2026. A lesson moved over
// either change, alone or with its whole weekly series, keeps its 08:00 to 08:45 on the wall clock:
// in the store, on its view model and where the week draws it.
struct WallClockCase
{
    const char* name;
    DateTime first;           // a weekly series from here...
    DateTime last;            // ...to here
    int moved;                // the occurrence moved alone, or -1: the whole series to Thursday
    // Rows that move the whole series leave this as an invalid date, since the branch for them
    // does not read it.
    QDate movedTo;            // where the one occurrence goes
    QList<DateTime> expected; // the days of the series afterwards
};

// GoogleTest finds this function through the namespace of the type and uses it in its messages.
// Without it, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const WallClockCase& c, std::ostream* out)
{
    *out << c.name;
}

class MovesOverDaylightSaving : public ScheduleViewModelTest,
                                public ::testing::WithParamInterface<WallClockCase>
{};

TEST_P(MovesOverDaylightSaving, KeepTheLessonOnTheWallClock)
{
    const WallClockCase& c = GetParam();
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> before = AddSeries(course, c.first, c.last);
    // A move must neither add nor lose a lesson, so the number before equals the number expected
    // afterwards. The check also guards the indexing below.
    ASSERT_EQ(before.size(), c.expected.size());
    if (c.moved >= 0) {
        // The fixture's dialog returns this date when the command asks for the new day, so it has
        // to be set before the command runs.
        dialogs.date = c.movedTo;
        Await(ViewModelOf(before[c.moved])->ChangeAppointmentDayCommand()->ExecuteAsync());
    } else {
        dialogs.dayOfWeek = static_cast<int>(DayOfWeek::Thursday);
        // One occurrence is enough to reach the rule, and the second is taken here. The command
        // moves its whole series, including the lesson before it.
        Await(ViewModelOf(before[1])->ChangeAppointmentRuleDayCommand()->ExecuteAsync());
    }

    settings.m_CalendarMode = 2;
    auto schedule = NewSchedule();
    ScheduleWeekModel week(*schedule);
    const QList<Appointment> after = Lessons(course);
    ASSERT_EQ(after.size(), c.expected.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        const Appointment& lesson = after[i];
        EXPECT_EQ(lesson.firstDay, c.expected[i]) << i;
        EXPECT_EQ(lesson.lastDay, c.expected[i]) << i;
        EXPECT_EQ(lesson.startTime, TimeSpan::FromHours(8)) << i;
        EXPECT_EQ(lesson.endTime, TimeSpan::FromMinutes(8 * 60 + 45)) << i;
        const QDate day = c.expected[i].ToQDate();
        // Begin and End are compared as local date and time. On 29 March 08:00 is seven hours
        // after midnight and on 25 October nine, so a start computed by adding eight elapsed hours
        // would be off by one hour.
        EXPECT_EQ(ViewModelOf(lesson)->Begin(), QDateTime(day, QTime(8, 0))) << i;
        EXPECT_EQ(ViewModelOf(lesson)->End(), QDateTime(day, QTime(8, 45))) << i;

        // The occurrences lie in different weeks, so the schedule goes to the day of each one and
        // the week is read anew before its items are searched.
        schedule->SetCurrentDate(c.expected[i]);
        Await(week.Reload());
        QList<QDateTime> drawn;
        for (QObject* item : week.Items()) {
            const auto* shown = qobject_cast<AppointmentViewModel*>(item);
            // A week can hold two lessons of the series, such as 22 and 23 October after a move,
            // so the id picks the right one.
            if (shown->Appointment().id == lesson.id) {
                drawn << shown->Begin() << shown->End();
            }
        }
        // The list must hold exactly one begin and one end. A lesson that is not drawn leaves it
        // empty, and one drawn twice gives four entries.
        EXPECT_EQ(drawn, (QList<QDateTime>{QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(8, 45))})) << i;
    }
}

// The expected days are in date order, not in the order of the old series. Where 30 October moves
// to the 22nd, the moved lesson therefore stands before the one of the 23rd.
INSTANTIATE_TEST_SUITE_P(
    BerlinChanges, MovesOverDaylightSaving,
    ::testing::Values(
        // A Friday lesson before the spring change to the Monday after it, and back over the
        // autumn change the other way round.
        WallClockCase{"OccurrenceIntoSummerTime",
                      DateTime(2026, 3, 20),
                      DateTime(2026, 4, 3),
                      1,
                      QDate(2026, 3, 30),
                      {DateTime(2026, 3, 20), DateTime(2026, 3, 30), DateTime(2026, 4, 3)}},
        WallClockCase{"OccurrenceBackIntoSummerTime",
                      DateTime(2026, 10, 16),
                      DateTime(2026, 10, 30),
                      2,
                      QDate(2026, 10, 22),
                      {DateTime(2026, 10, 16), DateTime(2026, 10, 22), DateTime(2026, 10, 23)}},
        WallClockCase{"OccurrenceIntoWinterTime",
                      DateTime(2026, 10, 16),
                      DateTime(2026, 10, 30),
                      1,
                      QDate(2026, 10, 26),
                      {DateTime(2026, 10, 16), DateTime(2026, 10, 26), DateTime(2026, 10, 30)}},
        // Onto the Sundays of the changes themselves: 08:00 is not eight hours after midnight there.
        WallClockCase{"OccurrenceOntoTheSpringChange",
                      DateTime(2026, 3, 20),
                      DateTime(2026, 4, 3),
                      1,
                      QDate(2026, 3, 29),
                      {DateTime(2026, 3, 20), DateTime(2026, 3, 29), DateTime(2026, 4, 3)}},
        WallClockCase{"OccurrenceOntoTheAutumnChange",
                      DateTime(2026, 10, 16),
                      DateTime(2026, 10, 30),
                      1,
                      QDate(2026, 10, 25),
                      {DateTime(2026, 10, 16), DateTime(2026, 10, 25), DateTime(2026, 10, 30)}},
        // Tuesdays to Thursdays, each within its own week, on both sides of each change.
        WallClockCase{
            "SeriesOverTheSpringChange",
            DateTime(2026, 3, 17),
            DateTime(2026, 4, 7),
            -1,
            {},
            {DateTime(2026, 3, 19), DateTime(2026, 3, 26), DateTime(2026, 4, 2), DateTime(2026, 4, 9)}},
        WallClockCase{
            "SeriesOverTheAutumnChange",
            DateTime(2026, 10, 13),
            DateTime(2026, 11, 3),
            -1,
            {},
            {DateTime(2026, 10, 15), DateTime(2026, 10, 22), DateTime(2026, 10, 29), DateTime(2026, 11, 5)}}),
    [](const ::testing::TestParamInfo<WallClockCase>& info) { return std::string(info.param.name); });

// Continuing a series opens the add dialog of the series' own kind, filled from the occurrence
// through the dialog's own setters.
TEST_F(ScheduleViewModelTest, ContinuingASeriesFillsTheAddDialogOfItsKind)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // Every second Tuesday from 8 to 29 September gives the 8th and the 22nd. The time from 09:50
    // to 11:20 is 90 minutes, stored as a double lesson.
    Await(commands->AddLessons(course.id, QStringLiteral("B 12"), DateTime(2026, 9, 8), DateTime(2026, 9, 29),
                               TimeSpan::FromMinutes(9 * 60 + 50), TimeSpan::FromMinutes(11 * 60 + 20),
                               AppointmentRuleRepetitionEnum::EveryTwoWeeks, true));
    Await(commands->AddAppointments(QStringLiteral("Choir"), std::nullopt, QStringLiteral("Hall"),
                                    DateTime(2026, 9, 9), DateTime(2026, 9, 30), TimeSpan::FromHours(14),
                                    TimeSpan::FromMinutes(15 * 60 + 30),
                                    AppointmentRuleRepetitionEnum::EveryWeek, false, false));
    auto schedule = NewSchedule();

    // The last occurrence is used, so the dialog has to get its values from the lesson and its
    // rule and not from the start of the series.
    const Appointment lesson = Lessons(course).last();
    AppointmentViewModel lessonEntry(Services());
    lessonEntry.Init(course, lesson, data->GetAppointmentRule(lesson), false);
    dialogs.fill = [&](QObject* content) {
        auto* dialog = qobject_cast<AddLessonViewModel*>(content);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->SelectedCourseId(), course.id);
        EXPECT_EQ(dialog->SelectedFrequency(), AppointmentRuleRepetitionEnum::EveryTwoWeeks);
        EXPECT_EQ(dialog->StartsAtTime(), TimeSpan::FromMinutes(9 * 60 + 50));
        EXPECT_EQ(dialog->EndsAtTime(), TimeSpan::FromMinutes(11 * 60 + 20));
        EXPECT_EQ(dialog->Room(), QStringLiteral("B 12"));
        EXPECT_TRUE(dialog->IsDouble());
    };
    // The entry is passed explicitly as QObject*. The variant would otherwise carry the pointer
    // under its own class type, which is a different type to whoever unpacks it.
    Await(
        schedule->ExtendAppointmentRuleCommand()->ExecuteAsync(QVariant::fromValue<QObject*>(&lessonEntry)));

    // 30 September is the last Wednesday of the choir series, and the entry has to be picked out
    // by its title because appointments have no course to look them up by.
    const QList<Appointment> onTheDay = data->GetAppointments(DateTime(2026, 9, 30), false);
    const auto choir = std::find_if(onTheDay.begin(), onTheDay.end(), [](const Appointment& a) {
        return a.descriptionShort == QStringLiteral("Choir");
    });
    // The iterator is dereferenced below, which is not allowed at the end of the list, so the test
    // stops here if the appointment is missing.
    ASSERT_NE(choir, onTheDay.end());
    AppointmentViewModel appointmentEntry(Services());
    appointmentEntry.Init(std::nullopt, *choir, data->GetAppointmentRule(*choir), false);
    // The earlier handler expects a lesson dialog, so it is replaced before the second command
    // opens the other kind.
    dialogs.fill = [&](QObject* content) {
        auto* dialog = qobject_cast<AddAppointmentViewModel*>(content);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Title(), QStringLiteral("Choir"));
        EXPECT_EQ(dialog->SelectedFrequency(), AppointmentRuleRepetitionEnum::EveryWeek);
        EXPECT_TRUE(dialog->HasTime());
        EXPECT_EQ(dialog->StartsAtTime(), TimeSpan::FromHours(14));
        EXPECT_EQ(dialog->EndsAtTime(), TimeSpan::FromMinutes(15 * 60 + 30));
        EXPECT_EQ(dialog->Location(), QStringLiteral("Hall"));
    };
    Await(schedule->ExtendAppointmentRuleCommand()->ExecuteAsync(
        QVariant::fromValue<QObject*>(&appointmentEntry)));

    // The checks inside the handlers run only if a dialog opens. This count shows that both did,
    // and the template names confirm which kind came first.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].templateName, QStringLiteral("AddLessonTemplate"));
    EXPECT_EQ(dialogs.shown[1].templateName, QStringLiteral("AddAppointmentTemplate"));
}

// The schedule's dialog factories take only the view model of their own dialog: before, each made a
// bare object and a feature could hand the schedule an appointment dialog where it makes lessons.
static_assert(
    std::is_constructible_v<ScheduleServices::AddLessonFactory,
                            std::unique_ptr<AddLessonViewModel> (*)(std::optional<Course>, DateTime)>);
// A function returning the appointment dialog must be refused here, because its pointer does not
// convert to one for the lesson dialog. The mix-up then stops the build instead of showing up when
// the dialog opens.
static_assert(
    !std::is_constructible_v<ScheduleServices::AddLessonFactory,
                             std::unique_ptr<AddAppointmentViewModel> (*)(std::optional<Course>, DateTime)>);
static_assert(!std::is_constructible_v<ScheduleServices::AddAppointmentFactory,
                                       std::unique_ptr<QObject> (*)(DateTime)>);
// The parameters fit in this case, so the return type alone is the reason for the refusal.
static_assert(!std::is_constructible_v<ScheduleServices::AcceptCancelDaysFactory,
                                       std::unique_ptr<AddLessonViewModel> (*)(DateTime, bool)>);
// The shell's dialogs are reached through the dialog interface, which a bare object does not offer.
static_assert(!std::is_constructible_v<MainViewModelDialogs::Factory, std::unique_ptr<QObject> (*)()>);
// decltype reads the type from the member itself, so the check follows the declaration if that
// type changes. A function making the course dialog must not fit the slot for adding a student.
static_assert(!std::is_constructible_v<decltype(MainViewModelDialogs::addStudent),
                                       std::unique_ptr<AddCourseViewModel> (*)()>);

} // namespace
} // namespace vellora::test
