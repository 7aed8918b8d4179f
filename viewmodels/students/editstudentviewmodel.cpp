/*
 * Keeps an editable copy of one student and stores it in a single save. Init looks the student up,
 * and Reset copies the record into the fields, then reads and decodes the photo. The setters
 * change only those fields, and SaveToDBObject takes a snapshot of them, stores it and sends
 * messages to the other views. Whether a save or photo command is enabled depends on m_student,
 * m_isLoadingImage and m_isSaving, so a change of either flag refreshes the commands that use it.
 * Coroutines that touch members after a co_await first test a QPointer, because the view model may
 * be destroyed while they wait.
 */
#include "viewmodels/students/editstudentviewmodel.h"

#include "common/stringextensions.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/common/responsivelayout.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/students/studentmessages.h"

#include "contracts/ibase64bytetoimagesourceservice.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/istudentimageservice.h"
#include "localization/resources.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

EditStudentViewModel::EditStudentViewModel(EditStudentServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The messenger is optional. Its handler captures a raw this, so the registration must not
    // outlive the object; the destructor ends it.
    if (m_services.messenger != nullptr) {
        m_services.messenger->Register<DeleteContactMessage>(
            this, [this](const DeleteContactMessage& message) { RemoveContact(message.Contact); });
    }
    // The photo arrives after the page opened; the navigation bar shows it then.
    connect(this, &EditStudentViewModel::imageSourceChanged, this, [this] {
        // The message goes out only while this view model is the current one, so a photo that
        // finishes decoding after the user has moved on does not refresh another page's bar.
        INavigationService* navigation = m_services.students.navigation;
        if (m_services.messenger != nullptr && navigation != nullptr &&
            navigation->CurrentViewModel() == this) {
            m_services.messenger->Send(NavigationBarChangedMessage{});
        }
    });
}

EditStudentViewModel::~EditStudentViewModel()
{
    if (m_services.messenger != nullptr) {
        m_services.messenger->UnregisterAll(this);
    }
}

double EditStudentViewModel::cardWidth(double pageWidth, double current)
{
    return ResponsiveLayout::CardWidth(pageWidth, current);
}

QCoro::Task<void> EditStudentViewModel::Init(QVariant parameter)
{
    // The parameter is read as text, so the integer 12 and the string " 12 " both give id 12. An
    // empty QVariant becomes empty text, fails the conversion and leaves the page without a
    // student.
    bool isNumber = false;
    const int id = parameter.toString().trimmed().toInt(&isNumber);
    if (!isNumber) {
        co_return;
    }
    const std::optional<Student> student = m_services.students.data.students->GetStudent(id);
    if (!student) {
        co_return;
    }
    // This has to come before Reset, which returns at once while m_student is empty.
    SetStudent(*student);
    co_await Reset();
}

void EditStudentViewModel::SetStudent(const Student& student)
{
    m_student = student;
    // An empty optional makes the next Contacts() call read the list of the new student. It is
    // dropped before the signals because views read the property again when they arrive.
    m_contacts.reset();
    Q_EMIT studentChanged();
    Q_EMIT contactsChanged();
}

QCoro::Task<void> EditStudentViewModel::Reset()
{
    if (!m_student) {
        co_return;
    }
    QPointer<EditStudentViewModel> self(this);
    // This copy lives in the coroutine frame, so it stays usable across the wait below whatever
    // happens to m_student or to this object.
    const Student student = *m_student;
    SetFirstName(student.firstName.value_or(QString()));
    SetLastName(student.lastName.value_or(QString()));
    SetId(student.studentId.value_or(QString()));
    SetBirthday(student.GetBirthday());
    SetAddress(student.address.value_or(QString()));
    // Assigned directly because SetGenderToggle handles one toggle at a time. The signal is raised
    // even for an equal value, and both toggles read their state again.
    m_gender = static_cast<Gender>(student.gender);
    Q_EMIT genderChanged();
    std::optional<QString> picture = student.picture;
    if (!picture || picture->isEmpty()) {
        // Lists read students without their photo; the page shows and keeps the stored one.
        SetIsLoadingImage(true);
        // On a failure picture keeps its absent or empty value and the remaining steps still run,
        // so the page opens with the error text and without a photo.
        try {
            picture = co_await m_services.students.data.students->GetPictureAsync(student);
        } catch (const std::exception& error) {
            if (self) {
                SetErrorMessage(
                    Resources::Format(Resources::PictureNotReadable(), QString::fromUtf8(error.what())));
            }
        }
        if (!self) {
            co_return;
        }
        SetIsLoadingImage(false);
        // The record gets the photo too, because SaveToDBObject compares the edited photo with the
        // record's. Without this, saving only a new address would report an untouched photo as
        // changed.
        if (m_student) {
            m_student->picture = picture;
        }
    }
    // LoadImage decodes m_image, so the text must be set first.
    SetImage(picture);
    co_await LoadImage();
}

