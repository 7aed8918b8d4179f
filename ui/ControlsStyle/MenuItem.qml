import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

Basic.MenuItem {
    font.pixelSize: Theme.menuItemFontSize
}
