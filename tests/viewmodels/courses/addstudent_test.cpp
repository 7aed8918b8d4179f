/*
 * Checks the view model behind the dialog that adds students to a course: when Add is allowed,
 * what it stores and announces, and what Done does with names still entered. Each test opens the
 * view model for the course Math or for none, enters names through its setters and runs a command
 * to its end. It then compares the students in the store, the recorded message boxes and the lines
 * collected from the messenger. The view model is handed pointers to the fixture's fakes, so both
 * sides work on the same objects.
 */
#include "recordingstore.h"
#include "students/studentdialogfakes.h"
#include "students/studentsfixture.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "localization/localizedstrings.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class AddStudentTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the course and the student below are stored through
        // what it sets up.
        StudentsStoreTest::SetUp();
        // The tests compare whole English texts, so the language is fixed before a view model is
        // made.
        LocalizedStrings::SetLanguage(u"en"_s);
        math = NewCourse(u"Math"_s);
        NewStudent(math, u"Anna"_s, u"Berg"_s);
        recipient = std::make_unique<QObject>();
        // Registered only after Anna was stored, so `added` starts empty. Each message becomes one
        // line such as "Tom in Math", which checks the student and the course together.
        messenger.Register<StudentChangedMessage>(recipient.get(), [this](const StudentChangedMessage& m) {
            added << m.Student->firstName.value_or(QString()) + u" in "_s +
                         m.Course->title.value_or(QString());
        });
    }

    // With a course the dialog adds to that one; with nullopt the teacher has to choose one first.
    std::unique_ptr<AddStudentToCourseViewModel> Open(const std::optional<Course>& course)
    {
        auto vm = std::make_unique<AddStudentToCourseViewModel>(
            AddStudentToCourseViewModel::Services{services, &dialogs, &messageBoxes, &messenger});
        vm->Init(course);
        return vm;
    }

    // Compares letter case too, unlike the dialog's warning: with "Anna Berg" and "anna BERG"
    // stored, asking for "anna", "BERG" gives 1.
    int CountNamed(const QString& first, const QString& last)
    {
        int count = 0;
        for (const Student& s : data->GetStudents(std::optional<QString>())) {
            // The whole && expression is the condition, so a student counts only if both names
            // match. An unset name equals no text, not even an empty one.
            count += s.firstName == first && s.lastName == last ? 1 : 0;
        }
        return count;
    }

    Course math;
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messageBoxes;
    Messenger messenger;
    // The receiver the messages are registered for. Declared after the messenger, it is destroyed
    // before it.
    std::unique_ptr<QObject> recipient;
    QStringList added;
};

// A first or last name of blanks is refused as an empty one is.
TEST_F(AddStudentTest, ANameOfBlanksCannotBeAdded)
{
    auto vm = Open(math);
    const struct
    {
        QString first;
        QString last;
        bool canAdd;
    } cases[] = {
        {u"Carl"_s, u"Dorn"_s, true},
        {u"  "_s, u"Dorn"_s, false},
        {u"Carl"_s, u"\t"_s, false},
        {u" "_s, u" "_s, false},
    };
    // One view model goes through all rows, so the second row also checks that Add is withdrawn
    // again after the first allowed it.
    for (const auto& c : cases) {
        vm->SetFirstName(c.first);
        vm->SetLastName(c.last);
        EXPECT_EQ(vm->AddCommand()->canExecute(), c.canAdd)
            << c.first.toStdString() << "|" << c.last.toStdString();
    }
}

TEST_F(AddStudentTest, ASameNameWarnsButStillAdds)
{
    auto vm = Open(math);
    EXPECT_FALSE(vm->ShowCourseSelection());
    // Add is refused here for want of a last name, not because of the match with Anna Berg.
    vm->SetFirstName(u"anna"_s);
    EXPECT_FALSE(vm->AddCommand()->canExecute());
    vm->SetLastName(u"BERG"_s);
    EXPECT_TRUE(vm->AddCommand()->canExecute());
    EXPECT_TRUE(vm->HasValidationError());
    EXPECT_EQ(vm->ValidationErrorText(), u"There is already a student with this name."_s);

    EXPECT_TRUE(WaitFor(vm->AddCommand()->ExecuteAsync()));
    EXPECT_EQ(CountNamed(u"anna"_s, u"BERG"_s), 1);
    EXPECT_EQ(added, (QStringList{u"anna in Math"_s}));
    // A successful add empties both names and takes the warning back but keeps the course, so the
    // next student can be typed at once.
    EXPECT_EQ(vm->FirstName(), QString());
    EXPECT_EQ(vm->LastName(), QString());
    EXPECT_FALSE(vm->HasValidationError());
    EXPECT_EQ(vm->ValidationErrorText(), QString());
    EXPECT_EQ(vm->SelectedCourse()->id, math.id);

    // The new student counts in the next check.
    vm->SetFirstName(u"ANNA"_s);
    vm->SetLastName(u"berg"_s);
    EXPECT_TRUE(vm->AddCommand()->canExecute());
    EXPECT_TRUE(vm->HasValidationError());
}

