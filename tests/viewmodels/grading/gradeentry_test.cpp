/*
 * Checks how a graded item is entered for a date and how an item at a lesson is shown and deleted.
 * The date tests fill a dialog with course, category and day, change its key, maximum and weight,
 * and follow each change to the error text and the save command; a save is then read back from the
 * store. The lesson test builds the view model of one item with different keys and deletes one
 * behind a confirmation. Messages caught on the fixture's messenger show what the rest of the
 * program would hear.
 */
#include "gradingfixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/grading/addgradeatdatedialogviewmodel.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/schedule/schedulemessages.h"

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// "Math 2b" with two students, a points key of 30 and a percent key of 50.
class GradeAtDateTest : public GradingStoreTest
{
protected:
    // The keys are made in the order "Thirty", "Anteil", which is not the order of their names, so
    // the list in the dialog can be seen to be sorted.
    void SetUp() override
    {
        GradingStoreTest::SetUp();
        course = AddGradedCourse(u"Math 2b"_s);
        Enrol(course, AddStudent(u"Anna"_s, u"Berg"_s));
        Enrol(course, AddStudent(u"Ben"_s, u"Cole"_s));
        Await(commands->AddGradingKey(course.id, u"de_eins_bis_sechs"_s, u"Thirty"_s, u"26;22;18;14;8;0"_s,
                                      30, false, GradingKeyType::Points));
        Await(commands->AddGradingKey(course.id, u"de_eins_bis_sechs"_s, u"Anteil"_s, u"85;70;55;40;20;0"_s,
                                      50, true, GradingKeyType::Points));
    }

    // Course and category are set before the keys are loaded, since the keys belong to the course.
    // The category also supplies the title for an item that gets none.
    std::unique_ptr<AddGradeAtDateDialogViewModel> Dialog(const Course& of)
    {
        auto dialog = std::make_unique<AddGradeAtDateDialogViewModel>(Grading());
        dialog->Course = of;
        dialog->ParentCategory = Node(of, u"Tests"_s);
        dialog->SetSelectedDate(DateTime(2026, 11, 3));
        dialog->LoadGradingKeys();
        return dialog;
    }

    Course course;
};

TEST_F(GradeAtDateTest, KeysComeByNameAfterTheNoKeyEntryAndBringTheirMaximum)
{
    const auto dialog = Dialog(course);
    QStringList names;
    for (const GradingKeySelectionViewModel* key : dialog->GradingKeys()) {
        names << key->DisplayName();
    }
    EXPECT_EQ(names, (QStringList{u"Enter grades directly"_s, u"Anteil"_s, u"Thirty"_s}));
    // The entry for no key comes first and is selected at the start, so a key is used just when it
    // is picked.
    EXPECT_EQ(dialog->SelectedGradingKeyIndex(), 0);

    // The steps run on one dialog, and each builds on the one before. A maximum of 0 can be saved
    // in step three because step two has selected no key; in step five the percent key is still
    // selected, so the same 0 is refused. Typing 40 in the last step repairs that.
    const struct
    {
        int keyIndex;     // -1: the maximum is typed
        int typedMaximum; // when typed
        int maxPoints;
        bool canSave;
    } steps[] = {
        {2, 0, 30, true},  // the points key brings 30
        {0, 0, 30, true},  // the no-key entry keeps it
        {-1, -5, 0, true}, // a negative maximum is 0
        {1, 0, 50, true},  // the percent key brings 50
        {-1, 0, 0, false}, // a key without maximum cannot be saved
        {-1, 40, 40, true},
    };
    for (const auto& step : steps) {
        // An index of 0 or more picks a key, which may bring its maximum; -1 leaves the key alone
        // and types the maximum.
        if (step.keyIndex >= 0) {
            dialog->SetSelectedGradingKeyIndex(step.keyIndex);
        } else {
            dialog->SetMaxPoints(step.typedMaximum);
        }
        EXPECT_EQ(dialog->MaxPoints(), step.maxPoints) << step.keyIndex << " " << step.typedMaximum;
        EXPECT_EQ(dialog->SaveNewGradeCommand()->canExecute(), step.canSave) << step.keyIndex;
        // The error text and the save command must agree: a text is shown exactly when saving is
        // off.
        EXPECT_EQ(dialog->ErrorText().isEmpty(), step.canSave) << step.keyIndex;
    }
}

TEST_F(GradeAtDateTest, AWeightStaysBetweenNoneAndAHundred)
{
    const auto dialog = Dialog(course);
    // The typed value is kept within 0 to 100: 101 becomes 100, -3 becomes 0, an empty field
    // counts as 0, and 7 stays.
    const struct
    {
        std::optional<int> typed;
        int kept;
    } cases[] = {{101, 100}, {std::nullopt, 0}, {-3, 0}, {7, 7}};
    for (const auto& c : cases) {
        dialog->SetWeight(c.typed);
        EXPECT_EQ(dialog->Weight(), c.kept);
    }
}

