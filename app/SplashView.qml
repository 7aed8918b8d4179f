import QtQuick
import QtQuick.Controls
import Vellora.UI
import Vellora.App

// The first content of the window: the program's picture and name and a running bar while settings, backups and
// the database are brought up; a start-up step that failed is shown with what to do.
Item {
    id: splash

    required property StartupSequence startup

    Column {
        anchors.centerIn: parent
        width: Math.min(splash.width - 40, 420)
        spacing: Theme.spacing

        Image {
            objectName: "SplashPicture"
            width: 300
            height: 180
            anchors.horizontalCenter: parent.horizontalCenter
            source: "Assets/splash.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Vellora"
            color: Theme.accentColor
            font.pixelSize: 40
            font.bold: true
        }

        ProgressBar {
            objectName: "SplashProgress"
            width: 300
            anchors.horizontalCenter: parent.horizontalCenter
            // Running, unless a step tells how far it is (the first open of an encrypted database).
            indeterminate: splash.startup.progress < 0
            value: Math.max(0, splash.startup.progress)
            visible: !splash.startup.failed && !splash.startup.ready
        }

        Text {
            objectName: "StartupErrorTitle"
            width: parent.width
            visible: splash.startup.failed
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: splash.startup.errorTitle
            color: Theme.validationErrorFg
            font.pixelSize: Theme.tabItemFontSize + 4
            font.bold: true
        }

        Text {
            objectName: "StartupErrorText"
            width: parent.width
            visible: splash.startup.failed
            wrapMode: Text.Wrap
            text: splash.startup.errorText
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
}
