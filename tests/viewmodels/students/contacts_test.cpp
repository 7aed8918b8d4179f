/*
 * Checks how the contacts of a student are listed, created by type, mailed, renamed and asked to
 * be deleted, and which language the preset names keep. View models come from a scope factory
 * built over the fixture's store, with a recording line in place of mail and phone and a recorder
 * for message boxes. Contacts are put straight into the store, so a test can use types the factory
 * refuses. Deleting travels as a message to whoever registered for it, and the store is read
 * afterwards to show that it did not change.
 */
#include "studentdialogfakes.h"
#include "studentsfixture.h"

#include "contracts/icallservice.h"
#include "contracts/iemailservice.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/studentviewmodel.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Mails and calls in name only: records them, or fails the mail when told to.
class RecordingLine final : public IEmailService, public ICallService
{
public:
    // One text per attempt, "Mail address" or "Call number name", in the order they were made.
    QStringList calls;
    bool failMail = false;

    // The overloads without a recording just finish; only the mail to a single address and the
    // call leave a trace.
    QCoro::Task<void> Send(QString, QString) override { co_return; }
    QCoro::Task<void> Send(QString address) override
    {
        // Noted before the failure below, so an attempt that fails is listed too.
        calls << u"Mail "_s + address;
        if (failMail) {
            // Thrown inside a coroutine, so the error is kept in the task and reaches the caller
            // when the task is awaited.
            throw Error(u"No mail program"_s);
        }
        co_return;
    }
    QCoro::Task<void> Send(QString, QString, std::vector<IStorageFileWrapper*>) override { co_return; }
    QCoro::Task<void> Send(QStringList) override { co_return; }
    QCoro::Task<void> Call(QString number, QString name) override
    {
        calls << u"Call "_s + number + u" "_s + name;
        co_return;
    }
};

class ContactsTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        StudentsStoreTest::SetUp();
        // The one recording line is passed twice, as the mail service and as the call service. The
        // base has already run, since the scope refers to its store.
        RequestScopeServices scope{*data, settings, std::nullopt,
                                   ContactServices{messenger, line, line, messageBoxes, presets}, services};
        factory = std::make_unique<RequestScopeFactory>(std::move(scope));
        student = NewStudent(NewCourse(u"7a"_s), u"Lea"_s, u"Berg"_s);
    }

    // Inserts the record directly, without a command and whatever its type. The test on deleting
    // compares the id of the returned contact, so the insert has to fill it in.
    Contact AddContact(const QString& type, const QString& name, const QString& content)
    {
        Contact contact;
        contact.studentFK = student.id;
        contact.contactType = type;
        contact.contactName = name;
        contact.contactContent = content;
        data->InsertObject(contact);
        return contact;
    }

    // Puts entries into texts of type, name and content, so that one comparison covers both their
    // order and their values.
    static QStringList Shown(const QList<ContactBaseViewModel*>& entries)
    {
        QStringList shown;
        for (const ContactBaseViewModel* entry : entries) {
            shown << entry->ContactType() + u" "_s + entry->Name() + u" "_s + entry->ContactContent();
        }
        return shown;
    }

    Messenger messenger;
    RecordingLine line;
    RecordingMessageBoxes messageBoxes;
    ContactPresetsViewModel presets;
    std::unique_ptr<RequestScopeFactory> factory;
    Student student;
};

TEST_F(ContactsTest, AStudentListsMailBeforePhoneInTheStoresOrderAndLeavesOutOtherTypes)
{
    // Phone and mail are mixed on purpose: the list must put mail first and still keep the store's
    // order within each kind.
    AddContact(u"phone"_s, u"Mother"_s, u"0301"_s);
    AddContact(u"mail"_s, u"Father"_s, u"f@example.org"_s);
    AddContact(u"fax"_s, u"Office"_s, u"0302"_s);
    AddContact(u"phone"_s, u"Student"_s, u"0303"_s);
    AddContact(u"mail"_s, u"Student"_s, u"s@example.org"_s);

    const std::unique_ptr<StudentViewModel> viewModel = factory->CreateStudent(student.id);
    ASSERT_NE(viewModel, nullptr);
    EXPECT_EQ(Shown(viewModel->Contacts()),
              (QStringList{u"mail Father f@example.org"_s, u"mail Student s@example.org"_s,
                           u"phone Mother 0301"_s, u"phone Student 0303"_s}));
    EXPECT_EQ(Shown(viewModel->PhoneContacts()),
              (QStringList{u"phone Mother 0301"_s, u"phone Student 0303"_s}));
    EXPECT_EQ(Shown(viewModel->EmailContacts()),
              (QStringList{u"mail Father f@example.org"_s, u"mail Student s@example.org"_s}));
    for (const ContactBaseViewModel* entry : viewModel->Contacts()) {
        EXPECT_FALSE(entry->IsEditing());
        // The student's view model is the parent of its entries, so they are destroyed with it and
        // must not be used longer.
        EXPECT_EQ(entry->parent(), viewModel.get());
    }

    // Read once and kept: a contact added later shows only in a new view model.
    AddContact(u"mail"_s, u"Parents"_s, u"p@example.org"_s);
    // The store now holds a third mail contact, yet this list stays at 4, the five contacts added
    // first without the fax.
    EXPECT_EQ(viewModel->Contacts().size(), 4);
    EXPECT_EQ(factory->CreateStudent(student.id)->EmailContacts().size(), 3);
}

