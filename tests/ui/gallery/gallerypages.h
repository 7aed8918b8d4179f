#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace vellora::gallery {

// One page of the gallery: rendered offscreen in English and German to
// <build>/gallery/<name>-<language>.png.
struct GalleryPage
{
    // File name stem of the pictures: lower case, digits and '-'.
    QString name;
    // The page's QML file in its module, e.g. "qrc:/Vellora/UI/Views/Home/HomeView.qml".
    QString url;
    QSize size{1024, 768};
    // The page's required properties (its view models filled with demo data). Objects it creates
    // are parented to the owner, which outlives the rendered page.
    std::function<QVariantMap(QObject& owner)> properties;
};

// Every page of the gallery; adding a page is one line in gallerypages.cpp.
const std::vector<GalleryPage>& GalleryPages();

} // namespace vellora::gallery
