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

    // A form that scrolls, as a grading key's minimums do: more controls than its view shows.
    Component {
        id: scrollingFormComponent
        ScrollView {
            id: form
            property alias column: column
            property Component control
            width: 300
            height: 130
            contentWidth: availableWidth
            clip: true
            Column {
                id: column
                width: form.availableWidth
                spacing: 10
                // The rows read the form's id, which qmllint of Qt 6.4 reports as unqualified access.
                // qmllint disable unqualified
                Repeater {
                    model: 8
                    Loader {
                        required property int index
                        width: column.width
                        height: 40
                        sourceComponent: form.control
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
    Component { id: textFieldRow; TextField { text: "12" } }
    Component { id: checkBoxRow; CheckBox { text: "Use" } }
    Component { id: spinBoxRow; SpinBox { editable: true } }
    Component { id: comboBoxRow; ComboBox { model: ["a", "b"] } }
    Component { id: buttonRow; Button { text: "Set" } }
    Component { id: radioRow; RadioButton { text: "by first name" } }
    Component { id: iconButtonRow; IconButton { text: "Add"; glyph: Glyphs.addIcon } }
    Component { id: textAreaRow; TextArea { text: "Read" } }
    // A long text in a scroll view of its own, as a lesson's plan is written, after a field.
    Component {
        id: longTextComponent
        Column {
            property alias before: before
            property alias view: view
            property alias area: area
            TextField { id: before; width: 300 }
            ScrollView {
                id: view
                width: 300
                height: 100
                contentWidth: availableWidth
                TextArea { id: area; wrapMode: TextEdit.Wrap; text: "line\n".repeat(40); cursorPosition: 0 }
            }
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

        // Tab through a form that scrolls shows every control it reaches, below the view's edge
        // too, and Shift+Tab back up shows the first one again; a click scrolls nothing.
        function test_tabScrollsTheControlItReachesIntoView_data() {
            return [
                { tag: "text fields", control: textFieldRow },
                { tag: "check boxes", control: checkBoxRow },
                { tag: "spin boxes", control: spinBoxRow },
                { tag: "drop-down boxes", control: comboBoxRow },
                { tag: "buttons", control: buttonRow },
                { tag: "radio buttons", control: radioRow },
                { tag: "icon buttons", control: iconButtonRow },
                { tag: "text boxes of several lines", control: textAreaRow },
            ]
        }
        function test_tabScrollsTheControlItReachesIntoView(data) {
            const form = createTemporaryObject(scrollingFormComponent, root, { control: data.control })
            waitForRendering(form)
            const flick = form.contentItem
            const rows = []
            for (let i = 0; i < form.column.children.length; ++i) {
                if (form.column.children[i].item)
                    rows.push(form.column.children[i].item)
            }
            compare(rows.length, 8)
            function inView(item) {
                const place = item.mapToItem(flick, 0, 0)
                return place.y >= -0.5 && place.y + item.height <= flick.height + 0.5
            }
            verify(!inView(rows[7]))
            // A click on the half-shown third row leaves the view where it was.
            mouseClick(rows[2], rows[2].width / 2, 15)
            verify(rows[2].activeFocus)
            compare(flick.contentY, 0)
            if (rows[2].popup)
                rows[2].popup.close()
            rows[0].forceActiveFocus(Qt.TabFocusReason)
            for (let i = 1; i < rows.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(rows[i].activeFocus, "row " + i + " has no keys")
                verify(inView(rows[i]), "row " + i + " lies outside the view")
            }
            for (let i = rows.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(inView(rows[i]), "row " + i + " lies outside the view going back")
            }
        }

        // Tab into a long text in a scroll view of its own leaves the text where it stood; the
        // view jumped to the text's end, as if the box had to show itself whole within it.
        function test_tabIntoALongTextKeepsItsPlace() {
            const form = createTemporaryObject(longTextComponent, root)
            waitForRendering(form)
            form.before.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(form.area.activeFocus)
            compare(form.view.contentItem.contentY, 0)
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
