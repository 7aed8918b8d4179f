// "Grade now": a new graded item at a lesson (or at the day's ad-hoc lesson) for all or chosen
// students, or an earlier item continued, against a store in a scratch folder ("now" is Wednesday,
// 9 September 2026).
#include "schedulefixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/attendance.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// "Math 2b" (with its default tree) and three students, a lesson at 10:00 today.
class AddGradeTest : public ScheduleTest
{
protected:
    // The base fixture has to be set up first: the factory is built from its data, and the course,
    // students and lesson are made through its commands.
    void SetUp() override
    {
        ScheduleTest::SetUp();
        factory = std::make_unique<RequestScopeFactory>(
            RequestScopeServices{*data, settings, std::nullopt, std::nullopt, StudentServices{data.get()}});
        math = *Await(commands->AddCourse(u"Math 2b"_s, u"#FF336699"_s,
                                          static_cast<int>(GradingSystemEnum::Germany1To6)));
        // The list keeps this order, and the tests rely on it: students[0] is the first name,
        // students[1] the second. All three are enrolled before any dialog opens, which is where
        // "of 3 students" comes from.
        for (const QString& name : {u"Anna"_s, u"Ben"_s, u"Cleo"_s}) {
            const Student student = AddStudent(name, u"Berg"_s);
            Enrol(math, student);
            students.append(student);
        }
        // First and last day are the same and the rule is Once, so the course gets a single lesson
        // and first() below can mean no other.
        Await(commands->AddLessons(math.id, u"A1"_s, DateTime(2026, 9, 9), DateTime(2026, 9, 9),
                                   TimeSpan::FromHours(10), TimeSpan::FromHours(11),
                                   AppointmentRuleRepetitionEnum::Once, false));
        lesson = data->GetAppointments(math).first();
        navigation.pages = {{u"Views.HomeView"_s, nullptr}};
    }

    // Hands the dialog the fixture's own fakes, so a test can read in settings, navigation,
    // messageBoxes and messenger what a save has done.
    GradingServices Grading()
    {
        return GradingServices{*data, *commands, dialogs, messageBoxes, settings, navigation, messenger};
    }

    // With no course given the dialog offers the course selection itself; with a course and a
    // lesson it grades at that lesson. A test that changes settings or the tree opens a new dialog
    // afterwards, because the preselection is made while the dialog is set up.
    std::unique_ptr<AddGradeDialogViewModel> Open(std::optional<Course> course = std::nullopt,
                                                  std::optional<Appointment> at = std::nullopt)
    {
        auto dialog = std::make_unique<AddGradeDialogViewModel>(Services(), *factory, Grading());
        dialog->Init(course, at);
        // Loads run one after the other: this one ends after the one Init started.
        Await(dialog->LoadGradesToContinue());
        return dialog;
    }

    // Looks through the dialog's flat list and takes the first category with this title. An
    // unknown title is recorded as a failure and gives nullptr, so the log names the title that
    // was not found.
    GradingCategoryViewModel* Category(AddGradeDialogViewModel& dialog, const QString& title)
    {
        for (GradingCategoryViewModel* category : dialog.Categories()) {
            if (category->Title() == title) {
                return category;
            }
        }
        ADD_FAILURE() << "no category " << title.toStdString();
        return nullptr;
    }

    // Ticks the students of the chooser whose first names are given and presses Choose (or Cancel).
    void Choose(AddGradeDialogViewModel& dialog, const QStringList& names, int answer = 1)
    {
        // The hook gets the add-grade dialog itself as the chooser's content. It sets the tick of
        // every student, so names that are not listed are unticked and an earlier choice is
        // replaced, not extended. The names are captured by value because the hook is stored in
        // dialogs.
        dialogs.fill = [names](QObject* content) {
            auto* chooser = qobject_cast<AddGradeDialogViewModel*>(content);
            for (StudentViewModel* student : chooser->StudentsToChoose()) {
                student->SetIsSelected(names.contains(student->GetStudent().firstName.value_or(QString())));
            }
        };
        // 1 presses Choose and 2 Cancel. The answer and the hook must both be in place before the
        // command runs, since the chooser is filled and answered during the Await.
        dialogs.answers = {answer};
        // A fatal assertion needs a function that returns void, and it leaves just this helper,
        // not the calling test.
        ASSERT_TRUE(Await(dialog.ChooseStudentsCommand()->ExecuteAsync()));
        // The hook expects the student chooser, so it is taken away before another dialog can be
        // shown with different content.
        dialogs.fill = {};
    }