// ---- Fields -------------------------------------------------------------------------------------

void EditStudentViewModel::SetFirstName(const QString& name)
{
    if (!AssignAndNotify(m_firstName, name, this, &EditStudentViewModel::firstNameChanged)) {
        return;
    }
    // CanSave looks at both names, so each change of a name can enable or disable the save
    // commands.
    RefreshSaveCommands();
}

void EditStudentViewModel::SetLastName(const QString& name)
{
    if (!AssignAndNotify(m_lastName, name, this, &EditStudentViewModel::lastNameChanged)) {
        return;
    }
    // The displayName property is built from both names but is announced by firstNameChanged
    // alone, so a new last name has to raise that signal as well.
    Q_EMIT firstNameChanged();
    RefreshSaveCommands();
}

void EditStudentViewModel::SetId(const QString& id)
{
    AssignAndNotify(m_id, id, this, &EditStudentViewModel::idChanged);
}

void EditStudentViewModel::SetAddress(const QString& address)
{
    AssignAndNotify(m_address, address, this, &EditStudentViewModel::addressChanged);
}

void EditStudentViewModel::SetBirthday(const std::optional<DateTime>& birthday)
{
    AssignAndNotify(m_birthday, birthday, this, &EditStudentViewModel::birthdayChanged);
}

// Without a birthday this gives an invalid QDateTime, which SetBirthdayDate turns back into no
// birthday. At midnight, a view converting to a zone one hour further west would show the day
// before; noon leaves room for such shifts. SetBirthdayDate keeps only the date, so the added time
// is never stored.
QDateTime EditStudentViewModel::BirthdayDate() const
{
    // Noon of the day: the views show the date in any time zone of the program.
    return m_birthday ? QDateTime(m_birthday->ToQDate(), QTime(12, 0)) : QDateTime();
}

void EditStudentViewModel::SetBirthdayDate(const QDateTime& date)
{
    SetBirthday(date.isValid() ? std::optional<DateTime>(DateTime::FromQDate(date.date())) : std::nullopt);
}

void EditStudentViewModel::SetIsMale(bool male)
{
    SetGenderToggle(Gender::Male, male);
}

void EditStudentViewModel::SetIsFemale(bool female)
{
    SetGenderToggle(Gender::Female, female);
}

void EditStudentViewModel::SetGenderToggle(Gender gender, bool checked)
{
    // Exclusive toggles report twice, and the order must not matter. With Male chosen, checking
    // Female sets Female; when the Male toggle then reports unchecked, m_gender no longer equals
    // Male, so the last branch leaves Female in place.
    if (checked && m_gender != gender) {
        m_gender = gender;
    } else if (!checked && m_gender == gender) {
        m_gender = Gender::Undefined;
    } else {
        return;
    }
    Q_EMIT genderChanged();
}

QString EditStudentViewModel::DisplayName() const
{
    return HasName() ? m_firstName + u" "_s + m_lastName : Resources::UnknownName();
}

bool EditStudentViewModel::HasName() const
{
    // One of the two names is enough for a display name, whereas CanSave asks for both.
    return !(m_firstName + m_lastName).isEmpty();
}

QString EditStudentViewModel::Color() const
{
    return u"#3B3B3B"_s;
}

QString EditStudentViewModel::Initials() const
{
    // The initials come from the record and not from the fields being typed in, which is why the
    // property is announced by studentChanged.
    return m_student ? StudentExtensions::Initials(*m_student) : QString();
}

void EditStudentViewModel::SetErrorMessage(const QString& message)
{
    AssignAndNotify(m_errorMessage, message, this, &EditStudentViewModel::errorMessageChanged);
}

// ---- Photo --------------------------------------------------------------------------------------

void EditStudentViewModel::SetIsLoadingImage(bool loading)
{
    if (!AssignAndNotify(m_isLoadingImage, loading, this, &EditStudentViewModel::isLoadingImageChanged)) {
        return;
    }
    // A command member is null until its accessor is first called, hence the test. The conditions
    // of these three include m_isLoadingImage, so they must be evaluated again whenever it
    // changes.
    for (Command* command : {m_capture, m_choose, m_deletePhoto}) {
        if (command != nullptr) {
            command->raiseCanExecuteChanged();
        }
    }
    // CanSave is false while a photo is loading, which keeps a save from storing the student
    // before the photo is settled.
    RefreshSaveCommands();
}

