/*
 * Tests the view models behind the settings page: the options, the start-up notices, the page
 * itself and the about page. The fakes write each dialog, message box or launched link down as one
 * line of text, so a test compares whole lists of strings and thereby checks order and absence
 * too. The options reach their services through pointers and lambdas over the fixture's fields,
 * and a test steers them by changing those fields after the view model is built. Coroutines are
 * driven by Await, or by turning the event loop where the test holds no task. The language is
 * shared by the whole process, so the tests that compare texts set it before they build anything.
 */
#include "viewmodels/common/command.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/settings/aboutsettingsviewmodel.h"
#include "viewmodels/settings/debugsettingsviewmodel.h"
#include "viewmodels/settings/notificationssettingsviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/settingspage/settingsviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/sync/changepasswordviewmodel.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "platform/encryptionservice.h"
#include "platform/resourceassetsservice.h"

#include "common/awaitsignal.h"
#include "contracts/istorageservice.h"
#include "dialogservicestub.h"
#include "homestore.h"

#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// The dialogs of the settings: every request is written down; a dialog with buttons answers with
// `answer` after `fill` had its say on the dialog's view model; a progress dialog stays open until
// the top dialog is closed.
class SettingsDialogs final : public QObject, public DialogServiceStub
{
    Q_OBJECT

public:
    using DialogServiceStub::ShowAsync;

    // One entry per request in the order of the calls; a test that reuses the object clears the
    // list or skips the older entries.
    QStringList shown;
    // The result handed to whoever awaits a dialog with buttons: the protection test uses 2 for
    // cancelled and 1 for confirmed.
    int answer = 2;
    std::function<void(QObject*)> fill;
    // Progress dialogs that are shown and not yet ended; 0 at the end of an operation proves that
    // its dialog was closed.
    int openProgress = 0;

    // Never suspends, so whatever a user would type has to be entered by `fill` before the answer
    // goes back. The request is taken by value and so lives in the coroutine's frame while `fill`
    // works on its context.
    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        // The plus sign marks a primary button that carries a command: "Change+" is the button
        // "Change" with one, "Change" would be the button without.
        shown << request.Title + u" | "_s + request.Template + u" | "_s + request.PrimaryText +
                     (request.PrimaryCommand ? u"+"_s : QString()) + u" | "_s + request.SecondaryText;
        // Calling an empty std::function throws, so a test that sets no `fill` must pass by here.
        if (fill) {
            fill(request.DataContext.data());
        }
        co_return answer;
    }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString, QString primaryText, QString) override
    {
        shown << u"Confirm "_s + title + u" | "_s + primaryText;
        co_return answer;
    }
    QCoro::Task<void> ShowProgressDialog(QString title) override
    {
        shown << u"Progress "_s + title;
        // Raised before the wait and lowered after it, so a dialog that nobody closes leaves the
        // count above 0.
        ++openProgress;
        co_await AwaitSignal(this, &SettingsDialogs::Closed);
        --openProgress;
    }
    // Ends every progress dialog shown: a test lets one end before it shows the next.
    void CloseTopDialog(bool force) override
    {
        // The two texts keep a forced close apart from a plain one; the encryption test expects
        // the forced one.
        shown << (force ? u"Close by force"_s : u"Close"_s);
        Q_EMIT Closed();
    }

Q_SIGNALS:
    // Resumes the waiting ShowProgressDialog coroutines. It reaches all of them at once, since the
    // signal does not say which dialog is meant.
    void Closed();
};

