import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// A typed name reads at the size of its label and of every other field.
Basic.TextField {
    font.pixelSize: Theme.fontSize
}
