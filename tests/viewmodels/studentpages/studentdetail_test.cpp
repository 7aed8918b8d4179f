// The pane beside the student list: the terms of the chosen course, the course choice, the general
// and course remarks, leaving a course, attendance sums, noteworthy lessons, and reusable remarks
// whose changes the store refuses.
#include "homeshell.h"
#include "tests/support/dialogservicestub.h"
#include "waitfor.h"

#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Answers text and confirmation dialogs from queues the test fills, and notes what they asked.
class ScriptedDialogs final : public DialogServiceStub
{
public:
    // Used up from the front, one entry for each text dialog. In these tests a result of 1
    // confirms the text and 2 cancels it.
    std::deque<InputTextResult> texts;
    std::deque<int> confirmations;
    QStringList asked; // "<title> | <initial text or message>"

    using DialogServiceStub::ShowAsync;
    // Content dialogs are neither recorded nor confirmed here; the tests of this fixture work with
    // the text and confirmation dialogs.
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 0; }

    QCoro::Task<InputTextResult> ShowInputTextDialog(QString title, QString, QString, QString, bool,
                                                     QString text) override
    {
        // The last parameter is the text the dialog starts with. Recording it lets a test see
        // which stored remark the user was offered for editing.
        asked << title + u" | "_s + text;
        InputTextResult answer;
        if (!texts.empty()) {
            answer = texts.front();
            texts.pop_front();
        }
        co_return answer;
    }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString, QString) override
    {
        asked << title + u" | "_s + message;
        // With an empty queue the question is answered with 2, so a confirmation the test did not
        // plan does not carry out the action.
        int answer = 2;
        if (!confirmations.empty()) {
            answer = confirmations.front();
            confirmations.pop_front();
        }
        co_return answer;
    }
};

// Catches the failures that commands report through the process-wide reporter. It registers itself
// when built and clears the registration when destroyed, so it has to live in the scope of the
// commands it watches, and only one can be active at a time.
class RecordingReporter final : public ICommandFailureReporter
{
public:
    RecordingReporter() { SetCommandFailureReporter(this); }
    ~RecordingReporter() override { SetCommandFailureReporter(nullptr); }
    void CommandFailed(const QString& message) override { failures << message; }
    QStringList failures;
};

// Builds the student pane on a real store and real commands, with scripted dialogs. Courses and
// students are made through the commands, as the program does it, and the pane is created
// afterwards so that it reads what has been stored.
class StudentDetail : public ::testing::Test
{
protected:
    StudentServices Services()
    {
        StudentServices services{home.data.get(), home.commands.get(), &home.settings};
        services.navigation = &home.navigation;
        return services;
    }
    // Passes references into the fixture, so anything made with these services must not outlive
    // the test.
    ReusableRemarkServices RemarkServices()
    {
        return ReusableRemarkServices{*home.data, *home.commands, dialogs, attendances, home.messenger};
    }
    StudentDetailServices DetailServices()
    {
        StudentDetailServices detail;
        detail.messenger = &home.messenger;
        detail.dialogs = &dialogs;
        detail.memberships = &memberships;
        detail.attendances = &attendances;
        // The pane makes its reusable remark entries through this function. Each is created with
        // the given parent, which owns it by the rules of Qt. The function captures the fixture,
        // which therefore has to outlive the pane.
        detail.createRemarkStatus = [this](QObject* parent) {
            return new StudentDetailRemarkStatusViewModel(RemarkServices(), parent);
        };
        return detail;
    }

    Course NewCourse(const QString& title)
    {
        return *WaitFor(home.commands->AddCourse(title, u"#336699"_s, 1));
    }
    // The default name shows up in expected texts, such as the question asked before Mira
    // Lindqvist is removed from a course. A change here has to be made there too.
    Student NewStudent(const Course& course, const QString& first = u"Mira"_s,
                       const QString& last = u"Lindqvist"_s)
    {
        return *WaitFor(home.commands->AddNewStudentToCourse(first, last, course, Gender::Undefined));
    }
    // The Student values held by a test are copies from the time of creation. What a command
    // changed since then is seen only by reading the row again by its id.
    Student Reread(const Student& student) { return *home.data->GetStudent(student.id); }

    // A pane for the student, as the list makes it.
    std::unique_ptr<StudentDetailViewModel> Detail(const Student& student)
    {
        // The pane gets the stored row and not the caller's copy, which may be older than the last
        // command.
        const Student current = Reread(student);
        auto detail = std::make_unique<StudentDetailViewModel>(Services(), DetailServices(), current);
        // Needed after construction: the terms come from the student's course, so the student must
        // be in at least one course before this helper is called.
        detail->Init(*memberships.GetStudentCourse(current));
        return detail;
    }
    // Keeps the order in which the pane lists its terms, because the tests also check which term
    // comes first.
    static QList<int> TermIds(StudentDetailViewModel& detail)
    {
        QList<int> ids;
        for (const StudentDetailTermViewModel* term : detail.Terms()) {
            ids << term->Course().id;
        }
        return ids;
    }

    // The order of these members matters. The shell takes the image store, the data services take
    // the shell's store, and memberships takes courses, so each has to be declared after what it
    // uses. Destruction then runs the other way round.
    StudentImageStore imageStore;
    HomeShell home{true, imageStore};
    ScriptedDialogs dialogs;
    CourseDataService courses{*home.data};
    CourseMembershipDataService memberships{*home.data, courses};
    AttendancesDataService attendances{*home.data};
};

