#pragma once

#include <QString>
#include <QUrl>

namespace vellora {

// A QML file of the UI module by its path in the module ("Views/Courses/CourseView.qml"). Pages and
// dialog contents are found this one way.
inline QUrl UiFile(const QString& path)
{
    return QUrl(QStringLiteral("qrc:/Vellora/UI/") + path);
}

} // namespace vellora
