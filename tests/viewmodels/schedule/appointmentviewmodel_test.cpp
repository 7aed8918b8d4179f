/*
 * Checks what the view model of one calendar occurrence shows, and what its commands leave in the
 * data store. Display rules are tested on occurrences held in memory, while the command tests add
 * a course or a series first, wrap one occurrence in a view model and read the store again
 * afterwards. Answers to dialogs are set on the fixture before a command runs, as values, button
 * numbers or a callback that fills in the dialog's content, and the dialogs shown are looked at
 * after it. A command must be awaited to its end before its result is read.
 */
#include "schedulefixture.h"

#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "models/coursecolor.h"
#include "viewmodels/schedule/changelessonplanquickviewmodel.h"
#include "viewmodels/schedule/edittitlenotesviewmodel.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace vellora::test {
namespace {

class AppointmentViewModelTest : public ScheduleTest
{
protected:
    // An occurrence held in memory only, for the display rules.
    std::unique_ptr<AppointmentViewModel> Shown(std::optional<Course> course, TimeSpan start, TimeSpan end,
                                                bool allDay = false, const QString& ownTitle = {},
                                                const QString& ruleTitle = {}, bool cloud = false)
    {
        Appointment appointment;
        appointment.firstDay = appointment.lastDay = DateTime(2026, 9, 8);
        appointment.startTime = start;
        appointment.endTime = end;
        appointment.isAllDay = allDay;
        // An empty argument leaves the field unset instead of storing an empty text, so that the
        // fallback from the occurrence's own title to the rule's can be tested. The rule's title
        // below is treated the same way.
        if (!ownTitle.isEmpty()) {
            appointment.descriptionShort = ownTitle;
        }
        AppointmentRule rule;
        // 1 means once, so the occurrence is not part of a series.
        rule.frequency = 1;
        rule.firstDay = appointment.firstDay;
        if (!ruleTitle.isEmpty()) {
            rule.title = ruleTitle;
        }
        auto viewModel = std::make_unique<AppointmentViewModel>(Services());
        viewModel->Init(course, appointment, rule, cloud);
        return viewModel;
    }
};

TEST_F(AppointmentViewModelTest, TimesAndTitlesFollowTheDisplayRules)
{
    Course maths;
    maths.title = QStringLiteral("Maths");
    maths.courseColor = QStringLiteral("#336699");
    const TimeSpan eight = TimeSpan::FromHours(8);

    // Equal start and end read as a single time, not as "08:00 - 08:00", and last 0 minutes.
    auto same = Shown(std::nullopt, eight, eight, false, QStringLiteral("Meeting"));
    EXPECT_EQ(same->Time(), QStringLiteral("08:00"));
    EXPECT_TRUE(same->DisplayTitle().endsWith(QStringLiteral("(08:00)")));
    EXPECT_EQ(same->DurationInMinutes(), 0);

    // 8 * 60 + 45 is 525 minutes after midnight, or 08:45. The own title "Fractions" must not push
    // out the course's title.
    auto range = Shown(maths, eight, TimeSpan::FromMinutes(8 * 60 + 45), false, QStringLiteral("Fractions"));
    EXPECT_EQ(range->Time(), QStringLiteral("08:00 - 08:45"));
    EXPECT_EQ(range->DurationInMinutes(), 45);
    EXPECT_EQ(range->AppointmentTitle(), QStringLiteral("Maths")); // a lesson shows its course
    EXPECT_EQ(range->ScheduleTitle(), QStringLiteral("Maths"));
    EXPECT_EQ(range->Color(), QStringLiteral("#336699"));

    // An all-day lesson shows no time at all, not even a bracket in its title, whereas the all-day
    // appointment below writes the full-day text in brackets.
    auto allDayLesson = Shown(maths, {}, {}, true);
    EXPECT_EQ(allDayLesson->Time(), QString());
    EXPECT_FALSE(allDayLesson->DisplayTitle().contains(u'('));
    auto allDay = Shown(std::nullopt, {}, {}, true, {}, QStringLiteral("Holiday"));
    EXPECT_TRUE(allDay->DisplayTitle().endsWith(u'(' + Resources::FullTime() + u')'));
    EXPECT_EQ(allDay->AppointmentTitle(), QStringLiteral("Holiday")); // no own title: the rule's
    // Without a course there is no course colour to take, so the default one shows.
    EXPECT_EQ(allDay->CalendarColor(), QStringLiteral("#ADA9A2"));

    // An appointment from the cloud gets a sign before its title and cannot be edited. Its
    // description reads as empty although a title was passed in.
    auto cloud = Shown(std::nullopt, eight, eight, false, QStringLiteral("Dentist"), {}, true);
    EXPECT_EQ(cloud->ScheduleTitle(), QStringLiteral("☁ Dentist"));
    EXPECT_EQ(cloud->DescriptionShort(), QString());
    EXPECT_FALSE(cloud->IsEditable());
}

// The week item's title reads in its course's colour, darkened until it reads on the page; the
// darkening is kept per colour, so each course, asked in any order and again, keeps its own.
TEST_F(AppointmentViewModelTest, EachCourseTitleIsDarkenedFromItsOwnColour)
{
    // A pale colour that needs darkening, a dark one that reads as it is, and none (the default).
    const char* const colours[] = {"#FFEB3B", "#336699", nullptr, "#FFEB3B", "#336699", nullptr};
    for (const char* colour : colours) {
        // Names the colour in a failure message. The null case needs its own text, because a
        // string must not be built from a null pointer.
        SCOPED_TRACE(colour != nullptr ? colour : "no colour");
        Course course;
        course.title = QStringLiteral("Maths");
        // For the null entry the course's colour stays unset, so the lesson falls back to the
        // default.
        if (colour != nullptr) {
            course.courseColor = QString::fromLatin1(colour);
        }
        const auto lesson = Shown(course, TimeSpan::FromHours(8), TimeSpan::FromHours(9));
        // The expected value is worked out afresh from the lesson's own colour. In the second
        // round a darkening kept under the wrong colour would show up as a difference.
        EXPECT_EQ(lesson->CalendarTextColor(),
                  CourseColorExtensions::TextColorOnLight(lesson->CalendarColor()));
    }
}

TEST_F(AppointmentViewModelTest, ImpossibleTimesAreShownClippedNotLost)
{
    auto backwards =
        Shown(std::nullopt, TimeSpan::FromHours(10), TimeSpan::FromHours(9), false, QStringLiteral("x"));
    EXPECT_EQ(backwards->Begin(), QDateTime(QDate(2026, 9, 8), QTime(10, 0)));
    // The end of 09:00 lies before the start of 10:00, so the shown end becomes the start plus 15
    // minutes, which keeps the item visible.
    EXPECT_EQ(backwards->End(), QDateTime(QDate(2026, 9, 8), QTime(10, 15)));
    auto late = Shown(std::nullopt, TimeSpan::FromHours(23), TimeSpan::FromMinutes(24 * 60 + 30), false,
                      QStringLiteral("x"));
    // 24 * 60 + 30 is 1470 minutes, half an hour past midnight. The shown end stops at midnight,
    // 00:00 on 9 September, while the stored time below keeps its full value.
    EXPECT_EQ(late->End(), QDateTime(QDate(2026, 9, 9), QTime(0, 0)));
    EXPECT_EQ(late->EndTime(), TimeSpan::FromMinutes(24 * 60 + 30)); // stored as it was
}

// A time dialog answered with an end before the start stores nothing in any scope and says why.
TEST_F(AppointmentViewModelTest, ATimeChangeEndingBeforeItsStartIsRefusedWithAMessage)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 15));
    auto viewModel = ViewModelOf(lessons[0]);
    // The same answer, 10:00 to 09:00, serves all three runs: this occurrence, the whole series,
    // and this one with those following.
    dialogs.start = QTime(10, 0);
    dialogs.end = QTime(9, 0);
    for (Command* command :
         {viewModel->ChangeAppointmentTimeCommand(), viewModel->ChangeAppointmentRuleTimeCommand(),
          viewModel->ChangeAppointmentsTimeCommand()}) {
        Await(command->ExecuteAsync());
    }
    // One message for each command, so no scope may refuse silently. The view model is used for
    // all three, which also shows that a refusal does not block the next command.
    ASSERT_EQ(messageBoxes.shown.size(), 3);
    for (const QString& shown : std::as_const(messageBoxes.shown)) {
        EXPECT_TRUE(shown.endsWith(Resources::EndBeforeStart())) << shown.toStdString();
    }
    // Read again from the store, not from the copies taken before. Lessons and rule are both
    // checked, because a change to the series could reach one without the other.
    for (const Appointment& lesson : Lessons(course)) {
        EXPECT_EQ(lesson.startTime, TimeSpan::FromHours(8));
        EXPECT_EQ(lesson.endTime, TimeSpan::FromMinutes(8 * 60 + 45));
    }
    EXPECT_EQ(data->GetAppointmentRule(lessons[0])->startTime, TimeSpan::FromHours(8));
}

