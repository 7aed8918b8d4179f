// The student pane's contact tab against a store in a scratch folder: the order of the contact
// lines, the add and edit dialogs with their delete question, the address, the exclusive gender
// toggles, the birthday, and changes the store refuses.
#include "homeshell.h"
#include "tests/support/dialogservicestub.h"
#include "waitfor.h"

#include "common/error.h"
#include "contracts/iemailservice.h"
#include "core/attendancesdataservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "localization/resources.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/commandfailurereporter.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Answers each dialog from what the test queued: a view-model dialog is filled in by a step and
// closed with its button; questions and text inputs answer in turn. Notes the titles.
class ScriptedDialogs final : public DialogServiceStub
{
public:
    // One scripted visit to a view-model dialog. Button 1 is the primary and 2 the secondary; an
    // empty fill leaves the fields as they are.
    struct Step
    {
        std::function<void(ContentDialogViewModelBase&)> fill;
        int button = 1;
    };
    // The three queues are used from the front, one entry for each dialog of their kind. When a
    // queue runs dry, view-model dialogs and confirmations answer 2 and a text input returns a
    // default InputTextResult, so an unplanned dialog does not block a test.
    std::deque<Step> steps;
    std::deque<int> confirmations;
    std::deque<InputTextResult> texts;
    QStringList asked;
    QList<std::pair<QObject*, int>> finished;

    using DialogServiceStub::ShowAsync;
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 0; }
    // Plays the user in one dialog: the title is noted, the next step fills the fields, and its
    // button is pressed. A primary button whose command cannot run gives 0 instead of 1, so a test
    // cannot save through a disabled button. A secondary button with a command has that command
    // awaited before 2 is returned, so whatever it asks, such as the delete question, is answered
    // while this call is still open.
    QCoro::Task<int> ShowViewModel(ContentDialogViewModelBase& dialog) override
    {
        asked << dialog.Title();
        if (steps.empty()) {
            co_return 2;
        }
        // Copied, because pop_front destroys the queued entry. It is removed before the dialog is
        // filled or a command runs, so a dialog opened from within takes the step after it.
        Step step = steps.front();
        steps.pop_front();
        if (step.fill) {
            step.fill(dialog);
        }
        if (step.button == 1 && !dialog.PrimaryButtonCommand()->canExecute()) {
            co_return 0;
        }
        // Stays null for any other button, and also when the dialog has no secondary command; the
        // call then just returns the button.
        if (Command* secondary = step.button == 2 ? dialog.SecondaryButtonCommand() : nullptr) {
            // The secondary button runs its command, which closes the dialog itself.
            co_await secondary->ExecuteAsync();
        }
        co_return step.button;
    }
    // Only notes the request. The scripted dialog ends by itself when its ShowViewModel returns.
    void FinishDialogOf(QObject* dataContext, int result) override
    {
        finished << std::pair(dataContext, result);
    }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString, QString, QString) override
    {
        asked << title;
        int answer = 2;
        if (!confirmations.empty()) {
            answer = confirmations.front();
            confirmations.pop_front();
        }
        co_return answer;
    }
    QCoro::Task<InputTextResult> ShowInputTextDialog(QString title, QString, QString, QString, bool,
                                                     QString text) override
    {
        // The initial text is noted with the title, so a test can see what the input was opened
        // with.
        asked << title + u" | "_s + text;
        InputTextResult answer;
        if (!texts.empty()) {
            answer = texts.front();
            texts.pop_front();
        }
        co_return answer;
    }
};

// A mail program that is missing when the test says so.
class FakeMail final : public IEmailService
{
public:
    QStringList sent;
    bool missing = false;
    // Forwards to the one-argument form, so both ways of sending end up in the same list and fail
    // alike.
    QCoro::Task<void> Send(QString address, QString) override { co_await Send(std::move(address)); }
    QCoro::Task<void> Send(QString address) override
    {
        // Noted before the failure is thrown, so a failed attempt appears in the list as well.
        sent << address;
        if (missing) {
            throw Error(u"No mail program"_s);
        }
        co_return;
    }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
};

