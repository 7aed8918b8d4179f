import QtQuick
import QtQuick.Controls
import QtTest
import Vellora.UI
import Vellora.Gallery

Item {
    id: root
    width: 1600
    height: 400

    Component { id: commandComponent; DemoCommand {} }
    // A page with the add button and a slot of buttons at the right, as the home page's lists have.
    Component { id: pageComponent; Page {
            height: 300
            outerPadding: 10
            topRightContent: Rectangle { objectName: "RightSlot"; implicitWidth: 120; implicitHeight: 30 }
        } }

    TestCase {
        name: "Page"
        when: windowShown

        // The title takes the header's room up to the add button: whole where it fits, also when it
        // is wider than half the page, and ending in an ellipsis only where it would run into the
        // buttons. `room` is the page's width less the title's own: what is left for the rest.
        function test_theTitleTakesTheHeadersRoom_data() {
            return [
                {tag: "short", title: "Courses", room: 700, truncated: false, wide: false},
                {tag: "wider than half the page", title: "German History (1920s) (advanced course) - HIST 12 ADV", room: 250, truncated: false, wide: true},
                {tag: "wider than the header", title: "German History (1920s) (advanced course) - HIST 12 ADV", room: -100, truncated: true, wide: true}
            ]
        }
        function test_theTitleTakesTheHeadersRoom(data) {
            const page = createTemporaryObject(pageComponent, root, {title: data.title, addCommand: commandComponent.createObject(root)})
            const title = findChild(page, "PageTitle")
            const add = findChild(page, "AddButton")
            const right = findChild(page, "RightSlot")
            verify(title !== null && add !== null && right !== null)
            page.width = title.implicitWidth + data.room
            waitForRendering(page)
            compare(title.truncated, data.truncated)
            if (data.wide)
                verify(title.implicitWidth > page.width / 2, "the case wants a title wider than half the page")
            const titleEnd = title.mapToItem(page, title.width, 0).x
            const addStart = add.mapToItem(page, 0, 0).x
            const rightStart = right.mapToItem(page, 0, 0).x
            verify(titleEnd <= addStart, "the title runs under the add button: " + titleEnd + " > " + addStart)
            verify(addStart + add.width <= rightStart, "the add button runs under the slot")
            verify(rightStart + right.width <= page.width - page.outerPadding + 0.5, "the slot is pushed out of the page")
        }
    }
}
