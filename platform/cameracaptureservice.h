#pragma once

#include "contracts/icameracaptureservice.h"

#include <QString>

#include <functional>

namespace vellora {

// Takes one photo through the camera dialog of the main window.
class CameraCaptureService : public ICameraCaptureService
{
public:
    // Shows the camera dialog and gives the path of the photo file, or an empty text when the
    // user cancelled. The file is the dialog's own: it is removed once read. Set by the main window once it
    // is shown. Not a lambda coroutine with captures: GCC 12 frees those captures twice.
    using CaptureDialog = std::function<QCoro::Task<QString>()>;

    void SetCaptureDialog(CaptureDialog dialog);

    // Without a dialog (no main window yet) or after a cancel: success false and no stream.
    QCoro::Task<ImageCapturedEventArgs> CaptureFileAsync(int size) override;

private:
    CaptureDialog m_dialog;
};

} // namespace vellora
