/*
 * Checks picking students by name or by whole course, from the mode texts and the search to the
 * students finally chosen. The fixture stores a small fixed set of courses and students, and the
 * tests build a picker or a bare list on the same services. Picker tests drive search text, ticks
 * and import mode, then read back the rows, the chosen students and whether saving is possible.
 * The list tests attach signal spies once the rows are loaded, so that only later changes are
 * counted.
 */
#include "students/studentsfixture.h"

#include "viewmodels/common/command.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodel.h"

#include "localization/localizedstrings.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Reads through the model's role in row order, so comparing the result checks the sorting as well
// as the content.
QStringList Names(const StudentListModel& list)
{
    QStringList names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names << list.data(list.index(row), StudentListModel::DisplayNameRole).toString();
    }
    return names;
}

class StudentsPickerTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        StudentsStoreTest::SetUp();
        // The tests pass and expect the English mode texts "Name" and "Course/Class", so the
        // language has to be fixed first.
        LocalizedStrings::SetLanguage(u"en"_s);
        class10 = NewCourse(u"Class 10"_s);
        class9 = NewCourse(u"Class 9"_s);
        // The course made with true is missing from the picker's two courses, yet its student Max
        // Mahler is still offered by name.
        hidden = NewCourse(u"Archive"_s, true);
        // Creation order (Zeller, Bergmann, Berg, Mahler) differs from the expected order by last
        // name, so an unsorted list cannot pass.
        NewStudent(class10, u"Anna"_s, u"Zeller"_s);
        NewStudent(class10, u"Tom"_s, u"Bergmann"_s);
        NewStudent(class9, u"Joanna"_s, u"Berg"_s);
        NewStudent(hidden, u"Max"_s, u"Mahler"_s);
    }

    Course class10;
    Course class9;
    Course hidden;
};

