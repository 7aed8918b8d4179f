#pragma once

#include "camerarequests.h"
#include "dialogservice.h"
#include "filepickerservice.h"
#include "startupsequence.h"
#include "webviewbroker.h"

#include "ui/QmlTypes/qmltype.h"

// The window's own objects that its QML names; they are made by the main window, never in QML.
namespace vellora::shelltypes {

VELLORA_QML_UNCREATABLE_TYPE(StartupSequence, "The main window runs the start-up.");
VELLORA_QML_UNCREATABLE_TYPE(DialogService, "The dialog service belongs to the composition root.");
VELLORA_QML_UNCREATABLE_TYPE(FileDialogRequests, "The file pickers ask through the main window.");
VELLORA_QML_UNCREATABLE_TYPE(SignInRequests, "The sign-in asks through the main window.");
VELLORA_QML_UNCREATABLE_TYPE(CameraRequests, "The camera asks through the main window.");

} // namespace vellora::shelltypes
