#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The course list in its page frame with one of the course dialogs over it, on the demo store:
// adding a course based on another, editing a course, and the delete question.
QVariantMap AddCourseDialogProperties(QObject& owner);
QVariantMap EditCourseDialogProperties(QObject& owner);
QVariantMap DeleteCourseDialogProperties(QObject& owner);
// The spreadsheet export of the largest demo course with some parts ticked, idle or running.
QVariantMap ExportCourseDialogProperties(QObject& owner, bool running);
// The course page of the demo course with the most students, on the tab of that index.
QVariantMap CoursePageProperties(QObject& owner, int tab);

} // namespace vellora::gallery
