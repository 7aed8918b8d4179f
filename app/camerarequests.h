#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class ICameraSession;
class ICameraSupport;

// The window half of the camera: while a photo is asked for, the main window shows the camera's
// picture with a button that takes the photo, or, on a computer without a camera, a message that
// says so. The camera runs only while the view is open. One photo at a time.
class CameraRequests : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ IsActive NOTIFY activeChanged)
    Q_PROPERTY(bool cameraAvailable READ IsCameraAvailable NOTIFY activeChanged)
    Q_PROPERTY(bool readyForCapture READ IsReadyForCapture NOTIFY readyForCaptureChanged)
    Q_PROPERTY(QString errorText READ ErrorText NOTIFY errorTextChanged)
public:
    // Whether the computer has a camera; asked each time a photo is wanted.
    using CameraCheck = std::function<bool()>;

    // Photos are written into the folder as PNG files. Without a check, the media back end's list
    // of video inputs decides.
    explicit CameraRequests(QString photoFolder, CameraCheck hasCamera = {}, QObject* parent = nullptr);
    ~CameraRequests() override;

    bool IsActive() const { return m_active; }
    bool IsCameraAvailable() const { return m_cameraAvailable; }
    bool IsReadyForCapture() const;
    QString ErrorText() const { return m_errorText; }

    // The path of the photo taken, or an empty text when the teacher cancelled, no camera exists,
    // no window shows the view or the camera's module cannot be loaded.
    QCoro::Task<QString> Capture();

    // The view's video output item, where the camera's picture is shown; null when it goes.
    Q_INVOKABLE void setPreview(QObject* videoOutput);
    Q_INVOKABLE void takePhoto();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void activeChanged();
    void readyForCaptureChanged();
    void errorTextChanged();
    void ended();

private:
    void StartCamera(ICameraSupport& camera);
    void StopCamera();
    void SetErrorText(const QString& text);
    void End(const QString& photo);

    QString m_photoFolder;
    CameraCheck m_hasCamera;
    bool m_active = false;
    bool m_cameraAvailable = false;
    QString m_errorText;
    QString m_photo;
    // Made only while a photo is asked for: the media back end starts with it.
    std::unique_ptr<ICameraSession> m_camera;
};

} // namespace vellora
