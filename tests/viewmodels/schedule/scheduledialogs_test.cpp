/*
 * Checks the dialogs that add lessons and appointments and the one that cancels or accepts whole
 * days. Each test drives a view model the way the form does, through its setters and commands, and
 * then reads what was stored, which settings were remembered and which messages appeared. Whether
 * the Add button is enabled is read from the save command, so the rules for valid input are tested
 * without saving. The lesson and appointment dialogs differ on purpose in the expectations: on
 * equal times, and on whether the last day follows the first.
 */
#include "schedulefixture.h"

#include "localization/resources.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace vellora::test {
namespace {

// Adds nothing to the shared fixture; it gives the lesson tests a suite name of their own.
class AddLessonTest : public ScheduleTest
{};

TEST_F(AddLessonTest, AnExplicitEndIsRememberedAsACustomDuration)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // The 11:00 of the date passed in does not become the start: the dialog starts at 08:00, which
    // the default end of 08:45 confirms.
    auto dialog = NewAddLesson(course, DateTime(2026, 9, 8, 11, 0));
    EXPECT_TRUE(dialog->HideCourseSwitcher());
    EXPECT_EQ(dialog->EndsAtTime(), TimeSpan::FromMinutes(8 * 60 + 45)); // 45 minutes by default
    // Custom is not on offer until an explicit end has been saved once; the second dialog below
    // lists it.
    EXPECT_FALSE(dialog->Durations().contains(AppointmentRuleDuration::Custom));
    // Switches from a chosen duration to an explicit end time, which the next line then sets.
    Await(dialog->SetTimeCommand()->ExecuteAsync());
    dialog->SetEndsAtTime(TimeSpan::FromMinutes(9 * 60 + 30));
    dialog->SetSelectedFrequency(AppointmentRuleRepetitionEnum::Once);
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    // Custom is stored as 7, and its length separately in minutes: 08:00 to 09:30 is 90.
    EXPECT_EQ(settings.m_LastSelectedLessonDuration, 7);
    EXPECT_EQ(settings.m_LastSelectedLessonDurationMinutes, 90);
    const QList<Appointment> lessons = Lessons(course);
    ASSERT_EQ(lessons.size(), 1);
    EXPECT_EQ(lessons[0].firstDay, DateTime(2026, 9, 8));
    EXPECT_EQ(lessons[0].endTime, TimeSpan::FromMinutes(9 * 60 + 30));

    // A new dialog reads the remembered duration from the settings: 08:00 plus 90 minutes gives
    // 09:30. It is shown as a duration again, so HasEndTime is false.
    auto next = NewAddLesson(course, DateTime(2026, 9, 9));
    EXPECT_EQ(next->SelectedDuration(), AppointmentRuleDuration::Custom);
    EXPECT_TRUE(next->Durations().contains(AppointmentRuleDuration::Custom));
    EXPECT_EQ(next->EndsAtTime(), TimeSpan::FromMinutes(9 * 60 + 30));
    EXPECT_FALSE(next->HasEndTime());
}

TEST_F(AddLessonTest, ASingleLessonInsideAHolidayIsRefused)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // The holiday runs from 26 to 30 October, and the lesson below falls on its second day.
    Await(commands->AddAppointments(QStringLiteral("Autumn holidays"), std::nullopt, std::nullopt,
                                    DateTime(2026, 10, 26), DateTime(2026, 10, 30), {}, {},
                                    AppointmentRuleRepetitionEnum::Once, true, true));
    auto dialog = NewAddLesson(course, DateTime(2026, 10, 27));
    dialog->SetSelectedFrequency(AppointmentRuleRepetitionEnum::Once);
    int closed = 0;
    QObject receiver;
    // Counts the requests to close, since the dialog has to close exactly once even though the
    // lesson is refused.
    messenger.Register<CloseDialogMessage>(&receiver, [&](const CloseDialogMessage&) { ++closed; });
    // True says that the command ran, not that a lesson was stored; the empty list of lessons
    // below shows the refusal.
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    ASSERT_EQ(messageBoxes.shown.size(), 1);
    EXPECT_TRUE(messageBoxes.shown[0].startsWith(Resources::NewLessonIsBlockedWarningTitle()));
    EXPECT_TRUE(messageBoxes.shown[0].contains(QStringLiteral("Autumn holidays")));
    EXPECT_TRUE(Lessons(course).isEmpty());
    EXPECT_EQ(closed, 1);
}

