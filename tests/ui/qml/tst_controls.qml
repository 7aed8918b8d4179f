import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Vellora.UI
import Vellora.Gallery

Item {
    id: root
    width: 800
    height: 600

    Component { id: commandComponent; DemoCommand {} }
    Component { id: iconButtonComponent; IconButton {} }
    Component { id: toggleComponent; IconToggleButton {} }
    Component { id: emptyComponent; EmptyControl { width: 400; height: 300 } }
    Component { id: datePickerComponent; DatePicker {} }
    Component { id: timePickerComponent; TimePicker {} }
    Component { id: ownerComponent; QtObject { property date date: new Date(2024, 2, 5) } }
    Component { id: boundDatePickerComponent; DatePicker { property var owner: null; selectedDate: owner ? owner.date : new Date(2000, 0, 1) } }
    Component { id: modifiedComponent; ModifiedIconControl {} }
    Component { id: avatarComponent; AvatarControl {} }
    Component { id: barButtonComponent; BottomAppBarButton {} }
    Component { id: cardComponent; CardControl {} }
    Component { id: termComponent; ChooseTermControl { width: 300 } }
    Component { id: entryComponent; QtObject {
            property string header
            property var items: null
            readonly property bool hasItems: items !== null && items.length > 0
            property Command command: null
            property var commandParameter
            readonly property bool isEnabled: hasItems || (command !== null && command.canExecute)
        } }
    Component { id: spyComponent; SignalSpy {} }
    // A form of the shared controls in reading order, as a page or a dialog lays them out.
    Component { id: formComponent; Column {
            property alias field: field
            property alias button: button
            property alias iconButton: iconButton
            property alias toggle: toggle
            property alias check: check
            property alias combo: combo
            property alias tool: tool
            property alias tab: tab
            TextField { id: field; width: 200 }
            Button { id: button; text: "Save" }
            IconButton { id: iconButton; text: "Add"; glyph: Glyphs.addIcon }
            IconToggleButton { id: toggle; text: "Filter" }
            CheckBox { id: check; text: "Students" }
            ComboBox { id: combo; width: 200; model: ["Maths", "English"] }
            ToolButton { id: tool; text: "More" }
            TabButton { id: tab; text: "Lessons"; checkable: false }
        } }
    // A dialog's form as the keys meet it: the dialog answers Enter (its primary button) when no
    // field takes it.
    Component { id: enterFormComponent; FocusScope {
            property int accepted: 0
            function acceptOnEnter() { ++accepted }
            property alias button: button
            property alias iconButton: iconButton
            property alias tool: tool
            property alias tab: tab
            property alias round: round
            property alias date: date
            property alias time: time
            width: 300
            height: 400
            Column {
                Button { id: button; text: "Save" }
                IconButton { id: iconButton; text: "Add"; glyph: Glyphs.addIcon }
                ToolButton { id: tool; text: "More" }
                TabButton { id: tab; text: "Lessons"; checkable: false }
                RoundButton { id: round; text: "+" }
                DatePicker { id: date; selectedDate: new Date(2024, 2, 5) }
                TimePicker { id: time }
            }
        } }
    Component { id: comboComponent; ComboBox { width: 200; hoverEnabled: true; model: ["Maths", "English", "Art"] } }
    Component { id: delegateComponent; ItemDelegate { width: 200; text: "Maths" } }
    Component { id: spinBoxComponent; SpinBox { width: 160; from: 0; to: 100000; editable: true } }
    Component { id: textFieldComponent; TextField { width: 200; text: "Jürgen" } }
    Component { id: radioComponent; RadioButton { text: "by first name" } }
    Component { id: checkComponent; CheckBox { text: "Sort by ID first" } }
    // A box with its label above it, as the settings and the dialogs lay them out.
    Component { id: labelledBoxComponent; Column {
            property alias label: label
            property alias box: box
            FieldLabel { id: label; text: "Theme"; field: box }
            ComboBox { id: box; width: 200; model: ["Dark", "Light"] }
        } }
    Component { id: narrowComboComponent; ComboBox { width: 120; model: ["German History (1920s) (advanced course)"] } }
    // A text box of several lines between two controls, as a remark sits in its dialog.
    Component { id: areaFormComponent; Column {
            property alias before: before
            property alias area: area
            property alias after: after
            TextField { id: before; width: 200 }
            TextArea { id: area; width: 200; height: 60; text: "Read the ballads" }
            Button { id: after; text: "Done" }
        } }
    // A bare text box of several lines on a dialog, as the todos' lines and a grade's remark stand.
    Component { id: bareAreaComponent; Rectangle {
            property alias area: area
            width: 220
            height: 80
            color: Theme.dialogBg
            TextArea { id: area; x: 10; y: 10; width: 200; height: 60 }
        } }
    // As the remark boxes sit in their pages: filling a column, opened on a stored remark.
    Component { id: multiLineComponent; ColumnLayout {
            property alias field: field
            property alias text: field.text
            width: 300
            height: 200
            MultiLineField { id: field; Layout.fillWidth: true; Layout.fillHeight: true }
        } }

    // A text in a box with a button in its lower right corner, its lines kept clear of the button
    // (clear: true) or, as a reference, by a handler of each laid-out line in script.
    Component { id: cornerTextComponent; Item {
            id: box
            property bool clear: true
            property alias text: text
            property alias corner: corner
            width: 120
            height: 64
            Text {
                id: text
                x: 6
                y: 4
                width: box.width - 10
                height: box.height - text.y
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                font.pixelSize: 12
                text: "Read the ballad aloud, then the groups write their own verses about the sea"
                onLineLaidOut: line => {
                    if (box.clear || !corner.visible)
                        return
                    if (line.y + line.height > box.height - corner.height - text.y)
                        line.width = Math.max(0, Math.min(text.width, box.width - corner.width - text.x))
                }
                LinesClearOf {
                    corner: box.clear ? corner : null
                }
            }
            Rectangle { id: corner; anchors.right: parent.right; anchors.bottom: parent.bottom; width: 24; height: 24 }
        } }

    TestCase {
        name: "Controls"
        when: windowShown

        function command(canExecute) {
            return createTemporaryObject(commandComponent, root, {executable: canExecute})
        }

        // A whole-number box (a weight, maximum points) reads and writes digits only in every
        // language: a typed decimal is kept as typed, not taken, and a tip says why.
        function test_spinBoxTakesWholeNumbersOnly_data() {
            return [
                {tag: "de 0.5", locale: "de_DE", typed: "0.5", value: 3, shown: "0.5", tip: true},
                {tag: "de 0,5", locale: "de_DE", typed: "0,5", value: 3, shown: "0,5", tip: true},
                {tag: "en 0,5", locale: "en_US", typed: "0,5", value: 3, shown: "0,5", tip: true},
                {tag: "en 0.5", locale: "en_US", typed: "0.5", value: 3, shown: "0.5", tip: true},
                {tag: "de 12", locale: "de_DE", typed: "12", value: 12, shown: "12", tip: false},
                {tag: "de 2500", locale: "de_DE", typed: "2500", value: 2500, shown: "2500", tip: false},
                {tag: "en 2500", locale: "en_US", typed: "2500", value: 2500, shown: "2500", tip: false},
                {tag: "de letters", locale: "de_DE", typed: "a1", value: 1, shown: "1", tip: false},
            ]
        }
        function test_spinBoxTakesWholeNumbersOnly(data) {
            const box = createTemporaryObject(spinBoxComponent, root, {value: 3, locale: Qt.locale(data.locale)})
            const spy = createTemporaryObject(spyComponent, root, {target: box, signalName: "valueModified"})
            box.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => box.contentItem.selectedText === "3")
            keyClick(Qt.Key_Delete)
            for (let i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            compare(box.contentItem.text, data.shown)
            compare(box.ToolTip.visible, data.tip)
            keyClick(Qt.Key_Return)
            compare(box.value, data.value)
            compare(spy.count, data.value === 3 ? 0 : 1)
            box.value = 1000
            compare(box.displayText, "1000")
        }

        // A typed name and a choice read at the size of the labels and check boxes beside them,
        // also where a page sets no size of its own.
        function test_textControlsTakeTheThemesFontSize_data() {
            return [
                {tag: "TextField", component: textFieldComponent},
                {tag: "RadioButton", component: radioComponent},
                {tag: "CheckBox", component: checkComponent},
                {tag: "ComboBox", component: comboComponent},
                {tag: "SpinBox", component: spinBoxComponent},
            ]
        }
        function test_textControlsTakeTheThemesFontSize(data) {
            const control = createTemporaryObject(data.component, root)
            verify(control)
            compare(control.font.pixelSize, Theme.fontSize)
        }

        // The lines of a text beside a button in the corner end before the button, as they ended
        // with a handler in script, also after the box changed its size; with the button hidden
        // they take the text's whole width.
        function test_linesEndBeforeTheButtonInTheCorner() {
            const clear = createTemporaryObject(cornerTextComponent, root, {clear: true})
            const reference = createTemporaryObject(cornerTextComponent, root, {clear: false})
            const laidOut = text => [text.lineCount, text.truncated, text.contentWidth, text.contentHeight]
            let shown = []
            for (const size of [[150, 90], [120, 64]]) {
                for (const box of [clear, reference]) {
                    box.width = size[0]
                    box.height = size[1]
                }
                verify(clear.text.lineCount > 1)
                compare(laidOut(clear.text), laidOut(reference.text), "at " + size)
                shown = laidOut(clear.text)
            }
            clear.corner.visible = false
            reference.corner.visible = false
            for (const box of [clear, reference])
                box.text.forceLayout()
            compare(laidOut(clear.text), laidOut(reference.text))
            verify(JSON.stringify(laidOut(clear.text)) !== JSON.stringify(shown),
                   "the button leaves the lines as they are without it")
        }

        // A chosen entry wider than its box ends in an ellipsis instead of being cut off.
        function test_comboBoxElidesALongChoice() {
            const box = createTemporaryObject(narrowComboComponent, root)
            verify(box)
            compare(box.contentItem.text, "German History (1920s) (advanced course)")
            compare(box.contentItem.truncated, true)
        }

        // A label names the box it stands by, and the box tells its chosen entry beside it, also
        // once the label's text or the entry changes; a box without its label tells the entry
        // as its name.
        function test_aLabelNamesItsBoxAndTheBoxTellsItsEntry() {
            const form = createTemporaryObject(labelledBoxComponent, root)
            verify(form)
            compare(form.box.Accessible.name, "Theme")
            compare(form.box.Accessible.description, "Dark")
            form.box.currentIndex = 1
            compare(form.box.Accessible.description, "Light")
            form.label.text = "Design"
            compare(form.box.Accessible.name, "Design")
            form.label.field = null
            compare(form.box.Accessible.name, "Light")
            compare(form.box.Accessible.description, "")
        }

        // Tab reaches every shared control in reading order, Shift+Tab goes back, and the one
        // with the keys wears the focus ring; Enter and Return press a focused button as Space does.
        function test_tabReachesEveryControlAndEnterPressesButtons() {
            const form = createTemporaryObject(formComponent, root)
            const order = [form.field, form.button, form.iconButton, form.toggle, form.check, form.combo,
                           form.tool, form.tab]
            form.field.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(order[i].activeFocus, "Tab " + i + " reaches " + order[i])
                const ring = findItem(order[i], item => item.shown !== undefined && item.radius !== undefined)
                verify(ring !== null && ring.visible, "the focus ring of " + order[i])
            }
            for (let i = order.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(order[i].activeFocus, "Shift+Tab back to " + order[i])
            }

            const buttons = [form.button, form.iconButton, form.tool, form.tab]
            for (const button of buttons) {
                const clicked = createTemporaryObject(spyComponent, root, {target: button, signalName: "clicked"})
                button.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
                keyClick(Qt.Key_Enter)
                keyClick(Qt.Key_Space)
                compare(clicked.count, 3, "Return, Enter and Space press " + button)
            }
            form.toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            verify(form.toggle.checked)
            keyClick(Qt.Key_Enter)
            verify(!form.toggle.checked)
            // A click gives the keys without the ring.
            mouseClick(form.button)
            verify(form.button.activeFocus)
            verify(!findItem(form.button, item => item.shown !== undefined && item.radius !== undefined).visible)
        }

        // Return and Enter press a button and stop there: the dialog around never sees them. On a
        // closed date or time field they are the dialog's, as on a closed drop-down box, and leave
        // the field closed (it opened again, and Enter never reached the dialog); Space opens it.
        function test_enterPressesAButtonAndAClosedFieldLeavesItToTheDialog() {
            const form = createTemporaryObject(enterFormComponent, root)
            for (const button of [form.button, form.iconButton, form.tool, form.tab, form.round]) {
                const clicked = createTemporaryObject(spyComponent, root, {target: button, signalName: "clicked"})
                button.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
                keyClick(Qt.Key_Enter)
                compare(clicked.count, 2, "Return and Enter press " + button)
                compare(form.accepted, 0, "the dialog took the key of " + button)
            }
            let accepted = 0
            for (const field of [form.date, form.time]) {
                field.forceActiveFocus(Qt.TabFocusReason)
                for (const key of [Qt.Key_Return, Qt.Key_Enter]) {
                    keyClick(key)
                    compare(form.accepted, ++accepted, "the dialog's Enter on " + field)
                    verify(!field.popupVisible, "Enter opened " + field)
                }
                keyClick(Qt.Key_Space)
                tryVerify(() => field.popupVisible, 1000, "Space opens " + field)
                keyClick(Qt.Key_Escape)
                tryVerify(() => !field.popupVisible)
                compare(form.accepted, accepted, "Space and Escape reached the dialog")
            }
        }

        // A text box of several lines shows its edge, and its edge shows when it has the keys, as
        // a one-line field's does: the todos' lines and a grade's remark stood as bare text on the
        // dialog, and a teacher saw neither where to write nor that the keys were there.
        function test_aTextBoxOfSeveralLinesShowsItsEdge() {
            const box = createTemporaryObject(bareAreaComponent, root)
            waitForRendering(box)
            const idle = grabImage(box)
            const outside = idle.pixel(5, 40)
            const edge = idle.pixel(10, 40)
            verify(!Qt.colorEqual(edge, outside), "the box shows no edge")
            verify(Qt.colorEqual(idle.pixel(110, 40), Theme.cardBg), "the box is not filled as a field")
            box.area.forceActiveFocus(Qt.TabFocusReason)
            waitForRendering(box)
            verify(!Qt.colorEqual(grabImage(box).pixel(10, 40), edge), "the edge does not show the keys")
        }

        // Tab and Shift+Tab leave a text box of several lines for the next and the previous control
        // and write no tab into it; Return still starts a new line. The box kept the keys and took
        // a tab into the remark or lesson plan at each Tab.
        function test_tabLeavesATextBoxOfSeveralLines() {
            const form = createTemporaryObject(areaFormComponent, root)
            form.before.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(form.area.activeFocus, "Tab reaches the box")
            form.area.cursorPosition = form.area.length
            keyClick(Qt.Key_Tab)
            verify(form.after.activeFocus, "Tab leaves the box")
            keyClick(Qt.Key_Backtab)
            verify(form.area.activeFocus, "Shift+Tab comes back to the box")
            keyClick(Qt.Key_Backtab)
            verify(form.before.activeFocus, "Shift+Tab leaves the box")
            compare(form.area.text, "Read the ballads")
            form.area.forceActiveFocus(Qt.TabFocusReason)
            form.area.cursorPosition = form.area.length
            keyClick(Qt.Key_Return)
            compare(form.area.text, "Read the ballads\n")
        }

        // The toggle runs its command once per click, with its new state, and never when the
        // command cannot run; it still toggles.
        function test_toggleRunsItsCommandOncePerClick_data() {
            return [{tag: "can run", canExecute: true, runs: 1}, {tag: "cannot run", canExecute: false, runs: 0}]
        }
        function test_toggleRunsItsCommandOncePerClick(data) {
            const cmd = command(data.canExecute)
            const toggle = createTemporaryObject(toggleComponent, root, {command: cmd, text: "Filter"})
            mouseClick(toggle)
            compare(cmd.runs, data.runs)
            verify(toggle.checked)
            if (data.runs > 0)
                compare(cmd.lastParameter, true)
            mouseClick(toggle)
            compare(cmd.runs, 2 * data.runs)
            verify(!toggle.checked)
        }

        function test_toggleDefaults() {
            const toggle = createTemporaryObject(toggleComponent, root)
            compare(toggle.glyph, Glyphs.helpIcon)
            compare(toggle.text, "")
            mouseClick(toggle)
            verify(toggle.checked)
        }

        function test_iconButtonRunsItsCommandWithParameter() {
            const cmd = command(true)
            const button = createTemporaryObject(iconButtonComponent, root,
                                                 {command: cmd, commandParameter: 42, text: "Add", glyph: Glyphs.addIcon})
            compare(button.Accessible.name, "Add")
            mouseClick(button)
            compare(cmd.runs, 1)
            compare(cmd.lastParameter, 42)
        }

        function test_iconButtonIsDisabledWhileItsCommandCannotRun() {
            const cmd = command(false)
            const button = createTemporaryObject(iconButtonComponent, root, {command: cmd})
            verify(!button.enabled)
            mouseClick(button)
            compare(cmd.runs, 0)
            cmd.executable = true
            verify(button.enabled)
        }

        function test_iconButtonOpensTheMenuOfItsEntries() {
            const cmd = command(true)
            const blocked = command(false)
            const sub = createTemporaryObject(entryComponent, root, {header: "Sub", command: cmd, commandParameter: "s"})
            const entries = [
                createTemporaryObject(entryComponent, root, {header: "Run", command: cmd, commandParameter: "p"}),
                createTemporaryObject(entryComponent, root, {header: "Nothing"}),
                createTemporaryObject(entryComponent, root, {header: "Blocked", command: blocked}),
                createTemporaryObject(entryComponent, root, {header: "More", items: [sub]})
            ]
            const button = createTemporaryObject(iconButtonComponent, root, {menuItems: entries, glyph: Glyphs.moreIcon})
            // The menu is made when it first opens, and takes its entries then.
            compare(button.menu, null)
            mouseClick(button)
            const menu = button.menu
            verify(menu !== null)
            tryVerify(() => menu.opened)
            compare(menu.count, 4)
            verify(menu.itemAt(0).enabled)
            verify(!menu.itemAt(1).enabled)
            verify(!menu.itemAt(2).enabled)
            verify(menu.itemAt(3).enabled)
            verify(menu.menuAt(3) !== null)
            compare(menu.menuAt(3).count, 1)
            compare(cmd.runs, 0)
            menu.itemAt(0).triggered()
            compare(cmd.runs, 1)
            compare(cmd.lastParameter, "p")
            menu.close()
            tryVerify(() => !menu.visible)
            // Kept for the next opening, which takes the entries of that moment.
            mouseClick(button)
            compare(button.menu, menu)
            tryVerify(() => menu.opened)
            compare(menu.count, 4)
            menu.close()
            tryVerify(() => !menu.visible)
        }

        // A menu keeps the popups' margin from the window's edges, wherever its button stands: a
        // row's menu at the right edge stood against it.
        function test_aMenuKeepsTheMarginFromTheWindowsEdges_data() {
            return [
                {tag: "button at the right edge", x: root.width - 40, y: 100},
                {tag: "button in the bottom right corner", x: root.width - 40, y: root.height - 40},
                {tag: "button at the left edge", x: 0, y: 0}
            ]
        }
        function test_aMenuKeepsTheMarginFromTheWindowsEdges(data) {
            const entries = [createTemporaryObject(entryComponent, root, {header: "Show the lesson with its whole plan", command: command(true)}),
                             createTemporaryObject(entryComponent, root, {header: "Delete", command: command(true)})]
            const button = createTemporaryObject(iconButtonComponent, root, {x: data.x, y: data.y, menuItems: entries, glyph: Glyphs.moreIcon})
            mouseClick(button)
            const menu = button.menu
            tryVerify(() => menu !== null && menu.opened)
            const topLeft = menu.parent.mapToItem(null, menu.x, menu.y)
            const margin = Theme.smallSpacing
            verify(topLeft.x >= margin, "the menu starts at " + topLeft.x)
            verify(topLeft.y >= margin, "the menu's top is at " + topLeft.y)
            verify(topLeft.x + menu.width <= root.Window.width - margin,
                   "the menu ends at " + (topLeft.x + menu.width) + " of " + root.Window.width)
            verify(topLeft.y + menu.height <= root.Window.height - margin,
                   "the menu's bottom is at " + (topLeft.y + menu.height) + " of " + root.Window.height)
            menu.close()
            tryVerify(() => !menu.visible)
        }

        // The keys show where they are in a menu opened by the keyboard: it starts on the first
        // entry, and Down highlights the next.
        function test_downHighlightsAnEntryOfAMenuOpenedByTheKeys_data() {
            return [
                {tag: "Down", keys: [Qt.Key_Down], highlighted: 1},
                {tag: "Down twice", keys: [Qt.Key_Down, Qt.Key_Down], highlighted: 2}
            ]
        }
        function test_downHighlightsAnEntryOfAMenuOpenedByTheKeys(data) {
            const entries = [createTemporaryObject(entryComponent, root, {header: "Accept days", command: command(true)}),
                             createTemporaryObject(entryComponent, root, {header: "Cancel days", command: command(true)}),
                             createTemporaryObject(entryComponent, root, {header: "Schedule options", command: command(true)}),
                             createTemporaryObject(entryComponent, root, {header: "Log out", command: command(false)})]
            const button = createTemporaryObject(iconButtonComponent, root, {x: 300, y: 100, menuItems: entries, glyph: Glyphs.moreIcon})
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const menu = button.menu
            tryVerify(() => menu !== null && menu.opened)
            compare(menu.currentIndex, 0)
            for (const key of data.keys)
                keyClick(key)
            compare(menu.currentIndex, data.highlighted)
            verify(menu.itemAt(data.highlighted).highlighted)
            menu.close()
            tryVerify(() => !menu.visible)
        }

        // The entry the keys are on is filled with the theme's selection colour, as a selected list
        // entry is, and the others stay clear: the basic style's fill could hardly be told from the
        // menu's own background.
        function test_theHighlightedEntryOfAMenuIsFilledWithTheSelectionColour() {
            const entries = [createTemporaryObject(entryComponent, root, {header: "Show", command: command(true)}),
                             createTemporaryObject(entryComponent, root, {header: "Delete", command: command(true)})]
            const button = createTemporaryObject(iconButtonComponent, root, {x: 300, y: 100, menuItems: entries, glyph: Glyphs.moreIcon})
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const menu = button.menu
            tryVerify(() => menu !== null && menu.opened)
            verify(menu.itemAt(0).highlighted)
            compare(menu.itemAt(0).background.color, Theme.listSelection)
            verify(contrast(menu.itemAt(0).contentItem.color, menu.itemAt(0).background.color) >= 4.5,
                   "the highlighted entry's text is hard to read")
            compare(menu.itemAt(1).background.color.a, 0, "an entry the keys are not on is filled")
            keyClick(Qt.Key_Down)
            compare(menu.itemAt(1).background.color, Theme.listSelection)
            compare(menu.itemAt(0).background.color.a, 0, "the entry the keys left stays filled")
            menu.close()
            tryVerify(() => !menu.visible)
        }

        function test_emptyControlShowsWhatIsSet() {
            const empty = createTemporaryObject(emptyComponent, root, {header: "No lessons"})
            const cmd = command(true)
            verify(!empty.command)
            const action = empty.children[0].children[0].children[2]
            verify(!action.visible)
            verify(!empty.children[0].children[0].children[1].visible)
            empty.text = "Add your first lesson."
            verify(empty.children[0].children[0].children[1].visible)
            empty.command = cmd
            verify(action.visible)
            mouseClick(action)
            compare(cmd.runs, 1)
            empty.command = null
            verify(!action.visible)
        }

        // Under a dialog's dimming the date and time fields are disabled with the page; their text
        // and glyph kept the text colour and stood out beside the greyed buttons.
        function test_pickersGreyWhileDisabled_data() {
            return [{tag: "date", component: datePickerComponent}, {tag: "time", component: timePickerComponent}]
        }
        function test_pickersGreyWhileDisabled(data) {
            const picker = createTemporaryObject(data.component, root)
            const texts = []
            const collect = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    if (item.children[i] instanceof Text)
                        texts.push(item.children[i])
                    collect(item.children[i])
                }
            }
            collect(picker.contentItem)
            compare(texts.length, 2, "the field's text and its glyph")
            for (const text of texts)
                compare(text.color, Theme.textColor)
            picker.enabled = false
            for (const text of texts)
                compare(text.color, Theme.secondaryTextColor, text.text)
        }

        function test_datePickerReportsOpeningAndClosing() {
            const picker = createTemporaryObject(datePickerComponent, root, {selectedDate: new Date(2024, 2, 5)})
            const opened = createTemporaryObject(spyComponent, root, {target: picker, signalName: "opened"})
            const closed = createTemporaryObject(spyComponent, root, {target: picker, signalName: "closed"})
            mouseClick(picker)
            opened.wait()
            compare(opened.count, 1)
            compare(closed.count, 0)
            verify(picker.popupVisible)
            keyClick(Qt.Key_Escape)
            closed.wait()
            compare(opened.count, 1)
            compare(closed.count, 1)
            verify(!picker.popupVisible)
        }

        // Searches the items under the window (popups live in its overlay) depth first.
        function findItem(item, predicate) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (predicate(child))
                    return child
                const found = findItem(child, predicate)
                if (found)
                    return found
            }
            return null
        }

        // A pick is reported, never written into the picker: the shown date stays bound to its owner.
        function test_datePickerReportsThePickAndKeepsItsBinding() {
            const owner = createTemporaryObject(ownerComponent, root)
            const picker = createTemporaryObject(boundDatePickerComponent, root, {owner: owner})
            const picked = createTemporaryObject(spyComponent, root, {target: picker, signalName: "picked"})
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            const cell = findItem(root.Window.window.contentItem,
                                  item => item.inShownMonth === true && item.day === 12)
            verify(cell !== null)
            mouseClick(cell)
            compare(picked.count, 1)
            const date = picked.signalArguments[0][0]
            compare([date.getFullYear(), date.getMonth(), date.getDate()], [2024, 2, 12])
            compare(picker.selectedDate.getDate(), 5, "the owner has not stored the pick")
            owner.date = new Date(2024, 3, 20)
            compare(picker.selectedDate.getDate(), 20, "the binding is alive")
        }

        function test_datePickerWithoutHandlersOpensAndCloses() {
            const picker = createTemporaryObject(datePickerComponent, root)
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker.popupVisible)
        }

        // An item of the open popup by its name; a closed popup's items may still be there.
        function popupItem(name) {
            const shown = item => {
                for (let around = item; around; around = around.parent) {
                    if (!around.visible)
                        return false
                }
                return true
            }
            return findItem(root.Window.window.contentItem, item => item.objectName === name && shown(item))
        }

        // The calendar pages by month and by year, with its buttons and with Page Up and Page
        // Down (by year with Shift), so a date years away is a few steps off.
        function test_datePickerPagesByMonthAndYear() {
            const picker = createTemporaryObject(datePickerComponent, root, {selectedDate: new Date(2024, 2, 5)})
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            const month = popupItem("DatePickerMonth")
            compare(month.text, "March 2024")
            mouseClick(popupItem("DatePickerNextYear"))
            compare(month.text, "March 2025")
            mouseClick(popupItem("DatePickerPreviousMonth"))
            compare(month.text, "February 2025")
            keyClick(Qt.Key_PageDown)
            keyClick(Qt.Key_PageDown)
            compare(month.text, "April 2025")
            keyClick(Qt.Key_PageUp, Qt.ShiftModifier)
            keyClick(Qt.Key_PageUp, Qt.ShiftModifier)
            compare(month.text, "April 2023")
            mouseClick(popupItem("DatePickerPreviousYear"))
            keyClick(Qt.Key_PageUp)
            keyClick(Qt.Key_PageUp)
            keyClick(Qt.Key_PageUp)
            keyClick(Qt.Key_PageUp)
            compare(month.text, "December 2021")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker.popupVisible)
        }

        // A date typed in the program's language and taken with Enter is the pick; a text that is
        // no date is said to be none, and Enter leaves the calendar open with nothing picked.
        function test_datePickerTakesATypedDate_data() {
            return [
                {tag: "short date", typed: "12/24/2026", date: [2026, 11, 24]},
                {tag: "two-digit year", typed: "3/5/13", date: [2013, 2, 5]},
                {tag: "month name", typed: "Dec 24, 2026", date: [2026, 11, 24]},
                {tag: "day first", typed: "24.12.2026", date: null},
                {tag: "no day", typed: "2/30/2026", date: null},
            ]
        }
        function test_datePickerTakesATypedDate(data) {
            const picker = createTemporaryObject(datePickerComponent, root, {selectedDate: new Date(2024, 2, 5)})
            const picked = createTemporaryObject(spyComponent, root, {target: picker, signalName: "picked"})
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            const field = popupItem("DatePickerTypedDate")
            tryVerify(() => field.activeFocus)
            compare(field.text, "3/5/2024")
            compare(field.selectedText, field.text, "a typed date replaces the shown one")
            for (let i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            compare(field.text, data.typed)
            compare(findItem(field.parent, item => item.objectName === "DatePickerNotADate").visible, data.date === null)
            keyClick(Qt.Key_Return)
            if (data.date === null) {
                compare(picked.count, 0)
                verify(picker.popupVisible)
                keyClick(Qt.Key_Escape)
            } else {
                compare(picked.count, 1)
                const date = picked.signalArguments[0][0]
                compare([date.getFullYear(), date.getMonth(), date.getDate()], data.date)
            }
            tryVerify(() => !picker.popupVisible)
        }

        // A picker whose owner has no date yet (a birthday) opens on the suggested month, marks no
        // day and starts with an empty field.
        function test_datePickerOpensOnTheSuggestedDate() {
            const picker = createTemporaryObject(datePickerComponent, root,
                                                 {selectedDate: new Date(2026, 11, 19), suggestedDate: new Date(2014, 11, 1)})
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            compare(popupItem("DatePickerMonth").text, "December 2014")
            compare(popupItem("DatePickerTypedDate").text, "")
            compare(findItem(root.Window.window.contentItem, item => item.selected === true), null)
            const suggested = picker.yearsAgo(12)
            const today = new Date()
            compare([suggested.getFullYear(), suggested.getMonth(), suggested.getDate()],
                    [today.getFullYear() - 12, today.getMonth(), 1])
            keyClick(Qt.Key_Escape)
            tryVerify(() => !picker.popupVisible)
        }

        // The wheels turn by the mouse wheel and the arrow keys and take a clicked value; Enter
        // takes the time they show.
        function test_timePickerTurnsByWheelKeysAndClicks() {
            const picker = createTemporaryObject(timePickerComponent, root, {minutes: 8 * 60 + 15})
            const picked = createTemporaryObject(spyComponent, root, {target: picker, signalName: "picked"})
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            const hours = popupItem("TimePickerHours")
            const minutes = popupItem("TimePickerMinutes")
            tryCompare(hours, "currentIndex", 8)
            compare(minutes.currentIndex, 15)
            // From the field the arrow keys turn the minutes.
            const field = popupItem("TimePickerTypedTime")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_Down)
            compare(minutes.currentIndex, 16)
            compare(field.text, "08:16", "the field follows the wheels")
            keyClick(Qt.Key_Up)
            compare(minutes.currentIndex, 15)
            mouseWheel(hours, hours.width / 2, hours.height / 2, 0, -120)
            compare(hours.currentIndex, 9, "a wheel step down shows the next hour")
            compare(field.text, "09:15")
            mouseWheel(minutes, minutes.width / 2, minutes.height / 2, 0, 240)
            compare(minutes.currentIndex, 13)
            hours.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(hours.currentIndex, 10)
            keyClick(Qt.Key_Right)
            verify(minutes.activeFocus)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(minutes.currentIndex, 11)
            // The value below the middle one of the minutes' wheel, once the wheel has turned there.
            let below = null
            tryVerify(() => {
                below = findItem(minutes, item => item.index === 12 && item.text === "12")
                return below !== null && Math.abs(Math.abs(below.Tumbler.displacement) - 1) < 0.01
            })
            mouseClick(below)
            tryCompare(minutes, "currentIndex", 12)
            compare(field.text, "10:12")
            keyClick(Qt.Key_Return)
            compare(picked.count, 1)
            compare(picked.signalArguments[0][0], 10 * 60 + 12)
            tryVerify(() => !picker.popupVisible)
        }

        // A time typed above the wheels sets them and is taken with Enter; a text that is no time
        // takes nothing.
        function test_timePickerTakesTypedDigits_data() {
            return [
                {tag: "digits", typed: "1430", minutes: 14 * 60 + 30},
                {tag: "colon", typed: "7:05", minutes: 7 * 60 + 5},
                {tag: "hour", typed: "9", minutes: 9 * 60},
                {tag: "no time", typed: "2590", minutes: -1},
            ]
        }
        function test_timePickerTakesTypedDigits(data) {
            const picker = createTemporaryObject(timePickerComponent, root, {minutes: 8 * 60 + 15})
            const picked = createTemporaryObject(spyComponent, root, {target: picker, signalName: "picked"})
            mouseClick(picker)
            tryVerify(() => picker.popupVisible)
            const field = popupItem("TimePickerTypedTime")
            tryVerify(() => field.activeFocus)
            compare(field.text, "08:15")
            for (let i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            if (data.minutes >= 0) {
                compare(popupItem("TimePickerHours").currentIndex, Math.floor(data.minutes / 60))
                compare(popupItem("TimePickerMinutes").currentIndex, data.minutes % 60)
            }
            keyClick(Qt.Key_Return)
            if (data.minutes < 0) {
                compare(picked.count, 0)
                verify(picker.popupVisible)
                keyClick(Qt.Key_Escape)
            } else {
                compare(picked.count, 1)
                compare(picked.signalArguments[0][0], data.minutes)
            }
            tryVerify(() => !picker.popupVisible)
        }

        function test_timePickerReportsOpeningAndClosing() {
            const picker = createTemporaryObject(timePickerComponent, root, {minutes: 8 * 60 + 15})
            const opened = createTemporaryObject(spyComponent, root, {target: picker, signalName: "opened"})
            const closed = createTemporaryObject(spyComponent, root, {target: picker, signalName: "closed"})
            mouseClick(picker)
            opened.wait()
            keyClick(Qt.Key_Escape)
            closed.wait()
            compare(opened.count, 1)
            compare(closed.count, 1)
            compare(picker.minutes, 8 * 60 + 15)
        }

        function test_modifiedIconScalesItsSquare() {
            const icon = createTemporaryObject(modifiedComponent, root)
            compare(icon.implicitWidth, 40)
            compare(icon.implicitHeight, 40)
            compare(icon.glyph, "")
            compare(icon.modifierIcon, "?")
            verify(!icon.showModifier)
            icon.width = 80
            icon.height = 40
            compare(icon.children[0].scale, 1)
            icon.width = 20
            icon.height = 20
            compare(icon.children[0].scale, 0.5)
        }

        function test_avatarShowsInitialsWithoutPicture() {
            const avatar = createTemporaryObject(avatarComponent, root, {initials: "AB"})
            compare(avatar.implicitWidth, Theme.avatarControlSize)
            verify(!avatar.hasImage)
            avatar.imageSource = "qrc:/Vellora/UI/Assets/CloudDark.png"
            tryVerify(() => avatar.hasImage)
            avatar.imageSource = ""
            tryVerify(() => !avatar.hasImage)
        }

        // A long remark wraps at the box's width instead of running out of it sideways, and the
        // box's width does not follow its wrapped text (which the runner reports as a loop).
        function test_multiLineFieldWrapsAtItsWidth() {
            const column = createTemporaryObject(multiLineComponent, root, {text: "Asks good questions"})
            const flickable = column.field.contentItem
            const oneLine = flickable.contentHeight
            column.text = "Brings the homework on Mondays, asks good questions in the lab and helps the others with the experiments"
            tryVerify(() => flickable.contentHeight > 2 * oneLine)
            compare(column.field.width, 300)
            verify(flickable.contentWidth <= column.field.availableWidth)
        }

        function test_bottomAppBarButtonDefaults() {
            const button = createTemporaryObject(barButtonComponent, root)
            compare(button.text, "Default")
            compare(button.glyph, Glyphs.helpIcon)
        }

        function test_chooseTermPreselectsAndWritesBack() {
            const termA = createTemporaryObject(entryComponent, root, {header: "A"})
            const termB = createTemporaryObject(entryComponent, root, {header: "B"})
            const viewModel = Qt.createQmlObject("import QtQml; QtObject { property var terms; property var selectedTerm }", root)
            viewModel.terms = [termA, termB]
            viewModel.selectedTerm = termB
            const chooser = createTemporaryObject(termComponent, root, {viewModel: viewModel})
            const list = chooser.children[1]
            compare(list.currentIndex, 1)
            list.activated(0)
            compare(viewModel.selectedTerm, termA)
            viewModel.destroy()
        }

        function luminance(color) {
            const linear = c => c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
            return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b)
        }
        function contrast(a, b) {
            const x = luminance(a)
            const y = luminance(b)
            return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05)
        }

        // A hovered entry of a drop-down and a selected entry of a list keep their text readable
        // on their row.
        function test_highlightedEntriesStayReadable() {
            const box = createTemporaryObject(comboComponent, root)
            mouseClick(box)
            tryVerify(() => box.popup.opened)
            const list = box.popup.contentItem
            tryVerify(() => list.itemAtIndex(1) !== null)
            const hovered = list.itemAtIndex(1)
            mouseMove(hovered, hovered.width / 2, hovered.height / 2)
            tryCompare(box, "highlightedIndex", 1)
            verify(hovered.highlighted)
            verify(hovered.background.visible)
            const boxContrast = contrast(hovered.contentItem.color, hovered.background.color)
            verify(boxContrast >= 4.5, "drop-down entry " + hovered.contentItem.color + " on "
                   + hovered.background.color)
            box.popup.close()

            const selected = createTemporaryObject(delegateComponent, root, {highlighted: true})
            const listContrast = contrast(selected.contentItem.color, selected.background.color)
            verify(listContrast >= 4.5, "list entry " + selected.contentItem.color + " on " + selected.background.color)
        }
    }
}
