import QtQuick
import QtTest
import Vellora.UI
import Vellora.Gallery

// The reusable remarks of an attendance card are buttons of their own, lighter to make than the
// white icon buttons they were: they look the same as those, enabled and disabled, and run their
// command when clicked.
Item {
    id: root
    width: 200
    height: 100

    Component { id: commandComponent; DemoCommand {} }
    Component { id: iconButtonComponent; IconButton { white: true; text: "Forgot pencil"; glyph: Glyphs.editIcon } }
    Component { id: remarkComponent; RemarkToggleButton { text: "Forgot pencil"; glyph: Glyphs.editIcon } }

    TestCase {
        name: "AttendanceCardButtons"
        when: windowShown

        function test_remarkLooksAsAWhiteIconButton_data() {
            return [
                {tag: "enabled", executable: true},
                {tag: "disabled", executable: false}
            ]
        }
        function test_remarkLooksAsAWhiteIconButton(data) {
            const command = createTemporaryObject(commandComponent, root, {executable: data.executable})
            const icon = createTemporaryObject(iconButtonComponent, root, {x: 10, y: 10, command: command})
            const remark = createTemporaryObject(remarkComponent, root, {x: 100, y: 10, command: command})
            compare(remark.width, icon.width)
            compare(remark.height, icon.height)
            compare(remark.enabled, data.executable)
            waitForRendering(remark)
            verify(grabImage(remark).equals(grabImage(icon)), "the remark's button draws as the icon button")
        }

        function test_remarkRunsItsCommand() {
            const command = createTemporaryObject(commandComponent, root, {executable: true})
            const remark = createTemporaryObject(remarkComponent, root, {x: 100, y: 10, command: command})
            mouseClick(remark)
            compare(command.runs, 1)
            remark.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(command.runs, 2)
            compare(remark.Accessible.name, "Forgot pencil")
        }
    }
}