TEST_F(AppointmentViewModelTest, BlockingRulesCannotBeCancelled)
{
    auto viewModel = Shown(std::nullopt, {}, {}, true, {}, QStringLiteral("Autumn holidays"));
    // A changed copy of the rule is passed through Init again, with the same appointment, so that
    // only the blocking flag differs.
    AppointmentRule rule = viewModel->AppointmentRule();
    rule.cancelsLessons = true;
    viewModel->Init(std::nullopt, viewModel->Appointment(), rule, false);
    EXPECT_FALSE(viewModel->CanBeCanceled());
    // A reason is given first, because cancelling is also refused without one; the result then
    // rests on the blocking rule alone.
    viewModel->SetOverwriteCancelReason(QStringLiteral("why"));
    EXPECT_FALSE(viewModel->CancelAppointmentCommand()->canExecute());
}

TEST_F(AppointmentViewModelTest, MovingAWeeklySeriesMovesEveryOccurrenceWithinItsWeek)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // Tuesdays from 17 March over the spring change to 7 April.
    const QList<Appointment> before = AddSeries(course, DateTime(2026, 3, 17), DateTime(2026, 4, 7));
    ASSERT_EQ(before.size(), 4);
    // The command starts from the second lesson, yet the first must move as well: the scope is the
    // whole series, not the lessons from here on.
    auto viewModel = ViewModelOf(before[1]);
    // Tuesday to Thursday is two days later in the same week.
    dialogs.dayOfWeek = static_cast<int>(DayOfWeek::Thursday);
    Await(viewModel->ChangeAppointmentRuleDayCommand()->ExecuteAsync());
    ASSERT_EQ(dialogs.shown.back().templateName, QStringLiteral("DayOfWeek"));
    // The dialog is handed the current weekday as a number, so it can open on Tuesday.
    EXPECT_EQ(dialogs.shown.back().message, QString::number(static_cast<int>(DayOfWeek::Tuesday)));

    const QList<Appointment> after = Lessons(course);
    ASSERT_EQ(after.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // The lesson of 17 March goes to the 19th and that of 7 April to the 9th.
        EXPECT_EQ(after[i].firstDay, before[i].firstDay.AddDays(2)) << i;
        // The start must stay 08:00 on both sides of the clock change; counting in elapsed hours
        // instead of calendar days could make it 07:00 or 09:00.
        EXPECT_EQ(after[i].startTime, TimeSpan::FromHours(8)) << i;
    }
    const auto rule = data->GetAppointmentRule(after[0]);
    ASSERT_TRUE(rule.has_value());
    // The rule's own bounds move by the same two days, so they still enclose the first and last
    // lesson.
    EXPECT_EQ(rule->firstDay, DateTime(2026, 3, 19));
    EXPECT_EQ(rule->lastDay, DateTime(2026, 4, 9));
}

