#pragma once

#include "common/datetime.h"
#include "models/appointment.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/student.h"

#include <QVariant>

#include <optional>
#include <vector>

namespace vellora {

// The messages that cross pages through the Messenger. Each is a plain value made by its sender.

// The navigation pane was pinned or unpinned.
struct PinStateChangedMessage
{};

// Native text boxes must give up the keyboard before an overlay opens.
struct DeactivateNativeTextBoxesMessage
{};

// The navigation bar's next and previous buttons.
struct NextItemMessage
{};
struct PreviousItemMessage
{};

// The navigation bar's context button was pressed; the anchor is the pressed control.
struct ShowSwitchContextUiMessage
{
    QVariant Anchor;
};

// The page in front changed what the navigation bar shows of it, such as a photo that arrived after
// the page opened.
struct NavigationBarChangedMessage
{};

struct AddStudentStartedMessage
{};

struct CourseChangedMessage
{
    vellora::Course Course;
};

// A course page is about to open.
struct NavigatedToCourseMessage
{};

// Sent when a dialog opens (true) and after one closes (whether another is still open).
struct DialogsVisibleMessage
{
    bool IsVisible = false;
};

// The seating plan editor saved. Making a message records the time, which the attendance and
// grades views compare with the time they built their plan.
struct SeatingPlanUpdatedMessage
{
    SeatingPlanUpdatedMessage();
    // The local time of the last message made in this run; empty before the first.
    static std::optional<DateTime> SeatingPlanUpdate();
};

// A grade of a lesson changed.
struct StudentGradeChangedMessage
{
    enum Kinds
    {
        StudentsAdded = 0,
        GradeDeleted = 1,
        GradeChanged = 2,
    };

    StudentGradeChangedMessage(GradingCriteria criteria, std::vector<Student> students,
                               std::optional<vellora::Appointment> appointment, int kind);
    StudentGradeChangedMessage(GradingCriteria criteria, Student student,
                               std::optional<vellora::Appointment> appointment, int kind);

    vellora::GradingCriteria Criteria;
    std::vector<Student> Students;
    std::optional<vellora::Appointment> Appointment;
    int Kind = 0;
};

} // namespace vellora
