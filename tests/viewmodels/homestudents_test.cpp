/*
 * Checks which students HomeStudents::Find returns for combinations of the course filter and a
 * search text. The test fills the fixture's store and calls the static function directly, without
 * building a list or view model.
 */
#include "viewmodels/home/homestudents.h"

#include "homestore.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class HomeStudentsTest : public HomeStoreTest
{
protected:
    // Sorted, so that the order of the result plays no part in the comparisons.
    static QStringList Names(const QList<Student>& students)
    {
        QStringList names;
        for (const Student& student : students) {
            names << student.firstName.value_or(QString());
        }
        names.sort();
        return names;
    }
};

TEST_F(HomeStudentsTest, ListsTheStudentsOfShownCurrentCoursesOnce)
{
    const Course math = AddCourse(QStringLiteral("Math"));
    const Course physics = AddCourse(QStringLiteral("Physics"));
    const Course old = AddCourse(QStringLiteral("Old"), true);
    const Student both = AddStudent(QStringLiteral("Both"), QStringLiteral("Kurz"));
    Enrol(math, both);
    Enrol(physics, both);
    Enrol(physics, AddStudent(QStringLiteral("Emma"), QStringLiteral("Lang")));
    // Enrolled in the hidden course alone, so the filter must leave this student out.
    Enrol(old, AddStudent(QStringLiteral("Hidden"), QStringLiteral("Only")));
    AddStudent(QStringLiteral("Nobody"), QStringLiteral("Kurz"));

    EXPECT_EQ(Names(HomeStudents::Find(*data, true, std::nullopt)), (QStringList{u"Both"_s, u"Emma"_s}));
    // Matches the last name Kurz regardless of case. Nobody is also called Kurz but has no course.
    EXPECT_EQ(Names(HomeStudents::Find(*data, true, u"KUR"_s)), QStringList(u"Both"_s));
    EXPECT_EQ(Names(HomeStudents::Find(*data, true, u"mm"_s)), QStringList(u"Emma"_s));
    // Without the filter every student that matches is listed, also those of no or hidden courses.
    EXPECT_EQ(Names(HomeStudents::Find(*data, false, u"kurz"_s)), (QStringList{u"Both"_s, u"Nobody"_s}));
    // Both, Emma, Hidden and Nobody: two enrolments still count as one student.
    EXPECT_EQ(HomeStudents::Find(*data, false, std::nullopt).size(), 4);
}

} // namespace
} // namespace vellora::test
