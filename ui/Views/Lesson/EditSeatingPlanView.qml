import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The seating-plan editor of a course: the students without a seat in a strip above the grid of
// seats. A student is tapped and then a seat, or dragged onto it; a seated student is moved or
// exchanged the same way and goes back to the strip by Remove or by a drag onto the strip. Tab
// reaches the students of the strip and the seats, and Space presses them as a tap does.
Rectangle {
    id: page

    required property EditSeatingPlanViewModel viewModel

    color: Theme.pageBg
    // Escape leaves the editor as its Cancel button does. The page takes the keys when it opens:
    // a tap on a student or a seat moves no focus, and Escape found no item to answer it.
    focus: true
    Window.onWindowChanged: {
        if (page.Window.window !== null) {
            page.forceActiveFocus()
            firstKeys.restart()
        }
    }
    // The keys then go on to the first student of the strip, or the first seat while every student
    // has one, as a dialog opens on its first field: a screen reader heard no control until Tab
    // was pressed. The students and seats come after the page; once the first of them is made it
    // takes the keys while the page still holds them, so nothing the teacher moved is taken back.
    // Given once the making is done, not during it: with the keys handed to a student of the strip
    // while the list was still making it, the window crashed at its next frame after the page went.
    Timer {
        id: firstKeys
        interval: 0
        onTriggered: page.giveFirstKeys()
    }
    function giveFirstKeys() {
        if (page.Window.activeFocusItem !== page)
            return
        const first = strip.count > 0 ? strip.itemAtIndex(0) : seats.count > 0 ? seats.itemAt(0) : null
        // A student's tile and a seat both offer takeKeys; qmllint of Qt 6.4 knows an Item here.
        // qmllint disable type
        if (first !== null)
            first.takeKeys()
        // qmllint enable type
    }
    Keys.onEscapePressed: page.viewModel.cancelSaveCommand.execute()

    // A student seated by the pointer (a tap on a seat, a drop) leaves the strip with the keys its
    // tile had, and they fell out of the editor's stops: the next Tab went to the top of the window.
    // They go on to the student that takes its place in the strip, or to the seat just filled when
    // no student follows, as Tab would go on. Given after the tile has gone, not while the strip
    // removes it.
    property point keysLeftAt: Qt.point(-1, -1)
    property StudentInCourseViewModel keysLeftWith: null
    Timer {
        id: keysAfterSeating
        interval: 0
        onTriggered: page.keepKeysAfterSeating()
    }
    // Where in the strip the tile stood (its index is gone with its row), and its student.
    function keysLeaveStrip(place, student) {
        page.keysLeftAt = place
        page.keysLeftWith = student
        keysAfterSeating.restart()
    }
    function keepKeysAfterSeating() {
        const place = page.keysLeftAt
        const student = page.keysLeftWith
        page.keysLeftWith = null
        // Unless a control took them meanwhile: the strip hands them to the tile it makes current,
        // which is no stop of Tab and shows no focus ring.
        const keys = page.Window.activeFocusItem
        if (keys !== null && keys.activeFocusOnTab)
            return
        // A student's tile and a seat both offer takeKeys, and a seat its student; qmllint of Qt 6.4
        // knows an Item here.
        // qmllint disable type
        // The strip places its tiles anew at its next frame; the one that moved up is wanted now.
        strip.forceLayout()
        const at = strip.indexAt(place.x, place.y)
        let next = at >= 0 ? strip.itemAtIndex(at) : null
        for (let i = 0; next === null && i < seats.count; ++i) {
            const seat = seats.itemAt(i)
            if (seat !== null && student !== null && seat.student === student)
                next = seat
        }
        if (next !== null)
            next.takeKeys()
        // qmllint enable type
    }

    function startDrag(student, kind) {
        dragProxy.kind = kind
        dragProxy.student = student
        page.viewModel.beginDrag(student)
    }
    function moveDrag(scenePosition) {
        const p = page.mapFromItem(null, scenePosition.x, scenePosition.y)
        dragProxy.x = p.x - dragProxy.width / 2
        dragProxy.y = p.y - dragProxy.height / 2
    }
    function endDrag() {
        if (dragProxy.student !== null)
            dragProxy.Drag.drop()
        dragProxy.student = null
    }

    Page {
        anchors.fill: parent
        anchors.margins: Theme.pagePadding
        title: Tr.text("SeatingPlan")
        topLeftContent: [
            RowLayout {
                spacing: Theme.spacing

                IconButton {
                    objectName: "SaveButton"
                    round: true
                    glyph: Glyphs.saveIcon
                    text: Tr.text("Save")
                    command: page.viewModel.saveCommandGoBack
                }
                IconButton {
                    objectName: "CancelButton"
                    round: true
                    glyph: Glyphs.cancelIcon
                    text: Tr.text("Cancel")
                    command: page.viewModel.cancelSaveCommand
                }
                IconButton {
                    objectName: "HelpButton"
                    round: true
                    glyph: Glyphs.statusCircleQuestionMarkIcon
                    text: Tr.text("Help")
                    command: page.viewModel.showHelpCommand
                }
            }
        ]

        ColumnLayout {
            anchors.fill: parent
            spacing: Theme.smallSpacing

            Text {
                objectName: "UnseatedLabel"
                Layout.fillWidth: true
                text: Tr.text("UnseatedStudents")
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }

            ListView {
                id: strip
                objectName: "UnseatedStudentsListView"
                // The view's unseen highlight jumps to the current row: animated at its default speed,
                // it kept the window drawing for seconds after the page showed.
                highlightMoveDuration: 0
                highlightResizeDuration: 0
                Layout.fillWidth: true
                Layout.preferredHeight: 68
                orientation: ListView.Horizontal
                spacing: Theme.spacing
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // A press on a tile starts a drag, not a flick; the scroll bar scrolls.
                interactive: false
                model: page.viewModel.unseatedStudents
                ScrollBar.horizontal: ScrollBar {
                    id: stripBar
                    policy: ScrollBar.AsNeeded
                }

                // The wheel moves the strip sideways by a step of the scroll bar per notch: the
                // list takes no input of its own, so it would not scroll under the wheel.
                WheelHandler {
                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                    onWheel: event => {
                        const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y
                        if (delta < 0)
                            stripBar.increase()
                        else if (delta > 0)
                            stripBar.decrease()
                    }
                }

                // The tiles read the page, which qmllint of Qt 6.4 reports as unqualified access
                // (Qt 6.5 states it with "pragma ComponentBehavior: Bound").
                // qmllint disable unqualified
                delegate: Rectangle {
                    id: tile

                    required property StudentInCourseViewModel student
                    required property int index
                    TabOrder.row: index

                    function takeKeys() {
                        tileStop.forceActiveFocus(Qt.OtherFocusReason)
                    }

                    objectName: "StudentGrid"
                    width: 200
                    height: 60
                    radius: Theme.cardRadius
                    color: tile.student.isSelected ? Theme.seatSelectedBg : Theme.surfaceBg
                    // The student chosen to be seated is checked, as the selection colour shows it.
                    Accessible.role: Accessible.Button
                    Accessible.name: tile.student.displayName
                    Accessible.checkable: true
                    Accessible.checked: tile.student.isSelected
                    Accessible.onPressAction: page.viewModel.selectedUnseatedStudent = tile.student
                    Accessible.onToggleAction: page.viewModel.selectedUnseatedStudent = tile.student

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.smallSpacing
                        spacing: 0

                        AvatarControl {
                            objectName: "AvatarImage"
                            Layout.preferredWidth: Theme.avatarControlSize
                            Layout.preferredHeight: Theme.avatarControlSize
                            imageSource: tile.student.imageSource
                            initials: tile.student.initials
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.leftMargin: Theme.spacing
                            Layout.rightMargin: Theme.spacing
                            spacing: 0

                            Text {
                                Layout.fillWidth: true
                                text: tile.student.firstName
                                elide: Text.ElideRight
                                color: Theme.textColor
                                font.pixelSize: Theme.fontSize
                            }
                            Text {
                                Layout.fillWidth: true
                                text: tile.student.lastName
                                elide: Text.ElideRight
                                color: Theme.textColor
                                font.pixelSize: Theme.fontSize
                            }
                        }
                    }

                    TapHandler {
                        onTapped: page.viewModel.selectedUnseatedStudent = tile.student
                    }
                    // Tab reaches each student of the strip, and Space, Return or Enter chooses the
                    // student as a tap does: the keyboard alone had no way to seat anyone.
                    CardTabStop {
                        id: tileStop
                        onActivated: page.viewModel.selectedUnseatedStudent = tile.student
                    }
                    Component.onCompleted: {
                        if (tile.index === 0)
                            firstKeys.restart()
                    }
                    ListView.onRemove: {
                        if (tileStop.activeFocus)
                            page.keysLeaveStrip(Qt.point(tile.x + tile.width / 2, tile.y + tile.height / 2),
                                                tile.student)
                    }
                    DragHandler {
                        target: null
                        onActiveChanged: {
                            if (active)
                                page.startDrag(tile.student, "UnseatedStudent")
                            else
                                page.endDrag()
                        }
                        onCentroidChanged: {
                            if (active)
                                page.moveDrag(centroid.scenePosition)
                        }
                    }
                }
                // qmllint enable unqualified

                // A seated student dropped on the strip goes back to it.
                DropArea {
                    anchors.fill: parent
                    keys: ["SeatedStudent"]
                    onDropped: drop => {
                        drop.accept(Qt.MoveAction)
                        page.viewModel.removeStudent()
                    }
                }
            }

            Text {
                objectName: "ErrorText"
                Layout.fillWidth: true
                visible: page.viewModel.errorText.length > 0
                text: page.viewModel.errorText
                wrapMode: Text.Wrap
                color: Theme.attentionFg
                font.pixelSize: Theme.fontSize
            }

            Text {
                objectName: "SeatedLabel"
                Layout.fillWidth: true
                text: Tr.text("Seats")
                elide: Text.ElideRight
                color: Theme.textColor
                font.pixelSize: Theme.fontSize
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Item {
                    id: grid
                    objectName: "SeatingPlanGrid"
                    anchors.fill: parent

                    readonly property real seatWidth: width / page.viewModel.seats.columns
                    readonly property real seatHeight: height / page.viewModel.seats.rows

                    // qmllint disable unqualified
                    Repeater {
                        id: seats
                        model: page.viewModel.seats
                        onItemAdded: index => {
                            if (index === 0)
                                firstKeys.restart()
                        }

                        SeatControl {
                            id: seatControl
                            editor: page.viewModel
                            x: seatControl.seatColumn * grid.seatWidth
                            y: seatControl.seatRow * grid.seatHeight
                            width: grid.seatWidth
                            height: grid.seatHeight
                            onDragStarted: dragged => page.startDrag(dragged, "SeatedStudent")
                            onDragMoved: position => page.moveDrag(position)
                            onDragEnded: page.endDrag()
                        }
                    }
                    // qmllint enable unqualified
                }

                Button {
                    objectName: "RemoveStudentButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: Theme.spacing
                    visible: page.viewModel.selectedSeatedStudent !== null
                    text: Tr.text("Remove")
                    onClicked: page.viewModel.removeStudent()

                    DropArea {
                        anchors.fill: parent
                        keys: ["SeatedStudent"]
                        onDropped: drop => {
                            drop.accept(Qt.MoveAction)
                            page.viewModel.removeStudent()
                        }
                    }
                }
            }
        }
    }

    // The picture that follows the pointer while a student is dragged.
    AvatarControl {
        id: dragProxy
        objectName: "DragProxy"

        property StudentInCourseViewModel student: null
        property string kind: ""

        width: Theme.avatarControlSize
        height: Theme.avatarControlSize
        visible: dragProxy.student !== null
        imageSource: dragProxy.student !== null ? dragProxy.student.imageSource : ""
        initials: dragProxy.student !== null ? dragProxy.student.initials : ""
        Drag.active: dragProxy.student !== null
        Drag.keys: [dragProxy.kind]
        Drag.hotSpot.x: dragProxy.width / 2
        Drag.hotSpot.y: dragProxy.height / 2
    }
}
