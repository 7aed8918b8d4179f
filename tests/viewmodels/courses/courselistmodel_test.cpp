/*
 * Exercises the list model of courses through its roles, its lookup by row and its row signals. A
 * private fixture gives each test an empty model on fake settings, and the tests fill it with
 * Reset, then change it with Insert, Update or Remove. The order they expect puts shown courses
 * before hidden ones, with numbers in titles compared by value within each group. A model tester
 * watches throughout, so a row signal that contradicts the contents ends the run.
 */
#include "viewmodels/courses/courselistmodel.h"

#include "fakesettings.h"
#include "mainfakes.h"
#include "viewmodels/courses/courseviewmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

Course MakeCourse(int id, const char* title, bool hidden = false)
{
    Course course;
    course.id = id;
    course.title = QString::fromUtf8(title);
    course.isHidden = hidden;
    return course;
}

class CourseListModelTest : public ::testing::Test
{
protected:
    // Reads the titles through index and data, as a view would, so the result reflects row order
    // as well as content.
    QStringList Titles() const
    {
        QStringList titles;
        for (int row = 0; row < model.rowCount(); ++row) {
            titles << model.data(model.index(row), CourseListModel::TitleRole).toString();
        }
        return titles;
    }

    // The order of these members matters: the model takes the settings and the tester takes the
    // model, so each must be built before its user and destroyed after it.
    FakeSettings settings;
    CourseListModel model{settings};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(CourseListModelTest, ListsShownCoursesFirstInNaturalOrder)
{
    model.Reset({MakeCourse(1, "Class 10"), MakeCourse(2, "Art", true), MakeCourse(3, "Class 9"),
                 MakeCourse(4, "Biology")});
    EXPECT_EQ(Titles(), (QStringList{u"Biology"_s, u"Class 9"_s, u"Class 10"_s, u"Art"_s}));
    EXPECT_TRUE(model.HasActiveCourses());
    EXPECT_TRUE(model.HasHiddenCourses());
}

TEST_F(CourseListModelTest, PlacesAnAddedCourseAsAFullBuildWould)
{
    model.Reset({MakeCourse(1, "Class 9"), MakeCourse(2, "Class 10"), MakeCourse(3, "Art", true)});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.Insert(MakeCourse(4, "Class 11"));
    // "Class 2" belongs before "Class 9", so this second insertion reports row 0. Plain text order
    // would put "Class 10" and "Class 11" ahead of it.
    model.Insert(MakeCourse(5, "Class 2"));
    model.Insert(MakeCourse(6, "Zoo", true));
    EXPECT_EQ(Titles(),
              (QStringList{u"Class 2"_s, u"Class 9"_s, u"Class 10"_s, u"Class 11"_s, u"Art"_s, u"Zoo"_s}));
    ASSERT_EQ(inserted.size(), 3);
    // Argument 1 of rowsInserted is the first inserted row.
    EXPECT_EQ(inserted[1].at(1).toInt(), 0);
    EXPECT_EQ(model.property("count").toInt(), 6);
}

TEST_F(CourseListModelTest, MovesACourseThatIsHiddenOrShown)
{
    model.Reset({MakeCourse(1, "Class 9"), MakeCourse(2, "Class 10"), MakeCourse(3, "Art", true)});
    CourseViewModel* entry = model.At(0);
    // Hiding "Class 9" takes it from row 0 to row 2: it leaves the shown group and sorts after
    // "Art" among the hidden.
    ASSERT_TRUE(model.Update(MakeCourse(1, "Class 9", true)));
    EXPECT_EQ(Titles(), (QStringList{u"Class 10"_s, u"Art"_s, u"Class 9"_s}));
    EXPECT_EQ(model.At(2), entry) << "the same entry moves";
    EXPECT_TRUE(model.At(2)->IsHidden());
    ASSERT_TRUE(model.Update(MakeCourse(3, "Art", false)));
    EXPECT_EQ(Titles(), (QStringList{u"Art"_s, u"Class 10"_s, u"Class 9"_s}));
    // An id the model does not hold is refused, not added.
    EXPECT_FALSE(model.Update(MakeCourse(42, "Gone")));
}

TEST_F(CourseListModelTest, RemovesTheCourseOfAnId)
{
    model.Reset({MakeCourse(1, "Class 9"), MakeCourse(2, "Class 10")});
    EXPECT_TRUE(model.Remove(1));
    EXPECT_FALSE(model.Remove(1));
    EXPECT_EQ(Titles(), QStringList(u"Class 10"_s));
}

TEST_F(CourseListModelTest, TellsWhichKindsOfCoursesItHolds)
{
    EXPECT_FALSE(model.HasActiveCourses());
    EXPECT_FALSE(model.HasHiddenCourses());
    model.Reset({MakeCourse(1, "Old", true), MakeCourse(2, "Older", true)});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.HasActiveCourses());
    EXPECT_TRUE(model.HasHiddenCourses());
}

TEST_F(CourseListModelTest, ShowsHiddenCoursesOnlyWhenTheSettingAllows)
{
    settings.m_HideCourses = true;
    model.Reset({MakeCourse(1, "Math"), MakeCourse(2, "Old", true)});
    EXPECT_TRUE(model.data(model.index(0), CourseListModel::IsVisibleInUIRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), CourseListModel::IsVisibleInUIRole).toBool());
    // The spy starts after Reset, so the one signal counted below belongs to the change of
    // visibility.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    settings.m_HideCourses = false;
    model.UpdateVisibility();
    EXPECT_TRUE(model.data(model.index(1), CourseListModel::IsVisibleInUIRole).toBool());
    EXPECT_EQ(changed.size(), 1);
}

} // namespace
} // namespace vellora::test
