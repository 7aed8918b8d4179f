#include "viewmodels/shell/navigationbar.h"
#include "viewmodels/shell/navigationpane.h"

#include "fakedispatcher.h"
#include "fakesettings.h"
#include "mainfakes.h"
#include "shellfakes.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The bar over a page stack whose pages are fakes; the bar follows a navigation when the test says so.
class NavigationBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pages.viewModelOf = [this](const QString& key) -> QObject* {
            return key == u"Views.CourseView"_s ? &course : nullptr;
        };
    }

    void Open(const QString& key)
    {
        Await(pages.InternalNavigate(key));
        bar->FollowNavigation();
    }

    FakePage course{u"Math"_s};
    PageStack pages;
    QueuedDispatcher dispatcher;
    Messenger messenger;
    std::unique_ptr<NavigationBar> bar = std::make_unique<NavigationBar>(pages, dispatcher, messenger);
};

// The bar's menu button may still show the entries of the page left behind while the views read
// the new menu: the old entries stay until the event loop runs again.
TEST_F(NavigationBarTest, KeepsTheOldMenuUntilTheEventLoopRuns)
{
    Open(u"Views.CourseView"_s);
    ASSERT_EQ(bar->MenuItems().size(), 2);
    const QPointer<QObject> oldEntry = bar->MenuItems().first();
    Open(u"Views.HomeView"_s);
    EXPECT_TRUE(bar->MenuItems().isEmpty());
    EXPECT_FALSE(oldEntry.isNull()) << "freed while a view may still read it";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldEntry.isNull()) << "kept after the event loop ran";
}

TEST_F(NavigationBarTest, TakesThePagesPictureOnlyOnceTheRefreshRuns)
{
    Open(u"Views.CourseView"_s);
    EXPECT_EQ(bar->Image(), QVariant(u"picture of Math"_s));
    course.m_title = u"Physics"_s;
    QSignalSpy image(bar.get(), &NavigationBar::imageChanged);
    QSignalSpy changed(bar.get(), &NavigationBar::changed);
    bar->UpdateTitles();
    EXPECT_EQ(image.size(), 0) << "posted, not run in the caller's call";
    EXPECT_EQ(bar->Image(), QVariant(u"picture of Math"_s));
    dispatcher.RunAll();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(image.size(), 1);
    EXPECT_EQ(bar->Image(), QVariant(u"picture of Physics"_s));
    EXPECT_EQ(bar->Title(), u"Physics"_s);
}

// The next and previous arrows: the page gets the message at once, the bar's texts follow at once
// and its picture once the GUI thread runs the refresh.
TEST_F(NavigationBarTest, StepsThroughTheItemsOfThePage)
{
    Open(u"Views.CourseView"_s);
    QObject recipient;
    messenger.Register<NextItemMessage>(&recipient,
                                        [this](const NextItemMessage&) { course.m_title = u"Next"_s; });
    messenger.Register<PreviousItemMessage>(
        &recipient, [this](const PreviousItemMessage&) { course.m_title = u"Previous"_s; });
    struct Case
    {
        Command* command;
        QString title;
    };
    for (const Case& c :
         {Case{bar->NextItemCommand(), u"Next"_s}, Case{bar->PreviousItemCommand(), u"Previous"_s}}) {
        QSignalSpy changed(bar.get(), &NavigationBar::changed);
        c.command->execute();
        EXPECT_EQ(changed.size(), 1) << c.title.toStdString();
        EXPECT_EQ(bar->Title(), c.title);
        dispatcher.RunAll();
        EXPECT_EQ(changed.size(), 2) << c.title.toStdString();
        EXPECT_EQ(bar->Image(), QVariant(u"picture of "_s + c.title));
    }
}

TEST_F(NavigationBarTest, ARefreshPostedBeforeTheBarWentDoesNothing)
{
    Open(u"Views.CourseView"_s);
    bar->UpdateTitles();
    bar.reset();
    dispatcher.RunAll();
}

// A fresh pane over a page stack; the settings hold whether it is pinned.
class NavigationPaneTest : public ::testing::Test
{
protected:
    FakeSettings settings;
    FakeOutside outside;
    PageStack pages;
    Messenger messenger;
    NavigationPane pane{pages, settings, outside, messenger};
};

TEST_F(NavigationPaneTest, ClosesOnlyAnOpenFloatingPaneOnNavigation)
{
    struct Case
    {
        bool pinned;
        bool open;
        bool openAfter;
    };
    for (const Case c : {Case{false, true, false}, Case{false, false, false}, Case{true, true, true},
                         Case{true, false, false}}) {
        settings.m_IsNavigationPanePinned = c.pinned;
        pane.SetIsOpen(c.open);
        QSignalSpy open(&pane, &NavigationPane::isOpenChanged);
        QSignalSpy overlay(&pane, &NavigationPane::isPinnedChanged);
        pane.FollowNavigation();
        EXPECT_EQ(pane.IsOpen(), c.openAfter) << "pinned " << c.pinned << ", open " << c.open;
        EXPECT_EQ(open.size(), c.open != c.openAfter ? 1 : 0) << "pinned " << c.pinned << ", open " << c.open;
        EXPECT_EQ(overlay.size(), 1) << "the overlay button is read again";
    }
}

} // namespace
} // namespace vellora::test
