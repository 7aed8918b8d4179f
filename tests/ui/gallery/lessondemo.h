#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The lesson page over the demo school: its largest course at a lesson near "now", with a few
// students marked, as a list or on a seating plan, or for a cancelled lesson; or its lesson plan
// tab with a topic and a description.
enum class LessonShot
{
    List,
    Plan,
    Canceled,
    Planning,
    // The grading tab with a test given to most students, some graded, as a list or on the plan.
    Grading,
    GradingPlan,
    // The same with grades that carry a tendency ("1+", "2-").
    GradingTendency,
    GradingTendencyPlan,
    // The OneNote tab of a teacher not signed in to OneNote.
    OneNote,
    // The same signed in, no page linked to the lesson yet.
    OneNoteSignedIn,
};
QVariantMap LessonPageProperties(QObject& owner, LessonShot shot);

// The same page under one of its dialogs: a student's attendance, a student's remark, the legend.
enum class LessonDialog
{
    Attendance,
    Remark,
    Legend,
    // The grading tab's choice of more students to grade.
    StudentsToGrade,
    // The OneNote tab's choice of a page: a notebook, a group of sections opened, a section and
    // one of its pages chosen.
    OneNotePage,
};
QVariantMap LessonDialogProperties(QObject& owner, LessonDialog dialog);

} // namespace vellora::gallery
