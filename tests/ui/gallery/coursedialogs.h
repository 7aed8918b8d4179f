#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The course list in its page frame with one of the course dialogs over it, on the demo store:
// adding a course based on another, editing a course, and the delete question.
QVariantMap AddCourseDialogProperties(QObject& owner);
QVariantMap EditCourseDialogProperties(QObject& owner);
QVariantMap DeleteCourseDialogProperties(QObject& owner);

} // namespace vellora::gallery