// Terms t1, t2 and t3 (running) of one course; the student is in some of them.
struct TermsCase
{
    const char* name;
    QList<int> memberOf; // 0, 1, 2 for t1, t2, t3
    // The index of the term the pane opens with: the running one if the student is in it,
    // otherwise the first of his terms.
    int shown;
    // True only when the student is in a further term besides the shown one. The term on show does
    // not count as something left to load.
    bool moreOffered;
    QList<int> all; // the terms after "Show all terms"
};

class StudentDetailTerms : public StudentDetail, public ::testing::WithParamInterface<TermsCase>
{};

// Makes three terms of one course by continuing it twice, brings the student's memberships in line
// with the case, and then opens the pane. It checks the term shown at first, and then the full
// list after all terms are asked for.
TEST_P(StudentDetailTerms, ShowsTheRunningOrFirstTermAndOffersOnlyOtherTerms)
{
    const TermsCase& c = GetParam();
    const Course t1 = NewCourse(u"Physics"_s);
    const Course t2 = *WaitFor(home.commands->ContinueCourse(t1.id));
    const Course t3 = *WaitFor(home.commands->ContinueCourse(t2.id));
    const QList<Course> terms{t1, t2, t3};
    const Student student = NewStudent(t3);
    // The student starts in t3, and each term is joined or left as the case wants. For
    // TwoOlderOnly he joins t1 and t2 and then leaves t3. As t3 comes last, he is already in
    // another term when he leaves it.
    for (int i = 0; i < 3; ++i) {
        const bool member = home.data->GetCourseMembership(terms[i].id, student.id).has_value();
        if (c.memberOf.contains(i) && !member) {
            WaitFor(home.commands->AddStudentsToCourse(terms[i].id, QList<int>{student.id}));
        } else if (!c.memberOf.contains(i) && member) {
            WaitFor(home.commands->LeaveCourse(terms[i].id, student.id));
        }
    }

    const auto detail = Detail(student);
    ASSERT_TRUE(detail->ShownTerm().has_value());
    EXPECT_EQ(detail->ShownTerm()->id, terms[c.shown].id);
    EXPECT_EQ(detail->HasUnloadedTerms(), c.moreOffered);
    EXPECT_EQ(TermIds(*detail), QList<int>{terms[c.shown].id});

    // Nothing is awaited here, so the command has to have loaded the terms by the time execute
    // returns.
    detail->LoadAllTermsCommand()->execute();
    QList<int> expected;
    for (int index : c.all) {
        expected << terms[index].id;
    }
    EXPECT_EQ(TermIds(*detail), expected) << "the shown term first, never twice";
    EXPECT_FALSE(detail->HasUnloadedTerms());
}

// RunningAndOlder opens with t3 and adds t1 below it, giving the order 2, 0. In TwoOlderOnly the
// running term is not his, so t1 is shown and t2 follows. The two cases with a single term offer
// nothing more to load.
INSTANTIATE_TEST_SUITE_P(Memberships, StudentDetailTerms,
                         ::testing::Values(TermsCase{"RunningOnly", {2}, 2, false, {2}},
                                           TermsCase{"RunningAndOlder", {0, 2}, 2, true, {2, 0}},
                                           TermsCase{"OneOlderOnly", {1}, 1, false, {1}},
                                           TermsCase{"TwoOlderOnly", {0, 1}, 0, true, {0, 1}}),
                         [](const ::testing::TestParamInfo<TermsCase>& info) {
                             return std::string(info.param.name);
                         });

// The student is in Art and Biology but not in Chemistry. Choosing Biology must move the shown
// term, the selection mark and the list of terms together, and announce the change once.
TEST_F(StudentDetail, AnotherCourseIsChosenOnlyAmongTheStudentsOwn)
{
    const Course art = NewCourse(u"Art"_s);
    const Course biology = NewCourse(u"Biology"_s);
    const Course chemistry = NewCourse(u"Chemistry"_s);
    const Student student = NewStudent(art);
    WaitFor(home.commands->AddStudentsToCourse(biology.id, QList<int>{student.id}));
    const auto detail = Detail(student);
    CourseSelectionViewModel* selection = detail->Header()->CourseSelection();
    ASSERT_EQ(selection->ActiveCourses().size(), 2);
    ASSERT_EQ(detail->ShownTerm()->id, art.id);
    EXPECT_TRUE(selection->ActiveCourses().at(0)->IsSelected());
    int termsAnnounced = 0;
    QObject::connect(detail.get(), &StudentDetailViewModel::termsChanged, [&] { ++termsAnnounced; });

    selection->ActiveCourses().at(1)->SelectCourseTermCommand()->execute();
    EXPECT_EQ(detail->ShownTerm()->id, biology.id);
    EXPECT_EQ(selection->SelectedCourse(), selection->ActiveCourses().at(1));
    EXPECT_FALSE(selection->ActiveCourses().at(0)->IsSelected());
    EXPECT_EQ(TermIds(*detail), QList<int>{biology.id});
    EXPECT_EQ(termsAnnounced, 1);

    // Sent past the selection, which lists just his two courses. The pane has to check the
    // membership itself: neither the shown term nor the number of announcements may change.
    home.messenger.Send(StudentDetailSelectedCourseChangedMessage{chemistry});
    EXPECT_EQ(detail->ShownTerm()->id, biology.id) << "not his course";
    EXPECT_EQ(termsAnnounced, 1);
}