    // Puts the student's attendance at the fixture's lesson into the given status. It must run
    // before the save under test, which decides from the stored status who gets a record.
    void SetStatus(const Student& student, AttendanceStatusEnum status)
    {
        const CourseMembership membership = *data->GetCourseMembership(math.id, student.id);
        // With true a record comes back even if none is stored yet; IsNew then tells whether it
        // has to be inserted or updated.
        Attendance attendance = *data->GetAttendance(membership, lesson, true);
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
        if (attendance.IsNew) {
            // The flag is cleared before the insert, so the object is not handed over as new any
            // more.
            attendance.IsNew = false;
            data->InsertObject(attendance);
        } else {
            data->UpdateObject(attendance);
        }
    }

    std::unique_ptr<RequestScopeFactory> factory;
    Course math;
    QList<Student> students;
    Appointment lesson;
};

TEST_F(AddGradeTest, TheChoiceOfStudentsIsSummedUpAndATickedChoiceIsKeptUntilCancelled)
{
    auto dialog = Open(math, lesson);
    EXPECT_EQ(dialog->StudentSelectionDisplayText(), u"Grade all students"_s);
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());
    Choose(*dialog, {u"Anna"_s, u"Cleo"_s});
    EXPECT_EQ(dialog->StudentSelectionDisplayText(), u"Grade 2 of 3 students"_s);
    EXPECT_TRUE(dialog->ShowTitleBox());
    // Cancel does more than ignore the new tick: the earlier choice of two is dropped as well, and
    // the dialog is back at grading everyone.
    Choose(*dialog, {u"Anna"_s}, 2);
    EXPECT_EQ(dialog->StudentSelectionDisplayText(), u"Grade all students"_s);

    // A course without students says so and cannot be graded.
    const Course empty = *Await(commands->AddCourse(u"Art 5a"_s, u"#FF008000"_s, 1));
    // Saving is off here for want of students, not for want of a lesson: the same dialog for a
    // course with students can save on a day without lessons.
    auto other = Open(empty, std::nullopt);
    EXPECT_EQ(other->StudentSelectionDisplayText(), u"No students"_s);
    EXPECT_FALSE(other->SaveCommand()->canExecute());
}

TEST_F(AddGradeTest, TheLastCategoryIsPreselectedUnlessItGotSubCategories)
{
    auto first = Open(math, lesson);
    ASSERT_NE(first->SelectedCategory(), nullptr);
    EXPECT_TRUE(first->SelectedCategory()->CanAddGrades());
    // The title is remembered as the fallback: it is what a dialog selects when the settings hold
    // no usable category.
    const QString firstTitle = first->SelectedCategory()->Title();

    const GradingCriteria tests = Category(*first, u"Tests"_s)->GradingCriteria();
    // The setting is written by hand here; a save writes it too, so the next dialog starts in the
    // category used last.
    settings.SetLastSelectedGradingCategoryId(tests.id);
    EXPECT_EQ(Open(math, lesson)->SelectedCategory()->Title(), u"Tests"_s);

    // The new child turns "Tests" into a category of categories. Its id is still in the settings,
    // but it can no longer take grades, so the next dialog must ignore it and select the fallback.
    Await(commands->AddGradingCategory(math.id, tests.id, u"Vocabulary"_s, std::nullopt, 1));
    auto again = Open(math, lesson);
    EXPECT_EQ(again->SelectedCategory()->Title(), firstTitle);
    // The root and a category of categories stay listed but cannot be saved into.
    again->SetSelectedCategory(Category(*again, u"Tests"_s));
    EXPECT_FALSE(again->SelectedCategoryCanAddGrades());
    EXPECT_FALSE(again->SaveCommand()->canExecute());
}