TEST_F(AppointmentViewModelTest, ThisAndFollowingChangesOnlyTheLaterOccurrences)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    // Over the autumn change (25 October 2026).
    const QList<Appointment> before = AddSeries(course, DateTime(2026, 10, 13), DateTime(2026, 11, 3));
    ASSERT_EQ(before.size(), 4);
    // The lessons fall on 13, 20 and 27 October and 3 November, so this is the third and the first
    // after the clock change.
    auto middle = ViewModelOf(before[2]);
    EXPECT_TRUE(middle->AppointmentChangeSeriesBeginningHereString().contains(QStringLiteral("08:00")));
    dialogs.start = QTime(9, 0);
    dialogs.end = QTime(9, 45);
    Await(middle->ChangeAppointmentsTimeCommand()->ExecuteAsync());

    const QList<Appointment> after = Lessons(course);
    // The two earlier lessons keep 08:00, and so does the rule they belong to. The later ones must
    // not be changed by rewriting that rule.
    EXPECT_EQ(after[0].startTime, TimeSpan::FromHours(8));
    EXPECT_EQ(after[1].startTime, TimeSpan::FromHours(8));
    EXPECT_EQ(after[2].startTime, TimeSpan::FromHours(9));
    EXPECT_EQ(after[3].endTime, TimeSpan::FromMinutes(9 * 60 + 45));
    EXPECT_EQ(data->GetAppointmentRule(after[0])->startTime, TimeSpan::FromHours(8));
}

