#pragma once

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// A course list in its page frame, an add-course dialog, a delete question over it and a toast.
QVariantMap ShellOverlaysProperties(QObject& owner);
// The same page with the add-course dialog alone, its text box filled in.
QVariantMap ShellDialogProperties(QObject& owner);

} // namespace vellora::gallery
