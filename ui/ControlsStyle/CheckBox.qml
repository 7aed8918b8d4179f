import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

Basic.CheckBox {
    focusPolicy: Qt.ClickFocus
    font.pixelSize: Theme.fontSize
}