TEST_F(StudentsPickerTest, OffersEveryStudentInTheStudentOrder)
{
    StudentsPickerViewModel picker(services);
    // In Fatal mode the tester aborts the program as soon as the model breaks a rule of the item
    // model contract.
    QAbstractItemModelTester tester(picker.Students(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Names(*picker.Students()),
              (QStringList{u"Joanna Berg"_s, u"Tom Bergmann"_s, u"Max Mahler"_s, u"Anna Zeller"_s}));
    EXPECT_FALSE(picker.IsNoStudentsFound());
    EXPECT_FALSE(picker.SaveCommand()->canExecute());
}

TEST_F(StudentsPickerTest, SearchIsStoredInLowerCaseAndMatchesTheFullName)
{
    StudentsPickerViewModel picker(services);
    QAbstractItemModelTester tester(picker.Students(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    picker.SetQueryText(u"ANNA"_s);
    EXPECT_EQ(picker.QueryText(), u"anna"_s);
    // "anna" is also found inside "Joanna", so a match need not start a word.
    EXPECT_EQ(Names(*picker.Students()), (QStringList{u"Joanna Berg"_s, u"Anna Zeller"_s}));
    // The text spans the space between the names: "anna zeller" contains "a z", "joanna berg" does
    // not.
    picker.SetQueryText(u"a z"_s);
    EXPECT_EQ(Names(*picker.Students()), (QStringList{u"Anna Zeller"_s}));
    picker.SetQueryText(u"nobody"_s);
    EXPECT_TRUE(picker.IsNoStudentsFound());
    // The query still matches nobody here; the notice goes because the mode has changed.
    picker.SetImportMode(u"Course/Class"_s);
    EXPECT_FALSE(picker.IsNoStudentsFound());
}

TEST_F(StudentsPickerTest, ANewSearchRemovesEveryTick)
{
    StudentsPickerViewModel picker(services);
    StudentListModel* list = picker.Students();
    StudentViewModel* first = list->At(0);
    StudentViewModel* second = list->At(2);
    // Row 2 is ticked before row 0, and row 0 twice: the count stays 2, and Mahler comes first
    // among the chosen because ticking order counts, not row order.
    picker.SetStudentChecked(second, true);
    picker.SetStudentChecked(first, true);
    picker.SetStudentChecked(first, true);
    EXPECT_EQ(picker.SelectedCount(), 2);
    EXPECT_TRUE(picker.SaveCommand()->canExecute());
    EXPECT_EQ(picker.ChosenStudents().first().lastName, u"Mahler"_s);
    // Attached after the ticking, so the single signal counted is the search taking the tick away
    // from a row it no longer shows.
    QSignalSpy ticks(second, &StudentViewModel::isSelectedChanged);
    picker.SetQueryText(u"Berg"_s);
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(picker.SelectedCount(), 0);
    EXPECT_FALSE(picker.SaveCommand()->canExecute());
    EXPECT_EQ(Names(*picker.Students()), (QStringList{u"Joanna Berg"_s, u"Tom Bergmann"_s}));
}

TEST_F(StudentsPickerTest, CourseModeTakesTheFirstShownCourseInNaturalOrder)
{
    StudentsPickerViewModel picker(services);
    picker.SetImportMode(u"Course/Class"_s);
    EXPECT_TRUE(picker.IsInCourseMode());
    EXPECT_EQ(picker.Courses()->rowCount(), 2);
    // Compared as plain text, "Class 10" would come first, since '1' sorts before '9'; natural
    // order compares 9 with 10.
    EXPECT_EQ(picker.SelectedCourse()->title, u"Class 9"_s);
    // In course mode the selected course is enough to save; no student is ticked.
    EXPECT_TRUE(picker.SaveCommand()->canExecute());
    picker.SetSelectedCourseIndex(1);
    EXPECT_EQ(picker.SelectedCourseColor(), u"#112233"_s);
    QStringList chosen;
    for (const Student& student : picker.ChosenStudents()) {
        chosen << student.firstName.value_or(QString());
    }
    // Index 1 is Class 10, whose students come by last name, Bergmann before Zeller, although Anna
    // was stored first.
    EXPECT_EQ(chosen, (QStringList{u"Tom"_s, u"Anna"_s}));
    // Saving depends on the mode: back in name mode the selected course no longer counts, and
    // nothing is ticked.
    picker.SetImportMode(u"Name"_s);
    EXPECT_FALSE(picker.SaveCommand()->canExecute());
}

TEST_F(StudentsPickerTest, ImportModeTexts)
{
    EXPECT_EQ(StudentImportModeExtensions::ToStudentImportMode(u"Course/Class"_s),
              StudentImportMode::ByCourse);
    EXPECT_EQ(StudentImportModeExtensions::ToStudentImportMode(u"Name"_s), StudentImportMode::ByName);
    // The texts are matched case-sensitively; one that is not known gives None, which itself has
    // an empty text and is not offered as a mode.
    EXPECT_EQ(StudentImportModeExtensions::ToStudentImportMode(u"name"_s), StudentImportMode::None);
    EXPECT_EQ(StudentImportModeExtensions::ToLocalizedString(StudentImportMode::None), QString());
    StudentsPickerViewModel picker(services);
    EXPECT_EQ(picker.ImportModes(), (QStringList{u"Name"_s, u"Course/Class"_s}));
}

TEST_F(StudentsPickerTest, AChangedStudentMovesItsRowAlone)
{
    StudentListModel list(services);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.Reset(data->GetStudents(std::optional<QString>()));
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&list, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // A copy of Tom Bergmann in row 1; the row keeps its old name until Update gets the copy.
    // Ziegler sorts behind Zeller, so the row moves from 1 to 3.
    Student tom = list.At(1)->GetStudent();
    tom.lastName = u"Ziegler"_s;
    EXPECT_TRUE(list.Update(tom));
    EXPECT_EQ(Names(list),
              (QStringList{u"Joanna Berg"_s, u"Max Mahler"_s, u"Anna Zeller"_s, u"Tom Ziegler"_s}));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_GE(changed.count(), 1);
    Student ada;
    // The id must differ from those of the stored students, because RowOf and Remove find the row
    // by it. Ada goes into the list only, not into the store, and Adler sorts before Berg into row
    // 0.
    ada.id = 999;
    ada.firstName = u"Ada"_s;
    ada.lastName = u"Adler"_s;
    list.Insert(ada);
    EXPECT_EQ(list.RowOf(999), 0);
    EXPECT_TRUE(list.Remove(999));
    EXPECT_FALSE(list.Remove(999));
    list.At(0)->SetIsSelected(true);
    EXPECT_TRUE(list.data(list.index(0), StudentListModel::IsSelectedRole).toBool());
    // Update, Insert and Remove must all work without a model reset, which would make views drop
    // their selection and scroll position.
    EXPECT_EQ(reset.count(), 0);
}

// Each change of a row reaches the list's views as a change of that row alone, with the roles it
// touches; a tick that stays as it was is none, and the rows of a list read again tell it theirs.
TEST_F(StudentsPickerTest, ARowsChangeReachesTheViewsAsItsRolesChanged)
{
    using Roles = QList<int>;
    struct Case
    {
        const char* change;
        std::function<void(StudentViewModel&)> make;
        // Compared as a whole list, so the order of the roles matters too.
        Roles roles;
    };
    const Case cases[] = {
        {"renamed",
         [](StudentViewModel& row) {
             Student renamed = row.GetStudent();
             renamed.firstName = u"Jo"_s;
             row.SetStudent(renamed);
         },
         Roles{StudentListModel::IdRole, StudentListModel::DisplayNameRole, StudentListModel::InitialsRole,
               StudentListModel::HasImageRole}},
        {"photo changed", [](StudentViewModel& row) { row.ReloadPicture(row.GetStudent()); },
         Roles{StudentListModel::ImageSourceRole, StudentListModel::HasImageRole}},
        {"ticked", [](StudentViewModel& row) { row.SetIsSelected(true); },
         Roles{StudentListModel::IsSelectedRole}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh list for each case keeps one case's change out of the next one's count.
        StudentListModel list(services);
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        list.Reset(data->GetStudents(std::optional<QString>()));
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        c.make(*list.At(2));
        // Has to stop the test on failure, since the lines below read the first recorded signal.
        // Its arguments are the top left index, the bottom right index and the roles.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 2);
        EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 2);
        EXPECT_EQ(changed.at(0).at(2).value<Roles>(), c.roles);
    }

    StudentListModel list(services);
    list.Reset(data->GetStudents(std::optional<QString>()));
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.At(0)->SetIsSelected(false);
    EXPECT_EQ(changed.count(), 0) << "a tick that stays as it was";
    // QPointer turns null when its object is destroyed, which shows that Reset has deleted the old
    // row by the time it returns.
    const QPointer<StudentViewModel> former = list.At(0);
    // Rows read again are new rows; the old ones go with the reset.
    list.Reset(data->GetStudents(std::optional<QString>()));
    EXPECT_TRUE(former.isNull());
    list.At(0)->SetIsSelected(true);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace vellora::test
