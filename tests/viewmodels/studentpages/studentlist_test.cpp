// The student list beside the selected student: the two name parts and the search in either, the
// active and course filters, the sorting panel, and students added and deleted from the list.
#include "homeshell.h"
#include "waitfor.h"

#include "localization/resources.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentsortingviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Runs one list view model against a HomeShell that supplies data, commands, settings, dialogs and
// messenger. SetUp fixes two settings and loads the list, so a test starts with rows in place.
// Tests then change data through home.commands or settings through the sorting panel, call
// LoadItems again where the change has to be read, and compare the rows with home.data and
// home.settings. AllItems and AllIds give the whole list, while ShownIds gives what is left after
// filter and search.
class StudentList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parameter is reached through the class and not through an object of this fixture, so
        // it is cleared before the first load to keep that load independent of an earlier test.
        StudentsMasterDetailPage::NavigationParameter().reset();
        // With the active filter off, a student who has left every course is still listed, which
        // the filter test needs as its starting point.
        home.settings.SetFilterForActiveStudents(false);
        home.settings.SetShowStudentsLastNameFirst(false);
        vellora::test::WaitFor(list.LoadItems());
    }

    // Hands out raw pointers into home, which keeps ownership. Both the list and each add dialog
    // are built from them, so home has to outlive both.
    StudentServices Services()
    {
        return StudentServices{home.data.get(), home.commands.get(), &home.settings};
    }

    // A new student in the course, listed after the next load.
    Student AddStudent(const Course& course, const QString& first, const QString& last)
    {
        const std::optional<Student> student = vellora::test::WaitFor(
            home.commands->AddNewStudentToCourse(first, last, course, Gender::Undefined));
        // A failed add marks the test as failed but does not stop it; the caller then gets a
        // default Student.
        EXPECT_TRUE(student.has_value());
        return student.value_or(Student{});
    }
    // Needs at least one course in the data, as front() must not be called on an empty list.
    Course FirstCourse() const { return home.data->GetCourses(false, false).front(); }
    // Gives the ids in the order shown, so the result serves for checks of presence and of order
    // alike.
    QList<int> ShownIds() const
    {
        QList<int> ids;
        for (QObject* row : list.FilteredItems()->Rows()) {
            ids << qobject_cast<StudentViewModel*>(row)->Id();
        }
        return ids;
    }
    StudentSortingViewModel* Sorting() { return qobject_cast<StudentSortingViewModel*>(list.Sorting()); }

    // Members are built in this order and destroyed in reverse: home takes the image store, and
    // list takes pointers into home, so moving list above home would hand it addresses of objects
    // not yet built.
    StudentImageStore imageStore;
    HomeShell home{false, imageStore};
    StudentsMasterDetailViewModel list{
        Services(), StudentsMasterDetailViewModel::Editing{
                        &home.dialogs, &home.messenger, [this] {
                            // Runs when a dialog is wanted, not when the list is built, and makes
                            // a new view model on each call.
                            return std::make_unique<AddStudentToCourseViewModel>(
                                AddStudentToCourseViewModel::Services{Services(), &home.dialogs,
                                                                      &home.outside, &home.messenger});
                        }}};
};

