/*
 * Checks how the home page's student list is found and rebuilt. The fixture's store is filled with
 * courses, students and memberships, then the static Find is queried directly, with and without
 * the course filter and a search text. A second test drives a whole HomeStudents object through
 * Load and watches its rows, ticks and commands. Load is awaited each time before the rows are
 * read.
 */
#include "viewmodels/home/homestudents.h"

#include "homestore.h"
#include "shellfakes.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "viewmodels/common/command.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class HomeStudentsTest : public HomeStoreTest
{
protected:
    // Sorts the first names, so the comparisons depend on which students were found and not on the
    // order Find returns them in.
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
    Enrol(old, AddStudent(QStringLiteral("Hidden"), QStringLiteral("Only")));
    AddStudent(QStringLiteral("Nobody"), QStringLiteral("Kurz"));

    // Both is enrolled in two shown courses yet appears once. Hidden belongs just to the hidden
    // course and Nobody to none, so the filter drops them.
    EXPECT_EQ(Names(HomeStudents::Find(*data, true, std::nullopt)), (QStringList{u"Both"_s, u"Emma"_s}));
    // The search ignores case and also covers the last name: "KUR" finds Kurz. "mm" below shows
    // that a match may lie inside a name.
    EXPECT_EQ(Names(HomeStudents::Find(*data, true, u"KUR"_s)), QStringList(u"Both"_s));
    EXPECT_EQ(Names(HomeStudents::Find(*data, true, u"mm"_s)), QStringList(u"Emma"_s));
    // Without the filter every student that matches is listed, also those of no or hidden courses.
    EXPECT_EQ(Names(HomeStudents::Find(*data, false, u"kurz"_s)), (QStringList{u"Both"_s, u"Nobody"_s}));
    EXPECT_EQ(HomeStudents::Find(*data, false, std::nullopt).size(), 4);
}

// The list's view asks for the list each time it is shown: a list built before stays with its
// rows and ticks, and only a forced build makes it anew.
TEST_F(HomeStudentsTest, KeepsABuiltListAndItsTicksUntilItIsBuiltAnew)
{
    Enrol(AddCourse(QStringLiteral("Math")), AddStudent(QStringLiteral("Anna"), QStringLiteral("Meyer")));
    EventCreatorService creator;
    CommandService commands(*data, creator);
    FakeDialogs dialogs;
    FakeFilePicker picker;
    HomeStudents students(HomeStudentsServices{*data, commands, dialogs, picker,
                                               StudentServices{data.get(), &commands, &settings}},
                          {});
    Await(students.Load(false));
    ASSERT_EQ(students.List()->rowCount(), 1);
    StudentViewModel* row = students.List()->At(0);
    row->SetIsSelected(true);
    Await(students.Load(false));
    // The same pointer proves that the row object itself survived, not merely an equal row.
    EXPECT_EQ(students.List()->At(0), row);
    EXPECT_EQ(students.SelectedCount(), 1);

    QSignalSpy selected(&students, &HomeStudents::selectedCountChanged);
    Await(students.Load(true));
    EXPECT_EQ(students.SelectedCount(), 0);
    // The rebuild drops the ticked row, so the count goes from 1 to 0 and is announced once.
    EXPECT_EQ(selected.size(), 1);
    EXPECT_FALSE(students.DeleteSelectedCommand()->canExecute());
    EXPECT_FALSE(students.ImportFromCsvCommand()->canExecute()) << "no import without its dialogs";
}

} // namespace
} // namespace vellora::test