TEST_F(AppointmentViewModelTest, ScopeTextsNameTheSeriesDayAfterAnOccurrenceMoved)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 29));
    auto first = ViewModelOf(lessons[0]);
    // Moves the first lesson from Tuesday the 8th to Thursday the 10th, leaving the rest of the
    // series on Tuesdays.
    dialogs.date = QDate(2026, 9, 10);
    Await(first->ChangeAppointmentDayCommand()->ExecuteAsync());
    // Read back from the store, so that the new view model below starts from the moved lesson and
    // not from the earlier copy.
    const Appointment moved = *data->GetAppointment(lessons[0].id);
    EXPECT_EQ(moved.firstDay, DateTime(2026, 9, 10));
    auto viewModel = ViewModelOf(moved);
    // Both series texts must still say Tuesday, the day of the rule; taking the day from the moved
    // lesson would give Thursday.
    const QString tuesday = DateTimeExtensions::DayOfWeekToString(DayOfWeek::Tuesday, false);
    EXPECT_TRUE(viewModel->AppointmentChangeSeriesString().contains(tuesday));
    EXPECT_TRUE(viewModel->AppointmentChangeSeriesBeginningHereString().contains(tuesday));
}

// The scope entries and the title of a lesson's menu read as sentences in both languages: a blank
// before "Uhr", no "o'clock" after an English time, and the menu names the day as the lesson's
// card does.
struct ScopeTextCase
{
    const char* name;
    QLocale locale;
    QString menuTitle;
    QString series;
    QString fromHere;
    QString shortDate;
    QString longDate;
};

class ScopeTexts : public AppointmentViewModelTest, public ::testing::WithParamInterface<ScopeTextCase>
{
protected:
    // The default locale and the language hold for the whole process, so later tests would
    // otherwise run in German. TearDown also runs after an assertion has ended the test early.
    void TearDown() override
    {
        QLocale::setDefault(previous);
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        AppointmentViewModelTest::TearDown();
    }
    // A default-constructed QLocale is a copy of the current default, and this one is made with
    // the fixture, before the test body changes that default.
    QLocale previous;
};

TEST_P(ScopeTexts, ReadAsSentencesInTheLanguage)
{
    const ScopeTextCase& texts = GetParam();
    QLocale::setDefault(texts.locale);
    // The locale's name is "en_US" or "de_DE", and its first two letters give the language. Qt's
    // locale and the language of the texts are set separately and must agree, or one sentence
    // could mix both.
    LocalizedStrings::SetLanguage(texts.locale.name().left(2));
    const Course course = AddCourse(QStringLiteral("Maths"));
    // 1 December 2026 is a Tuesday.
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 12, 1), DateTime(2026, 12, 22),
                                                 TimeSpan::FromHours(9), TimeSpan::FromMinutes(9 * 60 + 45));
    ASSERT_FALSE(lessons.isEmpty());
    auto viewModel = ViewModelOf(lessons[0]);
    // Only the beginning is compared, because more text may follow the last dash.
    EXPECT_TRUE(viewModel->ContextMenuTitle().startsWith(texts.menuTitle))
        << viewModel->ContextMenuTitle().toStdString();
    EXPECT_EQ(viewModel->AppointmentChangeSeriesString(), texts.series);
    EXPECT_EQ(viewModel->AppointmentChangeSeriesBeginningHereString(), texts.fromHere);
    // The course page's lesson card names the day as the agenda does, its weekday first.
    EXPECT_EQ(viewModel->DisplayShortDate(), texts.shortDate);
    // The lesson's own title writes the day in full, in the same order.
    EXPECT_EQ(viewModel->DisplayTitle(), texts.longDate);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ScopeTexts,
    ::testing::Values(
        ScopeTextCase{"en", QLocale(QLocale::English, QLocale::UnitedStates),
                      QStringLiteral("Tue, Dec 1 (09:00 - 09:45) - "),
                      QStringLiteral("All lessons on Tuesday at 09:00"),
                      QStringLiteral("This and all following lessons on Tuesday at 09:00"),
                      QStringLiteral("Tue, Dec 1"), QStringLiteral("Tuesday, December 1 (09:00 - 09:45)")},
        ScopeTextCase{"de", QLocale(QLocale::German, QLocale::Germany),
                      QStringLiteral("Di, 1. Dez (09:00 - 09:45) - "),
                      QStringLiteral("Alle Unterrichtsstunden am Dienstag um 09:00 Uhr"),
                      QStringLiteral("Diese und alle folgenden Stunden am Dienstag um 09:00 Uhr"),
                      QStringLiteral("Di, 1. Dez"), QStringLiteral("Dienstag, 1. Dezember (09:00 - 09:45)")}),
    [](const ::testing::TestParamInfo<ScopeTextCase>& info) { return info.param.name; });