TEST_F(StudentList, ShowsTheNamePartsBySettingAndFindsEitherInAnyCase)
{
    const Student student = AddStudent(FirstCourse(), u"Quirinus"_s, u"Wexelberg"_s);
    vellora::test::WaitFor(list.LoadItems());
    struct Case
    {
        bool lastNameFirst;
        QString query;
        bool found;
    };
    // The queries cover a whole name in another case and a fragment: "xelb" sits inside
    // "Wexelberg". "Quirinux" differs from the first name only in its last letter, so a near match
    // must not count.
    for (const Case& c : {Case{false, u"quirinus"_s, true}, Case{false, u"WEXELBERG"_s, true},
                          Case{true, u"qUIRI"_s, true}, Case{true, u"xelb"_s, true},
                          // The search runs in each name, never across the two.
                          Case{false, u"Quirinus Wexelberg"_s, false},
                          Case{true, u"Wexelberg Quirinus"_s, false}, Case{false, u"Quirinux"_s, false}}) {
        // The setting changes without another LoadItems, so the row already in the list has to
        // give its name parts in the new order.
        home.settings.SetShowStudentsLastNameFirst(c.lastNameFirst);
        list.search(c.query);
        EXPECT_EQ(ShownIds().contains(student.id), c.found) << c.query.toStdString() << c.lastNameFirst;
        if (c.found) {
            // AllIds and AllItems run in parallel: the position of an id in the one is the
            // position of its row in the other.
            auto* row =
                qobject_cast<StudentViewModel*>(list.AllItems().at(list.AllIds().indexOf(student.id)));
            EXPECT_EQ(row->DisplayFirstName(), c.lastNameFirst ? u"Wexelberg"_s : u"Quirinus"_s);
            EXPECT_EQ(row->DisplayLastName(), c.lastNameFirst ? u"Quirinus"_s : u"Wexelberg"_s);
        }
    }
}

TEST_F(StudentList, TheActiveFilterHidesStudentsOfNoShownCourseAtOnce)
{
    const Course course = FirstCourse();
    const Student left = AddStudent(course, u"Ada"_s, u"Gone"_s);
    // Leaving the course does not delete the student, so the reload still lists them; the check
    // that follows makes sure a later absence comes from the filter.
    vellora::test::WaitFor(home.commands->LeaveCourse(course.id, left.id));
    vellora::test::WaitFor(list.LoadItems());
    ASSERT_TRUE(ShownIds().contains(left.id));
    StudentSortingViewModel* sorting = Sorting();
    ASSERT_NE(sorting, nullptr);
    int announced = 0;
    QObject listener;
    home.messenger.Register<StudentNameSortingChangedMessage>(
        &listener, [&announced](const StudentNameSortingChangedMessage&) { ++announced; });

    // The lists hold pointers, so comparing them later tests for the very same row objects in the
    // same order, not just for equal students.
    const QList<QObject*> rows = list.AllItems();
    sorting->SetFilterForActiveCourses(true);
    EXPECT_TRUE(home.settings.FilterForActiveStudents());
    EXPECT_FALSE(ShownIds().contains(left.id));
    EXPECT_EQ(list.AllItems(), rows) << "filtered, not read again";
    EXPECT_EQ(announced, 0) << "not a name order";
    sorting->SetFilterForActiveCourses(false);
    EXPECT_TRUE(ShownIds().contains(left.id));
}

TEST_F(StudentList, OffersShownCurrentCoursesByTitleAsFilters)
{
    const Course hidden = FirstCourse();
    ASSERT_TRUE(vellora::test::WaitFor(home.commands->HideCourse(hidden.id)).has_value());
    vellora::test::WaitFor(list.LoadItems());
    QStringList titles;
    for (const ItemFilterViewModel* filter : list.Filters()) {
        // An empty optional never equals one that holds an id, so an entry without a course passes
        // this check.
        EXPECT_NE(filter->CourseId(), std::optional<int>(hidden.id));
        titles << filter->DisplayName();
    }
    ASSERT_FALSE(titles.isEmpty());
    // Taking the entry for all courses off the front leaves only course titles for the order
    // check, since that entry stands first whatever its text.
    EXPECT_EQ(titles.takeFirst(), Resources::AllCourses());
    QStringList sorted = titles;
    // A stable sort leaves titles that the locale ranks as equal where they were, so the two lists
    // match exactly when the titles were already in order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& x, const QString& y) { return x.localeAwareCompare(y) < 0; });
    EXPECT_EQ(titles, sorted);
}

