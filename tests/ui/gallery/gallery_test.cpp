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
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_GalleryPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_CalendarPlugin)

namespace vellora::gallery {
namespace {

using namespace Qt::StringLiterals;

struct GalleryCase
{
    std::size_t page;
    QString language;
    // The text size the teacher chose (the setting's 1..4; 0 the normal one).
    int scaling = 0;
};

void PrintTo(const GalleryCase& c, std::ostream* out)
{
    *out << GalleryPages().at(c.page).name.toStdString() << '-' << c.language.toStdString() << " text size "
         << c.scaling;
}

std::vector<GalleryCase> CasesAt(int scaling)
{
    std::vector<GalleryCase> cases;
    for (std::size_t i = 0; i < GalleryPages().size(); ++i) {
        cases.push_back({i, QStringLiteral("en"), scaling});
        cases.push_back({i, QStringLiteral("de"), scaling});
    }
    return cases;
}

std::vector<GalleryCase> AllCases()
{
    return CasesAt(0);
}

std::string CaseName(const testing::TestParamInfo<GalleryCase>& info)
{
    std::string name =
        GalleryPages().at(info.param.page).name.toStdString() + "_" + info.param.language.toStdString();
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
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

// Shows the page in the view in the language, with its demo data made for the owner.
void Show(const GalleryPage& page, const QString& language, QObject& owner, QQuickView& view,
          test::QmlWarnings& warnings, int scaling = 0)
{
    LocalizedStrings::SetLanguage(language);
    QLocale::setDefault(language == u"de" ? QLocale(QLocale::German, QLocale::Germany)
                                          : QLocale(QLocale::English, QLocale::UnitedStates));
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.engine()->addImageProvider(StudentImageStore::ProviderId(),
                                    new StudentImageProvider(GalleryImageStore()));
    warnings.attach(*view.engine());
    if (scaling != 0) {
        // Set before the page is made, as at a start with that size chosen; the module's types are
        // known to the engine once something imports it.
        QQmlComponent sizing(view.engine());
        sizing.setData(QByteArrayLiteral("import Vellora.UI\nimport QtQml\nQtObject {}"), QUrl());
        std::unique_ptr<QObject> made(sizing.create());
        ASSERT_NE(made, nullptr) << sizing.errorString().toStdString();
        QObject* theme = view.engine()->singletonInstance<QObject*>(qmlTypeId("Vellora.UI", 1, 0, "Theme"));
        ASSERT_NE(theme, nullptr);
        theme->setProperty("uiScaling", scaling);
    }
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
}

TEST_P(Gallery, RendersPageWithoutQmlWarnings)
{
    const GalleryPage& page = GalleryPages().at(GetParam().page);
    const QString& language = GetParam().language;
    test::QmlWarnings warnings;
    QObject owner;
    QQuickView view;
    ASSERT_NO_FATAL_FAILURE(Show(page, language, owner, view, warnings));

    const QImage image = view.grabWindow();
    ASSERT_FALSE(image.isNull());
    const QDir dir(QStringLiteral(VELLORA_GALLERY_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    const QString file = dir.filePath(page.name + QLatin1Char('-') + language + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, Gallery, testing::ValuesIn(AllCases()), CaseName);

// Every page at the largest text size lays itself out without a warning: a layout whose column
// followed the dialog's width while a wider box widened the dialog gave up ("Polish loop detected")
// only there.
class GalleryAtTheLargestTextSize : public Gallery
{};

TEST_P(GalleryAtTheLargestTextSize, RendersPageWithoutQmlWarnings)
{
    const GalleryPage& page = GalleryPages().at(GetParam().page);
    test::QmlWarnings warnings;
    QObject owner;
    QQuickView view;
    ASSERT_NO_FATAL_FAILURE(Show(page, GetParam().language, owner, view, warnings, GetParam().scaling));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, GalleryAtTheLargestTextSize, testing::ValuesIn(CasesAt(4)), CaseName);

// The visible items of that name below the item, in tree order.
void FindVisible(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        FindVisible(child, name, found);
}

// A grade with a tendency ("1+", "2-", "6+") shows whole on its button, in the lesson's grade list
// and on its seating plan, in both languages: the buttons' padding left too little room for two
// characters, which the list showed as a blank and the plan as "…".
class GalleryGrades : public testing::Test
{
protected:
    static void SetUpTestSuite() { QQuickStyle::setStyle(QStringLiteral("Vellora.Style")); }

    void TearDown() override
    {
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

TEST_F(GalleryGrades, GradesWithATendencyShowWholeOnTheirButtons)
{
    const QStringList expected{u"1+"_s, u"2-"_s, u"6+"_s};
    for (const QString& page : {u"lesson-grading-tendency"_s, u"lesson-grading-tendency-plan"_s}) {
        for (const QString& language : {u"en"_s, u"de"_s}) {
            SCOPED_TRACE((page + u' ' + language).toStdString());
            const auto found = std::find_if(GalleryPages().begin(), GalleryPages().end(),
                                            [&](const GalleryPage& p) { return p.name == page; });
            ASSERT_NE(found, GalleryPages().end());
            test::QmlWarnings warnings;
            QObject owner;
            QQuickView view;
            ASSERT_NO_FATAL_FAILURE(Show(*found, language, owner, view, warnings));
            QList<QQuickItem*> buttons;
            FindVisible(view.rootObject(), u"StudentGradeButton"_s, buttons);
            QStringList shown;
            for (QQuickItem* button : buttons) {
                const QString text = button->property("text").toString();
                const auto* content = button->property("contentItem").value<QQuickItem*>();
                ASSERT_NE(content, nullptr);
                EXPECT_FALSE(content->property("truncated").toBool()) << text.toStdString();
                EXPECT_GE(content->width(), content->property("contentWidth").toReal()) << text.toStdString();
                shown << text;
            }
            shown.sort();
            EXPECT_EQ(shown, expected);
            EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
        }
    }
}

// The dialog that adds a contact adds nothing without its name, and its label says so; the dialog
// that edits one may leave the name empty and only names the field.
TEST_F(GalleryGrades, TheNameOfANewContactIsMarkedRequired)
{
    const struct
    {
        QString page;
        QString language;
        QString label;
    } cases[] = {
        {u"students-pane-add-contact"_s, u"en"_s, u"Name (required)"_s},
        {u"students-pane-add-contact"_s, u"de"_s, u"Name (erforderlich)"_s},
        {u"students-pane-edit-contact"_s, u"en"_s, u"Name"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.page + u' ' + c.language).toStdString());
        const auto found = std::find_if(GalleryPages().begin(), GalleryPages().end(),
                                        [&](const GalleryPage& p) { return p.name == c.page; });
        ASSERT_NE(found, GalleryPages().end());
        test::QmlWarnings warnings;
        QObject owner;
        QQuickView view;
        ASSERT_NO_FATAL_FAILURE(Show(*found, c.language, owner, view, warnings));
        QList<QQuickItem*> labels;
        FindVisible(view.rootObject(), u"ContactInfoNameLabel"_s, labels);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first()->property("text").toString(), c.label);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
    }
}

} // namespace
} // namespace vellora::gallery
