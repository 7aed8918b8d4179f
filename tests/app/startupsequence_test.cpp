#include "app/startupsequence.h"

#include "common/error.h"
#include "contracts/ilogger.h"
#include "core/databasefile.h"
#include "core/dbconnection.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "waitfor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

class RecordingLogger final : public ILogger
{
public:
    QStringList errors;

    void Write(LogLevel level, QStringView, const QString& renderedMessage,
               const QString& exceptionText) override
    {
        if (level >= LogLevel::Error) {
            errors << renderedMessage + u": "_s + exceptionText;
        }
    }
};

struct FailureCase
{
    const char* name;
    // The step that fails, by its place: 0 settings, 1 backups, 2 database, 3 main view; -1 none.
    int failing;
    QString textKey;
};

class StartupFailure : public ::testing::TestWithParam<FailureCase>
{};

// Each step that fails stops the steps after it, is logged and is shown with what to do; the
// sequence never ends without telling ready or failed.
TEST_P(StartupFailure, StopsTellsAndLogs)
{
    const FailureCase& c = GetParam();
    QStringList ran;
    const auto step = [&ran, &c](int index, QString name) {
        return [&ran, &c, index, name]() -> QCoro::Task<void> {
            ran << name;
            if (index == c.failing) {
                // The reason's own full stop is dropped: the text goes on with its own.
                throw IoError(u"disk full."_s);
            }
            co_return;
        };
    };
    RecordingLogger logger;
    StartupSequence sequence(StartupSteps{step(0, u"settings"_s), step(1, u"backups"_s),
                                          step(2, u"database"_s), step(3, u"main view"_s)},
                             &logger);
    QSignalSpy changed(&sequence, &StartupSequence::stateChanged);
    test::WaitFor(sequence.Run());

    const QStringList all{u"settings"_s, u"backups"_s, u"database"_s, u"main view"_s};
    EXPECT_EQ(ran, c.failing < 0 ? all : all.mid(0, c.failing + 1));
    EXPECT_EQ(changed.count(), 1);
    // Only the steps that finished have a time, in their order.
    const std::vector<StartupSequence::StepTime>& times = sequence.StepTimes();
    ASSERT_EQ(times.size(), static_cast<std::size_t>(c.failing < 0 ? 4 : c.failing));
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        EXPECT_NE(times[i].step, times[i + 1].step);
    }
    if (c.failing < 0) {
        EXPECT_TRUE(sequence.IsReady());
        EXPECT_FALSE(sequence.HasFailed());
        EXPECT_TRUE(logger.errors.isEmpty());
        return;
    }
    EXPECT_FALSE(sequence.IsReady());
    EXPECT_TRUE(sequence.HasFailed());
    EXPECT_EQ(sequence.ErrorTitle(), LocalizedStrings::Lookup(u"StartupFailedTitle"_s));
    EXPECT_EQ(sequence.ErrorText(), LocalizedStrings::Lookup(c.textKey).replace(u"{0}"_s, u"disk full"_s));
    ASSERT_EQ(logger.errors.size(), 1);
    EXPECT_TRUE(logger.errors.front().contains(u"disk full"_s)) << logger.errors.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Steps, StartupFailure,
                         ::testing::Values(FailureCase{"None", -1, {}},
                                           FailureCase{"Settings", 0, u"StartupSettingsFailed"_s},
                                           FailureCase{"Backup", 1, u"StartupBackupFailed"_s},
                                           FailureCase{"Database", 2, u"StartupDatabaseFailed"_s},
                                           FailureCase{"MainView", 3, u"StartupMainViewFailed"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupSequence, RunsItsStepsOnce)
{
    int runs = 0;
    const auto step = [&runs]() -> QCoro::Task<void> {
        ++runs;
        co_return;
    };
    StartupSequence sequence(StartupSteps{step, step, step, step}, nullptr);
    test::WaitFor(sequence.Run());
    test::WaitFor(sequence.Run());
    EXPECT_EQ(runs, 4);
}

struct RescueCase
{
    const char* name;
    QString failing;
    bool canRescue;
    // What ran in the first run, and in the run again after the failing step was mended.
    QStringList firstRun;
    QStringList again;
};

class StartupRescue : public ::testing::TestWithParam<RescueCase>
{};

// A damaged database is checked before anything backs it up; when it fails to check or open, the
// start can run again from the check once a backup took its place. Other failures stay final.
TEST_P(StartupRescue, RunsAgainFromTheCheckOnlyAfterADatabaseFailure)
{
    const RescueCase& c = GetParam();
    QStringList ran;
    QString failing = c.failing;
    const auto step = [&ran, &failing](QString name) {
        return [&ran, &failing, name]() -> QCoro::Task<void> {
            ran << name;
            if (name == failing) {
                throw DatabaseFileError(u"damaged"_s);
            }
            co_return;
        };
    };
    StartupSteps steps{step(u"settings"_s), step(u"backups"_s), step(u"open"_s), step(u"main view"_s)};
    steps.checkDatabase = step(u"check"_s);
    StartupSequence sequence(std::move(steps), nullptr);
    test::WaitFor(sequence.Run());
    EXPECT_EQ(ran, c.firstRun);
    EXPECT_TRUE(sequence.HasFailed());
    EXPECT_EQ(sequence.CanRescue(), c.canRescue);

    ran.clear();
    failing.clear();
    QSignalSpy changed(&sequence, &StartupSequence::stateChanged);
    test::WaitFor(sequence.RunAgain());
    EXPECT_EQ(ran, c.again);
    EXPECT_EQ(sequence.IsReady(), c.canRescue);
    EXPECT_EQ(sequence.HasFailed(), !c.canRescue);
    // Running again clears the failure at once, so that the splash shows the start going on.
    EXPECT_EQ(changed.count(), c.canRescue ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupRescue,
    ::testing::Values(RescueCase{"Check",
                                 u"check"_s,
                                 true,
                                 {u"settings"_s, u"check"_s},
                                 {u"check"_s, u"backups"_s, u"open"_s, u"main view"_s}},
                      RescueCase{"Open",
                                 u"open"_s,
                                 true,
                                 {u"settings"_s, u"check"_s, u"backups"_s, u"open"_s},
                                 {u"check"_s, u"backups"_s, u"open"_s, u"main view"_s}},
                      RescueCase{"Settings", u"settings"_s, false, {u"settings"_s}, {}},
                      RescueCase{
                          "Backup", u"backups"_s, false, {u"settings"_s, u"check"_s, u"backups"_s}, {}},
                      RescueCase{"MainView",
                                 u"main view"_s,
                                 false,
                                 {u"settings"_s, u"check"_s, u"backups"_s, u"open"_s, u"main view"_s},
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Damage
{
    CutToHalf,
    NoDatabase,
    ForeignDatabase,
    PageOverwritten,
};

struct DamagedCase
{
    const char* name;
    Damage damage;
    // The reason the splash must give, in the window's language.
    QString (*reason)();
};

class StartupDamagedDatabase : public ::testing::TestWithParam<DamagedCase>
{
protected:
    void TearDown() override { LocalizedStrings::SetLanguage(u"en"_s); }

    // A database of the program's two first tables with enough rows for many pages, then damaged.
    QString MakeDamaged(Damage damage) const
    {
        const QString path = m_folder.filePath(u"db"_s);
        {
            DbConnection connection(path);
            const bool foreign = damage == Damage::ForeignDatabase;
            connection.Execute(foreign ? u"CREATE TABLE Pupil (id INTEGER PRIMARY KEY, name TEXT)"_s
                                       : u"CREATE TABLE Student (id INTEGER PRIMARY KEY, name TEXT)"_s);
            connection.Execute(u"CREATE TABLE Course (id INTEGER PRIMARY KEY, name TEXT)"_s);
            connection.Execute(u"CREATE INDEX CourseName ON Course (name)"_s);
            for (int i = 0; i < 400; ++i) {
                connection.Execute(u"INSERT INTO Course (name) VALUES (?)"_s,
                                   {u"Kurs %1 "_s.arg(i).repeated(20)});
            }
        }
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        switch (damage) {
        case Damage::CutToHalf:
            file.resize(size / 2 / 4096 * 4096);
            break;
        case Damage::NoDatabase:
            file.resize(0);
            file.write(QByteArray("Dear teacher, this is no database.\n").repeated(200));
            break;
        case Damage::ForeignDatabase:
            break;
        case Damage::PageOverwritten:
            // The pages of the index and the table behind the schema, the header left whole.
            file.seek(4096);
            file.write(QByteArray(int(size - 2 * 4096), '\x5a'));
            break;
        }
        return path;
    }

    QTemporaryDir m_folder;
};

// The splash of a German window tells why the database cannot be used in German, the English one
// in English: the reason comes from the store's checks, inside the splash's own text.
TEST_P(StartupDamagedDatabase, TellsTheReasonInTheWindowsLanguage)
{
    const DamagedCase& c = GetParam();
    const QString path = MakeDamaged(c.damage);
    for (const QString& language : {u"de"_s, u"en"_s}) {
        LocalizedStrings::SetLanguage(language);
        StartupSteps steps;
        // The checks the program runs before anything backs the file up or opens it.
        steps.checkDatabase = [path]() -> QCoro::Task<void> {
            DatabaseFile::RecoverInterruptedCommit(path);
            DatabaseFile::CheckIsDatabase(path);
            DatabaseFile::CheckPages(path);
            DatabaseFile::CheckIsProgramDatabase(path);
            co_return;
        };
        StartupSequence sequence(std::move(steps), nullptr);
        test::WaitFor(sequence.Run());
        ASSERT_TRUE(sequence.CanRescue()) << language.toStdString();
        const QString reason = Resources::Format(Resources::DatabaseFileNotUsable(), path, c.reason());
        QString sentence = reason;
        sentence.chop(1);
        EXPECT_EQ(sequence.ErrorText(),
                  LocalizedStrings::Lookup(u"StartupDatabaseFailed"_s).replace(u"{0}"_s, sentence))
            << sequence.ErrorText().toStdString();
        if (language == u"de"_s) {
            for (const QString& english : {u"usable database"_s, u"left as it is"_s, u" it "_s, u" its "_s,
                                           u"malformed"_s, u"database main"_s}) {
                EXPECT_FALSE(sequence.ErrorText().contains(english)) << sequence.ErrorText().toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StartupDamagedDatabase,
    ::testing::Values(
        DamagedCase{"CutToHalf", Damage::CutToHalf, &Resources::DatabaseFileCutShort},
        DamagedCase{"NoDatabase", Damage::NoDatabase, &Resources::DatabaseFileNoHeader},
        DamagedCase{"ForeignDatabase", Damage::ForeignDatabase, &Resources::DatabaseFileForeign},
        DamagedCase{"PageOverwritten", Damage::PageOverwritten, &Resources::DatabaseFilePagesDamaged}),
    [](const auto& info) { return std::string(info.param.name); });

// The share a step tells is shown while it runs; the next step starts with the running bar again,
// not with the last step's figure.
TEST(StartupSequence, ShowsAStepsProgressOnlyWhileItRuns)
{
    StartupSequence* running = nullptr;
    double seenByMainView = 0;
    const auto none = []() -> QCoro::Task<void> { co_return; };
    const auto opening = [&running]() -> QCoro::Task<void> {
        running->SetProgress(0.5);
        co_return;
    };
    const auto mainView = [&running, &seenByMainView]() -> QCoro::Task<void> {
        seenByMainView = running->Progress();
        co_return;
    };
    StartupSequence sequence(StartupSteps{none, none, opening, mainView}, nullptr);
    running = &sequence;
    EXPECT_LT(sequence.Progress(), 0);
    QList<double> shown;
    QObject::connect(&sequence, &StartupSequence::progressChanged, &sequence,
                     [&shown, &sequence] { shown << sequence.Progress(); });
    test::WaitFor(sequence.Run());
    EXPECT_EQ(shown, (QList<double>{0.5, -1}));
    EXPECT_LT(seenByMainView, 0);
    EXPECT_TRUE(sequence.IsReady());
}

} // namespace

} // namespace vellora
