/*
 * Drives the seating plan editor from loading through tapping and dragging to saving, with real
 * storage behind it. SetUp enrols three students, Loaded() opens an editor on their course, and
 * the tests then call its selection, seat and save methods. Results are read from two sides: the
 * editor's lists and seat model, and the entry texts that StoredPlan() fetches from the data. The
 * fixture's outside, pages and store objects supply answers and record calls, so a box answer or a
 * failure must be set before the save that meets it.
 */
#include "lessonfixture.h"

#include "contracts/modelfactory.h"
#include "models/seat.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Three members of a course; the editor over the real store and command service.
class EditSeatingPlan : public LessonTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called here,
        // before its course, data and messenger are used.
        LessonTest::SetUp();
        // Added out of order: the editor lists them by last name.
        carla = AddStudent(u"Carla"_s, u"Diaz"_s);
        anna = AddStudent(u"Anna"_s, u"Berg"_s);
        ben = AddStudent(u"Ben"_s, u"Corte"_s);
        carlaIn = Enrol(course, carla);
        annaIn = Enrol(course, anna);
        benIn = Enrol(course, ben);
        // The recipient is only the key under which the subscription is registered and later
        // removed; the counting happens in the lambda through this.
        messenger.Register<SeatingPlanUpdatedMessage>(
            &recipient, [this](const SeatingPlanUpdatedMessage&) { ++updates; });
    }

    // Ends the subscription while the recipient and the counter still exist. Members of this class
    // are destroyed before those of the base, which include the messenger.
    void TearDown() override { messenger.UnregisterAll(&recipient); }

    // Builds an editor with no course yet, for tests that go through Init themselves. It works on
    // objects of the fixture, so it has to be destroyed before the fixture; the tests keep it in a
    // local variable.
    std::unique_ptr<EditSeatingPlanViewModel> MakeEditor()
    {
        StudentServices students;
        students.data = data.get();
        students.commands = commands.get();
        students.settings = &settings;
        return std::make_unique<EditSeatingPlanViewModel>(EditSeatingPlanServices{
            *data, *commands, models, settings, pages, outside, messenger, students, &logger});
    }

    // Sets the course before loading and waits for the load to finish, so callers see complete
    // lists. This path does not go through Init and its parameter checks.
    std::unique_ptr<EditSeatingPlanViewModel> Loaded()
    {
        auto editor = MakeEditor();
        editor->SetCourse(course);
        WaitFor(editor->Load());
        return editor;
    }

    // Column and row are optional so that a test can store a seat that lacks one of them. The seat
    // refers to the membership and not to the student.
    static Seat SeatOf(const CourseMembership& membership, std::optional<int> column, std::optional<int> row)
    {
        Seat seat;
        seat.courseMembershipFK = membership.id;
        seat.column = column;
        seat.row = row;
        return seat;
    }

    // The stored plan's entries as their texts, in entry order.
    QStringList StoredPlan()
    {
        QStringList texts;
        // A course without a plan and a plan without entries both give an empty list. An entry
        // without a remark still adds an empty text, so the size is the number of entries.
        const std::optional<Checklist> plan = data->GetSeatingPlanCheckklist(course);
        if (plan) {
            for (const ChecklistEntry& entry : data->GetChecklistEntries(*plan)) {
                texts << entry.remark.value_or(QString());
            }
        }
        return texts;
    }

    static QStringList Names(const QList<StudentInCourseViewModel*>& students)
    {
        QStringList names;
        for (const StudentInCourseViewModel* s : students) {
            names << s->FirstName();
        }
        return names;
    }

    // Returns null when no student has the name. Most callers dereference the result at once, so
    // the name must belong to a current member of the course.
    static StudentInCourseViewModel* Named(const EditSeatingPlanViewModel& editor, const QString& firstName)
    {
        for (StudentInCourseViewModel* s : editor.Students()) {
            if (s->FirstName() == firstName) {
                return s;
            }
        }
        return nullptr;
    }

    // Taps the student in the strip, then the seat.
    static void Place(EditSeatingPlanViewModel& editor, const QString& firstName, int column, int row)
    {
        editor.SetSelectedUnseatedStudent(Named(editor, firstName));
        editor.seatAction(column, row);
    }

    // An empty text stands for a free seat, which lets a test compare names without a null check.
    static QString On(const EditSeatingPlanViewModel& editor, int column, int row)
    {
        const StudentInCourseViewModel* s = editor.Seats()->At(column, row);
        return s != nullptr ? s->FirstName() : QString();
    }

    ModelFactory models;
    QObject recipient;
    // GoogleTest builds a new fixture for each test, so the count starts at zero every time.
    int updates = 0;
    Student anna;
    Student ben;
    Student carla;
    // The ids of these memberships, not those of the students, identify who sits where in the
    // stored texts.
    CourseMembership annaIn;
    CourseMembership benIn;
    CourseMembership carlaIn;
};

