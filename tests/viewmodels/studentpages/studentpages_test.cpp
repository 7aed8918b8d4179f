/*
 * Checks attendance counting on hand-made records first, then the student page, the
 * student-in-course view and the student editor over the fixture's store. The fixture sends most
 * writes through one command service and the editor's saves through a second one, whose store can
 * break a record of a batch and notes the event types it saw. Pages take part in the next and
 * previous messages only while the fake navigation reports them in front, so a test moves a page
 * to the back by changing that pointer. Some loads and saves end after the call that starts them,
 * so the tests run the event loop until the expected state appears.
 */
#include "nullshellservices.h"
#include "programlanguage.h"
#include "studentpagescope.h"
#include "students/studentdialogfakes.h"
#include "students/studentsfixture.h"

#include "common/error.h"
#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "core/attendancecounters.h"
#include "core/eventcreatorservice.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/studentpages/studentpageviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// ---- Counting attendances ------------------------------------------------------------------------

struct Lesson
{
    int id;
    bool isDouble;
};

// The flags default to false, so a test names them only where they matter. The lesson id need not
// belong to a listed lesson; a mark without one stands for a deleted lesson.
struct Mark
{
    int lessonId;
    AttendanceStatusEnum status;
    bool homework = false;
    bool material = false;
};

// Turns the short descriptions into the records the counter reads. The lessons hang on a single
// rule of course 5 and the marks on membership 9, the same two ids the source asks for below; if
// they differed, the counter would be asked about another course or membership than the one the
// records belong to.
AttendanceCounters CountOf(const QList<Lesson>& lessons, const QList<Mark>& marks)
{
    AppointmentRule rule;
    rule.id = 1;
    rule.courseFK = 5;
    QList<Appointment> appointments;
    for (const Lesson& lesson : lessons) {
        Appointment appointment;
        appointment.id = lesson.id;
        appointment.appointmentruleFK = rule.id;
        appointment.isDouble = lesson.isDouble;
        appointments << appointment;
    }
    QList<Attendance> attendances;
    for (const Mark& mark : marks) {
        Attendance attendance;
        attendance.appointmentFK = mark.lessonId;
        attendance.coursemembershipFK = 9;
        // The record keeps the status as its database id, so the enum value has to be translated
        // first.
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(mark.status);
        attendance.homeworkMissing = mark.homework;
        attendance.materialsMissing = mark.material;
        attendances << attendance;
    }
    AttendanceCounters::Source source;
    source.appointments = std::make_shared<const QList<Appointment>>(appointments);
    source.rules = std::make_shared<const QList<AppointmentRule>>(QList<AppointmentRule>{rule});
    source.attendances = std::make_shared<const ChunkedList<Attendance>>(attendances);
    source.courseId = 5;
    source.membershipId = 9;
    return AttendanceCounters::Count(source);
}

// Gives single lessons with the ids 1 to count, so marks can refer to them by number; a count of 0
// gives an empty list.
QList<Lesson> Singles(int count)
{
    QList<Lesson> lessons;
    for (int i = 1; i <= count; ++i) {
        lessons << Lesson{i, false};
    }
    return lessons;
}

// A count of 0 and a base of 0 both give a bare "0" without a percentage. The halves pin the
// rounding: 1 of 8 is 12.5 and shows 13, 3 of 8 is 37.5 and shows 38, 1 of 200 is 0.5 and shows 1.
// Rounding halves to the even number would give 12 and 0 for the first and the last.
TEST(AttendanceCountersTest, PercentTexts)
{
    struct Case
    {
        int count;
        int lessons;
        QString expected;
    };
    const QList<Case> cases{
        {3, 0, u"0"_s},       {0, 8, u"0"_s},        {1, 8, u"1 (13%)"_s},  {1, 3, u"1 (33%)"_s},
        {3, 8, u"3 (38%)"_s}, {1, 200, u"1 (1%)"_s}, {4, 4, u"4 (100%)"_s},
    };
    // The default locale is process-wide, so it is set here rather than taken from whatever ran
    // before.
    QLocale::setDefault(QLocale(QLocale::English));
    for (const Case& c : cases) {
        EXPECT_EQ(AttendanceCounters::CountStringInPercent(c.count, c.lessons), c.expected)
            << c.count << " of " << c.lessons;
    }
}