// Names are compared without trimming: "Berg " differs from the stored "Berg", so no warning comes
// up.
TEST_F(AddStudentTest, ATrailingBlankIsAnotherName)
{
    auto vm = Open(math);
    vm->SetFirstName(u"Anna"_s);
    vm->SetLastName(u"Berg "_s);
    EXPECT_TRUE(vm->AddCommand()->canExecute());
    EXPECT_FALSE(vm->HasValidationError());
}

TEST_F(AddStudentTest, WithoutACourseTheTeacherChoosesOne)
{
    auto vm = Open(std::nullopt);
    EXPECT_TRUE(vm->ShowCourseSelection());
    vm->SetFirstName(u"Tom"_s);
    vm->SetLastName(u"Test"_s);
    EXPECT_FALSE(vm->AddCommand()->canExecute());
    // The fixture stored one course, so row 0 is Math. The assertion stops the test before an
    // index without a row is chosen.
    ASSERT_EQ(vm->Courses()->rowCount(), 1);
    vm->SetSelectedCourseIndex(0);
    EXPECT_TRUE(vm->AddCommand()->canExecute());
}

TEST_F(AddStudentTest, DoneAsksAboutANameStillEntered)
{
    auto vm = Open(math);
    vm->SetFirstName(u"Tom"_s);
    // A first name alone is no student that could be added, so Done asks nothing.
    WaitFor(vm->CancelCommand()->ExecuteAsync());
    EXPECT_TRUE(messageBoxes.shown.isEmpty());

    vm->SetLastName(u"Test"_s);
    // The fake box replies with this value, so it has to be set before the command runs.
    messageBoxes.answer = MessagingResult::No;
    WaitFor(vm->CancelCommand()->ExecuteAsync());
    EXPECT_EQ(
        messageBoxes.shown,
        (QStringList{u"Add student?: \"Tom Test\" has been entered but not added. Do you want to add the "
                     u"student before closing the dialog?"_s}));
    EXPECT_EQ(CountNamed(u"Tom"_s, u"Test"_s), 0);

    // "No" left the names in the view model, so the same question comes up again and "Yes" can
    // still add Tom Test.
    messageBoxes.answer = MessagingResult::Yes;
    WaitFor(vm->CancelCommand()->ExecuteAsync());
    EXPECT_EQ(CountNamed(u"Tom"_s, u"Test"_s), 1);
    EXPECT_EQ(added, (QStringList{u"Tom in Math"_s}));
}

