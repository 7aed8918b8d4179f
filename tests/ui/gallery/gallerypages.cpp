#include "gallerypages.h"

#include "busyweek.h"
#include "coursedialogs.h"
#include "shelloverlays.h"

namespace vellora::gallery {

const std::vector<GalleryPage>& GalleryPages()
{
    static const std::vector<GalleryPage> pages{
        {QStringLiteral("controls"),
         QStringLiteral("qrc:/Vellora/Gallery/ControlsGallery.qml"),
         {1100, 900},
         {}},
        {QStringLiteral("busy-week"),
         QStringLiteral("qrc:/Vellora/Gallery/BusyWeekGallery.qml"),
         {1200, 820},
         [](QObject&) { return BusyWeekProperties(); }},
        {QStringLiteral("shell-overlays"),
         QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"),
         {1024, 700},
         [](QObject& owner) { return ShellOverlaysProperties(owner); }},
        {QStringLiteral("shell-dialog"),
         QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"),
         {1024, 700},
         [](QObject& owner) { return ShellDialogProperties(owner); }},
        {QStringLiteral("course-add"),
         QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"),
         {1024, 760},
         [](QObject& owner) { return AddCourseDialogProperties(owner); }},
        {QStringLiteral("course-edit"),
         QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"),
         {1024, 700},
         [](QObject& owner) { return EditCourseDialogProperties(owner); }},
        {QStringLiteral("course-delete"),
         QStringLiteral("qrc:/Vellora/Gallery/ShellGallery.qml"),
         {1024, 700},
         [](QObject& owner) { return DeleteCourseDialogProperties(owner); }},
    };
    return pages;
}

} // namespace vellora::gallery