TEST(AttendanceCountersTest, DoubleLessonsWeighTheAbsencesAndTheirBase)
{
    // Two missed double lessons of two: 4 of 4, never above 100%.
    const AttendanceCounters both = CountOf(
        {{1, true}, {2, true}}, {{1, AttendanceStatusEnum::Missing}, {2, AttendanceStatusEnum::Missing}});
    EXPECT_EQ(both.LessonCount, 2);
    // Each double lesson weighs 2, so the base is 2 + 2 = 4, while the plain lesson count stays at
    // 2.
    EXPECT_EQ(both.WeightedLessonCount, 4);
    EXPECT_EQ(both.MissingNoExcuseCount, 4);
    EXPECT_EQ(AttendanceCounters::CountStringInPercent(both.MissingNoExcuseCount, both.WeightedLessonCount),
              u"4 (100%)"_s);

    // Late at a double lesson counts once; excused absence twice.
    const AttendanceCounters mixed =
        CountOf({{1, true}, {2, false}, {3, true}}, {{1, AttendanceStatusEnum::Late},
                                                     {2, AttendanceStatusEnum::Excused},
                                                     {3, AttendanceStatusEnum::Excused},
                                                     {2, AttendanceStatusEnum::ExcusedLate}});
    EXPECT_EQ(mixed.LateCount, 1);
    // Lesson 2 is single and adds 1, lesson 3 is double and adds 2. The second mark on lesson 2
    // goes to the excused late count and leaves this sum alone.
    EXPECT_EQ(mixed.MissingWithExcuseCount, 3);
    EXPECT_EQ(mixed.LateExcusedCount, 1);
}

TEST(AttendanceCountersTest, FlagsCountWhateverTheStatusAndGoneLessonsNotAtAll)
{
    const AttendanceCounters counters =
        CountOf(Singles(8), {{1, AttendanceStatusEnum::Present, true, false},
                             {2, AttendanceStatusEnum::Missing, true, true},
                             // The lesson of this one was deleted.
                             {99, AttendanceStatusEnum::Missing, true, true}});
    EXPECT_EQ(counters.LessonCount, 8);
    // Missing homework is counted for the present student at lesson 1 and the absent one at lesson
    // 2. The mark on lesson 99 would make it 3, but it finds no lesson.
    EXPECT_EQ(counters.NoHomeworkCount, 2);
    EXPECT_EQ(counters.NoMaterialCount, 1);
    EXPECT_EQ(counters.MissingNoExcuseCount, 1);
    // The list of attendances leaves out the mark on the deleted lesson too, so it holds 2 of the
    // 3 marks.
    EXPECT_EQ(counters.Attendances.size(), 2);
}

// ---- The pages over a store -----------------------------------------------------------------------

// Records openings and goings back; the page it reports in front is the one a test says.
class FakeNavigation final : public INavigationService
{
public:
    // Not owned. Null, or another object, means that the page under test lies behind something
    // else.
    QObject* front = nullptr;
    QStringList opened;
    int goBacks = 0;