// Days are cancelled only with a reason, and a reason of blanks is none; undoing a cancellation
// needs none. Blanks cancelled the days with a reason the schedule showed as empty.
TEST_F(AddLessonTest, CancellingDaysNeedsAReasonOfMoreThanBlanks)
{
    // Each row gives the mode, the reason typed in and whether confirming is offered. The tab row
    // shows that blanks means any white space tested here, not just spaces.
    const struct
    {
        bool cancel;
        QString reason;
        bool canConfirm;
    } cases[] = {
        {true, QString(), false},
        {true, QStringLiteral("   "), false},
        {true, QStringLiteral("\t"), false},
        {true, QStringLiteral("Excursion"), true},
        {false, QString(), true},
    };
    for (const auto& c : cases) {
        AcceptCancelDaysViewModel days(*commands, messageBoxes, messenger, DateTime(2026, 9, 9), c.cancel);
        days.SetCancelReason(c.reason);
        // The mode and the quoted reason are printed on failure, as rows of blanks could not be
        // told apart otherwise.
        EXPECT_EQ(days.ConfirmCancelDaysCommand()->canExecute(), c.canConfirm)
            << c.cancel << " '" << c.reason.toStdString() << "'";
    }
}

// A day cancelled as a whole (an excursion) must not show a lesson added to it later as held.
TEST_F(AddLessonTest, ALessonAddedToACancelledDayIsCancelledWithTheDaysReason)
{
    const Course maths = AddCourse(QStringLiteral("Maths"));
    const Course art = AddCourse(QStringLiteral("Art"));
    // Two series of a single day each, so that the 9th can be cancelled as a whole while the 16th
    // keeps a lesson that is held.
    AddSeries(maths, DateTime(2026, 9, 9), DateTime(2026, 9, 9));
    AddSeries(maths, DateTime(2026, 9, 16), DateTime(2026, 9, 16));
    AcceptCancelDaysViewModel days(*commands, messageBoxes, messenger, DateTime(2026, 9, 9), true);
    days.SetCancelReason(QStringLiteral("Excursion"));
    // The day must be cancelled before the Art lessons are added, because the test is about
    // lessons that arrive later.
    ASSERT_TRUE(Await(days.ConfirmCancelDaysCommand()->ExecuteAsync()));

    // Weekly on Wednesdays: the 9th is cancelled, the 16th (a held Maths lesson) and the 23rd
    // (nothing else that day) are not.
    auto dialog = NewAddLesson(art, DateTime(2026, 9, 9));
    dialog->SetStartsAtTime(TimeSpan::FromHours(10));
    dialog->SetSelectedFrequency(AppointmentRuleRepetitionEnum::EveryWeek);
    // Weekly from the 9th to the 23rd gives three lessons: the 9th, 16th and 23rd.
    dialog->SetLastDay(DateTime(2026, 9, 23));
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    const QList<Appointment> lessons = Lessons(art);
    ASSERT_EQ(lessons.size(), 3);
    // The new lesson takes over the reason of the day, so it reads like the lessons cancelled
    // before it.
    EXPECT_EQ(lessons[0].cancellation, QStringLiteral("Excursion"));
    EXPECT_FALSE(lessons[1].cancellation.has_value());
    EXPECT_FALSE(lessons[2].cancellation.has_value());
    // Index 1 is the Maths lesson of the 16th; adding Art on that day must leave it as it was.
    EXPECT_FALSE(Lessons(maths)[1].cancellation.has_value());
}

