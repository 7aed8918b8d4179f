import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine
import Vellora.UI
import Vellora.App

// The provider's sign-in page over the window, with the host of the page the teacher types into
// and a button that cancels. The page runs in a profile that keeps nothing, so no cookie of an
// earlier sign-in signs the next one in. The sign-in ends when the page is sent to the callback,
// before that address is loaded.
FocusScope {
    id: view

    required property SignInRequests signIn

    focus: true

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

    Shortcut {
        sequence: "Esc"
        onActivated: view.signIn.cancel()
    }

    Rectangle {
        objectName: "SignInCard"
        anchors.centerIn: parent
        width: Math.min(view.width - 40, 720)
        height: Math.min(view.height - 40, 820)
        color: Theme.dialogBg
        radius: Theme.cardRadius

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacing

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.tinySpacing

                    Text {
                        objectName: "SignInTitle"
                        Layout.fillWidth: true
                        text: Tr.text("WebSignInTitle")
                        elide: Text.ElideRight
                        font.pixelSize: Theme.fontSize
                        font.bold: true
                        color: Theme.textColor
                    }

                    Text {
                        objectName: "SignInHost"
                        Layout.fillWidth: true
                        text: view.signIn.pageHost
                        visible: text.length > 0
                        elide: Text.ElideMiddle
                        font.pixelSize: Theme.smallFontSize
                        color: Theme.secondaryTextColor
                    }
                }

                BusyIndicator {
                    objectName: "SignInLoading"
                    Layout.preferredWidth: Theme.buttonHeight
                    Layout.preferredHeight: Theme.buttonHeight
                    // The view's loading flag is not always told when it ends; the progress is.
                    running: web.loadProgress < 100
                    visible: running
                }

                Button {
                    objectName: "SignInCancel"
                    text: Tr.text("Cancel")
                    onClicked: view.signIn.cancel()
                }
            }

            WebEngineView {
                id: web
                objectName: "SignInWebView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                focus: true
                url: view.signIn.requestUrl
                profile: WebEngineProfile {
                    offTheRecord: true
                    Component.onCompleted: view.signIn.watchProfile(this)
                }
                onNavigationRequested: (request) => {
                    if (request.isMainFrame && view.signIn.navigate(request.url))
                        request.reject()
                }
            }
        }
    }
}
