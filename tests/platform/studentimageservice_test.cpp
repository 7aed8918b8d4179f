/*
 * Drives the student image service with real decoding and scaling; the camera and the file dialog
 * are answered by the test. A picture goes from a file or a camera stream through the service into
 * a PictureResult, whose Base64 text is decoded again to check its format and size. Several tests
 * make calls in a row on one fixture, so a call that kept the service's gate would leave a later
 * one waiting. A camera answer is a signal and has to come after the service has begun to wait for
 * it.
 */
#include "await.h"
#include "encodedpicture.h"

#include "platform/base64imagesourceservice.h"
#include "platform/localfilewrapper.h"
#include "platform/picturepickerservice.h"
#include "platform/studentimageservice.h"

#include "common/awaitsignal.h"
#include "contracts/icameracaptureservice.h"
#include "contracts/platformerrors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vellora::test::Await;
using vellora::test::EncodedPicture;

namespace vellora {
namespace {

// Empty or undecodable text gives a null image of size 0 by 0, so a size check on it fails rather
// than crashes.
QImage Decoded(const PictureResult& result)
{
    return QImage::fromData(QByteArray::fromBase64(result.Picture.toLatin1()), "PNG");
}

// A camera dialog that stays open until the test answers it with a photo or a cancel.
class FakeCamera final : public QObject, public ICameraCaptureService
{
    Q_OBJECT
public:
    int opened = 0;

    QCoro::Task<ImageCapturedEventArgs> CaptureFileAsync(int) override
    {
        // Counted before the wait, so a test can see that a call has reached the dialog while it
        // is still open.
        ++opened;
        // The coroutine is suspended here until Answer emits the signal. A signal is not kept for
        // later, so an answer given before this point is lost.
        const QByteArray photo = co_await AwaitSignal(this, &FakeCamera::Answered);
        ImageCapturedEventArgs args;
        if (!photo.isEmpty()) {
            // Shared ownership lets the stream outlive this coroutine, and it has to be open
            // before it can be read.
            auto buffer = std::make_shared<QBuffer>();
            buffer->setData(photo);
            buffer->open(QIODevice::ReadOnly);
            args.ImageStream = buffer;
            args.IsSuccess = true;
        }
        co_return args;
    }
    // Empty bytes: the dialog was closed without a photo.
    void Answer(const QByteArray& photo) { Q_EMIT Answered(photo); }

Q_SIGNALS:
    void Answered(QByteArray photo);
};

// The program's thumbnails, with the file dialog answered by the test.
class FakePictures final : public IPicturePickerService
{
public:
    QString chosenPath; // empty: the dialog is cancelled
    int chosen = 0;