TEST_F(AddLessonTest, SavesOnceHoweverOftenAddIsPressed)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // Without a course passed in, the dialog selects one itself, here the single course there is.
    auto dialog = NewAddLesson(std::nullopt, DateTime(2026, 9, 8));
    EXPECT_EQ(dialog->SelectedCourse()->id, course.id);
    dialog->SetLastDay(DateTime(2026, 9, 29));
    // Starts saving without waiting for it, so the second and third press can arrive while the
    // first is still at work.
    dialog->SaveCommand()->execute();
    dialog->SaveCommand()->execute();
    Await(dialog->SaveCommand()->ExecuteAsync());
    // 8, 15, 22 and 29 September make four lessons. A second save would have doubled them and
    // added another rule.
    EXPECT_EQ(Lessons(course).size(), 4);
    EXPECT_EQ(data->GetAppointmentRules(course).size(), 1);
}

// Times are minutes since midnight, and the last day is an offset from 8 September 2026. Saving
// and the message are separate expectations, because some input blocks saving without any message.
struct LessonTimesCase
{
    const char* name;
    int startMinutes;
    int endMinutes;
    bool once;
    int lastDayOffset;
    bool canSave;
    bool hasMessage;
};

// Combines the lesson fixture with the table of cases below; each row runs as a test of its own.
class AddLessonTimesTest : public AddLessonTest, public ::testing::WithParamInterface<LessonTimesCase>
{};

TEST_P(AddLessonTimesTest, AddIsOfferedOnlyForAPlaceableLesson)
{
    const LessonTimesCase& c = GetParam();
    AddCourse(QStringLiteral("Maths"));
    auto dialog = NewAddLesson(std::nullopt, DateTime(2026, 9, 8));
    // The explicit end has to be switched on first, so that the end time of the row is used and
    // not one worked out from a duration.
    Await(dialog->SetTimeCommand()->ExecuteAsync());
    dialog->SetStartsAtTime(TimeSpan::FromMinutes(c.startMinutes));
    dialog->SetEndsAtTime(TimeSpan::FromMinutes(c.endMinutes));
    dialog->SetSelectedFrequency(c.once ? AppointmentRuleRepetitionEnum::Once
                                        : AppointmentRuleRepetitionEnum::EveryWeek);
    // An offset of -1 gives 7 September, the day before the lesson.
    dialog->SetLastDay(DateTime(2026, 9, 8).AddDays(c.lastDayOffset));
    EXPECT_EQ(dialog->SaveCommand()->canExecute(), c.canSave);
    EXPECT_EQ(!dialog->ValidationMessage().isEmpty(), c.hasMessage);
}

// Equal times block saving silently, while an end before the start is explained in a message.
// PastMidnight ends at minute 1500, beyond the 1440 of a day, and is refused with a message too. A
// last day before the first blocks a repeated lesson but not a single one, which has no use for
// it. The names become part of the test names, so they may hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Times, AddLessonTimesTest,
    ::testing::Values(LessonTimesCase{"Ordinary", 480, 525, false, 7, true, false},
                      LessonTimesCase{"EqualTimes", 480, 480, false, 7, false, false},
                      LessonTimesCase{"EndBeforeStart", 600, 540, false, 7, false, true},
                      LessonTimesCase{"PastMidnight", 23 * 60, 25 * 60, false, 7, false, true},
                      LessonTimesCase{"LastDayBeforeFirstRepeating", 480, 525, false, -1, false, false},
                      LessonTimesCase{"LastDayBeforeFirstOnce", 480, 525, true, -1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddLessonTest, ANewFirstDayResetsTheLastDay)
{
    AddCourse(QStringLiteral("Maths"));
    auto dialog = NewAddLesson(std::nullopt, DateTime(2026, 8, 31));
    // Six months after 31 August would be 31 February, so the day is cut to the 28th.
    EXPECT_EQ(dialog->LastDay(), DateTime(2027, 2, 28));
    dialog->SetLastDay(DateTime(2026, 12, 1));
    dialog->SetStartsAt(DateTime(2026, 8, 31, 15, 0)); // same day: nothing changes
    EXPECT_EQ(dialog->LastDay(), DateTime(2026, 12, 1));
    // Another day discards the last day picked by hand and sets it six months on again, from 1
    // September to 1 March.
    dialog->SetStartsAt(DateTime(2026, 9, 1));
    EXPECT_EQ(dialog->LastDay(), DateTime(2027, 3, 1));
}

TEST_F(AddLessonTest, ASingleLessonTakesItsFirstDayAsLastDay)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    auto dialog = NewAddLesson(course, DateTime(2026, 9, 8));
    // Choosing no duration leaves the lesson without a length, which blocks saving until an end
    // time is given.
    dialog->SetSelectedDuration(AppointmentRuleDuration::None);
    EXPECT_EQ(settings.m_LastSelectedLessonDuration, 0); // written at once, whatever follows
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());   // no length yet
    Await(dialog->SetTimeCommand()->ExecuteAsync());
    // The start is still 08:00, so the lesson now has a length of 60 minutes and can be saved.
    dialog->SetEndsAtTime(TimeSpan::FromMinutes(9 * 60));
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());

    dialog->SetSelectedFrequency(AppointmentRuleRepetitionEnum::Once);
    EXPECT_FALSE(dialog->IsLastDayVisible());
    dialog->SetRoom(QStringLiteral("B 204"));
    dialog->SetIsDouble(true);
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    const QList<Appointment> lessons = Lessons(course);
    ASSERT_EQ(lessons.size(), 1); // the last day half a year on is not used
    EXPECT_EQ(lessons[0].firstDay, DateTime(2026, 9, 8));
    EXPECT_EQ(lessons[0].room, QStringLiteral("B 204"));
    EXPECT_TRUE(data->IsDoubleLesson(lessons[0]));
}

