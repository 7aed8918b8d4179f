import QtQuick
import QtTest
import Vellora.UI

TestCase {
    name: "Theme"

    function test_palette() {
        compare(Theme.pageBg, Qt.color("#f0ede8"))
        compare(Theme.shellBg, Qt.color("#3b3b3b"))
        compare(Theme.accentColor, Qt.color("#ff8c00"))
        compare(Theme.tabItemHeaderSelectedPipeFill.a, 0)
    }

    function test_translatedTextIsFixedWhenCreated() {
        compare(Tr.text("DisplayedCourseTerm"), "Term")
        compare(Tr.text("NoSuchKey"), "")
    }
}
