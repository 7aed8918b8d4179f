#pragma once

#include "models/student.h"

#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class IStorageFileWrapper;

// A new student photo as stored: the Base64 of its bytes, or the empty text when none was taken
// or chosen (the caller then keeps the student's picture).
struct PictureResult
{
    QString Picture;
    bool Success = false;
};

// Makes student photos from the camera or a picture file, always as small PNG thumbnails, and
// turns a stored photo back into an image. One camera or picture dialog of it is open at a time.
class IStudentImageService
{
public:
    virtual ~IStudentImageService() = default;

    // The student's photo; a null image without one.
    virtual QCoro::Task<QImage> GetImageSource(Student student) = 0;
    virtual QCoro::Task<PictureResult> CapturePhoto() = 0;
    // Crop asks for a cropped picture first, which this desktop cannot offer: the call then fails.
    virtual QCoro::Task<PictureResult> ChoosePhoto(bool crop) = 0;
    // The thumbnail of a picture file; no result for no file. The file is left as it is.
    virtual QCoro::Task<PictureResult> ChooseImage(IStorageFileWrapper* file) = 0;
};

} // namespace vellora
