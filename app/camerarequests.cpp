/*
 * Carries out one photo request at a time for the view. Capture loads the camera module, starts a
 * session, marks the request active and waits for the ended signal. A saved photo or cancel leads
 * to End, which stores the result and emits that signal, while a camera error only sets the error
 * text and leaves the request open for another try.
 */
#include "camerarequests.h"

#include "common/awaitsignal.h"
#include "common/error.h"
#include "common/programmodules.h"
#include "localization/resources.h"

#include <QDebug>
#include <QDir>
#include <QMetaMethod>
#include <QPointer>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace vellora {

CameraRequests::CameraRequests(QString photoFolder, CameraCheck hasCamera, QObject* parent)
    : QObject(parent)
    , m_photoFolder(std::move(photoFolder))
    , m_hasCamera(std::move(hasCamera))
{}

CameraRequests::~CameraRequests()
{
    StopCamera();
}

bool CameraRequests::IsReadyForCapture() const
{
    return m_camera != nullptr && m_camera->IsReadyForCapture();
}

QCoro::Task<QString> CameraRequests::Capture()
{
    // Without a window that shows the view, waiting would never end.
    if (m_active || !isSignalConnected(QMetaMethod::fromSignal(&CameraRequests::activeChanged))) {
        co_return QString();
    }
    QPointer<CameraRequests> self(this);
    ICameraSupport* camera = nullptr;
    try {
        QCoro::Task<ICameraSupport*> loading = CameraModule::LoadAsync();
        camera = co_await std::move(loading);
    } catch (const Error& e) {
        qWarning().noquote() << e.Message();
    }
    // While the module was loading, this object may have been deleted or another call may have
    // become active. The first must not touch members, the second must not disturb the running
    // request.
    if (!self || m_active) {
        co_return QString();
    }
    m_photo.clear();
    SetErrorText({});
    // A module that failed to load counts as no camera, and then neither check is called.
    m_cameraAvailable = camera != nullptr && (m_hasCamera ? m_hasCamera() : camera->HasCamera());
    if (m_cameraAvailable) {
        StartCamera(*camera);
    }
    // Set after the camera is started, so a view reacting to activeChanged can already hand over
    // its preview.
    m_active = true;
    Q_EMIT activeChanged();
    co_await AwaitSignal(this, &CameraRequests::ended);
    co_return m_photo;
}

void CameraRequests::StartCamera(ICameraSupport& camera)
{
    CameraEvents events;
    events.readyForCaptureChanged = [this] { Q_EMIT readyForCaptureChanged(); };
    events.photoSaved = [this](const QString& fileName) { End(fileName); };
    events.failed = [this](const QString& message) {
        SetErrorText(Resources::Format(Resources::CameraCaptureFailed(), message));
    };
    m_camera = camera.StartCamera(std::move(events));
}

void CameraRequests::StopCamera()
{
    m_camera.reset();
}

void CameraRequests::setPreview(QObject* videoOutput)
{
    if (m_camera) {
        m_camera->SetPreview(videoOutput);
    }
}

void CameraRequests::takePhoto()
{
    if (!m_active || !m_camera) {
        return;
    }
    SetErrorText({});
    // The random identifier gives each photo its own file, so an earlier one is not overwritten.
    const QString name = u"photo-%1.png"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // A camera that is not ready answers with an error, which the view shows.
    m_camera->CaptureToFile(QDir(m_photoFolder).filePath(name));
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
    // The first ending wins: a photo saved after a cancel does not replace the empty result.
    if (!m_active) {
        return;
    }
    m_photo = photo;
    m_active = false;
    // Not at once: the photo's signal may still be on its way out of the capture object.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A new request may have begun before this queued call runs. Its camera must then keep
            // running.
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