// The type must match exactly: "Mail" with a capital letter is refused just like "fax" and a
// missing type, and the refusal is an exception, not a null entry.
TEST_F(ContactsTest, TheFactoryMakesTheKindOfTheTypeAndRefusesOthers)
{
    const struct
    {
        QString type;
        QString icon; // empty: refused
        // Whether the contact command can run. A phone entry gets its icon, but its command stays
        // off even though it has content.
        bool canContact;
    } cases[] = {
        {u"mail"_s, QString(QChar(0xE715)), true},
        {u"phone"_s, QString(QChar(0xE717)), false},
        {u"fax"_s, {}, false},
        {u"Mail"_s, {}, false},
        {QString(), {}, false},
    };
    for (const auto& c : cases) {
        Contact contact;
        contact.contactType = c.type;
        contact.contactName = u"Parents"_s;
        contact.contactContent = u"x"_s;
        if (c.icon.isEmpty()) {
            EXPECT_THROW(factory->CreateContact(contact, true), InvalidOperationError)
                << c.type.toStdString();
            continue;
        }
        const std::unique_ptr<ContactBaseViewModel> entry = factory->CreateContact(contact, true);
        EXPECT_EQ(entry->ContactType(), c.type);
        EXPECT_EQ(entry->ContactCommandIcon(), c.icon);
        EXPECT_EQ(entry->Name(), u"Parents"_s);
        EXPECT_EQ(entry->ContactContent(), u"x"_s);
        EXPECT_TRUE(entry->IsEditing());
        EXPECT_EQ(entry->ContactCommand()->canExecute(), c.canContact) << c.type.toStdString();
        EXPECT_TRUE(entry->DeleteCommand()->canExecute());
    }
}

TEST_F(ContactsTest, MailingOpensTheMailProgramOrSaysThatThereIsNone)
{
    const std::unique_ptr<ContactBaseViewModel> entry =
        factory->CreateContact(AddContact(u"mail"_s, u"Father"_s, u"f@example.org"_s), false);
    // The command reports success in both runs. When the mail fails, the error ends in a message
    // box and does not leave the command.
    EXPECT_TRUE(WaitFor(entry->ContactCommand()->ExecuteAsync()));
    EXPECT_TRUE(messageBoxes.shown.isEmpty());

    line.failMail = true;
    EXPECT_TRUE(WaitFor(entry->ContactCommand()->ExecuteAsync()));
    EXPECT_EQ(line.calls, (QStringList{u"Mail f@example.org"_s, u"Mail f@example.org"_s}));
    // The user reads the localized text; the wording of the thrown error does not appear.
    EXPECT_EQ(messageBoxes.shown,
              QStringList{u"Mail could not be sent: There is no E-Mail client registered on the system."_s});
}

TEST_F(ContactsTest, DeletingAsksThePageAndWritesNothing)
{
    const Contact contact = AddContact(u"phone"_s, u"Mother"_s, u"0301"_s);
    const std::unique_ptr<ContactBaseViewModel> entry = factory->CreateContact(contact, true);
    // Stands in for the page: the registration is tied to this object, and the entry knows nothing
    // of it.
    QObject page;
    QList<int> dropped;
    messenger.Register<DeleteContactMessage>(
        &page, [&dropped](const DeleteContactMessage& message) { dropped << message.Contact.id; });

    entry->DeleteCommand()->execute();
    EXPECT_EQ(dropped, QList<int>{contact.id});
    // The entry only asks. The contact is still stored, and dropping it is left to the receiver of
    // the message.
    EXPECT_EQ(data->GetContacts(student.id).size(), 1);
}

TEST_F(ContactsTest, ANameChangesOnlyWhenTheTextDoes)
{
    const std::unique_ptr<ContactBaseViewModel> entry =
        factory->CreateContact(AddContact(u"mail"_s, u"Parents"_s, u"p@example.org"_s), true);
    QSignalSpy names(entry.get(), &ContactBaseViewModel::nameChanged);
    entry->SetName(u"Parents"_s);
    EXPECT_EQ(names.count(), 0);
    // The third preset is "Father", so this is one real change and going back to "Parents" is the
    // second.
    entry->SetName(presets.Items().at(2));
    entry->SetName(u"Parents"_s);
    EXPECT_EQ(names.count(), 2);
}

TEST_F(ContactsTest, ThePresetsKeepTheLanguageTheyWereMadeIn)
{
    const QStringList english{u"Parents"_s, u"Student"_s, u"Father"_s, u"Mother"_s, u"Further"_s};
    EXPECT_EQ(presets.Items(), english);
    LocalizedStrings::SetLanguage(u"de"_s);
    // The names were read when the object was made, so switching the language does not touch them;
    // only a new object gets the German ones.
    EXPECT_EQ(presets.Items(), english);
    EXPECT_EQ(ContactPresetsViewModel().Items(),
              (QStringList{u"Eltern"_s, u"Schüler"_s, u"Vater"_s, u"Mutter"_s, u"Weitere"_s}));
    // The language is shared by the whole process, so it is set back for the tests that follow.
    // The checks above do not stop the test when they fail, so this line is still reached.
    LocalizedStrings::SetLanguage(u"en"_s);
}

} // namespace
} // namespace vellora::test
