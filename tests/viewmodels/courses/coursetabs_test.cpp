/*
 * Tests what the tabs and menus of a course page show and do: its lessons, its student cards,
 * stepping to a neighbour, terms and the attendance legend. Commands write to the store, and
 * messages then tell pages and view models that are already loaded to catch up, so many tests
 * change the store first and send the message after it. The tests watch the results through row
 * signals, fake dialogs, recorded navigation and listeners on the messenger. Dates are judged
 * against a clock fixed at noon on 16 September 2026.
 */
#include "coursefixture.h"

#include "fakenavigation.h"

#include "localization/resources.h"
#include "viewmodels/courses/courselessonsmodel.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

namespace vellora::test {
namespace {

// The course page's tabs: the lessons of the course and its student cards, and the commands of
// the page's menus, on a store of its own with the clock standing still.
class CourseTabsTest : public CourseStoreTest
{
protected:
    void SetUp() override
    {
        CourseStoreTest::SetUp();
        SetToday(DateTime(2026, 9, 16));
    }
    // The clock belongs to DateTime itself, not to the fixture. The empty function takes the fixed
    // clock away again, so later tests in the same process do not inherit it.
    void TearDown() override { DateTime::SetClock({}); }

    // The day is captured by value because the clock function is called long after this method
    // returned. Noon puts the default lessons, which run from 08:00 to 08:45, in the past of the
    // same day.
    static void SetToday(DateTime day)
    {
        DateTime::SetClock([day] { return day + TimeSpan::FromHours(12); });
    }

    // Adds lessons of 45 minutes from the first to the last day, so 15 to 17 September with the
    // default repetition gives three. This changes the store alone; a page that is already loaded
    // needs an UpdateScheduleMessage afterwards.
    void AddLessons(const Course& course, DateTime first, DateTime last,
                    AppointmentRuleRepetitionEnum repetition = AppointmentRuleRepetitionEnum::EveryDay,
                    TimeSpan start = TimeSpan::FromHours(8))
    {
        Await(commands->AddLessons(course.id, std::nullopt, first, last, start,
                                   start + TimeSpan::FromMinutes(45), repetition, false));
    }

    std::unique_ptr<CoursePageViewModel> NewPage()
    {
        return std::make_unique<CoursePageViewModel>(*data, navigation, messenger, [this] {
            return std::make_unique<CourseViewModel>(settings, Services());
        });
    }

    // The page of the course, its lessons and students read.
    std::unique_ptr<CoursePageViewModel> PageOf(const Course& course)
    {
        auto page = NewPage();
        Await(page->Init(QString::number(course.id)));
        return page;
    }

    // Turns the page's lessons into texts such as "09-16 08:00" in list order, so one comparison
    // checks which lessons are there, their times and their order.
    static QStringList Days(const CoursePageViewModel& page)
    {
        QStringList days;
        for (const AppointmentViewModel* lesson : page.AgendaAppointments()) {
            days << lesson->FirstDayWithTime().ToQDateTime().toString(QStringLiteral("MM-dd hh:mm"));
        }
        return days;
    }

    // Names the student cards in the order of the rows; the tests use it to check sorting as well
    // as membership.
    static QStringList Names(const CourseViewModel& viewModel)
    {
        QStringList names;
        for (const StudentPerformanceViewModel* row : viewModel.StudentRows()) {
            names << row->Student()->DisplayName();
        }
        return names;
    }