TEST_F(EditSeatingPlan, WithoutAStoredPlanEveryoneWaitsInTheStrip)
{
    auto editor = Loaded();
    // The model testers check the rules of Qt's item models now and on later changes. Declared
    // after the editor, they are destroyed before the models they watch.
    QAbstractItemModelTester strip(editor->UnseatedStudents());
    QAbstractItemModelTester seats(editor->Seats());
    EXPECT_EQ(Names(editor->Students()), (QStringList{u"Anna"_s, u"Ben"_s, u"Carla"_s}));
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), Names(editor->Students()));
    EXPECT_TRUE(editor->SeatedStudents().isEmpty());
    // Ten columns by ten rows, each numbered 0 to 9, with one model row for each seat.
    EXPECT_EQ(editor->Seats()->rowCount(), 100);
    EXPECT_EQ(editor->Subtitle(), u"Maths 7a"_s);
    EXPECT_EQ(editor->Title(), u"Edit seating plan"_s);
    for (const StudentInCourseViewModel* s : editor->Students()) {
        EXPECT_TRUE(s->IsUnseated());
        EXPECT_EQ(s->CourseModel.id, course.id);
    }
}

TEST_F(EditSeatingPlan, PlacingOnAnOccupiedSeatSendsTheOccupantToTheEndOfTheStrip)
{
    auto editor = Loaded();
    QAbstractItemModelTester strip(editor->UnseatedStudents());
    Place(*editor, u"Ben"_s, 3, 0);
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), (QStringList{u"Anna"_s, u"Carla"_s}));
    Place(*editor, u"Anna"_s, 3, 0);
    EXPECT_EQ(On(*editor, 3, 0), u"Anna"_s);
    // Ben returns behind Carla although his name sorts before hers: the strip is in name order
    // after loading, but a displaced student is appended.
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), (QStringList{u"Carla"_s, u"Ben"_s}));
    EXPECT_FALSE(Named(*editor, u"Ben"_s)->Seat().has_value());
    EXPECT_EQ(editor->SelectedUnseatedStudent(), nullptr);
    EXPECT_EQ(editor->SelectedSeatedStudent(), nullptr);
    for (const StudentInCourseViewModel* s : editor->Students()) {
        EXPECT_FALSE(s->IsSelected()) << s->FirstName().toStdString();
    }

    // One of three students is seated, so saving asks about the incomplete plan and needs this
    // answer to go on.
    outside.boxAnswer = MessagingResult::Yes;
    ASSERT_TRUE(WaitFor(editor->Save()));
    // Ben held the seat for a while but leaves no entry; only the final places are stored.
    EXPECT_EQ(StoredPlan(),
              (QStringList{uR"({"courseMembershipFK":%1,"column":3,"row":0,"id":0})"_s.arg(annaIn.id)}));
}

TEST_F(EditSeatingPlan, TapsSelectMoveAndExchangeSeatedStudents)
{
    auto editor = Loaded();
    Place(*editor, u"Anna"_s, 0, 0);
    Place(*editor, u"Ben"_s, 1, 0);

    // Nothing selected: an empty seat does nothing, an occupied one selects its student.
    editor->seatAction(5, 5);
    EXPECT_EQ(editor->SelectedSeatedStudent(), nullptr);
    editor->seatAction(0, 0);
    StudentInCourseViewModel* annaVm = Named(*editor, u"Anna"_s);
    EXPECT_EQ(editor->SelectedSeatedStudent(), annaVm);
    EXPECT_TRUE(annaVm->IsSelected());

    // The student's own seat changes nothing; Anna stays selected.
    editor->seatAction(0, 0);
    EXPECT_EQ(editor->SelectedSeatedStudent(), annaVm);
    EXPECT_TRUE(annaVm->IsSelected());
    EXPECT_EQ(On(*editor, 0, 0), u"Anna"_s);

    // Another occupied seat exchanges the two.
    editor->seatAction(1, 0);
    EXPECT_EQ(On(*editor, 0, 0), u"Ben"_s);
    EXPECT_EQ(On(*editor, 1, 0), u"Anna"_s);
    EXPECT_EQ(annaVm->Seat(), (StudentInCourseViewModel::SeatPosition{1, 0}));
    EXPECT_EQ(editor->SelectedSeatedStudent(), nullptr);

    // An empty seat takes the selected student and frees the old one.
    editor->seatAction(1, 0);
    editor->seatAction(9, 9);
    EXPECT_EQ(On(*editor, 9, 9), u"Anna"_s);
    EXPECT_EQ(On(*editor, 1, 0), QString());
    EXPECT_EQ(annaVm->Seat(), (StudentInCourseViewModel::SeatPosition{9, 9}));
    // Moving must not leave a second copy of Anna behind: she and Ben are still the only two
    // seated.
    EXPECT_EQ(editor->SeatedStudents().size(), 2);
}

