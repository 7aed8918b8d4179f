#pragma once

#include "app/composition/compositionroot.h"
#include "app/dialogservice.h"
#include "app/mainwindow.h"
#include "app/serviceprovider.h"
#include "common/datetime.h"

#include "contracts/iencryptionservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/dataservice.h"
#include "localization/icultureservice.h"
#include "localization/localizedstrings.h"
#include "qmlwarnings.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace vellora {

inline QQuickItem* Find(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = Find(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Lets layouts, loaders and the scene graph settle after a change.
inline void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// The real window of the program with the real services, in a scratch home of its own: a fresh
// settings store and a new database with the demo data.
class ProgramWindow : public ::testing::Test
{
protected:
    // The program's controls style, set once before any QML loads.
    static void SetUpTestSuite()
    {
        static const bool styled = [] {
            QQuickStyle::setStyle(QStringLiteral("Vellora.Style"));
            return true;
        }();
        Q_UNUSED(styled);
    }

    ProgramWindow()
    {
        m_oldHome = qgetenv("VELLORA_HOME");
        qputenv("VELLORA_HOME", QFile::encodeName(home.path()));
        CompositionRoot::Init(provider);
        engine.addImportPath(QStringLiteral("qrc:/"));
        // As the program does: the student photos of the home page's lists.
        engine.addImageProvider(StudentImageStore::ProviderId(),
                                new StudentImageProvider(provider.GetRequiredService<StudentImageStore>()));
        warnings.attach(engine);
    }

    ~ProgramWindow() override
    {
        window.reset();
        // Pages and view models the window handed to deleteLater go while the services they
        // unregister from are still there, not in the next test's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The waits of those pages end on their going, in calls posted to the event loop; left in
        // the queue, they and the coroutines waiting stayed in memory to the test program's end.
        QCoreApplication::sendPostedEvents();
        // A read a page started (a student's photo) ends while its store is still there: closing
        // waits behind it, where its result would otherwise resume in the next test's event loop on
        // a store already gone.
        test::WaitFor(provider.GetRequiredService<DataService>().CloseConnection());
        qputenv("VELLORA_HOME", m_oldHome);
        DateTime::SetClock({});
        LocalizedStrings::SetLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The program's clock runs on from Wednesday noon of this week, before the program starts: the
    // demo school's lessons move into the current week, and early in a week none has begun yet.
    static void StartMidWeek()
    {
        const QDate today = QDate::currentDate();
        const QDateTime wednesdayNoon(today.addDays(3 - today.dayOfWeek()), QTime(12, 0));
        const qint64 ahead = QDateTime::currentDateTime().msecsTo(wednesdayNoon);
        DateTime::SetClock(
            [ahead] { return DateTime::FromQDateTime(QDateTime::currentDateTimeUtc().addMSecs(ahead)); });
    }

    IVelloraSettingsService& Settings() { return provider.GetRequiredService<IVelloraSettingsService>(); }
    // The language ("en", "de") as the teacher's choice leaves it: the texts and the stored setting.
    void UseLanguage(const QString& language)
    {
        provider.GetRequiredService<ICultureService>().SetLanguage(language);
        Settings().SetLanguage(language);
    }
    MainViewModel& Main() { return provider.GetRequiredService<MainViewModel>(); }

    void Load()
    {
        window.emplace(provider, engine);
        ASSERT_TRUE(window->Load(QUrl(QStringLiteral("qrc:/Vellora/App/Main.qml"))));
    }

    void StartUp(QSize size)
    {
        Load();
        window->Window()->resize(size);
        window->Window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Window()));
        test::WaitFor(window->StartUp());
        ASSERT_TRUE(window->IsMainViewShown()) << window->Startup().ErrorText().toStdString();
        Settle();
    }

    void Resize(QSize size)
    {
        window->Window()->resize(size);
        Settle();
    }

    QQuickItem* Item(const QString& name) { return Find(window->Window()->contentItem(), name); }

    // The first visible item below `root` (the whole window when none) that `wanted` accepts.
    QQuickItem* FindIf(const std::function<bool(QQuickItem*)>& wanted, QQuickItem* root = nullptr)
    {
        QQuickItem* item = root != nullptr ? root : window->Window()->contentItem();
        if (!item->isVisible()) {
            return nullptr;
        }
        if (wanted(item)) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = FindIf(wanted, child)) {
                return found;
            }
        }
        return nullptr;
    }

    // Starts the program with the floating pane opened as a keyboard user opens it: Tab onto its
    // button and Space.
    void StartWithThePaneOpenedByKeys()
    {
        StartUp({1000, 700});
        ASSERT_FALSE(Settings().IsNavigationPanePinned());
        QQuickItem* paneButton = Named(QStringLiteral("ShowHideOverlayButton"));
        ASSERT_NE(paneButton, nullptr);
        paneButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window->Window(), Qt::Key_Space);
        Settle();
        ASSERT_TRUE(Main().IsPaneOpen());
    }

    // The first visible item named `name` below `root` (the whole window when none).
    QQuickItem* Named(const QString& name, QQuickItem* root = nullptr)
    {
        return FindIf([&](QQuickItem* item) { return item->objectName() == name; }, root);
    }
    // The nearest item of the name around `item`: within it, else within its parent, and so on up.
    QQuickItem* NamedAround(const QString& name, QQuickItem* item)
    {
        QQuickItem* found = nullptr;
        for (QQuickItem* around = item; around != nullptr && found == nullptr;
             around = around->parentItem()) {
            found = Named(name, around);
        }
        return found;
    }
    // The first visible item that `wanted` accepts, waited for up to `timeout` ms; null when none came.
    QQuickItem* WaitFor(const std::function<bool(QQuickItem*)>& wanted, QQuickItem* root = nullptr,
                        int timeout = 5000)
    {
        QQuickItem* found = nullptr;
        return QTest::qWaitFor([&] { return (found = FindIf(wanted, root)) != nullptr; }, timeout) ? found
                                                                                                   : nullptr;
    }
    QQuickItem* WaitForNamed(const QString& name, QQuickItem* root = nullptr)
    {
        return WaitFor([&](QQuickItem* item) { return item->objectName() == name; }, root);
    }
    // The first visible item of the Qt Quick type (e.g. "QQuickMenuItem") showing the text.
    QQuickItem* WithText(const QString& text, const char* type)
    {
        return FindIf([&](QQuickItem* item) {
            return item->inherits(type) && item->property("text").toString() == text;
        });
    }
    QQuickItem* WaitForText(const QString& text, const char* type, int timeout = 5000)
    {
        return WaitFor(
            [&](QQuickItem* item) {
                return item->inherits(type) && item->property("text").toString() == text;
            },
            nullptr, timeout);
    }
    // Clicks the entry of the open menu.
    void PickMenuEntry(const QString& text) { Click(WaitForText(text, "QQuickMenuItem")); }
    // Scrolls the page so that the item shows.
    void ScrollTo(QQuickItem* item)
    {
        for (QQuickItem* parent = item->parentItem(); parent != nullptr; parent = parent->parentItem()) {
            if (parent->inherits("QQuickFlickable")) {
                auto* content = parent->property("contentItem").value<QQuickItem*>();
                const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
                parent->setProperty("contentY", std::max<qreal>(0, y - 20));
                Settle();
                return;
            }
        }
    }
    // A left click at `at` in the item (its centre when none); then the window settles.
    void Click(QQuickItem* item, QPointF at = QPointF(-1, -1))
    {
        ASSERT_NE(item, nullptr);
        // A change just made (a tab enabled, a dialog opened) lays the window out anew at its next
        // polish, which a loaded machine may not have reached yet: pressed before it, the click
        // lands where the item is no more once the press has moved the layout on.
        ASSERT_TRUE(QQuickTest::qWaitForPolish(window->Window(), 30000));
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(window->Window(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
        Settle();
    }
    // A menu button whose menu is not its own (a list's or a grid's one menu) keeps its tooltip
    // away while that menu is open for it, also when the pointer comes back to the button over the
    // open menu; once Escape closed the menu it shows again. `away` lies where neither the menu
    // nor a tooltip of its own is.
    void ExpectTooltipAwayWhileMenuOpen(QQuickItem* button, QObject* menu, QPoint away)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(menu, nullptr);
        const QQmlProperty tip(button, QStringLiteral("ToolTip.visible"), qmlContext(button));
        ASSERT_TRUE(tip.isValid());
        const QPoint onButton =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        const auto pointTo = [this](QPoint where) {
            QTest::mouseMove(window->Window(), where);
            QTest::qWait(100);
        };

        // From away first: a pointer left on the button's place by a run before enters nothing.
        pointTo(away);
        pointTo(onButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip.read().toBool(); }, 3000));
        Click(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 2000));
        EXPECT_FALSE(tip.read().toBool()) << "the tooltip stands beside the open menu";
        pointTo(away);
        pointTo(onButton);
        QTest::qWait(800);
        EXPECT_TRUE(menu->property("visible").toBool());
        EXPECT_FALSE(tip.read().toBool()) << "the tooltip came back beside the open menu";

        QTest::keyClick(window->Window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 2000));
        pointTo(away);
        pointTo(onButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tip.read().toBool(); }, 3000))
            << "no tooltip after the menu";
    }
    // Types the text into the focused field, key by key.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
    }
    void OpenPane()
    {
        if (!Main().IsPaneOpen()) {
            Click(Named(QStringLiteral("ShowHideOverlayButton")));
        }
    }
    // An entry of the navigation pane, by its text.
    void OpenFromPane(const QString& text)
    {
        OpenPane();
        Click(FindIf([&](QQuickItem* item) {
            return item->objectName() == QStringLiteral("PaneButton") &&
                   item->property("text").toString() == text;
        }));
    }
    // Whether the page of the key is shown within five seconds.
    bool WaitForPage(const QString& key)
    {
        return QTest::qWaitFor(
            [&] { return provider.GetRequiredService<INavigationService>().IsCurrentPage(key); }, 5000);
    }
    bool WaitForNoDialog(int timeout = 30000)
    {
        return QTest::qWaitFor([&] { return OpenDialogs() == 0; }, timeout);
    }

    // A picture of the window for the gallery.
    void SavePicture(const QString& name)
    {
        const QImage image = window->Window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QDir dir(QStringLiteral(VELLORA_GALLERY_DIR));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(image.save(dir.filePath(name))) << name.toStdString();
    }

    // The program protected by the start-up password "secret".
    void Protect()
    {
        // A settings file of the current layout: an older one loses its start-up password.
        Settings().SetSettingsVersion(7);
        Settings().SetProtectStartup(true);
        Settings().SetLoginPassword2(
            provider.GetRequiredService<IEncryptionService>().GetHash(QStringLiteral("secret")));
    }
    int OpenDialogs() { return provider.GetRequiredService<IContentDialogService>().OpenDialogCount(); }
    // Whether `count` dialogs are open within five seconds; the window settles either way.
    bool WaitForDialogs(int count)
    {
        const bool reached = QTest::qWaitFor([&] { return OpenDialogs() == count; }, 5000);
        Settle();
        return reached;
    }
    DataService& Data() { return provider.GetRequiredService<DataService>(); }
    DialogService& Dialogs()
    {
        return dynamic_cast<DialogService&>(provider.GetRequiredService<IContentDialogService>());
    }
    // Types into the prompt's password box and presses Enter.
    void EnterPassword(const QString& password)
    {
        QQuickItem* box = Item(QStringLiteral("unlockPassword"));
        ASSERT_NE(box, nullptr);
        box->forceActiveFocus();
        QTest::keySequence(window->Window(), QKeySequence::SelectAll);
        for (const QChar c : password) {
            QTest::keyClick(window->Window(), c.toLatin1());
        }
        QTest::keyClick(window->Window(), Qt::Key_Return);
    }
    // A course of the demo school with at least two students, and its first lesson that takes place.
    bool FindCourseWithALesson(std::optional<Course>& course, std::optional<Appointment>& lesson)
    {
        for (const Course& candidate : Data().GetCourses(false, false)) {
            const QList<Appointment> taking = Data().GetAppointments(candidate, true);
            if (!course.has_value() && !taking.isEmpty() && Data().GetStudents(candidate.id).size() >= 2) {
                course = candidate;
                lesson = taking.front();
            }
        }
        return course.has_value();
    }

    bool Shown(const QString& name)
    {
        QQuickItem* item = Item(name);
        return item != nullptr && item->isVisible();
    }

    QTemporaryDir home;
    ServiceProvider provider;
    QQmlEngine engine;
    test::QmlWarnings warnings;
    std::optional<MainWindow> window;

private:
    QByteArray m_oldHome;
};

} // namespace vellora
