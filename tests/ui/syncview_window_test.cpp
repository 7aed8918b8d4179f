// The backup and sync page in a window over faked drives: the cards each state shows, the secret
// card after three taps, and what a running sync disables.

#include "qmlwarnings.h"
#include "waitfor.h"

#include "core/autosyncservice.h"
#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"
#include "platform/localfolderwrapper.h"
#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

#include "dialogservicestub.h"
#include "nullshellservices.h"
#include "syncfakes.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Registers the statically linked QML module that SyncView.qml belongs to; without it the page's
// types could not be resolved.
Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// A folder picker that hands the chosen folder once one is set.
class ChoosingFolderPicker final : public IFolderPickerService
{
public:
    // While this is empty, OpenFolder finishes with a null folder, which stands for a picker
    // closed without a choice. Once it holds a path, the next call wraps that path. Tests can
    // therefore switch the answer between two runs of the same command.
    QString chosen;
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> OpenFolder() override
    {
        if (chosen.isEmpty()) {
            co_return std::unique_ptr<IStorageFolderWrapper>();
        }
        co_return std::make_unique<LocalFolderWrapper>(chosen);
    }
};

// Answers each request at once with 2, so a command that asks something through it never waits for
// a user.
class NoDialogs final : public DialogServiceStub
{
public:
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 2; }
};

