import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellora.UI

// The pane beside the course list: the course's title in its colour, the term shown (the running
// term first; "Show all terms" offers the older ones) with the term's menu, the grade calculation
// and "Show all grades" while the course has students, and the term's students performance grid
// and grading setup in tabs.
Item {
    id: pane

    required property CourseDetailViewModel detail
    readonly property CourseDetailTermViewModel term: pane.detail.selectedTerm
    readonly property CourseViewModel termCourse: pane.term !== null ? pane.term.course : null
    readonly property OptionsSettingsViewModel options: pane.detail.optionsSettings
    // The grid is given its term a step after the pane is made: its headers and first row made
    // with the pane's controls, all in one step, held the window some 20 ms.
    property bool gridDue: false
    // What the pane needs beside the list: its tabs' titles whole.
    implicitWidth: tabs.implicitWidth

    Timer {
        interval: 0
        running: true
        onTriggered: pane.gridDue = true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.narrowSpacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.narrowSpacing

            Text {
                objectName: "CourseDetailTitle"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                verticalAlignment: Text.AlignVCenter
                text: pane.detail.course.displayTitle
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Converters.textColorOnLight(pane.detail.course.color)
                font.pixelSize: Theme.tabItemHeaderFontSize
                font.weight: Font.DemiBold
            }
            // The list's buttons to the previous and next course lie here.
            Item {
                Layout.preferredWidth: 2 * Theme.whiteButtonSize
            }
        }

        // The term with its menu, and the grade settings at the row's end. Narrow spacing: on a
        // 1024-pixel window both just fit beside each other in English. Where they do not (German,
        // or with "Show all terms"), the grade settings go below the term: side by side the term
        // box gave up its width and showed "Laufend…" for the running course.
        GridLayout {
            id: termRow
            Layout.fillWidth: true
            // As wide as the pane: a layout is otherwise no wider than its items may grow.
            Layout.maximumWidth: Infinity
            columnSpacing: Theme.narrowSpacing
            rowSpacing: Theme.narrowSpacing
            columns: !gradeSettings.visible
                     || termSettings.wholeWidth + columnSpacing + gradeSettings.lineWidth <= width ? 2 : 1

            RowLayout {
                id: termSettings
                // The width the term's controls need to show the term whole.
                readonly property real wholeWidth: Math.max(termBox.Layout.minimumWidth, termBox.implicitWidth)
                                                   + (allTerms.visible ? allTerms.implicitWidth + spacing : 0)
                                                   + spacing + termMenu.implicitWidth
                // Its width, and the room it gives up, is the term box's; the grade settings stand
                // at the row's end.
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                spacing: Theme.narrowSpacing

                ComboBox {
                    id: termBox
                    objectName: "CourseDetailTerms"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    // Never narrower than the term it shows, so a larger text size widens it where
                    // the row has room; a fixed width cut "Laufender Kurs/Kl…".
                    Layout.maximumWidth: Math.max(260, implicitWidth)
                    Layout.preferredWidth: Math.max(260, implicitWidth)
                    model: pane.detail.loadedTermTitles
                    currentIndex: pane.detail.selectedTermIndex
                    font.pixelSize: Theme.fontSize
                    Accessible.name: Tr.text("DisplayedCourseTerm")
                    onActivated: index => pane.detail.selectedTermIndex = index
                }
                Button {
                    id: allTerms
                    objectName: "CourseDetailAllTerms"
                    visible: pane.detail.hasUnloadedTerms
                    text: Tr.text("ShowAllTerms")
                    font.pixelSize: Theme.fontSize
                    onClicked: pane.detail.loadAllTermsCommand.execute()
                }
                IconButton {
                    id: termMenu
                    objectName: "CourseDetailTermMenu"
                    white: true
                    glyph: Glyphs.moreIcon
                    text: Tr.text("More")
                    menuItems: pane.term !== null ? pane.term.menuItems : null
                }
            }
            // The grade settings, only beside students: a course without them has no grades. They
            // keep their width beside the term; the term gives up what the row lacks. Below the term
            // on a pane too narrow for them in one line ("Notenberechnung" with its box and "Alle
            // Noten anzeigen" ran past the window's edge), "Show all grades" goes below the
            // calculation, and on a narrower one the label goes above its box.
            GridLayout {
                id: gradeSettings
                // The calculation's label with its box, and all three in one line.
                readonly property real calculationWidth: calculationLabel.visible
                                                         ? calculationLabel.Layout.maximumWidth + columnSpacing + courseDetailGradeCalculation.implicitWidth
                                                         : 0
                readonly property real lineWidth: (calculationLabel.visible ? calculationWidth + columnSpacing : 0)
                                                  + showAllGrades.implicitWidth
                visible: pane.detail.hasStudents
                // Measured by the pane, which the row fills: a number of columns that followed the
                // row's own width changed in the row's layout pass, and the grid kept the columns
                // it was first laid out with.
                Layout.minimumWidth: Math.min(implicitWidth, pane.width)
                Layout.alignment: (termRow.columns === 2 ? Qt.AlignRight : Qt.AlignLeft) | Qt.AlignVCenter
                columnSpacing: Theme.narrowSpacing
                rowSpacing: Theme.narrowSpacing
                columns: lineWidth <= pane.width ? 3 : calculationWidth <= pane.width ? 2 : 1

                FieldLabel {
                    id: calculationLabel
                    objectName: "CourseDetailGradeCalculationLabel"
                    Layout.fillWidth: true
                    // Whole pixels: the layout rounds the label's width down, and at every text size
                    // but the normal one the last letter then lacked a fraction ("Notenberechnu…").
                    Layout.preferredWidth: Math.ceil(implicitWidth)
                    Layout.maximumWidth: Math.min(220, Math.ceil(implicitWidth))
                    visible: pane.options !== null
                    text: Tr.text("GradeCalculation")
                    elide: Text.ElideRight
                    field: courseDetailGradeCalculation
                }
                ComboBox {
                    id: courseDetailGradeCalculation
                    objectName: "CourseDetailGradeCalculation"
                    visible: pane.options !== null
                    model: pane.options !== null ? pane.options.gradeCalculationBehaviors : []
                    currentIndex: pane.options !== null ? pane.options.selectedGradeCalculationBehavior : -1
                    // Never wider than the pane: at the largest text size on the narrowest pane the
                    // chosen entry ends in an ellipsis rather than past the pane's edge.
                    Layout.maximumWidth: pane.width
                    font.pixelSize: Theme.fontSize
                    onActivated: index => pane.options.selectedGradeCalculationBehavior = index
                }
                Switch {
                    id: showAllGrades
                    objectName: "CourseDetailShowAllGrades"
                    Layout.columnSpan: gradeSettings.columns === 2 ? 2 : 1
                    text: Tr.text("SettingsShowAllGrades")
                    font.pixelSize: Theme.fontSize
                    checked: pane.detail.showAllGrades
                    onToggled: pane.detail.showAllGrades = checked
                }
            }
        }

        TabBar {
            id: tabs
            objectName: "CourseDetailTabs"
            Layout.fillWidth: true

            TabButton {
                objectName: "CourseDetailStudentsTab"
                text: Tr.text("StudentsPerformance")
                font.pixelSize: Theme.fontSize
            }
            TabButton {
                objectName: "CourseDetailGradingTreeTab"
                text: Tr.text("GradingTree")
                font.pixelSize: Theme.fontSize
            }
            TabButton {
                objectName: "CourseDetailGradingKeysTab"
                text: Tr.text("GradingKeys")
                font.pixelSize: Theme.fontSize
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            Item {
                id: studentsTab
                objectName: "CourseDetailStudents"
                readonly property StudentsPerformanceViewModel performance:
                    pane.term !== null ? pane.term.studentsPerformance : null

                StudentsPerformanceView {
                    anchors.fill: parent
                    visible: studentsTab.performance === null || studentsTab.performance.hasStudents
                    viewModel: pane.gridDue ? studentsTab.performance : null
                }
                // Made for a term without students only. The hint reads the pane's ids, reported
                // as unqualified access by qmllint of Qt 6.4.
                // qmllint disable unqualified
                Loader {
                    anchors.fill: parent
                    active: studentsTab.performance !== null && !studentsTab.performance.hasStudents
                    sourceComponent: EmptyControl {
                        objectName: "CourseDetailNoStudents"
                        verticalAlignment: Qt.AlignTop
                        header: Tr.text("HintBoxNoStudentsHeader")
                        command: pane.termCourse !== null ? pane.termCourse.addStudentCommand : null
                        glyph: Glyphs.addIcon
                    }
                }
                // qmllint enable unqualified
            }
            // The tabs behind the first are made when first shown. Their content reads the pane's
            // ids, which qmllint of Qt 6.4 reports as unqualified access.
            // qmllint disable unqualified
            TabContent {
                shown: tabs.currentIndex === 1
                sourceComponent: CourseDetailGradingTreeView {
                    objectName: "CourseDetailGradingTree"
                    // Read once its tab is first shown: a term never opened there needs no tree.
                    viewModel: tabs.currentIndex === 1 && pane.term !== null ? pane.term.gradingTree : null
                }
            }
            TabContent {
                shown: tabs.currentIndex === 2
                sourceComponent: GradingKeysView {
                    objectName: "CourseDetailGradingKeys"
                    viewModel: pane.termCourse !== null ? pane.termCourse.gradingKeys : null
                }
            }
            // qmllint enable unqualified
        }
    }
}
