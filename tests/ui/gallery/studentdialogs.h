#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The students picker and the import preview over a store with the demo data.
QVariantMap StudentsPickerProperties(QObject& owner);
QVariantMap ImportStudentsProperties(QObject& owner);
// The page of the demo student with the most noted lessons, on the tab given (0 to 3), and the page
// that edits that student.
QVariantMap StudentPageProperties(QObject& owner, int tab);
QVariantMap EditStudentProperties(QObject& owner);

} // namespace vellora::gallery
