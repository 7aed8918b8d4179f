import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// One line of a student's grade tree, each level further in: a chevron that shows or hides the
// children, name and date (the description below, at most two lines), the grade as a button that
// changes it, the exact value, the weight (not at the final grade) and, for a grade, a button to
// its lesson.
RowLayout {
    id: root

    required property StudentDetailGradeRowViewModel row
    readonly property StudentDetailGradeViewModel grade: root.row.grade

    spacing: 0

    Item {
        Layout.preferredWidth: root.row.level * Theme.levelIndentation
    }
    IconButton {
        objectName: "StudentDetailGradeExpander"
        Layout.preferredWidth: 30
        Layout.alignment: Qt.AlignVCenter
        round: true
        opacity: root.row.hasChildren ? 1 : 0
        enabled: root.row.hasChildren
        glyph: root.row.isExpanded ? Glyphs.chevronDownIcon : Glyphs.chevronRightIcon
        text: root.grade.displayName
        onClicked: root.row.toggle()
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.narrowSpacing
        Layout.alignment: Qt.AlignVCenter
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.narrowSpacing

            Text {
                objectName: "StudentDetailGradeName"
                Layout.fillWidth: true
                text: root.grade.displayName
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
            Text {
                visible: root.grade.hasDate
                text: root.grade.date
                opacity: 0.6
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: 200
            Layout.topMargin: Theme.narrowSpacing
            visible: root.grade.hasDescription
            text: root.grade.description
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            opacity: 0.6
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
    }
    Button {
        id: gradeButton
        objectName: "StudentDetailGradeButton"
        Layout.minimumWidth: 40
        Layout.leftMargin: 10
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        text: root.grade.displayGrade
        font.pixelSize: Theme.fontSize
        font.weight: Font.DemiBold
        enabled: root.grade.changeGradeCommand.canExecute
        // Named by what it is, with the grade in words beside the name: a grade not given yet shows
        // a dash, which a screen reader read as "-" or as nothing.
        Accessible.name: Tr.text("Grade")
        Accessible.description: Converters.spokenGrade(gradeButton.text)
        onClicked: root.grade.changeGradeCommand.execute(undefined)
        background: Rectangle {
            radius: Theme.smallRadius
            color: Theme.gradeButtonBg
        }
        contentItem: Text {
            text: gradeButton.text
            font: gradeButton.font
            color: Converters.stringToColor(root.grade.gradeColor)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    Text {
        Layout.minimumWidth: 40
        Layout.leftMargin: 10
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.grade.displayExactGrade
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    Text {
        Layout.minimumWidth: 20
        Layout.leftMargin: 10
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.grade.displayWeight
        opacity: root.grade.isNotFinalGrade ? 1 : 0
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
        font.weight: Font.Light
    }
    Item {
        Layout.preferredWidth: 30
        Layout.preferredHeight: 30

        IconButton {
            anchors.centerIn: parent
            visible: root.grade.isGrade
            round: true
            glyph: Glyphs.chevronRightIcon
            text: Tr.text("ShowLesson")
            command: root.grade.showLessonCommand
        }
    }
}
