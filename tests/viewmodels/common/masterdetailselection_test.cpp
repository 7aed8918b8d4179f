// Which rows the course and student lists select when they are filled anew.
#include "viewmodels/common/masterdetailselection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

using namespace MasterDetailSelection;

// A nullopt in either expected id means that part of the parameter could not be read.
struct ParameterCase
{
    const char* name;
    QString parameter;
    std::optional<int> courseId;
    std::optional<int> studentId;
};

class StudentParameterCases : public ::testing::TestWithParam<ParameterCase>
{};

// The two ids are read independently once both parts are there: "abc___345" loses the course but
// keeps student 345. Without the separator neither is read, so "12" alone does not count as a
// course.
TEST_P(StudentParameterCases, ReadsTheCourseAndTheStudent)
{
    const StudentParameter parsed = StudentParameter::Parse(GetParam().parameter);
    EXPECT_EQ(parsed.courseId, GetParam().courseId);
    EXPECT_EQ(parsed.studentId, GetParam().studentId);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StudentParameterCases,
    ::testing::Values(ParameterCase{"CourseAndStudent", u"12___345"_s, 12, 345},
                      ParameterCase{"AFurtherPartIsIgnored", u"12___345___grades"_s, 12, 345},
                      ParameterCase{"BlanksAndSigns", u" 12 ___+345"_s, 12, 345},
                      ParameterCase{"OnlyOnePart", u"12"_s, std::nullopt, std::nullopt},
                      ParameterCase{"NotANumber", u"abc___345"_s, std::nullopt, 345},
                      ParameterCase{"Empty", QString(), std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) { return std::string(info.param.name); });

TEST(MasterDetailSelection, PicksTheRowOfTheIdAmongAllRowsElseTheFirst)
{
    const QList<int> all{7, 12, 30};
    EXPECT_EQ(RowOf(all, 30), 2) << "a row the filter hides is found too";
    EXPECT_EQ(RowOf(all, 99), 0) << "a deleted course or student selects the first row";
    EXPECT_EQ(RowOf(all, std::nullopt), 0);
    EXPECT_EQ(RowOf({}, 12), -1) << "an empty list selects nothing";

    // Row 0 is the entry without a course, so falling back to 0 means no filter, while course 12
    // is found at row 2.
    const QList<std::optional<int>> filters{std::nullopt, 7, 12};
    EXPECT_EQ(FilterOf(filters, 12), 2);
    EXPECT_EQ(FilterOf(filters, 99), 0) << "a course without filter shows all courses";
}

TEST(MasterDetailSelection, TheCourseListReopensOnTheCourseSelectedLast)
{
    // The remembered id is static and shared by every CourseMemory, so it outlives a single test
    // and has to be cleared before the first Restore.
    CourseMemory::LastSelectedCourseId().reset();
    const QList<int> all{7, 12, 30};
    CourseMemory first;
    EXPECT_EQ(first.Restore(all), 0) << "nothing remembered at start";

    // Written through one object and read through another: 12 stands at row 1 of {7, 12, 30}.
    first.SelectionChanged(12);
    CourseMemory reopened;
    EXPECT_EQ(reopened.Restore(all), 1);

    // The list's own selections while it restores are not remembered.
    reopened.SetTracking(false);
    // With tracking off, 7 must not replace the remembered 12.
    reopened.SelectionChanged(7);
    reopened.SetTracking(true);
    EXPECT_EQ(CourseMemory::LastSelectedCourseId(), 12);

    EXPECT_EQ(reopened.Restore({7, 30}), 0) << "the remembered course was deleted";
    // With tracking on again, a cleared selection does overwrite the 12.
    reopened.SelectionChanged(std::nullopt);
    EXPECT_EQ(CourseMemory::LastSelectedCourseId(), std::nullopt) << "an empty selection is remembered";
}

} // namespace
} // namespace vellora::test