// Like the lesson suite, this one takes the shared fixture unchanged.
class AddAppointmentTest : public ScheduleTest
{};

TEST_F(AddAppointmentTest, StartsAllDayAndNeedsATitle)
{
    AddAppointmentViewModel dialog(*commands, messenger);
    // The date is handed over after construction, so each test calls Init before it touches the
    // fields.
    dialog.Init(DateTime(2026, 9, 8));
    EXPECT_FALSE(dialog.HasTime());
    EXPECT_FALSE(dialog.IsLastDayVisible());
    EXPECT_FALSE(dialog.SaveCommand()->canExecute());
    dialog.SetTitle(QStringLiteral("   "));
    EXPECT_FALSE(dialog.SaveCommand()->canExecute()) << "a title of blanks is no title";
    dialog.SetTitle(QStringLiteral("Parents' evening"));
    EXPECT_TRUE(dialog.SaveCommand()->canExecute());

    Await(dialog.SetTimeCommand()->ExecuteAsync());
    // Asking for a time turns the all-day appointment into one from 08:00 to 08:45.
    EXPECT_EQ(dialog.StartsAtTime(), TimeSpan::FromHours(8));
    EXPECT_EQ(dialog.EndsAtTime(), TimeSpan::FromMinutes(8 * 60 + 45));
    dialog.SetStartsAtTime(TimeSpan::FromHours(10));
    // Moving the start keeps the length: from 08:00 to 10:00, the end goes along from 08:45 to
    // 10:45.
    EXPECT_EQ(dialog.EndsAtTime(), TimeSpan::FromMinutes(10 * 60 + 45));
    dialog.SetEndsAtTime(TimeSpan::FromHours(10));
    EXPECT_TRUE(dialog.SaveCommand()->canExecute()); // equal times are fine
    // One minute before the start is enough to block saving, which puts the limit exactly at equal
    // times.
    dialog.SetEndsAtTime(TimeSpan::FromMinutes(9 * 60 + 59));
    EXPECT_FALSE(dialog.SaveCommand()->canExecute());
}