// Collects the messages of failed commands for as long as it lives. The reporter is one global
// setting, and the destructor clears it instead of putting an earlier one back, so two of these
// must not overlap.
class RecordingReporter final : public ICommandFailureReporter
{
public:
    RecordingReporter() { SetCommandFailureReporter(this); }
    ~RecordingReporter() override { SetCommandFailureReporter(nullptr); }
    void CommandFailed(const QString& message) override { failures << message; }
    QStringList failures;
};

// Fills the name and content of an add or edit dialog.
std::function<void(ContentDialogViewModelBase&)> Fill(const QString& name, const QString& content)
{
    // Copies both texts, because the step runs long after the arguments are gone. The add and edit
    // view models are unrelated here, so each is tried in turn; a dialog of another type is left
    // untouched.
    return [name, content](ContentDialogViewModelBase& dialog) {
        if (auto* add = dynamic_cast<AddContactInfoViewModel*>(&dialog)) {
            add->SetName(name);
            add->SetContent(content);
        } else if (auto* edit = dynamic_cast<EditContactInfoViewModel*>(&dialog)) {
            edit->SetName(name);
            edit->SetContent(content);
        }
    };
}

// Gives each test its own store with one course and one student, Mira Lindqvist, whose gender is
// undefined and who has no contacts. A test usually prepares the store first, then calls Tab to
// build the pane on it, and compares the tab's lines with what is stored.
class StudentContactInfo : public ::testing::Test
{
protected:
    StudentContactInfo()
    {
        // The results are dereferenced unchecked: without the course and the student no test here
        // could go on.
        course = *WaitFor(home.commands->AddCourse(u"Art"_s, u"#336699"_s, 1));
        student = *WaitFor(
            home.commands->AddNewStudentToCourse(u"Mira"_s, u"Lindqvist"_s, course, Gender::Undefined));
    }
    ~StudentContactInfo() override
    {
        // The pane holds pointers to the dialogs, the mail fake and the services, so it has to go
        // first. The lines it left for deferred deletion are then flushed while those members
        // still exist.
        detail.reset();
        // The replaced lines go on the next turn of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The pane of the student as the list makes it, and its contact tab.
    StudentDetailContactInfoViewModel& Tab()
    {
        // Reads the student afresh, so whatever a test stored beforehand is what the pane starts
        // with. Each call replaces the pane, which makes a reference from an earlier call dangle;
        // a test should call it once and keep the result.
        StudentServices services{home.data.get(), home.commands.get(), &home.settings};
        StudentDetailServices extra;
        extra.messenger = &home.messenger;
        extra.dialogs = &dialogs;
        extra.memberships = &memberships;
        extra.email = &mail;
        extra.messageBoxes = &home.outside;
        extra.contactPresets = &presets;
        const Student current = *home.data->GetStudent(student.id);
        detail = std::make_unique<StudentDetailViewModel>(services, extra, current);
        // Needs the student to be in a course, which the constructor has seen to; the result is
        // dereferenced without a check.
        detail->Init(*memberships.GetStudentCourse(current));
        return *detail->ContactInfo();
    }
    // Turns each entry into "name: content" in the order shown, so order and text are compared in
    // one step. The address is an entry too, which is why a student without contacts still has one
    // line.
    static QStringList Lines(const StudentDetailContactInfoViewModel& tab)
    {
        QStringList lines;
        for (const ContactInfoViewModel* entry : tab.Contacts()) {
            lines << entry->Name() + u": "_s + entry->Content();
        }
        return lines;
    }
    // Fetches a new copy on each call; the student member keeps the values from when it was
    // created.
    Student Stored() { return *home.data->GetStudent(student.id); }
    // A toggle or the picker stores without being awaited.
    static void Settle(const StudentDetailContactInfoViewModel& tab)
    {
        // Turns the event loop until the tab is no longer busy, for at most 5000 ms. Without this
        // wait a check could read the store before the change has arrived.
        EXPECT_TRUE(QTest::qWaitFor([&tab] { return !tab.IsBusy(); }, 5000));
    }
    // Writes straight to the store, without the tab's dialogs. Any type other than mail is stored
    // as a phone.
    void AddContact(const QString& type, const QString& name, const QString& content)
    {
        if (type == u"mail"_s) {
            WaitFor(home.commands->AddEmail(student.id, name, content));
        } else {
            WaitFor(home.commands->AddPhone(student.id, name, content));
        }
    }

    // The order of these members matters: home is built with the image store, memberships with
    // courses, and both data services with home's data. Members are destroyed in reverse, so a
    // service goes before what it refers to.
    StudentImageStore imageStore;
    HomeShell home{true, imageStore};
    ScriptedDialogs dialogs;
    FakeMail mail;
    ContactPresetsViewModel presets;
    CourseDataService courses{*home.data};
    CourseMembershipDataService memberships{*home.data, courses};
    Course course;
    Student student;
    std::unique_ptr<StudentDetailViewModel> detail;
};

// One set of stored contacts and the lines the tab should show for it. The contacts are listed in
// the order they are added, which may differ from the order expected.
struct OrderCase
{
    const char* name;
    QList<std::array<const char*, 3>> contacts; // type, name, content
    const char* address;
    QStringList lines;
};

class StudentContactOrder : public StudentContactInfo, public ::testing::WithParamInterface<OrderCase>
{};

TEST_P(StudentContactOrder, MailsByNameThenPhonesAndTheAddressLast)
{
    const OrderCase& c = GetParam();
    for (const auto& [type, name, content] : c.contacts) {
        AddContact(QString::fromUtf8(type), QString::fromUtf8(name), QString::fromUtf8(content));
    }
    // Only a case with address text writes one; otherwise the student's address is never set and
    // its line shows a question mark.
    if (*c.address != '\0') {
        WaitFor(home.commands->ChangeAddress(student.id, QString::fromUtf8(c.address)));
    }
    // Built after the contacts are stored, so this checks the first filling of the list and not a
    // later update.
    const StudentDetailContactInfoViewModel& tab = Tab();
    EXPECT_EQ(Lines(tab), c.lines);
    // Only an e-mail address has an action on this desktop.
    for (ContactInfoViewModel* entry : tab.Contacts()) {
        // Compares both directions at once: an e-mail line must have a runnable action, and a
        // phone or the address must not.
        EXPECT_EQ(entry->ExecuteContactInfoCommand()->canExecute(),
                  qobject_cast<EmailContactInfoViewModel*>(entry) != nullptr)
            << entry->Name().toStdString();
    }
}

// The second case adds the phone first, then mail B, then mail A. The tab must show A, B, Father
// and the address, so neither the order of adding nor a plain sort by name over all lines would
// pass.
INSTANTIATE_TEST_SUITE_P(Contacts, StudentContactOrder,
                         ::testing::Values(OrderCase{"NoneShowsTheUnknownAddress", {}, "", {u"Address: ?"_s}},
                                           OrderCase{"MailsByNamePhoneThenAddress",
                                                     {{"phone", "Father", "0170 1234"},
                                                      {"mail", "B", "b@example.org"},
                                                      {"mail", "A", "a@example.org"}},
                                                     "Elm Street 5",
                                                     {u"A: a@example.org"_s, u"B: b@example.org"_s,
                                                      u"Father: 0170 1234"_s, u"Address: Elm Street 5"_s}}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StudentContactInfo, AContactOfAnotherKindIsNotShown)
{
    AddContact(u"mail"_s, u"Mother"_s, u"m@example.org"_s);
    // Turns the stored mail into a contact of type fax. The record still exists, but it is neither
    // a mail nor a phone, so only the address line remains.
    Contact fax = *WaitFor(home.commands->ChangeContact(home.data->GetContacts(student.id).at(0).id,
                                                        u"0221 99"_s, false, u"Fax"_s, u"fax"_s, student.id));
    ASSERT_EQ(fax.contactType, u"fax"_s);
    EXPECT_EQ(Lines(Tab()), QStringList{u"Address: ?"_s});
}

struct AddCase
{
    const char* name;
    const char* contactName;
    const char* content;
    bool enabled;
};

class StudentContactAdd : public StudentContactInfo, public ::testing::WithParamInterface<AddCase>
{};

// Uses the dialog's view model directly, without a tab. Only the state of the add button is read
// and nothing is stored.
TEST_P(StudentContactAdd, TheAddButtonNeedsANameAndAContentOfAnyForm)
{
    const AddCase& c = GetParam();
    AddEmailContactInfoViewModel dialog(StudentContactInfoServices{home.data.get(), home.commands.get()});
    dialog.SetName(QString::fromUtf8(c.contactName));
    dialog.SetContent(QString::fromUtf8(c.content));
    EXPECT_EQ(dialog.PrimaryButtonCommand()->canExecute(), c.enabled);
}

// Either field alone is not enough. The last case shows that the content is not checked for the
// form of an address.
INSTANTIATE_TEST_SUITE_P(Fields, StudentContactAdd,
                         ::testing::Values(AddCase{"Neither", "", "", false},
                                           AddCase{"NameOnly", "Mother", "", false},
                                           AddCase{"ContentOnly", "", "m@example.org", false},
                                           AddCase{"NoAtSignIsAccepted", "Mother", "mother", true}),
                         [](const ::testing::TestParamInfo<AddCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StudentContactInfo, AddsAMailAndAPhoneAndACancelAddsNothing)
{
    StudentDetailContactInfoViewModel& tab = Tab();
    ASSERT_EQ(tab.MenuItems().size(), 2);
    EXPECT_EQ(tab.MenuItems().at(0)->Header(), Resources::AddEmail());
    EXPECT_EQ(tab.MenuItems().at(1)->Header(), Resources::AddPhone());

    // The fields are filled before the cancel, so the empty store below shows that entered text is
    // dropped and not that there was nothing to add.
    dialogs.steps.push_back({Fill(u"Mother"_s, u"m@example.org"_s), 2});
    EXPECT_TRUE(WaitFor(tab.AddEmailCommand()->ExecuteAsync()));
    EXPECT_TRUE(home.data->GetContacts(student.id).isEmpty());

    dialogs.steps.push_back({Fill(u"Mother"_s, u"m@example.org"_s), 1});
    EXPECT_TRUE(WaitFor(tab.AddEmailCommand()->ExecuteAsync()));
    dialogs.steps.push_back({Fill(u"Father"_s, u"0170 1234"_s), 1});
    EXPECT_TRUE(WaitFor(tab.AddPhoneCommand()->ExecuteAsync()));
    // Three dialogs for two contacts, because the cancelled one was opened as well.
    EXPECT_EQ(dialogs.asked,
              (QStringList{Resources::AddEmail(), Resources::AddEmail(), Resources::AddPhone()}));
    EXPECT_EQ(Lines(tab), (QStringList{u"Mother: m@example.org"_s, u"Father: 0170 1234"_s, u"Address: ?"_s}));
    // Asks by type, to show that the second contact was stored as a phone and not as another mail.
    EXPECT_EQ(home.data->GetContacts(student.id, u"phone"_s).size(), 1);
}

TEST_F(StudentContactInfo, EditsAContactInPlaceAndSavesOnlyAChange)
{
    AddContact(u"mail"_s, u"Mother"_s, u"m@example.org"_s);
    StudentDetailContactInfoViewModel& tab = Tab();
    // Kept to compare by address later: the edit must update this very object and not put a new
    // one in its place.
    ContactInfoViewModel* line = tab.Contacts().at(0);

    // A dialog of its own for the button rules; it is never saved, so the line edited further down
    // still has its first values.
    EditEmailContactInfoViewModel dialog(StudentContactInfoServices{home.data.get(), home.commands.get()});
    const Contact stored = home.data->GetContacts(student.id).at(0);
    dialog.Init(&stored);
    EXPECT_FALSE(dialog.PrimaryButtonCommand()->canExecute()) << "nothing changed yet";
    // An edit differs from an add here: empty content keeps the button enabled, since it differs
    // from the stored text.
    dialog.SetContent(QString());
    EXPECT_TRUE(dialog.PrimaryButtonCommand()->canExecute()) << "a cleared field is a change";
    // Puts the stored content back, so that the new name is the only change left.
    dialog.SetContent(u"m@example.org"_s);
    dialog.SetName(u"Parents"_s);
    EXPECT_TRUE(dialog.PrimaryButtonCommand()->canExecute());
    EXPECT_THROW(dialog.Init(nullptr), ArgumentError);

    dialogs.steps.push_back({Fill(u"Parents"_s, u"p@example.org"_s), 1});
    EXPECT_TRUE(WaitFor(line->EditContactInfoCommand()->ExecuteAsync()));
    EXPECT_EQ(tab.Contacts().at(0), line) << "the line is changed in place";
    EXPECT_EQ(line->Content(), u"p@example.org"_s);
    EXPECT_EQ(home.data->GetContacts(student.id).at(0).contactContent, u"p@example.org"_s);
    EXPECT_EQ(dialogs.asked.last(), Resources::EditEmail());
}

// An answer to the delete question and whether the contact should be gone afterwards.
struct DeleteCase
{
    const char* name;
    int answer;
    bool deleted;
};

class StudentContactDelete : public StudentContactInfo, public ::testing::WithParamInterface<DeleteCase>
{};

// Delete is the secondary button of the edit dialog. Pressing it runs a command that asks for the
// edit dialog to be finished with 2 and then puts the delete question, which takes its answer from
// the confirmations queue.
TEST_P(StudentContactDelete, DeleteClosesTheDialogAndAsksFirst)
{
    const DeleteCase& c = GetParam();
    AddContact(u"phone"_s, u"Father"_s, u"0170 1234"_s);
    StudentDetailContactInfoViewModel& tab = Tab();
    // The fields are changed before delete is pressed. If the edits were saved on that path, a
    // declined deletion would leave Uncle in the store instead of Father.
    dialogs.steps.push_back({Fill(u"Uncle"_s, u"0"_s), 2});
    dialogs.confirmations.push_back(c.answer);
    EXPECT_TRUE(WaitFor(tab.Contacts().at(0)->EditContactInfoCommand()->ExecuteAsync()));
    ASSERT_EQ(dialogs.finished.size(), 1);
    EXPECT_EQ(dialogs.finished.at(0).second, 2) << "the edit dialog is closed either way";
    EXPECT_EQ(dialogs.asked.last(), Resources::DeletePhoneHeader());
    EXPECT_EQ(home.data->GetContacts(student.id).isEmpty(), c.deleted);
    // The address line always remains: a deletion leaves that one line, and a declined one leaves
    // the phone and the address, two lines.
    EXPECT_EQ(Lines(tab).size(), c.deleted ? 1 : 2);
    if (!c.deleted) {
        EXPECT_EQ(home.data->GetContacts(student.id).at(0).contactName, u"Father"_s) << "nothing was saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, StudentContactDelete,
                         ::testing::Values(DeleteCase{"Confirmed", 1, true},
                                           DeleteCase{"Cancelled", 2, false}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StudentContactInfo, TheAddressIsEditedAndStaysAfterTheListIsRebuilt)
{
    StudentDetailContactInfoViewModel& tab = Tab();
    // Text typed into a cancelled input must not be stored, so the address still has no value
    // afterwards.
    dialogs.texts.push_back({2, u"Ignored 1"_s});
    EXPECT_TRUE(WaitFor(tab.Contacts().last()->EditContactInfoCommand()->ExecuteAsync()));
    EXPECT_FALSE(Stored().address.has_value());
    dialogs.texts.push_back({1, u"Elm Street 5"_s});
    // The last line is fetched again for each step and not kept, because a rebuilt list may hold
    // other objects.
    EXPECT_TRUE(WaitFor(tab.Contacts().last()->EditContactInfoCommand()->ExecuteAsync()));
    EXPECT_EQ(Stored().address, u"Elm Street 5"_s);
    EXPECT_EQ(tab.Contacts().last()->Content(), u"Elm Street 5"_s);

    // Adding a contact makes the tab rebuild its lines. The tab was made before the address was
    // set, so a rebuild from its first copy of the student would bring the question mark back.
    dialogs.steps.push_back({Fill(u"Mother"_s, u"m@example.org"_s), 1});
    EXPECT_TRUE(WaitFor(tab.AddEmailCommand()->ExecuteAsync()));
    EXPECT_EQ(tab.Contacts().last()->Content(), u"Elm Street 5"_s) << "not the address the tab was made with";
}

TEST_F(StudentContactInfo, AMailProgramThatCannotOpenIsToldInABox)
{
    AddContact(u"mail"_s, u"Mother"_s, u"m@example.org"_s);
    StudentDetailContactInfoViewModel& tab = Tab();
    EXPECT_TRUE(WaitFor(tab.Contacts().at(0)->ExecuteContactInfoCommand()->ExecuteAsync()));
    // A mail that opens must show no box, so the single box expected later can only come from the
    // failed attempt.
    EXPECT_TRUE(home.outside.calls.isEmpty());
    mail.missing = true;
    // The command still completes with true when the mail program is missing: the error is turned
    // into a message box and does not escape from the command.
    EXPECT_TRUE(WaitFor(tab.Contacts().at(0)->ExecuteContactInfoCommand()->ExecuteAsync()));
    EXPECT_EQ(mail.sent, (QStringList{u"m@example.org"_s, u"m@example.org"_s}));
    EXPECT_EQ(home.outside.calls, QStringList{u"Box "_s + Resources::SendEmailFailed() + u" | "_s +
                                              Resources::NoEmailClientInstalled()});
}

// Writes to the two gender toggles, made in order, with the toggles and the stored gender expected
// at the end.
struct GenderCase
{
    const char* name;
    QList<std::pair<bool, bool>> writes; // (male toggle?, value)
    bool male;
    bool female;
    Gender stored;
};

class StudentContactGender : public StudentContactInfo, public ::testing::WithParamInterface<GenderCase>
{};

// Checks the toggles and the store separately, since a toggle could look right while the wrong
// gender was stored.
TEST_P(StudentContactGender, TheTogglesExcludeEachOther)
{
    const GenderCase& c = GetParam();
    StudentDetailContactInfoViewModel& tab = Tab();
    for (const auto& [male, value] : c.writes) {
        if (male) {
            tab.SetIsMale(value);
        } else {
            tab.SetIsFemale(value);
        }
        // Each write has to be stored before the next one, because what a write does depends on
        // the gender already set.
        Settle(tab);
    }
    EXPECT_EQ(tab.IsMale(), c.male);
    EXPECT_EQ(tab.IsFemale(), c.female);
    EXPECT_EQ(static_cast<Gender>(Stored().gender), c.stored);
}

// Writing true to a toggle that is already on switches it off: male true gives Male, and a second
// male true gives Undefined. Male followed by female goes straight to Female, with the male toggle
// off. Writing false to a toggle that is off leaves the gender undefined.
INSTANTIATE_TEST_SUITE_P(
    Toggles, StudentContactGender,
    ::testing::Values(
        GenderCase{"MaleTwiceIsUndefined", {{true, true}, {true, true}}, false, false, Gender::Undefined},
        GenderCase{"FemaleAfterMale", {{true, true}, {false, true}}, false, true, Gender::Female},
        GenderCase{"MaleOff", {{true, true}, {true, false}}, false, false, Gender::Undefined},
        GenderCase{"OffWhileOffDoesNothing", {{false, false}}, false, false, Gender::Undefined},
        GenderCase{"Male", {{true, true}}, true, false, Gender::Male}),
    [](const ::testing::TestParamInfo<GenderCase>& info) { return std::string(info.param.name); });

TEST_F(StudentContactInfo, TheBirthdayIsSetKeptForAnEmptyDateAndDeleted)
{
    StudentDetailContactInfoViewModel& tab = Tab();
    EXPECT_FALSE(tab.HasBirthday());
    EXPECT_FALSE(tab.BirthdayDate().isValid());

    // The picker works with a date and time, while only the date is compared; noon keeps the value
    // away from either end of the day.
    tab.SetBirthdayDate(QDateTime(QDate(2012, 5, 17), QTime(12, 0)));
    Settle(tab);
    EXPECT_TRUE(tab.HasBirthday());
    EXPECT_EQ(tab.BirthdayDate().date(), QDate(2012, 5, 17));
    EXPECT_EQ(Stored().GetBirthday()->ToQDate(), QDate(2012, 5, 17));

    // A default QDateTime is invalid. It must be ignored, so removing a birthday takes the delete
    // command below.
    tab.SetBirthdayDate(QDateTime());
    EXPECT_EQ(Stored().GetBirthday()->ToQDate(), QDate(2012, 5, 17)) << "an empty date deletes nothing";

    EXPECT_TRUE(WaitFor(tab.DeleteBirthdayCommand()->ExecuteAsync()));
    EXPECT_FALSE(tab.HasBirthday());
    EXPECT_FALSE(Stored().GetBirthday().has_value());
}

// The tab is loaded with values that are then cut off from the store, so every write fails. Each
// control must fall back to the last stored value, and each failure must be reported once.
TEST_F(StudentContactInfo, AChangeTheStoreRefusesIsReportedAndTheControlsShowWhatIsStored)
{
    // Stored before the tab is built, so that the tab has a gender and a birthday to return to.
    WaitFor(home.commands->ChangeGender(student.id, Gender::Female));
    WaitFor(home.commands->ChangeBirthday(student.id, DateTime(2012, 5, 17)));
    StudentDetailContactInfoViewModel& tab = Tab();
    // Installed before the first refused change, and removed at the end of the test by its
    // destructor.
    RecordingReporter reporter;
    // The student is gone from the store: every change of the tab is refused.
    WaitFor(home.commands->DeleteStudent(student.id));

    tab.SetIsMale(true);
    Settle(tab);
    // The refused male toggle goes back off and female stays on, as it was loaded.
    EXPECT_FALSE(tab.IsMale());
    EXPECT_TRUE(tab.IsFemale());
    tab.SetBirthdayDate(QDateTime(QDate(2013, 1, 2), QTime(12, 0)));
    Settle(tab);
    EXPECT_EQ(tab.BirthdayDate().date(), QDate(2012, 5, 17));
    // The command itself completes with true; the refusal shows in the reporter and in the
    // birthday that is still there.
    EXPECT_TRUE(WaitFor(tab.DeleteBirthdayCommand()->ExecuteAsync()));
    EXPECT_TRUE(tab.HasBirthday());
    dialogs.texts.push_back({1, u"Elm Street 5"_s});
    EXPECT_TRUE(WaitFor(tab.Contacts().last()->EditContactInfoCommand()->ExecuteAsync()));
    // No address was ever stored, so the line keeps its question mark and does not show the
    // refused text.
    EXPECT_EQ(tab.Contacts().last()->Content(), u"?"_s);

    // Four refused changes, one report each: the gender, the new birthday, the deletion of the
    // birthday and the address. On a mismatch the messages are printed.
    ASSERT_EQ(reporter.failures.size(), 4) << reporter.failures.join(u'\n').toStdString();
    for (const QString& failure : std::as_const(reporter.failures)) {
        // Formatting the message with an empty text leaves its fixed beginning, so the check holds
        // whatever reason follows and in whichever language is set.
        EXPECT_TRUE(failure.startsWith(Resources::Format(Resources::StudentSaveFailed(), QString())))
            << failure.toStdString();
    }
}

TEST_F(StudentContactInfo, TheTabRefusesNoStudent)
{
    // Made directly with just the data and the commands, because the pane would always hand its
    // tab a student.
    StudentDetailContactInfoViewModel tab(StudentContactInfoServices{home.data.get(), home.commands.get()});
    EXPECT_THROW(tab.Init(nullptr), ArgumentError);
}

} // namespace
} // namespace vellora::test
