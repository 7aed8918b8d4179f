/*
 * Opens made-up pages in the program's window and checks what the navigation bar shows for them:
 * back button, title, subtitle, avatar, overflow menu and colours. Each test calls StartUp first,
 * then registers a page factory under a new key, navigates to it through the navigation service
 * and settles before it looks up QML items by name. Page content lives in plain fields of the view
 * model, set by the factory before the page is handed over. Two of the tests also require that no
 * QML warning was raised.
 */
#include "app/composition/compositionroot.h"
#include "app/mainwindow.h"
#include "app/mainwindowgeometry.h"
#include "app/pageregistry.h"
#include "app/serviceprovider.h"
#include "platform/localfilewrapper.h"

#include "app/dialogservice.h"
#include "contracts/ibackupservice.h"
#include "contracts/icommandservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/isyncstate.h"
#include "contracts/itoastservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "contracts/navigationeventargs.h"
#include "core/dataservice.h"
#include "core/syncstate.h"
#include "fakehttpserver.h"
#include "localization/localizedstrings.h"
#include "programwindow.h"
#include "qmlwarnings.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "waitfor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {

// A page with what the navigation bar shows and, when given, a menu.
class BarPage final : public QObject, public IPage, public INavigationViewModel, public IHasMenuItems
{
    Q_OBJECT
public:
    QString title = u"Page"_s;
    QString subtitle;
    QString initials;
    // One menu item is made for each header; an empty list stands for a page without a menu.
    QStringList menu;

    QCoro::Task<void> Init(QVariant) override { co_return; }
    QCoro::Task<void> Reinit() override { co_return; }
    QString Title() const override { return title; }
    QString Subtitle() const override { return subtitle; }
    // Not empty by default, so a test that wants a page without a colour has to clear it.
    QString color = u"#1F6F8B"_s;
    QString Color() const override { return color; }
    QString Initials() const override { return initials; }
    // Builds new items at every call and passes the caller's owner on to them. The items have no
    // command, as the tests look just at their headers and number.
    QList<MenuItemViewModel*> GetMenuItems(QObject* owner) override
    {
        QList<MenuItemViewModel*> items;
        for (const QString& header : menu) {
            items << new MenuItemViewModel(header, nullptr, QVariant(), owner);
        }
        return items;
    }
};

namespace {

// An empty field means that the page does not offer that part, and the bar is expected to hide it.
struct BarCase
{
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    QString subtitle;
    QString initials;
    QStringList menu;
};

// Serves the parameterised test and the plain ones alike. GetParam() has a value just in the
// TEST_P; the others pass their content to Open() or register pages themselves.
class NavigationBarOfAPage : public ProgramWindow, public ::testing::WithParamInterface<BarCase>
{
protected:
    // Opens a page of the given content above the home page.
    void Open(const BarCase& content)
    {
        // The counter gives each page its own key, Views.Test1, Views.Test2 and so on, so one test
        // can stack several pages. The factory copies the content, since callers pass temporaries.
        const QString key = u"Views.Test"_s + QString::number(++m_pages);
        provider.GetRequiredService<PageRegistry>().Register(
            key, PageDefinition{key, QUrl(u"qrc:/Vellora/ShellTest/shellqml/TestPage.qml"_s), [content] {
                                    auto* page = new BarPage;
                                    page->subtitle = content.subtitle;
                                    page->initials = content.initials;
                                    page->menu = content.menu;
                                    return page;
                                }});
        test::WaitFor(provider.GetRequiredService<INavigationService>().InternalNavigate(key));
        Settle();
    }