// Ada is in both courses and Bea only in Art. With Ada selected, the course filter decides which
// of her courses the pane shows. Bea must lose the selection when the list is filtered by Biology.
TEST_F(StudentDetail, ACourseFilterSwitchesTheDetailOfItsMembersOnly)
{
    const Course art = NewCourse(u"Art"_s);
    const Course biology = NewCourse(u"Biology"_s);
    const Student both = NewStudent(art, u"Ada"_s, u"Both"_s);
    WaitFor(home.commands->AddStudentsToCourse(biology.id, QList<int>{both.id}));
    const Student artOnly = NewStudent(art, u"Bea"_s, u"Artonly"_s);
    StudentsMasterDetailViewModel list(
        Services(), StudentsMasterDetailViewModel::Editing{&dialogs, &home.messenger, {}, DetailServices()});
    WaitFor(list.LoadItems());
    // Finds the position of a course among the filters, as the list is switched by index and not
    // by course id. It gives -1 if no filter belongs to the course.
    const auto filterOf = [&list](const Course& course) {
        for (int i = 0; i < list.Filters().size(); ++i) {
            if (list.Filters().at(i)->CourseId() == course.id) {
                return i;
            }
        }
        return -1;
    };
    const auto shown = [&list] {
        auto* detail = qobject_cast<StudentDetailViewModel*>(list.Detail());
        // The cast gives null when there is no detail or it is of another type. The result is 0
        // then, and also when no term is shown.
        return detail != nullptr && detail->ShownTerm() ? detail->ShownTerm()->id : 0;
    };
    // The ids and the items run parallel, so the position of an id gives the row to select.
    list.SetSelectedItem(list.AllItems().at(list.AllIds().indexOf(both.id)));
    ASSERT_EQ(shown(), art.id);

    list.SetSelectedFilterIndex(filterOf(biology));
    EXPECT_EQ(shown(), biology.id);
    list.SetSelectedFilterIndex(filterOf(art));
    EXPECT_EQ(shown(), art.id);
    list.SetSelectedItem(list.AllItems().at(list.AllIds().indexOf(artOnly.id)));
    EXPECT_EQ(shown(), art.id);
    list.SetSelectedFilterIndex(0);
    list.SetSelectedFilterIndex(filterOf(biology));
    EXPECT_NE(list.SelectedItem(), list.AllItems().at(list.AllIds().indexOf(artOnly.id)))
        << "not shown under a course he is not in";
}

TEST_F(StudentDetail, EditsTheGeneralAndTheCourseRemarkAndACancelChangesNothing)
{
    const Course art = NewCourse(u"Art"_s);
    const Student student = NewStudent(art);
    const auto detail = Detail(student);
    StudentDetailTermViewModel* term = detail->Terms().at(0);

    // Four answers for the four edits below: a cancelled general remark, a confirmed one, a course
    // remark, and the same course remark emptied. Each command takes the next answer, so the order
    // of the edits must match this list.
    dialogs.texts = {InputTextResult{2, u"Ignored"_s}, InputTextResult{1, u"Plays the cello"_s},
                     InputTextResult{1, u"Sits by the window"_s}, InputTextResult{1, QString()}};
    // A cancelled dialog is no failure: the command still reports success, and the remark stays
    // unset.
    EXPECT_TRUE(WaitFor(detail->EditStudentRemarksCommand()->ExecuteAsync()));
    EXPECT_EQ(Reread(student).remark.value_or(QString()), QString());
    EXPECT_TRUE(WaitFor(detail->EditStudentRemarksCommand()->ExecuteAsync()));
    EXPECT_EQ(Reread(student).remark, u"Plays the cello"_s);
    EXPECT_EQ(detail->StudentRemarks(), u"Plays the cello"_s);

    EXPECT_TRUE(WaitFor(term->EditRemarksCommand()->ExecuteAsync()));
    // The course remark belongs to the membership and the general one to the student, so a remark
    // on one course does not show in another.
    EXPECT_EQ(home.data->GetCourseMembership(art.id, student.id)->remark, u"Sits by the window"_s);
    EXPECT_EQ(term->Remarks(), u"Sits by the window"_s);
    // An emptied remark is stored as such.
    EXPECT_TRUE(WaitFor(term->EditRemarksCommand()->ExecuteAsync()));
    EXPECT_EQ(home.data->GetCourseMembership(art.id, student.id)->remark.value_or(QString()), QString());
    EXPECT_EQ(term->Remarks(), QString());

    // The starting texts show what was stored in between. The second entry is still empty, so the
    // cancelled text was not kept, and the last one offers the remark that the edit before it
    // saved.
    EXPECT_EQ(dialogs.asked, (QStringList{u"General remarks | "_s, u"General remarks | "_s,
                                          u"Edit remark | "_s, u"Edit remark | Sits by the window"_s}));
}

TEST_F(StudentDetail, LeavesTheTermAfterAskingAndHasTheListsReadAgain)
{
    const Course art = NewCourse(u"Art"_s);
    const Student student = NewStudent(art);
    const auto detail = Detail(student);
    StudentDetailTermViewModel* term = detail->Terms().at(0);
    // Leaving the course is the one entry in the menu of a term.
    ASSERT_EQ(term->MenuItems().size(), 1);
    EXPECT_EQ(term->MenuItems().at(0)->Header(), u"Remove from course/class"_s);
    int reloads = 0;
    QObject listener;
    // The message tells the student list to read its rows again. It may be sent only after a
    // removal that really took place.
    home.messenger.Register<ReloadStudentMasterDetailMessage>(
        &listener, [&reloads](const ReloadStudentMasterDetailMessage&) { ++reloads; });

    // The first question is refused: the membership stays and no reload is asked for. The second
    // is confirmed, which ends the membership and sends exactly one reload.
    dialogs.confirmations = {2, 1};
    EXPECT_TRUE(WaitFor(term->RemoveStudentFromCourseCommand()->ExecuteAsync()));
    EXPECT_TRUE(home.data->GetCourseMembership(art.id, student.id).has_value());
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(WaitFor(term->RemoveStudentFromCourseCommand()->ExecuteAsync()));
    EXPECT_FALSE(home.data->GetCourseMembership(art.id, student.id).has_value());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(
        dialogs.asked.last(),
        u"Remove student | Do you want to remove \"Mira Lindqvist\" from course/class \"Art - Running course\"?"_s);
}

