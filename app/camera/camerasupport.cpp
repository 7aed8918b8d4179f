/*
 * Runs the default camera through Qt Multimedia behind the ICameraSupport plugin interface.
 * StartCamera returns a session that starts the camera when constructed and stops it when
 * destroyed, so whoever owns the session decides how long the camera runs. Readiness, saved photos
 * and errors of both camera and capture come back through the callbacks in CameraEvents.
 */
#include "common/camerasupport.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>

#include <utility>

namespace vellora {

namespace {

// The default camera with a capture of PNG photos, running while it lives.
class CameraSession final : public ICameraSession
{
public:
    explicit CameraSession(CameraEvents events)
        : m_events(std::move(events))
        , m_camera(QMediaDevices::defaultVideoInput())
    {
        m_capture.setFileFormat(QImageCapture::PNG);
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        // The connections are made before the camera starts, so nothing it reports while starting
        // is missed.
        QObject::connect(&m_capture, &QImageCapture::readyForCaptureChanged, &m_capture,
                         [this](bool) { m_events.readyForCaptureChanged(); });
        QObject::connect(&m_capture, &QImageCapture::imageSaved, &m_capture,
                         [this](int, const QString& fileName) { m_events.photoSaved(fileName); });
        QObject::connect(
            &m_capture, &QImageCapture::errorOccurred, &m_capture,
            [this](int, QImageCapture::Error, const QString& message) { m_events.failed(message); });
        QObject::connect(&m_camera, &QCamera::errorOccurred, &m_camera,
                         [this](QCamera::Error, const QString& message) { m_events.failed(message); });
        m_camera.start();
    }

    ~CameraSession() override
    {
        m_camera.stop();
        // The session lets go of the camera and the preview before they go.
        m_session.setVideoOutput(nullptr);
        m_session.setImageCapture(nullptr);
        m_session.setCamera(nullptr);
    }

    bool IsReadyForCapture() const override { return m_capture.isReadyForCapture(); }
    void SetPreview(QObject* videoOutput) override { m_session.setVideoOutput(videoOutput); }
    void CaptureToFile(const QString& path) override { m_capture.captureToFile(path); }

private:
    // Declared first and so destroyed last: the callbacks are still there if the camera or the
    // capture signals while going.
    CameraEvents m_events;
    QCamera m_camera;
    QImageCapture m_capture;
    // Declared after the camera and the capture it points to, so it is destroyed before them.
    QMediaCaptureSession m_session;
};

} // namespace

// The camera's part of the program, loaded at the first photo asked for.
class CameraSupport final : public QObject, public ICameraSupport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VelloraCameraSupport_iid)
    Q_INTERFACES(vellora::ICameraSupport)

public:
    // Asks for the list of inputs on each call, so a camera plugged in later is noticed.
    bool HasCamera() const override { return !QMediaDevices::videoInputs().isEmpty(); }

    std::unique_ptr<ICameraSession> StartCamera(CameraEvents events) override
    {
        return std::make_unique<CameraSession>(std::move(events));
    }
};

} // namespace vellora

#include "camerasupport.moc"
