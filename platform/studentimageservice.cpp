/*
 * Turns a camera shot or a picked picture into Base64 text, and a student's stored text back into
 * an image. CapturePhoto and ChoosePhoto hold one gate until their result is ready, so their
 * dialogs do not overlap. Pictures are scaled by Thumbnail, except a cropped one, which is taken
 * as the picker delivers it.
 */
#include "studentimageservice.h"

#include "common/error.h"
#include "contracts/ibase64bytetoimagesourceservice.h"
#include "contracts/icameracaptureservice.h"
#include "contracts/ipicturepickerservice.h"
#include "contracts/istoragefilewrapper.h"

#include <QIODevice>

namespace vellora {

StudentImageService::StudentImageService(ICameraCaptureService& camera, IPicturePickerService& pictures,
                                         IBase64ByteToImageSourceService& images)
    : m_camera(camera)
    , m_pictures(pictures)
    , m_images(images)
{}

QCoro::Task<QImage> StudentImageService::GetImageSource(Student student)
{
    // A student without a picture is converted as empty text.
    QString picture = student.picture.value_or(QString());
    co_return co_await m_images.ConvertAsync(std::move(picture));
}

QCoro::Task<PictureResult> StudentImageService::CapturePhoto()
{
    const AsyncLock::Holder gate = co_await m_gate.Acquire();
    const ImageCapturedEventArgs captured = co_await m_camera.CaptureFileAsync(ThumbnailSize);
    if (!captured.IsSuccess || !captured.ImageStream) {
        co_return PictureResult{};
    }
    QString picture = co_await Thumbnail(*captured.ImageStream);
    co_return PictureResult{std::move(picture), true};
}

QCoro::Task<PictureResult> StudentImageService::ChoosePhoto(bool crop)
{
    const AsyncLock::Holder gate = co_await m_gate.Acquire();
    // When the crop step yields no file, control falls through to the plain picker below.
    if (crop) {
        const std::unique_ptr<IStorageFileWrapper> cropped =
            co_await m_pictures.ChooseAndCropPicture(ThumbnailSize, ThumbnailSize);
        if (cropped) {
            // The bytes are read first, since the file is deleted next.
            const QByteArray bytes = co_await m_pictures.GetBytes(*cropped);
            try {
                co_await cropped->DeleteAsync();
            } catch (const Error&) {
                // A leftover crop file in the temporary folder harms nothing; the photo is taken.
            }
            co_return PictureResult{QString::fromLatin1(bytes.toBase64()), true};
        }
    }
    std::unique_ptr<IStorageFileWrapper> file = co_await m_pictures.ChoosePicture();
    if (!file || file->Path().isEmpty()) {
        co_return PictureResult{};
    }
    // The file stays owned here until the awaited call ends, because ChooseImage only borrows the
    // pointer.
    PictureResult result = co_await ChooseImage(file.get());
    co_return result;
}

// Takes no gate of its own: ChoosePhoto calls it with the gate held, and waiting for the gate here
// would never end.
QCoro::Task<PictureResult> StudentImageService::ChooseImage(IStorageFileWrapper* file)
{
    if (file == nullptr) {
        co_return PictureResult{};
    }
    const std::unique_ptr<QIODevice> stream = co_await file->OpenStreamForReadAsync();
    QString picture = co_await Thumbnail(*stream);
    co_return PictureResult{std::move(picture), true};
}

QCoro::Task<QString> StudentImageService::Thumbnail(QIODevice& picture)
{
    const std::unique_ptr<QIODevice> thumbnail =
        co_await m_pictures.CreateThumbnaiImage(picture, ThumbnailSize);
    // The whole stream, wherever it stands.
    thumbnail->seek(0);
    const QByteArray bytes = thumbnail->readAll();
    co_return QString::fromLatin1(bytes.toBase64());
}

} // namespace vellora
