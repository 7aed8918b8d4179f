/*
 * Checks the two view models that create and edit a course, against the fixture's store, commands
 * and messenger. A test fills the fields, runs the save command and reads the result back from the
 * store, from the messages sent or from other view models of the course. The add dialog can also
 * take its grading system and students from a stored course, so such sources are stored before the
 * dialog is made. The edit dialog is given its course first and then reset, before its fields are
 * read or changed.
 */
#include "coursefixture.h"

#include "models/gradingsystemextensions.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/courses/editcourseviewmodel.h"

namespace vellora::test {
namespace {

class CourseDialogsTest : public CourseStoreTest
{
protected:
    std::unique_ptr<AddCourseViewModel> NewAddDialog()
    {
        return std::make_unique<AddCourseViewModel>(*data, *commands, outside, settings, messenger);
    }

    // A course with the default grading tree of the grading system, as the add dialog makes it.
    Course AddGradedCourse(const QString& title, GradingSystemEnum system)
    {
        // The result is dereferenced at once, so this helper is for adds that must succeed.
        return *Await(commands->AddCourse(title, u"#FF99CC00"_qs, static_cast<int>(system)));
    }
};

// ---- Add course ---------------------------------------------------------------------------------

TEST_F(CourseDialogsTest, SavingNeedsATitleAndAGradingSystem)
{
    const struct
    {
        QString title;
        GradingSystemEnum system;
        bool canSave;
    } cases[] = {
        {QString(), GradingSystemEnum::Unknown, false},
        {u"English 5a"_qs, GradingSystemEnum::Unknown, false},
        {QString(), GradingSystemEnum::Germany1To6, false},
        {u"English 5a"_qs, GradingSystemEnum::Germany1To6, true},
        {u"  "_qs, GradingSystemEnum::Germany1To6, false},
        {u"\t \n"_qs, GradingSystemEnum::Germany1To6, false},
        {u" English 5a "_qs, GradingSystemEnum::Germany1To6, true},
    };
    for (const auto& c : cases) {
        // A new dialog for each row keeps a title or grading system of one row from counting in
        // the next.
        const auto dialog = NewAddDialog();
        dialog->SetTitle(c.title);
        dialog->SetGradingSystem(c.system);
        EXPECT_EQ(dialog->SaveCommand()->canExecute(), c.canSave) << c.title.toStdString();
    }
}

TEST_F(CourseDialogsTest, APlainCourseIsStoredWithTheFirstColourAndAnnounced)
{
    const auto dialog = NewAddDialog();
    EXPECT_EQ(dialog->Color(), u"#FF33B5E5"_qs);
    // The store holds no course yet, so there is nothing to import from.
    EXPECT_FALSE(dialog->IsImportPossible());
    // The unknown system is not offered as an empty entry; having chosen none shows as index -1
    // instead.
    EXPECT_FALSE(dialog->GradingSystemTitles().contains(QString()));
    EXPECT_EQ(dialog->GradingSystemIndex(), -1);
    dialog->SetTitle(u"English 5a"_qs);
    dialog->SetGradingSystemIndex(0);
    QList<Course> added;
    QObject listener;
    messenger.Register<CourseAddedMessage>(&listener,
                                           [&](const CourseAddedMessage& m) { added << m.Course; });

    ASSERT_TRUE(Run(dialog->SaveCommand()));
    ASSERT_EQ(added.size(), 1);
    // Looking the course up by the id in the message shows that the message carries the stored
    // course.
    const std::optional<Course> stored = data->GetCourse(added.first().id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, u"English 5a"_qs);
    EXPECT_EQ(stored->courseColor, u"#FF33B5E5"_qs);
    // The grading system is read from the root of the course's grading tree, so this also shows
    // that saving created the tree.
    const std::optional<GradingCriteria> root = data->GetFinalScoreCriteria(*stored);
    ASSERT_TRUE(root);
    EXPECT_EQ(GradingSystemExtensions::GetGradingSystem(root->gradingsystemFK), dialog->GradingSystem());
}

TEST_F(CourseDialogsTest, ImportModeTakesTheSourceCoursesGradingSystemAndStudents)
{
    // "Class 10" is stored before "Class 9" and with another grading system, so both the sorting
    // and a change of source can be seen.
    const Course source = AddGradedCourse(u"Class 10"_qs, GradingSystemEnum::Germany1To6Tendency);
    AddGradedCourse(u"Class 9"_qs, GradingSystemEnum::Germany1To6);
    Enrol(source, AddStudent(u"Ann"_qs, u"Able"_qs));
    const auto dialog = NewAddDialog();
    ASSERT_TRUE(dialog->IsImportPossible());

    dialog->ImportFromCourseCommand()->execute();
    // Natural order: "Class 9" before "Class 10".
    EXPECT_EQ(dialog->CourseTitles(), (QStringList{u"Class 9"_qs, u"Class 10"_qs}));
    // Import mode starts with the first title chosen and both parts ticked. Importing the grade
    // tree locks the chooser, and the system comes from "Class 9".
    EXPECT_EQ(dialog->SelectedImportCourseIndex(), 0);
    EXPECT_TRUE(dialog->ImportStudents());
    EXPECT_TRUE(dialog->ImportGradeTree());
    EXPECT_FALSE(dialog->CanChooseGradingSystem());
    EXPECT_EQ(dialog->GradingSystem(), GradingSystemEnum::Germany1To6);
    // The grading system is there already; only the title is missing.
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());
    dialog->SetTitle(u"Class 11"_qs);
    EXPECT_TRUE(dialog->SaveCommand()->canExecute());

