/*
 * Checks how a student's grade is picked, typed as points and removed, and what the store holds
 * afterwards. The tests build the view model of one student's grade over the fixture's store, act
 * on its chooser or its commands, and then read the record back or build a second view model from
 * it. Fake dialogs stay open until a test finishes them, so the order of closing, answering and
 * running posted events is part of what is tested. Grades are stored as steps that rise with
 * quality: on the six-step scale 5 is shown as "1" and 3 as "3".
 */
#include "gradingfixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/grading/choosegradeviewmodels.h"

#include <QPointer>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

TEST(ChooseGradeColumns, FollowTheScale)
{
    const struct
    {
        GradingSystemEnum system;
        int columns;
    } cases[] = {
        {GradingSystemEnum::Germany1To6, 3},           {GradingSystemEnum::Germany15Points, 3},
        {GradingSystemEnum::GermanyTertiary, 6},       {GradingSystemEnum::Percent, 5},
        {GradingSystemEnum::Austria1vTo5gTendency, 5}, {GradingSystemEnum::Switzerland6To1, 4},
    };
    for (const auto& c : cases) {
        // The number of the grading system is printed so that a failing row can be told from the
        // others.
        EXPECT_EQ(ChooseGradeViewModel::ColumnsOf(c.system), c.columns) << static_cast<int>(c.system);
    }
}

// One student of "Math 2b" with one graded item of the Tests category.
class ChooseGradeTest : public GradingStoreTest
{
protected:
    // Course and student must exist before the enrolment, and its membership is the key, together
    // with the item, under which the tests look up the record.
    void SetUp() override
    {
        GradingStoreTest::SetUp();
        course = AddGradedCourse(u"Math 2b"_s);
        item = AddItem(course, u"Tests"_s, u"Vocabulary"_s);
        student = AddStudent(u"Anna"_s, u"Berg"_s);
        membership = Enrol(course, student);
    }

    // Builds a fresh view model from what the store holds now. A second call after SetGrade
    // therefore shows the stored grade and not the state of the first view model. Without
    // arguments it stands for the fixture's item without a lesson.
    std::unique_ptr<StudentInCourseAppointmentGradeViewModel>
    Grade(std::optional<Attendance> attendance = {}, std::optional<GradingCriteria> graded = {})
    {
        auto grade = std::make_unique<StudentInCourseAppointmentGradeViewModel>(Grading());
        const GradingCriteria criteria = graded.value_or(item);
        std::optional<Appointment> lesson;
        // The lesson is found through the attendance's appointmentFK and not through its own id,
        // so this also works for an attendance that is not stored yet.
        if (attendance) {
            lesson = data->GetAppointment(attendance->appointmentFK);
        }
        grade->Init(course, lesson, student, attendance, criteria,
                    data->GetGradingRecord(criteria, membership), membership);
        return grade;
    }

    Course course;
    GradingCriteria item;
    Student student;
    CourseMembership membership;
};

TEST_F(ChooseGradeTest, ListsTheGradesBestFirstWithTheCurrentOneInTheCourseColour)
{
    const auto grade = Grade();
    EXPECT_EQ(grade->DisplayGrade(), u"-"_s);
    ChooseGradeViewModel* chooser = grade->ChooseGrade();
    // Six grades and the entry for no grade. That last entry is the selected one, as the student
    // has no grade yet.
    ASSERT_EQ(chooser->PossibleGrades().size(), 7);
    EXPECT_EQ(chooser->PossibleGrades().first()->DisplayGrade(), u"1"_s);
    EXPECT_EQ(chooser->PossibleGrades().last()->DisplayGrade(), u"-"_s);
    EXPECT_TRUE(chooser->PossibleGrades().last()->IsSelected());
    EXPECT_EQ(chooser->Columns(), 3);

    // 5 is the best step of the scale, so the first entry, shown as "1", must be the selected one
    // afterwards.
    Await(grade->SetGrade(5));
    const auto again = Grade();
    ChooseGradeViewModel* best = again->ChooseGrade();
    EXPECT_TRUE(best->PossibleGrades().first()->IsSelected());
    // The colour marks the selection: the current grade has the course's colour, its neighbour a
    // different one.
    EXPECT_EQ(best->PossibleGrades().first()->GradeColor(), u"#FF336699"_s);
    EXPECT_EQ(best->PossibleGrades().at(1)->GradeColor(), u"#FF5C5B58"_s);
}

