import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// Menus and their submenus build their entries from the style's MenuItem, so every entry has the
// menu font size.
Basic.Menu {
    font.pixelSize: Theme.menuItemFontSize
    delegate: MenuItem {}
}