    QCoro::Task<void> NavigateTo(QString key, QVariant parameter) override
    {
        opened << key + u" "_s + parameter.toString();
        // The co_return makes this a coroutine, so the caller gets a task that is already done;
        // without it the function would end without returning one.
        co_return;
    }
    QCoro::Task<void> InternalNavigate(QString key, QVariant parameter) override
    {
        opened << key + u" "_s + parameter.toString();
        co_return;
    }
    QCoro::Task<void> GoBack() override
    {
        // Going back is only counted. The page in front stays the same, so a test can go on using
        // it.
        ++goBacks;
        co_return;
    }
    bool HasPage(const QString&) const override { return true; }
    // Every key counts as current, so the page in front can be told apart only by
    // CurrentViewModel.
    bool IsCurrentPage(const QString&) const override { return true; }
    std::optional<int> NavigationStackCount() const override { return 2; }
    QObject* CurrentViewModel() const override { return front; }
    void NavigateToCourse(int courseId, const QString&, bool) override
    {
        opened << u"course "_s + QString::number(courseId);
    }
    void NavigateToStudent(int studentId) override { opened << u"student "_s + QString::number(studentId); }
    void NavigateToStudent(int courseId, int studentId, const QString& extra) override
    {
        opened << u"student "_s + QString::number(courseId) + u"___"_s + QString::number(studentId) + extra;
    }
    // Drops the handler, so code that waits for a navigation event is not called back here.
    void OnNavigation(QObject*, std::function<void(const NavigationEventArgs&)>) override {}
};

// The store's event path with one record of a batch broken: the batch fails at that record.
class BreakingStore final : public IDataService
{
public:
    // Keeps a reference, so the wrapped store must outlive this object.
    explicit BreakingStore(IDataService& store)
        : m_store(store)
    {}
    // Index, counted from 0, of the record to break in the next batches. With -1, or an index past
    // the end of a batch, the batch goes through unchanged.
    int breakAt = -1;

    QCoro::Task<DataResult> AddEvent(Event record) override { return m_store.AddEvent(std::move(record)); }
    // Swaps the type of one record for an unknown one and then hands the whole batch on, so the
    // refusal and what becomes of the other records are the work of the wrapped store.
    QCoro::Task<QList<DataResult>> AddEvents(QList<Event> records) override
    {
        if (breakAt >= 0 && breakAt < records.size()) {
            records[breakAt].type = u"NoSuchEvent"_s;
        }
        // Holds the last batch only, so a second save can be compared without the types of a first
        // one that failed.
        types.clear();
        for (const Event& record : std::as_const(records)) {
            // Keeps what follows the last plus sign, so "A+B" is noted as "B"; a type without a
            // plus sign stays whole.
            types << record.type.value_or(QString()).section(u'+', -1);
        }
        // The records are moved away here, so their types must have been read before.
        return m_store.AddEvents(std::move(records));
    }
    QStringList types;

private:
    IDataService& m_store;
};

class StudentPagesTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        QLocale::setDefault(QLocale(QLocale::English));
        // Fixes the present at noon on October 5, 2026, after the September lessons the tests add,
        // so results do not depend on the day of the run.
        DateTime::SetClock([] { return DateTime(2026, 10, 5) + TimeSpan::FromHours(12); });
        // The base goes before the lines below, which already use its store and its commands.
        StudentsStoreTest::SetUp();
        // Only what is written through saving passes the breaking store. The tests prepare their
        // data with commands, which go straight to the real one and so are neither broken nor
        // noted.
        breaking = std::make_unique<BreakingStore>(*data);
        saving = std::make_unique<CommandService>(*breaking, creator);
        services.navigation = &navigation;
        factory = std::make_unique<RequestScopeFactory>(
            StudentPageScopeOver(*data, *commands, settings, dialogs, messageBoxes, line, line, navigation,
                                 messenger, presets, services));
        // Can be set only now, as the factory is itself built with these services. NewEditor
        // copies them later and so gets the factory as well.
        services.factory = factory.get();
        course = NewCourse(u"7a"_s);
        // Lea is added first but sorts after Tom by last name, so the order on a page cannot be
        // mistaken for the order of creation.
        lea = NewStudent(course, u"Lea"_s, u"Berg"_s);
        tom = NewStudent(course, u"Tom"_s, u"Adler"_s);
    }

    // The clock is shared by the whole process, so the fixed time must not outlast the test.
    void TearDown() override { DateTime::SetClock({}); }

    // Runs the event loop until the condition holds, at most five seconds: stores run on workers.
    template <typename Condition>
    static bool WaitUntil(Condition condition)
    {
        // The condition is tested before the deadline, so it is looked at once more after the last
        // round of events. One that holds at the start returns at once without running any event.
        QDeadlineTimer deadline(5000);
        while (!condition()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // The page is built but not initialized; the test calls Init with the parameter it wants. It
    // is put in front so that it answers the next and previous messages. Navigation keeps a bare
    // pointer, which is good only as long as the caller holds the page.
    std::unique_ptr<StudentPageViewModel> NewPage()
    {
        auto page = std::make_unique<StudentPageViewModel>(
            StudentPageServices{*data, *commands, navigation, messenger, *factory, nullptr});
        navigation.front = page.get();
        return page;
    }

    // Works on a copy of the services, so only editors write through the store that can be broken.
    // Init has ended when the editor is returned; for an unknown id the editor simply has no
    // student.
    std::unique_ptr<EditStudentViewModel> NewEditor(int studentId)
    {
        StudentServices editing = services;
        editing.commands = saving.get();
        auto editor = std::make_unique<EditStudentViewModel>(
            EditStudentServices{editing, nullptr, &messenger, u"Parents"_s});
        WaitFor(editor->Init(QString::number(studentId)));
        return editor;
    }

    Appointment AddLesson(DateTime day, bool isDouble)
    {
        // The range is a single day and the rule runs once, so one call adds one lesson.
        WaitFor(commands->AddLessons(course.id, std::nullopt, day, day, TimeSpan::FromHours(8),
                                     TimeSpan::FromHours(9), AppointmentRuleRepetitionEnum::Once, isDouble));
        QList<Appointment> lessons = data->GetAppointments(course);
        // Relies on the store listing the lesson just added last. An order by date would break
        // this: one test adds September 16 before September 14 and needs both back correctly.
        return lessons.last();
    }

    // Inside the fixture this name hides the struct Mark above. The student must be a member of
    // the course, since the membership is used without a check.
    void Mark(const Student& student, const Appointment& lesson, AttendanceStatusEnum status)
    {
        const CourseMembership membership = *data->GetCourseMembership(course.id, student.id);
        WaitFor(commands->UpdateAttendance(membership.id, lesson.id, 0, status));
    }

    // Reads the contacts from the store itself, in its order, as "type name content"; a part that
    // is not set becomes empty text.
    QStringList Contacts(int studentId) const
    {
        QStringList shown;
        for (const Contact& contact : data->GetContacts(studentId)) {
            shown << contact.contactType.value_or(QString()) + u" "_s +
                         contact.contactName.value_or(QString()) + u" "_s +
                         contact.contactContent.value_or(QString());
        }
        return shown;
    }

    Messenger messenger;
    NoLine line;
    RecordingMessageBoxes messageBoxes;
    ScriptedDialogs dialogs;
    ContactPresetsViewModel presets;
    FakeNavigation navigation;
    std::unique_ptr<RequestScopeFactory> factory;
    // Declared before saving, which is built over it, so it is destroyed after it.
    std::unique_ptr<BreakingStore> breaking;
    std::unique_ptr<CommandService> saving;
    Course course;
    Student lea;
    Student tom;
};

TEST_F(StudentPagesTest, CountersAndNotedLessonsOfAStudentInACourse)
{
    // Lessons are added and marked with the later day first, so the remarks come out by date only
    // if the view sorts them.
    const Appointment later = AddLesson(DateTime(2026, 9, 16), true);
    const Appointment earlier = AddLesson(DateTime(2026, 9, 14), false);
    AddLesson(DateTime(2026, 9, 18), false);
    Mark(lea, later, AttendanceStatusEnum::Missing);
    Mark(lea, earlier, AttendanceStatusEnum::Late);

    std::unique_ptr<StudentInCourseViewModel> shown = factory->CreateStudentInCourse(lea.id, course.id);
    ASSERT_NE(shown, nullptr);
    // Before the attendances are loaded the counters stand at zero, which reads as a bare "0".
    EXPECT_EQ(shown->MissingNoExcuseCountPercent(), u"0"_s);
    WaitFor(shown->LoadAttendances());
    EXPECT_FALSE(shown->IsAttendancesLoading());
    EXPECT_EQ(shown->LessonCount(), 3);
    // A double lesson of four lesson hours.
    EXPECT_EQ(shown->MissingNoExcuseCountPercent(), u"2 (50%)"_s);
    // Being late is measured against the plain lessons, 1 of 3, and not against the four lesson
    // hours, which would give 25%.
    EXPECT_EQ(shown->LateCountPercent(), u"1 (33%)"_s);
    // By lesson start, not by the order of marking.
    QStringList days;
    for (const StudentInCourseRemarkViewModel* remark : shown->Remarks()->Remarks()) {
        days << remark->DisplayTitle();
    }
    EXPECT_EQ(days, (QStringList{u"Monday, September 14"_s, u"Wednesday, September 16"_s}));
    {
        // The weekday first in German too, as the agenda and the lesson's menu name the day.
        const ProgramLanguage german(true);
        // The remark was loaded under English and is not loaded again, so the title must be put
        // together when it is asked for.
        EXPECT_EQ(shown->Remarks()->Remarks().first()->DisplayTitle(), u"Montag, 14. September"_s);
    }
    EXPECT_FALSE(shown->CanSwitchContext());

    std::unique_ptr<StudentInCourseViewModel> other = factory->CreateStudentInCourse(tom.id, course.id);
    WaitFor(other->LoadAttendances());
    // The course has the same three lessons for Tom, but Lea's marks must not reach him.
    EXPECT_EQ(other->MissingNoExcuseCountPercent(), u"0"_s);
    EXPECT_FALSE(other->HasRemarks());
    EXPECT_EQ(factory->CreateStudentInCourse(lea.id, 4711), nullptr);
}

TEST_F(StudentPagesTest, CourseRemarkIsStoredOnlyWhenChanged)
{
    std::unique_ptr<StudentInCourseViewModel> shown = factory->CreateStudentInCourse(lea.id, course.id);
    QSignalSpy announced(shown.get(), &StudentInCourseViewModel::courseRemarkChanged);
    // Lea has no remark yet, and empty text counts as the same, so nothing is announced.
    WaitFor(shown->UpdateCourseRemark(u""_s));
    EXPECT_EQ(announced.count(), 0);
    WaitFor(shown->UpdateCourseRemark(u"Quiet"_s));
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(data->GetCourseMembership(course.id, lea.id)->remark, u"Quiet"_s);
    EXPECT_EQ(shown->CourseRemark(), u"Quiet"_s);
}

// A parameter is either a student id alone or course id and student id joined by three
// underscores; a third part is accepted and changes nothing. In a course the page opens on the
// grades, without one on the remarks.
TEST_F(StudentPagesTest, PageParameters)
{
    struct Case
    {
        QString parameter;
        bool inCourse;
        int tab;
    };
    const int first = StudentPageViewModel::GradesTab;
    const QList<Case> cases{
        {QString::number(course.id) + u"___"_s + QString::number(lea.id), true, first},
        {QString::number(course.id) + u"___"_s + QString::number(lea.id) +
             u"___Views.StudentInCourseGradesView"_s,
         true, first},
        {QString::number(lea.id), false, StudentPageViewModel::RemarksTab},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StudentPageViewModel> page = NewPage();
        WaitFor(page->Init(c.parameter));
        ASSERT_TRUE(page->HasStudent()) << c.parameter.toStdString();
        EXPECT_EQ(page->Student()->Id(), lea.id);
        EXPECT_EQ(page->HasCourse(), c.inCourse) << c.parameter.toStdString();
        EXPECT_EQ(page->SelectedTab(), c.tab) << c.parameter.toStdString();
    }
    std::unique_ptr<StudentPageViewModel> page = NewPage();
    // A part that is not a number is an error, while a number that belongs to no student just
    // gives a page without a student.
    EXPECT_THROW(WaitFor(page->Init(u"abc"_s)), FormatError);
    EXPECT_THROW(WaitFor(page->Init(u"12___x"_s)), FormatError);
    WaitFor(page->Init(u"4711"_s));
    EXPECT_FALSE(page->HasStudent());
}

TEST_F(StudentPagesTest, GradesFollowTheShownStudentAndAreReadAgainOnARecalculation)
{
    std::unique_ptr<StudentPageViewModel> page = NewPage();
    WaitFor(page->Init(QString::number(lea.id)));
    // Grades belong to a course, so a page opened for the student alone has none.
    EXPECT_EQ(page->Grades(), nullptr);

    WaitFor(page->Init(QString::number(course.id) + u"___"_s + QString::number(tom.id)));
    StudentInCourseGradesViewModel* grades = page->Grades();
    ASSERT_NE(grades, nullptr);
    EXPECT_EQ(grades->Student.id, tom.id);
    EXPECT_EQ(grades->Course.id, course.id);
    // The first load must be over before the counting below starts, or its signal could be taken
    // for the reload.
    ASSERT_TRUE(WaitUntil([&] { return !grades->IsLoading(); }));

    int loads = 0;
    QObject::connect(grades, &StudentInCourseGradesViewModel::gradeNodesChanged, [&] { ++loads; });
    messenger.Send(RecalculateGradesMessage{});
    // Both halves are needed: right after the message IsLoading may still be false, and the signal
    // alone does not say that the load is over.
    EXPECT_TRUE(WaitUntil([&] { return loads == 1 && !grades->IsLoading(); }));

    // The next student brings grades of their own.
    page->ShowNext();
    ASSERT_EQ(page->Student()->Id(), lea.id);
    // Asked from the page again, because the pointer taken above belongs to Tom's grades.
    ASSERT_NE(page->Grades(), nullptr);
    EXPECT_EQ(page->Grades()->Student.id, lea.id);
    // Loads run on workers over the store, which goes with the test.
    EXPECT_TRUE(WaitUntil([&] { return !page->Grades()->IsLoading(); }));
}

TEST_F(StudentPagesTest, NextSavesTheRemarksOfTheStudentShownFirst)
{
    // Sorted by last name: Adler (Tom), then Berg (Lea).
    std::unique_ptr<StudentPageViewModel> page = NewPage();
    WaitFor(page->Init(QString::number(course.id) + u"___"_s + QString::number(tom.id)));
    // Drafts are only typed text; the store gets them when the page moves on.
    page->SetRemarkDraft(u"Reads a lot"_s);
    page->SetCourseRemarkDraft(u"Front row"_s);

    messenger.Send(NextItemMessage{});
    ASSERT_NE(page->Student(), nullptr);
    EXPECT_EQ(page->Student()->Id(), lea.id);
    // Lea has no remark, so her draft starts empty; Tom's text here would end up with the wrong
    // student at the next save.
    EXPECT_EQ(page->RemarkDraft(), QString());
    // The page moves on without waiting for the writes, so the store is polled.
    EXPECT_TRUE(WaitUntil([&] { return data->GetStudent(tom.id)->remark == u"Reads a lot"_s; }));
    EXPECT_TRUE(
        WaitUntil([&] { return data->GetCourseMembership(course.id, tom.id)->remark == u"Front row"_s; }));

    // The last student: next does nothing and stores nothing.
    page->SetRemarkDraft(u"Typed"_s);
    messenger.Send(NextItemMessage{});
    EXPECT_EQ(page->Student()->Id(), lea.id);
    EXPECT_EQ(data->GetStudent(lea.id)->remark.value_or(QString()), QString());

    // A page behind another does not move.
    navigation.front = nullptr;
    messenger.Send(PreviousItemMessage{});
    EXPECT_EQ(page->Student()->Id(), lea.id);
}

TEST_F(StudentPagesTest, BackOnTopShowsTheStudentLeftAndClosesForOneWhoLeftTheCourse)
{
    std::unique_ptr<StudentPageViewModel> page = NewPage();
    WaitFor(page->Init(QString::number(course.id) + u"___"_s + QString::number(tom.id)));
    messenger.Send(NextItemMessage{});
    ASSERT_EQ(page->Student()->Id(), lea.id);
    // The page was opened for Tom and then moved on. Coming back must keep Lea and not return to
    // the student of the first parameter.
    WaitFor(page->Reinit());
    EXPECT_EQ(page->Student()->Id(), lea.id);
    EXPECT_EQ(navigation.goBacks, 0);

    WaitFor(commands->LeaveCourse(course.id, lea.id));
    // The page learns that Lea has left the course when it is shown again, and then goes back
    // once.
    WaitFor(page->Reinit());
    EXPECT_EQ(navigation.goBacks, 1);
}

// Setting a gender to true replaces the other one. Setting it to false clears only that same
// gender: not male turns Male into Undefined but leaves Female as it is.
TEST_F(StudentPagesTest, EditorGenderIsAnEditOfThePageOnly)
{
    struct Case
    {
        Gender stored;
        bool setMale;
        bool value;
        Gender edited;
    };
    const QList<Case> cases{
        {Gender::Female, true, false, Gender::Female},        {Gender::Male, true, false, Gender::Undefined},
        {Gender::Female, true, true, Gender::Male},           {Gender::Male, false, true, Gender::Female},
        {Gender::Undefined, false, false, Gender::Undefined},
    };
    for (const Case& c : cases) {
        // Each round stores its own starting gender, so it does not depend on the round before.
        WaitFor(commands->ChangeGender(lea.id, c.stored));
        std::unique_ptr<EditStudentViewModel> editor = NewEditor(lea.id);
        if (c.setMale) {
            editor->SetIsMale(c.value);
        } else {
            editor->SetIsFemale(c.value);
        }
        EXPECT_EQ(editor->EditedGender(), c.edited);
        EXPECT_FALSE(editor->IsMale() && editor->IsFemale());
        // Nothing reaches the store or its records before a save.
        EXPECT_EQ(data->GetStudent(lea.id)->gender, static_cast<int>(c.stored));
    }
}

TEST_F(StudentPagesTest, SavingIsOneBatchAndAFailureLeavesTheStudentAsStored)
{
    WaitFor(commands->AddEmail(lea.id, u"Mother"_s, u"old@example.org"_s));
    std::unique_ptr<EditStudentViewModel> editor = NewEditor(lea.id);
    ASSERT_EQ(editor->Contacts().size(), 1);
    editor->SetFirstName(u"Leah"_s);
    editor->AddEmailCommand()->execute();
    editor->AddEmailCommand()->execute();
    editor->AddPhoneCommand()->execute();
    // One stored contact and three new ones: index 0 is the old mail, 1 and 2 are new mails, 3 is
    // the phone.
    ASSERT_EQ(editor->Contacts().size(), 4);
    editor->Contacts().at(1)->SetContactContent(u"new@example.org"_s);
    // The third entry stays empty and is dropped.
    editor->Contacts().at(3)->SetContactContent(u"0301234"_s);

    // The batch is the student's update, the deletion of the contacts, then the contacts one by
    // one. Index 2 is the mother's mail, so the new name and the deletion come before the failure;
    // if they were kept, the store would show Leah without contacts.
    breaking->breakAt = 2;
    EXPECT_FALSE(WaitFor(editor->SaveToDBObject()));
    EXPECT_FALSE(editor->ErrorMessage().isEmpty());
    EXPECT_EQ(data->GetStudent(lea.id)->firstName, u"Lea"_s);
    EXPECT_EQ(Contacts(lea.id), QStringList{u"mail Mother old@example.org"_s});

    breaking->breakAt = -1;
    EXPECT_TRUE(WaitFor(editor->SaveToDBObject()));
    // Saving replaces the contacts as a whole: the old ones are deleted and each entry with
    // content is added again, the unchanged one included. The empty mail at index 2 adds no
    // record, which leaves five.
    EXPECT_EQ(breaking->types, (QStringList{u"StudentUpdated"_s, u"ContactsDeleted"_s, u"EmailAdded"_s,
                                            u"EmailAdded"_s, u"PhoneAdded"_s}));
    // A save that succeeds also clears the message of the one that failed.
    EXPECT_TRUE(editor->ErrorMessage().isEmpty());
    EXPECT_EQ(data->GetStudent(lea.id)->firstName, u"Leah"_s);
    EXPECT_EQ(Contacts(lea.id), (QStringList{u"mail Mother old@example.org"_s,
                                             u"mail Parents new@example.org"_s, u"phone Parents 0301234"_s}));
}

TEST_F(StudentPagesTest, EditorDropsTheDeletedEntryAndRefusesAnUnknownStudent)
{
    std::unique_ptr<EditStudentViewModel> editor = NewEditor(lea.id);
    editor->AddEmailCommand()->execute();
    editor->AddEmailCommand()->execute();
    editor->Contacts().at(0)->SetContactContent(u"first@example.org"_s);
    // The first entry has content and the second is empty, so the check below tells which one was
    // removed.
    editor->Contacts().at(1)->DeleteCommand()->execute();
    ASSERT_EQ(editor->Contacts().size(), 1);
    EXPECT_EQ(editor->Contacts().at(0)->ContactContent(), u"first@example.org"_s);

    editor->SetFirstName(QString());
    // A first name is required, and the command follows the text at once in both directions.
    EXPECT_FALSE(editor->SaveCommand()->canExecute());
    editor->SetFirstName(u"Lea"_s);
    EXPECT_TRUE(editor->SaveCommand()->canExecute());

    std::unique_ptr<EditStudentViewModel> nobody = NewEditor(4711);
    EXPECT_FALSE(nobody->HasStudent());
    EXPECT_FALSE(nobody->SaveCommand()->canExecute());
    std::unique_ptr<EditStudentViewModel> fromDialog = NewEditor(-1);
    // A parameter with names in it, instead of a single id, leaves the editor without a student.
    WaitFor(fromDialog->Init(u"12___Lea___Berg"_s));
    EXPECT_FALSE(fromDialog->HasStudent());
}

TEST_F(StudentPagesTest, AStoredPhotoThatDoesNotDecodeShowsInitialsAndLeavesSaveUsable)
{
    // The text is valid Base64, so it is the bytes inside that fail to make a picture.
    WaitFor(
        commands->ChangeStudentPicture(lea.id, QString::fromLatin1(QByteArray("not a picture").toBase64())));
    std::unique_ptr<EditStudentViewModel> editor = NewEditor(lea.id);
    // Init has been awaited, so a failed picture must have ended the loading state by now as well.
    EXPECT_FALSE(editor->IsLoadingImage());
    EXPECT_TRUE(editor->ImageSource().isEmpty());
    EXPECT_TRUE(editor->SaveCommand()->canExecute());
}

TEST_F(StudentPagesTest, CardWidths)
{
    // The card is 30 narrower than the page and at most 500 wide: 300 gives 270 and 51 gives 21,
    // while 600 would give 570 and is cut to 500.
    const QList<std::pair<double, double>> cases{{600, 500}, {300, 270}, {51, 21}, {50, 20}};
    for (const auto& [width, card] : cases) {
        EXPECT_EQ(EditStudentViewModel::cardWidth(width, 0), card) << width;
    }
}

} // namespace
} // namespace vellora::test