TEST_F(AddGradeTest, KeyWeightAndMaximumFollowTheirRules)
{
    // The key brings a maximum of 40. Together with the entry for no key the dialog then lists two
    // entries: index 0 is no key, index 1 is this one.
    Await(commands->AddGradingKey(math.id, u"de_eins_bis_sechs"_s, u"Forty"_s, u"84;68;52;36;20;0"_s, 40,
                                  true, GradingKeyType::Points));
    auto dialog = Open(math, lesson);
    ASSERT_EQ(dialog->GradingKeys().size(), 2);
    dialog->SetSelectedGradingKeyIndex(1);
    EXPECT_EQ(dialog->MaxPoints(), 40);
    // Going back to no key leaves the maximum where the key had put it, so 40 stays.
    dialog->SetSelectedGradingKeyIndex(0);
    EXPECT_EQ(dialog->MaxPoints(), 40);
    // A negative maximum is raised to 0. With no key selected, 0 is allowed and the item can be
    // saved.
    dialog->SetMaxPoints(-3);
    EXPECT_EQ(dialog->MaxPoints(), 0);
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());
    // A key cannot go with 0 maximum points.
    dialog->SetSelectedGradingKeyIndex(1);
    // The 0 has to be typed after the key is selected, because selecting the key sets the maximum
    // to 40 again.
    dialog->SetMaxPoints(0);
    EXPECT_FALSE(dialog->ErrorText().isEmpty());
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());

    // A weight is kept within 0 to 100: 150 becomes 100, -3 becomes 0, an empty field counts as 0,
    // and 2 passes unchanged.
    const struct
    {
        std::optional<int> typed;
        int kept;
    } weights[] = {{150, 100}, {-3, 0}, {std::nullopt, 0}, {2, 2}};
    for (const auto& w : weights) {
        dialog->SetWeight(w.typed);
        EXPECT_EQ(dialog->Weight(), w.kept);
    }
}