    FakeNavigation navigation;
};

TEST_F(CourseTabsTest, LessonsComeInOrderOfTheirStart)
{
    const Course course = AddCourse(u"Maths"_qs);
    AddLessons(course, DateTime(2026, 9, 15), DateTime(2026, 9, 17), AppointmentRuleRepetitionEnum::EveryDay,
               TimeSpan::FromHours(10));
    // This lesson is stored after the daily series but starts at 08:00 on the 16th, before the
    // series' 10:00 lesson of that day. It must come second in the list, which the order of adding
    // would not give.
    AddLessons(course, DateTime(2026, 9, 16), DateTime(2026, 9, 16), AppointmentRuleRepetitionEnum::Once,
               TimeSpan::FromHours(8));
    // A lesson of another course on the same day must stay out of the list.
    AddLessons(AddCourse(u"Other"_qs), DateTime(2026, 9, 16), DateTime(2026, 9, 16),
               AppointmentRuleRepetitionEnum::Once);
    const auto page = NewPage();
    // A new page has read nothing yet; Init loads the lessons.
    EXPECT_FALSE(page->IsAgendaLoaded());
    Await(page->Init(QString::number(course.id)));
    EXPECT_EQ(Days(*page),
              (QStringList{u"09-15 10:00"_qs, u"09-16 08:00"_qs, u"09-16 10:00"_qs, u"09-17 10:00"_qs}));
    EXPECT_TRUE(page->HasAppointments());
}

TEST_F(CourseTabsTest, TheNearestLessonIsTheFirstOfTodayOrLater)
{
    const struct
    {
        const char* name;
        DateTime first;
        DateTime last;
        // Index in the lesson list, or -1 when no lesson is today or later. With lessons on the
        // 15th, 16th and 17th and today the 16th, it is 1.
        int nearest;
    } cases[] = {
        // Today's lesson counts even after it ended (the clock stands at noon, it ran at 08:00).
        {"yesterday, today and tomorrow", DateTime(2026, 9, 15), DateTime(2026, 9, 17), 1},
        {"all in the past", DateTime(2026, 9, 8), DateTime(2026, 9, 10), -1},
        {"all to come", DateTime(2026, 9, 21), DateTime(2026, 9, 23), 0},
    };
    for (const auto& c : cases) {
        // A course for each case keeps the lessons of earlier cases out of the list, so the size
        // stays 3.
        const Course course = AddCourse(QString::fromLatin1(c.name));
        AddLessons(course, c.first, c.last);
        const auto page = PageOf(course);
        // The call returns the lesson, while NearestAppointmentIndex gives its place; both must
        // agree, with a null pointer standing beside -1.
        AppointmentViewModel* nearest = Await(page->GetNearestAgendaAppointment());
        EXPECT_EQ(page->NearestAppointmentIndex(), c.nearest) << c.name;
        EXPECT_EQ(nearest, c.nearest < 0 ? nullptr : page->AgendaAppointments().at(c.nearest)) << c.name;
        EXPECT_EQ(page->AgendaAppointments().size(), 3) << c.name;
    }
}

TEST_F(CourseTabsTest, ALoadedLessonListFollowsScheduleChanges)
{
    const Course course = AddCourse(u"Maths"_qs);
    const auto page = PageOf(course);
    EXPECT_FALSE(page->HasAppointments());

    AddLessons(course, DateTime(2026, 9, 16), DateTime(2026, 9, 16), AppointmentRuleRepetitionEnum::Once);
    // The page was loaded while the course had no lessons. An empty list that has been read still
    // follows the schedule, unlike one that was never read.
    messenger.Send(UpdateScheduleMessage{});
    EXPECT_TRUE(page->HasAppointments());
    EXPECT_EQ(page->AgendaAppointments().size(), 1);

    // A list never read stays unread.
    const auto unread = NewPage();
    messenger.Send(UpdateScheduleMessage{});
    EXPECT_FALSE(unread->IsAgendaLoaded());
}

// The lessons tab's rows follow a change of the schedule in place: one lesson added is one row
// inserted, one gone is one row removed, a lesson on another day moves its row, a new room changes
// its row, and the list is never reset. A lesson gone is freed only after its row left.
TEST_F(CourseTabsTest, TheLessonRowsFollowEachChangeInPlace)
{
    const struct
    {
        const char* name;
        std::function<void(const Course&, const QList<Appointment>&)> change;
        int inserted;
        int removed;
        int moved;
        QList<int> changed; // the rows changed, after the change
        QStringList days;
    } cases[] = {
        {"nothing changed",
         [](const Course&, const QList<Appointment>&) {},
         0,
         0,
         0,
         {},
         {u"09-15 08:00"_qs, u"09-16 08:00"_qs, u"09-17 08:00"_qs}},
        {"a lesson added",
         [this](const Course& course, const QList<Appointment>&) {
             AddLessons(course, DateTime(2026, 9, 16), DateTime(2026, 9, 16),
                        AppointmentRuleRepetitionEnum::Once, TimeSpan::FromHours(10));
         },
         1,
         0,
         0,
         {},
         {u"09-15 08:00"_qs, u"09-16 08:00"_qs, u"09-16 10:00"_qs, u"09-17 08:00"_qs}},
        {"a lesson deleted",
         [this](const Course&, const QList<Appointment>& lessons) {
             Await(commands->DeleteAppointment(lessons.at(1).id));
         },
         0,
         1,
         0,
         {},
         {u"09-15 08:00"_qs, u"09-17 08:00"_qs}},
        {"a lesson moved to a later day",
         [this](const Course&, const QList<Appointment>& lessons) {
             // Moving the lesson of the 15th to the 18th takes row 0 past the other two. It counts
             // as one move and one change, and the change is reported at the new row 2, not as a
             // removal and an insertion.
             Await(commands->ChangeAppointmentDay(lessons.at(0).id, DateTime(2026, 9, 18)));
         },
         0,
         0,
         1,
         {2},
         {u"09-16 08:00"_qs, u"09-17 08:00"_qs, u"09-18 08:00"_qs}},
        {"a lesson in another room",
         [this](const Course&, const QList<Appointment>& lessons) {
             // The room does not affect the order, so the row stays where it is and reports a
             // change of data.
             Await(commands->ChangeAppointmentLocation(lessons.at(1).id, u"R 12"_qs));
         },
         0,
         0,
         0,
         {1},
         {u"09-15 08:00"_qs, u"09-16 08:00"_qs, u"09-17 08:00"_qs}},
    };
    for (const auto& c : cases) {
        const Course course = AddCourse(QString::fromLatin1(c.name));
        AddLessons(course, DateTime(2026, 9, 15), DateTime(2026, 9, 17));
        const auto page = PageOf(course);
        QAbstractItemModel* rows = page->AgendaAppointmentsModel();
        // The tester checks each signal against the model's contents while the change runs, so a
        // wrong row number fails at once and not just in the counts below.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QList<Appointment> lessons;
        // QPointer turns null when its object is deleted, so these entries later tell which lesson
        // view models were freed without touching freed memory.
        QList<QPointer<AppointmentViewModel>> before;
        for (AppointmentViewModel* lesson : page->AgendaAppointments()) {
            lessons << lesson->Appointment();
            before << lesson;
        }
        // The spies are connected after the page was loaded, so they count just what the case's
        // change causes.
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QList<QPointer<AppointmentViewModel>> readWhileRemoved;
        // rowsAboutToBeRemoved is sent while the row still exists, so its lesson can be read
        // through the model as a view would do. The pointer is kept and tested after the update.
        QObject::connect(
            rows, &QAbstractItemModel::rowsAboutToBeRemoved, rows, [&](const QModelIndex&, int first, int) {
                readWhileRemoved << rows->data(rows->index(first, 0), CourseLessonsModel::LessonRole)
                                        .value<AppointmentViewModel*>();
            });
        c.change(course, lessons);
        // The command has changed the store; this message makes the page compare its rows with it.
        // It is also sent when nothing changed, and then no row signal may follow.
        messenger.Send(UpdateScheduleMessage{});

        EXPECT_EQ(Days(*page), c.days) << c.name;
        EXPECT_EQ(inserted.count(), c.inserted) << c.name;
        EXPECT_EQ(removed.count(), c.removed) << c.name;
        EXPECT_EQ(moved.count(), c.moved) << c.name;
        // A reset would make views drop their selection and scroll position, so it counts as a
        // failure even when the final list is right.
        EXPECT_EQ(resets.count(), 0) << c.name;
        QList<int> changedRows;
        for (const QList<QVariant>& call : changed) {
            // dataChanged carries the first and last index of a range. Spreading it into single
            // rows makes a change of rows 1 to 2 read as 1, 2, whether it came in one signal or
            // two.
            for (int row = call.at(0).toModelIndex().row(); row <= call.at(1).toModelIndex().row(); ++row) {
                changedRows << row;
            }
        }
        EXPECT_EQ(changedRows, c.changed) << c.name;
        // The lessons shown before in rows not changed are the same objects.
        for (AppointmentViewModel* lesson : page->AgendaAppointments()) {
            const int at = static_cast<int>(page->AgendaAppointments().indexOf(lesson));
            // Lessons are matched by id here, as the view model for an id may have been replaced.
            const bool shownBefore = std::any_of(lessons.begin(), lessons.end(), [&](const Appointment& a) {
                return a.id == lesson->Appointment().id;
            });
            // A row listed as changed may have a new object, and an added lesson has no earlier
            // one. For the others, the object itself must have survived the update.
            if (shownBefore && !c.changed.contains(at)) {
                EXPECT_TRUE(before.contains(lesson)) << c.name << " row " << at;
            }
        }
        // A removed row's lesson is still alive while the views let go of the row.
        for (const QPointer<AppointmentViewModel>& lesson : readWhileRemoved) {
            EXPECT_FALSE(lesson.isNull()) << c.name;
        }
        // No event loop runs in the test, so objects released with deleteLater stay until their
        // deferred deletion is delivered by hand. Without this call the check below would find
        // replaced lessons still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<AppointmentViewModel>& lesson : before) {
            // An earlier lesson must be gone exactly when the page no longer lists it: one still
            // alive outside the list is a leak, and one freed inside it a dangling row. For a
            // freed lesson data() is null, which the list does not contain, so both sides are
            // true.
            EXPECT_EQ(lesson.isNull(), !page->AgendaAppointments().contains(lesson.data())) << c.name;
        }
    }
}

// Continuing needs lessons in the course and no later term after it. Choosing needs a second term,
// and deleting is offered just for the last of several. The older of two terms can therefore be
// neither continued nor deleted, although it has lessons.
TEST_F(CourseTabsTest, TermCommandsFollowTheTermsOfTheClass)
{
    const Course single = AddCourse(u"Single"_qs);
    const Course withLessons = AddCourse(u"Lessons"_qs);
    AddLessons(withLessons, DateTime(2026, 9, 14), DateTime(2026, 9, 14),
               AppointmentRuleRepetitionEnum::Once);
    const Course older = *Await(commands->AddCourse(u"Class"_qs, u"#FF33B5E5"_qs, 1));
    AddLessons(older, DateTime(2026, 9, 14), DateTime(2026, 9, 14), AppointmentRuleRepetitionEnum::Once);
    const std::optional<Course> newer = Await(commands->ContinueCourse(older.id));
    ASSERT_TRUE(newer.has_value());
    AddLessons(*newer, DateTime(2027, 2, 1), DateTime(2027, 2, 1), AppointmentRuleRepetitionEnum::Once);

    const struct
    {
        const char* name;
        Course course;
        bool continueCourse;
        bool chooseTerm;
        bool deleteTerm;
    } cases[] = {
        {"one term without lessons", single, false, false, false},
        {"one term with lessons", withLessons, true, false, false},
        {"the older of two terms", older, false, true, false},
        {"the last of two terms", *newer, true, true, true},
    };
    for (const auto& c : cases) {
        // The course is read from the store again, because the copy in the table may predate later
        // commands: older was copied before ContinueCourse ran.
        const auto viewModel = ViewModelOf(*data->GetCourse(c.course.id));
        EXPECT_EQ(viewModel->ContinueCourseCommand()->canExecute(), c.continueCourse) << c.name;
        EXPECT_EQ(viewModel->ChooseTermCommand()->canExecute(), c.chooseTerm) << c.name;
        EXPECT_EQ(viewModel->ShowDeleteTermFlyoutCommand()->canExecute(), c.deleteTerm) << c.name;
    }
}

TEST_F(CourseTabsTest, DeletingTheLastTermShowsThePreviousOne)
{
    const Course older = *Await(commands->AddCourse(u"Class"_qs, u"#FF33B5E5"_qs, 1));
    AddLessons(older, DateTime(2026, 9, 14), DateTime(2026, 9, 14), AppointmentRuleRepetitionEnum::Once);
    const std::optional<Course> newer = Await(commands->ContinueCourse(older.id));
    ASSERT_TRUE(newer.has_value());
    // The view model is built for the newer term, since the last term is the one that can be
    // deleted.
    const auto viewModel = ViewModelOf(*newer);
    int termsChanged = 0;
    QObject listener;
    messenger.Register<TermsChangedMessage>(&listener, [&](const TermsChangedMessage&) { ++termsChanged; });

    dialogs.confirmationAnswer = 2; // cancelled: nothing happens
    EXPECT_TRUE(Run(viewModel->ShowDeleteTermFlyoutCommand()));
    EXPECT_TRUE(data->GetCourse(newer->id).has_value());
    EXPECT_EQ(termsChanged, 0);

    // Answer 1 confirms. The term must then be gone from the store, the older term opened, and the
    // listeners told once.
    dialogs.confirmationAnswer = 1;
    EXPECT_TRUE(Run(viewModel->ShowDeleteTermFlyoutCommand()));
    EXPECT_FALSE(data->GetCourse(newer->id).has_value());
    // This must be an ASSERT, because last() on an empty list is undefined and would bring the
    // test program down instead of failing the test.
    ASSERT_FALSE(pages.navigatedCourses.isEmpty());
    EXPECT_EQ(pages.navigatedCourses.last(), older.id);
    EXPECT_EQ(termsChanged, 1);
    // The handler writes to a local variable by reference, so the registration ends before that
    // variable goes out of scope.
    messenger.UnregisterAll(&listener);
}

TEST_F(CourseTabsTest, StudentCardsCountAttendanceAndFollowMembershipChanges)
{
    const Course course = AddCourse(u"History"_qs);
    const Student zoe = AddStudent(u"Zoe"_qs, u"Adams"_qs);
    const CourseMembership zoeInCourse = Enrol(course, zoe);
    Enrol(course, AddStudent(u"Tom"_qs, u"Young"_qs));
    Attendance late = Attend(course, zoeInCourse, AttendanceStatusEnum::Late, false, true);
    // The entry is a local copy; without UpdateObject the seven minutes would never reach the
    // store, and the card could not show "(7 min.)".
    late.minutesLate = 7;
    data->UpdateObject(late);
    Attend(course, zoeInCourse, AttendanceStatusEnum::Missing);
    const auto viewModel = ViewModelOf(course);
    EXPECT_TRUE(viewModel->HasStudentRows()); // nothing to hint at before the first load
    Await(viewModel->LoadStudentRows(false));
    // Cards are sorted by last name although the display name starts with the first name: Adams
    // comes before Young.
    ASSERT_EQ(Names(*viewModel), (QStringList{u"Zoe Adams"_qs, u"Tom Young"_qs}));
    const StudentPerformanceViewModel* first = viewModel->StudentRows().first();
    // Together the two entries make one late arrival, one absence without excuse and one missing
    // homework, but no missing material. Tom has no entries and so no notes.
    EXPECT_EQ(first->LateCount(), 1);
    EXPECT_EQ(first->DisplayLateText(), u"(7 min.)"_qs);
    EXPECT_EQ(first->MissingNoExcuseCount(), 1);
    EXPECT_EQ(first->NoHomeworkCount(), 1);
    EXPECT_EQ(first->NoMaterialCount(), 0);
    EXPECT_FALSE(viewModel->StudentRows().last()->HasAttendanceNotes());

    // A student joining goes to the place of the order; the rows already shown stay.
    const Student anna = AddStudent(u"Anna"_qs, u"Miller"_qs);
    // Enrolling writes to the store, and the message that follows is what brings the card. A
    // second identical message must not add a second card for Anna.
    Enrol(course, anna);
    messenger.Send(StudentChangedMessage{anna, course, StudentChangedMessage::Added});
    messenger.Send(StudentChangedMessage{anna, course, StudentChangedMessage::Added}); // once only
    EXPECT_EQ(Names(*viewModel), (QStringList{u"Zoe Adams"_qs, u"Anna Miller"_qs, u"Tom Young"_qs}));
    // The pointer is compared, not the name: Zoe's row must be the very same object after Anna was
    // placed behind it.
    EXPECT_EQ(viewModel->StudentRows().first(), first);

    // Another course's change is not this course's.
    messenger.Send(StudentChangedMessage{zoe, AddCourse(u"Other"_qs), StudentChangedMessage::Removed});
    EXPECT_EQ(viewModel->StudentRows().size(), 3);
    messenger.Send(StudentChangedMessage{zoe, course, StudentChangedMessage::Removed});
    EXPECT_EQ(Names(*viewModel), (QStringList{u"Anna Miller"_qs, u"Tom Young"_qs}));

    // An import's students join at their places with one change of the rows; another course's
    // import changes nothing.
    const Student bea = AddStudent(u"Bea"_qs, u"Zorn"_qs);
    const Student carl = AddStudent(u"Carl"_qs, u"Adler"_qs);
    Enrol(course, bea);
    Enrol(course, carl);
    // The spy starts before the other course's import, so the single signal counted at the end
    // also proves that import caused none.
    QSignalSpy rowsChanged(viewModel.get(), &CourseViewModel::studentRowsChanged);
    // Bea and Carl are already enrolled in this course in the store. They still must not appear,
    // as the message is about another course.
    messenger.Send(StudentsAddedMessage{{bea, carl}, AddCourse(u"Another"_qs)});
    EXPECT_EQ(viewModel->StudentRows().size(), 2);
    const StudentPerformanceViewModel* miller = viewModel->StudentRows().first();
    messenger.Send(StudentsAddedMessage{{bea, carl}, course});
    // Adler goes before Miller and Zorn after Young, so the import fills two separate places.
    // Miller moves from row 0 to row 1 and keeps her object.
    EXPECT_EQ(Names(*viewModel),
              (QStringList{u"Carl Adler"_qs, u"Anna Miller"_qs, u"Tom Young"_qs, u"Bea Zorn"_qs}));
    EXPECT_EQ(viewModel->StudentRows().at(1), miller);
    EXPECT_EQ(rowsChanged.count(), 1);

    const auto empty = ViewModelOf(AddCourse(u"Empty"_qs));
    Await(empty->LoadStudentRows(false));
    // Once loaded, a course without students reports no rows. Before the first load the answer is
    // true, so the hint for an empty course does not flash up early.
    EXPECT_FALSE(empty->HasStudentRows());
}

// A card opens its student in the card's course, also for a student whose other course's title
// sorts after it, and a card of a student who joins later does too.
TEST_F(CourseTabsTest, AStudentCardOpensTheStudentInItsCourse)
{
    const Course maths = AddCourse(u"Maths 7a"_qs);
    const Course zoology = AddCourse(u"Zoology"_qs);
    const Student zoe = AddStudent(u"Zoe"_qs, u"Adams"_qs);
    Enrol(maths, zoe);
    Enrol(zoology, zoe);
    const auto viewModel = ViewModelOf(maths);
    // The services are set before the rows are loaded, so that the cards' students can open pages
    // through the fake navigation. The struct holds plain pointers to the fixture's objects, which
    // must outlive the view model.
    viewModel->SetStudentServices(
        StudentServices{data.get(), commands.get(), &settings, nullptr, nullptr, &pages});
    Await(viewModel->LoadStudentRows(false));
    const Student tom = AddStudent(u"Tom"_qs, u"Young"_qs);
    Enrol(maths, tom);
    Enrol(zoology, tom);
    // Tom joins after the load, so his card is built by the message handler and not by
    // LoadStudentRows. Both ways must tie the card to this course.
    messenger.Send(StudentChangedMessage{tom, maths, StudentChangedMessage::Added});
    ASSERT_EQ(Names(*viewModel), (QStringList{u"Zoe Adams"_qs, u"Tom Young"_qs}));

    for (const StudentPerformanceViewModel* row : viewModel->StudentRows()) {
        row->Student()->ShowCommand()->execute();
    }
    // The pairs hold the course id first and the student id second. Both must name Maths, although
    // both students are also enrolled in Zoology.
    EXPECT_EQ(pages.navigatedStudents, (QList<std::pair<int, int>>{{maths.id, zoe.id}, {maths.id, tom.id}}));
}

TEST_F(CourseTabsTest, TheNavigationMenuOffersTermsExportAndMail)
{
    const auto viewModel = ViewModelOf(AddCourse(u"Maths"_qs));
    QObject owner;
    QStringList headers;
    QList<bool> enabled;
    for (const MenuItemViewModel* item : viewModel->GetMenuItems(&owner)) {
        headers << item->Header();
        enabled << item->IsEnabled();
    }
    // Separators count as items, which puts the export at index 4 and the mail at index 6 for the
    // checks below.
    EXPECT_EQ(headers,
              (QStringList{Resources::ChooseTerm(), Resources::ContinueCourse(), Resources::DeleteTerm(),
                           u"-"_qs, Resources::ExportToExcel(), u"-"_qs, Resources::SendMailToCourse()}));
    // The export is offered once the spreadsheet export exists.
    EXPECT_FALSE(enabled.at(4));
    EXPECT_TRUE(enabled.at(6));
}

// The lesson and student pages step through the course's lists: the commands name the neighbour
// of what the page shows, and a lesson or student not in the list counts as before the first.
TEST_F(CourseTabsTest, NextAndPreviousNameTheNeighbourInTheCoursesLists)
{
    const Course course = AddCourse(u"Maths"_qs);
    AddLessons(course, DateTime(2026, 9, 15), DateTime(2026, 9, 17));
    for (const auto& [first, last] : {std::pair{u"Zoe"_qs, u"Adams"_qs}, {u"Tom"_qs, u"Young"_qs}}) {
        Enrol(course, AddStudent(first, last));
    }
    const Course other = AddCourse(u"Other"_qs);
    AddLessons(other, DateTime(2026, 9, 15), DateTime(2026, 9, 15));
    Enrol(other, AddStudent(u"Ann"_qs, u"Elsewhere"_qs));
    const auto viewModel = ViewModelOf(course);
    const auto stranger = ViewModelOf(other);
    const auto page = PageOf(course);
    const auto strangerPage = PageOf(other);
    Await(viewModel->LoadStudentRows(false));
    Await(stranger->LoadStudentRows(false));
    // The commands take what a page shows as a QObject pointer inside a QVariant. Passing the
    // pointer as its own class would give the variant another type.
    const auto lesson = [](const CoursePageViewModel& p, int i) {
        return QVariant::fromValue<QObject*>(p.AgendaAppointments().at(i));
    };
    const auto student = [](const CourseViewModel& c, int i) {
        return QVariant::fromValue<QObject*>(c.StudentRows().at(i)->Student());
    };
    QList<int> lessonsShown;
    QStringList studentsShown;
    QObject listener;
    messenger.Register<SelectAppointmentMessage>(
        &listener, [&](const SelectAppointmentMessage& m) { lessonsShown << m.Appointment.id; });
    messenger.Register<SelectStudentMessage>(&listener, [&](const SelectStudentMessage& m) {
        // Stepping names just the student; the message carries no course.
        EXPECT_FALSE(m.Course);
        studentsShown << m.Student.firstName.value_or(QString());
    });
    // Looks the id up by list index, so the table can name neighbours by position while the
    // listener records ids.
    const auto id = [&](int i) { return page->AgendaAppointments().at(i)->Appointment().id; };

    const struct
    {
        const char* name;
        QVariant lesson;
        std::optional<int> next; // index of the lesson shown by next; none: disabled
        std::optional<int> previous;
    } lessons[] = {
        {"first", lesson(*page, 0), 1, std::nullopt},
        {"middle", lesson(*page, 1), 2, 0},
        {"last", lesson(*page, 2), std::nullopt, 1},
        {"another course's", lesson(*strangerPage, 0), 0, std::nullopt},
        {"none", QVariant(), std::nullopt, std::nullopt},
    };
    for (const auto& c : lessons) {
        lessonsShown.clear();
        EXPECT_EQ(page->canShowNextAppointment(c.lesson), c.next.has_value()) << c.name;
        EXPECT_EQ(page->canShowPreviousAppointment(c.lesson), c.previous.has_value()) << c.name;
        // Both commands are run even when disabled, because a disabled command must send no
        // message. For the middle lesson the ids of rows 2 and 0 are expected, in that order.
        Run(page->ShowNextAppointmentCommand(), c.lesson);
        Run(page->ShowPreviousAppointmentCommand(), c.lesson);
        QList<int> expected;
        if (c.next) {
            expected << id(*c.next);
        }
        if (c.previous) {
            expected << id(*c.previous);
        }
        EXPECT_EQ(lessonsShown, expected) << c.name;
    }

    const struct
    {
        const char* name;
        QVariant student;
        // The first student yields just Tom and the last just Zoe, as the list does not wrap
        // around at either end.
        QStringList shown; // by next, then by previous
    } students[] = {
        {"first", student(*viewModel, 0), {u"Tom"_qs}},
        {"last", student(*viewModel, 1), {u"Zoe"_qs}},
        {"another course's", student(*stranger, 0), {u"Zoe"_qs}},
        {"none", QVariant(), {}},
    };
    for (const auto& c : students) {
        studentsShown.clear();
        Run(viewModel->ShowNextStudentCommand(), c.student);
        Run(viewModel->ShowPreviousStudentCommand(), c.student);
        EXPECT_EQ(studentsShown, c.shown) << c.name;
    }
    // The last of the two students has no next one, so the check behind the command must say so as
    // well, not just the absence of a message.
    EXPECT_FALSE(viewModel->canShowNextStudent(student(*viewModel, 1)));
    messenger.UnregisterAll(&listener);
}

// The legend of the attendance symbols opens once at a time, and again after it closed, also
// after a failure to show it.
TEST_F(CourseTabsTest, TheAttendanceLegendOpensOnceAtATime)
{
    const auto page = PageOf(AddCourse(u"Maths"_qs));
    Command* legend = page->ShowAttendanceLegendCommand();
    ASSERT_TRUE(legend->canExecute());
    // The command is started and left pending, because the fake dialog stays open until Finish.
    // That makes the state in between visible: the legend counts as showing and the command
    // refuses a second start.
    legend->execute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.front().templateName, u"AttendanceLegendTemplate"_qs);
    EXPECT_EQ(dialogs.shown.front().title, u"Legend"_qs);
    EXPECT_EQ(dialogs.shown.front().primaryText, u"Close"_qs);
    // The legend has nothing to confirm, so its one button closes it without running a command.
    EXPECT_FALSE(dialogs.shown.front().primaryCommand);
    EXPECT_TRUE(page->IsShowingLegend());
    EXPECT_FALSE(legend->canExecute());
    dialogs.Finish(1);
    EXPECT_FALSE(page->IsShowingLegend());
    EXPECT_TRUE(legend->canExecute());

    // The next dialog fails to open. The command must report the failure and still clear the
    // showing flag; if it stayed set, the legend could not be opened again on this page.
    dialogs.failNext = true;
    EXPECT_FALSE(Run(legend));
    EXPECT_FALSE(page->IsShowingLegend());
    EXPECT_TRUE(legend->canExecute());
}

} // namespace
} // namespace vellora::test