TEST_F(AppointmentViewModelTest, DeleteWarningsListExactlyWhatGoes)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 29));
    ASSERT_EQ(lessons.size(), 4);
    // Third of four lessons, so this one and those following are two, on 22 and 29 September.
    auto third = ViewModelOf(lessons[2]);
    // Button 2 cancels, so the first run shows the warning and must leave the store alone.
    dialogs.answers = {2};
    Await(third->DeleteAppointmentsCommand()->ExecuteAsync());
    const QString message = dialogs.shown.back().message;
    EXPECT_TRUE(message.startsWith(Resources::DeleteLessonMessage() + QStringLiteral("\n\n")));
    // The list starts after the blank line, with one line for each lesson, so two lines stand for
    // the two that would go.
    EXPECT_EQ(message.section(QStringLiteral("\n\n"), 1).split(u'\n').size(), 2);
    EXPECT_EQ(Lessons(course).size(), 4); // cancelled: nothing deleted

    // Run again without a new answer, the command is carried out, and two of the four lessons
    // remain.
    Await(third->DeleteAppointmentsCommand()->ExecuteAsync());
    EXPECT_EQ(Lessons(course).size(), 2);
}

TEST_F(AppointmentViewModelTest, DeletingTheLastOccurrenceRemovesTheRule)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 15));
    ASSERT_EQ(lessons.size(), 2);
    // Kept beforehand, since no lesson is left at the end from which the rule could be found.
    const int ruleId = lessons[0].appointmentruleFK;
    // The temporary view model lives until the end of the whole statement, and so until Await has
    // returned.
    Await(ViewModelOf(lessons[0])->DeleteAppointmentCommand()->ExecuteAsync());
    // One lesson is still left, so the rule must stay. Only the second deletion may take it away.
    EXPECT_EQ(data->GetAppointmentRules(course).size(), 1);
    Await(ViewModelOf(lessons[1])->DeleteAppointmentCommand()->ExecuteAsync());
    EXPECT_TRUE(Lessons(course).isEmpty());
    // Looks for the id instead of asking for an empty list, so another rule of the course would
    // not matter here.
    for (const AppointmentRule& rule : data->GetAppointmentRules(course)) {
        EXPECT_NE(rule.id, ruleId);
    }
}

TEST_F(AppointmentViewModelTest, CancelNeedsAReasonAndAcceptClearsIt)
{
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 8));
    auto viewModel = ViewModelOf(lessons[0]);
    // No reason has been entered yet, so the command cannot run.
    EXPECT_FALSE(viewModel->CancelAppointmentCommand()->canExecute());
    // The dialog's content is the view model itself, so the callback can enter the reason just as
    // a user would.
    dialogs.fill = [](QObject* content) {
        qobject_cast<AppointmentViewModel*>(content)->SetOverwriteCancelReason(QStringLiteral("Ill"));
    };
    // A lesson is cancelled as a lesson, in the menu and on the dialog's button.
    EXPECT_EQ(viewModel->AcceptCancelHeader(), QStringLiteral("Cancel this lesson"));
    // One command serves both ways: it cancels a lesson that takes place and, run again below,
    // accepts one that is cancelled.
    Await(viewModel->AcceptCancelCommand()->ExecuteAsync());
    EXPECT_EQ(dialogs.shown.back().templateName, QStringLiteral("CancelAppointmentTemplate"));
    EXPECT_EQ(dialogs.shown.back().primaryText, QStringLiteral("Cancel this lesson"));
    EXPECT_EQ(data->GetAppointment(lessons[0].id)->cancellation, QStringLiteral("Ill"));
    EXPECT_TRUE(viewModel->IsCanceled());

    Await(viewModel->AcceptCancelCommand()->ExecuteAsync()); // asks, OK accepts
    // The reason must be gone altogether, not left as an empty text, because its presence is what
    // marks the lesson as cancelled.
    EXPECT_FALSE(data->GetAppointment(lessons[0].id)->cancellation.has_value());
    EXPECT_FALSE(viewModel->IsCanceled());
}

