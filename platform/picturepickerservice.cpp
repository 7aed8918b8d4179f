/*
 * Lets the user pick a picture file and turns picture streams into thumbnails or bytes. Picking
 * goes through a picker made for that one call, while thumbnails are decoded on a worker so that a
 * large picture does not hold up the caller's thread.
 */
#include "picturepickerservice.h"

#include "common/runonworker.h"
#include "picturedecoder.h"
#include "readytask.h"

#include "contracts/platformerrors.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace vellora {

PicturePickerService::PicturePickerService(IFileOpenPickerService* openPickers)
    : m_openPickers(openPickers)
{}

FilePickerFileType PicturePickerService::PictureFileType()
{
    return {u"Images"_s, {u"*.png"_s, u"*.jpg"_s, u"*.jpeg"_s, u"*.bmp"_s}, {u"public.image"_s}};
}

QCoro::Task<bool> PicturePickerService::IsAvailable()
{
    return ReadyTask(true);
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PicturePickerService::ChoosePicture()
{
    // Without a picker service the caller gets a null pointer, not an exception.
    if (!co_await IsAvailable() || m_openPickers == nullptr) {
        co_return std::unique_ptr<IStorageFileWrapper>();
    }
    std::unique_ptr<IFileOpenPicker> picker = m_openPickers->CreateFileOpenPicker();
    picker->FileTypeFilter().push_back(PictureFileType());
    co_return co_await picker->PickSingleFileAsync();
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> PicturePickerService::ChooseAndCropPicture(int, int)
{
    throw NotImplementedError(u"Cropping a picture is not available on the desktop."_s);
    // Never reached, but it makes this function a coroutine: the exception is kept in the task and
    // raised where the task is awaited, not at the call.
    co_return std::unique_ptr<IStorageFileWrapper>();
}

// Not a coroutine: readAll() runs before the call returns, so `picture` need not outlive it.
// Reading starts at the stream's current position.
QCoro::Task<std::unique_ptr<QIODevice>> PicturePickerService::CreateThumbnaiImage(QIODevice& picture,
                                                                                  int maxSideLength)
{
    // The stream stays on the caller's thread; only its bytes go to the worker.
    return RunOnWorker([bytes = picture.readAll(), maxSideLength]() -> std::unique_ptr<QIODevice> {
        auto stream = std::make_unique<QBuffer>();
        stream->setData(PictureDecoder::Thumbnail(bytes, maxSideLength));
        stream->open(QIODevice::ReadOnly);
        return stream;
    });
}

QCoro::Task<QByteArray> PicturePickerService::GetBytes(IStorageFileWrapper& file)
{
    return file.ReadAllBytesAsync();
}

} // namespace vellora
