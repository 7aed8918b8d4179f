/*
 * Backs the avatar of one student: photo or initials, display name, and the commands that take,
 * choose or delete the picture and rename the student. A picture change goes to the command
 * service first, then into m_student, then through ResetPicture, which loads it again and sends
 * the message. m_isLoadingImage is the shared gate: while it is set, the three picture commands
 * are disabled. The view model may be destroyed while a coroutine is suspended, so after a
 * co_await its life is checked before a member is touched.
 */
#include "viewmodels/students/studentavatarviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/error.h"
#include "contracts/icommandservice.h"
#include "contracts/istudentimageservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QLoggingCategory>
#include <QPointer>

namespace vellora {

namespace {

// Ends the loading state of the avatar when a change of its picture ends, however it ends.
struct IdleWhenDone
{
    QPointer<StudentAvatarViewModel> vm;
    // Runs on co_return and on an exception alike. The QPointer is null once the avatar is
    // destroyed, so a coroutine that outlives it ends without touching it.
    ~IdleWhenDone()
    {
        if (vm) {
            vm->SetIsLoadingImage(false);
        }
    }
};

} // namespace

Q_LOGGING_CATEGORY(lcAvatar, "vellora.students.avatar")

StudentAvatarViewModel::StudentAvatarViewModel(StudentAvatarServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_photo({m_services.settings, m_services.data.students, m_services.imageStore,
               m_services.photos == nullptr ? std::function<QCoro::Task<QImage>(const vellora::Student&)>()
                                            : [photos = m_services.photos](const vellora::Student& student) {
                                                  return photos->GetImageSource(student);
                                              }})
{
    // Commands ask this anew each time, so whoever changes the flag must also raise
    // canExecuteChanged; SetIsLoadingImage does both.
    const auto idle = [this] { return !m_isLoadingImage; };
    m_capture = new Command([this] { return CapturePhoto(); }, idle, this);
    m_choose = new Command([this] { return ChoosePhoto(); }, idle, this);
    // Depends on the picture as well as on the flag, so every place that may change HasImage has
    // to refresh this command too.
    m_delete = new Command([this] { return DeletePhoto(); },
                           [this] { return HasImage() && !m_isLoadingImage; }, this);
    m_changeName = new Command([this] { return ChangeName(); }, {}, this);
}

StudentAvatarViewModel::~StudentAvatarViewModel() = default;

void StudentAvatarViewModel::Init(const vellora::Student* student)
{
    if (student == nullptr) {
        throw ArgumentError(QStringLiteral("Student is null"));
    }
    // A copy: later changes to the caller's record do not reach the avatar without another Init.
    m_student = *student;
    m_photo.Take(m_student);
    Q_EMIT studentChanged();
    m_delete->raiseCanExecuteChanged();
}

QString StudentAvatarViewModel::Initials() const
{
    return StudentExtensions::Initials(m_student);
}

QString StudentAvatarViewModel::DisplayName() const
{
    return StudentViewModelHelper::GetDisplayName(m_student, *m_services.settings);
}

QUrl StudentAvatarViewModel::ImageSource() const
{
    // Views ask from their bindings and learn of the load through imageSourceChanged.
    auto* self = const_cast<StudentAvatarViewModel*>(this);
    // The getter itself waits for nothing; it hands over a callback that starts the load and
    // returns what is there now.
    return m_photo.Source(
        self, [self] { self->LoadInBackground(); }, StudentPhoto::ReadWhileLoading::StartsALoad);
}

QCoro::Task<void> StudentAvatarViewModel::LoadInBackground()
{
    // Copied before the await, because the catch branch may run when the view model is already
    // gone.
    const int id = m_student.id;
    try {
        co_await LoadPicture(true);
    } catch (const std::exception& error) {
        // Nobody waits for a load a view started; the avatar keeps its initials.
        qCWarning(lcAvatar) << "The photo of student" << id << "could not be shown:" << error.what();
    }
}

// Reads only the picture text, without decoding an image: enough for HasImage and so for the
// delete command.
QCoro::Task<void> StudentAvatarViewModel::FetchPictureInBackground()
{
    const int id = m_student.id;
    try {
        co_await LoadPicture(false);
    } catch (const std::exception& error) {
        qCWarning(lcAvatar) << "The photo of student" << id << "could not be read:" << error.what();
    }
}

QCoro::Task<void> StudentAvatarViewModel::LoadPicture(bool makeImage)
{
    const StudentPhoto::Outcome outcome =
        co_await m_photo.Load(this, m_student, makeImage, [this] { m_delete->raiseCanExecuteChanged(); });
    // ownerGone is tested before anything else, since even HasImage below reads a member.
    if (outcome.ownerGone || !outcome.ran) {
        co_return;
    }
    // hadPicture is the state from before the load. For example, false before and a picture text
    // now gives true, and hasImage has to be announced.
    const bool pictureCameOrWent = HasImage() != outcome.hadPicture;
    // Nothing was decoded, so the image is as before; the signal is still needed when hasImage
    // flipped, because both properties share it.
    if (!outcome.decoded) {
        if (pictureCameOrWent) {
            Q_EMIT imageSourceChanged();
        }
        co_return;
    }
    // Three reasons to announce: a new image is there, an old one may have gone, or hasImage
    // flipped. A student without a photo before and after raises no signal.
    if (m_photo.IsDecoded() || outcome.hadImage || pictureCameOrWent) {
        Q_EMIT imageSourceChanged();
    }
}

QCoro::Task<void> StudentAvatarViewModel::ResetPicture()
{
    QPointer<StudentAvatarViewModel> self(this);
    // The picture is fetched at most once, so without this call the load would keep the old one.
    m_photo.FetchAgain();
    co_await LoadPicture(true);
    if (!self) {
        co_return;
    }
    // Also without a picture now: the delete command follows HasImage.
    m_delete->raiseCanExecuteChanged();
    if (m_services.messenger != nullptr) {
        m_services.messenger->Send(StudentImageChangedMessage{m_student});
    }
}

void StudentAvatarViewModel::ClearImage()
{
    m_photo.Clear();
    // Makes the bindings read ImageSource again, and that read starts the new load.
    Q_EMIT imageSourceChanged();
}

void StudentAvatarViewModel::SetIsLoadingImage(bool loading)
{
    if (!AssignAndNotify(m_isLoadingImage, loading, this, &StudentAvatarViewModel::isLoadingImageChanged)) {
        return;
    }
    // The conditions of these three read the flag; the rename command has none and stays usable
    // during a load.
    m_capture->raiseCanExecuteChanged();
    m_choose->raiseCanExecuteChanged();
    m_delete->raiseCanExecuteChanged();
}

const QList<MenuItemViewModel*>& StudentAvatarViewModel::MenuItems()
{
    // Tested before the list is made, so only the first call can start this fetch.
    if (!m_menuItems && !m_photo.IsFetched()) {
        // "Delete photo" needs to know whether there is one; a view that shows the photo from
        // elsewhere never made this avatar read it. Started on the next turn, as ImageSource does.
        QMetaObject::invokeMethod(
            this, [this] { FetchPictureInBackground(); }, Qt::QueuedConnection);
    }
    if (!m_menuItems) {
        m_menuItems = QList<MenuItemViewModel*>{
            new MenuItemViewModel(Resources::ChoosePhoto(), m_choose, {}, this),
            new MenuItemViewModel(Resources::CapturePhoto(), m_capture, {}, this),
            new MenuItemViewModel(Resources::DeletePhoto(), m_delete, {}, this),
        };
    }
    // The list is filled once and never replaced, so the reference holds as long as the view
    // model.
    return *m_menuItems;
}

QVariantList StudentAvatarViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

QCoro::Task<void> StudentAvatarViewModel::CapturePhoto()
{
    co_await StorePicture(true);
}

QCoro::Task<void> StudentAvatarViewModel::ChoosePhoto()
{
    co_await StorePicture(false);
}

// Common path of capture and choose: get the picture, store it, update the record, load it again.
// The loading state covers all four steps.
QCoro::Task<void> StudentAvatarViewModel::StorePicture(bool capture)
{
    if (m_isLoadingImage || m_services.photos == nullptr) {
        co_return;
    }
    QPointer<StudentAvatarViewModel> self(this);
    SetIsLoadingImage(true);
    // Made only after the early return above, so a refused second call cannot end the loading
    // state of the one still running.
    const IdleWhenDone idle{self};
    // Awaited in plain statements: GCC 12 mishandles co_await inside a conditional expression.
    PictureResult result;
    if (capture) {
        result = co_await m_services.photos->CapturePhoto();
    } else {
        result = co_await m_services.photos->ChoosePhoto(false);
    }
    if (!self || !result.Success) {
        co_return;
    }
    // Locals of the coroutine, so the arguments stay valid if the avatar is destroyed while the
    // command runs.
    const int id = m_student.id;
    const std::optional<QString> picture = result.Picture;
    // Stored before m_student changes: if this throws, the record here keeps its old picture.
    co_await m_services.commands->ChangeStudentPicture(id, picture);
    if (!self) {
        co_return;
    }
    // With pictures switched off the load below reads nothing; the record still has the new one.
    m_student.picture = picture;
    co_await ResetPicture();
}

QCoro::Task<void> StudentAvatarViewModel::DeletePhoto()
{
    QPointer<StudentAvatarViewModel> self(this);
    // Set before the question is shown, so the picture commands stay disabled while the dialog is
    // open.
    SetIsLoadingImage(true);
    const IdleWhenDone idle{self};
    const int result = co_await m_services.dialogs->ShowConfirmationDialog(
        Resources::DeletePhoto(), Resources::DeletePhotoConfirmation(), Resources::Delete(),
        Resources::Cancel());
    // Only the result 1 goes on to delete; any other answer leaves the picture alone, and idle
    // ends the loading state.
    if (!self || result != 1) {
        co_return;
    }
    const int id = m_student.id;
    co_await m_services.commands->DeleteStudentPicture(id);
    if (!self) {
        co_return;
    }
    m_student.picture.reset();
    co_await ResetPicture();
}

QCoro::Task<void> StudentAvatarViewModel::ChangeName()
{
    if (!m_services.editName) {
        co_return;
    }
    QPointer<StudentAvatarViewModel> self(this);
    // Owned by the coroutine, so the dialog outlives both awaits below even if the avatar does
    // not.
    const std::unique_ptr<EditStudentNameViewModel> dialog = m_services.editName();
    dialog->Init(&m_student);
    const int result = co_await m_services.dialogs->ShowAsync(*dialog);
    if (!self || result != 1) {
        co_return;
    }
    co_await dialog->SaveChanges();
    if (!self) {
        co_return;
    }
    // Reached only after SaveChanges finished without an exception, so a cancelled or failed
    // rename sends nothing.
    if (m_services.messenger != nullptr) {
        m_services.messenger->Send(StudentNameChangedMessage{m_student});
    }
    Q_EMIT studentChanged();
}

} // namespace vellora
