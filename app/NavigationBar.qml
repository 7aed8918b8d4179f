import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The bar across the top of the main view: pane, back and up buttons, the avatar, the current
// page's title and subtitle, and at the right the page's course selector, previous, next and
// overflow buttons, all following the main view model.
Rectangle {
    id: bar

    required property MainViewModel viewModel
    readonly property bool hasSubtitle: bar.viewModel.navigationBarSubtitle.length > 0
    // The menu entries as a plain list: the tools do not know the view model's object list type.
    readonly property var menuItems: bar.menuSource.menuItems
    readonly property var menuSource: bar.viewModel

    implicitHeight: Math.max(40, Theme.avatarControlSize)
    color: bar.viewModel.navBarColor

    component BarButton: ToolButton {
        id: barButton
        property string glyph
        property Command command: null
        property var commandParameter
        Layout.fillHeight: true
        Layout.preferredWidth: 40
        focusPolicy: Qt.NoFocus
        Accessible.name: barButton.text
        ToolTip.text: barButton.text
        ToolTip.visible: barButton.text.length > 0 && barButton.hovered
        ToolTip.delay: 600
        display: AbstractButton.IconOnly
        contentItem: GlyphText {
            glyph: barButton.glyph
            color: Theme.navigationBarFg
            opacity: barButton.enabled ? 1 : 0.5
        }
        background: Rectangle {
            color: barButton.down ? Theme.darkSurfacePressedBg : barButton.hovered ? Theme.darkSurfaceHoveredBg : "transparent"
        }
        onClicked: {
            if (barButton.command !== null)
                barButton.command.execute(barButton.commandParameter)
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        BarButton {
            objectName: "ShowHideOverlayButton"
            glyph: Glyphs.hamburgerIcon
            command: bar.viewModel.showPaneCommand
            visible: bar.viewModel.showHideOverlayButton
            enabled: !bar.viewModel.isPaneOpen
        }
        BarButton {
            objectName: "BackButton"
            Layout.leftMargin: 5
            glyph: Glyphs.backIcon
            text: Tr.text("Back")
            command: bar.viewModel.navigateBackCommand
            visible: bar.viewModel.canNavigateBack
        }
        BarButton {
            objectName: "UpButton"
            Layout.leftMargin: 5
            glyph: Glyphs.arrowUpIcon
            text: Tr.text("Course")
            command: bar.viewModel.navigateUpCommand
            visible: bar.viewModel.canNavigateUp
        }
        AvatarControl {
            objectName: "Avatar"
            Layout.leftMargin: 5
            Layout.preferredWidth: Theme.avatarControlSize
            Layout.preferredHeight: Theme.avatarControlSize
            visible: bar.viewModel.navigationBarInitials.length > 0
            initials: bar.viewModel.navigationBarInitials
            imageSource: bar.viewModel.navigationBarImage ?? ""
        }
        // The title alone, centred, or the title over the subtitle.
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: 5
            Layout.rightMargin: 5
            Text {
                objectName: "NavigationBarTitle"
                width: parent.width
                text: bar.viewModel.navigationBarTitle
                color: Theme.navigationBarFg
                elide: Text.ElideRight
                font.pixelSize: bar.hasSubtitle ? Theme.fontSize : Theme.fontSize + 4
            }
            Text {
                objectName: "NavigationBarSubtitle"
                width: parent.width
                visible: bar.hasSubtitle
                text: bar.viewModel.navigationBarSubtitle
                color: Theme.navigationBarFg
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize - 2
            }
        }
        RowLayout {
            objectName: "RightStackPanel"
            Layout.fillHeight: true
            Layout.rightMargin: 10
            spacing: 5

            BarButton {
                id: switchContext
                objectName: "SwitchContextButton"
                glyph: Glyphs.chevronDownIcon
                command: bar.viewModel.showSwitchContextUiCommand
                commandParameter: switchContext
                visible: bar.viewModel.canSwitchContext
            }
            BarButton {
                objectName: "PreviousButton"
                glyph: Glyphs.previousIcon
                command: bar.viewModel.previousItemCommand
                visible: bar.viewModel.canNavigateLateral
            }
            BarButton {
                objectName: "NextButton"
                glyph: Glyphs.nextIcon
                command: bar.viewModel.nextItemCommand
                visible: bar.viewModel.canNavigateLateral
            }
            // The current page's menu, made anew at every navigation; none for a page without one.
            BarButton {
                id: more
                objectName: "MoreButton"
                glyph: Glyphs.moreIcon
                visible: bar.menuItems.length > 0
                onClicked: menu.visible ? menu.close() : menu.popup(more, 0, more.height)

                MenuEntries {
                    id: menu
                    entries: bar.menuItems
                }
            }
        }
    }
}