TEST_F(ChooseGradeTest, TheChooserTellsHowItEnded)
{
    const auto grade = Grade();
    // Collects across all four cases; just the first one sets a grade, so a single GradeChanged is
    // expected at the end.
    QList<int> kinds;
    QObject listener;
    messenger.Register<StudentGradeChangedMessage>(
        &listener, [&](const StudentGradeChangedMessage& m) { kinds << m.Kind; });
    // The result tells the caller how to go on: 3 after a grade was picked, 2 for the previous
    // student, 1 for the next, 0 when the chooser was simply closed.
    const struct
    {
        const char* name;
        std::function<void(StudentInCourseAppointmentGradeViewModel&)> act;
        int result;
    } cases[] = {
        {"a grade", [](auto& g) { g.ChooseGrade()->PossibleGrades().at(2)->ChooseGradeCommand()->execute(); },
         3},
        {"previous", [](auto& g) { g.GradePreviousStudentCommand()->execute(); }, 2},
        {"next", [](auto& g) { g.GradeNextStudentCommand()->execute(); }, 1},
        {"closed", [this](auto&) { dialogs.Finish(2); }, 0},
    };
    for (const auto& c : cases) {
        // One view model serves all cases, so the result of the case before must be cleared first.
        grade->SetChooseGradeResult(0);
        grade->SetAllowNavigation(true);
        std::optional<int> result;
        // The lambda has a name and stays in scope because a coroutine reaches its captures
        // through the lambda object, which must live until the coroutine has ended. A QCoro task
        // starts running at once, so the chooser is already shown when run() returns.
        auto run = [&]() -> QCoro::Task<void> { result = co_await grade->ExecuteChooseGradeCommandAsync(); };
        auto task = run();
        ASSERT_EQ(dialogs.shown.back().templateName, u"ChooseGradeTemplate"_s) << c.name;
        // A second opening while one is open shows nothing.
        const std::size_t shown = dialogs.shown.size();
        grade->ChooseGradeCommand()->execute();
        EXPECT_EQ(dialogs.shown.size(), shown);
        c.act(*grade);
        // Runs the event loop until the result arrives, at most 50 rounds. If a chooser is still
        // open in round 10, it is closed as a user would do it, which must not change the result
        // the case has set.
        for (int i = 0; i < 50 && !result; ++i) {
            QCoreApplication::processEvents();
            if (!result && dialogs.openDialogs > 0 && i == 10) {
                dialogs.Finish(2);
            }
        }
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.result) << c.name;
    }
    EXPECT_EQ(kinds, QList<int>{StudentGradeChangedMessage::GradeChanged});
    // The entry at index 2 is the third best of the steps 5, 4, 3, so the stored grade is 3.
    EXPECT_EQ(data->GetGradingRecord(item, membership)->grade, 3);
}

TEST_F(ChooseGradeTest, RemovingTheGradeDropsTheRecordSoTheNextGradeMakesANewOne)
{
    const auto grade = Grade();
    Await(grade->SetGrade(4));
    // The id is kept to tell a new record from the old one emptied and filled again.
    const int first = grade->Record()->id;
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(grade->RemoveGradeCommand()));
    EXPECT_FALSE(grade->Record().has_value());
    EXPECT_EQ(grade->DisplayGrade(), u"-"_s);
    // Without a record there is nothing to remove, so the command is off.
    EXPECT_FALSE(grade->RemoveGradeCommand()->canExecute());
    Await(grade->SetGrade(2));
    ASSERT_TRUE(grade->Record().has_value());
    EXPECT_NE(grade->Record()->id, first);
    EXPECT_EQ(data->GetGradingRecord(item, membership)->grade, 2);
}

