import QtQuick
import QtQuick.Controls.Basic as Basic

// The Basic tab bar, whose row of tabs lets its unseen highlight jump to the selected tab: at the
// list's default speed its size followed the tabs' widths for seconds after a page showed, and the
// window drew a frame for each step of it.
Basic.TabBar {
    id: control

    contentItem: ListView {
        model: control.contentModel
        currentIndex: control.currentIndex
        spacing: control.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        snapMode: ListView.SnapToItem
        highlightMoveDuration: 0
        highlightResizeDuration: 0
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 40
        preferredHighlightEnd: width - 40
    }
}
