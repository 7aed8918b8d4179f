/*
 * Checks the settings stack from the file on disk up to the start-up migration. SettingsService
 * keeps typed entries in a JSON file, SecretProtector encrypts secrets with a key from a second
 * file, and VelloraSettingsService puts named getters and setters on top of both. The tests
 * typically write through one layer, reopen the stack over the same folder and compare the getters
 * or the raw file. Reopening matters, because otherwise a value could come from the memory of the
 * running store. The migration works on the same settings object and raises its layout version to
 * 7.
 */
#include "platform/encryptionservice.h"
#include "platform/secretprotector.h"
#include "platform/settingsmigration.h"
#include "platform/settingsservice.h"
#include "platform/vellorasettingsservice.h"
#include "waitfor.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// A store in a scratch folder that can be reopened, as the next start of the program would.
class SettingsFixture : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test touches the null
    // pointers when the folder could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Reopen();
    }
    void Reopen()
    {
        // The settings object is built from *store and *protector, so it goes first; replacing
        // those two under it would leave it on destroyed objects. The order of construction below
        // follows the same dependency.
        settings.reset();
        store = std::make_unique<SettingsService>(folder.path());
        protector = std::make_unique<SecretProtector>(folder.path());
        settings = std::make_unique<VelloraSettingsService>(*store, *protector);
    }
    // Parses the file afresh on each call, past the store. A missing file and a damaged one both
    // give an empty object, so a lookup in the result then yields an undefined value rather than
    // an error.
    QJsonObject FileEntries() const
    {
        QFile file(store->FilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // The undecoded bytes let a test search the whole file for a secret, or show that a write left
    // the file exactly as it was.
    QByteArray FileBytes() const
    {
        QFile file(store->FilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the whole file behind the store's back; follow it with Reopen() so that the getters
    // see the new content. The file is closed, and so flushed, when the QFile goes out of scope.
    // The function returns void because ASSERT_TRUE leaves it with a plain return.
    void WriteFile(const QByteArray& bytes)
    {
        QFile file(QDir(folder.path()).filePath(u"settings.json"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Members are destroyed in reverse order: the settings go before the protector and the store
    // they are built on, and the scratch folder is removed last.
    QTemporaryDir folder;
    std::unique_ptr<SettingsService> store;
    std::unique_ptr<SecretProtector> protector;
    std::unique_ptr<VelloraSettingsService> settings;
};

// The catalogue as the rest of the program relies on it: name (the stored key) and default.
struct ExpectedDefault
{
    const char* name;
    // The type counts as well as the value: 0 is an int, 1.0f a float and fromValue<qint64>(0) a
    // 64-bit integer. An invalid QVariant marks a setting that has no value until one is written.
    QVariant value;
};

// Empty but not null; the test of the fresh store tells the two apart.
const QVariant Empty = u""_s;
// Dates are stored as year, month, day, hour, minute and second without separators, so this is
// midnight on 1 January of the year 1.
const QVariant Lowest = u"00010101000000"_s;

// Compared with the catalogue position by position, so a setting added there needs its row at the
// same place here. Renaming a key would cut users off from the value stored under the old name.
const ExpectedDefault ExpectedDefaults[] = {
    {"ShowStudentsLastNameFirst", false},
    {"IsNavigationPanePinned", false},
    {"Language", Empty},
    {"HideCourses", true},
    {"SortByFirstName", false},
    {"SortByIdFirst", false},
    {"ShowStudentsPictures", true},
    {"GenderSortingStrategy", 0},
    {"FilterForActiveStudents", true},
    {"UiScaling", 0},
    {"AvatarScaling", 0},
    {"WindowWidth", QVariant()},
    {"WindowHeight", QVariant()},
    {"WindowIsMaximized", false},
    {"CalendarMode", 1},
    {"CheckForHolidaysPerformed", false},
    {"Holiday", Empty},
    {"NavigateToCurrentLesson", false},
    {"ShowSeatingPlan", false},
    {"LastHolidayUpdate", Lowest},
    {"LastSelectedOneNoteNotebookId", Empty},
    {"OneNoteTextPivotItemIsActive", true},
    {"LastSelectedLessonDurationMinutes", 0},
    {"LastSelectedLessonDuration", 2},
    {"SeatingPlanAttendanceZoomFactor", 1.0f},
    {"SeatingPlanGradesZoomFactor", 1.0f},
    {"ScheduleZoomFactor", 1.0f},
    {"ShowAllGrades", false},
    {"GradeCalculationBehavior", 0},
    {"FavorStudentsWhenRounding", false},
    {"LastSelectedGradingCategoryId", 0},
    {"ChecklistFilterTimeSpan", QVariant::fromValue<qint64>(0)},
    {"HideDoneChecklistEntries", false},
    {"ExcelCourseExportIncludeCourseBook", false},
    {"ExcelCourseExportIncludeAttendance", false},
    {"ExcelCourseExportIncludeContactList", false},
    {"ExcelCourseExportIncludeSeparateStudents", false},
    {"ExcelCourseExportIncludeLessonPlan", false},
    {"ExcelCourseExportIncludeGradesOverview", false},
    {"ExcelCourseExportIncludeGradesAndCategoriesOverview", false},
    {"ExcelCourseExportIncludeRealGrades", false},
    {"ExcelExportGradesAndCategoriesUseColor", false},
    {"ShowBirthdayNotifications", true},
    {"CheckForNewerOnlineBackup", false},
    {"CheckForUnexcusedAbsence", false},
    {"CheckForUnexcusedLateness", false},
    {"CheckForNoHomework", false},
    {"CheckForNoMaterial", false},
    {"CurrentVersion", Empty},
    {"DemoDataDeleted", false},
    {"PicturesOptimized", false},
    {"SeenUpdateHistoryVersion", Empty},
    {"DataModelVersion", 0},
    {"SettingsVersion", 0},
    {"NewScheduleMigrationDone", false},
    {"ShowPreviewFeatures", true},
    {"LoginPassword", Empty},
    {"LoginPassword2", Empty},
    {"ProtectStartup", false},
    {"Id", Empty},
    {"StartupPasswordResetCode", Empty},
    {"BackupPassword", Empty},
    {"BackupPassword2", Empty},
    {"LastAutomaticBackup", Lowest},
    {"IsAutomaticDailyBackupActive", true},
    {"AutomaticDailyBackupFolderPath", Empty},
    {"CloudProvider", 0},
    {"SyncPassword", Empty},
    {"SyncPassword2", Empty},
    {"LastSyncDate", Lowest},
    {"DatabaseHasBeenDeleted", false},
    {"AllowDeleteDatabase", false},
    {"DeleteLocalDataAfterUpload", false},
    {"CloudUserName", Empty},
    {"IsAutoSyncActive", false},
    {"LastLocalDataChange", Lowest},
    {"IsAutoSyncSetup", false},
    {"WebDavServerUrl", Empty},
    {"WebDavUsername", Empty},
    {"WebDavPassword", Empty},
    {"DontSaveCredentials", false},
    {"IgnoreWebDavCertificateErrors", false},
    {"RefreshToken", Empty},
    {"OneNoteRefreshToken", Empty},
    {"CalendarRefreshToken", Empty},
    {"CalendarProvider", 0},
    {"OAuthLoginCause", 0},
    {"OAuthLoginState", Empty},
    {"OAuthLoginCodeVerifier", Empty},
    {"Calendars", Empty},
    {"LastTokenRefreshDateTime", Lowest},
    {"GoogleAccountsHost", QString(u"https://accounts.google.com"_s)},
    {"GoogleApisHost", QString(u"https://www.googleapis.com"_s)},
    {"MicrosoftIdentityHost", QString(u"https://login.microsoftonline.com"_s)},
    {"MicrosoftGraphHost", QString(u"https://graph.microsoft.com"_s)},
    {"GoogleClientIdv2", Empty},
    {"GoogleClientIdv3", Empty},
    {"MicrosoftClientId", Empty},
};

// The settings hold salted password hashes: neither the folder nor the file is readable by others,
// whatever the umask.
TEST(SettingsFile, FolderAndFileAreTheUsersAlone)
{
    QTemporaryDir scratch;
    // The mask 022 would normally leave new folders and files readable by others, so the checks
    // below pass only if the code sets the permissions itself. The mask belongs to the whole
    // process and is therefore put back right after the write.
    const mode_t oldMask = ::umask(022);
    // Neither folder level exists yet, so both have to be created, and the parent is checked below
    // as well.
    const QString folder = scratch.filePath(u"config/Vellora"_s);
    SettingsService store(folder);
    SecretProtector protector(folder);
    VelloraSettingsService settings(store, protector);
    settings.SetLanguage(u"de"_s);
    ::umask(oldMask);
    // Qt reports the rights of the owner and those of the current user as separate flags. Here the
    // two are the same person, so a full match needs both sets.
    constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFileInfo(folder).permissions(), OwnerOnly);
    EXPECT_EQ(QFileInfo(scratch.filePath(u"config"_s)).permissions(), OwnerOnly);
    EXPECT_EQ(QFileInfo(store.FilePath()).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(SettingsFixture, FreshStoreReadsEveryDefaultAndStaysEmpty)
{
    const auto& catalogue = VelloraSettingsService::Catalogue();
    // Fatal, because the loop uses one index for both lists and would run past the shorter one.
    ASSERT_EQ(catalogue.size(), std::size(ExpectedDefaults));
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const ExpectedDefault& expected = ExpectedDefaults[i];
        EXPECT_EQ(catalogue[i].Name, QString::fromLatin1(expected.name));
        const QVariant actual = catalogue[i].Read(*settings);
        // QVariant compares numbers across types, so an int 0 equals a 64-bit 0. The separate
        // check of the type catches a setting that is read with the wrong width.
        EXPECT_EQ(actual.metaType(), expected.value.metaType()) << expected.name;
        EXPECT_EQ(actual, expected.value) << expected.name;
        // QString treats null and empty as equal, so the comparison above cannot see a null text.
        if (expected.value.typeId() == QMetaType::QString) {
            EXPECT_FALSE(actual.toString().isNull()) << expected.name << " reads null, not the empty text";
        }
    }
    // Reading a default must not write it: after a pass over the whole catalogue there is still no
    // file.
    EXPECT_FALSE(QFile::exists(store->FilePath()));
}

TEST_F(SettingsFixture, TypedValuesSurviveARestartUnderTheirOwnNames)
{
    settings->SetLanguage(u"de"_s);
    settings->SetHideCourses(false);
    settings->SetCalendarMode(5);
    // Too large for 32 bits, so a value cut down to an int on the way would show.
    settings->SetChecklistFilterTimeSpan(6'048'000'000'000);
    settings->SetScheduleZoomFactor(1.1f);
    settings->SetWindowWidth(1024.5);
    // The 750 milliseconds and the UTC mark are given on purpose: the stored text has room for
    // neither, and the checks below expect both to be gone.
    settings->SetLastSyncDate(DateTime(2024, 3, 5, 14, 7, 9, 750, DateTimeKind::Utc));
    Reopen();
    EXPECT_EQ(settings->Language(), u"de"_s);
    EXPECT_FALSE(settings->HideCourses());
    EXPECT_EQ(settings->CalendarMode(), 5);
    EXPECT_EQ(settings->ChecklistFilterTimeSpan(), 6'048'000'000'000);
    EXPECT_EQ(settings->ScheduleZoomFactor(), 1.1f);
    EXPECT_EQ(settings->WindowWidth(), std::optional<double>(1024.5));
    // Never written, so it has to stay without a value although its sibling WindowWidth has one.
    EXPECT_EQ(settings->WindowHeight(), std::nullopt);
    EXPECT_EQ(settings->LastSyncDate(), DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(settings->LastSyncDate().Kind(), DateTimeKind::Unspecified);

    const QJsonObject entries = FileEntries();
    EXPECT_EQ(entries.value(u"Language"_s).toObject().value(u"value"_s).toString(), u"de"_s);
    EXPECT_EQ(entries.value(u"LastSyncDate"_s).toObject().value(u"value"_s).toString(), u"20240305140709"_s);
    // An entry is an object with a type and a value. The type is what lets a later read refuse a
    // number of the wrong width.
    EXPECT_EQ(entries.value(u"ChecklistFilterTimeSpan"_s).toObject().value(u"type"_s).toString(), u"int64"_s);
}

TEST_F(SettingsFixture, ExtremeNumbersRoundTrip)
{
    settings->SetChecklistFilterTimeSpan(std::numeric_limits<std::int64_t>::max());
    settings->SetDataModelVersion(std::numeric_limits<std::int32_t>::min());
    // In binary the sum is not quite 0.3 but about 0.30000000000000004, so it comes back equal
    // only if the file keeps all significant digits. The largest 64-bit integer is a similar trap:
    // a JSON number read as a double would round it.
    settings->SetWindowHeight(0.1 + 0.2);
    settings->SetSeatingPlanGradesZoomFactor(std::numeric_limits<float>::max());
    Reopen();
    EXPECT_EQ(settings->ChecklistFilterTimeSpan(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(settings->DataModelVersion(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(settings->WindowHeight(), std::optional<double>(0.1 + 0.2));
    EXPECT_EQ(settings->SeatingPlanGradesZoomFactor(), std::numeric_limits<float>::max());
}

TEST_F(SettingsFixture, WriteOfAnUnchangedValueReportsFalse)
{
    const SettingKey<bool> flag{u"ShowAllGrades"};
    // False is also the fallback used here, yet the first write reports a change: what counts is
    // whether an entry exists, not whether the value differs from the default.
    EXPECT_TRUE(store->AddOrUpdateValue(flag, false));
    EXPECT_FALSE(store->AddOrUpdateValue(flag, false));
    EXPECT_TRUE(store->AddOrUpdateValue(flag, true));
    EXPECT_TRUE(store->GetValueOrDefault(flag, false));

    // Dates compare by their stored text: two times within one second are equal.
    const SettingKey<DateTime> date{u"LastSyncDate"};
    EXPECT_TRUE(store->AddOrUpdateValue(date, DateTime(2024, 3, 5, 14, 7, 9, 750)));
    // Both dates give the text 20240305140709, since milliseconds and time kind are not stored.
    // The next write is one second later and therefore counts as a change.
    EXPECT_FALSE(store->AddOrUpdateValue(date, DateTime(2024, 3, 5, 14, 7, 9, 100, DateTimeKind::Utc)));
    EXPECT_TRUE(store->AddOrUpdateValue(date, DateTime(2024, 3, 5, 14, 7, 10)));

    const SettingKey<std::optional<double>> width{u"WindowWidth"};
    EXPECT_TRUE(store->AddOrUpdateValue(width, std::optional<double>()));
    EXPECT_FALSE(store->AddOrUpdateValue(width, std::optional<double>()));
    // A stored "no value" is an entry of its own, so it wins over the fallback of 3.0, which is
    // meant for a missing entry.
    EXPECT_EQ(store->GetValueOrDefault(width, std::optional<double>(3.0)), std::nullopt);

    const SettingKey<QString> text{u"Language"};
    EXPECT_TRUE(store->AddOrUpdateValue(text, u"en"_s));
    EXPECT_FALSE(store->AddOrUpdateValue(text, u"en"_s));
    // Texts are compared with case, so en and EN are different values.
    EXPECT_TRUE(store->AddOrUpdateValue(text, u"EN"_s));
}

TEST_F(SettingsFixture, WrongTypeInTheFileIsReportedNotDefaulted)
{
    // Three kinds of mismatch are mixed here. A type other than the setting's own gives
    // InvalidCastError, even where the value would convert, as with the int64 "2". The right type
    // around unreadable content, such as "two" or a date with hyphens, gives FormatError. A null
    // is an ArgumentError for a date but a legal null text for a string.
    WriteFile(R"({
        "CalendarMode": {"type": "int64", "value": "2"},
        "HideCourses": {"type": "string", "value": "true"},
        "LastSyncDate": {"type": "string", "value": "2024-03-05"},
        "LastAutomaticBackup": {"type": "int32", "value": 20240305},
        "LastTokenRefreshDateTime": {"type": "null", "value": null},
        "UiScaling": {"type": "int32", "value": "two"},
        "Language": {"type": "null", "value": null}
    })");
    // Opening succeeds in spite of the bad entries: a mismatch is reported when its setting is
    // read, so one bad entry does not block the others.
    Reopen();
    EXPECT_THROW(settings->CalendarMode(), InvalidCastError);
    EXPECT_THROW(settings->HideCourses(), InvalidCastError);
    EXPECT_THROW(settings->LastSyncDate(), FormatError);
    EXPECT_THROW(settings->LastAutomaticBackup(), InvalidCastError);
    EXPECT_THROW(settings->LastTokenRefreshDateTime(), ArgumentError);
    EXPECT_THROW(settings->UiScaling(), FormatError);
    EXPECT_TRUE(settings->Language().isNull());
    // A later write of the right type repairs the entry.
    settings->SetCalendarMode(2);
    EXPECT_EQ(settings->CalendarMode(), 2);
}

TEST_F(SettingsFixture, DamagedFileIsReportedAtOpen)
{
    WriteFile("{ not json");
    EXPECT_THROW(SettingsService(folder.path()), FormatError);
    // Valid JSON is not enough; the root has to be an object of named entries.
    WriteFile("[1, 2]");
    EXPECT_THROW(SettingsService(folder.path()), FormatError);
}

TEST_F(SettingsFixture, WebDavServerUrlReadsWithOneTrailingSlash)
{
    struct Case
    {
        QString stored;
        QString read;
    };
    // The slash is added on reading, not on writing: the file keeps the text as it was entered.
    // The empty address stays empty, since a lone slash would look like a configured server.
    const Case cases[] = {{u""_s, u""_s},
                          {u"https://dav.example.org/remote"_s, u"https://dav.example.org/remote/"_s},
                          {u"https://dav.example.org/remote/"_s, u"https://dav.example.org/remote/"_s}};
    for (const Case& c : cases) {
        settings->SetWebDavServerUrl(c.stored);
        EXPECT_EQ(settings->WebDavServerUrl(), c.read);
        EXPECT_EQ(FileEntries().value(u"WebDavServerUrl"_s).toObject().value(u"value"_s).toString(),
                  c.stored);
    }
}

TEST_F(SettingsFixture, CalendarIdsSplitAtEveryBar)
{
    struct Case
    {
        QString stored;
        std::optional<QStringList> ids;
    };
    // The empty text means that no calendars were chosen and gives no list at all, not a list with
    // one empty id. Otherwise no piece is lost: a||b has an empty id in the middle and a| one at
    // the end.
    const Case cases[] = {{u""_s, std::nullopt},
                          {u"one"_s, QStringList{u"one"_s}},
                          {u"a|b"_s, QStringList{u"a"_s, u"b"_s}},
                          {u"a||b"_s, QStringList{u"a"_s, u""_s, u"b"_s}},
                          {u"a|"_s, QStringList{u"a"_s, u""_s}}};
    for (const Case& c : cases) {
        settings->SetCalendars(c.stored);
        EXPECT_EQ(settings->GetCalendarIds(), c.ids) << qPrintable(c.stored);
    }
}

TEST_F(SettingsFixture, SecretsNeverSitInTheFileInClear)
{
    // The search below looks for Refresh*Token with its asterisk, because the setting names in the
    // file contain RefreshToken without one and would match.
    const QString token = u"M.C507_BAY.0.U.-Refresh*Token!abc"_s;
    settings->SetRefreshToken(token);
    // The three tokens differ in their last character, so a getter that returned its neighbour's
    // value would fail the checks after the reopening.
    settings->SetOneNoteRefreshToken(token + u"1"_s);
    settings->SetCalendarRefreshToken(token + u"2"_s);
    settings->SetWebDavPassword(u"dav-secret"_s);
    settings->SetSyncPassword(u"sync-secret"_s);
    settings->SetBackupPassword(u"backup-secret"_s);
    settings->SetLoginPassword(u"login-secret"_s);
    settings->SetOAuthLoginCodeVerifier(u"pending-verifier"_s);
    const QByteArray bytes = FileBytes();
    for (const char* secret : {"Refresh*Token", "dav-secret", "sync-secret", "backup-secret", "login-secret",
                               "pending-verifier"}) {
        EXPECT_FALSE(bytes.contains(secret)) << secret;
    }
    // Storing the secrets has created the key file by now. With reading and writing by the owner
    // masked out, no permission may be left, which rules out group, others and the execute bit.
    const QFileInfo keyFile(protector->KeyFilePath());
    ASSERT_TRUE(keyFile.exists());
    EXPECT_EQ(keyFile.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());

    // The new protector has to fetch the key from its file, so the reads below show that key and
    // secrets both survive a restart.
    Reopen();
    EXPECT_EQ(settings->RefreshToken(), token);
    EXPECT_EQ(settings->OneNoteRefreshToken(), token + u"1"_s);
    EXPECT_EQ(settings->CalendarRefreshToken(), token + u"2"_s);
    EXPECT_EQ(settings->WebDavPassword(), u"dav-secret"_s);
    EXPECT_EQ(settings->SyncPassword(), u"sync-secret"_s);
    EXPECT_EQ(settings->OAuthLoginCodeVerifier(), u"pending-verifier"_s);
}

TEST_F(SettingsFixture, SecretEdgeCases)
{
    // A token stored in clear by an earlier run reads back unchanged.
    WriteFile(R"({"RefreshToken": {"type": "string", "value": "plain-old-token"}})");
    Reopen();
    EXPECT_EQ(settings->RefreshToken(), u"plain-old-token"_s);
    // Writing it again protects it.
    settings->SetRefreshToken(u"plain-old-token"_s);
    EXPECT_FALSE(FileBytes().contains("plain-old-token"));
    EXPECT_EQ(settings->RefreshToken(), u"plain-old-token"_s);

    // Unchanged secret: the stored text stays as it is (no new nonce, no write).
    const QByteArray before = FileBytes();
    settings->SetRefreshToken(u"plain-old-token"_s);
    // Encrypting with a fresh nonce gives other bytes even for the same secret, so identical bytes
    // mean that the setter compared the clear text and left the entry alone.
    EXPECT_EQ(FileBytes(), before);

    // The empty text is stored as the empty text.
    settings->SetRefreshToken(u""_s);
    EXPECT_EQ(FileEntries().value(u"RefreshToken"_s).toObject().value(u"value"_s).toString(), u""_s);
    EXPECT_EQ(settings->RefreshToken(), u""_s);

    // A protected value moved to another setting does not open there.
    settings->SetRefreshToken(u"token-a"_s);
    // The entry is copied with its type and its protected text, so the setting's name is the one
    // thing that differs. The name must therefore take part in the protection.
    const QJsonValue protectedToken = FileEntries().value(u"RefreshToken"_s);
    QJsonObject entries = FileEntries();
    entries.insert(u"CalendarRefreshToken"_s, protectedToken);
    WriteFile(QJsonDocument(entries).toJson());
    Reopen();
    EXPECT_THROW(settings->CalendarRefreshToken(), SecretProtectionError);
    // ... and a new value replaces it.
    settings->SetCalendarRefreshToken(u"token-c"_s);
    EXPECT_EQ(settings->CalendarRefreshToken(), u"token-c"_s);

    // Without its key file a protected value is reported, never returned as garbage.
    ASSERT_TRUE(QFile::remove(protector->KeyFilePath()));
    // The reopening gives a protector that has not seen the old key, so nothing held in memory can
    // stand in for the removed file.
    Reopen();
    EXPECT_THROW(settings->RefreshToken(), SecretProtectionError);
}

TEST_F(SettingsFixture, WritesFromSeveralThreadsAreAllKept)
{
    // The backup and sync services write from worker threads while the UI thread writes too.
    QList<QFuture<void>> writers;
    // Each thread owns one setting and counts it up to 25, so the last value is known whatever the
    // interleaving. A writer that saved an outdated copy of the whole file would set another
    // thread's setting back. The fourth thread takes the longer way through the protector.
    for (int thread = 0; thread < 4; ++thread) {
        writers.append(QtConcurrent::run([this, thread] {
            for (int i = 1; i <= 25; ++i) {
                switch (thread) {
                case 0:
                    settings->SetUiScaling(i);
                    break;
                case 1:
                    settings->SetAvatarScaling(i);
                    break;
                case 2:
                    settings->SetLastSelectedGradingCategoryId(i);
                    break;
                default:
                    settings->SetRefreshToken(u"token-%1"_s.arg(i));
                    break;
                }
            }
        }));
    }
    // Waiting is required before Reopen(), which destroys the objects the writers use.
    for (QFuture<void>& writer : writers) {
        writer.waitForFinished();
    }
    Reopen();
    EXPECT_EQ(settings->UiScaling(), 25);
    EXPECT_EQ(settings->AvatarScaling(), 25);
    EXPECT_EQ(settings->LastSelectedGradingCategoryId(), 25);
    EXPECT_EQ(settings->RefreshToken(), u"token-25"_s);
}

TEST_F(SettingsFixture, TwoFirstUsesOfTheKeyAgreeOnOneKey)
{
    // Two objects on one folder without a key stand for two processes starting together. Both may
    // find the key file missing and try to create it.
    SecretProtector first(folder.path());
    SecretProtector second(folder.path());
    QFuture<QString> a = QtConcurrent::run([&first] { return first.Protect(u"RefreshToken"_s, u"a"_s); });
    QFuture<QString> b = QtConcurrent::run([&second] { return second.Protect(u"RefreshToken"_s, u"b"_s); });
    // result() blocks until its thread is done, so neither protector is used after this point by a
    // running task.
    const QString protectedA = a.result();
    const QString protectedB = b.result();
    // A third object knows just the key on disk. If one of the first two had gone on with a key
    // that lost the race, its text would not open here.
    SecretProtector later(folder.path());
    EXPECT_EQ(later.Unprotect(u"RefreshToken"_s, protectedA), u"a"_s);
    EXPECT_EQ(later.Unprotect(u"RefreshToken"_s, protectedB), u"b"_s);
    // Hidden files are listed too, so a temporary file left over from creating the key would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"settings.key"_s});
}

// Runs the start-up migration over stored settings and reports whether the message was shown.
class SettingsMigrationTest : public SettingsFixture
{
protected:
    // Returns how often the message was shown, not just whether. The callback is a coroutine that
    // counts through a reference to a local; this holds because WaitFor returns after the
    // migration has ended.
    int Migrate(bool withEncryption = true)
    {
        int shown = 0;
        vellora::test::WaitFor(SettingsMigration::Run(*settings, withEncryption ? &encryption : nullptr,
                                                      [&shown]() -> QCoro::Task<void> {
                                                          ++shown;
                                                          co_return;
                                                      }));
        return shown;
    }
    EncryptionService encryption;
};

TEST_F(SettingsMigrationTest, FreshInstallation)
{
    EXPECT_EQ(Migrate(), 0);
    // The length of a UUID without braces: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(settings->Id().size(), 36);
    EXPECT_EQ(settings->Id(), settings->Id().toLower());
    // Empty passwords stay empty. An encrypted empty text would look like a password that had been
    // set.
    EXPECT_EQ(settings->SyncPassword(), u""_s);
    EXPECT_EQ(settings->SyncPassword2(), u""_s);
    EXPECT_EQ(settings->LoginPassword(), u""_s);
    EXPECT_EQ(settings->RefreshToken(), u""_s);
    EXPECT_EQ(settings->SettingsVersion(), 7);
    EXPECT_EQ(settings->CalendarMode(), 1);
    EXPECT_TRUE(settings->NewScheduleMigrationDone());
}

TEST_F(SettingsMigrationTest, LayoutZeroWithDifferentPasswordsShowsTheMessageOnce)
{
    // No layout version is stored, so it reads as its default 0 and the steps start from the
    // oldest layout.
    settings->SetBackupPassword(u"backup"_s);
    settings->SetSyncPassword(u"sync"_s);
    EXPECT_EQ(Migrate(), 1);
    // Read after the run, because the migration creates the id. It is the secret for Decrypt
    // below.
    const QString id = settings->Id();
    // Two layers are involved: the getter removes the protection of the settings file, and what it
    // returns is still encrypted under the id. The hash in SyncPassword2 can check a password
    // without revealing it.
    EXPECT_EQ(encryption.Decrypt(id, settings->SyncPassword()), u"sync"_s);
    EXPECT_EQ(encryption.Decrypt(id, settings->BackupPassword()), u"backup"_s);
    EXPECT_TRUE(encryption.VerifyHash(settings->SyncPassword2(), u"sync"_s));
    EXPECT_TRUE(encryption.VerifyHash(settings->BackupPassword2(), u"backup"_s));
    EXPECT_EQ(settings->SettingsVersion(), 7);
    Reopen();
    EXPECT_EQ(Migrate(), 0);
    // The id has to stay the same, since a new one would make the passwords encrypted under the
    // old one unreadable.
    EXPECT_EQ(settings->Id(), id);
}

TEST_F(SettingsMigrationTest, LayoutZeroCopiesTheBackupPassword)
{
    settings->SetBackupPassword(u"backup"_s);
    // With just one of the two passwords set there is no conflict to tell the user about, so the
    // count stays 0.
    EXPECT_EQ(Migrate(), 0);
    EXPECT_EQ(encryption.Decrypt(settings->Id(), settings->SyncPassword()), u"backup"_s);
}

TEST_F(SettingsMigrationTest, StepsDependOnTheStoredLayout)
{
    struct Case
    {
        int layout;
        int provider;
        bool protect;
        bool tokenKept;
        bool protectionKept;
        bool folderKept;
    };
    // The rows sit on both sides of each limit. The token survives from layout 4 with provider 0,
    // but from layout 5 with provider 1. The start-up protection and its password hash survive
    // from layout 6, the backup folder from layout 7. For example, layout 4 with provider 1 loses
    // all of them, while layout 6 loses just the folder.
    const Case cases[] = {
        {3, 0, true, false, false, false}, {4, 0, true, true, false, false},
        {4, 1, true, false, false, false}, {5, 1, true, true, false, false},
        {6, 1, true, true, true, false},   {7, 0, true, true, true, true},
    };
    for (const Case& c : cases) {
        // The file is kept between the cases, and the previous one left it at layout 7. Each case
        // therefore stores every setting it checks, the layout included.
        Reopen();
        settings->SetSettingsVersion(c.layout);
        settings->SetCloudProvider(c.provider);
        settings->SetRefreshToken(u"token"_s);
        settings->SetProtectStartup(c.protect);
        settings->SetLoginPassword2(u"salt_hash"_s);
        settings->SetAutomaticDailyBackupFolderPath(u"/backups"_s);
        // With this mark already set, the calendar mode 2 has to come through unchanged.
        settings->SetNewScheduleMigrationDone(true);
        settings->SetCalendarMode(2);
        Migrate();
        EXPECT_EQ(settings->RefreshToken() == u"token"_s, c.tokenKept) << c.layout << "/" << c.provider;
        EXPECT_EQ(settings->ProtectStartup(), c.protectionKept) << c.layout;
        EXPECT_EQ(settings->LoginPassword2() == u"salt_hash"_s, c.protectionKept) << c.layout;
        EXPECT_EQ(settings->AutomaticDailyBackupFolderPath() == u"/backups"_s, c.folderKept) << c.layout;
        EXPECT_EQ(settings->SettingsVersion(), 7);
        EXPECT_EQ(settings->CalendarMode(), 2);
    }
}

TEST_F(SettingsMigrationTest, WithoutEncryptionThePasswordStepIsSkipped)
{
    settings->SetSyncPassword(u"sync"_s);
    Migrate(false);
    // The id is created in the password step, so it stays empty here and the password keeps its
    // clear form. The layout still rises to 7, because the other steps do not need the encryption
    // service.
    EXPECT_EQ(settings->Id(), u""_s);
    EXPECT_EQ(settings->SyncPassword(), u"sync"_s);
    EXPECT_EQ(settings->SettingsVersion(), 7);
}

} // namespace