// "Done" with both names still entered asks whether to add the student. Yes keeps the teacher's
// names: the dialog closes once the student is added, and stays open with them while no course is
// chosen or the add failed. No closes without adding.
TEST_F(AddStudentTest, DoneClosesOnlyOnceTheStudentTheTeacherKeptIsAdded)
{
    // A course can come from opening the dialog for it or from choosing it; "yes" with neither
    // adds nothing and leaves the dialog open.
    const struct
    {
        const char* name;
        bool openedForCourse;
        bool courseChosen;
        bool writeFails;
        MessagingResult answer;
        bool closes;
        int added;
        QString error;
    } cases[] = {
        {"yes without a course", false, false, false, MessagingResult::Yes, false, 0, {}},
        {"yes with a chosen course", false, true, false, MessagingResult::Yes, true, 1, {}},
        {"yes in a course's dialog", true, false, false, MessagingResult::Yes, true, 1, {}},
        {"yes and the write fails", true, false, true, MessagingResult::Yes, false, 0,
         u"database is locked"_s},
        {"no without a course", false, false, false, MessagingResult::No, true, 0, {}},
    };
    RecordingStore store(*data);
    // Commands write through the recording store, which can be told to fail, while CountNamed
    // reads the data behind it directly.
    CommandService failable(store, creator);
    AddStudentToCourseViewModel::Services withStore{services, &dialogs, &messageBoxes, &messenger};
    withStore.students.commands = &failable;
    int index = 0;
    for (const auto& c : cases) {
        // All rows share one store, so each gets its own last name, "Case0", "Case1" and so on,
        // and no row counts another's student.
        const QString last = u"Case"_s + QString::number(index++);
        // Declared before the dialog that points to it, so it outlives that dialog.
        AddStudentToCourseViewModel vm(withStore);
        vm.Init(c.openedForCourse ? std::optional(math) : std::nullopt);
        if (c.courseChosen) {
            vm.SetSelectedCourseIndex(0);
        }
        vm.SetFirstName(u"Tom"_s);
        vm.SetLastName(last);
        // The dialog as the shell shows it: Add keeps it open, Done closes it after its command.
        ContentDialogModel dialog(u"Add student"_s, QString(), QUrl(), &vm,
                                  {u"Add"_s, vm.AddCommand(), u"Done"_s, vm.CancelCommand(), {}, nullptr},
                                  true, false, u"AddStudentTemplate"_s);
        store.failNext = c.writeFails;
        messageBoxes.answer = c.answer;
        messageBoxes.shown.clear();

        // Button 2 is Done. Its command may still be running when press returns, so the event loop
        // runs until it has ended, for five seconds at most.
        dialog.press(2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.CancelCommand()->running(); }, 5000)) << c.name;
        EXPECT_EQ(messageBoxes.shown.size(), 1) << c.name;
        EXPECT_EQ(dialog.IsFinished(), c.closes) << c.name;
        EXPECT_EQ(CountNamed(u"Tom"_s, last), c.added) << c.name;
        EXPECT_EQ(dialog.ErrorMessage(), c.error) << c.name;
        // A dialog that stays open must not lose what was typed, or the teacher could not try
        // again.
        if (!c.closes) {
            EXPECT_EQ(vm.FirstName(), u"Tom"_s) << c.name;
            EXPECT_EQ(vm.LastName(), last) << c.name;
        }
    }
}

// Kept open for want of a course, the dialog takes one and closes after the student is added.
TEST_F(AddStudentTest, ACourseChosenAfterTheQuestionAddsTheStudentOnTheNextDone)
{
    auto vm = Open(std::nullopt);
    vm->SetFirstName(u"Tom"_s);
    vm->SetLastName(u"Test"_s);
    messageBoxes.answer = MessagingResult::Yes;
    // False means the command did not succeed, which is what keeps a dialog open.
    EXPECT_FALSE(WaitFor(vm->CancelCommand()->ExecuteAsync()));
    EXPECT_EQ(CountNamed(u"Tom"_s, u"Test"_s), 0);
    EXPECT_TRUE(vm->ShowCourseSelection());

    vm->SetSelectedCourseIndex(0);
    EXPECT_TRUE(WaitFor(vm->CancelCommand()->ExecuteAsync()));
    EXPECT_EQ(CountNamed(u"Tom"_s, u"Test"_s), 1);
    EXPECT_EQ(added, (QStringList{u"Tom in Math"_s}));
    // The earlier "yes" is not remembered: Done asks a second time once the course is chosen.
    EXPECT_EQ(messageBoxes.shown.size(), 2);
}

TEST_F(AddStudentTest, TheDialogStaysOpenForTheNextStudent)
{
    // Both kinds of message go into one list, so their order is checked as well.
    QStringList sent;
    messenger.Register<AddStudentStartedMessage>(
        recipient.get(), [&](const AddStudentStartedMessage&) { sent << u"started"_s; });
    messenger.Register<CourseChangedMessage>(recipient.get(), [&](const CourseChangedMessage& m) {
        sent << u"changed "_s + m.Course.title.value_or(QString());
    });
    auto vm = Open(math);
    Await(AddStudentToCourseViewModel::ShowAsync(*vm));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const DialogRequest& request = dialogs.shown.front();
    EXPECT_EQ(request.Title, u"Add student"_s);
    EXPECT_EQ(request.Template, u"AddStudentTemplate"_s);
    EXPECT_EQ(request.PrimaryText, u"Add"_s);
    EXPECT_EQ(request.SecondaryText, u"Done"_s);
    // Add leaves the dialog open for the next name; Done is the button that closes it.
    EXPECT_TRUE(request.KeepOpenOnPrimary);
    EXPECT_EQ(request.PrimaryCommand.data(), vm->AddCommand());
    EXPECT_EQ(sent, (QStringList{u"started"_s, u"changed Math"_s}));
}

} // namespace
} // namespace vellora::test
