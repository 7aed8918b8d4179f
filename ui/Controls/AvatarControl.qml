import QtQuick
import Vellora.UI

// A student's picture cut to the ellipse of the bounds, or the initials on a grey disc while
// there is no picture.
Item {
    id: root

    property url imageSource
    property string initials: ""
    readonly property bool hasImage: picture.status === Image.Ready

    implicitWidth: Theme.avatarControlSize
    implicitHeight: Theme.avatarControlSize

    Rectangle {
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: Theme.avatarBg
        visible: Math.abs(root.width - root.height) < 0.5
    }

    // The picture, uniformly filled and cropped, clipped to the inscribed ellipse; also the grey
    // shape itself when the bounds are not square (an ellipse, not a circle). Made only then: a
    // list of students without pictures made a canvas in every row that drew nothing.
    Loader {
        id: canvas
        anchors.fill: parent
        active: root.hasImage || Math.abs(root.width - root.height) >= 0.5

        function requestPaint() {
            if (canvas.item)
                (canvas.item as Canvas).requestPaint()
        }

        // The canvas reads the control's ids, which qmllint of Qt 6.4 reports as unqualified access.
        // qmllint disable unqualified
        sourceComponent: Canvas {
            Component.onCompleted: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.beginPath()
                ctx.ellipse(0, 0, width, height)
                ctx.closePath()
                if (Math.abs(root.width - root.height) >= 0.5) {
                    ctx.fillStyle = Theme.avatarBg
                    ctx.fill()
                }
                if (!root.hasImage)
                    return
                ctx.clip()
                const scale = Math.max(width / picture.implicitWidth, height / picture.implicitHeight)
                const sourceWidth = width / scale
                const sourceHeight = height / scale
                ctx.drawImage(picture, (picture.implicitWidth - sourceWidth) / 2,
                              (picture.implicitHeight - sourceHeight) / 2, sourceWidth, sourceHeight,
                              0, 0, width, height)
            }
        }
        // qmllint enable unqualified
    }

    Image {
        id: picture
        visible: false
        source: root.imageSource
        onStatusChanged: canvas.requestPaint()
    }

    Text {
        anchors.centerIn: parent
        visible: !root.hasImage
        text: root.initials
        color: Theme.onDarkFg
        font.pixelSize: Math.max(8, Math.min(root.width, root.height) * 0.38)
    }
}