struct QuickPlanCase
{
    const char* name;
    // The button that closes the dialog: 1 saves and 2 cancels. The two fields after it are what
    // is typed, the last two what must be stored in the end.
    int answer;
    const char* topic;
    const char* plan;
    const char* storedTopic;
    const char* storedPlan;
};

class QuickPlanTest : public AppointmentViewModelTest, public ::testing::WithParamInterface<QuickPlanCase>
{};

TEST_P(QuickPlanTest, StoresTheTopicAndPlanOnlyWhenSaved)
{
    const QuickPlanCase& c = GetParam();
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 8), DateTime(2026, 9, 8));
    // Gives the lesson a topic and plan first, so that cancelling has something to keep and saving
    // empty values has something to clear.
    Await(commands->UpdateLessonPlan(lessons[0].id, QStringLiteral("Fractions"), QStringLiteral("Pizza")));
    // The copies in the list were taken before the plan was stored, so the lesson is read again.
    auto viewModel = ViewModelOf(*data->GetAppointment(lessons[0].id));
    dialogs.answers = {c.answer};
    // Checks that the dialog opens with the stored values, then types the new ones. A failed
    // ASSERT in here leaves only the callback, not the test.
    dialogs.fill = [&](QObject* content) {
        auto* plan = qobject_cast<ChangeLessonPlanQuickViewModel*>(content);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->Topic(), QStringLiteral("Fractions"));
        EXPECT_EQ(plan->Description(), QStringLiteral("Pizza"));
        plan->SetTopic(QString::fromUtf8(c.topic));
        plan->SetDescription(QString::fromUtf8(c.plan));
    };
    Await(viewModel->ChangeLessonPlanQuickCommand()->ExecuteAsync());
    EXPECT_EQ(dialogs.shown.back().templateName, QStringLiteral("ChangeLessonPlanQuickTemplate"));
    const Appointment stored = *data->GetAppointment(lessons[0].id);
    // A missing value and an empty text count as the same here, so the case with empty values
    // passes with either.
    EXPECT_EQ(stored.descriptionShort.value_or(QString()), QString::fromUtf8(c.storedTopic));
    EXPECT_EQ(stored.descriptionLong.value_or(QString()), QString::fromUtf8(c.storedPlan));
    EXPECT_EQ(viewModel->DescriptionShort(), QString::fromUtf8(c.storedTopic));
}

