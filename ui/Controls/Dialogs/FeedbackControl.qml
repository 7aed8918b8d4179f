import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The feedback dialog: rate the program where it has a store listing, propose and vote on ideas
// and follow the makers (German users), and write a mail about a problem.
ColumnLayout {
    id: root

    required property FeedbackViewModel viewModel

    implicitWidth: 440
    spacing: Theme.spacing

    // One card: a large flat button with a glyph, a title on one line and a wrapping message.
    component FeedbackCard: Button {
        id: card

        property string glyph
        property string title
        property string message
        property Command command: null

        Layout.fillWidth: true
        flat: true
        enabled: card.command !== null && card.command.canExecute
        Accessible.name: card.title
        onClicked: card.command.execute(undefined)

        contentItem: RowLayout {
            spacing: Theme.spacing * 2

            GlyphText {
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                glyph: card.glyph
                color: Theme.accentColor
                font.pixelSize: 40
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing / 2

                Text {
                    Layout.fillWidth: true
                    text: card.title
                    elide: Text.ElideRight
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    text: card.message
                    wrapMode: Text.Wrap
                    color: Theme.textColor
                    font.pixelSize: Theme.fontSize
                }
            }
        }
    }

    FeedbackCard {
        objectName: "RatingCard"
        visible: root.viewModel.isAvailableInAppStore
        glyph: Glyphs.likeIcon
        title: Tr.text("DoYouLikeVelloraTitle")
        message: Tr.text("DoYouLikeVelloraMessage")
        command: root.viewModel.visitStoreCommand
    }
    FeedbackCard {
        objectName: "IdeasCard"
        visible: root.viewModel.isUservoiceAvailable
        glyph: Glyphs.feedbackIcon
        title: Tr.text("MissingFeatureInVelloraTitle")
        message: Tr.text("MissingFeatureInVelloraMessage")
        command: root.viewModel.visitUserVoiceCommand
    }
    FeedbackCard {
        objectName: "MailCard"
        glyph: Glyphs.mailIcon
        title: root.viewModel.isBeta ? Tr.text("FoundABugInVelloraBetaTitle") : Tr.text("FoundABugInVelloraTitle")
        message: root.viewModel.isBeta ? Tr.text("FoundABugInVelloraBetaMessage")
                                       : Tr.text("FoundABugInVelloraMessage")
        command: root.viewModel.sendMailCommand
    }
    ColumnLayout {
        objectName: "SocialCard"
        Layout.fillWidth: true
        visible: root.viewModel.isSocialMediaAvailable
        spacing: Theme.spacing

        Text {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing * 2
            text: Tr.text("SocialNetworks")
            elide: Text.ElideRight
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            text: Tr.text("SocialNetworksText")
            wrapMode: Text.Wrap
            color: Theme.textColor
            font.pixelSize: Theme.fontSize
        }
        IconButton {
            objectName: "SocialButton"
            Layout.alignment: Qt.AlignHCenter
            glyph: Glyphs.peopleIcon
            text: Tr.text("SocialNetworks")
            command: root.viewModel.visitFacebookCommand
        }
    }
}