// Changes only the Base64 text. The picture on the page stays until LoadImage or the delete
// command replaces m_decoded and m_imageSource, so a caller has to follow up with one of these.
void EditStudentViewModel::SetImage(const std::optional<QString>& image)
{
    if (!AssignAndNotify(m_image, image, this, &EditStudentViewModel::imageChanged)) {
        return;
    }
    if (m_deletePhoto != nullptr) {
        m_deletePhoto->raiseCanExecuteChanged();
    }
}

QCoro::Task<void> EditStudentViewModel::LoadImage()
{
    QPointer<EditStudentViewModel> self(this);
    // Set here whoever calls, since Reset and TakePhoto have already ended their own loading phase
    // by now.
    SetIsLoadingImage(true);
    QImage image;
    if (HasImage() && m_services.students.images != nullptr) {
        try {
            image = co_await m_services.students.images->ConvertAsync(*m_image);
        } catch (const std::exception&) {
            // A stored photo that does not decode: the initials stand in for it, and the student
            // can still be saved.
            image = QImage();
        }
    }
    if (!self) {
        co_return;
    }
    // A null image stands for no photo, no conversion service or a failed decoding. In each case
    // the previous picture is dropped, so the page cannot go on showing a photo that m_image no
    // longer holds.
    if (image.isNull() || m_services.students.imageStore == nullptr) {
        m_decoded.reset();
        m_imageSource.clear();
    } else {
        // The image moves into the store, which returns a shared pointer and a URL. m_decoded
        // holds on to the pointer for as long as m_imageSource is the URL being shown.
        StudentImageStore::Entry entry = m_services.students.imageStore->Add(std::move(image));
        m_decoded = std::move(entry.image);
        m_imageSource = entry.source;
    }
    SetIsLoadingImage(false);
    // Raised for an emptied source as well, so that views drop the old picture. The constructor's
    // handler passes it on to the navigation bar.
    Q_EMIT imageSourceChanged();
}

QCoro::Task<void> EditStudentViewModel::PerformCapturePhotoCommand()
{
    // The lambda captures the service pointer and not this, so it does not depend on the view
    // model still being there.
    IStudentImageService* images = m_services.images;
    QCoro::Task<void> taking = TakePhoto([images] { return images->CapturePhoto(); });
    co_await std::move(taking);
}

QCoro::Task<void> EditStudentViewModel::PerformChoosePhotoCommand(bool crop)
{
    IStudentImageService* images = m_services.images;
    QCoro::Task<void> taking = TakePhoto([images, crop] { return images->ChoosePhoto(crop); });
    co_await std::move(taking);
}

