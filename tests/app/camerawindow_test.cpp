/*
 * Drives a photo capture through the view and checks what its caller gets back. A test shows the
 * window, starts CaptureFileAsync inside a Running object, works the view by clicks, keys or
 * direct calls, and waits with Finish before it reads Result. Putting in a CameraRequests whose
 * function returns true or false chooses between the preview and the message, whatever devices the
 * computer has.
 */
#include "servicewindow.h"

namespace vellora {
namespace {

// The camera

class Camera : public ServiceWindow
{
protected:
    // Polled after a capture has ended, since the card may outlive the result by a moment.
    bool ViewGone() { return Item(u"CameraCard"_s) == nullptr; }
};

TEST_F(Camera, WithoutACameraTheViewSaysSoAndNoPhotoComes)
{
    // No CameraRequests is put in here, so the real devices decide; with a camera the message
    // waited for below would not come.
    if (!QMediaDevices::videoInputs().isEmpty()) {
        GTEST_SKIP() << "this computer has a camera";
    }
    Show();
    auto& camera = provider.GetRequiredService<ICameraCaptureService>();
    // Each way of closing gets a capture of its own, and the wait for ViewGone ends the round so
    // that the next one does not find the old card.
    for (const char* way : {"Button", "Enter", "Escape"}) {
        Running<ImageCapturedEventArgs> capture(camera.CaptureFileAsync(140));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"NoCameraMessage"_s); }, 5000)) << way;
        EXPECT_EQ(Item(u"NoCameraMessage"_s)->property("text").toString(),
                  LocalizedStrings::Lookup(u"CameraNotFound"_s));
        EXPECT_FALSE(Shown(u"TakePhotoButton"_s));
        EXPECT_FALSE(Shown(u"CameraPreview"_s));
        const QString how = QString::fromLatin1(way);
        if (how == u"Button"_s) {
            Click(u"CameraCloseButton"_s);
        } else {
            QTest::keyClick(window->Window(), how == u"Enter"_s ? Qt::Key_Return : Qt::Key_Escape);
        }
        ASSERT_TRUE(capture.Finish(5000)) << way;
        const ImageCapturedEventArgs result = capture.Result();
        EXPECT_FALSE(result.IsSuccess) << way;
        EXPECT_EQ(result.ImageStream, nullptr) << way;
        EXPECT_TRUE(QTest::qWaitFor([this] { return ViewGone(); }, 5000)) << way;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Offscreen there is no camera device: with one reported, the view shows its preview, cannot take
// a photo before the camera is ready, tells why, and a cancel gives no photo.
TEST_F(Camera, ACameraThatIsNotReadyTellsWhyAndACancelGivesNoPhoto)
{
    provider.AddInstance(std::make_shared<CameraRequests>(home.path(), [] { return true; }));
    Show();
    Running<ImageCapturedEventArgs> capture(
        provider.GetRequiredService<ICameraCaptureService>().CaptureFileAsync(140));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"CameraPreview"_s); }, 5000));
    EXPECT_FALSE(Shown(u"NoCameraMessage"_s));
    ASSERT_TRUE(Shown(u"TakePhotoButton"_s));
    EXPECT_FALSE(Item(u"TakePhotoButton"_s)->isEnabled());

    auto& requests = provider.GetRequiredService<CameraRequests>();
    // Called directly because the button is disabled and a click on it would do nothing.
    requests.takePhoto();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown(u"CameraError"_s); }, 5000));
    // The failed shot shows its error but leaves the request open; the close button below is what
    // ends it.
    EXPECT_FALSE(capture.state.done);

    Click(u"CameraCloseButton"_s);
    ASSERT_TRUE(capture.Finish(5000));
    EXPECT_FALSE(capture.Result().IsSuccess);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ViewGone(); }, 5000));
    // This is the folder handed to CameraRequests above, so a file left by the failed shot would
    // turn up here.
    EXPECT_TRUE(QDir(home.path()).entryList({u"photo-*"_s}).isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST(CameraWithoutWindow, GivesNoPhotoAtOnce)
{
    // The function reports a camera, so the empty result comes from there being no window, and the
    // request must not stay active afterwards.
    CameraRequests requests(QDir::tempPath(), [] { return true; });
    EXPECT_TRUE(test::WaitFor(requests.Capture()).isEmpty());
    EXPECT_FALSE(requests.IsActive());
}

class CameraGallery : public Camera, public ::testing::WithParamInterface<const char*>
{};

TEST_P(CameraGallery, RendersTheNoCameraMessage)
{
    const QString language = QString::fromLatin1(GetParam());
    // Reporting no camera keeps the picture the same on a computer that has one.
    provider.AddInstance(std::make_shared<CameraRequests>(home.path(), [] { return false; }));
    Show(language, {1280, 800});
    Running<ImageCapturedEventArgs> capture(
        provider.GetRequiredService<ICameraCaptureService>().CaptureFileAsync(140));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown(u"NoCameraMessage"_s); }, 5000));
    QTest::qWait(100);
    SavePicture(u"camera-none-%1.png"_s.arg(language));
    // Ends the capture without the view's button; otherwise Finish would wait for a result that
    // nothing brings.
    provider.GetRequiredService<CameraRequests>().cancel();
    ASSERT_TRUE(capture.Finish(5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The language becomes the end of the test's name, as in
// Shots/CameraGallery.RendersTheNoCameraMessage/de. GoogleTest takes only letters, digits and
// underscores there, so a value such as pt-BR would have to be converted first.
INSTANTIATE_TEST_SUITE_P(Shots, CameraGallery, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace vellora
