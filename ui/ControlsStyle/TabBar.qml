import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora.UI

// The Basic tab bar, whose row of tabs lets its unseen highlight jump to the selected tab: at the
// list's default speed its size followed the tabs' widths for seconds after a page showed, and the
// window drew a frame for each step of it. A long title gets the room the short ones leave.
Basic.TabBar {
    id: control

    // As wide as its tabs' titles need, not as the widths they were given.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            widths.neededWidth + leftPadding + rightPadding)

    TabWidths {
        id: widths
        bar: control
    }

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
