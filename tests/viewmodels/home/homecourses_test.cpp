#include "viewmodels/home/homecourses.h"
#include "viewmodels/shell/addcommands.h"

#include "homestore.h"
#include "shellfakes.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courselistmodel.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class HomeCoursesTest : public HomeStoreTest
{
protected:
    HomeCourses& Courses()
    {
        if (!courses) {
            courses = std::make_unique<HomeCourses>(*data, settings);
        }
        return *courses;
    }

    std::unique_ptr<HomeCourses> courses;
};

// The add buttons and the no-courses hint read again on each announcement: it comes when the
// list changed, and only then.
TEST_F(HomeCoursesTest, AnnouncesTheListOnlyWhenItChanged)
{
    const Course math = AddCourse(u"Math"_s);
    Course notListed;
    notListed.id = math.id + 100;
    notListed.title = u"Elsewhere"_s;
    QSignalSpy changed(&Courses(), &HomeCourses::changed);
    struct Case
    {
        const char* name;
        std::function<void()> act;
        int announcements;
        int rows;
    };
    const Case cases[] = {
        {"build", [this] { Courses().Build(); }, 1, 1},
        {"unknown course hidden", [&] { Courses().ShowOrHide(notListed); }, 0, 1},
        {"unknown course deleted", [&] { Courses().Remove(notListed); }, 0, 1},
        {"course added", [&] { Courses().Add(AddCourse(u"Art"_s)); }, 1, 2},
        {"course deleted", [&] { Courses().Remove(math); }, 1, 1},
    };
    for (const Case& c : cases) {
        changed.clear();
        c.act();
        EXPECT_EQ(changed.size(), c.announcements) << c.name;
        EXPECT_EQ(Courses().List()->rowCount(), c.rows) << c.name;
    }
}

// The switch is a three-state toggle: none always hides the hidden courses, also when they are
// hidden already, so the tiles follow the stored setting again.
TEST_F(HomeCoursesTest, NoneHidesTheHiddenCourses)
{
    AddCourse(u"Old"_s, true);
    settings.m_HideCourses = true;
    Courses().Build();
    QSignalSpy shown(&Courses(), &HomeCourses::showHiddenCoursesChanged);
    Courses().SetShowHiddenCourses(false);
    EXPECT_EQ(shown.size(), 0);
    Courses().SetShowHiddenCourses(std::nullopt);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(settings.m_HideCourses);
    EXPECT_FALSE(Courses().ShowHiddenCourses());
}

class AddCommandsTest : public HomeCoursesTest
{
protected:
    void Start()
    {
        Courses().Build();
        const auto make = [this] { return std::make_unique<FakeDialogViewModel>(&dialogCommand); };
        add = std::make_unique<AddCommands>(dialogs, messenger, Courses(),
                                            AddCommands::Dialogs{make, make, make, make});
    }

    FakeDialogs dialogs;
    Messenger messenger;
    Command dialogCommand{[] {}, {}, nullptr};
    std::unique_ptr<AddCommands> add;
};

// A grade or an attendance needs a course that is not hidden: hiding the last shown one takes
// the two buttons away, showing it again gives them back.
TEST_F(AddCommandsTest, GradesAndAttendancesNeedAShownCourse)
{
    Course math = AddCourse(u"Math"_s);
    Start();
    ASSERT_TRUE(add->AddGradeCommand()->canExecute());
    QSignalSpy grade(add->AddGradeCommand(), &Command::canExecuteChanged);
    QSignalSpy attendance(add->AddAttendanceCommand(), &Command::canExecuteChanged);
    for (const bool hidden : {true, false}) {
        math.isHidden = hidden;
        Courses().ShowOrHide(math);
        EXPECT_EQ(add->AddGradeCommand()->canExecute(), !hidden);
        EXPECT_EQ(add->AddAttendanceCommand()->canExecute(), !hidden);
        EXPECT_TRUE(add->AddCourseCommand()->canExecute());
        EXPECT_TRUE(add->AddStudentCommand()->canExecute());
    }
    EXPECT_EQ(grade.size(), 2);
    EXPECT_EQ(attendance.size(), 2);
}

// An open dialog holds back only its own button.
TEST_F(AddCommandsTest, EachOpenDialogBlocksOnlyItsOwnButton)
{
    AddCourse(u"Math"_s);
    Start();
    add->AddGradeCommand()->execute();
    EXPECT_TRUE(add->IsGrading());
    EXPECT_FALSE(add->AddGradeCommand()->canExecute());
    EXPECT_TRUE(add->AddAttendanceCommand()->canExecute());
    add->AddAttendanceCommand()->execute();
    EXPECT_TRUE(add->IsAddingAttendance());
    EXPECT_TRUE(add->AddCourseCommand()->canExecute());
    EXPECT_EQ(dialogs.shown.size(), 2U);
    dialogs.Finish(2);
    EXPECT_FALSE(add->IsGrading());
    EXPECT_FALSE(add->IsAddingAttendance());
    EXPECT_TRUE(add->AddGradeCommand()->canExecute());
}

} // namespace
} // namespace vellora::test
