import QtQuick
import Vellora.UI

// The course page with its sorting panel open, as a click on "Sort/Filter" opens it.
NewCoursesPage {
    id: page

    function named(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = page.named(item.children[i], name)
            if (found !== null)
                return found
        }
        return null
    }

    // Opens the panel once the page stands.
    Timer {
        running: true
        interval: 10
        onTriggered: {
            const button = page.named(page, "MasterDetailSort")
            if (button !== null)
                button.clicked()
        }
    }
}