// Adds lessons, attendances and reusable remarks. Lessons go through the commands, while the other
// rows are written straight into the store, as if another page had saved them before the pane was
// opened.
class StudentDetailLessons : public StudentDetail
{
protected:
    Appointment Lesson(const Course& course, DateTime day, TimeSpan start, TimeSpan end, const QString& topic)
    {
        WaitFor(home.commands->AddLessons(course.id, std::nullopt, day, day, start, end,
                                          AppointmentRuleRepetitionEnum::Once, false));
        // The new lesson is found again by its day and start time, so two lessons of one course
        // must not begin at the same moment in a test.
        for (const Appointment& lesson : home.data->GetAppointments(course)) {
            if (lesson.firstDay == day && lesson.startTime == start) {
                WaitFor(home.commands->ChangeAppointmentTitleDescription(lesson.id, topic, std::nullopt));
                // Read again after the topic was set, since the row found by the loop does not
                // have it yet.
                return *home.data->GetAppointment(lesson.id);
            }
        }
        // Marks the test as failed without stopping it; the caller goes on with an empty lesson.
        ADD_FAILURE() << "no lesson";
        return {};
    }
    Attendance Attend(const Appointment& lesson, const CourseMembership& membership,
                      AttendanceStatusEnum status, const QString& remark = {})
    {
        Attendance attendance;
        attendance.appointmentFK = lesson.id;
        attendance.coursemembershipFK = membership.id;
        attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
        // Without a text the remark stays unset, which differs from an empty remark and matches a
        // lesson where nothing was typed.
        if (!remark.isEmpty()) {
            attendance.remark = remark;
        }
        home.data->InsertObject(attendance);
        // Returned after the insert, because Give needs the id the row has in the store.
        return attendance;
    }
    RemarkStatus Status(const QString& title, const QString& icon = {})
    {
        RemarkStatus status;
        status.title = title;
        // Without an icon the status is shown by its title, so a test picks the way of display by
        // giving or leaving out the second argument.
        status.showInAttendance = true;
        if (!icon.isEmpty()) {
            status.icon = icon;
        }
        home.data->InsertObject(status);
        return status;
    }
    // Reads the table directly and not through a view model, so a test sees what was really saved.
    // A deleted status gives no value.
    std::optional<RemarkStatus> Stored(int id) const
    {
        for (const RemarkStatus& status : *home.data->Tables().remarkStatuses.Get()) {
            if (status.id == id) {
                return status;
            }
        }
        return std::nullopt;
    }
    // Links a reusable remark to an attendance. Both must have been inserted before, as the link
    // consists of their two ids.
    void Give(const Attendance& attendance, const RemarkStatus& status)
    {
        AttendanceRemark remark;
        remark.attendanceFK = attendance.id;
        remark.remarkStatusFK = status.id;
        home.data->InsertObject(remark);
    }
};

TEST_F(StudentDetailLessons, ListsNoteworthyLessonsWithTheirMarksAndOpensThem)
{
    const Course art = NewCourse(u"Art"_s);
    const Student student = NewStudent(art);
    const CourseMembership membership = *home.data->GetCourseMembership(art.id, student.id);
    // 8 * 60 + 5 is 485 minutes after midnight, which the pane must show as 08:05 with the leading
    // zero.
    const Appointment late = Lesson(art, DateTime(2026, 3, 2), TimeSpan::FromMinutes(8 * 60 + 5),
                                    TimeSpan::FromMinutes(8 * 60 + 50), u"Perspective"_s);
    const Appointment quiet = Lesson(art, DateTime(2026, 3, 3), TimeSpan::FromHours(13),
                                     TimeSpan::FromHours(14), u"Colour wheel"_s);
    // This lesson gets no attendance, so it has to be missing from the pane: three lessons are
    // stored and two are listed.
    Lesson(art, DateTime(2026, 3, 4), TimeSpan::FromHours(9), TimeSpan::FromHours(10), u"Nothing to note"_s);
    Attend(late, membership, AttendanceStatusEnum::Late, u"Bus was late"_s);
    const RemarkStatus talking = Status(u"Talking"_s, u"talking"_s);
    const RemarkStatus quietlyHelpedOthers = Status(u"Quietly helped others with the homework"_s);
    // Being present is not noteworthy in itself. This lesson is listed for the two reusable
    // remarks given below.
    const Attendance present = Attend(quiet, membership, AttendanceStatusEnum::Present);
    Give(present, talking);
    Give(present, quietlyHelpedOthers);

    const auto detail = Detail(student);
    StudentDetailTermViewModel* term = detail->Terms().at(0);
    const QList<StudentDetailLessonViewModel*>& lessons = term->Lessons()->Lessons();
    ASSERT_EQ(lessons.size(), 2);
    EXPECT_EQ(lessons.at(0)->DisplayTime(), u"08:05 - 08:50"_s);
    EXPECT_EQ(lessons.at(0)->DisplayTitle(), u"Perspective"_s);
    EXPECT_TRUE(lessons.at(0)->IsLate());
    EXPECT_FALSE(lessons.at(0)->IsExcused());
    EXPECT_TRUE(lessons.at(0)->HasRemark());
    EXPECT_EQ(lessons.at(1)->DisplayTime(), u"13:00 - 14:00"_s);
    // A reusable remark without icon shows as remark text even without a typed remark.
    EXPECT_TRUE(lessons.at(1)->HasRemark());
    // Just the status without an icon becomes text. Talking is drawn as an icon and so is not
    // repeated here, yet both are in the list of statuses.
    EXPECT_EQ(lessons.at(1)->Remark(), u"Quietly helped others with the homework"_s);
    ASSERT_EQ(lessons.at(1)->RemarkStatuus().size(), 2);

    EXPECT_TRUE(WaitFor(lessons.at(0)->OpenLessonCommand()->ExecuteAsync()));
    // The target is followed by the course id and the lesson id, joined by three underscores. The
    // lessons page needs both to open at the right lesson.
    EXPECT_EQ(home.navigation.calls.last(),
              u"InternalNavigate Views.NewLessonsView %1___%2"_s.arg(art.id).arg(late.id));

    StudentDetailAttendanceSumViewModel* sums = term->AttendanceSum();
    EXPECT_EQ(sums->LateCount(), 1);
    EXPECT_EQ(sums->MissingNoExcuseCount(), 0);
    QStringList remarkSums;
    for (const StudentDetailAttendanceRemarkStatusSumViewModel* sum : sums->RemarkStatuusSums()) {
        // A bool is written as 1 or 0, so "Talking 1 1" reads as: has an icon, given once. The
        // longer title has no icon and gives "0 1".
        remarkSums << u"%1 %2 %3"_s.arg(sum->Title()).arg(sum->HasIcon()).arg(sum->Sum());
    }
    EXPECT_EQ(remarkSums, (QStringList{u"Talking 1 1"_s, u"Quietly helped others with the homework 0 1"_s}));
}

