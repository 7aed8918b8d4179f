import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The content of the remark dialog: the free remark, stored with Done, and a box per reusable
// remark, attached or detached at once when ticked.
ColumnLayout {
    id: root

    required property EditAttendanceViewModel viewModel

    implicitWidth: 360
    spacing: Theme.spacing

    Component.onCompleted: root.viewModel.selectAttachedRemarks()

    Text {
        text: Tr.text("EditRemark")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: 100
        focus: true
        clip: true

        TextArea {
            id: remark
            objectName: "RemarkText"
            focus: true
            text: root.viewModel.editRemark
            placeholderText: Tr.text("RemarkWatermark")
            wrapMode: TextEdit.Wrap
            font.pixelSize: Theme.fontSize
            Accessible.name: Tr.text("EditRemark")
            background: Rectangle {
                color: Theme.cardBg
                border.color: remark.activeFocus ? Theme.accentColor : Theme.lightGrey
                border.width: 1
                radius: Theme.smallRadius
            }
            onTextChanged: {
                if (remark.text !== root.viewModel.editRemark)
                    root.viewModel.editRemark = remark.text
            }
            Component.onCompleted: remark.forceActiveFocus()
        }
    }
    Text {
        visible: root.viewModel.hasReusableRemarks
        text: Tr.text("ReusableRemarks")
        color: Theme.textColor
        font.pixelSize: Theme.fontSize
    }
    // The boxes read the view's id, which qmllint of Qt 6.4 reports as unqualified access (Qt 6.5
    // states it with "pragma ComponentBehavior: Bound").
    // qmllint disable unqualified
    ListView {
        objectName: "AttendanceRemarksListView"
        // The view's unseen highlight jumps to the current row: animated at its default speed,
        // it kept the window drawing for seconds after the page showed.
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 240)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel.remarkStatuus
        ScrollBar.vertical: ScrollBar {}

        delegate: CheckBox {
            id: box

            required property RemarkStatusViewModel modelData
            required property int index
            TabOrder.row: index

            width: ListView.view.width
            checked: box.modelData.isSelected
            text: box.modelData.title
            onToggled: root.viewModel.setRemarkSelected(box.modelData, box.checked)

            contentItem: RowLayout {
                spacing: Theme.spacing

                Item {
                    Layout.preferredWidth: box.indicator.width + 4
                }
                GlyphText {
                    visible: box.modelData.selectedIconPath.length > 0
                    glyph: box.modelData.selectedIconPath
                    color: Theme.textColor
                    font.pixelSize: Theme.iconFontSize
                }
                Text {
                    Layout.fillWidth: true
                    text: box.modelData.title
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
        }
    }
    // qmllint enable unqualified
}