TEST_F(StudentList, ANameOrderChoiceIsStoredAnnouncedAndSortsTheList)
{
    StudentSortingViewModel* sorting = Sorting();
    ASSERT_NE(sorting, nullptr);
    int announced = 0;
    QObject listener;
    home.messenger.Register<StudentNameSortingChangedMessage>(
        &listener, [&announced](const StudentNameSortingChangedMessage&) { ++announced; });
    // Reads the plain first or last name, not the display parts, so the setting for which name is
    // shown first has no influence on the order check.
    const auto shownNames = [this](bool first) {
        QStringList names;
        for (QObject* row : list.FilteredItems()->Rows()) {
            auto* student = qobject_cast<StudentViewModel*>(row);
            names << (first ? student->FirstName() : student->LastName());
        }
        return names;
    };
    // Equal neighbours pass; only a name that ranks before its predecessor fails.
    const auto isSorted = [](const QStringList& names) {
        return std::is_sorted(names.begin(), names.end(),
                              [](const QString& x, const QString& y) { return x.localeAwareCompare(y) < 0; });
    };

    // Each setter gets the value it already has, and 7 is no strategy, so the counter must still
    // be zero after all four calls.
    sorting->SetSortByFirstName(sorting->SortByFirstName());
    sorting->SetSelectedGenderSortingStrategy(sorting->SelectedGenderSortingStrategy());
    sorting->SetSortByIdFirst(sorting->SortByIdFirst());
    sorting->SetSelectedGenderSortingStrategy(7);
    EXPECT_EQ(announced, 0) << "the stored value or no strategy changes nothing";

    // Ordering by id or by gender first would break up the name order checked below, so both are
    // switched off. Sorting by last name makes the first step of the loop a real change. These
    // calls may announce or not, depending on the values before, hence the counter is reset
    // afterwards.
    sorting->SetSortByIdFirst(false);
    sorting->SetSelectedGenderSortingStrategy(static_cast<int>(GenderSortingStrategy::Ignore));
    sorting->SetSortByFirstName(false);
    announced = 0;
    // Starting from false, the steps to true and back to false are two changes, so two messages.
    // The list must be in the new order without a reload.
    for (const bool byFirstName : {true, false}) {
        sorting->SetSortByFirstName(byFirstName);
        EXPECT_EQ(home.settings.SortByFirstName(), byFirstName);
        EXPECT_TRUE(isSorted(shownNames(byFirstName))) << byFirstName;
    }
    EXPECT_EQ(announced, 2);
    sorting->SetSelectedGenderSortingStrategy(static_cast<int>(GenderSortingStrategy::FemaleFirst));
    EXPECT_EQ(home.settings.GenderSortingStrategy(), static_cast<int>(GenderSortingStrategy::FemaleFirst));
    EXPECT_EQ(announced, 3);
    bool otherSeen = false;
    for (QObject* row : list.FilteredItems()->Rows()) {
        const auto gender = static_cast<Gender>(qobject_cast<StudentViewModel*>(row)->GetStudent().gender);
        // Stays true from the first student who is not female. For female, female, male, female
        // the fourth row fails; a gender left undefined counts as not female too.
        otherSeen = otherSeen || gender != Gender::Female;
        EXPECT_FALSE(otherSeen && gender == Gender::Female) << "a girl after a boy";
    }
}

