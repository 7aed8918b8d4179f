#include "gallerypages.h"

#include "busyweek.h"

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
    };
    return pages;
}

} // namespace vellora::gallery