    // Another source replaces the grading system, also one the teacher changed.
    dialog->SetImportGradeTree(false);
    EXPECT_TRUE(dialog->CanChooseGradingSystem());
    dialog->SetGradingSystem(GradingSystemEnum::Unknown);
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());
    // Index 1 is "Class 10". Its system replaces the unknown one although the grade tree is no
    // longer imported, which makes saving possible again.
    dialog->SetSelectedImportCourseIndex(1);
    EXPECT_EQ(dialog->GradingSystem(), GradingSystemEnum::Germany1To6Tendency);

    ASSERT_TRUE(Run(dialog->SaveCommand()));
    const QList<Course> courses = data->GetCourses(true, true);
    const auto added = std::find_if(courses.begin(), courses.end(),
                                    [](const Course& c) { return c.title == u"Class 11"_qs; });
    ASSERT_NE(added, courses.end());
    // Only "Class 10" has a student, so one student shows that the source chosen last was used.
    EXPECT_EQ(data->GetStudents(added->id).size(), 1);
}

TEST_F(CourseDialogsTest, LeavingImportModeKeepsTheGradingSystemOnly)
{
    AddGradedCourse(u"Class 9"_qs, GradingSystemEnum::Germany1To6);
    const auto dialog = NewAddDialog();
    dialog->ImportFromCourseCommand()->execute();
    dialog->CancelImportFromCourseCommand()->execute();
    EXPECT_FALSE(dialog->IsInImportFromCourseMode());
    EXPECT_EQ(dialog->SelectedImportCourse(), nullptr);
    EXPECT_FALSE(dialog->ImportStudents());
    EXPECT_FALSE(dialog->ImportGradeTree());
    // The system taken from "Class 9" stays as the choice, while the source and both ticks are
    // dropped.
    EXPECT_EQ(dialog->GradingSystem(), GradingSystemEnum::Germany1To6);
}

// With only an earlier term whose latest term is hidden, import mode has no source: the course must
// not be saved without a grading system, although the chooser is locked by "Grading categories".
TEST_F(CourseDialogsTest, ImportWithoutSourceStillNeedsAGradingSystem)
{
    const Course first = AddGradedCourse(u"Class 9"_qs, GradingSystemEnum::Germany1To6);
    const Course second = *Await(commands->ContinueCourse(first.id));
    Await(commands->HideCourse(second.id));
    const auto dialog = NewAddDialog();
    ASSERT_TRUE(dialog->IsImportPossible());
    dialog->ImportFromCourseCommand()->execute();
    EXPECT_TRUE(dialog->CourseTitles().isEmpty());
    // With a title entered, only the missing grading system can still refuse the save.
    dialog->SetTitle(u"Class 10"_qs);
    EXPECT_EQ(dialog->GradingSystem(), GradingSystemEnum::Unknown);
    EXPECT_FALSE(dialog->SaveCommand()->canExecute());
}

// ---- Edit course --------------------------------------------------------------------------------