TEST_F(EditSeatingPlan, SelectingAStripStudentKeepsRemoveOnTheSeatedOne)
{
    auto editor = Loaded();
    Place(*editor, u"Anna"_s, 2, 2);
    editor->seatAction(2, 2);
    StudentInCourseViewModel* annaVm = Named(*editor, u"Anna"_s);
    StudentInCourseViewModel* benVm = Named(*editor, u"Ben"_s);

    // The highlight passes to Ben while Anna stays the seated selection. The two selections are
    // separate, and Remove looks only at the seated one.
    editor->SetSelectedUnseatedStudent(benVm);
    EXPECT_EQ(editor->SelectedSeatedStudent(), annaVm) << "Remove stays shown";
    EXPECT_FALSE(annaVm->IsSelected());
    EXPECT_TRUE(benVm->IsSelected());

    editor->removeStudent();
    EXPECT_TRUE(annaVm->IsUnseated());
    EXPECT_EQ(On(*editor, 2, 2), QString());
    // Anna joins at the end, after Ben and Carla, just like a student displaced from a seat.
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), (QStringList{u"Ben"_s, u"Carla"_s, u"Anna"_s}));
    EXPECT_EQ(editor->SelectedSeatedStudent(), nullptr);
    EXPECT_EQ(editor->SelectedUnseatedStudent(), nullptr);

    // Without a seated selection Remove does nothing.
    editor->removeStudent();
    EXPECT_EQ(editor->UnseatedStudents()->rowCount(), 3);
}

TEST_F(EditSeatingPlan, ADragSelectsItsStudentAlone)
{
    auto editor = Loaded();
    Place(*editor, u"Anna"_s, 0, 0);
    StudentInCourseViewModel* annaVm = Named(*editor, u"Anna"_s);
    // Without the reset in beginDrag, Ben would still be the selected strip student, and the drop
    // on (4, 4) could place him instead of Anna.
    editor->SetSelectedUnseatedStudent(Named(*editor, u"Ben"_s));
    // Dragging Anna to an empty seat moves her; Ben, selected before, stays in the strip.
    editor->beginDrag(annaVm);
    editor->seatAction(4, 4);
    EXPECT_EQ(On(*editor, 4, 4), u"Anna"_s);
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), (QStringList{u"Ben"_s, u"Carla"_s}));
}

// One way of ending a save: how many students sit, what the user answers, which box title is
// expected and whether the plan is stored. An empty question means that no box may appear.
struct SaveCase
{
    const char* name;
    int seated;
    MessagingResult answer;
    const char* question;
    bool stored;
};

class SeatingPlanSave : public EditSeatingPlan, public ::testing::WithParamInterface<SaveCase>
{};