// SyncWorld supplies the settings, sync state and temporary directory used here. As a base class
// it is built before the members below and destroyed after them, so the services can refer to its
// parts for their whole life.
class SyncViewWindow : public ::testing::Test, protected SyncWorld
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocalizedStrings::SetLanguage(u"en"_s);
        // A sync password is the normal starting point: without one the page shows just the
        // password card. Show is left to the tests, which may change the settings first.
        settings.m_SyncPassword = u"secret"_s;
    }

    void Show()
    {
        // The order matters: the automatic sync takes a reference to the sync service, and the
        // view model takes references to both. The members are declared in the same order, so they
        // are destroyed in reverse, users before what they use.
        sync = std::make_unique<SyncService>(Services());
        autoSync = std::make_unique<AutoSyncService>(
            AutoSyncServices{settings, *sync, toasts, state, files, dialogs,
                             [] { return std::make_unique<ManualTimer>(); }, nullptr});
        viewModel = std::make_unique<SyncSettingsViewModel>(
            SyncSettingsServices{settings, state, *sync, files, *autoSync, encryption, contentDialogs,
                                 messages, dispatcher, navigation, folderPicker, launcher, storage,
                                 []() -> QCoro::Task<QString> { co_return QString(); },
                                 [] { return std::make_unique<ChangePasswordViewModel>(); },
                                 u"/home/teacher/Downloads/Vellora"_s, nullptr});
        view.engine()->addImportPath(u"qrc:/"_s);
        // Must come before setSource so that warnings from loading the page are collected too.
        warnings.attach(*view.engine());
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue(viewModel.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(700, 1400);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Settings/SyncView.qml"_s));
        // On failure this returns from Show alone; callers use ASSERT_NO_FATAL_FAILURE to stop as
        // well.
        ASSERT_EQ(view.status(), QQuickView::Ready) << warnings.text().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QQuickItem* Item(const QString& name) { return view.rootObject()->findChild<QQuickItem*>(name); }
    // isVisible is the effective state: an item inside a hidden parent counts as hidden. An item
    // that does not exist counts as not shown.
    bool Shows(const QString& name)
    {
        QQuickItem* item = Item(name);
        return item != nullptr && item->isVisible();
    }
    // Also the effective state, so a control in a disabled card reads as disabled. A missing item
    // gives false, just like a disabled one.
    bool Enabled(const QString& name)
    {
        QQuickItem* item = Item(name);
        return item != nullptr && item->isEnabled();
    }
    // The point is in the item's own coordinates and is mapped to the window, where the click is
    // sent.
    void Tap(QQuickItem* item, QPointF at)
    {
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    }

    EncryptionService encryption;
    NoDialogs contentDialogs;
    InlineDispatcher dispatcher;
    ChoosingFolderPicker folderPicker;
    NoLauncher launcher;
    FileStorageService storage;
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<AutoSyncService> autoSync;
    // Declared before the window, which is taken down first.
    std::unique_ptr<SyncSettingsViewModel> viewModel;
    QmlWarnings warnings;
    QQuickView view;
};

TEST_F(SyncViewWindow, TheThirdTapOnTheBackupCardShowsTheSecretCard)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    QQuickItem* card = Item(u"BackupCard"_s);
    ASSERT_NE(card, nullptr);
    // The header strip's empty right end: no control lies there.
    const QPointF background(card->width() - 30, 22);
    Tap(card, background);
    QTest::qWait(400);
    Tap(card, background);
    // Besides separating the taps, this gives the page time to react to the second one, so a card
    // that appeared a tap too early would be caught by the next check.
    QTest::qWait(400);
    EXPECT_FALSE(Shows(u"SecretFunctionsCard"_s));
    Tap(card, background);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(u"SecretFunctionsCard"_s); }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(SyncViewWindow, WithoutASyncPasswordOnlyThePasswordCardShows)
{
    // Undoes the password from SetUp, and does so before Show because the view model is created
    // there.
    settings.m_SyncPassword.clear();
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_TRUE(Shows(u"PasswordCard"_s));
    for (const QString& hidden : {u"BackupCard"_s, u"SyncCard"_s, u"SecretFunctionsCard"_s}) {
        EXPECT_FALSE(Shows(hidden)) << hidden.toStdString();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The sign-in check disables the sync card rather than hiding it, and its progress shows.
TEST_F(SyncViewWindow, TheSignInProgressShowsWhileASignInIsChecked)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_FALSE(Shows(u"SignInProgress"_s));
    // The sign-in stays open until FinishSignIn, which leaves the page in its checking state for
    // the checks between the two calls.
    vellora::test::WaitFor(state.StartSignIn(LoginCause::Sync));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(u"SignInProgress"_s); }, 2000));
    EXPECT_TRUE(Shows(u"SyncCard"_s));
    EXPECT_FALSE(Enabled(u"SyncCard"_s));
    state.FinishSignIn(LoginCause::Sync);
    // Both conditions are polled together, because the progress and the card may be updated at
    // different moments.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Shows(u"SignInProgress"_s) && Enabled(u"SyncCard"_s); }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(SyncViewWindow, ARunningSyncLocksTheProviderAndTheLogout)
{
    // Set before Show so that the page starts out signed in and offers the logout.
    settings.m_RefreshToken = u"refresh"_s;
    ASSERT_NO_FATAL_FAILURE(Show());
    // Asserted first because Enabled also returns false for a missing item; the later check on the
    // logout has to mean disabled.
    ASSERT_TRUE(Shows(u"Logout"_s));
    EXPECT_TRUE(Enabled(u"CloudProviders"_s));
    EXPECT_TRUE(Enabled(u"Logout"_s));
    vellora::test::WaitFor(state.StartSync());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Enabled(u"CloudProviders"_s); }, 2000));
    // Checked without a wait of its own: once the provider list is locked, the logout must be
    // locked too.
    EXPECT_FALSE(Enabled(u"Logout"_s));
    state.FinishSync();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Enabled(u"CloudProviders"_s) && Enabled(u"Logout"_s); }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(SyncViewWindow, OnlyWebDavShowsItsTwoCheckBoxes)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // WebDAV is kind 2 and comes last, so the boxes are first seen hidden for the other three and
    // then have to appear.
    for (int kind : {0, 1, 3, 2}) {
        SCOPED_TRACE(kind);
        const QVariantList kinds = viewModel->CloudProviderKinds();
        // The selection is a position in the list, not the kind itself, so the kind is translated
        // with indexOf.
        viewModel->SetSelectedCloudProviderIndex(static_cast<int>(kinds.indexOf(kind)));
        // A box that must stay hidden offers nothing to poll for, so the page gets a short fixed
        // time to update.
        QTest::qWait(20);
        EXPECT_EQ(Shows(u"IgnoreCertificateErrors"_s), kind == 2);
        EXPECT_EQ(Shows(u"DontSaveCredentials"_s), kind == 2);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(SyncViewWindow, OpenFolderShowsOnceAFolderIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_FALSE(Shows(u"OpenFolder"_s));
    // The picker has no folder set yet, so this run ends without a choice and the button has to
    // stay hidden.
    viewModel->ChangeAutomaticBackupFolderCommand()->execute();
    QTest::qWait(20);
    EXPECT_FALSE(Shows(u"OpenFolder"_s));
    folderPicker.chosen = dir.filePath(u"backups"_s);
    viewModel->ChangeAutomaticBackupFolderCommand()->execute();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(u"OpenFolder"_s); }, 2000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test
