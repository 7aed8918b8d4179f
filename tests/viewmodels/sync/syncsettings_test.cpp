/*
 * Checks how the sync settings page reacts to its setters and commands, and when the
 * change-password dialog may be confirmed. SetUp seeds a sync password and an account, a test
 * changes what it needs, and Make builds the real services and the page on top of them. Results
 * are read from the settings, the page's texts and the recorded messages. The page's dialogs are
 * answered by AnsweringDialogs, which fills in the content but presses no button, so the number it
 * returns decides what the page does with the entries.
 */
#include "viewmodels/sync/changepasswordviewmodel.h"
#include "viewmodels/sync/syncsettingsviewmodel.h"

#include "common/stringextensions.h"
#include "core/autosyncservice.h"
#include "core/syncservice.h"
#include "core/syncstate.h"
#include "localization/localizedstrings.h"
#include "platform/await.h"
#include "platform/encryptionservice.h"
#include "platform/filestorageservice.h"

#include "contracts/ifolderpickerservice.h"
#include "contracts/ilauncherservice.h"

#include "dialogservicestub.h"
#include "nullshellservices.h"
#include "syncfakes.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

using test::Await;

// Dialogs that answer with `result`, after letting the test fill the change-password dialog.
class AnsweringDialogs final : public test::DialogServiceStub
{
public:
    // 1 accepts the dialog and 2 cancels it; the password test goes through both.
    int result = 2;
    std::function<void(QObject*)> fill;
    QStringList templates;
    // The content is filled before the answer is given, so the page finds the entries in its view
    // model once the dialog has returned. The primary command is not run here.
    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        templates << request.Template;
        if (fill) {
            fill(request.DataContext.data());
        }
        co_return result;
    }
};

class SyncSettingsTest : public ::testing::Test, protected test::SyncWorld
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        LocalizedStrings::SetLanguage(u"en"_s);
        settings.m_SyncPassword = u"secret"_s;
        // With this token the page counts as signed in from the start, which
        // OtherSignInsLeaveThePageAsItIs asserts first.
        settings.m_RefreshToken = u"refresh"_s;
        // The braces look like a placeholder on purpose; UserNameShowsBracesUnchanged needs them.
        settings.m_CloudUserName = u"t{0}@example.org"_s;
    }

    // Each object takes the one built before it, so the order is fixed. Seeds that the page should
    // already see when it is built have to be changed before this call.
    SyncSettingsViewModel& Make()
    {
        sync = std::make_unique<SyncService>(Services());
        autoSync = std::make_unique<AutoSyncService>(
            AutoSyncServices{settings, *sync, toasts, state, files, dialogs,
                             [] { return std::make_unique<test::ManualTimer>(); }, nullptr});
        viewModel = std::make_unique<SyncSettingsViewModel>(
            SyncSettingsServices{settings, state, *sync, files, *autoSync, encryption, contentDialogs,
                                 messages, dispatcher, navigation, folderPicker, launcher, storage,
                                 [this]() -> QCoro::Task<QString> {
                                     // Read when the repair runs, not when the page is built. As
                                     // this is a coroutine, the error is kept in its task and
                                     // comes out where the page awaits it.
                                     if (repairFails) {
                                         throw Error(u"disk full"_s);
                                     }
                                     co_return u"Nothing to repair."_s;
                                 },
                                 [] { return std::make_unique<ChangePasswordViewModel>(); },
                                 u"/home/teacher/Downloads/Vellora"_s, nullptr});
        return *viewModel;
    }

    EncryptionService encryption;
    AnsweringDialogs contentDialogs;
    test::InlineDispatcher dispatcher;
    test::NoFolderPicker folderPicker;
    test::NoLauncher launcher;
    FileStorageService storage;
    bool repairFails = false;
    // Destroyed in reverse order, so the page goes before the two services it was given.
    std::unique_ptr<SyncService> sync;
    std::unique_ptr<AutoSyncService> autoSync;
    std::unique_ptr<SyncSettingsViewModel> viewModel;
};

TEST_F(SyncSettingsTest, WithoutASyncPasswordOnlyThePasswordCanBeSet)
{
    settings.m_SyncPassword.clear();
    SyncSettingsViewModel& page = Make();
    EXPECT_FALSE(page.IsPasswordEntered());
    EXPECT_FALSE(page.CanShowSyncUI());
    EXPECT_EQ(page.PasswordButtonText(), u"Enter password to encrypt and decrypt the data"_s);
    EXPECT_TRUE(page.ChangeSyncPasswordCommand()->canExecute());
    // These commands need the password for the data they handle. The one that sets it must stay
    // usable, or the page could not be brought out of this state.
    for (Command* command :
         {page.UploadCommand(), page.DownloadCommand(), page.SaveBackupAsCommand(),
          page.LoadBackupFromCommand(), page.SendBackupCommand(), page.ManageOnlineBackupsCommand()}) {
        EXPECT_FALSE(command->canExecute());
    }
}

