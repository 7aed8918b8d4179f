/*
 * Checks the shell's student list: who is in it, in what order, and when it is built again. The
 * list is empty after Start and is filled by LoadStudents, a query or a message, each time from
 * the store and the settings of that moment. Names reads the rows as displayed, so a comparison
 * covers membership, order and name format together. A model tester watches the list throughout,
 * so an update that breaks the rules for item models stops the run.
 */
#include "mainviewmodelfixture.h"

#include "viewmodels/common/coursemessages.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class MainStudentsTest : public MainViewModelTest
{
protected:
    // Hides the fixture's Start in order to attach the tester, which needs the model to exist. In
    // Fatal mode the first inconsistent row count or change signal aborts the test program.
    void Start()
    {
        MainViewModelTest::Start();
        tester = std::make_unique<QAbstractItemModelTester>(
            main->Students(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < main->Students()->rowCount(); ++row) {
            names << main->Students()
                         ->data(main->Students()->index(row), StudentListModel::DisplayNameRole)
                         .toString();
        }
        return names;
    }

    // As a member of the derived class it is destroyed before the fixture's view model, and so
    // before the model it watches.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(MainStudentsTest, ListsEachStudentOfTheShownCoursesOnceInTheStudentOrder)
{
    const Course math = AddCourse(u"Math"_s);
    const Course physics = AddCourse(u"Physics"_s);
    const Course old = AddCourse(u"Old"_s, true);
    // Ben is in two visible courses and must be listed once. Carl is only in a hidden course and
    // Dora in none, so both are left out while the filter for active courses is on.
    const Student both = AddStudent(u"Ben"_s, u"Zeller"_s);
    Enrol(math, both);
    Enrol(physics, both);
    Enrol(physics, AddStudent(u"Anna"_s, u"Meyer"_s));
    Enrol(old, AddStudent(u"Carl"_s, u"Alt"_s));
    AddStudent(u"Dora"_s, u"Berg"_s);
    Start();
    EXPECT_EQ(main->Students()->rowCount(), 0) << "built on first use";
    // True although the list has no rows yet, so the answer does not depend on the list having
    // been built.
    EXPECT_TRUE(main->HasStudents());

    Await(main->LoadStudents(false));
    EXPECT_EQ(Names(), (QStringList{u"Anna Meyer"_s, u"Ben Zeller"_s}));
    // Changing the settings does not touch the list; the LoadStudents call below reads them and
    // gives last names first: Alt, Berg, Meyer, Zeller.
    settings.m_SortByFirstName = false;
    settings.m_ShowStudentsLastNameFirst = true;
    // The filter off: every student, in the order of the settings read now.
    main->SetStudentQueryFilterForActiveCourses(false);
    Await(main->LoadStudents(false));
    EXPECT_EQ(Names(), (QStringList{u"Alt, Carl"_s, u"Berg, Dora"_s, u"Meyer, Anna"_s, u"Zeller, Ben"_s}));
}

TEST_F(MainStudentsTest, FiltersByNameAndClearsTheQueryWithThePanel)
{
    const Course math = AddCourse(u"Math"_s);
    Enrol(math, AddStudent(u"Anna"_s, u"Meyer"_s));
    Enrol(math, AddStudent(u"Ben"_s, u"Zeller"_s));
    Start();
    main->SetShowStudentsFilterOptions(true);
    // Part of a name is enough and case does not matter, so "ZELL" finds Zeller. No LoadStudents
    // came before, so setting the query also builds the list.
    main->SetStudentQueryText(u"ZELL"_s);
    EXPECT_EQ(Names(), QStringList(u"Ben Zeller"_s));
    main->SetStudentQueryText(u"nobody"_s);
    EXPECT_FALSE(main->HasStudents());
    QSignalSpy query(main.get(), &MainViewModel::studentQueryTextChanged);
    // Closing the panel must clear the query as well, or the list would stay filtered with no
    // field in sight. The signal lets a bound text field empty itself.
    main->SetShowStudentsFilterOptions(false);
    EXPECT_EQ(query.size(), 1);
    EXPECT_EQ(main->StudentQueryText(), QString());
    EXPECT_EQ(Names(), (QStringList{u"Anna Meyer"_s, u"Ben Zeller"_s}));
    EXPECT_TRUE(main->HasStudents());
}

TEST_F(MainStudentsTest, DeletesExactlyTheSelectedStudentsAfterConfirmation)
{
    const Course math = AddCourse(u"Math"_s);
    for (const char16_t* name : {u"Anna", u"Ben", u"Carl"}) {
        Enrol(math, AddStudent(QString::fromUtf16(name), u"Roth"_s));
    }
    Start();
    Await(main->LoadStudents(true));
    EXPECT_FALSE(main->DeleteSelectedStudentsCommand()->canExecute());
    QSignalSpy selected(main.get(), &MainViewModel::selectedStudentsCountChanged);
    // All three share a last name, so the first names decide the order: rows 0 and 2 are Anna and
    // Carl, and Ben remains.
    main->Students()->At(0)->SetIsSelected(true);
    main->Students()->At(2)->SetIsSelected(true);
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(main->SelectedStudentsCount(), 2);
    EXPECT_EQ(main->DeleteStudentsMessage(),
              u"Do you want to delete the (2) selected student(s) permanently?"_s);
    ASSERT_TRUE(main->DeleteSelectedStudentsCommand()->canExecute());

    Await(main->DeleteSelectedStudentsCommand()->ExecuteAsync());
    EXPECT_EQ(dialogsShown.confirmations, QStringList(u"Delete students | Delete | Cancel"_s));
    EXPECT_EQ(data->GetStudents(std::nullopt).size(), 3) << "cancelled";

    // The cancelled attempt kept the selection, so the same two students are deleted now without
    // being selected again.
    dialogsShown.confirmationAnswer = 1;
    ASSERT_TRUE(Await(main->DeleteSelectedStudentsCommand()->ExecuteAsync()));
    EXPECT_EQ(Names(), QStringList(u"Ben Roth"_s));
    EXPECT_EQ(data->GetStudents(std::nullopt).size(), 1);
    EXPECT_EQ(main->SelectedStudentsCount(), 0);
    EXPECT_FALSE(main->DeleteSelectedStudentsCommand()->canExecute());
}

TEST_F(MainStudentsTest, RebuildsTheListOnEveryStudentChange)
{
    const Course math = AddCourse(u"Math"_s);
    Enrol(math, AddStudent(u"Anna"_s, u"Meyer"_s));
    Start();
    // The list was not loaded before; the message alone builds it.
    messenger.Send(StudentChangedMessage{});
    EXPECT_EQ(Names(), QStringList(u"Anna Meyer"_s));
    // A student added in a dialog shows at once, in the student order.
    Enrol(math, AddStudent(u"Ben"_s, u"Abel"_s));
    messenger.Send(StudentChangedMessage{});
    EXPECT_EQ(Names(), (QStringList{u"Ben Abel"_s, u"Anna Meyer"_s}));
    Enrol(math, AddStudent(u"Carl"_s, u"Zeller"_s));
    messenger.Send(ReloadStudentMasterDetailMessage{});
    EXPECT_EQ(Names(), (QStringList{u"Ben Abel"_s, u"Anna Meyer"_s, u"Carl Zeller"_s}));
    // A deleted course rebuilds it.
    messenger.Send(math, CourseDeletedToken);
    // Only the message was sent; the store still holds the course and its students, so the list
    // read from it is the same as before.
    EXPECT_EQ(Names(), (QStringList{u"Ben Abel"_s, u"Anna Meyer"_s, u"Carl Zeller"_s}));
    // An import tells of all its students in one message.
    const Student dana = AddStudent(u"Dana"_s, u"Adler"_s);
    const Student emil = AddStudent(u"Emil"_s, u"Ort"_s);
    Enrol(math, dana);
    Enrol(math, emil);
    messenger.Send(StudentsAddedMessage{{dana, emil}, math});
    const QStringList all{u"Ben Abel"_s, u"Dana Adler"_s, u"Anna Meyer"_s, u"Emil Ort"_s, u"Carl Zeller"_s};
    // This update may need turns of the event loop, so the test processes events until the names
    // match or five seconds have passed. On a timeout the comparison after the loop fails and
    // shows the difference.
    QDeadlineTimer deadline(5000);
    while (Names() != all && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(Names(), all);
}

// The home and portrait student list takes a new name order as soon as the order is changed.
TEST_F(MainStudentsTest, ReordersTheListWhenTheNameOrderChanges)
{
    const Course math = AddCourse(u"Math"_s);
    Enrol(math, AddStudent(u"Anna"_s, u"Meyer"_s));
    Enrol(math, AddStudent(u"Ben"_s, u"Abel"_s));
    Start();
    Await(main->LoadStudents(false));
    ASSERT_EQ(Names(), (QStringList{u"Ben Abel"_s, u"Anna Meyer"_s}));
    // The setting alone moves nothing; the message makes the list sort again. By last name Abel
    // precedes Meyer, by first name Anna precedes Ben.
    settings.m_SortByFirstName = true;
    messenger.Send(StudentNameSortingChangedMessage{});
    EXPECT_EQ(Names(), (QStringList{u"Anna Meyer"_s, u"Ben Abel"_s}));
}

TEST_F(MainStudentsTest, NamesStudentsInNoticesAsTheSettingsSay)
{
    // The day is fixed to 9 December 2026 so that it matches the birth date of 9 December 2014 in
    // day and month; on the real date the notice would depend on when the test runs.
    DateTime::SetClock([] { return DateTime(2026, 12, 9, 12, 0, 0, 0, DateTimeKind::Utc); });
    settings.m_ShowStudentsLastNameFirst = true;
    Enrol(AddCourse(u"Math"_s), AddStudent(u"Tia"_s, u"Berg"_s, DateTime(2014, 12, 9)));
    Start();
    Await(main->CheckForStartupNotifications());
    EXPECT_EQ(toasts.shown, QStringList(u"Birthday: Berg, Tia | It's Berg, Tia's birthday."_s));
}

} // namespace
} // namespace vellora::test