// The list is read at every opening of the page: students that did not change keep their rows (and
// the photos they loaded), so the list shown is not made anew; a change anywhere is read.
TEST_F(StudentList, ReadAgainKeepsTheRowsOfUnchangedStudentsAndShowsEveryChange)
{
    const Student student = AddStudent(FirstCourse(), u"Kept"_s, u"Row"_s);
    vellora::test::WaitFor(list.LoadItems());
    struct Case
    {
        const char* change;
        std::function<void()> make;
        bool kept;
    };
    // The cases run in order on the same data and build on each other: the rename is still in
    // force when a student is added and when the name order flips.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a rename",
         [&] {
             vellora::test::WaitFor(
                 home.commands->RenameStudent(student.id, u"Renamed"_s, u"Row"_s, std::nullopt));
         },
         false},
        {"a student added", [&] { AddStudent(FirstCourse(), u"Also"_s, u"New"_s); }, false},
        {"the other name order", [&] { home.settings.SetSortByFirstName(!home.settings.SortByFirstName()); },
         false},
    };
    for (const Case& c : cases) {
        c.make();
        // Taken after the change and before the load, so any difference found later is the work of
        // LoadItems alone.
        const QList<QObject*> rows = list.AllItems();
        // Starts from the second row, because with the first one selected a return to the top
        // could not be told from staying put.
        list.select(1);
        // A QPointer turns null when its object is deleted. A plain pointer could match by chance
        // if the new pane were created at the old address.
        const QPointer<DetailViewModel> paneBefore = list.Detail();
        QSignalSpy resets(list.FilteredItems(), &QAbstractItemModel::modelReset);
        vellora::test::WaitFor(list.LoadItems());
        ASSERT_FALSE(list.FilteredItems()->Rows().isEmpty());
        EXPECT_EQ(list.SelectedItem(), list.FilteredItems()->Rows().front())
            << c.change << ": opens at the top";
        EXPECT_NE(list.Detail(), paneBefore.data()) << c.change << ": the pane is read anew";
        EXPECT_EQ(list.AllItems() == rows, c.kept) << c.change;
        EXPECT_EQ(resets.isEmpty(), c.kept) << c.change;
        QStringList names;
        for (QObject* row : list.FilteredItems()->Rows()) {
            names << qobject_cast<StudentViewModel*>(row)->DisplayFirstName();
        }
        // Compares with the stored name instead of the case at hand: false on both sides for the
        // first case, true on both from the rename onwards.
        EXPECT_EQ(names.contains(u"Renamed"_s), home.data->GetStudent(student.id)->firstName == u"Renamed"_s)
            << c.change;
        QList<int> sorted;
        // The expected order comes from the data and the current settings, afresh for each case.
        // With no filter or search set, the full list and the shown one must both equal it.
        for (const Student& each :
             StudentViewModelHelper::GetSortedStudents(home.data->GetStudents(std::nullopt), home.settings)) {
            sorted << each.id;
        }
        EXPECT_EQ(list.AllIds(), sorted) << c.change;
        EXPECT_EQ(ShownIds(), sorted) << c.change;
    }

    // The first row chosen, unchanged: the row is kept, and its pane is still read anew, as what
    // it shows of the student (courses, grades, attendance) may have changed since.
    list.select(0);
    const QList<QObject*> rows = list.AllItems();
    const QPointer<DetailViewModel> paneBefore = list.Detail();
    ASSERT_NE(paneBefore, nullptr);
    vellora::test::WaitFor(list.LoadItems());
    EXPECT_EQ(list.AllItems(), rows);
    EXPECT_EQ(list.SelectedItem(), list.FilteredItems()->Rows().front());
    EXPECT_NE(list.Detail(), nullptr);
    EXPECT_NE(list.Detail(), paneBefore.data());
}

TEST_F(StudentList, DeletesOneStudentFromItsRowMenuAfterAsking)
{
    const Student student = AddStudent(FirstCourse(), u"Row"_s, u"Menu"_s);
    vellora::test::WaitFor(list.LoadItems());
    QObject* row = list.AllItems().at(list.AllIds().indexOf(student.id));
    const QVariantList menu = list.menuItemsOf(row);
    ASSERT_EQ(menu.size(), 1);
    auto* entry = qobject_cast<MenuItemViewModel*>(menu.front().value<QObject*>());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Header(), Resources::Delete());
    // The variants hold object pointers, so equal lists mean the same entry object came back on
    // the second call.
    EXPECT_EQ(list.menuItemsOf(row), menu) << "kept for the row";

    // Answer 2 declines and 1 confirms. Declining goes first because the student must still exist
    // for the second round.
    for (const int answer : {2, 1}) {
        home.dialogs.confirmationAnswer = answer;
        ASSERT_TRUE(WaitFor(entry->GetCommand()->ExecuteAsync(entry->CommandParameter())));
        EXPECT_EQ(home.dialogs.confirmationMessages.back(),
                  u"Do you want to delete \"Row Menu\"? This action cannot be undone."_s);
        EXPECT_EQ(home.data->GetStudent(student.id).has_value(), answer != 1) << answer;
    }
}