TEST_F(AddAppointmentTest, SeveralDaysAreStoredAsOneBlockingAppointment)
{
    AddAppointmentViewModel dialog(*commands, messenger);
    dialog.Init(DateTime(2026, 10, 26));
    dialog.SetTitle(QStringLiteral("Exchange"));
    // Set to weekly first, so that the switch to several days can be seen to bring the repetition
    // back to Once.
    dialog.SetSelectedFrequency(AppointmentRuleRepetitionEnum::EveryWeek);
    Await(dialog.SetMultipleDaysCommand()->ExecuteAsync());
    EXPECT_EQ(dialog.SelectedFrequency(), AppointmentRuleRepetitionEnum::Once);
    EXPECT_FALSE(dialog.IsLastDayVisible());
    dialog.SetEndsAt(DateTime(2026, 10, 28));
    dialog.SetStartsAt(DateTime(2026, 10, 29)); // pulls the end along
    EXPECT_EQ(dialog.EndsAt(), DateTime(2026, 10, 29));
    // Set again after the start moved the end to the 29th, so the appointment covers the 29th and
    // 30th.
    dialog.SetEndsAt(DateTime(2026, 10, 30));
    dialog.SetIsBlockingLessons(true);
    ASSERT_TRUE(Await(dialog.SaveCommand()->ExecuteAsync()));
    EXPECT_FALSE(Await(dialog.SaveCommand()->ExecuteAsync())); // a second press is refused
    // The range is much wider than the appointment, so a second copy or one on a wrong day would
    // be found as well.
    const QList<Appointment> stored =
        data->GetAppointmentsBetween(DateTime(2026, 10, 1), DateTime(2026, 11, 30));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].firstDay, DateTime(2026, 10, 29));
    // The form shows the 30th as the last day, and the stored value is the day after it.
    EXPECT_EQ(stored[0].lastDay, DateTime(2026, 10, 31)); // all-day ends are exclusive
    EXPECT_TRUE(data->IsBlockingLessons(stored[0]));
}

TEST_F(AddAppointmentTest, ARepetitionAsksForALastDayThatStaysWhenTheFirstDayMoves)
{
    AddAppointmentViewModel dialog(*commands, messenger);
    // The time of 14:00 is not carried into the last day, which is compared as a plain date below.
    dialog.Init(DateTime(2026, 8, 31, 14, 0));
    EXPECT_TRUE(AddAppointmentViewModel::Repetitions().contains(AppointmentRuleRepetitionEnum::EveryYear));
    dialog.SetTitle(QStringLiteral("Staff meeting"));
    dialog.SetSelectedFrequency(AppointmentRuleRepetitionEnum::EveryWeek);
    EXPECT_TRUE(dialog.IsLastDayVisible());
    EXPECT_EQ(dialog.LastDay(), DateTime(2027, 2, 28)); // six months on, the day clipped
    dialog.SetStartsAt(DateTime(2026, 9, 7));
    // Unlike in the lesson dialog, the last day stays where it is when the first day moves.
    EXPECT_EQ(dialog.LastDay(), DateTime(2027, 2, 28));
    // One day before the first day: a repetition that would end before it begins cannot be saved.
    dialog.SetLastDay(DateTime(2026, 9, 6));
    EXPECT_FALSE(dialog.SaveCommand()->canExecute());
    dialog.SetLastDay(DateTime(2026, 9, 21));
    ASSERT_TRUE(Await(dialog.SaveCommand()->ExecuteAsync()));
    const QList<Appointment> stored =
        data->GetAppointmentsBetween(DateTime(2026, 8, 31), DateTime(2026, 9, 30));
    // Weekly from the 7th to the 21st gives the 7th, 14th and 21st.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].firstDay, DateTime(2026, 9, 7));
    EXPECT_EQ(stored[2].firstDay, DateTime(2026, 9, 21));
    // No time was asked for in this test, so the appointments keep the all-day default.
    EXPECT_TRUE(stored[0].isAllDay);
}