TEST_F(CourseDialogsTest, EditingNormalisesTheColourAndRenamesEveryTerm)
{
    const Course first = AddGradedCourse(u"Class 9"_qs, GradingSystemEnum::Germany1To6);
    // Stores a colour in small letters and without the alpha part: "#33b5e5" must show in the
    // dialog as FF33B5E5 and be saved as "#FF33B5E5".
    Await(commands->EditCourse(first.id, u"Class 9"_qs, u"C9-1"_qs, u"#33b5e5"_qs));
    const Course second = *Await(commands->ContinueCourse(first.id));
    EditCourseViewModel dialog(*commands, messenger);
    dialog.SetCourse(*data->GetCourse(second.id));
    // Reset follows SetCourse: the checks below expect the fields to show that course's values.
    dialog.Reset();
    EXPECT_EQ(dialog.CourseColor(), CourseColor::FF33B5E5);
    EXPECT_EQ(dialog.Title(), u"Class 9"_qs);

    dialog.SetTitle(QString());
    EXPECT_FALSE(dialog.SaveCommand()->canExecute());
    // A title of blanks is refused as the empty one is.
    dialog.SetTitle(u"   "_qs);
    EXPECT_FALSE(dialog.SaveCommand()->canExecute());
    dialog.SetTitle(u"Class 10"_qs);
    dialog.SetId(u"C10"_qs);
    // Stays empty unless the message arrives, so a missing message is told apart from one with the
    // wrong course.
    std::optional<Course> reset;
    QObject listener;
    messenger.Register<ResetCourseMessage>(&listener, [&](const ResetCourseMessage& m) { reset = m.Course; });
    ASSERT_TRUE(Run(dialog.SaveCommand()));

    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->id, second.id);
    EXPECT_EQ(dialog.Course().title, u"Class 10"_qs);
    const Course firstNow = *data->GetCourse(first.id);
    const Course secondNow = *data->GetCourse(second.id);
    // The title goes to both terms, but the id only to the edited one: the first term keeps "C9-1"
    // while the second gets "C10".
    EXPECT_EQ(firstNow.title, u"Class 10"_qs);
    EXPECT_EQ(firstNow.courseId, u"C9-1"_qs);
    EXPECT_EQ(secondNow.courseId, u"C10"_qs);
    EXPECT_EQ(secondNow.courseColor, u"#FF33B5E5"_qs);
}

TEST_F(CourseDialogsTest, AnEditedCourseReachesItsViewModels)
{
    const Course course = AddCourse(u"Art"_qs);
    const auto viewModel = ViewModelOf(course);
    // A second course that must stay as it is, to catch a change applied to every open view model.
    const auto other = ViewModelOf(AddCourse(u"Music"_qs));
    EditCourseViewModel dialog(*commands, messenger);
    dialog.SetCourse(course);
    dialog.Reset();
    dialog.SetTitle(u"Fine arts"_qs);
    dialog.SetCourseColorIndex(2);
    ASSERT_TRUE(Run(dialog.SaveCommand()));
    // The test never touches this view model after creating it, so the new title and colour can
    // only come from the save.
    EXPECT_EQ(viewModel->Title(), u"Fine arts"_qs);
    EXPECT_EQ(viewModel->Color(), u"#FF99CC00"_qs);
    EXPECT_EQ(other->Title(), u"Music"_qs);
}

// A failed save must not close the dialog as if it had worked: the command fails, so the dialog
// stays open and shows the message.
TEST_F(CourseDialogsTest, AFailedEditFailsTheSaveCommand)
{
    // Built by hand and never stored, so the edit finds no course of this id. The title is filled
    // in so that an empty one is not what stops the save.
    Course missing;
    missing.id = 4711;
    missing.title = u"Gone"_qs;
    EditCourseViewModel dialog(*commands, messenger);
    dialog.SetCourse(missing);
    dialog.Reset();
    int resets = 0;
    QObject listener;
    messenger.Register<ResetCourseMessage>(&listener, [&](const ResetCourseMessage&) { ++resets; });
    EXPECT_FALSE(Run(dialog.SaveCommand()));
    EXPECT_FALSE(dialog.SaveCommand()->errorMessage().isEmpty());
    // A failed save must not announce a change, or listeners would take over values that were
    // never stored.
    EXPECT_EQ(resets, 0);
}

} // namespace
} // namespace vellora::test
