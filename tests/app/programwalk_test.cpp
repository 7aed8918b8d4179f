// The program as a teacher meets it, in the real window with the real services over the demo
// school: every entry of the pane, every menu and submenu of the pages it reaches, every dialog
// those open, and the schedule paged twenty weeks forward and back in each mode; in a wide and a
// small window, in the language of the system the test runs under (CTest runs the program twice,
// under LANG=C.UTF-8 and de_DE.UTF-8). Fails on any QML warning, on a navigation bar without a
// title or with its menu button drawn in the bar's own colour, on a menu that leaves the window or
// cuts an entry, and on a dialog that shows nothing but its title and buttons.
#include "programwindow.h"

#include "app/dialogservice.h"
#include "contracts/inavigationservice.h"
#include "localization/icultureservice.h"
#include "localization/resources.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"

#include <QColor>
#include <QJSValue>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

class ProgramWalk : public ProgramWindow, public ::testing::WithParamInterface<QSize>
{
protected:
    ProgramWalk()
    {
        // As the program starts: the system's language, kept when it is German or English.
        const QString system = QLocale::system().name().section(u'_', 0, 0);
        provider.GetRequiredService<ICultureService>().SetLanguage(system);
        if (system == u"de"_s || system == u"en"_s) {
            Settings().SetLanguage(system);
        }
        m_language = system == u"de"_s ? u"de"_s : u"en"_s;
        // A floating pane, so that every page is reached through the bar's menu button.
        Settings().SetIsNavigationPanePinned(false);
    }

    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    // Lets the window settle for a short while (menus, dialogs, a page change).
    static void Pump(int ms = 60)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Every visible item under the root (the window's content) that `wanted` accepts.
    void Collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted, QList<QQuickItem*>& found)
    {
        if (!item->isVisible()) {
            return;
        }
        if (wanted(item)) {
            found << item;
        }
        for (QQuickItem* child : item->childItems()) {
            Collect(child, wanted, found);
        }
    }
    QList<QQuickItem*> All(const std::function<bool(QQuickItem*)>& wanted)
    {
        QList<QQuickItem*> found;
        Collect(window->Window()->contentItem(), wanted, found);
        return found;
    }
    QQuickItem* Visible(const QString& name)
    {
        const QList<QQuickItem*> found = All([&](QQuickItem* item) { return item->objectName() == name; });
        return found.isEmpty() ? nullptr : found.front();
    }
    void Click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, center.toPoint());
        Pump();
    }

    std::string Where() const { return m_where.join(u" > "_s).toStdString(); }

    // The bar over the page: a title, a colour of its own and the pane's menu button in a colour
    // that reads on it.
    void CheckBar()
    {
        QQuickItem* title = Visible(u"NavigationBarTitle"_s);
        ASSERT_NE(title, nullptr) << Where();
        EXPECT_FALSE(title->property("text").toString().isEmpty()) << "a bar without title: " << Where();
        // A page that reads its course on a worker colours the bar once the course is read.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Main().NavBarColor().isEmpty(); }, 5000))
            << "a bar without colour: " << Where();
        QQuickItem* paneButton = Visible(u"ShowHideOverlayButton"_s);
        ASSERT_NE(paneButton, nullptr) << "no menu button: " << Where();
        QQuickItem* bar = paneButton->parentItem();
        while (bar != nullptr && !bar->property("foreground").isValid()) {
            bar = bar->parentItem();
        }
        ASSERT_NE(bar, nullptr);
        EXPECT_NE(bar->property("foreground").value<QColor>(), bar->property("color").value<QColor>())
            << "the menu button is drawn in the bar's colour: " << Where();
    }

    // The dialog on top shows content of its own, then goes with Escape, as the teacher cancels.
    void CheckAndCloseDialogs()
    {
        for (int guard = 0; OpenDialogs() > 0 && guard < 5; ++guard) {
            Pump(100);
            QList<QQuickItem*> dialogs =
                All([](QQuickItem* item) { return item->property("dialog").isValid() && item->isEnabled(); });
            ASSERT_FALSE(dialogs.isEmpty()) << Where();
            QQuickItem* top = dialogs.last();
            const auto shows = [&](const QString& name) {
                QList<QQuickItem*> parts;
                Collect(
                    top, [&](QQuickItem* item) { return item->objectName() == name; }, parts);
                return std::any_of(parts.begin(), parts.end(), [](QQuickItem* part) {
                    const QQuickItem* loaded = part->property("item").value<QQuickItem*>();
                    return loaded != nullptr ? loaded->implicitHeight() > 0 || loaded->height() > 0
                                             : part->height() > 0;
                });
            };
            EXPECT_TRUE(shows(u"DialogContent"_s) || shows(u"DialogBuiltInContent"_s) ||
                        shows(u"DialogDescription"_s))
                << "an empty dialog: " << Where() << " > "
                << Dialogs().TopDialog()->property("title").toString().toStdString();
            const QString title = Dialogs().TopDialog()->property("title").toString();
            if (!m_dialogsSeen.contains(title)) {
                // Each dialog once in the gallery, as it shows over the page in the program.
                QString name = title.isEmpty() ? u"untitled"_s : title;
                name.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s);
                SavePicture(u"program-dialog-%1-%2-%3x%4.png"_s.arg(name, m_language)
                                .arg(GetParam().width())
                                .arg(GetParam().height()));
            }
            m_dialogsSeen << title;
            QTest::keyClick(window->Window(), Qt::Key_Escape);
            Pump(100);
        }
        ASSERT_EQ(OpenDialogs(), 0) << "a dialog does not close with Escape: " << Where();
    }

    // Back on the page under walk, with nothing open above it.
    void BackTo(const QString& pageKey)
    {
        CheckAndCloseDialogs();
        if (!Navigation().IsCurrentPage(pageKey)) {
            CheckBar();
            test::WaitFor(Navigation().NavigateTo(pageKey));
            Pump(200);
        }
    }

    // Entries are a list; a button without them holds null.
    static bool IsSet(const QVariant& value)
    {
        if (value.metaType() == QMetaType::fromType<QJSValue>()) {
            return value.value<QJSValue>().isArray();
        }
        return value.metaType() == QMetaType::fromType<QVariantList>() ||
               value.metaType() == QMetaType::fromType<QList<QObject*>>();
    }
    // A button that opens a menu: the bar's and the schedule's more buttons, a button given menu
    // entries, and the add button of a page that offers an add menu.
    static bool OpensMenu(QQuickItem* button)
    {
        if (button->objectName() == u"MoreButton"_s || button->objectName() == u"ScheduleMenuButton"_s) {
            return true;
        }
        if (IsSet(button->property("menuItems"))) {
            return true;
        }
        for (QQuickItem* up = button->parentItem(); up != nullptr; up = up->parentItem()) {
            if (up->property("addMenuItems").isValid()) {
                return IsSet(up->property("addMenuItems"));
            }
        }
        return false;
    }

    // The menu the button has made; an icon button makes its menu at its first opening.
    static QObject* MenuOf(QQuickItem* button)
    {
        if (QObject* made = button->property("menu").value<QObject*>()) {
            return made;
        }
        for (QObject* child : button->children()) {
            if (child->inherits("QQuickMenu")) {
                return child;
            }
        }
        return nullptr;
    }

    // The open menu lies inside the window, is as wide as its widest entry and scrolls when it is
    // higher than its room.
    void CheckMenu(QObject* menu)
    {
        const auto* popup = menu->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(popup, nullptr);
        const QRectF inScene(popup->mapToScene(QPointF(0, 0)), QSizeF(popup->width(), popup->height()));
        const QRectF windowRect(QPointF(0, 0), window->Window()->size());
        EXPECT_TRUE(windowRect.adjusted(-1, -1, 1, 1).contains(inScene))
            << "a menu outside the window: " << Where();
        if (popup->property("contentHeight").toReal() > popup->height() + 1) {
            EXPECT_TRUE(popup->property("interactive").toBool()) << "a menu that cannot scroll: " << Where();
        }
        const int count = menu->property("count").toInt();
        const qreal room = menu->property("availableWidth").toReal();
        for (int i = 0; i < count; ++i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            if (entry != nullptr && !entry->inherits("QQuickMenuSeparator")) {
                EXPECT_LE(entry->implicitWidth(), room + 1)
                    << "a cut entry \"" << entry->property("text").toString().toStdString()
                    << "\": " << Where();
            }
        }
    }

    // Opens the menu of the button, then the submenus of the path.
    QObject* OpenMenu(const std::function<QQuickItem*()>& button, const QList<int>& path)
    {
        // A list that finishes loading under the click rebuilds its rows, and the button goes with
        // its row: then the new row's button is taken.
        QPointer<QQuickItem> opener = button();
        if (opener == nullptr) {
            return nullptr;
        }
        Click(opener);
        if (opener == nullptr) {
            opener = button();
            if (opener == nullptr) {
                return nullptr;
            }
            Click(opener);
            if (opener == nullptr) {
                return nullptr;
            }
        }
        QPointer<QObject> menu = MenuOf(opener);
        if (menu == nullptr ||
            !QTest::qWaitFor([&] { return menu != nullptr && menu->property("opened").toBool(); }, 2000)) {
            return nullptr;
        }
        for (const int index : path) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
            QPointer<QObject> sub = entry != nullptr ? entry->property("subMenu").value<QObject*>() : nullptr;
            if (sub == nullptr) {
                return nullptr;
            }
            Click(entry);
            if (!QTest::qWaitFor([&] { return sub != nullptr && sub->property("opened").toBool(); }, 2000)) {
                ADD_FAILURE() << "a submenu does not open: " << Where();
                return nullptr;
            }
            menu = sub;
        }
        return menu;
    }

    // Every entry of the menu and its submenus, one after another, each from a freshly opened
    // menu: a dialog it opens is checked and cancelled, a page it opens is left again.
    void WalkMenu(const std::function<QQuickItem*()>& button, const QString& pageKey, QList<int> path = {})
    {
        QQuickItem* opener = button();
        // The bar's and the schedule's more buttons and an add button of an add menu must open
        // one; other buttons given entries may run a command of their own instead.
        const bool expected =
            opener != nullptr && OpensMenu(opener) &&
            (opener->objectName() == u"MoreButton"_s || opener->objectName() == u"ScheduleMenuButton"_s ||
             opener->objectName() == u"AddButton"_s);
        QObject* menu = OpenMenu(button, path);
        if (menu == nullptr && !expected) {
            // An add button that runs its command: the dialog it opens is checked.
            BackTo(pageKey);
            return;
        }
        ASSERT_NE(menu, nullptr) << "a menu does not open: " << Where();
        CheckMenu(menu);
        const int count = menu->property("count").toInt();
        EXPECT_GT(count, 0) << "an empty menu: " << Where();
        for (int i = 0; i < count; ++i) {
            if (menu == nullptr || !menu->property("opened").toBool()) {
                menu = OpenMenu(button, path);
                if (menu == nullptr) {
                    return; // the entry before took the button away (a hidden course's tile)
                }
            }
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            if (entry == nullptr || entry->inherits("QQuickMenuSeparator")) {
                continue;
            }
            const QString text = entry->property("text").toString();
            EXPECT_NE(text, u"-"_s) << "a separator drawn as an entry: " << Where();
            if (!entry->isEnabled() || Leaves(text)) {
                continue;
            }
            m_where << text;
            if (entry->property("subMenu").value<QObject*>() != nullptr) {
                QList<int> deeper = path;
                deeper << i;
                QTest::keyClick(window->Window(), Qt::Key_Escape);
                Pump();
                CloseMenus();
                WalkMenu(button, pageKey, deeper);
                menu = nullptr;
            } else {
                Click(entry);
                Pump(150);
                CloseMenus();
                BackTo(pageKey);
                menu = nullptr;
            }
            m_where.removeLast();
        }
        CloseMenus();
    }

    void CloseMenus()
    {
        for (QObject* menu : window->Window()->contentItem()->findChildren<QObject*>()) {
            if (menu->inherits("QQuickMenu") && menu->property("opened").toBool()) {
                QMetaObject::invokeMethod(menu, "close");
            }
        }
        Pump();
    }

    // Entries that hand the teacher over to another program or a file picker of the system.
    static bool Leaves(const QString& text)
    {
        static const QStringList outside{Resources::SendMailToCourse()};
        return outside.contains(text);
    }

    // A button with a menu, made or still to be made at its first opening (a button given entries,
    // an add button, which makes its add menu at the first click or runs its command).
    static bool IsMenuButton(QQuickItem* item)
    {
        if (!item->isEnabled() || !item->inherits("QQuickAbstractButton")) {
            return false;
        }
        if (item->objectName() == u"AddButton"_s) {
            return true;
        }
        return (MenuOf(item) != nullptr || IsSet(item->property("menuItems"))) && OpensMenu(item);
    }

    // The buttons of the page that open a menu, the first of each kind (one course tile, one
    // agenda entry stand for all).
    QList<std::function<QQuickItem*()>> MenuButtons()
    {
        QList<std::function<QQuickItem*()>> buttons;
        QSet<QString> kinds;
        const auto kindOf = [](QQuickItem* item) {
            QString kind = item->objectName();
            for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
                kind += u'/' + QString::fromLatin1(up->metaObject()->className()).section(u'_', 0, 0);
            }
            return kind;
        };
        const QList<QQuickItem*> found = All([](QQuickItem* item) { return IsMenuButton(item); });
        for (QQuickItem* item : found) {
            const QString kind = kindOf(item);
            if (kinds.contains(kind)) {
                continue;
            }
            kinds.insert(kind);
            buttons << [this, kind, kindOf]() -> QQuickItem* {
                const QList<QQuickItem*> again = All([&](QQuickItem* candidate) {
                    return IsMenuButton(candidate) && kindOf(candidate) == kind;
                });
                return again.isEmpty() ? nullptr : again.front();
            };
        }
        return buttons;
    }

    void WalkPage(const QString& pageKey)
    {
        Pump(300);
        CheckBar();
        SavePicture(u"program-%1-%2-%3x%4.png"_s.arg(pageKey.section(u'.', 1), m_language)
                        .arg(GetParam().width())
                        .arg(GetParam().height()));
        for (const auto& button : MenuButtons()) {
            QQuickItem* opener = button();
            ASSERT_NE(opener, nullptr)
                << "a menu button went away on " << pageKey.toStdString() << " after " << m_lastWalked;
            m_where << (opener->objectName().isEmpty() ? u"menu"_s : opener->objectName());
            WalkMenu(button, pageKey);
            m_lastWalked = Where();
            m_where.removeLast();
            BackTo(pageKey);
        }
    }

    QString m_language;
    QStringList m_where;
    std::string m_lastWalked;
    QStringList m_dialogsSeen;
};

