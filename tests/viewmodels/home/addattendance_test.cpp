// The "Enter attendance" dialog and its base, the dialog that makes the lesson of a day when the
// course has none, against a store in a scratch folder ("now" is Wednesday, 9 September 2026).
#include "schedulefixture.h"

#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Checks which lesson the attendance dialog settles on and what saving does to the store, the open
// dialog and the navigation. The set-up stores one course and registers two message handlers that
// raise the counters for closed dialogs and schedule updates. Tests then add lessons through the
// command service, open a dialog, run its save command and compare store, counters and recorded
// navigation calls. The last case swaps in a subclass whose save throws, so the base dialog's
// handling of errors is exercised on its own.
class AddAttendanceTest : public ScheduleTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the course below is written to the store.
        ScheduleTest::SetUp();
        math = AddCourse(u"Math 10"_s);
        factory = std::make_unique<RequestScopeFactory>(
            RequestScopeServices{*data, settings, std::nullopt, std::nullopt, StudentServices{data.get()}});
        // Both handlers capture the fixture and are registered under the receiver, a member, so
        // messages sent during a save land in this test's counters.
        messenger.Register<CloseDialogMessage>(&receiver, [this](const CloseDialogMessage&) { ++closed; });
        messenger.Register<UpdateScheduleMessage>(&receiver,
                                                  [this](const UpdateScheduleMessage&) { ++updates; });
        navigation.pages = {{u"Views.HomeView"_s, nullptr}};
    }

    // Init runs after construction and decides the mode: no course leaves the choice to the user,
    // a course fixes it, and a lesson fixes the day as well.
    std::unique_ptr<AddAttendanceDialogViewModel> Open(std::optional<Course> course = std::nullopt,
                                                       std::optional<Appointment> lesson = std::nullopt)
    {
        auto dialog = std::make_unique<AddAttendanceDialogViewModel>(Services(), *factory);
        dialog->Init(course, lesson);
        return dialog;
    }

    // First and last day are the same and the rule is Once, so one call stores a single one-hour
    // lesson; start hour 8 gives 8:00 to 9:00.
    void Lesson(const Course& course, DateTime day, int startHour)
    {
        Await(commands->AddLessons(course.id, u"A1"_s, day, day, TimeSpan::FromHours(startHour),
                                   TimeSpan::FromHours(startHour + 1), AppointmentRuleRepetitionEnum::Once,
                                   false));
    }

    // Reads the store anew at each call and counts the lessons of the set-up course on every day,
    // not just today's.
    qsizetype LessonCount() { return data->GetAppointments(math).size(); }

    std::unique_ptr<RequestScopeFactory> factory;
    Course math;
    QObject receiver;
    int closed = 0;
    int updates = 0;
};

TEST_F(AddAttendanceTest, OffersTodaysLessonsOfTheFirstCourseAndSavesTheChosenOne)
{
    AddCourse(u"Math 9"_s);
    AddCourse(u"Art"_s, true);
    // Two lessons lie on the current day and one on the next, so the two offered below show that
    // the list is limited to the selected day.
    Lesson(math, DateTime(2026, 9, 9), 8);
    Lesson(math, DateTime(2026, 9, 9), 10);
    Lesson(math, DateTime(2026, 9, 10), 8);
    auto dialog = Open();
    ASSERT_TRUE(dialog->ShowCourseSelection());
    ASSERT_TRUE(dialog->ShowAppointmentSelection());
    QStringList titles;
    for (CourseViewModel* course : dialog->Courses()) {
        titles << course->Title();
    }
    EXPECT_EQ(titles, (QStringList{u"Math 9"_s, u"Math 10"_s})) << "natural order, hidden left out";

    // Index 0 is Math 9, which has no lessons; index 1 is the set-up course that owns all three.
    dialog->SetSelectedCourseIndex(1);
    ASSERT_EQ(dialog->Appointments().size(), 2);
    EXPECT_EQ(dialog->SelectedAppointmentIndex(), 0);
    EXPECT_EQ(dialog->SelectedDateWeekday(), u"Wednesday"_s);
    dialog->SetSelectedAppointmentIndex(1);
    const Appointment chosen = dialog->SelectedAppointment()->Appointment();

    const qsizetype before = LessonCount();
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(LessonCount(), before) << "no lesson is made where the course has one";
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(navigation.calls.last(), u"NavigateTo Views.CourseDetailView"_s);
    // The key joins both ids with three underscores: course 3 and lesson 17 give 3___17.
    EXPECT_EQ(AddAttendanceDialogViewModel::LessonPageParameter(math.id, chosen.id),
              QString::number(math.id) + u"___"_s + QString::number(chosen.id));
    EXPECT_FALSE(dialog->IsSaveRunning());
}

