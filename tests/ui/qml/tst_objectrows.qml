import QtQuick
import QtTest
import Vellora.UI

Item {
    id: root
    width: 400
    height: 600

    Component { id: entryComponent; QtObject {} }
    Component {
        id: listComponent
        ListView {
            width: 400
            height: 600
            model: ObjectRowsModel {}
            delegate: Text {
                required property QtObject object
                text: object.objectName
            }
        }
    }
    Component {
        id: repeaterComponent
        Row {
            property alias repeater: repeater
            Repeater {
                id: repeater
                model: ObjectRowsModel {}
                delegate: Text {
                    required property QtObject object
                    text: object.objectName
                }
            }
        }
    }

    TestCase {
        name: "ObjectRows"
        when: windowShown

        function entries(names) {
            return names.map(name => createTemporaryObject(entryComponent, root, {objectName: name}))
        }

        // The next student's rows take over the items on screen: a list view and a repeater keep
        // them and show the new objects.
        function test_listKeepsItsItemsForNewObjects() {
            const list = createTemporaryObject(listComponent, root)
            list.model.objects = entries(["Anna", "Ben", "Clara"])
            waitForRendering(list)
            const first = list.itemAtIndex(0)
            const third = list.itemAtIndex(2)
            list.model.objects = entries(["Dora", "Emil", "Frida", "Gustav"])
            waitForRendering(list)
            compare(list.count, 4)
            verify(list.itemAtIndex(0) === first)
            verify(list.itemAtIndex(2) === third)
            compare(first.text, "Dora")
            compare(third.text, "Frida")
            compare(list.itemAtIndex(3).text, "Gustav")
        }

        // While the next list is read (null) the items stay, and the list read takes them.
        function test_listKeepsItsItemsWhileTheNextObjectsAreRead() {
            const list = createTemporaryObject(listComponent, root)
            list.model.loadedObjects = entries(["Anna", "Ben"])
            waitForRendering(list)
            const first = list.itemAtIndex(0)
            list.model.loadedObjects = null
            waitForRendering(list)
            compare(list.count, 2)
            verify(list.itemAtIndex(0) === first)
            list.model.loadedObjects = entries(["Clara"])
            waitForRendering(list)
            compare(list.count, 1)
            verify(list.itemAtIndex(0) === first)
            compare(first.text, "Clara")
        }

        function test_repeaterKeepsItsItemsForNewObjects() {
            const row = createTemporaryObject(repeaterComponent, root)
            row.repeater.model.objects = entries(["Anna", "Ben"])
            const first = row.repeater.itemAt(0)
            row.repeater.model.objects = entries(["Clara"])
            compare(row.repeater.count, 1)
            verify(row.repeater.itemAt(0) === first)
            compare(first.text, "Clara")
        }
    }
}