TEST_F(SyncSettingsTest, OnlineBackupsAreOfferedForTheCloudDrivesOnly)
{
    SyncSettingsViewModel& page = Make();
    EXPECT_TRUE(page.ManageOnlineBackupsCommand()->canExecute());
    page.SetSelectedCloudProviderIndex(3);
    EXPECT_TRUE(page.SelectedCloudServiceIsWebDav());
    // Changing the provider signs out, so the sign-in is put back here. What blocks the command
    // now is the WebDAV choice and not a missing account.
    state.SetIsSignedIn(true);
    EXPECT_FALSE(page.ManageOnlineBackupsCommand()->canExecute());
}

TEST_F(SyncSettingsTest, AnotherProviderSignsOutFirst)
{
    SyncSettingsViewModel& page = Make();
    EXPECT_FALSE(page.UserName().isEmpty());
    // The same provider again: nothing happens.
    page.SetSelectedCloudProviderIndex(0);
    EXPECT_EQ(settings.m_RefreshToken, u"refresh"_s);

    settings.m_IsAutoSyncActive = true;
    // The index is a place in the page's list and not the stored number: index 2 is stored as 3.
    page.SetSelectedCloudProviderIndex(2);
    EXPECT_EQ(settings.m_CloudProvider, 3);
    EXPECT_TRUE(settings.m_RefreshToken.isEmpty());
    EXPECT_TRUE(settings.m_CloudUserName.isEmpty());
    EXPECT_TRUE(page.UserName().isEmpty());
    // Signing out switched the automatic sync off.
    EXPECT_FALSE(settings.m_IsAutoSyncActive);
}

// The account name is put into a text that is itself filled from a pattern. If the result were
// formatted once more, the {0} in it would be replaced.
TEST_F(SyncSettingsTest, UserNameShowsBracesUnchanged)
{
    SyncSettingsViewModel& page = Make();
    EXPECT_EQ(page.UserName(), u"Signed in to Account 0 as t{0}@example.org"_s);
}

TEST_F(SyncSettingsTest, NotKeepingCredentialsAndBackRestoresThem)
{
    settings.m_WebDavUsername = u"teacher"_s;
    settings.m_WebDavPassword = u"pw"_s;
    SyncSettingsViewModel& page = Make();
    // The credentials are moved, not dropped: "pw" leaves the saved field and waits in the unsaved
    // one. Switching back moves it again and empties the unsaved fields, so it is not held twice.
    page.SetDontSaveCredentials(true);
    EXPECT_TRUE(settings.m_WebDavUsername.isEmpty());
    EXPECT_TRUE(settings.m_WebDavPassword.isEmpty());
    EXPECT_EQ(settings.m_UnsavedWebDavPassword, u"pw"_s);
    page.SetDontSaveCredentials(false);
    EXPECT_EQ(settings.m_WebDavUsername, u"teacher"_s);
    EXPECT_EQ(settings.m_WebDavPassword, u"pw"_s);
    EXPECT_TRUE(settings.m_UnsavedWebDavUsername.isEmpty());
    EXPECT_TRUE(settings.m_UnsavedWebDavPassword.isEmpty());
}

TEST_F(SyncSettingsTest, ProgressTextsAndANewRunStartsEmpty)
{
    SyncSettingsViewModel& page = Make();
    struct Case
    {
        TransferProgressChangedEventArgs progress;
        QString text;
    };
    // With a total of 0 there is nothing to compare with, so just the amount is told. With 512 of
    // 1024 the text gives both sizes and the 50 percent.
    const Case cases[] = {
        {{1536, 0, 0}, StringExtensions::ToFileSize(1536) + u" synchronized"_s},
        {{512, 1024, 50},
         u"%1 of %2 synchronized - 50% complete."_s.arg(StringExtensions::ToFileSize(512),
                                                        StringExtensions::ToFileSize(1024))},
    };
    for (const Case& c : cases) {
        page.TransferProgressChanged(c.progress);
        // Reports closer than a thirtieth of a second wait for the next frame.
        QTest::qWait(40);
        EXPECT_EQ(page.Progress(), c.text);
    }
    // The text of the last report is still there at this point, and the start of a run has to
    // clear it.
    Await(state.StartSync());
    EXPECT_TRUE(page.Progress().isEmpty());
    state.FinishSync();
}