TEST_P(SeatingPlanSave, AsksForAnEmptyOrIncompletePlanAndStoresOnlyAfterYes)
{
    const SaveCase& c = GetParam();
    auto editor = Loaded();
    const QStringList order{u"Anna"_s, u"Ben"_s, u"Carla"_s};
    // Seats the first students side by side in row 0, so two seated means Anna at (0, 0) and Ben
    // at (1, 0). The count must not exceed the three names.
    for (int i = 0; i < c.seated; ++i) {
        Place(*editor, order.at(i), i, 0);
    }
    outside.boxAnswer = c.answer;
    // Clears what loading and enrolling recorded, so that the checks below count only what the
    // save does.
    outside.calls.clear();
    store->types.clear();
    // The command reports success even when the user declines; whether anything was stored shows
    // only in the checks below.
    ASSERT_TRUE(WaitFor(editor->SaveCommandGoBack()->ExecuteAsync()));

    const QString question = QString::fromUtf8(c.question);
    if (question.isEmpty()) {
        EXPECT_TRUE(outside.calls.isEmpty()) << outside.calls.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(outside.calls.size(), 1);
        // The separator after the title is part of the comparison, so the whole title has to match
        // and not just its beginning.
        EXPECT_TRUE(outside.calls.at(0).startsWith(u"Box "_s + question + u" | "_s))
            << outside.calls.at(0).toStdString();
    }
    // The stored event, the message to other pages and the step back belong together: after Yes or
    // a complete plan all three happen, otherwise none.
    EXPECT_EQ(store->types.count(u"SeatingPlanUpdated"_s), c.stored ? 1 : 0);
    EXPECT_EQ(updates, c.stored ? 1 : 0);
    EXPECT_EQ(pages.calls.contains(u"GoBack"_s), c.stored);
    if (c.stored) {
        EXPECT_EQ(StoredPlan().size(), c.seated);
    }
    // Answered or not, the students stay as placed.
    EXPECT_EQ(editor->SeatedStudents().size(), c.seated);
}

// Closing the box counts as No. The complete plan is paired with the answer No to show that it is
// stored without asking; an empty plan may be stored too, with zero entries.
INSTANTIATE_TEST_SUITE_P(
    Answers, SeatingPlanSave,
    ::testing::Values(SaveCase{"EmptyYes", 0, MessagingResult::Yes, "Empty seating plan", true},
                      SaveCase{"EmptyNo", 0, MessagingResult::No, "Empty seating plan", false},
                      SaveCase{"EmptyClosed", 0, MessagingResult::None, "Empty seating plan", false},
                      SaveCase{"IncompleteYes", 2, MessagingResult::Yes, "Seating plan incomplete", true},
                      SaveCase{"IncompleteNo", 2, MessagingResult::No, "Seating plan incomplete", false},
                      SaveCase{"IncompleteClosed", 1, MessagingResult::None, "Seating plan incomplete",
                               false},
                      SaveCase{"Complete", 3, MessagingResult::No, "", true}));

TEST_F(EditSeatingPlan, StoresSeatsInTheStudentOrderAndNothingOfDepartedMembers)
{
    // Ben twice (the first wins), Carla without a row, and a member who has left the course.
    const Student gone = AddStudent(u"Dora"_s, u"Eck"_s);
    const CourseMembership goneIn = Enrol(course, gone);
    // Written straight to the data, past the editor, because the editor would not produce such a
    // plan. Dora's seat is stored while she is still a member, and her membership is deleted
    // afterwards.
    data->UpdateSeatingPlan(course.id, {SeatOf(benIn, 4, 1), SeatOf(benIn, 5, 1),
                                        SeatOf(carlaIn, 2, std::nullopt), SeatOf(goneIn, 0, 0)});
    data->DeleteObject(goneIn);

    auto editor = Loaded();
    EXPECT_EQ(On(*editor, 4, 1), u"Ben"_s);
    EXPECT_EQ(On(*editor, 5, 1), QString());
    EXPECT_EQ(On(*editor, 0, 0), QString());
    EXPECT_TRUE(Named(*editor, u"Carla"_s)->IsUnseated());
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), (QStringList{u"Anna"_s, u"Carla"_s}));

    // Carla seated before Anna; the plan lists them as the students are ordered.
    Place(*editor, u"Carla"_s, 9, 0);
    Place(*editor, u"Anna"_s, 3, 0);
    // All three are seated by now, so no box answer is needed.
    ASSERT_TRUE(WaitFor(editor->Save()));
    // The save replaces the four old entries with three: Ben's second seat and Dora's seat are
    // gone, and column 9 comes last because Carla does, not because of its number.
    EXPECT_EQ(StoredPlan(),
              (QStringList{uR"({"courseMembershipFK":%1,"column":3,"row":0,"id":0})"_s.arg(annaIn.id),
                           uR"({"courseMembershipFK":%1,"column":4,"row":1,"id":0})"_s.arg(benIn.id),
                           uR"({"courseMembershipFK":%1,"column":9,"row":0,"id":0})"_s.arg(carlaIn.id)}));

    // Opened again, the editor shows what was stored.
    auto again = Loaded();
    EXPECT_EQ(On(*again, 3, 0), u"Anna"_s);
    EXPECT_EQ(On(*again, 9, 0), u"Carla"_s);
    EXPECT_TRUE(again->UnseatedStudents()->Students().isEmpty());
}

