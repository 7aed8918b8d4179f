#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/students/studentservices.h"

#include "contracts/navigationeventargs.h"
#include "models/contact.h"
#include "models/gender.h"
#include "models/student.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class Command;
class ContactBaseViewModel;
class IStudentImageService;
class MenuItemViewModel;
class Messenger;
struct PictureResult;

// What the edit page works with beyond a student's services.
struct EditStudentServices
{
    StudentServices students;
    IStudentImageService* images = nullptr;
    Messenger* messenger = nullptr;
    // The first preset name of a new contact.
    QString defaultContactName;
};

// The page that edits one student: photo, names, school id, contacts, address, gender and birthday,
// saved all at once. The page parameter is the student's id; any other parameter, or the id of no
// student, shows the page without a student (HasStudent false, nothing to save).
//
// Every field is an edit of this page only: nothing reaches the student's other views before the
// save has been stored, and leaving without saving changes nothing.
class EditStudentViewModel : public QObject, public IPage, public INavigationViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool hasStudent READ HasStudent NOTIFY studentChanged)
    Q_PROPERTY(QString firstName READ FirstName WRITE SetFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ LastName WRITE SetLastName NOTIFY lastNameChanged)
    Q_PROPERTY(QString studentId READ Id WRITE SetId NOTIFY idChanged)
    Q_PROPERTY(QString address READ Address WRITE SetAddress NOTIFY addressChanged)
    Q_PROPERTY(QDateTime birthday READ BirthdayDate WRITE SetBirthdayDate NOTIFY birthdayChanged)
    Q_PROPERTY(bool hasBirthday READ HasBirthday NOTIFY birthdayChanged)
    Q_PROPERTY(QUrl imageSource READ ImageSource NOTIFY imageSourceChanged)
    Q_PROPERTY(bool hasImage READ HasImage NOTIFY imageChanged)
    Q_PROPERTY(bool isLoadingImage READ IsLoadingImage NOTIFY isLoadingImageChanged)
    Q_PROPERTY(bool isNativeTextBoxVisible READ IsNativeTextBoxVisible NOTIFY isLoadingImageChanged)
    Q_PROPERTY(bool isMale READ IsMale WRITE SetIsMale NOTIFY genderChanged)
    Q_PROPERTY(bool isFemale READ IsFemale WRITE SetIsFemale NOTIFY genderChanged)
    Q_PROPERTY(bool isCameraSupported READ IsCameraSupported CONSTANT)
    Q_PROPERTY(QVariantList contacts READ ContactObjects NOTIFY contactsChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(QString displayName READ DisplayName NOTIFY firstNameChanged)
    Q_PROPERTY(QString initials READ Initials NOTIFY studentChanged)
    Q_PROPERTY(QString errorMessage READ ErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* saveCommandGoBack READ SaveCommandGoBack CONSTANT)
    Q_PROPERTY(vellora::Command* deleteBirthdayCommand READ DeleteBirthdayCommand CONSTANT)
    Q_PROPERTY(vellora::Command* capturePhoto READ CapturePhoto CONSTANT)
    Q_PROPERTY(vellora::Command* choosePhoto READ ChoosePhoto CONSTANT)
    Q_PROPERTY(vellora::Command* deletePhotoCommand READ DeletePhotoCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addEmailCommand READ AddEmailCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addPhoneCommand READ AddPhoneCommand CONSTANT)

public:
    explicit EditStudentViewModel(EditStudentServices services, QObject* parent = nullptr);
    ~EditStudentViewModel() override;

    // The width of the page's cards: the settings pages' rule (the page less a margin, at most 500).
    Q_INVOKABLE static double cardWidth(double pageWidth, double current);

    // The student's id as an integer shows that student; anything else, no student.
    QCoro::Task<void> Init(QVariant parameter) override;

    // The record to edit; Reset then shows its values.
    void SetStudent(const Student& student);
    const std::optional<Student>& GetStudent() const { return m_student; }
    bool HasStudent() const { return m_student.has_value(); }
    // Copies the record's values into the fields, reads the stored photo when the record has none,
    // and decodes it.
    QCoro::Task<void> Reset();

    QString FirstName() const { return m_firstName; }
    void SetFirstName(const QString& name);
    QString LastName() const { return m_lastName; }
    void SetLastName(const QString& name);
    QString Id() const { return m_id; }
    void SetId(const QString& id);
    QString Address() const { return m_address; }
    void SetAddress(const QString& address);
    const std::optional<DateTime>& Birthday() const { return m_birthday; }
    void SetBirthday(const std::optional<DateTime>& birthday);
    QDateTime BirthdayDate() const;
    void SetBirthdayDate(const QDateTime& date);
    bool HasBirthday() const { return m_birthday.has_value(); }

    // The photo as Base64 text; none without a photo.
    const std::optional<QString>& Image() const { return m_image; }
    QUrl ImageSource() const { return m_imageSource; }
    bool HasImage() const { return m_image && !m_image->isEmpty(); }
    bool IsLoadingImage() const { return m_isLoadingImage; }
    bool IsNativeTextBoxVisible() const { return !m_isLoadingImage; }
    // Decodes the photo; a photo that does not decode shows the initials.
    QCoro::Task<void> LoadImage();
    QCoro::Task<void> PerformCapturePhotoCommand();
    QCoro::Task<void> PerformChoosePhotoCommand(bool crop);
    // Asks for a photo, camera or file alike, and shows it; one that cannot be read is told.
    QCoro::Task<void> TakePhoto(std::function<QCoro::Task<PictureResult>()> take);

    // The edited gender, Male 2, Female 1, Undefined 0; the two toggles exclude each other.
    Gender EditedGender() const { return m_gender; }
    bool IsMale() const { return m_gender == Gender::Male; }
    void SetIsMale(bool male);
    bool IsFemale() const { return m_gender == Gender::Female; }
    void SetIsFemale(bool female);
    bool IsCameraSupported() const { return true; }

    // The student's e-mail and phone entries, mail first, read on first use.
    const QList<ContactBaseViewModel*>& Contacts();
    QList<MenuItemViewModel*> MenuItems();

    QString DisplayName() const;
    bool HasName() const;
    QString Title() const override { return DisplayName(); }
    QString Subtitle() const override { return QString(); }
    QString Color() const override;
    QString Initials() const override;
    // The photo, once it is read; the navigation bar is told when it arrives.
    QVariant LoadImageSource() override
    {
        return m_imageSource.isEmpty() ? QVariant() : QVariant(m_imageSource);
    }

    // Why the last save or photo failed; empty after a success.
    QString ErrorMessage() const { return m_errorMessage; }

    // Stores the edited student with its non-empty contacts as one change: all of it or, on a
    // failure, nothing (the failure is shown). Tells the lists of the student's courses.
    QCoro::Task<bool> SaveToDBObject();

    Command* SaveCommand();
    // Saves and goes back once the save is stored; a failed save stays on the page.
    Command* SaveCommandGoBack();
    Command* DeleteBirthdayCommand();
    Command* CapturePhoto();
    Command* ChoosePhoto();
    Command* DeletePhotoCommand();
    Command* AddEmailCommand();
    Command* AddPhoneCommand();

Q_SIGNALS:
    void studentChanged();
    void firstNameChanged();
    void lastNameChanged();
    void idChanged();
    void addressChanged();
    void birthdayChanged();
    void imageChanged();
    void imageSourceChanged();
    void isLoadingImageChanged();
    void genderChanged();
    void contactsChanged();
    void errorMessageChanged();

private:
    bool CanSave() const;
    void SetIsLoadingImage(bool loading);
    void SetImage(const std::optional<QString>& image);
    // Checking the toggle of a gender chooses it; unchecking the chosen one leaves the gender open.
    void SetGenderToggle(Gender gender, bool checked);
    void SetErrorMessage(const QString& message);
    void RefreshSaveCommands();
    void AddContact(const QString& type);
    void RemoveContact(const vellora::Contact& contact);
    QVariantList ContactObjects();
    QVariantList MenuItemObjects();

    EditStudentServices m_services;
    std::optional<Student> m_student;
    QString m_firstName;
    QString m_lastName;
    QString m_id;
    QString m_address;
    std::optional<DateTime> m_birthday;
    std::optional<QString> m_image;
    std::shared_ptr<const QImage> m_decoded;
    QUrl m_imageSource;
    bool m_isLoadingImage = false;
    bool m_isSaving = false;
    Gender m_gender = Gender::Undefined;
    std::optional<QList<ContactBaseViewModel*>> m_contacts;
    QList<MenuItemViewModel*> m_menuItems;
    int m_nextNewContactId = -1;
    QString m_errorMessage;
    Command* m_save = nullptr;
    Command* m_saveGoBack = nullptr;
    Command* m_deleteBirthday = nullptr;
    Command* m_capture = nullptr;
    Command* m_choose = nullptr;
    Command* m_deletePhoto = nullptr;
    Command* m_addEmail = nullptr;
    Command* m_addPhone = nullptr;
};

} // namespace vellora