// In the last case the plan ends with a line break, which must survive as well: trimming the text
// would fail it.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuickPlanTest,
    ::testing::Values(QuickPlanCase{"CancelKeepsThePlan", 2, "Decimals", "Money", "Fractions", "Pizza"},
                      QuickPlanCase{"SaveStoresEmptyValues", 1, "", "", "", ""},
                      QuickPlanCase{"SaveKeepsLineBreaks", 1, "Decimals", "Starter\nExercises\n", "Decimals",
                                    "Starter\nExercises\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppointmentViewModelTest, TitleAndNotesChangeInEachScope)
{
    Await(commands->AddAppointments(QStringLiteral("Staff meeting"), QStringLiteral("Room 1"), std::nullopt,
                                    DateTime(2026, 9, 7), DateTime(2026, 9, 28), TimeSpan::FromHours(15),
                                    TimeSpan::FromHours(16), AppointmentRuleRepetitionEnum::EveryWeek, false,
                                    false));
    // Asks the store on each call, since every rename changes it. The weekly meetings fall on 7,
    // 14, 21 and 28 September.
    const auto meetings = [this] {
        return data->GetAppointmentsBetween(DateTime(2026, 9, 1), DateTime(2026, 9, 30));
    };
    ASSERT_EQ(meetings().size(), 4);
    const auto titles = [&] {
        QStringList result;
        for (const Appointment& a : meetings()) {
            result << a.descriptionShort.value_or(QString());
        }
        return result.join(QLatin1Char('|'));
    };
    // Takes the command as a pointer to a member function, so one helper covers all three scopes.
    // Each call wraps a freshly read meeting, so no view model carries texts from the step before.
    const auto rename = [&](const Appointment& which, Command* (AppointmentViewModel::*command)(),
                            const QString& title) {
        auto viewModel = ViewModelOf(which);
        // The title is captured by value, because the callback stays set on the fixture after this
        // helper has returned.
        dialogs.fill = [title](QObject* content) {
            auto* edit = qobject_cast<EditTitleNotesViewModel*>(content);
            ASSERT_NE(edit, nullptr);
            edit->SetEditTitle(title);
        };
        Await(((*viewModel).*command)()->ExecuteAsync());
    };

    rename(meetings()[1], &AppointmentViewModel::ChangeAppointmentTitleNotesCommand,
           QStringLiteral("Reports"));
    EXPECT_EQ(dialogs.shown.back().templateName, QStringLiteral("EditAppointmentTitleNotesTemplate"));
    EXPECT_EQ(titles(), QStringLiteral("Staff meeting|Reports|Staff meeting|Staff meeting"));

    // Starting at the third meeting, this changes the third and fourth; the first two keep their
    // titles.
    rename(meetings()[2], &AppointmentViewModel::ChangeAppointmentsTitleNotesCommand, QStringLiteral("Team"));
    EXPECT_EQ(dialogs.shown.back().templateName, QStringLiteral("EditAppointmentsTitleNotesTemplate"));
    EXPECT_EQ(titles(), QStringLiteral("Staff meeting|Reports|Team|Team"));

    // The whole series renames the occurrences that still carry the series' own title.
    rename(meetings()[0], &AppointmentViewModel::ChangeAppointmentRuleTitleNotesCommand,
           QStringLiteral("Board"));
    EXPECT_EQ(dialogs.shown.back().templateName, QStringLiteral("EditAppointmentRuleTitleNotesTemplate"));
    // Only the first meeting still had "Staff meeting". The other three were renamed on their own
    // or from the third on, and keep those titles.
    EXPECT_EQ(titles(), QStringLiteral("Board|Reports|Team|Team"));
    EXPECT_EQ(data->GetAppointmentRule(meetings()[0])->title, QStringLiteral("Board"));
}

TEST_F(AppointmentViewModelTest, MenuOffersTheScopesOfARepeatingLesson)
{
    // In German on Thursdays, whose scope label is longer than a menu header may be.
    LocalizedStrings::SetLanguage(QStringLiteral("de"));
    // Sets the language back on every way out, including the ASSERT below, which returns from the
    // test early.
    const auto english = qScopeGuard([] { LocalizedStrings::SetLanguage(QStringLiteral("en")); });
    const Course course = AddCourse(QStringLiteral("Maths"));
    const QList<Appointment> lessons = AddSeries(course, DateTime(2026, 9, 10), DateTime(2026, 10, 1));
    auto viewModel = ViewModelOf(lessons[1]);
    QObject owner;
    QStringList headers;
    for (const MenuItemViewModel* item : viewModel->MenuItems(&owner)) {
        // Adds the number of sub-entries, so a scoped change reads as its header with "[3]".
        headers << item->Header() +
                       (item->HasItems() ? QStringLiteral(" [%1]").arg(item->Items().size()) : QString());
    }
    // The title, the separator and each sub-menu's parent count as one each, the sub-entries not
    // at all.
    EXPECT_EQ(headers.size(), 11) << headers.join(u'|').toStdString();
    EXPECT_TRUE(headers.contains(Resources::AppointmentChangeDay() + QStringLiteral(" [3]")));
    EXPECT_TRUE(headers.contains(Resources::Delete() + QStringLiteral(" [3]")));
    EXPECT_FALSE(
        headers.contains(Resources::AppointmentEdit() + QStringLiteral(" [3]"))); // lessons have no title

    // The page's one-column menu indents each scope under its change, its label whole.
    QStringList shown;
    for (const QVariant& entry : viewModel->property("menuItems").toList()) {
        shown << qvariant_cast<MenuItemViewModel*>(entry)->Header();
    }
    const QString fromHere = viewModel->AppointmentChangeSeriesBeginningHereString();
    // Makes sure the example can prove something: with its four blanks the label must exceed the
    // limit, or a shortened header would go unnoticed.
    ASSERT_GT(fromHere.size() + 4, MenuItemViewModel::MaxHeaderLength);
    // Once each under location, day, time and delete, the four changes a repeating lesson offers
    // in three scopes.
    EXPECT_EQ(shown.count(QStringLiteral("    ") + fromHere), 4) << shown.join(u'|').toStdString();
}

} // namespace
} // namespace vellora::test
