/*
 * Checks that the shell's course list and the flags and commands that depend on it follow the
 * store. AddCourse only writes to the store; the view model reads it at Start and afterwards
 * changes its list when a message arrives. Messages sent through the messenger act within the Send
 * call, while a restored file is followed by RunAll before the list is read. Titles turns the rows
 * into a list of names, so one comparison covers both content and order.
 */
#include "mainviewmodelfixture.h"

#include "viewmodels/common/coursemessages.h"
#include "viewmodels/courses/courselistmodel.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class MainCoursesTest : public MainViewModelTest
{
protected:
    // Reads all rows in model order, hidden courses included: those stay in the model and are
    // marked through IsVisibleInUIRole.
    QStringList Titles() const
    {
        QStringList titles;
        for (int row = 0; row < main->Courses()->rowCount(); ++row) {
            titles
                << main->Courses()->data(main->Courses()->index(row), CourseListModel::TitleRole).toString();
        }
        return titles;
    }
};

TEST_F(MainCoursesTest, ListsTheCurrentCoursesAtStartAndAddsNewOnesInTheSameOrder)
{
    // Numbers in titles compare as numbers, so "Class 9" comes before "Class 10", which plain text
    // order would reverse. Hidden courses follow the others.
    AddCourse(u"Class 10"_s);
    AddCourse(u"Class 9"_s);
    AddCourse(u"Old"_s, true);
    Start();
    EXPECT_EQ(Titles(), (QStringList{u"Class 9"_s, u"Class 10"_s, u"Old"_s}));
    EXPECT_TRUE(main->HasCourses());

    QSignalSpy changed(main.get(), &MainViewModel::coursesChanged);
    messenger.Send(CourseAddedMessage{AddCourse(u"Class 11"_s)});
    messenger.Send(CourseAddedMessage{AddCourse(u"Class 2"_s)});
    EXPECT_EQ(Titles(), (QStringList{u"Class 2"_s, u"Class 9"_s, u"Class 10"_s, u"Class 11"_s, u"Old"_s}));
    // One signal for each added course, so the window reads the flags again after both.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(MainCoursesTest, FollowsDeletedAndHiddenCourses)
{
    Course nine = AddCourse(u"Class 9"_s);
    const Course ten = AddCourse(u"Class 10"_s);
    Start();
    // Only this copy is changed, not the store, so the list must take the hidden state from the
    // course in the message. The course then moves behind the visible one.
    nine.isHidden = true;
    messenger.Send(ShowHideCourseMessage{nine});
    EXPECT_EQ(Titles(), (QStringList{u"Class 10"_s, u"Class 9"_s}));
    EXPECT_TRUE(main->HasHiddenCourses());
    messenger.Send(ten, CourseDeletedToken);
    EXPECT_EQ(Titles(), QStringList(u"Class 9"_s));
    EXPECT_FALSE(main->HasActiveCourses());
    // A course the list does not hold changes nothing.
    messenger.Send(ten, CourseDeletedToken);
    messenger.Send(ShowHideCourseMessage{ten});
    EXPECT_EQ(Titles(), QStringList(u"Class 9"_s));
}

TEST_F(MainCoursesTest, ReadsTheCoursesAgainOnReset)
{
    Start();
    AddCourse(u"Art"_s);
    // The store has the course by now, but no message has told the view model to read it again.
    EXPECT_FALSE(main->HasCourses());
    messenger.Send(ResetCourseMessage{});
    EXPECT_EQ(Titles(), QStringList(u"Art"_s));
    AddCourse(u"Biology"_s);
    messenger.Send(TermsChangedMessage{});
    EXPECT_EQ(Titles(), (QStringList{u"Art"_s, u"Biology"_s}));
    AddCourse(u"Chemistry"_s);
    Await(syncState.FileRestore());
    dispatcher.RunAll();
    EXPECT_EQ(Titles(), (QStringList{u"Art"_s, u"Biology"_s, u"Chemistry"_s}));
}

TEST_F(MainCoursesTest, OnlyHiddenCoursesOfferNoGradeOrAttendance)
{
    AddCourse(u"Old"_s, true);
    Start();
    EXPECT_TRUE(main->HasCourses());
    EXPECT_FALSE(main->HasActiveCourses());
    EXPECT_TRUE(main->HasHiddenCourses());
    EXPECT_FALSE(main->AddGradeCommand()->canExecute());
    EXPECT_FALSE(main->AddAttendanceCommand()->canExecute());
    EXPECT_TRUE(main->AddCourseCommand()->canExecute());

    // A button asks canExecute again when this signal comes, so the first visible course must
    // raise it, and just once.
    QSignalSpy gradeChanged(main->AddGradeCommand(), &Command::canExecuteChanged);
    messenger.Send(CourseAddedMessage{AddCourse(u"New"_s)});
    EXPECT_EQ(gradeChanged.size(), 1);
    EXPECT_TRUE(main->AddGradeCommand()->canExecute());
    EXPECT_TRUE(main->AddAttendanceCommand()->canExecute());
}

TEST_F(MainCoursesTest, ShowsOrHidesHiddenCoursesBySetting)
{
    AddCourse(u"Old"_s, true);
    settings.m_HideCourses = true;
    Start();
    // The index stays usable through the test because no row is added or removed; the setting
    // changes what the visibility role returns.
    const QModelIndex old = main->Courses()->index(0);
    EXPECT_FALSE(main->ShowHiddenCourses());
    EXPECT_FALSE(main->Courses()->data(old, CourseListModel::IsVisibleInUIRole).toBool());
    QSignalSpy changed(main.get(), &MainViewModel::showHiddenCoursesChanged);
    // Written by property name, as a binding would do it. The stored setting is the opposite:
    // showing hidden courses means m_HideCourses is false.
    main->setProperty("showHiddenCourses", true);
    EXPECT_FALSE(settings.m_HideCourses);
    EXPECT_TRUE(main->Courses()->data(old, CourseListModel::IsVisibleInUIRole).toBool());
    main->setProperty("showHiddenCourses", true);
    EXPECT_EQ(changed.size(), 1) << "the same value changes nothing";
    // None hides them.
    main->setProperty("showHiddenCourses", QVariant());
    EXPECT_TRUE(settings.m_HideCourses);
    EXPECT_FALSE(main->Courses()->data(old, CourseListModel::IsVisibleInUIRole).toBool());
}

} // namespace
} // namespace vellora::test
