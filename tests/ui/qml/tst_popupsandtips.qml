import QtQuick
import QtQuick.Controls
import QtTest
import Vellora.UI
import Vellora.Gallery

Item {
    id: root
    width: 600
    height: 400

    Component { id: commandComponent; DemoCommand {} }
    Component { id: iconButtonComponent; IconButton { hoverEnabled: true; text: "More"; glyph: Glyphs.moreIcon } }
    Component { id: attendanceButtonComponent; AttendanceButton { hoverEnabled: true; property bool missing: false; text: missing ? "Homework missing" : "Homework present" } }
    Component { id: comboComponent; ComboBox { width: 120 } }
    Component { id: entryComponent; QtObject {
            property string header
            property var items: null
            readonly property bool hasItems: false
            property Command command: null
            property var commandParameter
            readonly property bool isEnabled: command !== null && command.canExecute
        } }
    Component { id: pageComponent; Page { width: 500; height: 300; title: "Courses" } }

    TestCase {
        name: "PopupsAndTips"
        when: windowShown

        // The open list of a narrow box is as wide as its widest entry, and never wider than the
        // window, which keeps it inside its edges.
        function test_comboListIsAsWideAsItsWidestEntry_data() {
            return [
                {tag: "wider entries", model: ["Exact", "Truncate 1/100", "Round to grade"], x: 10, capped: false},
                {tag: "narrow entries", model: ["1", "2"], x: 10, capped: false},
                {tag: "wider than the window", model: ["An entry " + "much longer than the window is wide ".repeat(3)], x: 400, capped: true}
            ]
        }
        function test_comboListIsAsWideAsItsWidestEntry(data) {
            const box = createTemporaryObject(comboComponent, root, {model: data.model, x: data.x, y: 10})
            box.popup.open()
            tryVerify(() => box.popup.opened)
            const list = box.popup.contentItem
            verify(box.popup.width >= box.width)
            verify(box.popup.width <= root.Window.width)
            verify(box.popup.x + box.mapToItem(null, 0, 0).x >= 0, "the list starts inside the window")
            verify(box.mapToItem(null, box.popup.x + box.popup.width, 0).x <= root.Window.width,
                   "the list ends inside the window")
            for (let i = 0; i < list.count; ++i) {
                const entry = list.itemAtIndex(i)
                verify(entry !== null)
                if (!data.capped)
                    verify(entry.implicitWidth <= list.width, data.model[i] + " is cut: " + entry.implicitWidth + " > " + list.width)
            }
            if (!data.capped && data.model[0] === "1")
                compare(box.popup.width, box.width)
            box.popup.close()
            tryVerify(() => !box.popup.visible)
        }

        // A box asked to be as wide as its widest entry shows every entry whole once chosen, also
        // a text shown that is none of its entries.
        function test_comboAsWideAsItsWidestEntryCutsNoEntry_data() {
            return [
                {tag: "time spans", model: ["3 Werktage (bis 16. Dezember 2026)", "1 Jahr (bis 20. Dezember 2025)", "1 Woche"], shown: ""},
                {tag: "a shown text wider than the entries", model: ["Tag", "Woche"], shown: "Ein Monat mit langem Namen"}
            ]
        }
        function test_comboAsWideAsItsWidestEntryCutsNoEntry(data) {
            const box = createTemporaryObject(comboComponent, root, {model: data.model, x: 10, y: 10,
                                                                     implicitContentWidthPolicy: ComboBox.WidestText})
            box.width = Qt.binding(() => box.implicitWidth)
            for (let i = 0; i < data.model.length; ++i) {
                box.currentIndex = i
                compare(box.contentItem.text, data.model[i])
                verify(!box.contentItem.truncated, data.model[i] + " is cut at a width of " + box.width)
            }
            if (data.shown.length > 0) {
                box.displayText = data.shown
                verify(!box.contentItem.truncated, data.shown + " is cut at a width of " + box.width)
            }
        }

        // Such a box is measured again when the teacher picks another text size while it is shown:
        // as wide as a box made at that size, so its entry is neither cut nor left in a wide box.
        function test_comboAsWideAsItsWidestEntryFollowsTheTextSize_data() {
            return [
                {tag: "tiny", scaling: 1},
                {tag: "large", scaling: 3},
                {tag: "huge", scaling: 4}
            ]
        }
        function test_comboAsWideAsItsWidestEntryFollowsTheTextSize(data) {
            const model = ["Laufender Kurs/Klasse", "1. Halbjahr"]
            const before = Theme.uiScaling
            const box = createTemporaryObject(comboComponent, root, {model: model, x: 10, y: 10,
                                                                     implicitContentWidthPolicy: ComboBox.WidestText})
            box.width = Qt.binding(() => box.implicitWidth)
            Theme.uiScaling = data.scaling
            const made = createTemporaryObject(comboComponent, root, {model: model, x: 10, y: 60,
                                                                      implicitContentWidthPolicy: ComboBox.WidestText})
            const shown = box.implicitWidth
            const fresh = made.implicitWidth
            const cut = box.contentItem.truncated
            Theme.uiScaling = before
            compare(shown, fresh)
            verify(!cut, model[0] + " is cut at a width of " + shown)
        }

        // A tooltip reads the button's text of the moment, also when a click changed it while the
        // tooltip waited for its delay, and while it is shown.
        function test_tooltipFollowsTheButtonsState() {
            const button = createTemporaryObject(attendanceButtonComponent, root, {x: 50, y: 50})
            mouseMove(button, 10, 10)
            tryVerify(() => button.hovered)
            verify(!button.ToolTip.toolTip.visible, "the tooltip waits for its delay")
            button.missing = true
            tryVerify(() => button.ToolTip.visible && button.ToolTip.toolTip.opened, 3000)
            compare(button.ToolTip.toolTip.text, "Homework missing")
            button.missing = false
            tryCompare(button.ToolTip.toolTip, "text", "Homework present")
        }

        // A tooltip asked for and left before its delay is over never shows: a dialog the button
        // opens takes the hover that soon.
        function test_aTooltipLeftBeforeItsDelayNeverShows() {
            const button = createTemporaryObject(attendanceButtonComponent, root, {x: 50, y: 50})
            mouseMove(button, 10, 10)
            tryVerify(() => button.hovered)
            mouseMove(root, 400, 300)
            tryVerify(() => !button.hovered)
            wait(900)
            verify(!button.ToolTip.visible)
            verify(button.ToolTip.toolTip === null || !button.ToolTip.toolTip.visible)
        }

        // A press puts the tooltip away until the pointer has left the button: the menu the button
        // opens takes the hover, which would otherwise leave the tooltip standing beside the menu
        // and after it.
        function test_aPressPutsTheTooltipAwayUntilThePointerLeaves() {
            const button = createTemporaryObject(iconButtonComponent, root, {x: 50, y: 50, command: commandComponent.createObject(root)})
            mouseMove(button, 5, 5)
            tryVerify(() => button.ToolTip.visible, 3000)
            mouseClick(button)
            verify(button.hovered)
            verify(!button.ToolTip.visible)
            wait(800)
            verify(!button.ToolTip.visible)
            mouseMove(root, 400, 300)
            tryVerify(() => !button.hovered)
            mouseMove(button, 5, 5)
            tryVerify(() => button.ToolTip.visible, 3000)
        }

        // A button with a menu keeps its tooltip away while the menu is open, also when the pointer
        // comes back to the button over the open menu; once the menu is closed it shows again.
        function test_aButtonsTooltipLeavesItsOpenMenuAlone_data() {
            return [
                {tag: "a page's add button", make: entries => findChild(createTemporaryObject(pageComponent, root, {addMenuItems: entries}), "AddButton")},
                {tag: "an icon button", make: entries => createTemporaryObject(iconButtonComponent, root, {x: 50, y: 50, menuItems: entries})}
            ]
        }
        function test_aButtonsTooltipLeavesItsOpenMenuAlone(data) {
            const entry = entryComponent.createObject(root, {header: "Todo", command: commandComponent.createObject(root)})
            const button = data.make([entry])
            verify(button !== null)
            // The offscreen platform reports no hover unless a control asks for it.
            button.hoverEnabled = true
            mouseMove(button, 5, 5)
            tryVerify(() => button.ToolTip.visible, 3000)
            mouseClick(button)
            tryVerify(() => button.menu !== null && button.menu.opened)
            verify(button.hovered)
            verify(!button.ToolTip.visible, "the tooltip stands beside the open menu")
            mouseMove(root, 450, 250)
            tryVerify(() => !button.hovered)
            mouseMove(button, 5, 5)
            tryVerify(() => button.hovered)
            wait(800)
            verify(!button.ToolTip.visible, "the tooltip came back beside the open menu")
            button.menu.close()
            tryVerify(() => !button.menu.visible)
            mouseMove(root, 450, 250)
            tryVerify(() => !button.hovered)
            mouseMove(button, 5, 5)
            tryVerify(() => button.ToolTip.visible, 3000)
        }
    }
}
