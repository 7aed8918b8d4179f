import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The OneNote tab: the page linked to the lesson with its text and its drawings, the commands
// that link, refresh, remove, open it and sign out, the sign-in while signed out and the link hint
// while no page is linked. The page's own HTML is shown without scripts and without access to
// local files; only the drawings' viewer page, which the program writes, runs its script.
Page {
    id: view

    required property CourseAppointmentLessonPlanningViewModel viewModel

    // The linked page's title; without one the tab is headed with its name, as the lesson's other
    // tabs are, and not left blank above its line.
    title: view.viewModel.displayTitle !== "" ? view.viewModel.displayTitle : "OneNote"

    Component.onCompleted: view.viewModel.loadTitle()

    topRightContent: RowLayout {
        visible: view.viewModel.isSignedIn
        spacing: Theme.spacing

        IconButton {
            objectName: "LinkOneNotePageButton"
            glyph: Glyphs.linkIcon
            text: Tr.text("ChooseOneNotePage")
            command: view.viewModel.linkOneNotePageCommand
            visible: !view.viewModel.hasOneNoteLink
        }
        IconButton {
            objectName: "RefreshOneNotePageButton"
            glyph: Glyphs.refreshIcon
            text: Tr.text("RefreshOneNotePage")
            command: view.viewModel.refreshOneNotePageCommand
            visible: view.viewModel.hasOneNoteLink
        }
        IconButton {
            objectName: "RemoveOneNotePageButton"
            glyph: Glyphs.deleteIcon
            text: Tr.text("RemoveOneNotePage")
            command: view.viewModel.removeOneNotePageCommand
            visible: view.viewModel.hasOneNoteLink
        }
        IconButton {
            objectName: "OpenOneNotePageButton"
            glyph: Glyphs.editIcon
            text: Tr.text("OpenInOneNote")
            command: view.viewModel.openOneNotePageCommand
            visible: view.viewModel.canEditOneNotePage
        }
        IconButton {
            objectName: "LogoutOneNoteButton"
            glyph: Glyphs.signOutIcon
            text: Tr.text("Logout")
            command: view.viewModel.logoutOneNoteCommand
        }
    }

    Item {
        anchors.fill: parent

        // Signed out: the way in, and why a linked page does not show.
        Button {
            objectName: "ConnectToOneNoteButton"
            anchors.centerIn: parent
            width: Math.min(parent.width, 420)
            visible: !view.viewModel.isSignedIn
            flat: true
            Accessible.name: Tr.text("ConnectToOneNoteHeader")
            onClicked: view.viewModel.connectToOneNoteCommand.execute()

            contentItem: ColumnLayout {
                spacing: Theme.spacing

                GlyphText {
                    Layout.alignment: Qt.AlignHCenter
                    glyph: Glyphs.quickNoteIcon
                    font.pixelSize: Theme.hintGlyphSize
                    color: Theme.accentColor
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: Tr.text("ConnectToOneNote")
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
                Text {
                    objectName: "OneNotePageButNotSignedIn"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 300
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: view.viewModel.isSignedOutWithPage
                    text: Tr.text("OneNotePageButNotSignedIn")
                    color: Theme.secondaryTextColor
                    font.pixelSize: Theme.fontSize
                }
            }
        }

        Item {
            anchors.fill: parent
            visible: view.viewModel.isSignedIn

            EmptyControl {
                objectName: "LinkOneNotePageHint"
                anchors.fill: parent
                visible: !view.viewModel.hasOneNoteLink
                header: Tr.text("ChooseOneNotePage")
                glyph: Glyphs.linkIcon
                command: view.viewModel.linkOneNotePageCommand
                commandInBar: true
            }

            ColumnLayout {
                anchors.fill: parent
                visible: view.viewModel.hasOneNoteLink
                spacing: Theme.spacing

                TabBar {
                    id: strip
                    objectName: "OneNoteSelectionTabStrip"
                    Layout.fillWidth: true
                    visible: view.viewModel.supportsInk
                    enabled: !view.viewModel.isLoadingHtml
                    currentIndex: view.viewModel.selectedPivotIndex

                    TabButton {
                        objectName: "TextTabItem"
                        width: implicitWidth
                        text: Tr.text("OneNoteText")
                        font.pixelSize: Theme.fontSize
                        onClicked: view.viewModel.oneNoteTextPivotItemIsActive = true
                    }
                    TabButton {
                        objectName: "InkTabItem"
                        width: implicitWidth
                        text: Tr.text("OneNoteInk")
                        font.pixelSize: Theme.fontSize
                        onClicked: view.viewModel.oneNoteTextPivotItemIsActive = false
                    }
                }

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Rectangle {
                        id: previews

                        // The tab shows and has a page to show: the web engine is asked for then.
                        readonly property bool wanted: view.visible && view.viewModel.showWebView
                        // The web views are made once the engine is loaded, from a file of their
                        // own: the engine's types are read only then.
                        readonly property bool shown: previews.wanted && WebViews.ready

                        objectName: "OneNotePreviewWebViewContainer"
                        anchors.fill: parent
                        color: Theme.cardBg
                        visible: view.viewModel.showWebView
                        onWantedChanged: if (previews.wanted) WebViews.prepare()
                        Component.onCompleted: if (previews.wanted) WebViews.prepare()

                        Loader {
                            id: textHost

                            readonly property bool wanted: previews.shown && view.viewModel.selectedPivotIndex === 0

                            function follow() {
                                if (textHost.wanted)
                                    textHost.setSource(Qt.resolvedUrl("OneNotePreview.qml"), { "viewModel": view.viewModel, "ink": false })
                                else
                                    textHost.source = ""
                            }

                            anchors.fill: parent
                            onWantedChanged: textHost.follow()
                            Component.onCompleted: textHost.follow()
                        }
                        Loader {
                            id: inkHost

                            readonly property bool wanted: previews.shown && view.viewModel.selectedPivotIndex === 1

                            function follow() {
                                if (inkHost.wanted)
                                    inkHost.setSource(Qt.resolvedUrl("OneNotePreview.qml"), { "viewModel": view.viewModel, "ink": true })
                                else
                                    inkHost.source = ""
                            }

                            anchors.fill: parent
                            onWantedChanged: inkHost.follow()
                            Component.onCompleted: inkHost.follow()
                        }

                        // Why no page can show: the web engine cannot be loaded.
                        Text {
                            objectName: "OneNotePreviewFailure"
                            anchors.centerIn: parent
                            width: Math.min(parent.width, 420)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            visible: text !== ""
                            text: previews.wanted ? WebViews.failure : ""
                            color: Theme.attentionFg
                            font.pixelSize: Theme.fontSize
                        }
                    }

                    ColumnLayout {
                        anchors.centerIn: parent
                        width: Math.min(parent.width, 420)
                        visible: !view.viewModel.isLoadingHtml && !view.viewModel.showWebView
                        spacing: Theme.spacing

                        Text {
                            objectName: "OneNoteNoInk"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            visible: view.viewModel.selectedPivotIndex === 1 && !view.viewModel.hasInk
                            text: Tr.text("OneNoteNoInk")
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                        Text {
                            objectName: "OneNoteNoInkLoaded"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            visible: view.viewModel.selectedPivotIndex === 1 && view.viewModel.hasInkButNotLoaded
                            text: Tr.text("OneNoteNoInkLoaded")
                            color: Theme.textColor
                            font.pixelSize: Theme.fontSize
                        }
                        Text {
                            objectName: "OneNoteMessage"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            visible: text !== ""
                            text: view.viewModel.oneNoteMessage
                            color: Theme.attentionFg
                            font.pixelSize: Theme.fontSize
                        }
                    }

                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: view.viewModel.isLoadingHtml || (previews.wanted && !WebViews.ready && WebViews.failure === "")
                        running: visible
                    }
                }
            }
        }
    }
}