// A row draws an icon only for the marks it is given, so the list holds each mark that applies,
// in the order the row shows them, and nothing for a lesson the student was present at.
TEST(StudentDetailLessonMarks, ListsTheMarksThatApplyInTheRowsOrder)
{
    using Mark = StudentDetailLessonViewModel::AttendanceMark;
    const struct
    {
        AttendanceStatusEnum status;
        bool homeworkMissing;
        bool materialMissing;
        // The marks are expected in this very order: first the attendance, then missing homework,
        // then missing material. Late without homework trouble but without material gives two
        // marks, Late and MaterialMissing.
        QList<int> marks;
    } cases[] = {
        {AttendanceStatusEnum::Present, false, false, {}},
        {AttendanceStatusEnum::Late, false, false, {Mark::Late}},
        {AttendanceStatusEnum::ExcusedLate, false, false, {Mark::LateExcused}},
        {AttendanceStatusEnum::Missing, false, false, {Mark::MissingWithoutExcuse}},
        {AttendanceStatusEnum::Excused, false, false, {Mark::Excused}},
        {AttendanceStatusEnum::Present, true, true, {Mark::HomeworkMissing, Mark::MaterialMissing}},
        {AttendanceStatusEnum::Late, false, true, {Mark::Late, Mark::MaterialMissing}},
    };
    for (const auto& example : cases) {
        StudentLessonAggregate lesson;
        lesson.Attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(example.status);
        lesson.Attendance.homeworkMissing = example.homeworkMissing;
        lesson.Attendance.materialsMissing = example.materialMissing;
        // Made anew for each case, so no mark can remain from the case before. Default services
        // will do, because the marks follow from the lesson handed to Init.
        StudentDetailLessonViewModel row(StudentServices{}, StudentDetailServices{});
        row.Init(Course{}, lesson);
        EXPECT_EQ(row.AttendanceMarks(), example.marks)
            << AttendanceStatusExtensions::GetDBId(example.status).toStdString() << " "
            << example.homeworkMissing << example.materialMissing;
    }
}

// Changes an icon and the attendance switch first with the status in the store and then after it
// was deleted. A refused change has to return false, go back to the last stored value and be
// reported. Renaming behaves differently: it throws to the caller.
TEST_F(StudentDetailLessons, AReusableRemarkChangeTheStoreRefusesIsTakenBackAndReported)
{
    const RemarkStatus talking = Status(u"Talking"_s, u"talking"_s);
    StudentDetailRemarkStatusViewModel entry(RemarkServices());
    entry.Init(*Stored(talking.id));
    // Has to exist before the first change. That it is still empty after the two accepted changes
    // shows that successful ones are not reported.
    RecordingReporter reporter;
    int announced = 0;
    QObject::connect(&entry, &StudentDetailRemarkStatusViewModel::remarkStatusChanged, [&] { ++announced; });

    // Stored when the store takes it.
    const int star = entry.IconPaths().indexOf(attendances.GetRemarkStatusIconText(u"star"_s));
    ASSERT_GE(star, 0);
    EXPECT_TRUE(WaitFor(entry.ChangeIcon(star)));
    EXPECT_EQ(Stored(talking.id)->icon, u"star"_s);
    EXPECT_TRUE(WaitFor(entry.ChangeShowInAttendance(false)));
    EXPECT_FALSE(Stored(talking.id)->showInAttendance);
    EXPECT_TRUE(reporter.failures.isEmpty());

    // Deleted meanwhile on another page: every change fails.
    WaitFor(home.commands->DeleteRemarkStatus(talking.id));
    const int check = entry.IconPaths().indexOf(attendances.GetRemarkStatusIconText(u"check"_s));
    announced = 0;
    EXPECT_FALSE(WaitFor(entry.ChangeIcon(check)));
    // Back to the star, the last icon that was stored, and not to the one the status had when the
    // entry was made.
    EXPECT_EQ(entry.SelectedIconIndex(), star);
    EXPECT_EQ(announced, 2) << "shown, then taken back";
    // Follows the same path for the switch: the stored value was false, so the refused true must
    // be taken back to false. With the icon this makes two reported failures.
    EXPECT_FALSE(WaitFor(entry.ChangeShowInAttendance(true)));
    EXPECT_FALSE(entry.ShowInAttendance());
    ASSERT_EQ(reporter.failures.size(), 2);
    EXPECT_TRUE(reporter.failures.at(0).startsWith(u"The remark could not be saved: "_s));

    dialogs.texts = {InputTextResult{1, u"Chatting"_s}};
    EXPECT_THROW(WaitFor(entry.Rename()), std::exception);
    EXPECT_EQ(entry.Title(), u"Talking"_s) << "a refused title is not shown";
}