TEST_F(AddAttendanceTest, ADayWithoutLessonMakesOneAllDayLessonOnIt)
{
    // A lesson on the next day must not count as one for today, so saving still has to raise the
    // count from 1 to 2.
    Lesson(math, DateTime(2026, 9, 10), 8);
    auto dialog = Open(math);
    EXPECT_FALSE(dialog->ShowCourseSelection());
    EXPECT_FALSE(dialog->HasAppointments()) << "nothing today";
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());

    const qsizetype before = LessonCount();
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    ASSERT_EQ(LessonCount(), before + 1);
    // Looked up by day rather than by course: the arranged lesson is on the 10th, so a single
    // entry on the 9th must be the new one.
    const QList<Appointment> today = data->GetAppointments(DateTime(2026, 9, 9), false);
    ASSERT_EQ(today.size(), 1);
    EXPECT_EQ(today.first().courseFK, math.id);
    EXPECT_TRUE(data->GetAppointmentRule(today.first())->isAllDay);
    EXPECT_EQ(updates, 1) << "the schedule and the agenda reload";
    EXPECT_EQ(closed, 1);
    // The new lesson's page is opened, by the key the navigation routes to the lesson page (whose
    // name the window's IsCurrentPage would compare, not this key).
    EXPECT_EQ(navigation.calls.last(), u"NavigateTo Views.CourseDetailView"_s);
    EXPECT_EQ(navigation.lastParameter.toString(),
              AddAttendanceDialogViewModel::LessonPageParameter(math.id, today.first().id));
}

TEST_F(AddAttendanceTest, ADateReloadsTheLessonsOnlyWhenTheDayChanges)
{
    Lesson(math, DateTime(2026, 9, 10), 8);
    auto dialog = Open();
    // The spy is attached after Init, so the loading done while opening is not counted.
    QSignalSpy reloaded(dialog.get(), &AddImplicitAppointmentCreationDialogViewModel::appointmentsChanged);
    // Only the time differs from the day already selected, so the lessons are not loaded again.
    dialog->SetSelectedDate(DateTime(2026, 9, 9, 15, 0));
    EXPECT_EQ(reloaded.count(), 0);
    dialog->SetSelectedQDateTime(QDateTime(QDate(2026, 9, 10), QTime(0, 0)));
    EXPECT_EQ(reloaded.count(), 1);
    EXPECT_EQ(dialog->Appointments().size(), 1);
    EXPECT_EQ(dialog->SelectedDateWeekday(), u"Thursday"_s);
}

TEST_F(AddAttendanceTest, AGivenLessonIsUsedAsItIs)
{
    // The lesson is eight days before today, so the selected date can only have come from the
    // lesson itself.
    Lesson(math, DateTime(2026, 9, 1), 8);
    const Appointment lesson = data->GetAppointments(math).first();
    auto dialog = Open(math, lesson);
    EXPECT_FALSE(dialog->ShowAppointmentSelection());
    EXPECT_EQ(dialog->SelectedDate(), DateTime(2026, 9, 1));
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(LessonCount(), 1);
    EXPECT_EQ(updates, 0);
}

TEST_F(AddAttendanceTest, WithoutAnyCourseNothingCanBeSaved)
{
    // Removes the course made in the set-up, which leaves the store without any.
    Await(commands->DeleteCourse(math.id, false));
    auto dialog = Open();
    EXPECT_EQ(dialog->SelectedCourse(), nullptr);
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());
}

// A failure of the concrete save leaves the dialog open and usable again.
class FailingDialog final : public AddImplicitAppointmentCreationDialogViewModel
{
public:
    using AddImplicitAppointmentCreationDialogViewModel::AddImplicitAppointmentCreationDialogViewModel;

protected:
    QCoro::Task<void> PerformSave(Course, Appointment) override
    {
        throw Error(u"The disk is full"_s);
        // Never reached, but it makes this function a coroutine: the exception is then kept in the
        // task and rethrown when awaited. Without it the throw would leave the plain call
        // directly.
        co_return;
    }
    QCoro::Task<void> NavigateToConcreteView(Course, Appointment) override { co_return; }
};

TEST_F(AddAttendanceTest, AFailedSaveKeepsTheDialogOpenAndSaveAvailable)
{
    FailingDialog dialog(Services(), *factory);
    dialog.Init(math, std::nullopt);
    // The error does not escape from the command: the awaited result is false and the text is kept
    // as its error message.
    EXPECT_FALSE(Await(dialog.SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(dialog.SaveCommand()->errorMessage(), u"The disk is full"_s);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(dialog.IsSaveRunning());
    EXPECT_TRUE(dialog.SaveCommand()->canExecute());
}

} // namespace
} // namespace vellora::test
