#include "app/dialogcontrolfactory.h"
#include "app/dialogservice.h"
#include "app/navigationservice.h"
#include "app/pageregistry.h"
#include "app/qmlpagehost.h"
#include "platform/applicationinfoservice.h"

#include "qmlwarnings.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/shell/toastlistmodel.h"
#include "waitfor.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_ShellTestPlugin)

using namespace Qt::StringLiterals;

namespace vellora {

// A page view model that counts its returns to the top.
class CountingPage final : public QObject, public IPage
{
    Q_OBJECT
public:
    int reinits = 0;
    QCoro::Task<void> Init(QVariant) override { co_return; }
    QCoro::Task<void> Reinit() override
    {
        ++reinits;
        co_return;
    }
};

namespace {

// The items of the visual tree with the name; delegates are not QObject children of the root.
void FindItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (item->objectName() == name) {
        found << item;
    }
    for (QQuickItem* child : item->childItems()) {
        FindItems(child, name, found);
    }
}

QList<QQuickItem*> FindItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    FindItems(root, name, found);
    return found;
}

QCoro::Task<void> Keep(QCoro::Task<int> task, std::optional<int>& result)
{
    result = co_await std::move(task);
}

class ShellWindow : public ::testing::Test
{
protected:
    ShellWindow()
    {
        view.engine()->addImportPath(u"qrc:/"_s);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        warnings.attach(*view.engine());
        view.setInitialProperties({{u"dialogService"_s, QVariant::fromValue<QObject*>(&dialogs)},
                                   {u"toasts"_s, QVariant::fromValue(&toasts)}});
        view.setSource(QUrl(u"qrc:/Vellora/ShellTest/shellqml/ShellTestWindow.qml"_s));
        view.resize(900, 600);
        view.show();
        dialogs.attachHost();
        auto* hostItem = view.rootObject()->findChild<QQuickItem*>(u"NavigationHost"_s);
        host.emplace(*view.engine(), *hostItem);
        navigation.SetHost(&*host);
        for (const QString& name : {u"HomeView"_s, u"CourseView"_s}) {
            pages.Register(
                u"Views."_s + name,
                PageDefinition{name, QUrl(u"qrc:/Vellora/ShellTest/shellqml/TestPage.qml"_s), [this, name] {
                                   auto* page = new CountingPage;
                                   page->setObjectName(name);
                                   if (name == u"HomeView"_s) {
                                       home = page;
                                   }
                                   return page;
                               }});
        }
        messenger.Register<DialogsVisibleMessage>(
            &recipient, [this](const DialogsVisibleMessage& m) { visible << m.IsVisible; });
    }

    test::QmlWarnings warnings;
    QObject recipient;
    QList<bool> visible;
    Messenger messenger;
    DialogControlFactory templates{[](const QString&) { return QUrl(); }};
    DialogService dialogs{templates, messenger};
    ToastListModel toasts;
    PageRegistry pages;
    ApplicationInfoService applicationInfo;
    NavigationService navigation{pages, messenger, applicationInfo};
    QQuickView view;
    std::optional<QmlPageHost> host;
    CountingPage* home = nullptr;
};