    QCoro::Task<bool> IsAvailable() override { co_return true; }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> ChoosePicture() override
    {
        ++chosen;
        std::unique_ptr<IStorageFileWrapper> file;
        if (!chosenPath.isEmpty()) {
            file = std::make_unique<LocalFileWrapper>(chosenPath);
        }
        co_return file;
    }
    // Cropping, thumbnails and reading go to the real picker, so the tests see its true sizes and
    // exceptions.
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> ChooseAndCropPicture(int width, int height) override
    {
        return m_real.ChooseAndCropPicture(width, height);
    }
    QCoro::Task<std::unique_ptr<QIODevice>> CreateThumbnaiImage(QIODevice& picture,
                                                                int maxSideLength) override
    {
        return m_real.CreateThumbnaiImage(picture, maxSideLength);
    }
    QCoro::Task<QByteArray> GetBytes(IStorageFileWrapper& file) override { return m_real.GetBytes(file); }

private:
    PicturePickerService m_real;
};

class StudentImages : public ::testing::Test
{
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The local QFile closes on return, which flushes the bytes before a caller opens the
        // path. Writing the same name again replaces the old content.
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    FakeCamera camera;
    FakePictures pictures;
    Base64ImageSourceService images;
    // Declared last: it is built from the three members above and destroyed before them.
    StudentImageService service{camera, pictures, images};
};

TEST_F(StudentImages, ChosenPicturesAreStoredAsSmallPngs)
{
    // The longer side is limited to 140: 1000 by 500 shrinks by 0.14 to 140 by 70, while 100 by 80
    // already fits and is not enlarged.
    const struct
    {
        QSize size;
        const char* format;
        QSize stored;
    } cases[] = {
        {QSize(1000, 500), "JPG", QSize(140, 70)},
        {QSize(100, 80), "BMP", QSize(100, 80)},
    };
    for (const auto& c : cases) {
        pictures.chosenPath =
            WriteFile(u"photo"_s, EncodedPicture(c.size.width(), c.size.height(), c.format));
        const PictureResult result = Await(service.ChoosePhoto(false));
        EXPECT_TRUE(result.Success);
        EXPECT_TRUE(QByteArray::fromBase64(result.Picture.toLatin1()).startsWith("\x89PNG"));
        EXPECT_EQ(Decoded(result).size(), c.stored) << c.format;
    }
    // The file stays where it was.
    EXPECT_TRUE(QFile::exists(pictures.chosenPath));
}

TEST_F(StudentImages, ACancelledDialogGivesNoPictureAndFreesTheGate)
{
    const PictureResult chosen = Await(service.ChoosePhoto(false));
    EXPECT_FALSE(chosen.Success);
    EXPECT_TRUE(chosen.Picture.isEmpty());
    EXPECT_FALSE(Await(service.ChooseImage(nullptr)).Success);

    // The zero timer fires once Await lets events run, when CapturePhoto is already waiting for
    // the signal. An answer given directly before the call would be lost.
    QTimer::singleShot(0, &camera, [this] { camera.Answer({}); });
    EXPECT_FALSE(Await(service.CapturePhoto()).Success);
    QTimer::singleShot(0, &camera, [this] { camera.Answer(EncodedPicture(1000, 500, "PNG")); });
    const PictureResult taken = Await(service.CapturePhoto());
    EXPECT_TRUE(taken.Success);
    EXPECT_EQ(Decoded(taken).size(), QSize(140, 70));
    EXPECT_EQ(camera.opened, 2);
}

// Lets queued and worker-thread work come back until the condition holds, for at most five seconds.
template <typename Condition>
bool Eventually(Condition condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // Asked once more, so a condition met in the last round before the deadline still counts.
    return condition();
}

TEST_F(StudentImages, ASecondCameraWaitsForTheFirst)
{
    std::optional<PictureResult> first;
    std::optional<PictureResult> second;
    // The coroutine goes on using the captured this and the referenced result after it is
    // suspended, so run, first and second have to outlive both tasks.
    auto run = [this](std::optional<PictureResult>& into) -> QCoro::Task<void> {
        into = co_await service.CapturePhoto();
    };
    // QCoro tasks start at once, so both calls are under way before an answer is given.
    auto a = run(first);
    auto b = run(second);
    QCoreApplication::processEvents();
    EXPECT_EQ(camera.opened, 1);

    camera.Answer(EncodedPicture(10, 10, "PNG"));
    ASSERT_TRUE(Eventually([&] { return camera.opened == 2; }));
    // The second dialog opened only once the first call had its photo.
    EXPECT_TRUE(first.has_value() && first->Success);
    EXPECT_FALSE(second.has_value());

    camera.Answer({});
    ASSERT_TRUE(Eventually([&] { return second.has_value(); }));
    EXPECT_FALSE(second->Success);
}

TEST_F(StudentImages, AFileThatIsNoPictureFailsAndFreesTheGate)
{
    pictures.chosenPath = WriteFile(u"notes.txt"_s, "certainly not a picture");
    // An exception has to release the gate just as a normal result does; the valid picture at the
    // end could not be chosen otherwise.
    EXPECT_THROW(Await(service.ChoosePhoto(false)), ImageDecodeError);
    // There is no crop dialog on this desktop.
    EXPECT_THROW(Await(service.ChoosePhoto(true)), NotImplementedError);
    pictures.chosenPath = WriteFile(u"photo"_s, EncodedPicture(20, 10, "PNG"));
    EXPECT_TRUE(Await(service.ChoosePhoto(false)).Success);
}

TEST_F(StudentImages, AStoredPhotoBecomesAnImage)
{
    Student student;
    // A student without a picture and one with a null text both give a null image, not an error.
    EXPECT_TRUE(Await(service.GetImageSource(student)).isNull());
    student.picture = QString();
    EXPECT_TRUE(Await(service.GetImageSource(student)).isNull());
    student.picture = QString::fromLatin1(EncodedPicture(30, 20, "PNG").toBase64());
    EXPECT_EQ(Await(service.GetImageSource(student)).size(), QSize(30, 20));
}

} // namespace
} // namespace vellora

#include "studentimageservice_test.moc"
