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
    // The button that opens the floating pane, which gives the keys back to it when it closes.
    readonly property Item paneButton: paneButton
    // The page's colour; a page that names none (it is no navigation page, or leaves the colour
    // open) stands under the shell's colour, never under an empty one, which is black.
    readonly property color background: bar.viewModel.navBarColor.length > 0 ? bar.viewModel.navBarColor
                                                                            : Theme.shellBg
    // Texts and glyphs in black or white, whichever reads on the page's colour: a course's page
    // takes the course's colour, which may be pale.
    readonly property color foreground: Converters.readableTextColor(bar.background.toString())

    implicitHeight: Math.max(40, Theme.avatarControlSize)
    color: bar.background

    component BarButton: ToolButton {
        id: barButton
        property string glyph
        property Command command: null
        property var commandParameter
        // The bar's text colour; a dark one means a pale bar.
        property color foreground: Theme.navigationBarFg
        readonly property bool pale: barButton.foreground.hslLightness < 0.5
        Layout.fillHeight: true
        Layout.preferredWidth: 40
        // Tab reaches the bar; a click leaves the keys where they were (in a page's field).
        focusPolicy: Qt.TabFocus
        Accessible.name: barButton.text
        ToolTip.text: barButton.text
        ToolTip.visible: barButton.text.length > 0 && barButton.hovered
        ToolTip.delay: 600
        display: AbstractButton.IconOnly
        contentItem: GlyphText {
            glyph: barButton.glyph
            color: barButton.foreground
            opacity: barButton.enabled ? 1 : 0.5
        }
        background: Rectangle {
            color: barButton.down ? (barButton.pale ? Theme.paleSurfacePressedBg : Theme.darkSurfacePressedBg)
                 : barButton.hovered ? (barButton.pale ? Theme.paleSurfaceHoveredBg : Theme.darkSurfaceHoveredBg)
                 : "transparent"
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
            id: paneButton
            objectName: "ShowHideOverlayButton"
            Accessible.name: Tr.text("OpenNavigation")
            foreground: bar.foreground
            glyph: Glyphs.hamburgerIcon
            command: bar.viewModel.showPaneCommand
            visible: bar.viewModel.showHideOverlayButton
            enabled: !bar.viewModel.isPaneOpen
        }
        BarButton {
            objectName: "BackButton"
            foreground: bar.foreground
            Layout.leftMargin: Theme.smallSpacing
            glyph: Glyphs.backIcon
            text: Tr.text("Back")
            command: bar.viewModel.navigateBackCommand
            visible: bar.viewModel.canNavigateBack
        }
        BarButton {
            objectName: "UpButton"
            foreground: bar.foreground
            Layout.leftMargin: Theme.smallSpacing
            glyph: Glyphs.arrowUpIcon
            text: Tr.text("Course")
            command: bar.viewModel.navigateUpCommand
            visible: bar.viewModel.canNavigateUp
        }
        AvatarControl {
            objectName: "Avatar"
            Layout.leftMargin: Theme.smallSpacing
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
            Layout.leftMargin: Theme.smallSpacing
            Layout.rightMargin: Theme.smallSpacing
            Text {
                objectName: "NavigationBarTitle"
                width: parent.width
                text: bar.viewModel.navigationBarTitle
                color: bar.foreground
                elide: Text.ElideRight
                font.pixelSize: bar.hasSubtitle ? Theme.fontSize : Theme.fontSize + 4
            }
            Text {
                objectName: "NavigationBarSubtitle"
                width: parent.width
                visible: bar.hasSubtitle
                text: bar.viewModel.navigationBarSubtitle
                color: bar.foreground
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSize - 2
            }
        }
        RowLayout {
            objectName: "RightStackPanel"
            Layout.fillHeight: true
            Layout.rightMargin: Theme.spacing
            spacing: Theme.smallSpacing

            BarButton {
                id: switchContext
                objectName: "SwitchContextButton"
            Accessible.name: Tr.text("SwitchCourse")
                foreground: bar.foreground
                glyph: Glyphs.chevronDownIcon
                command: bar.viewModel.showSwitchContextUiCommand
                commandParameter: switchContext
                visible: bar.viewModel.canSwitchContext
            }
            BarButton {
                objectName: "PreviousButton"
            Accessible.name: Tr.text("PreviousPage")
                foreground: bar.foreground
                glyph: Glyphs.previousIcon
                command: bar.viewModel.previousItemCommand
                visible: bar.viewModel.canNavigateLateral
            }
            BarButton {
                objectName: "NextButton"
            Accessible.name: Tr.text("NextPage")
                foreground: bar.foreground
                glyph: Glyphs.nextIcon
                command: bar.viewModel.nextItemCommand
                visible: bar.viewModel.canNavigateLateral
            }
            // The current page's menu, made anew at every navigation; none for a page without one.
            BarButton {
                id: more
                objectName: "MoreButton"
            Accessible.name: Tr.text("More")
                foreground: bar.foreground
                glyph: Glyphs.moreIcon
                visible: bar.menuItems.length > 0
                onClicked: menu.visible ? menu.close() : menu.openFor(bar.menuItems, more)

                MenuEntries {
                    id: menu
                    objectName: "NavigationBarMenu"
                }
            }
        }
    }
}