// The removal closes the chooser before it asks, and the callers (the student's grades, the
// performance grid) free the grade's view model as soon as the chooser has closed: the teacher's
// "Delete", answered after that, was dropped with it, and the grade stayed in the course.
TEST_F(ChooseGradeTest, ARemovalConfirmedAfterTheCallerFreedTheGradeStillRemovesIt)
{
    struct Case
    {
        const char* name;
        int answer;
        bool removed;
    };
    const Case cases[] = {{"deleted", 1, true}, {"cancelled", 2, false}};
    for (const Case& c : cases) {
        auto grade = Grade();
        Await(grade->SetGrade(4));
        QList<int> kinds;
        QObject listener;
        messenger.Register<StudentGradeChangedMessage>(
            &listener, [&](const StudentGradeChangedMessage& m) { kinds << m.Kind; });
        // The question now stays open until Confirm is called, which leaves room to free the view
        // model in between.
        dialogs.confirmationsWait = true;
        // Ownership leaves the unique_ptr because the caller below frees the object with
        // deleteLater. The QPointer turns null when that has happened.
        QPointer<StudentInCourseAppointmentGradeViewModel> alive(grade.release());
        // As the callers do: the chooser shown, then the view model let go once it has closed.
        auto caller = [](StudentInCourseAppointmentGradeViewModel* shown) -> QCoro::Task<void> {
            co_await shown->ExecuteChooseGradeCommandAsync();
            shown->deleteLater();
        }(alive.data());
        alive->RemoveGradeCommand()->execute();
        ASSERT_EQ(dialogs.confirmations.size(), 1) << c.name;
        // Closing the chooser resumes the caller, which then asks for the deletion.
        dialogs.Finish(2);
        // Deferred deletions are sent explicitly, as processEvents alone does not carry them out
        // when no event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(alive.isNull()) << c.name;

        dialogs.Confirm(c.answer);
        // Waits until the record is gone, at most 50 rounds. In the cancelled case the record is
        // there from the start, so the loop ends at once.
        for (int i = 0; i < 50 && data->GetGradingRecord(item, membership).has_value() == c.removed; ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(data->GetGradingRecord(item, membership).has_value(), !c.removed) << c.name;
        EXPECT_EQ(kinds.contains(StudentGradeChangedMessage::GradeDeleted), c.removed) << c.name;
        dialogs.confirmationsWait = false;
        dialogs.confirmations.clear();
        if (!c.removed) {
            // The grade that was kept is taken out directly, so the store ends without a record,
            // as it does after a removal.
            Await(commands->DeleteGrade(data->GetGradingRecord(item, membership)->id));
        }
    }
}

TEST_F(ChooseGradeTest, AnAttendanceNotStoredYetIsMadeByTheStore)
{
    const Attendance stored = Attend(course, membership, AttendanceStatusEnum::Excused);
    Attendance unsaved = stored;
    // An id of 0 marks an attendance the store does not know yet; course, lesson and status stay
    // those of the stored one.
    unsaved.id = 0;
    const auto grade = Grade(unsaved);
    EXPECT_TRUE(grade->IsExcused());
    EXPECT_FALSE(grade->IsMissing());
    Await(grade->SetGrade(3));
    ASSERT_TRUE(grade->Record().has_value());
    // An empty reference and a reference to 0 both fail here: the record must point to a real
    // attendance.
    EXPECT_NE(grade->Record()->attendanceFK.value_or(0), 0);
}

TEST_F(ChooseGradeTest, PointsStayWithinTheMaximumAndTextThatIsNoNumberIsRefused)
{
    const GradingKey key = *Await(commands->AddGradingKey(
        course.id, u"de_eins_bis_sechs"_s, u"Key"_s, u"17;14;11;8;4;0"_s, 20, false, GradingKeyType::Points));
    const GradingCriteria pointsItem = *Await(commands->AddNewGradeAtDate(
        Node(course, u"Tests"_s).id, u"Quiz"_s, course.id, DateTime(2026, 10, 2), key.id, 20, 1));
    const auto grade = Grade(std::nullopt, pointsItem);
    ASSERT_TRUE(grade->UseGradingKey());
    ChoosePointsViewModel* points = grade->ChoosePoints();
    ASSERT_NE(points, nullptr);
    // The rows build on each other. 25 and -1 are brought to the nearer end of 0 to 20 and stay
    // valid; "twelve" is refused, so the 12.5 of the row before is kept and accepting is off.
    const struct
    {
        QString text;
        float kept;
        bool valid;
    } cases[] = {
        {u"25"_s, 20, true}, {u"-1"_s, 0, true}, {u"12.5"_s, 12.5F, true}, {u"twelve"_s, 12.5F, false}};
    for (const auto& c : cases) {
        points->SetPointsText(c.text);
        EXPECT_EQ(points->Points(), c.kept) << c.text.toStdString();
        EXPECT_EQ(points->AcceptPointChangeCommand()->canExecute(), c.valid) << c.text.toStdString();
    }
    // A valid number turns the command on again after the refused text.
    points->SetPointsText(u"15"_s);
    ASSERT_TRUE(Run(points->AcceptPointChangeCommand()));
    const std::optional<GradingRecord> record = data->GetGradingRecord(pointsItem, membership);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Points, 15.0F);
    // 15 points miss the first limit of 17 and reach the second of 14, which gives "2".
    EXPECT_EQ(grade->DisplayGrade(), u"2"_s);
}

} // namespace
} // namespace vellora::test