TEST_F(ShellWindow, NavigatesTwoPagesAndBack)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    test::WaitFor(navigation.InternalNavigate(u"Views.HomeView"_s));
    test::WaitFor(navigation.InternalNavigate(u"Views.CourseView"_s, 7));
    ASSERT_EQ(host->Count(), 2);
    // The page below is neither reachable nor shown: a button of it that the pointer rested on
    // would otherwise keep its tooltip over the page on top.
    EXPECT_FALSE(host->Page(0)->isEnabled());
    EXPECT_FALSE(host->Page(0)->isVisible());
    EXPECT_TRUE(host->Page(1)->isEnabled());
    EXPECT_TRUE(host->Page(1)->isVisible());
    EXPECT_EQ(host->Page(1)->property("title").toString(), u"CourseView"_s);
    EXPECT_EQ(host->Page(1)->width(), 900);

    test::WaitFor(navigation.GoBack());
    ASSERT_EQ(host->Count(), 1);
    EXPECT_TRUE(host->Page(0)->isEnabled());
    EXPECT_TRUE(host->Page(0)->isVisible());
    EXPECT_EQ(home->reinits, 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A page whose view is kept shows the same view on its next visit, out of the window meanwhile and
// as it was pushed (not left disabled from under the page that covered it); a page of its own and a
// kept page's source with another view model get views of their own.
TEST_F(ShellWindow, ShowsAKeptViewAgainOnTheNextVisit)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CountingPage shared;
    shared.setObjectName(u"Shared"_s);
    CountingPage other;
    other.setObjectName(u"Other"_s);
    CountingPage* shown = &shared;
    const QUrl source(u"qrc:/Vellora/ShellTest/shellqml/TestPage.qml"_s);
    pages.Register(u"Views.SettingsView"_s,
                   PageDefinition{u"SettingsView"_s, source, [&shown] { return shown; }, false, true});

    test::WaitFor(navigation.NavigateTo(u"Views.SettingsView"_s));
    ASSERT_EQ(host->Count(), 1);
    const QPointer<QQuickItem> kept = host->Page(0);
    test::WaitFor(navigation.InternalNavigate(u"Views.CourseView"_s, 7));
    EXPECT_FALSE(kept->isEnabled());
    test::WaitFor(navigation.NavigateTo(u"Views.HomeView"_s));
    const QPointer<QQuickItem> home = host->Page(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parentItem(), nullptr);

    test::WaitFor(navigation.NavigateTo(u"Views.SettingsView"_s));
    ASSERT_EQ(host->Count(), 1);
    EXPECT_EQ(host->Page(0), kept.data());
    EXPECT_TRUE(kept->isEnabled());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(kept->size(), QSizeF(900, host->Page(0)->parentItem()->height()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(home.isNull());

    shown = &other;
    test::WaitFor(navigation.NavigateTo(u"Views.SettingsView"_s));
    ASSERT_EQ(host->Count(), 1);
    EXPECT_NE(host->Page(0), kept.data());
    EXPECT_EQ(host->Page(0)->property("title").toString(), u"Other"_s);
    EXPECT_EQ(kept->parentItem(), nullptr);
    // The views go before their view models do.
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A page that chooses its layout by its size is complete at the host's size, so it never builds the
// layout of an empty page first (the student page built the portrait list on a wide window).
TEST_F(ShellWindow, CompletesAPageAtTheHostsSize)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    test::WaitFor(navigation.InternalNavigate(u"Views.HomeView"_s));
    ASSERT_EQ(host->Count(), 1);
    const QSizeF completed = host->Page(0)->property("completedSize").toSizeF();
    EXPECT_EQ(completed.width(), 900);
    EXPECT_GT(completed.height(), 0);
    EXPECT_EQ(completed, host->Page(0)->size());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(ShellWindow, AnswersTwoStackedDialogsWithTheKeyboard)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    toasts.Add(u"Backup"_s, u"The backup was saved."_s, ToastDuration::Long, {});
    std::optional<int> first;
    std::optional<int> second;
    auto firstTask = Keep(dialogs.ShowConfirmationDialog(u"Delete the course?"_s, u"All lessons go too."_s,
                                                         u"Delete"_s, u"Cancel"_s),
                          first);
    auto secondTask =
        Keep(dialogs.ShowConfirmationDialog(u"Really?"_s, QString(), u"Yes"_s, u"No"_s), second);
    QTest::qWait(50);

    // The toast stays clear of the dialog's buttons.
    const QList<QQuickItem*> toastItems = FindItems(view.rootObject(), u"Toast"_s);
    ASSERT_EQ(toastItems.size(), 1);
    const QQuickItem* toast = toastItems.first();
    const QRectF toastRect = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
    const QList<QQuickItem*> buttons = FindItems(view.rootObject(), u"PrimaryButton"_s);
    ASSERT_EQ(buttons.size(), 2);
    for (const QQuickItem* button : buttons) {
        EXPECT_FALSE(
            toastRect.intersects(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))));
    }

    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.has_value(); }, 2000));
    EXPECT_EQ(*second, 1);
    EXPECT_FALSE(first.has_value());

    QTest::qWait(50);
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 2000));
    EXPECT_EQ(*first, 2);
    EXPECT_EQ(visible, (QList<bool>{true, true, true, false}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A question longer than the dialog is wide wraps in its description, which scrolls up and down
// only: it took the width of the question on one line and showed a sideways scroll bar across the
// question's last line.
TEST_F(ShellWindow, ALongQuestionWrapsWithoutASidewaysScrollBar)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    std::optional<int> answer;
    auto task = Keep(dialogs.ShowConfirmationDialog(
                         u"Holidays"_s,
                         u"Should the program enter the school holidays of your state by itself? You can "
                         u"change this at any time in the options."_s,
                         u"Yes"_s, u"No"_s),
                     answer);
    QTest::qWait(50);
    const QList<QQuickItem*> descriptions = FindItems(view.rootObject(), u"DialogDescription"_s);
    ASSERT_EQ(descriptions.size(), 1);
    const QQuickItem* description = descriptions.first();
    EXPECT_LE(description->property("contentWidth").toReal(), description->width() + 0.5)
        << "the question scrolls sideways";
    EXPECT_GE(description->height() + 0.5, description->property("contentHeight").toReal());
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A toast is as high as what it says: a title alone or a text alone is one line, not one line
// and an empty one below it ("Backup has been created" came with no text).
TEST_F(ShellWindow, AToastIsAsHighAsItsLines)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    toasts.Add(u"Backup has been created"_s, QString(), ToastDuration::Long, {});
    toasts.Add(QString(), u"Backup has been created"_s, ToastDuration::Long, {});
    toasts.Add(u"Backup"_s, u"The backup was saved."_s, ToastDuration::Long, {});
    QTest::qWait(50);

    const QList<QQuickItem*> items = FindItems(view.rootObject(), u"Toast"_s);
    ASSERT_EQ(items.size(), 3);
    std::map<QString, double> heights;
    for (const QQuickItem* toast : items) {
        const QString title = toast->property("title").toString();
        const QString message = toast->property("message").toString();
        heights[title.isEmpty()     ? u"text alone"_s
                : message.isEmpty() ? u"title alone"_s
                                    : u"both"_s] = toast->height();
    }
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_EQ(heights[u"title alone"_s], heights[u"text alone"_s]);
    EXPECT_LT(heights[u"title alone"_s], heights[u"both"_s]);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora

#include "shellwindow_test.moc"