// The student is in Art and Biology, and the page is opened on Biology. After a lesson page has
// changed his attendance there, coming back must show the new numbers and must not fall back to
// Art, the first of his courses.
TEST_F(StudentDetailLessons, BackOnTopThePaneShowsWhatALessonPageChangedInTheSameCourse)
{
    const Course art = NewCourse(u"Art"_s);
    const Course biology = NewCourse(u"Biology"_s);
    const Student student = NewStudent(art);
    WaitFor(home.commands->AddStudentsToCourse(biology.id, QList<int>{student.id}));
    const Appointment lesson =
        Lesson(biology, DateTime(2026, 3, 2), TimeSpan::FromHours(8), TimeSpan::FromHours(9), u"Cells"_s);
    StudentsMasterDetailViewModel list(
        Services(), StudentsMasterDetailViewModel::Editing{&dialogs, &home.messenger, {}, DetailServices()});
    StudentsMasterDetailPage page(list, home.messenger);
    // The argument is the course id and the student id, joined by three underscores, so the page
    // opens on this student with Biology shown.
    WaitFor(page.Init(u"%1___%2"_s.arg(biology.id).arg(student.id)));
    list.SetSelectedFilterIndex(0);
    // Asks the list each time and does not keep a pointer, because the page may replace the pane,
    // and its terms with it, when it comes back on top.
    const auto term = [&list] {
        auto* detail = qobject_cast<StudentDetailViewModel*>(list.Detail());
        return detail != nullptr && !detail->Terms().isEmpty() ? detail->Terms().at(0) : nullptr;
    };
    ASSERT_NE(term(), nullptr);
    ASSERT_EQ(term()->Course().id, biology.id);
    EXPECT_EQ(term()->AttendanceSum()->LateCount(), 0);
    EXPECT_TRUE(term()->Lessons()->Lessons().isEmpty());

    // The lesson page opened from the pane marks the student late.
    Attend(lesson, *home.data->GetCourseMembership(biology.id, student.id), AttendanceStatusEnum::Late);
    // Stands for the return from the lesson page. The attendance was written to the store
    // directly, so the pane has to read the term again to show the late mark.
    WaitFor(page.Reinit());
    ASSERT_NE(term(), nullptr);
    EXPECT_EQ(term()->Course().id, biology.id) << "still the course it showed";
    EXPECT_EQ(term()->AttendanceSum()->LateCount(), 1);
    EXPECT_EQ(term()->Lessons()->Lessons().size(), 1);
}

// The demo school's graded course, with the grading caches and the calculation of the program.
class StudentDetailGrades : public ::testing::Test
{
protected:
    // The student's pane as a page opened on him shows it.
    StudentDetailServices GradesServices()
    {
        // Sets just what the grades need. The dialogs, the messenger and the attendances keep
        // their defaults, as the tests of this fixture do not edit remarks or memberships.
        StudentDetailServices detail;
        detail.gradingData = &gradingData;
        // Called by the pane when it needs the grades of a term. It hands out the caches and the
        // calculation of the fixture, so panes opened one after another share them, as the pages
        // of the program do.
        detail.createGrades = [this](QObject* parent) {
            GradingServices grading{*home.data,    *home.commands,  home.dialogs,  home.outside,
                                    home.settings, home.navigation, home.messenger};
            grading.gradingData = &gradingData;
            grading.gradeCalculation = &calculation;
            return new StudentDetailGradesViewModel(grading, parent);
        };
        return detail;
    }
    std::unique_ptr<StudentDetailViewModel> Open(const Student& student)
    {
        auto pane = std::make_unique<StudentDetailViewModel>(
            StudentServices{home.data.get(), home.commands.get(), &home.settings}, GradesServices(), student);
        pane->Init(*memberships.GetStudentCourse(student));
        return pane;
    }
    // Opens one student after another until a pane has more than two grade rows, that is the final
    // grade and at least two categories. Through the pointer the caller can also learn which
    // student it was. Without a match the test is marked as failed and null comes back, so callers
    // check the result before using it.
    std::unique_ptr<StudentDetailViewModel> GradedDetail(Student* shown = nullptr)
    {
        for (const Course& course : home.data->GetCourses(false, false)) {
            for (const Student& student : home.data->GetStudents(course.id)) {
                auto pane = Open(student);
                if (!pane->Terms().isEmpty() && pane->Terms().at(0)->GradeRows().size() > 2) {
                    if (shown != nullptr) {
                        *shown = student;
                    }
                    return pane;
                }
            }
        }
        ADD_FAILURE() << "the demo school has no graded student";
        return nullptr;
    }
    static QStringList Shown(StudentDetailTermViewModel& term)
    {
        QStringList rows;
        for (const StudentDetailGradeRowViewModel* row : term.GradeRows()) {
            // One dash for each level before the name, so a category below the final grade reads
            // "-Homework" and a grade inside it "--Essay". Comparing these lists covers order,
            // depth and which rows are open.
            rows << u"%1%2"_s.arg(QString(row->Level(), u'-'), row->Grade()->DisplayName());
        }
        return rows;
    }

