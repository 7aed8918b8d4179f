import QtQuick

// A tab's content in a StackLayout, made when its tab first shows and kept from then on: a page
// with tabs made every tab's lists at once, while the teacher saw only the first of them.
Loader {
    // Whether its tab is the one shown.
    property bool shown: false

    active: false
    onShownChanged: {
        if (shown)
            active = true
    }
    Component.onCompleted: {
        if (shown)
            active = true
    }
}
