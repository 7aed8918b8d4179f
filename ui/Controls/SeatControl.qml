import QtQuick
import Vellora.UI

// One seat of the seating-plan editor: empty, or the avatar of the student placed on it, drawn in
// the selection colour while that student is selected. A tap or a drop runs the editor's seat
// action; a drag from an occupied seat carries its student. The seat reports a drag's start, moves
// and end; the page moves the one picture that follows the pointer.
Item {
    id: seat

    required property EditSeatingPlanViewModel editor
    required property StudentInCourseViewModel student
    required property int seatColumn
    required property int seatRow

    signal dragStarted(StudentInCourseViewModel student)
    signal dragMoved(point scenePosition)
    signal dragEnded()

    // A screen reader hears who sits on the seat, or that it is free, and where it stands; the
    // student chosen to be moved is checked, as the selection colour shows it.
    Accessible.role: Accessible.Button
    Accessible.name: seat.student !== null ? seat.student.displayName : Tr.text("EmptySeat")
    Accessible.description: Tr.text("SeatsPlace").replace("{0}", seat.seatRow + 1).replace("{1}", seat.seatColumn + 1)
    Accessible.checkable: seat.student !== null
    Accessible.checked: seat.student !== null && seat.student.isSelected
    Accessible.onPressAction: seat.editor.seatAction(seat.seatColumn, seat.seatRow)
    Accessible.onToggleAction: seat.editor.seatAction(seat.seatColumn, seat.seatRow)

    Rectangle {
        id: seatBorder
        objectName: "SeatBorder"
        anchors.fill: parent
        anchors.margins: Theme.smallSpacing
        radius: Theme.cardRadius
        border.color: Theme.lightGrey
        color: dropArea.containsDrag || (seat.student !== null && seat.student.isSelected) ? Theme.seatSelectedBg
                                                                                              : Theme.surfaceBg

        AvatarControl {
            objectName: "AvatarImage"
            anchors.centerIn: parent
            width: Math.min(Theme.avatarControlSize, parent.width - 4, parent.height - 4)
            height: width
            visible: seat.student !== null
            imageSource: seat.student !== null ? seat.student.imageSource : ""
            initials: seat.student !== null ? seat.student.initials : ""
        }
    }

    DropArea {
        id: dropArea
        anchors.fill: seatBorder
        keys: ["UnseatedStudent", "SeatedStudent"]
        onDropped: drop => {
            drop.accept(Qt.MoveAction)
            seat.editor.seatAction(seat.seatColumn, seat.seatRow)
        }
    }

    TapHandler {
        onTapped: seat.editor.seatAction(seat.seatColumn, seat.seatRow)
    }

    // Gives the seat the keys, as Tab does.
    function takeKeys() {
        stop.forceActiveFocus(Qt.OtherFocusReason)
    }

    // One stop of Tab, pressed by Space, Return or Enter as a tap presses the seat.
    CardTabStop {
        id: stop
        onActivated: seat.editor.seatAction(seat.seatColumn, seat.seatRow)
    }

    DragHandler {
        target: null
        enabled: seat.student !== null
        onActiveChanged: {
            if (active)
                seat.dragStarted(seat.student)
            else
                seat.dragEnded()
        }
        onCentroidChanged: {
            if (active)
                seat.dragMoved(centroid.scenePosition)
        }
    }
}