TEST_F(GradeAtDateTest, AnUntitledItemIsNamedAfterItsCategoryAndEveryStudentGetsARecordOfTheDay)
{
    const auto dialog = Dialog(course);
    EXPECT_EQ(dialog->WatermarkTitle(), u"Grade for Tests"_s);
    int recalculations = 0;
    QObject receiver;
    messenger.Register<RecalculateGradesMessage>(&receiver,
                                                 [&](const RecalculateGradesMessage&) { ++recalculations; });
    // Index 2 is "Thirty", since the list holds the entry for no key first and then the keys by
    // name.
    dialog->SetSelectedGradingKeyIndex(2);
    ASSERT_TRUE(Run(dialog->SaveNewGradeCommand()));
    ASSERT_TRUE(dialog->Saved().has_value());
    // One recalculation for the whole save, although two students get a record.
    EXPECT_EQ(recalculations, 1);
    // Read back by id, so the checks below look at what was stored and not at the dialog's copy.
    const std::optional<GradingCriteria> stored = data->GetGradingCriteria(dialog->Saved()->id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->title, dialog->WatermarkTitle());
    EXPECT_EQ(stored->gradingcriteriaFK, Node(course, u"Tests"_s).id);
    // 30 is the key's own maximum: the item keeps none of its own.
    EXPECT_FALSE(stored->gradingKeyMaxPoints.has_value() && *stored->gradingKeyMaxPoints != 30);
    const QList<GradingRecord> records = data->GetGradingRecords(*stored);
    ASSERT_EQ(records.size(), 2);
    // The records are placeholders: they hold the day but no grade yet, and no attendance because
    // the item belongs to a date and not to a lesson.
    for (const GradingRecord& record : records) {
        EXPECT_EQ(record.date.Date(), DateTime(2026, 11, 3));
        EXPECT_FALSE(record.grade.has_value());
        EXPECT_FALSE(record.attendanceFK.has_value());
    }

    // A course without students gets the item and no record.
    const Course empty = AddGradedCourse(u"Art 5a"_s);
    const auto other = Dialog(empty);
    ASSERT_TRUE(Run(other->SaveNewGradeCommand()));
    ASSERT_TRUE(other->Saved().has_value());
    EXPECT_TRUE(data->GetGradingRecords(*other->Saved()).isEmpty());
}

TEST_F(GradeAtDateTest, ALessonsItemDescribesItsKeyAndDeletesAfterConfirmation)
{
    const Student student = AddStudent(u"Cleo"_s, u"Dunn"_s);
    const CourseMembership membership = Enrol(course, student);
    const Attendance attendance = Attend(course, membership, AttendanceStatusEnum::Present);
    // The lesson is the one the attendance belongs to, so the item is shown at a lesson the
    // student attended.
    const Appointment lesson = *data->GetAppointment(attendance.appointmentFK);
    // The percent sign and the maximum are put together independently: both give "% - 20 Points",
    // percent alone leaves "% " with its trailing space, and a key with neither gives an empty
    // text.
    const struct
    {
        bool percent;
        int keyMaximum; // 0: none
        QString text;
    } cases[] = {{true, 20, u"% - 20 Points"_s},
                 {false, 20, u"20 Points"_s},
                 {true, 0, u"% "_s},
                 {false, 0, QString()}};
    for (const auto& c : cases) {
        // Written as older versions stored keys, some without a maximum.
        GradingKey key;
        key.courseFK = course.id;
        key.gradingSystemFK = u"de_eins_bis_sechs"_s;
        key.name = u"K"_s;
        key.limits = u"85;70;55;40;20;0"_s;
        key.usePercent = c.percent;
        // Without a maximum the field stays unset, which is not the same as a stored 0.
        if (c.keyMaximum > 0) {
            key.maxPoints = c.keyMaximum;
        }
        data->InsertObject(key);
        GradingCriteria item = AddItem(course, u"Tests"_s, u"Quiz"_s);
        // The key is inserted first because the item refers to it by its id; the item is then
        // updated so that the store has the link too.
        item.gradingKeyFk = key.id;
        data->UpdateObject(item);
        CourseAppointmentGradeViewModel grade(Grading());
        grade.Init(course, lesson, item);
        EXPECT_EQ(grade.DisplayGradingKey(), c.text) << c.percent << " " << c.keyMaximum;
        EXPECT_EQ(grade.SelectionDisplayTitle(), u"Tests -> Quiz"_s);
    }
    CourseAppointmentGradeViewModel plain(Grading());
    const GradingCriteria item = AddItem(course, u"Tests"_s, u"Essay"_s);
    // The colour is taken from a copy, so the course in the store keeps its own; the view model
    // then falls back to white.
    Course colourless = course;
    colourless.courseColor.reset();
    plain.Init(colourless, lesson, item);
    EXPECT_EQ(plain.DisplayGradingKey(), QString());
    EXPECT_EQ(plain.Color(), u"#FFFFFF"_s);

    // Cancelled, nothing goes; confirmed, the item goes and the tab hears it before the lesson.
    QStringList heard;
    QObject receiver;
    messenger.Register<DeleteGradingCategoryMessage>(
        &receiver, [&](const DeleteGradingCategoryMessage&) { heard << u"category"_s; });
    messenger.Register<ResetAppointmentMessage>(&receiver, [&](const ResetAppointmentMessage& message) {
        EXPECT_TRUE(message.GradesChanged);
        heard << u"lesson"_s;
    });
    dialogs.confirmationAnswer = 2;
    // The command also counts as run when the question is cancelled, so the outcome has to be read
    // from the store and the messages.
    ASSERT_TRUE(Run(plain.ShowDeleteFlyoutCommand()));
    EXPECT_TRUE(data->GetGradingCriteria(item.id).has_value());
    EXPECT_TRUE(heard.isEmpty());
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(plain.ShowDeleteFlyoutCommand()));
    EXPECT_EQ(dialogs.confirmations.last(), u"Delete grade | Delete | Cancel"_s);
    EXPECT_FALSE(data->GetGradingCriteria(item.id).has_value());
    EXPECT_EQ(heard, (QStringList{u"category"_s, u"lesson"_s}));
}

} // namespace
} // namespace vellora::test