// The storage folders the about page names for support.
class FixedStorage final : public IStorageService
{
public:
    // This path and the next one reappear word for word in the box that the title taps open, so a
    // change here needs one there.
    QString GetLocalFolderPath() override { return u"/home/t/.local/share/vellora"_s; }
    QString GetTemporaryFolderPath() override { return u"/home/t/.local/share/vellora/temp"_s; }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetLocalFolder() override
    {
        // The folder and file getters all hand out a null pointer; only the two paths above carry
        // a value.
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetTemporaryFolder() override
    {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetCacheFolder() override
    {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolder(StorageFolderKind) override
    {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
    QCoro::Task<std::unique_ptr<IStorageFolderWrapper>> GetFolderFromPathAsync(QString) override
    {
        co_return std::unique_ptr<IStorageFolderWrapper>();
    }
    QCoro::Task<std::unique_ptr<IStorageFileWrapper>> GetFileFromPathAsync(QString) override
    {
        co_return std::unique_ptr<IStorageFileWrapper>();
    }
    QCoro::Task<void> CopyStream(QIODevice&, QIODevice&, std::function<void(qint64)>) override { co_return; }
    QCoro::Task<QByteArray> ZipAsync(std::vector<ArchiveEntry>) override { co_return QByteArray(); }
};

// A cache that answers its size only at the next turn of the event loop, as the disk does.
class SlowCache final : public ICachingService
{
public:
    // In bytes. The deletion test expects it as "2.00 kB", since 2048 / 1024 = 2.
    std::uint64_t size = 2048;
    // Counts the deletions that really ran, which is how a doubled one would show.
    int clears = 0;
    QCoro::Task<QString> GetText(QString, QString) override { co_return QString(); }
    QCoro::Task<void> InsertText(QString, QString, QString) override { co_return; }
    QString GetCacheFolder() const override { return QString(); }
    QCoro::Task<QString> GetText(QString) override { co_return QString(); }
    QCoro::Task<void> InsertText(QString, QString) override { co_return; }
    QCoro::Task<void> InsertObject(QString, QString) override { co_return; }
    QCoro::Task<void> Invalidate(QString) override { co_return; }
    QCoro::Task<void> InvalidateAllStartingWith(QString) override { co_return; }
    QCoro::Task<void> EmptyFolderRecursive(QString) override { co_return; }
    QCoro::Task<std::uint64_t> GetSize() override
    {
        // A timer of 0 ms still needs the event loop, so a caller is suspended here and its
        // command is still running when execute() returns. The second press in the deletion test
        // depends on that gap.
        QCoro::Task<> turning = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(turning);
        co_return size;
    }
    QCoro::Task<void> Clear() override
    {
        ++clears;
        co_return;
    }
};

// The options against fake outward services: settings, dialogs, message boxes, language, cache and
// the database's encryption switch.
class OptionsTest : public HomeStoreTest
{
protected:
    // The base SetUp has to run before the command service is made, because `data` is dereferenced
    // for it. The messages are registered before any view model exists, so none is missed.
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        HomeStoreTest::SetUp();
        commands = std::make_unique<CommandService>(*data, creator);
        messenger.Register<StudentNameSortingChangedMessage>(
            &listener, [this](const StudentNameSortingChangedMessage&) { messages << u"Sorting"_s; });
        messenger.Register<RecalculateGradesMessage>(
            &listener, [this](const RecalculateGradesMessage&) { messages << u"Recalculate"_s; });
        messenger.Register<ShowAllGradesChangedMessage>(
            &listener, [this](const ShowAllGradesChangedMessage& m) {
                // The flag is written into the text, so a test sees its value as well as the
                // arrival of the message.
                messages << (m.ColumnsRemoved ? u"ShowAll true"_s : u"ShowAll false"_s);
            });
    }

    // Builds a fresh view model on each call and destroys the one before, so a reference from an
    // earlier call dangles afterwards. The lambdas capture the fixture and not its values: setting
    // `encrypted` or `encryptionFailure` later still takes effect.
    OptionsSettingsViewModel& Options()
    {
        OptionsSettingsServices services{settings, *commands, messenger, [] { return QList<Holiday>(); }};
        services.dialogs = &dialogs;
        services.messageBox = &shell;
        services.encryption = &encryption;
        services.cache = &cache;
        services.scaler = &scaler;
        services.isEncrypted = [this] { return encrypted; };
        // The error is thrown inside the coroutine, so it reaches the code that awaits the task
        // and not the code that merely calls this. `encrypted` is set after the check, so a failed
        // run leaves the old state.
        services.encryptDatabase = [this]() -> QCoro::Task<void> {
            if (!encryptionFailure.isEmpty()) {
                throw Error(encryptionFailure);
            }
            encrypted = true;
            co_return;
        };
        services.decryptDatabase = [this]() -> QCoro::Task<void> {
            encrypted = false;
            co_return;
        };
        options = std::make_unique<OptionsSettingsViewModel>(std::move(services), u"de"_s);
        return *options;
    }

    // Members are destroyed in reverse order, so `options`, declared last, goes before the
    // dialogs, cache, scaler and messenger it points to. Keep it last when adding a service.
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    Messenger messenger;
    QObject listener;
    QStringList messages;
    SettingsDialogs dialogs;
    FakeOutside shell;
    EncryptionService encryption;
    SlowCache cache;
    UiScaler scaler{settings};
    bool encrypted = false;
    // Empty lets encrypting succeed; any other text becomes the message of the error thrown.
    QString encryptionFailure;
    std::unique_ptr<OptionsSettingsViewModel> options;
};

// Every plain option: a new value is stored, its property announced and, for some, the rest of the
// program told; the value it already has changes nothing at all.
TEST_F(OptionsTest, AnOptionChangesAndTellsOnlyWhenItsValueChanges)
{
    OptionsSettingsViewModel& o = Options();
    // One row per option: how to set it, where it is stored, which signal announces it and which
    // messages a single change sends.
    struct Case
    {
        const char* name;
        std::function<void(bool)> set;
        std::function<bool()> stored;
        // Signals are kept as text through SIGNAL, so that one table can hold them all. A
        // misspelled name is noticed only at run time, when the spy counts 0 instead of 1.
        const char* signal;
        QStringList sent;
    };
    const Case cases[] = {
        {"pictures",
         [&](bool v) { o.SetShowStudentsPictures(v); },
         [&] { return settings.m_ShowStudentsPictures; },
         SIGNAL(showStudentsPicturesChanged()),
         {}},
        {"last name first",
         [&](bool v) { o.SetShowStudentsLastNameFirst(v); },
         [&] { return settings.m_ShowStudentsLastNameFirst; },
         SIGNAL(showStudentsLastNameFirstChanged()),
         {}},
        {"current lesson",
         [&](bool v) { o.SetNavigateToCurrentLesson(v); },
         [&] { return settings.m_NavigateToCurrentLesson; },
         SIGNAL(navigateToCurrentLessonChanged()),
         {}},
        {"first name",
         [&](bool v) { o.SetSortByFirstName(v); },
         [&] { return settings.m_SortByFirstName; },
         SIGNAL(sortByFirstNameChanged()),
         {u"Sorting"_s}},
        {"id first",
         [&](bool v) { o.SetSortByIdFirst(v); },
         [&] { return settings.m_SortByIdFirst; },
         SIGNAL(sortByIdFirstChanged()),
         {u"Sorting"_s}},
        {"favor students",
         [&](bool v) { o.SetFavorStudentsWhenRounding(v); },
         [&] { return settings.m_FavorStudentsWhenRounding; },
         SIGNAL(favorStudentsWhenRoundingChanged()),
         {u"Recalculate"_s}},
        // The flag says the setting was switched, not that columns went: false both ways.
        {"all grades",
         [&](bool v) { o.SetShowAllGrades(v); },
         [&] { return settings.m_ShowAllGrades; },
         SIGNAL(showAllGradesChanged()),
         {u"ShowAll false"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy changed(&o, c.signal);
        // Taken from the settings and not assumed, so a row works whether its option starts on or
        // off.
        const bool start = c.stored();
        messages.clear();
        // Setting the value already stored must be silent: no signal and no message.
        c.set(start);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(messages.isEmpty());
        c.set(!start);
        EXPECT_EQ(c.stored(), !start);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(messages, c.sent);
        // Switching back restores the setting for the next row and sends the same messages again,
        // so the list is now twice the expected one, for example Sorting, Sorting.
        c.set(start);
        EXPECT_EQ(c.stored(), start);
        EXPECT_EQ(messages, c.sent + c.sent);
    }

    // The strategy is a number and not a switch, so it stands outside the table. Neither 0 nor 3
    // causes a signal, while 2 is stored and sends one Sorting message.
    QSignalSpy gender(&o, &OptionsSettingsViewModel::selectedGenderSortingStrategyChanged);
    messages.clear();
    o.SetSelectedGenderSortingStrategy(0);
    o.SetSelectedGenderSortingStrategy(3);
    EXPECT_EQ(gender.count(), 0);
    o.SetSelectedGenderSortingStrategy(2);
    EXPECT_EQ(settings.m_GenderSortingStrategy, 2);
    EXPECT_EQ(o.SelectedGenderSortingStrategy(), 2);
    EXPECT_EQ(messages, QStringList{u"Sorting"_s});
}

// The language: nothing is chosen while the setting is empty; a choice is stored for the next
// start and shows the hint, which stays for the rest of the run; no text changes before that start,
// so the window never speaks two languages.
TEST_F(OptionsTest, ChoosingALanguageStoresItForTheNextStart)
{
    OptionsSettingsViewModel& o = Options();
    // An ASSERT, since the lines below index the list and would run past its end if it were
    // shorter.
    ASSERT_EQ(o.Languages().size(), 2);
    EXPECT_EQ(o.Languages()[0]->Code(), u"de"_s);
    EXPECT_EQ(o.Languages()[0]->DisplayTitle(), u"German"_s);
    EXPECT_EQ(o.Languages()[1]->DisplayTitle(), u"English"_s);
    // Nothing stored (a system in neither language): the language the program shows is chosen.
    EXPECT_EQ(o.SelectedLanguageIndex(), 1);
    EXPECT_FALSE(o.IsLanguageChanged());

    // Counts changes of the flag and not choices. The first switch to German raises it once; the
    // repeated choice and the way back to English leave the count at 1.
    QSignalSpy hint(&o, &OptionsSettingsViewModel::isLanguageChangedChanged);
    o.SetSelectedLanguageIndex(1);
    EXPECT_TRUE(shell.calls.isEmpty()) << "the language shown, chosen again, changes nothing";
    // Index 0 is German. The setting becomes "de" at once, while both sources of text, Resources
    // and LocalizedStrings, go on answering in English.
    o.SetSelectedLanguageIndex(0);
    EXPECT_EQ(settings.m_Language, u"de"_s);
    EXPECT_TRUE(shell.calls.isEmpty()) << "the language is switched only at the next start";
    EXPECT_EQ(Resources::Language(), u"en"_s);
    EXPECT_EQ(Resources::Cancel(), u"Cancel"_s);
    EXPECT_EQ(LocalizedStrings::Lookup(u"Cancel"_s), u"Cancel"_s);
    EXPECT_TRUE(o.IsLanguageChanged());
    EXPECT_EQ(o.SelectedLanguageIndex(), 0);
    o.SetSelectedLanguageIndex(0);
    EXPECT_EQ(hint.count(), 1) << "the same entry again changes nothing";
    // Back to the language on show: "en" is stored, yet the hint stays, because the flag is not
    // taken back within a run.
    o.SetSelectedLanguageIndex(1);
    EXPECT_EQ(settings.m_Language, u"en"_s);
    EXPECT_TRUE(o.IsLanguageChanged());
    EXPECT_EQ(hint.count(), 1);
    EXPECT_EQ(o.SelectedLanguage(), o.Languages()[1]);

    // A stored language is found once and then kept.
    settings.m_Language = u"en"_s;
    // This call replaces the view model, so `o` must not be used from here on. The first read of
    // the index settles it at 1, and the later "de" in the settings no longer moves it.
    EXPECT_EQ(Options().SelectedLanguageIndex(), 1);
    settings.m_Language = u"de"_s;
    EXPECT_EQ(options->SelectedLanguageIndex(), 1);
}

// Sizes: the lists in their order, a choice stored and applied to the window at once, and a stored
// level of no entry shown as Normal.
TEST_F(OptionsTest, SizesAreAppliedAtOnceAndAnUnknownLevelShowsNormal)
{
    OptionsSettingsViewModel& o = Options();
    QList<int> levels;
    for (const UiScalingViewModel* s : o.Scalings()) {
        levels << s->Scaling();
    }
    // The position in the list is not the level: level 0, which is Normal, stands third, at index
    // 2. The setters take an index and the settings store a level.
    EXPECT_EQ(levels, (QList<int>{1, 2, 0, 3, 4}));
    EXPECT_EQ(o.Scalings()[4]->DisplayName(), u"Huge"_s);
    EXPECT_EQ(o.AvatarScalings().size(), 3);

    // Index 4 happens to hold level 4. The scaler has the new level as soon as the setter returns,
    // without a turn of the event loop.
    o.SetSelectedScalingIndex(4);
    EXPECT_EQ(settings.m_UiScaling, 4);
    EXPECT_EQ(scaler.UiScaling(), 4);
    // Here index and level differ: the third entry, index 2, stores level 3, for which the scaler
    // gives a size of 64.
    o.SetSelectedAvatarScalingIndex(2);
    EXPECT_EQ(settings.m_AvatarScaling, 3);
    EXPECT_EQ(scaler.AvatarControlSize(), 64);

    // One value above the list and one below it, written straight into the settings past the
    // setters. The same view model sees both, so the selected entry is looked up at each read and
    // not kept as the language is.
    for (int stored : {7, -1}) {
        settings.m_UiScaling = stored;
        settings.m_AvatarScaling = stored;
        EXPECT_EQ(o.SelectedScalingViewModel()->Scaling(), 0) << stored;
        EXPECT_EQ(o.SelectedAvatarScalingViewModel()->Scaling(), 0) << stored;
    }
}

// Switching the start-up protection on asks for a password first unless the earlier form of one is
// stored; only a confirmed dialog stores a new hash, and only after the old password fitted.
TEST_F(OptionsTest, StartUpProtectionAsksForAPasswordFirst)
{
    OptionsSettingsViewModel& o = Options();
    // Watches the switch through both the cancelled and the confirmed attempt.
    QSignalSpy changed(&o, &OptionsSettingsViewModel::protectStartupChanged);

    // Cancelled: still off.
    dialogs.answer = 2;
    o.SetProtectStartup(true);
    // The test holds no task for the dialog the setter starts, so it turns the event loop to let
    // the outcome settle before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(settings.m_ProtectStartup);
    EXPECT_EQ(dialogs.shown, QStringList{u"Login-Password | ChangePasswordTemplate | Change+ | Cancel"_s});
    EXPECT_TRUE(settings.m_LoginPassword2.isEmpty());

    // Confirmed: the hash of the new password, the earlier form emptied, protection on.
    settings.m_LoginPassword = QString();
    dialogs.answer = 1;
    // Starts as true, the opposite of what is expected, so the check below also fails if `fill`
    // was never called.
    bool askedForOld = true;
    // Plays the user: it runs inside ShowRequest, before the answer 1 confirms the dialog. With
    // neither form of a password stored there is no old one to ask for, so just the new one is
    // typed twice.
    dialogs.fill = [&](QObject* context) {
        auto* dialog = qobject_cast<ChangePasswordViewModel*>(context);
        askedForOld = dialog->NeedsOldPasswordCheck();
        dialog->SetNewPassword(u"apple"_s);
        dialog->SetConfirmNewPassword(u"apple"_s);
    };
    o.SetProtectStartup(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(askedForOld);
    EXPECT_TRUE(settings.m_ProtectStartup);
    // Checked through VerifyHash and not against a fixed text, so the test does not depend on how
    // the hash is written.
    EXPECT_TRUE(encryption.VerifyHash(settings.m_LoginPassword2, u"apple"_s));
    // A lower bound over both attempts; how often the switch is announced beyond that is left
    // open.
    EXPECT_GE(changed.count(), 2);

    // Off leaves the password as it is.
    o.SetProtectStartup(false);
    EXPECT_FALSE(settings.m_ProtectStartup);
    EXPECT_TRUE(encryption.VerifyHash(settings.m_LoginPassword2, u"apple"_s));

    // A wrong old password is told and stores nothing.
    const QString stored = settings.m_LoginPassword2;
    // The answer is still 1, so the dialog is confirmed and only the old password is wrong: "pear"
    // is typed where "apple" is stored.
    dialogs.fill = [&](QObject* context) {
        auto* dialog = qobject_cast<ChangePasswordViewModel*>(context);
        askedForOld = dialog->NeedsOldPasswordCheck();
        dialog->SetOldPassword(u"pear"_s);
        dialog->SetNewPassword(u"plum"_s);
        dialog->SetConfirmNewPassword(u"plum"_s);
    };
    // The expected result is true although the password is refused; the refusal shows in the
    // unchanged hash and in the message box.
    EXPECT_TRUE(Await(o.ChangeLoginPassword()));
    EXPECT_TRUE(askedForOld);
    EXPECT_EQ(settings.m_LoginPassword2, stored);
    EXPECT_EQ(shell.calls.last(), u"Box Wrong Password | You entered the wrong password."_s);

    // The earlier form of a password switches it on without a dialog.
    dialogs.shown.clear();
    settings.m_LoginPassword = u"c2VjcmV0"_s;
    // No turn of the event loop follows: with the earlier form stored, the switch is already on
    // when the setter returns.
    o.SetProtectStartup(true);
    EXPECT_TRUE(settings.m_ProtectStartup);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Encrypting or decrypting runs under the progress dialog, which closes in every case; the switch
// then shows what the database has, and a failure is told.
TEST_F(OptionsTest, EncryptionShowsItsProgressAndItsFailure)
{
    OptionsSettingsViewModel& o = Options();
    QSignalSpy changed(&o, &OptionsSettingsViewModel::isDbEncryptedChanged);
    // The database is not encrypted yet, so this asks for the state it already has and must open
    // no dialog.
    o.SetIsDbEncrypted(false);
    EXPECT_TRUE(dialogs.shown.isEmpty());

    Await(o.EncryptDatabase());
    // Gives the progress dialog's coroutine room to end after Closed, so that `openProgress` is
    // back at 0 when it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(o.IsDbEncrypted());
    EXPECT_EQ(dialogs.shown, (QStringList{u"Progress Encrypt database"_s, u"Close by force"_s}));
    EXPECT_EQ(dialogs.openProgress, 0);
    EXPECT_EQ(changed.count(), 1);

    Await(o.DecryptDatabase());
    QCoreApplication::processEvents();
    EXPECT_FALSE(o.IsDbEncrypted());
    // Skips the two entries that encrypting left, so just those of decrypting are compared.
    EXPECT_EQ(dialogs.shown.mid(2), (QStringList{u"Progress Decrypt database"_s, u"Close by force"_s}));

    dialogs.shown.clear();
    // From now on encrypting throws. The error does not come out of Await: it ends in a message
    // box, after the progress dialog has been closed like that of a good run.
    encryptionFailure = u"disk full"_s;
    Await(o.EncryptDatabase());
    QCoreApplication::processEvents();
    EXPECT_FALSE(o.IsDbEncrypted());
    EXPECT_EQ(dialogs.shown, (QStringList{u"Progress Encrypt database"_s, u"Close by force"_s}));
    EXPECT_EQ(dialogs.openProgress, 0);
    // One signal for each of the three runs, encrypt, decrypt and the failed encrypt, though the
    // last one changed nothing in the database.
    EXPECT_EQ(changed.count(), 3) << "the ticked switch falls back to the database's state";
    EXPECT_EQ(shell.calls.last(),
              u"Box Encrypt database | The database could not be encrypted and stays as it was: disk full"_s);
}

// Deleting the cache tells the size it had; a second press while the first runs starts nothing.
TEST_F(OptionsTest, DeletingTheCacheTwiceRunsOneDeletion)
{
    OptionsSettingsViewModel& o = Options();
    Command* deleteCache = o.DeleteCacheCommand();
    // The first run waits in SlowCache for the size, so the command is still running when the
    // second press comes. A cache answering at once would let the first run end in between, and
    // both would delete.
    deleteCache->execute();
    deleteCache->execute();
    // The limit of 1000 turns makes a command that never ends fail the checks below instead of
    // hanging the test.
    for (int turns = 0; deleteCache->running() && turns < 1000; ++turns) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(cache.clears, 1);
    // A single box, so the ignored press is silent as well.
    EXPECT_EQ(shell.calls, QStringList{u"Box Cache deleted | 2.00 kB have been deleted."_s});
    Await(o.DeleteCacheCommand()->ExecuteAsync());
    EXPECT_EQ(cache.clears, 2) << "the command runs again once the first has ended";
}

// The notices at start: on a fresh installation only the birthdays; a choice is stored when it
// changes.
TEST(NotificationsSettings, StoresEachChoiceWhenItChanges)
{
    FakeSettings settings;
    NotificationsSettingsViewModel n(settings);
    EXPECT_TRUE(n.ShowBirthdayNotifications());
    EXPECT_FALSE(n.CheckForNewerOnlineBackup() || n.CheckForUnexcusedAbsence() ||
                 n.CheckForUnexcusedLateness() || n.CheckForNoHomework() || n.CheckForNoMaterial());
    QSignalSpy material(&n, &NotificationsSettingsViewModel::checkForNoMaterialChanged);
    // False is the value on a fresh installation, so no signal is due; the true that follows gives
    // the one counted at the end.
    n.SetCheckForNoMaterial(false);
    EXPECT_EQ(material.count(), 0);
    n.SetCheckForNoMaterial(true);
    n.SetShowBirthdayNotifications(false);
    EXPECT_TRUE(settings.m_CheckForNoMaterial);
    EXPECT_FALSE(settings.m_ShowBirthdayNotifications);
    EXPECT_EQ(material.count(), 1);
}

// The page: the areas are made at their first read and then kept, the page opens on the sync tab
// when asked, and the cards take their width from the page's.
TEST(SettingsPage, KeepsEachAreaAndOpensOnTheAskedTab)
{
    LocalizedStrings::SetLanguage(u"en"_s);
    FakeSettings settings;
    // Counts the calls of the factory: two reads of the area must leave it at 1.
    int made = 0;
    SettingsAreas areas;
    NotificationsSettingsViewModel notifications(settings);
    // Hands out the address of an object on the stack, which is possible only because the page
    // does not take ownership of what a factory returns.
    areas.notifications = [&] {
        ++made;
        return &notifications;
    };
    areas.debug = [] { return new DebugSettingsViewModel(); };
    SettingsViewModel page(std::move(areas));
    EXPECT_EQ(page.NotificationsSettings(), &notifications);
    EXPECT_EQ(page.NotificationsSettings(), &notifications);
    EXPECT_EQ(made, 1);
    // Both reads must give the same pointer; a second object would differ, and nobody would delete
    // it.
    DebugSettingsViewModel* debug = page.DebugSettings();
    EXPECT_EQ(page.DebugSettings(), debug);
    EXPECT_TRUE(Await(debug->EnlargeDatabaseCommand()->ExecuteAsync()));
    // The test owns this object. The page still keeps its pointer, so DebugSettings() must not be
    // read after this line.
    delete debug;
    // No factory was set for the options, and an area without one reads as null instead of
    // throwing.
    EXPECT_EQ(page.OptionsSettings(), nullptr);
    EXPECT_FALSE(page.ShowDebugSettings());
    EXPECT_EQ(page.Title(), u"Settings"_s);
    EXPECT_EQ(page.Color(), u"#3B3B3B"_s);

    EXPECT_EQ(page.InitialTabIndex(), SettingsViewModel::OptionsTab);
    // The tab follows the argument of the latest Init: the name of the sync view selects the sync
    // tab, and an empty argument brings the options tab back.
    Await(page.Init(u"Views.SyncView"_s));
    EXPECT_EQ(page.InitialTabIndex(), SettingsViewModel::SyncTab);
    Await(page.Init(QVariant()));
    EXPECT_EQ(page.InitialTabIndex(), SettingsViewModel::OptionsTab);

    // The card is 30 narrower than the page, but at least 20 and at most 500 wide: 40 gives 10 and
    // is raised to 20, 51 gives 21, 300 gives 270, and 800 gives 770 and is cut to 500.
    const struct
    {
        double width;
        double card;
    } widths[] = {{40, 20}, {50, 20}, {51, 21}, {300, 270}, {800, 500}};
    for (const auto& w : widths) {
        EXPECT_EQ(SettingsViewModel::cardWidth(w.width, 123), w.card) << w.width;
    }
    // A width that is not a number cannot be compared with the limits, so the second argument is
    // returned in its place.
    EXPECT_EQ(SettingsViewModel::cardWidth(std::numeric_limits<double>::quiet_NaN(), 123), 123);
}

// The about page against fake assets.
class AboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        // Without a suffix this file is the German one, while for the libraries the plain name is
        // English and "_de" German. The German text has Windows line ends and a line of two
        // blanks, the English one plain line feeds.
        shell.assets.insert(u"Data/about.md"_s, u"Von uns.  \r\n\r\n  \r\n[Seite](https://x.example/de)\n"_s);
        shell.assets.insert(u"Data/about_en.md"_s, u"By us.  \n\n[Site](https://x.example/en)\n"_s);
        shell.assets.insert(u"Data/libraries.md"_s, u"# Libraries\n\nThanks.\n## Qt\nLGPL\n"_s);
        shell.assets.insert(u"Data/libraries_de.md"_s, u"# Bibliotheken\n\nDanke.\n## Qt\nLGPL\n"_s);
    }

    // One fake stands in for several services, so all their calls land in one list. Call this
    // after the language is set, since the tests expect a page wholly in that language.
    std::unique_ptr<AboutSettingsViewModel> Make()
    {
        return std::make_unique<AboutSettingsViewModel>(
            AboutServices{shell, shell, shell, shell, shell, storage, [] { return u"/data/vellora.db"_s; },
                          nullptr},
            AboutAddresses{u"https://e/de"_s, u"https://e/en"_s, u"https://p/de"_s, u"https://p/en"_s});
    }

    FakeOutside shell;
    FixedStorage storage;
};

TEST_F(AboutTest, AssemblesTheDocumentOfTheLanguage)
{
    auto about = Make();
    // Shows how the parts are joined: line ends become "\r\n", empty lines are dropped, and the
    // two blanks after "By us." stay, as Markdown reads them as a line break. A lone "\n" precedes
    // the libraries.
    EXPECT_EQ(Await(about->GetAllMarkdown()),
              u"# Vellora\r\nVersion: 26.1.0.0\r\n\r\n"
              u"By us.  \r\n[Site](https://x.example/en)\r\n"
              u"\r\n[End User License Agreement](https://e/en)\r\n\r\n[Privacy Policy](https://p/en)\r\n"
              u"\n# Libraries\r\nThanks.\r\n## Qt\r\nLGPL\r\n"_s);
    // Once assembled, the text is kept in Markdown(), and assembling again must not append the
    // parts a second time.
    EXPECT_EQ(about->Markdown(), Await(about->GetAllMarkdown()));

    LocalizedStrings::SetLanguage(u"de"_s);
    // Both switches are needed for a German page: the language of the texts above and the flag of
    // the fake.
    shell.german = true;
    auto german = Make();
    const QString text = Await(german->GetAllMarkdown());
    // Only truly empty lines are dropped: the line made of two blanks is still there between the
    // text and the link.
    EXPECT_TRUE(text.contains(u"Version: 26.1.0.0\r\n\r\nVon uns.  \r\n  \r\n[Seite]"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"](https://e/de)\r\n\r\n["_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"](https://p/de)\r\n\n# Bibliotheken\r\nDanke."_s)) << text.toStdString();
    LocalizedStrings::SetLanguage(u"en"_s);
}

// The program's own about texts: the German page shares with the English one no line but the
// headings that name the program or a library, so no part of it is left in English.
TEST_F(AboutTest, TheGermanPageOfTheProgramHasNoEnglishPart)
{
    // Takes the place of the fake's assets, so the texts compared are those built into the
    // program.
    ResourceAssetsService embedded;
    // Builds a new view model for each language, after both language switches are set, so nothing
    // read for one page is reused for the other.
    auto document = [&](bool german) {
        LocalizedStrings::SetLanguage(german ? u"de"_s : u"en"_s);
        shell.german = german;
        AboutSettingsViewModel about(
            AboutServices{shell, shell, shell, embedded, shell, storage, [] { return u"/data/vellora.db"_s; },
                          nullptr},
            AboutAddresses{u"https://e/de"_s, u"https://e/en"_s, u"https://p/de"_s, u"https://p/en"_s});
        return Await(about.GetAllMarkdown());
    };
    const QString english = document(false);
    const QString german = document(true);
    LocalizedStrings::SetLanguage(u"en"_s);
    // Without this check, missing texts could leave nothing to compare, and the test would pass
    // for no reason.
    ASSERT_TRUE(english.contains(u"# Libraries"_s)) << english.toStdString();

    const QStringList englishLines = english.split(u"\r\n"_s);
    QStringList shared;
    for (const QString& line : german.split(u"\r\n"_s)) {
        // The lone "\n" before the libraries survives the split and clings to their heading, so
        // prefixes are tested on the trimmed line. "# Libraries" is no exempt heading: left in the
        // German page, it would be reported.
        const QString trimmed = line.trimmed();
        const bool nameHeading = trimmed.startsWith(u"## "_s) || trimmed == u"# Vellora"_s;
        // "Version" is the German word too.
        const bool version = trimmed.startsWith(Resources::AppVersion() + u": "_s);
        if (!trimmed.isEmpty() && !nameHeading && !version && englishLines.contains(line)) {
            shared << line;
        }
    }
    EXPECT_TRUE(shared.isEmpty()) << shared.join(u'\n').toStdString();
}

// The error comes out of GetAllMarkdown, but the about part read before it is kept while
// Markdown() stays empty. The same view model succeeds once the asset is there, so the failure
// itself is not remembered.
TEST_F(AboutTest, AMissingAssetLeavesItsPartToBeReadAgain)
{
    shell.assets.remove(u"Data/libraries.md"_s);
    auto about = Make();
    EXPECT_THROW(Await(about->GetAllMarkdown()), Error);
    EXPECT_FALSE(about->About().isEmpty());
    EXPECT_TRUE(about->Markdown().isEmpty());
    shell.assets.insert(u"Data/libraries.md"_s, u"# Libraries\n"_s);
    EXPECT_TRUE(Await(about->GetAllMarkdown()).endsWith(u"\n# Libraries\r\n"_s));
}

// The caller holds the count: each call takes the old number and returns the next one. Five taps
// lead from 0 to 5 without a box, the sixth opens it, and so does the seventh, since the count is
// not reset.
TEST_F(AboutTest, TheSixthTitleTapShowsWhereTheDataLies)
{
    auto about = Make();
    int taps = 0;
    for (int i = 0; i < 5; ++i) {
        taps = about->titleTapped(taps);
    }
    EXPECT_TRUE(shell.calls.isEmpty());
    taps = about->titleTapped(taps);
    taps = about->titleTapped(taps);
    EXPECT_EQ(taps, 7);
    ASSERT_EQ(shell.calls.size(), 2);
    EXPECT_EQ(shell.calls[0],
              u"Box Info | DBPath: /data/vellora.db\r\nLocalFolderPath: /home/t/.local/share/vellora\r\n"
              u"TempFolderPath: /home/t/.local/share/vellora/temp\r\n"_s);
}

// A relative link makes the command return false and never reaches the launcher, so the list holds
// just the absolute one.
TEST_F(AboutTest, OpensOnlyAbsoluteLinks)
{
    auto about = Make();
    EXPECT_TRUE(Await(about->OpenHyperlinkCommand()->ExecuteAsync(u"https://x.example/en"_s)));
    EXPECT_FALSE(Await(about->OpenHyperlinkCommand()->ExecuteAsync(u"relative/page"_s)));
    EXPECT_EQ(shell.calls, QStringList{u"Launch https://x.example/en"_s});
}

} // namespace
} // namespace vellora::test

#include "settings_test.moc"