    StudentImageStore imageStore;
    // Built with false here, where the other fixture uses true: these tests do not create a course
    // but look for a graded one that is already there.
    test::HomeShell home{false, imageStore};
    CourseDataService courses{*home.data};
    CourseMembershipDataService memberships{*home.data, courses};
    // Shared by all panes of a test. A change to the grades must therefore get past what has
    // already been read, which the tests below depend on.
    GradingDataService gradingData{*home.data};
    GradeCalculationService calculation{home.settings};
};

TEST_F(StudentDetailGrades, OpensCategoriesOfCategoriesAndTogglesEachLevel)
{
    const auto detail = GradedDetail();
    ASSERT_NE(detail, nullptr);
    StudentDetailTermViewModel* term = detail->Terms().at(0);
    // A copy of the row list, so its size can still be compared after rows have been opened and
    // closed.
    const QList<StudentDetailGradeRowViewModel*> rows = term->GradeRows();
    ASSERT_TRUE(rows.at(0)->IsExpanded()) << "the final grade's children are categories";
    EXPECT_EQ(rows.at(0)->Level(), 0);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i)->Level(), 1) << "categories of grades stay closed";
    }
    const QStringList first = Shown(*term);

    // Opening a category shows its grades below it; closing the final grade leaves it alone.
    StudentDetailGradeRowViewModel* category = rows.at(1);
    ASSERT_TRUE(category->HasChildren());
    // The number of rows that opening must add. With three rows at first and four grades in the
    // category, the list has to grow to seven, shrink to one when the final grade is closed, and
    // return to seven.
    const int grades = static_cast<int>(category->Grade()->Grades().size());
    category->toggle();
    EXPECT_EQ(term->GradeRows().size(), rows.size() + grades);
    // The grades follow directly below their category at row 1, one level deeper.
    EXPECT_EQ(term->GradeRows().at(2)->Level(), 2);
    // Closing the final grade hides everything below it but must not forget that the category was
    // open. Opening it again brings back the grades too.
    term->toggleExpanded(term->GradeRows().at(0));
    EXPECT_EQ(Shown(*term), QStringList{first.at(0)});
    term->toggleExpanded(term->GradeRows().at(0));
    EXPECT_EQ(term->GradeRows().size(), rows.size() + grades) << "the opened category stays open";
}

// The list makes the pane anew for the same student after an edit (a page above changed grades, a
// grade was deleted): the categories the teacher had opened and closed were forgotten, and the
// pane opened as at first. Each student's pane keeps its own.
TEST_F(StudentDetailGrades, ThePaneMadeAnewForTheSameStudentKeepsTheOpenedCategories)
{
    Student student;
    // The pane made here is dropped at once; the call only serves to find a student with enough
    // grades.
    ASSERT_NE(GradedDetail(&student), nullptr);
    StudentDetailServices detail = GradesServices();
    // Added for this test, because the list itself has to find the course of each student whose
    // pane it makes.
    detail.memberships = &memberships;
    StudentsMasterDetailViewModel list(StudentServices{home.data.get(), home.commands.get(), &home.settings},
                                       StudentsMasterDetailViewModel::Editing{nullptr, nullptr, {}, detail});
    WaitFor(list.LoadItems());
    // Selects the student's row, which makes the list show his pane, and returns the first term of
    // it. The result is null if there is no pane or no term. It has to be called again after each
    // change, as an earlier pointer may belong to a pane that was replaced.
    const auto select = [&list](int studentId) {
        for (QObject* row : list.FilteredItems()->Rows()) {
            if (qobject_cast<StudentViewModel*>(row)->Id() == studentId) {
                list.SetSelectedItem(row);
            }
        }
        auto* pane = qobject_cast<StudentDetailViewModel*>(list.Detail());
        return pane != nullptr && !pane->Terms().isEmpty() ? pane->Terms().at(0) : nullptr;
    };
    StudentDetailTermViewModel* term = select(student.id);
    ASSERT_NE(term, nullptr);
    ASSERT_GT(term->GradeRows().size(), 2);
    const QStringList first = Shown(*term);
    // The teacher opens the first category.
    term->toggleExpanded(term->GradeRows().at(1));
    const QStringList opened = Shown(*term);
    ASSERT_GT(opened.size(), first.size());

    // Makes the pane anew for the same student. The row opened above is part of the old pane, so
    // the opened state has to be kept outside it.
    list.RefreshDetail();
    term = select(student.id);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(Shown(*term), opened) << "the pane made anew";

    // Looks for another student with grades and checks that his first category is closed. The
    // opened state is kept for each student, so one student's choice must not show in the pane of
    // another. One such student is enough, and the loop ends there.
    for (QObject* row : list.FilteredItems()->Rows()) {
        const int id = qobject_cast<StudentViewModel*>(row)->Id();
        if (id != student.id) {
            StudentDetailTermViewModel* other = select(id);
            if (other != nullptr && other->GradeRows().size() > 1) {
                EXPECT_FALSE(other->GradeRows().at(1)->IsExpanded()) << "another student's pane";
                break;
            }
        }
    }
    // After the visit to other panes the first student must still have his category open.
    term = select(student.id);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(Shown(*term), opened) << "back on the student";
}