// Every field of the form writes back what it shows (a text box on each edit, a picker on each pick):
// only a value that differs is a change, so the bindings and the Add button are not told of one
// that did not happen.
TEST_F(AddAppointmentTest, WritingTheValueItHoldsAnnouncesNoChange)
{
    // Each row pairs a setter given its own current value with the same setter given another one.
    // A field added to the form needs a row here to be covered.
    const struct
    {
        const char* field;
        std::function<void(AddAppointmentViewModel&)> same;
        std::function<void(AddAppointmentViewModel&)> other;
    } cases[] = {
        {"title", [](auto& d) { d.SetTitle(d.Title()); },
         [](auto& d) { d.SetTitle(QStringLiteral("Staff meeting!")); }},
        {"description", [](auto& d) { d.SetDescription(d.Description()); },
         [](auto& d) { d.SetDescription(QStringLiteral("Room 12")); }},
        {"location", [](auto& d) { d.SetLocation(d.Location()); },
         [](auto& d) { d.SetLocation(QStringLiteral("Hall")); }},
        {"blocking", [](auto& d) { d.SetIsBlockingLessons(d.IsBlockingLessons()); },
         [](auto& d) { d.SetIsBlockingLessons(!d.IsBlockingLessons()); }},
        {"repetition", [](auto& d) { d.SetSelectedFrequency(d.SelectedFrequency()); },
         [](auto& d) { d.SetSelectedFrequency(AppointmentRuleRepetitionEnum::EveryDay); }},
        {"first day", [](auto& d) { d.SetStartsAt(d.StartsAt()); },
         [](auto& d) { d.SetStartsAt(DateTime(2026, 9, 1)); }},
        {"last day", [](auto& d) { d.SetLastDay(d.LastDay()); },
         [](auto& d) { d.SetLastDay(DateTime(2026, 12, 1)); }},
        {"end day", [](auto& d) { d.SetEndsAt(d.EndsAt()); },
         [](auto& d) { d.SetEndsAt(DateTime(2026, 9, 2)); }},
        {"start time", [](auto& d) { d.SetStartsAtTime(d.StartsAtTime()); },
         [](auto& d) { d.SetStartsAtTime(TimeSpan::FromHours(9)); }},
        {"end time", [](auto& d) { d.SetEndsAtTime(d.EndsAtTime()); },
         [](auto& d) { d.SetEndsAtTime(TimeSpan::FromHours(11)); }},
    };
    for (const auto& c : cases) {
        // A new dialog for each row, so that a change made by one row cannot alter what counts as
        // the same value in the next.
        AddAppointmentViewModel dialog(*commands, messenger);
        dialog.Init(DateTime(2026, 8, 31));
        dialog.SetTitle(QStringLiteral("Staff meeting"));
        // A weekly repetition makes the EveryDay of the repetition row a real change.
        dialog.SetSelectedFrequency(AppointmentRuleRepetitionEnum::EveryWeek);
        Await(dialog.SetTimeCommand()->ExecuteAsync());
        // Both spies are created after the setup, so the signals sent while filling in the form
        // are not counted.
        QSignalSpy changed(&dialog, &AddAppointmentViewModel::changed);
        QSignalSpy addButton(dialog.SaveCommand(), &Command::canExecuteChanged);
        c.same(dialog);
        EXPECT_EQ(changed.count(), 0) << c.field;
        EXPECT_EQ(addButton.count(), 0) << c.field;
        c.other(dialog);
        // Exactly one signal, even where a setter moves a second value: a later start time also
        // shifts the end. This half also proves that the spies are connected, without which the
        // zeros above would mean little.
        EXPECT_EQ(changed.count(), 1) << c.field;
        EXPECT_EQ(addButton.count(), 1) << c.field;
    }
}

TEST_F(ScheduleTest, AcceptCancelDaysKeepsTheLastDayOnOrAfterTheFirst)
{
    // The dialog works with whole days: the 13:00 here and the 09:30 below are dropped.
    AcceptCancelDaysViewModel days(*commands, messageBoxes, messenger, DateTime(2026, 9, 8, 13, 0), true);
    EXPECT_EQ(days.FirstDay(), DateTime(2026, 9, 8));
    days.SetFirstDay(DateTime(2026, 9, 10, 9, 30));
    EXPECT_EQ(days.FirstDay(), DateTime(2026, 9, 10));
    // The last day is pulled along when the first day moves past it.
    EXPECT_EQ(days.LastDay(), DateTime(2026, 9, 10));
    // A last day before the first is not taken as given; it ends up on the first day, the 10th.
    days.SetLastDay(DateTime(2026, 9, 2));
    EXPECT_EQ(days.LastDay(), DateTime(2026, 9, 10));
    // Accepting days again needs no reason, so confirming is offered at once.
    AcceptCancelDaysViewModel accept(*commands, messageBoxes, messenger, DateTime(2026, 9, 8), false);
    EXPECT_TRUE(accept.ConfirmCancelDaysCommand()->canExecute());
}

} // namespace
} // namespace vellora::test
