#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The students picker and the import preview over a store with the demo data.
QVariantMap StudentsPickerProperties(QObject& owner);
QVariantMap ImportStudentsProperties(QObject& owner);

} // namespace vellora::gallery
