import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Vellora.UI
import Vellora.App

// One photo from the camera: its picture and a button that takes the photo, or, where the
// computer has no camera, a message that says so. Enter takes the photo (or closes the message),
// Escape cancels.
FocusScope {
    id: view

    required property CameraRequests camera

    focus: true
    Keys.onEscapePressed: view.camera.cancel()
    Keys.onReturnPressed: view.confirm()
    Keys.onEnterPressed: view.confirm()

    function confirm() {
        if (!view.camera.cameraAvailable)
            view.camera.cancel()
        else if (view.camera.readyForCapture)
            view.camera.takePhoto()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrimBg
        opacity: Theme.scrimOpacity

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        objectName: "CameraCard"
        anchors.centerIn: parent
        width: Math.min(view.width - 40, view.camera.cameraAvailable ? 680 : 440)
        height: Math.min(view.height - 40, layout.implicitHeight + 20)
        color: Theme.dialogBg
        radius: Theme.cardRadius

        ColumnLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacing

            Text {
                Layout.fillWidth: true
                text: Tr.text("CapturePhoto")
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize
                font.bold: true
                color: Theme.textColor
            }

            VideoOutput {
                id: preview
                objectName: "CameraPreview"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: 380
                visible: view.camera.cameraAvailable
                Component.onCompleted: view.camera.setPreview(preview)
            }

            Text {
                objectName: "NoCameraMessage"
                Layout.fillWidth: true
                visible: !view.camera.cameraAvailable
                text: Tr.text("CameraNotFound")
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSize
                color: Theme.textColor
            }

            Text {
                objectName: "CameraError"
                Layout.fillWidth: true
                visible: text.length > 0
                text: view.camera.errorText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSize
                color: Theme.validationErrorFg
            }

            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: Theme.spacing

                Button {
                    objectName: "TakePhotoButton"
                    visible: view.camera.cameraAvailable
                    text: Tr.text("CapturePhoto")
                    highlighted: true
                    enabled: view.camera.readyForCapture
                    onClicked: view.camera.takePhoto()
                }

                Button {
                    objectName: "CameraCloseButton"
                    text: view.camera.cameraAvailable ? Tr.text("Cancel") : Tr.text("Close")
                    onClicked: view.camera.cancel()
                }
            }
        }
    }
}
