import QtQuick
import QtQuick.Controls
import QtTest
import Vellora.UI

// Where Tab goes in lists that get rows while shown, and after a button that hides itself.
Item {
    id: root
    width: 400
    height: 600

    Component {
        id: listComponent
        ListView {
            width: 400
            height: 600
            model: ListModel {
                ListElement { name: "a" }
                ListElement { name: "b" }
                ListElement { name: "c" }
            }
            delegate: Button {
                required property string name
                required property int index
                TabOrder.row: index
                objectName: name
                text: name
                width: 400
                height: 40
            }
        }
    }

    Component {
        id: formComponent
        Column {
            id: form
            property alias button: reveal
            property alias field: field
            property alias after: after
            property bool shown: false
            property int runs: 0
            RevealButton {
                id: reveal
                text: "Set time"
                visible: !form.shown
                command: QtObject {
                    function execute(parameter) {
                        form.runs += 1
                        form.shown = true
                    }
                }
                revealed: field
            }
            Button { id: field; text: "From"; visible: form.shown }
            Button { id: after; text: "After" }
        }
    }

    TestCase {
        name: "KeyOrder"
        when: windowShown

        function namesByTab(list, count) {
            list.itemAtIndex(0).forceActiveFocus(Qt.TabFocusReason)
            const names = [root.Window.activeFocusItem.objectName]
            for (let i = 1; i < count; ++i) {
                keyClick(Qt.Key_Tab)
                names.push(root.Window.activeFocusItem.objectName)
            }
            return names
        }

        // Rows made while the list shows (an appointment added, a row moved) are reached by Tab in
        // the order they stand on screen, and Shift+Tab goes the same way back.
        function test_tabFollowsRowsMadeWhileShown_data() {
            return [
                { tag: "inserted in the middle", change: m => m.insert(1, { name: "new" }), order: ["a", "new", "b", "c"] },
                { tag: "inserted first", change: m => m.insert(0, { name: "new" }), order: ["new", "a", "b", "c"] },
                { tag: "appended", change: m => m.append({ name: "new" }), order: ["a", "b", "c", "new"] },
                { tag: "moved up", change: m => m.move(2, 0, 1), order: ["c", "a", "b"] },
                { tag: "two inserted", change: m => { m.insert(1, { name: "x" }); m.insert(1, { name: "y" }) }, order: ["a", "y", "x", "b", "c"] },
                { tag: "removed and inserted", change: m => { m.remove(0); m.insert(1, { name: "new" }) }, order: ["b", "new", "c"] },
            ]
        }
        function test_tabFollowsRowsMadeWhileShown(data) {
            const list = createTemporaryObject(listComponent, root)
            waitForRendering(list)
            data.change(list.model)
            waitForRendering(list)
            compare(namesByTab(list, data.order.length), data.order)
            const back = [root.Window.activeFocusItem.objectName]
            for (let i = 1; i < data.order.length; ++i) {
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                back.unshift(root.Window.activeFocusItem.objectName)
            }
            compare(back, data.order)
        }

        // Pressed by key, the button hands the keys to the field it showed, with the ring, and the
        // next Tab goes on from there; clicked, it hands them on without the ring.
        function test_revealButtonHandsTheKeysToWhatItShowed_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, ring: true },
                { tag: "Return", key: Qt.Key_Return, ring: true },
            ]
        }
        function test_revealButtonHandsTheKeysToWhatItShowed(data) {
            const form = createTemporaryObject(formComponent, root)
            waitForRendering(form)
            form.button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            compare(form.runs, 1)
            verify(!form.button.visible)
            verify(form.field.activeFocus)
            compare(form.field.visualFocus, data.ring)
            keyClick(Qt.Key_Tab)
            verify(form.after.activeFocus)
        }

        function test_revealButtonClickedHandsTheKeysOnWithoutRing() {
            const form = createTemporaryObject(formComponent, root)
            waitForRendering(form)
            mouseClick(form.button)
            compare(form.runs, 1)
            verify(form.field.activeFocus)
            verify(!form.field.visualFocus)
        }
    }
}
