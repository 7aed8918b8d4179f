#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/students/studentphoto.h"

#include "models/student.h"

#include "contracts/storereads.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class EditStudentNameViewModel;
class ICommandService;
class IContentDialogService;
class IStudentImageService;
class IVelloraSettingsService;
class Messenger;
class StudentImageStore;

// What an avatar reads and opens. The name dialog is made fresh for each showing.
struct StudentAvatarServices
{
    StoreReads<StudentReads> data;
    ICommandService* commands = nullptr;
    IVelloraSettingsService* settings = nullptr;
    IStudentImageService* photos = nullptr;
    StudentImageStore* imageStore = nullptr;
    IContentDialogService* dialogs = nullptr;
    Messenger* messenger = nullptr;
    std::function<std::unique_ptr<EditStudentNameViewModel>()> editName{};
};

// The picture of one student in a student row or a detail header: the photo while pictures are
// shown, else the initials, with the display name. The stored picture is fetched on the first read
// of the image and at most once, one load at a time; the photo menu takes, chooses or deletes it and
// the name command opens the rename dialog.
class StudentAvatarViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString initials READ Initials NOTIFY studentChanged)
    Q_PROPERTY(QString displayName READ DisplayName NOTIFY studentChanged)
    Q_PROPERTY(QUrl imageSource READ ImageSource NOTIFY imageSourceChanged)
    Q_PROPERTY(bool hasImage READ HasImage NOTIFY imageSourceChanged)
    Q_PROPERTY(bool isLoadingImage READ IsLoadingImage NOTIFY isLoadingImageChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* capturePhotoCommand READ CapturePhotoCommand CONSTANT)
    Q_PROPERTY(vellora::Command* choosePhotoCommand READ ChoosePhotoCommand CONSTANT)
    Q_PROPERTY(vellora::Command* deletePhotoCommand READ DeletePhotoCommand CONSTANT)
    Q_PROPERTY(vellora::Command* changeNameCommand READ ChangeNameCommand CONSTANT)

public:
    explicit StudentAvatarViewModel(StudentAvatarServices services, QObject* parent = nullptr);
    ~StudentAvatarViewModel() override;

    // Raises ArgumentError "Student is null" without a student. A picture text in the record
    // counts as fetched.
    void Init(const Student* student);
    const vellora::Student& Student() const { return m_student; }

    QString Initials() const;
    QString DisplayName() const;
    // Empty until the photo is decoded; the first read starts loading it.
    QUrl ImageSource() const;
    QImage Image() const { return m_photo.Image(); }
    bool HasImage() const { return m_student.picture && !m_student.picture->isEmpty(); }
    bool IsLoadingImage() const { return m_isLoadingImage; }
    void SetIsLoadingImage(bool loading);

    // Choose, capture, delete: made on first read and kept.
    const QList<MenuItemViewModel*>& MenuItems();

    Command* CapturePhotoCommand() const { return m_capture; }
    Command* ChoosePhotoCommand() const { return m_choose; }
    Command* DeletePhotoCommand() const { return m_delete; }
    Command* ChangeNameCommand() const { return m_changeName; }

    // Fetches the picture text once (only while pictures are shown) and, when wanted, decodes it
    // into the shown image. Loads queue; the lock is freed on every path.
    QCoro::Task<void> LoadPicture(bool makeImage);
    // Reads the stored picture again, shows it and tells every list of the student.
    QCoro::Task<void> ResetPicture();
    // Drops the shown image so that the next read of the views loads it again.
    void ClearImage();

Q_SIGNALS:
    void studentChanged();
    void imageSourceChanged();
    void isLoadingImageChanged();

private:
    QCoro::Task<void> LoadInBackground();
    QCoro::Task<void> FetchPictureInBackground();
    QCoro::Task<void> CapturePhoto();
    QCoro::Task<void> ChoosePhoto();
    QCoro::Task<void> DeletePhoto();
    QCoro::Task<void> ChangeName();
    QCoro::Task<void> StorePicture(bool capture);
    QVariantList MenuItemObjects();

    StudentAvatarServices m_services;
    vellora::Student m_student;
    bool m_isLoadingImage = false;
    // Mutable: the first read of the image source starts its load.
    mutable StudentPhoto m_photo;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    Command* m_capture = nullptr;
    Command* m_choose = nullptr;
    Command* m_delete = nullptr;
    Command* m_changeName = nullptr;
};

} // namespace vellora
