import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The grading categories of a course as one indented list, the final score first; the weight
// column's header is the weight symbol.
Page {
    id: view

    property GradingTreeViewModel viewModel: null

    title: Tr.text("GradingTree")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        GlyphText {
            objectName: "WeightHeader"
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: Theme.whiteButtonSize + 25
            Layout.bottomMargin: Theme.spacing
            glyph: Glyphs.weightIcon
            color: Theme.secondaryTextColor
            Accessible.name: Tr.text("Weight")
        }

        ListView {
            objectName: "GradingCategoriesList"
            // The view's unseen highlight jumps to the current row: animated at its default speed,
            // it kept the window drawing for seconds after the page showed.
            highlightMoveDuration: 0
            highlightResizeDuration: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.smallSpacing
            boundsBehavior: Flickable.StopAtBounds
            model: view.viewModel
            ScrollBar.vertical: ScrollBar {}

            delegate: GradingCategoryView {
                required property int index
                TabOrder.row: index
                width: ListView.view.width
            }
        }
    }
}