TEST_F(EditSeatingPlan, AStoredSeatOutsideTheGridSendsItsStudentToTheStrip)
{
    // Column 10 is one past the last column and row -1 one before the first, while (9, 9) is the
    // last valid corner. A seat with one bad coordinate is dropped, not moved to the nearest edge.
    data->UpdateSeatingPlan(course.id, {SeatOf(annaIn, 10, 0), SeatOf(benIn, 1, -1), SeatOf(carlaIn, 9, 9)});
    auto editor = Loaded();
    EXPECT_TRUE(Named(*editor, u"Anna"_s)->IsUnseated());
    EXPECT_TRUE(Named(*editor, u"Ben"_s)->IsUnseated());
    EXPECT_EQ(Names(editor->UnseatedStudents()->Students()), (QStringList{u"Anna"_s, u"Ben"_s}));
    EXPECT_EQ(On(*editor, 9, 9), u"Carla"_s);
}

TEST_F(EditSeatingPlan, AFailedSaveKeepsThePlacesAndShowsWhy)
{
    auto editor = Loaded();
    Place(*editor, u"Anna"_s, 0, 0);
    Place(*editor, u"Ben"_s, 1, 0);
    Place(*editor, u"Carla"_s, 2, 0);
    // Makes a single store operation fail. The second save below succeeds without resetting it.
    store->failNext = true;
    // The command still completes with true; the failure is reported through the error text, and
    // the page stays open.
    EXPECT_TRUE(WaitFor(editor->SaveCommandGoBack()->ExecuteAsync()));
    EXPECT_EQ(editor->ErrorText(), u"The seating plan could not be saved: database is locked"_s);
    EXPECT_EQ(editor->SeatedStudents().size(), 3);
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(pages.calls.contains(u"GoBack"_s));
    EXPECT_TRUE(StoredPlan().isEmpty());

    // The next try stores and clears the note.
    ASSERT_TRUE(WaitFor(editor->Save()));
    EXPECT_TRUE(editor->ErrorText().isEmpty());
    EXPECT_EQ(StoredPlan().size(), 3);
}

TEST_F(EditSeatingPlan, OpensOnlyForACourseWithStudents)
{
    auto editor = MakeEditor();
    // Three refusals follow: a parameter that is no id, an id without a course, and a course
    // without students. All throw Error.
    EXPECT_THROW(WaitFor(editor->Init(QVariant(u"Views.HomeView"_s))), Error);
    EXPECT_THROW(WaitFor(editor->Init(QVariant(course.id + 100))), Error);

    const Course empty = AddCourse(u"Empty"_s);
    EXPECT_THROW(WaitFor(editor->Init(QVariant(empty.id))), Error);
    // The list covers all three attempts, so this also shows that the first two refusals open no
    // box and only the missing students are explained to the user.
    EXPECT_EQ(
        outside.calls,
        (QStringList{u"Box Edit seating plan | To edit the seating plan yo first have to add students to "
                     u"this course."_s}));

    auto opened = MakeEditor();
    WaitFor(opened->Init(QVariant(course.id)));
    EXPECT_TRUE(opened->IsLoaded());
    EXPECT_EQ(opened->Students().size(), 3);
}

TEST_F(EditSeatingPlan, CancelLeavesWithoutStoringAndHelpExplainsTheTaps)
{
    auto editor = Loaded();
    // Gives Cancel an unsaved change to drop; the stored plan must still be empty at the end.
    Place(*editor, u"Anna"_s, 0, 0);
    ASSERT_TRUE(WaitFor(editor->ShowHelpCommand()->ExecuteAsync()));
    ASSERT_TRUE(WaitFor(editor->CancelSaveCommand()->ExecuteAsync()));
    // Help runs before Cancel, so its box is the first call. value(0) gives an empty text when
    // there was no call, which fails the check without a crash.
    EXPECT_TRUE(outside.calls.value(0).startsWith(u"Box Help | \"First touch the student and then seat. "_s));
    EXPECT_TRUE(pages.calls.contains(u"GoBack"_s));
    EXPECT_TRUE(StoredPlan().isEmpty());
}

} // namespace
} // namespace vellora::test
