import QtQuick
import QtQuick.Layouts
import Vellora.UI

// The pane beside the course list: the course's title in its colour and the course's students.
Item {
    id: pane

    required property CourseDetailViewModel detail

    RowLayout {
        id: header
        width: pane.width
        spacing: Theme.narrowSpacing

        Text {
            objectName: "CourseDetailTitle"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            verticalAlignment: Text.AlignVCenter
            text: pane.detail.course.displayTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Converters.textColorOnLight(pane.detail.course.color)
            font.pixelSize: Theme.tabItemHeaderFontSize
            font.weight: Font.DemiBold
        }
        // The list's buttons to the previous and next course lie here.
        Item {
            Layout.preferredWidth: 2 * Theme.whiteButtonSize
        }
    }

    StudentsInCourseView {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        course: pane.detail.course
    }
}
