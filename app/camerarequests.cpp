#include "camerarequests.h"

#include "localization/resources.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaMethod>
#include <QUuid>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace vellora {

CameraRequests::CameraRequests(QString photoFolder, CameraCheck hasCamera, QObject* parent)
    : QObject(parent)
    , m_photoFolder(std::move(photoFolder))
    , m_hasCamera(std::move(hasCamera))
{
    if (!m_hasCamera) {
        m_hasCamera = [] { return !QMediaDevices::videoInputs().isEmpty(); };
    }
}

CameraRequests::~CameraRequests()
{
    StopCamera();
}

bool CameraRequests::IsReadyForCapture() const
{
    return m_capture != nullptr && m_capture->isReadyForCapture();
}

QCoro::Task<QString> CameraRequests::Capture()
{
    // Without a window that shows the view, waiting would never end.
    if (m_active || !isSignalConnected(QMetaMethod::fromSignal(&CameraRequests::activeChanged))) {
        co_return QString();
    }
    m_photo.clear();
    SetErrorText({});
    m_cameraAvailable = m_hasCamera();
    if (m_cameraAvailable) {
        StartCamera();
    }
    m_active = true;
    Q_EMIT activeChanged();
    co_await qCoro(this, &CameraRequests::ended);
    co_return m_photo;
}

void CameraRequests::StartCamera()
{
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_capture = std::make_unique<QImageCapture>();
    m_capture->setFileFormat(QImageCapture::PNG);
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    connect(m_capture.get(), &QImageCapture::readyForCaptureChanged, this,
            &CameraRequests::readyForCaptureChanged);
    connect(m_capture.get(), &QImageCapture::imageSaved, this,
            [this](int, const QString& fileName) { End(fileName); });
    connect(m_capture.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& message) {
                SetErrorText(Resources::Format(Resources::CameraCaptureFailed(), message));
            });
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& message) {
        SetErrorText(Resources::Format(Resources::CameraCaptureFailed(), message));
    });
    m_camera->start();
}

void CameraRequests::StopCamera()
{
    if (m_camera) {
        m_camera->stop();
    }
    // The session lets go of the camera and the preview before they go.
    m_session.reset();
    m_capture.reset();
    m_camera.reset();
}

void CameraRequests::setPreview(QObject* videoOutput)
{
    if (m_session) {
        m_session->setVideoOutput(videoOutput);
    }
}

void CameraRequests::takePhoto()
{
    if (!m_active || !m_capture) {
        return;
    }
    SetErrorText({});
    const QString name = u"photo-%1.png"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // A camera that is not ready answers with an error, which the view shows.
    m_capture->captureToFile(QDir(m_photoFolder).filePath(name));
}

void CameraRequests::cancel()
{
    if (m_active) {
        End(QString());
    }
}

void CameraRequests::SetErrorText(const QString& text)
{
    if (m_errorText != text) {
        m_errorText = text;
        Q_EMIT errorTextChanged();
    }
}

void CameraRequests::End(const QString& photo)
{
    if (!m_active) {
        return;
    }
    m_photo = photo;
    m_active = false;
    // Not at once: the photo's signal may still be on its way out of the capture object.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_active) {
                StopCamera();
                Q_EMIT readyForCaptureChanged();
            }
        },
        Qt::QueuedConnection);
    Q_EMIT activeChanged();
    Q_EMIT ended();
}

} // namespace vellora