    // The item is used without a null check, so ask just for names that the window holds at that
    // moment.
    QString TextOf(const QString& name) { return Item(name)->property("text").toString(); }

private:
    int m_pages = 0;
};

TEST_P(NavigationBarOfAPage, ShowsWhatThePageOffers)
{
    StartUp({1000, 700});
    // With nothing opened above the home page there is nowhere to go back to and no menu to offer.
    EXPECT_FALSE(Shown(u"BackButton"_s));
    EXPECT_FALSE(Shown(u"MoreButton"_s));

    const BarCase& content = GetParam();
    Open(content);
    EXPECT_TRUE(Shown(u"BackButton"_s));
    EXPECT_EQ(TextOf(u"NavigationBarTitle"_s), u"Page"_s);
    // Visible exactly when there is text: the single letter "x" is enough, an empty string hides
    // the item.
    EXPECT_EQ(Shown(u"NavigationBarSubtitle"_s), !content.subtitle.isEmpty());
    EXPECT_EQ(Shown(u"Avatar"_s), !content.initials.isEmpty());
    EXPECT_EQ(Shown(u"MoreButton"_s), !content.menu.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationBarOfAPage,
                         ::testing::Values(BarCase{"TitleAlone", {}, {}, {}},
                                           BarCase{"OneLetterSubtitle", u"x"_s, {}, {}},
                                           BarCase{"Avatar", u"Class 7b"_s, u"AB"_s, {}},
                                           BarCase{"Menu", {}, {}, {u"Print"_s}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page that is no navigation page at all, and one that names no colour.
class PlainPage final : public QObject, public IPage
{
public:
    // Reinit is not overridden, so the interface's own version applies. Without
    // INavigationViewModel the bar has no title or colour to ask this page for.
    QCoro::Task<void> Init(QVariant) override { co_return; }
};

// The bar of a page that gives it no colour is the shell's, its buttons readable on it: an empty
// colour drew a black bar with black buttons.
TEST_F(NavigationBarOfAPage, TakesTheShellsColourFromAPageThatGivesNone)
{
    StartUp({1000, 700});
    const std::vector<std::pair<const char*, std::function<QObject*()>>> pages{
        {"NoNavigationContract", [] { return new PlainPage; }},
        {"NoColour",
         [] {
             auto* page = new BarPage;
             page->color.clear();
             return page;
         }},
    };
    // The names keep the keys apart from each other and from the numbered ones that Open() makes.
    for (const auto& [name, factory] : pages) {
        const QString key = u"Views.Test"_s + QString::fromLatin1(name);
        provider.GetRequiredService<PageRegistry>().Register(
            key, PageDefinition{key, QUrl(u"qrc:/Vellora/ShellTest/shellqml/TestPage.qml"_s), factory});
        test::WaitFor(provider.GetRequiredService<INavigationService>().InternalNavigate(key));
        Settle();
        QQuickItem* bar = Item(u"NavigationBar"_s);
        // Stops here if the bar is missing, as the next lines read its properties through the
        // pointer.
        ASSERT_NE(bar, nullptr);
        // Both kinds of page must give the same dark grey with white on it, whether the colour is
        // empty or there is no contract to read it from.
        EXPECT_EQ(bar->property("color").value<QColor>(), QColor(0x3B, 0x3B, 0x3B)) << name;
        EXPECT_EQ(bar->property("foreground").value<QColor>(), QColor(Qt::white)) << name;
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(NavigationBarOfAPage, KeepsOneOverflowMenuWithTheLatestPagesItems)
{
    StartUp({1000, 700});
    Open({"First", {}, {}, {u"Print"_s}});
    // The menu must hold the two items of this page, not three together with "Print" from the page
    // below.
    Open({"Second", {}, {}, {u"Export"_s, u"Delete"_s}});
    ASSERT_TRUE(Shown(u"MoreButton"_s));
    const QList<QObject*> items = Main().MenuItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.front()->property("header").toString(), u"Export"_s);

    // A page without items hides the button although the pages below it have some.
    Open({"NoMenu", {}, {}, {}});
    EXPECT_FALSE(Shown(u"MoreButton"_s));
    // Back on the second page its menu has to return, so hiding the button must not be final.
    test::WaitFor(provider.GetRequiredService<INavigationService>().GoBack());
    Settle();
    EXPECT_TRUE(Shown(u"MoreButton"_s));
}

} // namespace

} // namespace vellora

#include "navigationbarwindow_test.moc"
