#include "gallerypages.h"
#include "homedemo.h"
#include "qmlwarnings.h"

#include "localization/localizedstrings.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/students/studentimagestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickStyle>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_GalleryPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_CalendarPlugin)

namespace vellora::gallery {
namespace {

struct GalleryCase
{
    std::size_t page;
    QString language;
};

void PrintTo(const GalleryCase& c, std::ostream* out)
{
    *out << GalleryPages().at(c.page).name.toStdString() << '-' << c.language.toStdString();
}

std::vector<GalleryCase> AllCases()
{
    std::vector<GalleryCase> cases;
    for (std::size_t i = 0; i < GalleryPages().size(); ++i) {
        cases.push_back({i, QStringLiteral("en")});
        cases.push_back({i, QStringLiteral("de")});
    }
    return cases;
}

class Gallery : public testing::TestWithParam<GalleryCase>
{
protected:
    static void SetUpTestSuite() { QQuickStyle::setStyle(QStringLiteral("Vellora.Style")); }

    void TearDown() override
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

// Lets the scene graph and pending bindings settle (loaders, layouts, delayed polish).
void Settle(QQuickView& view)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        view.update();
    }
}

TEST_P(Gallery, RendersPageWithoutQmlWarnings)
{
    const GalleryPage& page = GalleryPages().at(GetParam().page);
    const QString& language = GetParam().language;
    LocalizedStrings::SetLanguage(language);
    QLocale::setDefault(language == u"de" ? QLocale(QLocale::German, QLocale::Germany)
                                          : QLocale(QLocale::English, QLocale::UnitedStates));

    test::QmlWarnings warnings;
    QObject owner;
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.engine()->addImageProvider(StudentImageStore::ProviderId(),
                                    new StudentImageProvider(GalleryImageStore()));
    warnings.attach(*view.engine());
    if (page.properties)
        view.setInitialProperties(page.properties(owner));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(page.size);
    view.setColor(Qt::white);
    view.setSource(QUrl(page.url));
    QStringList errors;
    for (const QQmlError& error : view.errors())
        errors << error.toString();
    ASSERT_EQ(view.status(), QQuickView::Ready) << errors.join(u'\n').toStdString();
    view.show();
    Settle(view);

    const QImage image = view.grabWindow();
    ASSERT_FALSE(image.isNull());
    const QDir dir(QStringLiteral(VELLORA_GALLERY_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    const QString file = dir.filePath(page.name + QLatin1Char('-') + language + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, Gallery, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<GalleryCase>& info) {
                             std::string name = GalleryPages().at(info.param.page).name.toStdString() + "_" +
                                                info.param.language.toStdString();
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace vellora::gallery
