import QtQuick
import QtQuick.Controls
import Vellora.UI

// A drop-down list of numbered choices (the values of an enumeration) with their texts. The list
// follows `value`; the user's choice is reported (picked) for the owner to store, and the list
// then shows the stored value again.
ComboBox {
    id: control

    property var values: []
    property var texts: []
    property int value: -1
    signal picked(int value)

    function indexOfCurrent() {
        return control.values.indexOf(control.value)
    }

    model: control.texts
    currentIndex: control.indexOfCurrent()

    onActivated: index => {
        control.picked(control.values[index])
        control.currentIndex = Qt.binding(() => control.indexOfCurrent())
    }
}
