#pragma once

#include "camerarequests.h"
#include "dialogservice.h"
#include "filepickerservice.h"
#include "startupsequence.h"
#include "webviewbroker.h"

#include <QtQml/qqml.h>

// The window's own objects that its QML names; they are made by the main window, never in QML.
namespace vellora::shelltypes {

struct StartupSequenceForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StartupSequence)
    QML_NAMED_ELEMENT(StartupSequence)
    QML_UNCREATABLE("The main window runs the start-up.")
};

struct DialogServiceForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::DialogService)
    QML_NAMED_ELEMENT(DialogService)
    QML_UNCREATABLE("The dialog service belongs to the composition root.")
};

struct FileDialogRequestsForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::FileDialogRequests)
    QML_NAMED_ELEMENT(FileDialogRequests)
    QML_UNCREATABLE("The file pickers ask through the main window.")
};

struct SignInRequestsForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SignInRequests)
    QML_NAMED_ELEMENT(SignInRequests)
    QML_UNCREATABLE("The sign-in asks through the main window.")
};

struct CameraRequestsForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CameraRequests)
    QML_NAMED_ELEMENT(CameraRequests)
    QML_UNCREATABLE("The camera asks through the main window.")
};

} // namespace vellora::shelltypes
