#include "cameracaptureservice.h"

#include "common/runonworker.h"

#include "common/error.h"

#include <QBuffer>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Outside the coroutine: GCC 12 mishandles lambdas that capture inside a coroutine.
QCoro::Task<QByteArray> ReadPhoto(const QString& path)
{
    return RunOnWorker([path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw IoError(u"Cannot read the photo %1: %2"_s.arg(path, file.errorString()));
        }
        QByteArray bytes = file.readAll();
        // The dialog's own copy in the temporary folder: a student's photo is not left behind.
        file.remove();
        return bytes;
    });
}

} // namespace

void CameraCaptureService::SetCaptureDialog(CaptureDialog dialog)
{
    m_dialog = std::move(dialog);
}

QCoro::Task<ImageCapturedEventArgs> CameraCaptureService::CaptureFileAsync(int)
{
    ImageCapturedEventArgs result;
    result.Sender = this;
    if (!m_dialog) {
        co_return result;
    }
    const QString photo = co_await m_dialog();
    if (photo.isEmpty()) {
        co_return result;
    }
    QByteArray bytes = co_await ReadPhoto(photo);
    auto stream = std::make_shared<QBuffer>();
    stream->setData(bytes);
    stream->open(QIODevice::ReadOnly);
    result.ImageStream = stream;
    result.IsSuccess = true;
    co_return result;
}

} // namespace vellora