TEST_P(ProgramWalk, OpensEveryPaneEntryMenuAndDialog)
{
    StartUp(GetParam());
    // A course that a menu entry hides stays listed (at half opacity), so that the course page,
    // walked after the home page's tiles hid one course and its own rows another, still shows a
    // course with its pane and menus.
    Settings().SetHideCourses(false);
    Click(Visible(u"ShowHideOverlayButton"_s));
    const QList<QQuickItem*> paneEntries =
        All([](QQuickItem* item) { return item->objectName() == u"PaneButton"_s; });
    ASSERT_GE(paneEntries.size(), 5);

    QStringList openedPages;
    for (int index = 0; index < paneEntries.size(); ++index) {
        if (!Main().IsPaneOpen()) {
            Click(Visible(u"ShowHideOverlayButton"_s));
        }
        QList<QQuickItem*> now = All([](QQuickItem* item) { return item->objectName() == u"PaneButton"_s; });
        ASSERT_GT(now.size(), index);
        QQuickItem* entry = now.at(index);
        const QString text = entry->property("text").toString();
        m_where = QStringList{text};
        if (!entry->isEnabled()) {
            // A page the program does not have yet: its entry does nothing, visibly.
            continue;
        }
        Click(entry);
        Pump(300);
        if (OpenDialogs() > 0) {
            // The pane's dialogs; the schedule's holiday offer, answered yes: its options follow.
            const bool holidays =
                Dialogs().TopDialog()->property("title").toString() == Resources::Holidays();
            if (holidays) {
                Click(Visible(u"PrimaryButton"_s));
                Pump(300);
                ASSERT_EQ(OpenDialogs(), 1) << "no options after the holiday offer";
            }
            CheckAndCloseDialogs();
        }
        if (Main().IsPaneOpen()) {
            Click(Visible(u"DismissPanel"_s));
        }
        for (const QString& pageKey :
             {u"Views.HomeView"_s, u"Views.ScheduleView"_s, u"Views.NewCoursesPage"_s,
              u"Views.NewStudentsPage"_s, u"Views.SettingsView"_s}) {
            if (Navigation().IsCurrentPage(pageKey) && !openedPages.contains(pageKey)) {
                openedPages << pageKey;
                WalkPage(pageKey);
            }
        }
    }
    EXPECT_EQ(openedPages.size(), 5) << openedPages.join(u", "_s).toStdString();
    EXPECT_FALSE(m_dialogsSeen.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Paging builds and drops the week's items many times over; delegates must never read a freed one.
TEST_P(ProgramWalk, PagesTheScheduleTwentyWeeksForwardAndBackInEachMode)
{
    StartUp(GetParam());
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    Pump(300);
    CheckAndCloseDialogs();
    auto& schedule = provider.GetRequiredService<ScheduleViewModel>();
    for (CalendarModeViewModel* mode : schedule.CalendarModes()) {
        schedule.SetSelectedCalendarMode(mode);
        Pump(150);
        const DateTime start = schedule.CurrentDate();
        for (const char* button : {"NextButton", "PreviousButton"}) {
            for (int step = 0; step < 20; ++step) {
                Click(Visible(QString::fromLatin1(button)));
            }
        }
        EXPECT_EQ(schedule.CurrentDate(), start) << mode->property("displayTitle").toString().toStdString();
        CheckBar();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramWalk, ::testing::Values(QSize(1280, 800), QSize(1024, 700)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
} // namespace vellora
