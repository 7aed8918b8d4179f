#include "gallerypages.h"

namespace vellora::gallery {

const std::vector<GalleryPage>& GalleryPages()
{
    static const std::vector<GalleryPage> pages{
        {QStringLiteral("controls"),
         QStringLiteral("qrc:/Vellora/Gallery/ControlsGallery.qml"),
         {1100, 900},
         {}},
    };
    return pages;
}

} // namespace vellora::gallery
