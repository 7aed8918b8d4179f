import QtQml.Models
import QtQuick
import QtQuick.Controls

// The tip of whichever of many items is under the pointer, standing at that item as its attached
// tip would, and made only while it shows. A list of icons or sums with a hover handler and an
// attached tip in each made two objects more for every entry, most of them never pointed at; one
// hover handler over the entries and this tip serve them all.
Instantiator {
    id: tip

    // The item the tip stands at, null while the pointer is over none.
    required property Item over
    required property string text

    active: tip.over !== null
    delegate: ToolTip {
        parent: tip.over
        visible: true
        text: tip.text
    }
}