TEST_F(StudentList, DeletesTheSelectedStudentsAtOnceAndLeavesMultipleSelection)
{
    const Course course = FirstCourse();
    const QList<Student> added{AddStudent(course, u"Del"_s, u"One"_s),
                               AddStudent(course, u"Del"_s, u"Two"_s)};
    vellora::test::WaitFor(list.LoadItems());
    list.ToggleSelectionCommand()->execute();
    ASSERT_TRUE(list.IsMultiSelectionActive());
    for (const Student& student : added) {
        // Rows are looked up by id, as the place of the new students depends on the sorting.
        list.setItemInMultiSelection(list.AllItems().at(list.AllIds().indexOf(student.id)), true);
    }

    home.dialogs.confirmationAnswer = 2;
    ASSERT_TRUE(WaitFor(list.DeleteSelectedItemsCommand()->ExecuteAsync()));
    EXPECT_EQ(home.dialogs.confirmationMessages.back(),
              Resources::Format(Resources::DeleteStudentsMessage(), 2));
    // After a refusal the mode and both marked rows stay, so the second attempt below can run
    // without selecting again.
    EXPECT_TRUE(list.IsMultiSelectionActive());
    EXPECT_EQ(list.SelectedItems().size(), 2);

    home.dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(WaitFor(list.DeleteSelectedItemsCommand()->ExecuteAsync()));
    for (const Student& student : added) {
        EXPECT_FALSE(home.data->GetStudent(student.id).has_value());
        // The test calls no LoadItems after the deletion, so the list has to drop the rows by
        // itself.
        EXPECT_FALSE(list.AllIds().contains(student.id));
    }
    EXPECT_FALSE(list.IsMultiSelectionActive());
    EXPECT_TRUE(list.SelectedItems().isEmpty());
}

TEST_F(StudentList, SelectsTheStudentAddedThroughTheDialogAfterTheReload)
{
    // Begins on an existing row, so that the new student can only become selected through the
    // steps that follow.
    list.select(0);
    list.AddItemCommand()->execute();
    ASSERT_EQ(home.dialogs.shown.size(), 1u);
    EXPECT_EQ(home.dialogs.shown.back().templateName, u"AddStudentTemplate"_s);
    auto* dialog = qobject_cast<AddStudentToCourseViewModel*>(home.dialogs.shown.back().dataContext.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->ShowCourseSelection());
    dialog->SetSelectedCourseIndex(0);
    dialog->SetFirstName(u"Newly"_s);
    dialog->SetLastName(u"Added"_s);
    ASSERT_TRUE(WaitFor(dialog->AddCommand()->ExecuteAsync()));
    // Adding and closing are separate steps: the command has finished by now, and the dialog is
    // then ended with result 2.
    home.dialogs.Finish(2);

    // The reload and the selection come later through the event loop, so the test keeps processing
    // events for up to ten seconds. Reaching the deadline is no failure in itself; the checks
    // after the loop decide.
    QDeadlineTimer deadline(10000);
    while (list.SelectedItem() != nullptr &&
           qobject_cast<StudentViewModel*>(list.SelectedItem())->FirstName() != u"Newly"_s &&
           !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    auto* selected = qobject_cast<StudentViewModel*>(list.SelectedItem());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->FirstName(), u"Newly"_s);
    EXPECT_EQ(selected->LastName(), u"Added"_s);
}

} // namespace
} // namespace vellora::test