// The course pages add a category, change a weight and grade a lesson; the student's grades opened
// afterwards show all three, as the course's grid does.
TEST_F(StudentDetailGrades, WhatTheCoursePagesChangeReachesTheStudentsGrades)
{
    Student student;
    // This pane has to stay alive to the end of the test, because the final score of before is
    // read from it for the last comparison.
    const auto before = GradedDetail(&student);
    ASSERT_NE(before, nullptr);
    StudentDetailTermViewModel* term = before->Terms().at(0);
    const Course course = term->Course();
    StudentDetailGradeViewModel* finalScore = term->GradeRows().at(0)->Grade();
    StudentDetailGradeViewModel* firstCategory = term->GradeRows().at(1)->Grade();
    // Four more than now, so the weight is sure to differ from the stored one whatever that is.
    const int weight = firstCategory->Node().Criteria.weight + 4;
    const GradingCriteria root = finalScore->Node().Criteria;
    const GradingCriteria category = firstCategory->Node().Criteria;
    const CourseMembership membership = *home.data->GetCourseMembership(course.id, student.id);

    const auto added = WaitFor(home.commands->AddGradingCategory(course.id, root.id, u"Homework"_s, {}, 9));
    ASSERT_TRUE(added);
    // The command takes all fields of the category. Title, description, parent and grading system
    // are passed on as they are, so the weight is the one change.
    ASSERT_TRUE(WaitFor(home.commands->EditGradingCategory(
        category.id, category.title, category.description, root.id,
        GradingSystemExtensions::GetGradingSystem(category.gradingsystemFK), weight)));
    const auto item = WaitFor(
        home.commands->AddNewGradeAtDate(added->id, u"Essay"_s, course.id, DateTime(2026, 3, 2), -1, -1, 1));
    ASSERT_TRUE(item);
    // The last position among the display values of the final grade's system: with ten values this
    // is 9. Taken from the system, it is a valid index whichever one the course uses.
    const int best = static_cast<int>(GradingSystemExtensions::GetDisplayValues(
                                          GradingSystemExtensions::GetGradingSystem(root.gradingsystemFK))
                                          .size() -
                                      1);
    ASSERT_TRUE(WaitFor(home.commands->ChangeGrade(item->id, -1, membership.id, -1, -1, best, QString())));

    // Opened only after the three changes, with the same caches that served the first pane. Stale
    // entries in them would show here as a missing category or an old weight.
    const auto after = Open(student);
    ASSERT_FALSE(after->Terms().isEmpty());
    StudentDetailTermViewModel* shown = after->Terms().at(0);
    ASSERT_EQ(shown->Course().id, course.id);
    StudentDetailGradeViewModel* homework = nullptr;
    StudentDetailGradeViewModel* changed = nullptr;
    // The categories are found by the id of their criteria and not by position, as a new category
    // may change the order.
    for (StudentDetailGradeViewModel* grade : shown->Grades()->Grades().at(0)->Grades()) {
        if (grade->Node().Criteria.id == added->id) {
            homework = grade;
        }
        if (grade->Node().Criteria.id == category.id) {
            changed = grade;
        }
    }
    ASSERT_NE(homework, nullptr) << "the new category";
    ASSERT_EQ(homework->Grades().size(), 1);
    EXPECT_EQ(homework->Grades().at(0)->DisplayName(), u"Essay"_s) << "the graded lesson";
    EXPECT_EQ(homework->DisplayWeight(), u"9"_s);
    // A dash would mean that no grade was calculated. The single essay has to be enough to give
    // the new category a grade.
    EXPECT_NE(homework->DisplayGrade(), u"-"_s);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->DisplayWeight(), QString::number(weight)) << "the new weight";
    EXPECT_NE(shown->Grades()->Grades().at(0)->DisplayExactGrade(), finalScore->DisplayExactGrade())
        << "a final score of the new grades";
}

// Choosing the mode that is already loaded must neither announce anything nor rebuild the rows.
// Another mode builds the tree anew, announces it once and remembers which mode it was calculated
// with.
TEST_F(StudentDetailGrades, AnotherCalculationModeReadsTheGradesAgainTheSameOneDoesNot)
{
    const auto detail = GradedDetail();
    ASSERT_NE(detail, nullptr);
    StudentDetailTermViewModel* term = detail->Terms().at(0);
    int announced = 0;
    QObject::connect(term, &StudentDetailTermViewModel::gradeRowsChanged, [&] { ++announced; });
    const QList<StudentDetailGradeRowViewModel*> before = term->GradeRows();

    term->gradeCalculationChosen();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(term->GradeRows(), before);

    // Switches between 0 and 1, so the new mode differs from the current one whatever the settings
    // started with.
    home.settings.SetGradeCalculationBehavior(home.settings.GradeCalculationBehavior() == 0 ? 1 : 0);
    term->gradeCalculationChosen();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(term->Grades()->LoadedGradeCalculationBehavior(), home.settings.GradeCalculationBehavior());
    EXPECT_NE(term->GradeRows().at(0)->Grade(), before.at(0)->Grade()) << "a tree built anew";
    EXPECT_TRUE(term->GradesError().isEmpty());

    // Rounded to tenths, the categories below the final score are calculated again, not served
    // as calculated before.
    home.settings.SetGradeCalculationBehavior(2);
    term->gradeCalculationChosen();
    int calculated = 0;
    for (const StudentDetailGradeRowViewModel* row : term->GradeRows()) {
        const QString exact = row->Grade()->DisplayExactGrade();
        if (row->Level() == 1 && row->Grade()->IsCategory() && !exact.isEmpty()) {
            // One digit after the point leaves two characters counted from the point on: "2.3" has
            // 3 characters with the point at 1, and 3 - 1 is 2. A value kept from the mode before,
            // such as "2.33", would give 3.
            EXPECT_EQ(exact.size() - exact.indexOf(u'.'), 2) << exact.toStdString();
            ++calculated;
        }
    }
    // Makes sure the loop has really checked a category, as it passes over other rows and over
    // categories without a grade.
    EXPECT_GT(calculated, 0);
}

} // namespace
} // namespace vellora::test
