#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace vellora {

// What a running camera tells its owner.
struct CameraEvents
{
    std::function<void()> readyForCaptureChanged;
    // The photo's file once written.
    std::function<void(const QString&)> photoSaved;
    // The camera's or the capture's own message.
    std::function<void(const QString&)> failed;
};

// The camera while a photo is asked for: started when made, stopped when it goes.
class ICameraSession
{
public:
    virtual ~ICameraSession() = default;

    virtual bool IsReadyForCapture() const = 0;
    // The view's video output item, where the camera's picture is shown; null when it goes.
    virtual void SetPreview(QObject* videoOutput) = 0;
    // Writes a PNG photo to the path; a camera that is not ready answers with a failure.
    virtual void CaptureToFile(const QString& path) = 0;
};

// The camera's part of the program, in a module of its own that the media back end comes with.
class ICameraSupport
{
public:
    virtual ~ICameraSupport() = default;

    virtual bool HasCamera() const = 0;
    virtual std::unique_ptr<ICameraSession> StartCamera(CameraEvents events) = 0;
};

} // namespace vellora

#define VelloraCameraSupport_iid "org.orvanta.vellora.CameraSupport/1"
Q_DECLARE_INTERFACE(vellora::ICameraSupport, VelloraCameraSupport_iid)