TEST_F(AddGradeTest, SavingMakesTheItemForTheChosenStudentsAtTheLessonAndOpensItsPage)
{
    // Counts messages, not records: one save for two students must give 1.
    int added = 0;
    QObject receiver;
    messenger.Register<GradeChangedMessage>(&receiver, [&](const GradeChangedMessage& message) {
        EXPECT_EQ(message.Course.id, math.id);
        ++added;
    });
    auto dialog = Open(math, lesson);
    dialog->SetSelectedCategory(Category(*dialog, u"Tests"_s));
    Choose(*dialog, {u"Ben"_s, u"Cleo"_s});
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    ASSERT_TRUE(dialog->SavedItem().has_value());
    // An empty title names the item after its category.
    EXPECT_EQ(dialog->SavedItem()->title, u"Grade for Tests"_s);
    // Two records are expected, and neither may belong to students[0], who was not ticked. They
    // carry an attendance because the item was made at a lesson.
    const QList<GradingRecord> records = data->GetGradingRecords(*dialog->SavedItem());
    ASSERT_EQ(records.size(), 2);
    for (const GradingRecord& record : records) {
        EXPECT_TRUE(record.attendanceFK.has_value());
        EXPECT_NE(record.studentFk, students[0].id);
    }
    EXPECT_EQ(added, 1);
    // The save has remembered its category, which the next dialog will preselect.
    EXPECT_EQ(settings.LastSelectedGradingCategoryId(), Category(*dialog, u"Tests"_s)->GradingCriteria().id);
    EXPECT_EQ(navigation.calls.last(), u"InternalNavigate Views.CourseDetailView"_s);

    // From the lesson page nothing is opened.
    auto fromLesson = Open(math, lesson);
    fromLesson->SetSuppressNavigation(true);
    // The number of calls is compared rather than the last call, since that would still be the
    // course page opened by the first save.
    const qsizetype calls = navigation.calls.size();
    ASSERT_TRUE(Await(fromLesson->SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(navigation.calls.size(), calls);
}

TEST_F(AddGradeTest, AnItemThatNobodyWouldGetIsNotMadeAndTheDialogSaysWhy)
{
    // Missing and excused students are both passed over by default. The choice below names just
    // these two, so nobody is left to grade even though the third student could be.
    SetStatus(students[0], AttendanceStatusEnum::Missing);
    SetStatus(students[1], AttendanceStatusEnum::Excused);
    // Counted before the save, to show that a refused save leaves no item without records behind.
    const qsizetype before = data->GetGradingCriterias(math).size();
    auto dialog = Open(math, lesson);
    dialog->SetSelectedCategory(Category(*dialog, u"Tests"_s));
    Choose(*dialog, {u"Anna"_s, u"Ben"_s});
    EXPECT_FALSE(Await(dialog->SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(data->GetGradingCriterias(math).size(), before);
    ASSERT_EQ(messageBoxes.shown.size(), 1);
    EXPECT_TRUE(messageBoxes.shown.first().startsWith(u"No students graded: "_s));

    // With "Grade missing students" both get their record.
    dialog->SetGradeMissingStudents(true);
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(data->GetGradingRecords(*dialog->SavedItem()).size(), 2);
}

TEST_F(AddGradeTest, ContinuingAnItemNeedsAChoiceOfItsMissingStudents)
{
    auto first = Open(math, lesson);
    first->SetSelectedCategory(Category(*first, u"Tests"_s));
    first->SetTitle(u"Vocabulary test"_s);
    // One of three students is graded, which leaves two for the continued item. The texts "1 of 3"
    // and "0 of 2" below follow from this.
    Choose(*first, {u"Anna"_s});
    ASSERT_TRUE(Await(first->SaveCommand()->ExecuteAsync()));

    auto dialog = Open(math, lesson);
    ASSERT_TRUE(dialog->HasGradesToContinue());
    ASSERT_TRUE(Await(dialog->ContinueGradeCommand()->ExecuteAsync()));
    EXPECT_TRUE(dialog->IsInContinueGradeMode());
    EXPECT_FALSE(dialog->ShowTitleBox());
    GradeToContinueViewModel* grade = dialog->SelectedGradeToContinue();
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->DisplayTitle(), u"Vocabulary test"_s);
    EXPECT_EQ(grade->DisplayStudentsGradedText(), u"1 of 3 students graded"_s);
    EXPECT_EQ(grade->DisplayGradePath(), u"Class Participation > Tests"_s);
    // For a new item no choice means everyone; here it means nobody. The count starts at 0 of the
    // two students without a record, and saving stays off until one is ticked.
    EXPECT_EQ(dialog->StudentSelectionDisplayText(), u"Grade 0 of 2 students"_s);
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());

    Choose(*dialog, {u"Cleo"_s});
    EXPECT_EQ(dialog->StudentSelectionDisplayText(), u"Grade 1 of 2 students"_s);
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    // The second student's record joins the first one in the same item: 1 + 1 = 2.
    EXPECT_EQ(data->GetGradingRecords(grade->Grade().GradingCriteria).size(), 2);

    ASSERT_TRUE(Await(dialog->CancelContinueGradeCommand()->ExecuteAsync()));
    EXPECT_FALSE(dialog->IsInContinueGradeMode());
    EXPECT_TRUE(dialog->ShowTitleBox());
    // Leaving the mode also drops the choice made in it, so the dialog counts the whole course
    // again.
    EXPECT_EQ(dialog->StudentSelectionDisplayText(), u"Grade all students"_s);
}

TEST_F(AddGradeTest, OnADayWithoutLessonsTheSaveMakesTheDaysLesson)
{
    auto dialog = Open();
    ASSERT_TRUE(dialog->ShowCourseSelection());
    // The fixture's lesson is on the 9th, so the 12th has none.
    dialog->SetSelectedDate(DateTime(2026, 9, 12));
    EXPECT_FALSE(dialog->HasAppointments());
    // Taken after the date is set and before the save, so the extra lesson can come from the save
    // alone.
    const qsizetype lessons = data->GetAppointments(math).size();
    ASSERT_TRUE(Await(dialog->SaveCommand()->ExecuteAsync()));
    EXPECT_EQ(data->GetAppointments(math).size(), lessons + 1);
    // No students were chosen, so all three get a record.
    EXPECT_EQ(data->GetGradingRecords(*dialog->SavedItem()).size(), 3);
}

} // namespace
} // namespace vellora::test
