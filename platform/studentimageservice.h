#pragma once

#include "common/asynclock.h"
#include "contracts/istudentimageservice.h"

class QIODevice;

namespace vellora {

class IBase64ByteToImageSourceService;
class ICameraCaptureService;
class IPicturePickerService;

class StudentImageService final : public IStudentImageService
{
public:
    // The longest side of every stored photo, in pixels.
    static constexpr int ThumbnailSize = 140;

    StudentImageService(ICameraCaptureService& camera, IPicturePickerService& pictures,
                        IBase64ByteToImageSourceService& images);

    QCoro::Task<QImage> GetImageSource(Student student) override;
    QCoro::Task<PictureResult> CapturePhoto() override;
    QCoro::Task<PictureResult> ChoosePhoto(bool crop) override;
    QCoro::Task<PictureResult> ChooseImage(IStorageFileWrapper* file) override;

private:
    // The Base64 of the picture as a PNG thumbnail.
    QCoro::Task<QString> Thumbnail(QIODevice& picture);

    ICameraCaptureService& m_camera;
    IPicturePickerService& m_pictures;
    IBase64ByteToImageSourceService& m_images;
    // One camera or picture dialog at a time: a second call waits for the first to finish.
    AsyncLock m_gate;
};

} // namespace vellora