TEST_F(SyncSettingsTest, SyncPasswordIsStoredOnlyAfterChange)
{
    SyncSettingsViewModel& page = Make();
    settings.m_IsAutoSyncActive = true;
    contentDialogs.fill = [](QObject* context) {
        auto* dialog = qobject_cast<ChangePasswordViewModel*>(context);
        ASSERT_NE(dialog, nullptr);
        // For the sync password the page does not ask for the old one, so two equal new entries
        // are enough.
        EXPECT_FALSE(dialog->NeedsOldPasswordCheck());
        dialog->SetNewPassword(u"new secret"_s);
        dialog->SetConfirmNewPassword(u"new secret"_s);
    };
    // The entries are valid, yet a cancelled dialog must change neither the password nor the
    // automatic sync.
    contentDialogs.result = 2;
    Await(page.ChangeSyncPasswordCommand()->ExecuteAsync());
    EXPECT_EQ(settings.m_SyncPassword, u"secret"_s);
    EXPECT_TRUE(settings.m_IsAutoSyncActive);

    // The same entries again, now accepted, so the answer is the one difference between the two
    // runs.
    contentDialogs.result = 1;
    Await(page.ChangeSyncPasswordCommand()->ExecuteAsync());
    EXPECT_EQ(contentDialogs.templates.last(), u"ChangePasswordTemplate"_s);
    EXPECT_EQ(settings.m_SyncPassword, u"new secret"_s);
    // This second field holds a hash, so it is checked with VerifyHash and not compared as text.
    EXPECT_TRUE(encryption.VerifyHash(settings.m_SyncPassword2, u"new secret"_s));
    // Changing the password switches the automatic sync off; after the cancelled dialog it was
    // still on.
    EXPECT_FALSE(settings.m_IsAutoSyncActive);
}

TEST_F(SyncSettingsTest, AFailedRepairIsToldAndEnds)
{
    repairFails = true;
    SyncSettingsViewModel& page = Make();
    Await(page.FixDatabaseCommand()->ExecuteAsync());
    EXPECT_EQ(messages.shown, QStringList{u"Fix database: disk full"_s});
    // The busy mark has to go after a failure too, or the page would show a repair that has
    // already ended.
    EXPECT_FALSE(page.IsFixingDatabase());
}

TEST_F(SyncSettingsTest, DailyBackupTextNamesTheFolderBackupsGoTo)
{
    SyncSettingsViewModel& page = Make();
    EXPECT_EQ(page.AutomaticBackupDailySwitchText(), u"Daily automatic backup in folder \"Vellora\""_s);
    EXPECT_EQ(page.AutomaticBackupDailySwitchToolTipText(),
              u"Daily automatic backup in folder \"/home/teacher/Downloads/Vellora\""_s);
    // Written after the page was built, so the text must be made from the setting at each call.
    // The slash at the end must not count: taking what follows the last slash would give an empty
    // name instead of "Backups".
    settings.m_AutomaticDailyBackupFolderPath = u"/media/stick/Backups/"_s;
    EXPECT_EQ(page.AutomaticBackupDailySwitchText(), u"Daily automatic backup in folder \"Backups\""_s);
    EXPECT_TRUE(page.CanOpenAutomaticBackupFolder());
}

TEST_F(SyncSettingsTest, OtherSignInsLeaveThePageAsItIs)
{
    SyncSettingsViewModel& page = Make();
    ASSERT_TRUE(page.IsSignedIn());
    // Changes the state without announcing it. The Calendar message must not make the page read
    // it, so the page still says signed in; the Sync message does, and the page catches up.
    state.SetIsSignedIn(false);
    state.PublishSignInChange(LoginCause::Calendar);
    EXPECT_TRUE(page.IsSignedIn());
    state.PublishSignInChange(LoginCause::Sync);
    EXPECT_FALSE(page.IsSignedIn());
}

TEST(ChangePassword, ConfirmNeedsTwoEqualNewEntriesAndTheOldOneWhenChecked)
{
    struct Case
    {
        const char* name;
        const char* currentHash;
        const char* oldPassword;
        const char* newPassword;
        const char* confirm;
        bool canConfirm;
        bool mismatch;
    };
    // An empty repeat blocks the button without being called a mismatch, so no error shows before
    // the second entry is begun. The old password is asked for when a hash is set, and the button
    // needs it to be filled in, not to be right: "old" is enough next to "hash".
    const Case cases[] = {
        {"repeat empty", "", "", "a", "", false, false},
        {"different", "", "", "a", "b", false, true},
        {"equal, no old password asked", "", "", "a", "a", true, false},
        {"equal, old password missing", "hash", "", "a", "a", false, false},
        {"equal, old password given", "hash", "old", "a", "a", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangePasswordViewModel dialog;
        dialog.SetCurrentPasswordHash(QString::fromUtf8(c.currentHash));
        dialog.SetOldPassword(QString::fromUtf8(c.oldPassword));
        dialog.SetNewPassword(QString::fromUtf8(c.newPassword));
        dialog.SetConfirmNewPassword(QString::fromUtf8(c.confirm));
        EXPECT_EQ(dialog.ConfirmChangesCommand()->canExecute(), c.canConfirm);
        EXPECT_EQ(dialog.PasswordsDontMatch(), c.mismatch);
        EXPECT_EQ(dialog.NeedsOldPasswordCheck(), *c.currentHash != '\0');
    }
}

} // namespace
} // namespace vellora