QCoro::Task<void> EditStudentViewModel::TakePhoto(std::function<QCoro::Task<PictureResult>()> take)
{
    QPointer<EditStudentViewModel> self(this);
    SetIsLoadingImage(true);
    PictureResult result;
    QString error;
    // The failure is kept as text so that the test of self and the reset of the loading flag below
    // run the same way after success and failure.
    try {
        result = co_await take();
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (!self) {
        co_return;
    }
    SetIsLoadingImage(false);
    if (!error.isEmpty()) {
        // A picture that cannot be read: the photo stays as it was.
        SetErrorMessage(Resources::Format(Resources::PictureNotReadable(), error));
        co_return;
    }
    // A result without success or without a picture changes nothing: the photo and any earlier
    // error text stay as they are.
    if (result.Success && !result.Picture.isEmpty()) {
        SetErrorMessage(QString());
        SetImage(result.Picture);
        co_await LoadImage();
    }
}

// ---- Contacts -----------------------------------------------------------------------------------

const QList<ContactBaseViewModel*>& EditStudentViewModel::Contacts()
{
    // An empty optional means not read yet, while an empty list means read and nothing found. The
    // second is kept, so a student without contacts is not looked up again on every call.
    if (!m_contacts) {
        QList<ContactBaseViewModel*> entries;
        IRequestScopeFactory* factory = m_services.students.factory;
        if (m_student && factory != nullptr) {
            QList<vellora::Contact> contacts = m_services.students.data.students->GetContacts(m_student->id);
            const QCollator collator{QLocale()};
            // Ordering by type puts "mail" before "phone", and the stable sort keeps the order of
            // GetContacts within a type: phone A, mail B, phone C becomes B, A, C.
            std::stable_sort(contacts.begin(), contacts.end(),
                             [&collator](const Contact& x, const Contact& y) {
                                 return collator.compare(x.contactType.value_or(QString()),
                                                         y.contactType.value_or(QString())) < 0;
                             });
            for (const vellora::Contact& contact : std::as_const(contacts)) {
                const QString type = contact.contactType.value_or(QString());
                if (type != u"mail"_s && type != u"phone"_s) {
                    continue;
                }
                // Ownership passes from the factory's smart pointer to the Qt parent, so the list
                // itself holds plain pointers and does not delete them.
                ContactBaseViewModel* entry = factory->CreateContact(contact, true).release();
                entry->setParent(this);
                entries << entry;
            }
        }
        m_contacts = std::move(entries);
    }
    // The reference leads into m_contacts and must not be kept across SetStudent, which drops the
    // list.
    return *m_contacts;
}

QVariantList EditStudentViewModel::ContactObjects()
{
    return ObjectList(Contacts());
}

void EditStudentViewModel::AddContact(const QString& type)
{
    IRequestScopeFactory* factory = m_services.students.factory;
    if (factory == nullptr || !m_student) {
        return;
    }
    // Called for its effect: it fills m_contacts, which the append below dereferences, and puts
    // the stored contacts ahead of the new one.
    Contacts();
    vellora::Contact contact;
    // A new entry has an id of its own until it is stored, so that deleting it drops this very entry
    // and not another new one that looks the same.
    contact.id = m_nextNewContactId--;
    // The ids of new entries count down from -1, so two entries added in a row get -1 and -2.
    contact.studentFK = m_student->id;
    contact.contactType = type;
    contact.contactName = m_services.defaultContactName;
    // An entry left empty is harmless, because SaveToDBObject passes on only contacts with
    // content.
    contact.contactContent = QString();
    ContactBaseViewModel* entry = factory->CreateContact(contact, true).release();
    entry->setParent(this);
    m_contacts->append(entry);
    Q_EMIT contactsChanged();
}

void EditStudentViewModel::RemoveContact(const vellora::Contact& contact)
{
    if (!m_contacts) {
        return;
    }
    for (qsizetype i = 0; i < m_contacts->size(); ++i) {
        ContactBaseViewModel* entry = m_contacts->at(i);
        // Both id and type must match, so a message about a contact that is not in this list has
        // no effect. A match only leaves the list; the store learns of it with the next save.
        if (entry->Contact().id == contact.id && entry->Contact().contactType == contact.contactType) {
            m_contacts->removeAt(i);
            Q_EMIT contactsChanged();
            // The row that sent the message may still be running its command.
            entry->deleteLater();
            return;
        }
    }
}

QList<MenuItemViewModel*> EditStudentViewModel::MenuItems()
{
    // Built once and reused. The items are children of this object, so building them on each call
    // would pile them up, and the property is declared CONSTANT.
    if (m_menuItems.isEmpty()) {
        m_menuItems = {new MenuItemViewModel(Resources::Email(), AddEmailCommand(), {}, this),
                       new MenuItemViewModel(Resources::Phone(), AddPhoneCommand(), {}, this)};
    }
    return m_menuItems;
}

QVariantList EditStudentViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

// ---- Saving -------------------------------------------------------------------------------------

bool EditStudentViewModel::CanSave() const
{
    return m_student && !StringExtensions::IsBlank(m_firstName) && !StringExtensions::IsBlank(m_lastName) &&
           !m_isLoadingImage && !m_isSaving;
}

void EditStudentViewModel::RefreshSaveCommands()
{
    for (Command* command : {m_save, m_saveGoBack}) {
        if (command != nullptr) {
            command->raiseCanExecuteChanged();
        }
    }
}

QCoro::Task<bool> EditStudentViewModel::SaveToDBObject()
{
    // Tested again here because this method is public and can be called without going through a
    // command.
    if (!CanSave()) {
        co_return false;
    }
    QPointer<EditStudentViewModel> self(this);
    // Everything the save needs is copied before the wait. Edits typed while it runs do not alter
    // what is stored, and the code after the wait can finish even if the view model is gone.
    const Student student = *m_student;
    QList<StudentContactEntry> contacts;
    for (const ContactBaseViewModel* entry : Contacts()) {
        if (!entry->ContactContent().isEmpty()) {
            contacts << StudentContactEntry{entry->ContactType(), entry->Name(), entry->ContactContent()};
        }
    }
    const std::optional<QString> firstName = m_firstName;
    const std::optional<QString> lastName = m_lastName;
    const std::optional<QString> id = m_id;
    const std::optional<QString> address = m_address;
    const std::optional<DateTime> birthday = m_birthday;
    const std::optional<QString> picture = m_image;
    const Gender gender = m_gender;
    const auto data = m_services.students.data;
    Messenger* messenger = m_services.messenger;
    // From here CanSave is false, so a second click cannot start another save while this one is
    // waiting.
    m_isSaving = true;
    RefreshSaveCommands();
    QString error;
    try {
        auto saving = m_services.students.commands->SaveStudent(student.id, firstName, lastName, id,
                                                                birthday.has_value(), birthday, address,
                                                                picture, gender, contacts);
        co_await std::move(saving);
    } catch (const std::exception& failure) {
        error = QString::fromUtf8(failure.what());
    }
    if (self) {
        m_isSaving = false;
        RefreshSaveCommands();
        SetErrorMessage(error.isEmpty() ? QString()
                                        : Resources::Format(Resources::StudentSaveFailed(), error));
    }
    if (!error.isEmpty()) {
        co_return false;
    }
    // The lists that show the student read it anew.
    const std::optional<Student> stored = data.students->GetStudent(student.id);
    if (self && stored) {
        m_student = *stored;
        // The record just read may lack its photo, so the saved one is put back; the next save
        // compares against it.
        m_student->picture = picture;
    }
    if (messenger != nullptr && stored) {
        Student withPicture = *stored;
        withPicture.picture = picture;
        messenger->Send(StudentNameChangedMessage{withPicture});
        // student is still the record from before the save. A save that only changes the address
        // therefore sends the name and course messages but not this one.
        if (picture != student.picture) {
            messenger->Send(StudentImageChangedMessage{withPicture});
        }
        // One message goes out per course, since each message names the course whose list should
        // update.
        for (const Course& course : data.courses->GetCourses(*stored, true, true)) {
            messenger->Send(StudentChangedMessage{withPicture, course, StudentChangedMessage::Changed});
        }
    }
    // A student that cannot be read back sends no messages, but the result is still true because
    // the save itself went through.
    co_return true;
}

Command* EditStudentViewModel::SaveCommand()
{
    return LazyCommand(
        m_save, this, [this]() -> QCoro::Task<void> { co_await SaveToDBObject(); },
        [this] { return CanSave(); });
}

namespace {
// Takes its values: the page, and with it the view model, goes away while going back.
QCoro::Task<void> GoBack(INavigationService* navigation)
{
    co_await navigation->GoBack();
}
} // namespace

Command* EditStudentViewModel::SaveCommandGoBack()
{
    return LazyCommand(
        m_saveGoBack, this,
        [this]() -> QCoro::Task<void> {
            // Copied into the coroutine frame before the save: the captured this belongs to the
            // lambda object, and neither it nor the view model can be relied on after the wait.
            INavigationService* navigation = m_services.students.navigation;
            const bool saved = co_await SaveToDBObject();
            if (saved && navigation != nullptr) {
                co_await GoBack(navigation);
            }
        },
        [this] { return CanSave(); });
}

Command* EditStudentViewModel::DeleteBirthdayCommand()
{
    return LazyCommand(m_deleteBirthday, this, [this] { SetBirthday(std::nullopt); });
}

Command* EditStudentViewModel::CapturePhoto()
{
    return LazyCommand(
        m_capture, this, [this]() { return PerformCapturePhotoCommand(); },
        [this] { return m_student && !m_isLoadingImage && m_services.images != nullptr; });
}

Command* EditStudentViewModel::ChoosePhoto()
{
    return LazyCommand(
        m_choose, this, [this]() { return PerformChoosePhotoCommand(false); },
        [this] { return m_student && !m_isLoadingImage && m_services.images != nullptr; });
}

Command* EditStudentViewModel::DeletePhotoCommand()
{
    return LazyCommand(
        m_deletePhoto, this,
        [this] {
            // There is nothing to decode, so the picture is cleared here without LoadImage. The
            // stored photo stays until the student is saved.
            SetImage(std::nullopt);
            m_decoded.reset();
            m_imageSource.clear();
            Q_EMIT imageSourceChanged();
        },
        [this] { return HasImage() && !m_isLoadingImage; });
}

Command* EditStudentViewModel::AddEmailCommand()
{
    // This literal has to match the types Contacts() lets through, as does "phone" below; an entry
    // of another type would be missing after the next read.
    return LazyCommand(
        m_addEmail, this, [this] { AddContact(u"mail"_s); }, [this] { return m_student.has_value(); });
}

Command* EditStudentViewModel::AddPhoneCommand()
{
    return LazyCommand(
        m_addPhone, this, [this] { AddContact(u"phone"_s); }, [this] { return m_student.has_value(); });
}

} // namespace vellora
