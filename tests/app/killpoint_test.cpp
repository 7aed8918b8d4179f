// The program killed right after any file change under its data folder (a write, rename, link,
// unlink or fsync) must start again on the old or the new data, with nothing left in the clear that
// no start removes. Each case runs the work once to count its points, then kills it at a sample of
// them (every point when VELLORA_KILL_SWEEP=full, as the benchmark target kill_sweep runs it).

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

struct Outcome
{
    bool killed = false;
    int exitCode = 0;
    QStringList courses;
    QStringList settings;
    QStringList backups;
    QStringList students;
    QString encrypted;
    QString workbook;
    QStringList pictures;
    QStringList plans;
    QString errors;
};

QStringList Titles(const QString& prefix, int count)
{
    QStringList titles;
    for (int i = 1; i <= count; ++i) {
        titles << prefix + u' ' + QString::number(i);
    }
    return titles;
}

bool CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
            QFile::setPermissions(target, it.fileInfo().permissions());
        } else if (!QFile::copy(it.filePath(), target)) {
            return false;
        }
    }
    return true;
}

class KillPoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(u"tmp"_s);
    }

    QString Path(const QString& name) const { return m_root.filePath(name); }

    Outcome Run(const QString& home, const QStringList& arguments, long killAfter = -1,
                long* counted = nullptr)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VELLORA_HOME"_s, home);
        environment.insert(u"TMPDIR"_s, Path(u"tmp"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (killAfter >= 0) {
#ifdef VELLORA_SANITIZER_RUNTIME
            environment.insert(u"LD_PRELOAD"_s,
                               QStringLiteral(VELLORA_SANITIZER_RUNTIME " " VELLORA_KILL_SHIM));
#else
            environment.insert(u"LD_PRELOAD"_s, QStringLiteral(VELLORA_KILL_SHIM));
#endif
            environment.insert(u"VELLORA_KILL_UNDER"_s, home);
            environment.insert(u"VELLORA_KILL_AFTER"_s, QString::number(killAfter));
            environment.insert(u"VELLORA_KILL_REPORT"_s, Path(u"count"_s));
            if (m_named) {
                environment.insert(u"VELLORA_KILL_NAMED"_s, u"1"_s);
            }
            QFile::remove(Path(u"count"_s));
        }
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(VELLORA_KILL_CHILD), arguments);
        Outcome outcome;
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            outcome.errors = u"timed out"_s;
        }
        outcome.killed = child.exitStatus() == QProcess::CrashExit;
        outcome.exitCode = child.exitCode();
        outcome.errors += QString::fromUtf8(child.readAllStandardError());
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"course "_s)) {
                outcome.courses << line.mid(7);
            } else if (line.startsWith(u"setting "_s)) {
                outcome.settings << line.mid(8);
            } else if (line.startsWith(u"backup "_s)) {
                outcome.backups << line.mid(7);
            } else if (line.startsWith(u"student "_s)) {
                outcome.students << line.mid(8);
            } else if (line.startsWith(u"encrypted "_s)) {
                outcome.encrypted = line.mid(10);
            } else if (line.startsWith(u"picture "_s)) {
                outcome.pictures << line.mid(8);
            } else if (line.startsWith(u"plan "_s)) {
                outcome.plans << line.mid(5);
            } else if (line.startsWith(u"workbook "_s)) {
                outcome.workbook = line.mid(9);
            }
        }
        if (counted) {
            QFile count(Path(u"count"_s));
            *counted = count.open(QIODevice::ReadOnly) ? count.readAll().trimmed().toLong() : -1;
        }
        return outcome;
    }

    // Files that hold data in the clear outside the database and the settings, or work files that
    // a start would never remove: what a kill may not leave once the program has started again.
    QStringList Leftovers(const QString& home) const
    {
        static const QRegularExpression work(
            u"^(unsync|localsync|syncFolder|unsyncFolder|seccopy_|copy_|zero_db_|dbb|db-restore|"
            u"vellora-syncfile|vellora-sync-)|^(settings\\.json|secret\\.key|db)\\.[A-Za-z0-9]{6}$|"
            u"^qt_temp\\.|syncdownload"_s);
        QStringList found;
        for (const QString& folder : {home, Path(u"tmp"_s)}) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                if (work.match(it.fileName()).hasMatch()) {
                    found << QDir(m_root.path()).relativeFilePath(it.filePath());
                }
            }
        }
        return found;
    }

    // The files below the home and the temporary folder, but the database itself, that hold one of
    // the texts as it is written: personal data in the clear beside the store.
    QStringList PlainCopies(const QString& home, const QStringList& texts) const
    {
        QStringList found;
        for (const QString& folder : {home, Path(u"tmp"_s)}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                if (it.fileName() == u"db"_s) {
                    continue;
                }
                QFile file(it.filePath());
                const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                for (const QString& text : texts) {
                    if (bytes.contains(text.toUtf8())) {
                        found << QDir(m_root.path()).relativeFilePath(it.filePath()) + u' ' + text;
                    }
                }
            }
        }
        return found;
    }

    // The names in a folder but the file's, hidden ones too, that are no whole copy of the file's new
    // content: a file replaced whole may leave, killed between the link of the finished copy and
    // its rename over the file, that copy under the file's name plus "." and six characters.
    static QStringList Beside(const QString& folder, const QString& name,
                              const std::function<bool(const QString&)>& whole)
    {
        const QRegularExpression copy(u"^"_s + QRegularExpression::escape(name) + u"\\.[A-Za-z0-9]{6}$"_s);
        QStringList names;
        for (const QString& found :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (found != name && !(copy.match(found).hasMatch() && whole(QDir(folder).filePath(found)))) {
                names << found;
            }
        }
        return names;
    }

    // The points tried: all of them in the full sweep or when asked, else every one of the first
    // `dense` and about a dozen spread over the run.
    static std::vector<long> Points(long total, bool every, long dense)
    {
        std::set<long> points;
        const bool full = every || qEnvironmentVariable("VELLORA_KILL_SWEEP") == u"full"_s;
        const long step = full ? 1 : std::max(1L, total / 12);
        for (long n = 1; n <= total; n += step) {
            points.insert(n);
        }
        for (long n = 1; n <= std::min(dense, total); ++n) {
            points.insert(n);
        }
        points.insert(total);
        return {points.begin(), points.end()};
    }

    struct Figures
    {
        long points = 0;
        long tried = 0;
        long old = 0;
        long changed = 0;
    };

    // Kills the work at each point on a fresh copy of the pristine home, then starts the program
    // again (the check, by default a plain start): it must open, on the old or the new state, with
    // nothing plain left.
    Figures Sweep(const char* name, const QString& pristine, const QStringList& work,
                  const std::function<int(const Outcome&)>& judge, const QStringList& check = {u"open"_s},
                  bool every = false, long dense = 0)
    {
        Figures figures;
        const QString home = Path(u"home"_s);
        QDir(home).removeRecursively();
        EXPECT_TRUE(CopyFolder(pristine, home));
        const Outcome whole = Run(home, work, 0, &figures.points);
        EXPECT_EQ(whole.exitCode, 0) << whole.errors.toStdString();
        EXPECT_GT(figures.points, 0) << "the shim saw no file change";
        for (const long n : Points(figures.points, every, dense)) {
            SCOPED_TRACE(testing::Message()
                         << name << " killed after file change " << n << " of " << figures.points);
            QDir(home).removeRecursively();
            QDir(Path(u"tmp"_s)).removeRecursively();
            QDir().mkpath(Path(u"tmp"_s));
            EXPECT_TRUE(CopyFolder(pristine, home));
            Run(home, work, n);
            const Outcome after = Run(home, check);
            ++figures.tried;
            EXPECT_EQ(after.exitCode, 0) << after.errors.toStdString();
            const int state = judge(after);
            EXPECT_NE(state, 0) << after.courses.join(u", "_s).toStdString() << " / "
                                << after.settings.join(u", "_s).toStdString() << " / "
                                << after.backups.join(u", "_s).toStdString();
            (state == 1 ? figures.old : figures.changed) += state != 0 ? 1 : 0;
            EXPECT_EQ(Leftovers(home).join(u", "_s).toStdString(), "");
            if (HasFailure()) {
                break;
            }
        }
        std::printf("kill sweep %s: %ld points, %ld tried, %ld opened the old state, %ld the new\n", name,
                    figures.points, figures.tried, figures.old, figures.changed);
        std::fflush(stdout);
        return figures;
    }

    // A home after a first start, its course titles and settings.
    QString Started(const QString& name, Outcome* outcome = nullptr)
    {
        const QString home = Path(name);
        const Outcome started = Run(home, {u"open"_s});
        EXPECT_EQ(started.exitCode, 0) << started.errors.toStdString();
        if (outcome) {
            *outcome = started;
        }
        return home;
    }

    QTemporaryDir m_root;
    // The work runs on a file system without unnamed files: every work file has a name.
    bool m_named = false;
};

TEST_F(KillPoints, AGrowingCommitLeavesTheOldOrTheNewCourses)
{
    Outcome before;
    const QString pristine = Started(u"pristine"_s, &before);
    const QStringList after = before.courses + Titles(u"Added"_s, 300);
    Sweep("commit", pristine, {u"commit"_s}, [&](const Outcome& o) {
        return o.courses == before.courses ? 1 : o.courses == after ? 2 : 0;
    });
}

TEST_F(KillPoints, AFirstStartLeavesNoDatabaseOrAWholeOne)
{
    Outcome fresh;
    Started(u"reference"_s, &fresh);
    const QString pristine = Path(u"empty"_s);
    QDir().mkpath(pristine);
    // A first start killed leaves nothing to keep: any state that opens with the demo data is whole.
    Sweep("first start", pristine, {u"open"_s},
          [&](const Outcome& o) { return o.courses == fresh.courses ? 2 : 0; });
}

// A sync file the teacher chose, or the newest one of the signed-in cloud drive, downloaded into
// the temporary folder first: from a drive that hands the file over whole, and through the
// program's OneDrive client, whose stream fills the local file as the bytes arrive.
TEST_F(KillPoints, ARestoreOfASyncFileLeavesTheOldOrTheNewCourses)
{
    // The sync file of a home with 40 new courses, restored into a home of the same password.
    const QString file = Path(u"new.vlsync"_s);
    const Outcome source = Run(Path(u"source"_s), {u"syncfile"_s, file, u"New"_s});
    ASSERT_EQ(source.exitCode, 0) << source.errors.toStdString();
    Outcome before;
    const Outcome target = Run(Path(u"pristine"_s), {u"syncfile"_s, Path(u"old.vlsync"_s), u"Old"_s});
    ASSERT_EQ(target.exitCode, 0) << target.errors.toStdString();
    before = target;
    struct Case
    {
        const char* mode;
        long dense; // the points tried one by one: the client's download comes first
    };
    const Case cases[] = {{"restore", 0}, {"download", 0}, {"drivedownload", 16}};
    for (const Case& c : cases) {
        Sweep(
            c.mode, Path(u"pristine"_s), {QString::fromUtf8(c.mode), file},
            [&](const Outcome& o) {
                return o.courses == before.courses ? 1 : o.courses == source.courses ? 2 : 0;
            },
            {u"open"_s}, false, c.dense);
    }
}

TEST_F(KillPoints, ARestoreOfADatabaseBackupLeavesTheOldOrTheNewCourses)
{
    // The backup of a home with 40 new courses, restored into a home of the same password.
    const QString file = Path(u"new.vellora"_s);
    const Outcome source = Run(Path(u"source"_s), {u"backup"_s, file, u"New"_s});
    ASSERT_EQ(source.exitCode, 0) << source.errors.toStdString();
    const Outcome before = Run(Path(u"pristine"_s), {u"backup"_s, Path(u"old.vellora"_s), u"Old"_s});
    ASSERT_EQ(before.exitCode, 0) << before.errors.toStdString();
    Sweep("backup restore", Path(u"pristine"_s), {u"loadbackup"_s, file}, [&](const Outcome& o) {
        return o.courses == before.courses ? 1 : o.courses == source.courses ? 2 : 0;
    });
}

// Killed at any point of the start's daily backup, the next start of the day finds the day's
// backup whole, or writes it: never an empty or cut file that counts as the day's backup.
TEST_F(KillPoints, ADailyBackupLeavesAWholeBackupOfTheDayAfterTheNextStart)
{
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
    struct Case
    {
        const char* name;
        QString chosen; // the backup folder set; empty: the default one
        QString folder;
    };
    const Case cases[] = {
        {"daily backup, chosen folder", Path(u"home/backups"_s), Path(u"home/backups"_s)},
        {"daily backup, default folder", QString(), Path(u"home/downloads/Vellora"_s)},
    };
    for (const Case& c : cases) {
        const QString pristine = Started(QString::fromUtf8(c.name));
        const Outcome prepared = Run(pristine, {u"backupsettings"_s, c.chosen});
        ASSERT_EQ(prepared.exitCode, 0) << prepared.errors.toStdString();
        const Figures figures = Sweep(
            c.name, pristine, {u"dailybackup"_s, c.folder},
            [&](const Outcome& o) {
                // Every file of the folder is a whole backup (a second one of the day may lie in the
                // default folder under a number), no unfinished one is left, and the day's counts.
                const bool whole = std::all_of(o.backups.begin(), o.backups.end(),
                                               [](const QString& b) { return b.endsWith(u".vellora ok"_s); });
                return whole && o.backups.contains(today + u"_daily.vellora ok"_s) &&
                               o.settings.contains(u"LastAutomaticBackup "_s + today)
                           ? 2
                           : 0;
            },
            {u"dailybackup"_s, c.folder}, true);
        EXPECT_EQ(figures.tried, figures.points);
    }
}

TEST_F(KillPoints, ASettingsSaveLeavesTheOldOrTheNewValue)
{
    const QString pristine = Path(u"pristine"_s);
    const Outcome before = Run(pristine, {u"settings"_s, u"old"_s});
    ASSERT_EQ(before.exitCode, 0) << before.errors.toStdString();
    Sweep("settings", pristine, {u"settings"_s, u"new"_s}, [](const Outcome& o) {
        // Each setting is saved on its own: each is the old or the new value.
        for (const QString& setting : o.settings) {
            if (!setting.endsWith(u" old"_s) && !setting.endsWith(u" new"_s)) {
                return 0;
            }
        }
        return o.settings.size() == 2 ? (o.settings.join(u' ').contains(u"new"_s) ? 2 : 1) : 0;
    });
}

// The first secret saved makes the key it is protected with: killed at any point, the next start
// reads the sync password the teacher set, or none, and never a setting its key cannot open.
TEST_F(KillPoints, AFirstSecretSavedLeavesItsKeyOrNothing)
{
    const QString pristine = Path(u"pristine"_s);
    QDir().mkpath(pristine);
    Sweep(
        "first secret", pristine, {u"settings"_s, u"new"_s},
        [](const Outcome& o) {
            const QString password = o.settings.value(0);
            return password == u"SyncPassword "_s ? 1 : password == u"SyncPassword new"_s ? 2 : 0;
        },
        {u"open"_s}, true);
}

// A page of a lesson plan kept in the cache over the one kept before: the next start reads the
// old or the new page, and the cache holds no other copy of it.
TEST_F(KillPoints, ACachedLessonPlanLeavesTheOldOrTheNewPage)
{
    const QString pristine = Path(u"pristine"_s);
    const Outcome old = Run(pristine, {u"cache"_s, u"old-plan"_s});
    ASSERT_EQ(old.exitCode, 0) << old.errors.toStdString();
    ASSERT_TRUE(old.settings.contains(u"Cached old-plan"_s));
    Sweep(
        "cached lesson plan", pristine, {u"cache"_s, u"new-plan"_s},
        [&](const Outcome& o) {
            EXPECT_EQ(QDir(Path(u"home/cache/html"_s))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                          .join(u", "_s)
                          .toStdString(),
                      "page.html");
            return o.settings.contains(u"Cached old-plan"_s)   ? 1
                   : o.settings.contains(u"Cached new-plan"_s) ? 2
                                                               : 0;
        },
        {u"cached"_s}, true);
}

// A damaged database kept beside itself before a restore replaces it, for a helper to look at:
// killed at any point, no cut copy lies there under the name of a kept one, and the next start
// leaves no other copy of it. A file system without unnamed files (an encrypted home folder, a
// network share) makes every work file under a name.
TEST_F(KillPoints, ADamagedDatabaseKeptAsideIsWholeOrAbsent)
{
    const QString pristine = Path(u"pristine"_s);
    QDir().mkpath(pristine + u"/local"_s);
    QFile damaged(pristine + u"/local/db"_s);
    QByteArray bytes(300 * 1024, 'x');
    bytes.replace(0, 16, "not a database!!");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write(bytes) == bytes.size());
    damaged.close();
    struct Case
    {
        const char* name;
        bool named;
    };
    const Case cases[] = {{"damaged database kept aside", false},
                          {"damaged database kept aside, no unnamed files", true}};
    for (const Case& c : cases) {
        m_named = c.named;
        Sweep(
            c.name, pristine, {u"keepaside"_s},
            [](const Outcome& o) {
                if (o.settings.contains(u"Aside bad"_s)) {
                    return 0;
                }
                return o.settings.contains(u"Aside ok"_s) ? 2 : 1;
            },
            {u"asides"_s}, true);
    }
}

// The settings of the first layout brought up to the current one at a start, each entry saved on
// its own: killed at any point, the next start's migration ends with the backup and the sync
// password the teacher set, stored under the id and their hashes.
TEST_F(KillPoints, ASettingsMigrationKeepsThePasswords)
{
    const QString pristine = Path(u"pristine"_s);
    const Outcome old = Run(pristine, {u"oldsettings"_s});
    ASSERT_EQ(old.exitCode, 0) << old.errors.toStdString();
    Sweep(
        "settings migration", pristine, {u"migrate"_s},
        [](const Outcome& o) { return o.settings.contains(u"Migrated 7 backup-plain sync-plain"_s) ? 2 : 0; },
        {u"migrate"_s}, true);
}

// Storing the personal fields encrypted under the store's password, or plain again: killed at any
// file change, the next start reads every student under the old or the new state, and no file
// beside the database holds a student's name as written.
TEST_F(KillPoints, EncryptingOrDecryptingTheStoreLeavesTheOldOrTheNewState)
{
    struct Case
    {
        const char* name;
        QStringList prepare; // what the home has done before the sweep
        QString before;
        QString after;
    };
    const Case cases[] = {
        {"encrypt", {}, u"0"_s, u"1"_s},
        {"decrypt", {u"encrypt"_s}, u"1"_s, u"0"_s},
    };
    for (const Case& c : cases) {
        Outcome plain;
        const QString pristine = Started(QString::fromUtf8(c.name), &plain);
        ASSERT_FALSE(plain.students.isEmpty());
        if (!c.prepare.isEmpty()) {
            const Outcome prepared = Run(pristine, c.prepare);
            ASSERT_EQ(prepared.exitCode, 0) << prepared.errors.toStdString();
            ASSERT_EQ(prepared.encrypted, c.before);
        }
        QStringList names;
        for (const QString& student : plain.students) {
            names << student.section(u' ', -1);
        }
        Sweep(c.name, pristine, {QString::fromUtf8(c.name)}, [&](const Outcome& o) {
            EXPECT_EQ(PlainCopies(Path(u"home"_s), names).join(u", "_s).toStdString(), "");
            if (o.students != plain.students) {
                return 0;
            }
            return o.encrypted == c.before ? 1 : o.encrypted == c.after ? 2 : 0;
        });
    }
}

// The first start of a store just encrypted writes the cache of its field keys: killed at any
// point, the next start reads every student as before.
TEST_F(KillPoints, AKeyCacheWrittenAtAStartLeavesTheStoreReadable)
{
    Outcome plain;
    const QString pristine = Started(u"pristine"_s, &plain);
    const Outcome encrypted = Run(pristine, {u"encrypt"_s});
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.errors.toStdString();
    // The encryption leaves the cache to the next start's load.
    ASSERT_FALSE(QFileInfo::exists(pristine + u"/local/fieldkeys"_s));
    Sweep(
        "key cache", pristine, {u"open"_s},
        [&](const Outcome& o) { return o.students == plain.students && o.encrypted == u"1"_s ? 2 : 0; },
        {u"open"_s}, true);
}

// A sync file saved over the one in a folder the teacher chose (a folder a cloud drive's program
// mirrors, say): the folder holds the old or the new file, whole, and nothing else.
TEST_F(KillPoints, ASyncFileSavedOverAnOldOneLeavesTheOldOrTheNewFile)
{
    const QString pristine = Path(u"pristine"_s);
    QDir().mkpath(pristine + u"/cloud"_s);
    const Outcome old = Run(pristine, {u"syncfile"_s, pristine + u"/cloud/Vellora.vlsync"_s, u"Old"_s});
    ASSERT_EQ(old.exitCode, 0) << old.errors.toStdString();
    const Outcome added = Run(pristine, {u"addcourses"_s, u"New"_s});
    ASSERT_EQ(added.exitCode, 0) << added.errors.toStdString();
    ASSERT_NE(added.courses, old.courses);
    // A sync file of the same data has the same length.
    const QString reference = Path(u"reference.vlsync"_s);
    ASSERT_EQ(Run(pristine, {u"writesync"_s, reference}).exitCode, 0);
    const qint64 length = QFileInfo(reference).size();
    const QString file = Path(u"home/cloud/Vellora.vlsync"_s);
    // What the file holds is what a restore of it opens.
    Sweep("sync file saved", pristine, {u"writesync"_s, file},
          [&](const Outcome& o) {
              const auto whole = [&](const QString& copy) { return QFileInfo(copy).size() == length; };
              EXPECT_EQ(Beside(Path(u"home/cloud"_s), u"Vellora.vlsync"_s, whole).join(u", "_s).toStdString(),
                        "");
              return o.courses == old.courses ? 1 : o.courses == added.courses ? 2 : 0;
          },
          {u"restore"_s, file});
}

// The workbook of a course exported to a file the teacher named: that file is the old one, absent
// when there was none, or the whole new workbook, and the folder holds nothing else.
TEST_F(KillPoints, ACourseWorkbookExportLeavesTheOldFileOrAWholeWorkbook)
{
    struct Case
    {
        const char* name;
        bool oldFile;
    };
    const Case cases[] = {{"export over an old file", true}, {"export to a new file", false}};
    const QString reference = Started(u"reference"_s);
    const Outcome whole = Run(reference, {u"export"_s, reference + u"/Course.xlsx"_s});
    ASSERT_EQ(whole.exitCode, 0) << whole.errors.toStdString();
    const Outcome listed = Run(reference, {u"workbook"_s, reference + u"/Course.xlsx"_s});
    ASSERT_TRUE(listed.workbook.startsWith(u"ok "_s)) << listed.workbook.toStdString();
    for (const Case& c : cases) {
        const QString pristine = Started(QString::fromUtf8(c.name));
        QDir().mkpath(pristine + u"/exports"_s);
        const QByteArray oldBytes = "an older file of the teacher's";
        if (c.oldFile) {
            QFile old(pristine + u"/exports/Course.xlsx"_s);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(oldBytes) == oldBytes.size());
        }
        const QString file = Path(u"home/exports/Course.xlsx"_s);
        Sweep(c.name, pristine, {u"export"_s, file},
              [&](const Outcome& o) {
                  const auto whole = [&](const QString& copy) {
                      return Run(Path(u"home"_s), {u"workbook"_s, copy}).workbook == listed.workbook;
                  };
                  EXPECT_EQ(
                      Beside(Path(u"home/exports"_s), u"Course.xlsx"_s, whole).join(u", "_s).toStdString(),
                      "");
                  QFile written(file);
                  if (o.workbook == u"absent"_s) {
                      return c.oldFile ? 0 : 1;
                  }
                  if (c.oldFile && written.open(QIODevice::ReadOnly) && written.readAll() == oldBytes) {
                      return 1;
                  }
                  return o.workbook == listed.workbook ? 2 : 0;
              },
              {u"workbook"_s, file});
    }
}

// A picture file taken in as a student's photo, into a plain and into an encrypted store, and over
// the photo the student had: the next start reads the student's old or new photo, every other one
// as it was.
TEST_F(KillPoints, APhotoTakenInLeavesTheOldOrTheNewPhoto)
{
    const auto write = [this](const QString& name, const QByteArray& base64) {
        QFile file(Path(name));
        const QByteArray png = QByteArray::fromBase64(base64);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
        return file.fileName();
    };
    // PNGs of one red and of one blue pixel.
    const QString picture = write(
        u"photo.png"_s,
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    const QString older =
        write(u"older.png"_s,
              "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGNgYPgPAAEDAQAIicLsAAAAAElFTkSuQmCC");
    struct Case
    {
        const char* name;
        QList<QStringList> prepare;
    };
    const Case cases[] = {{"photo", {}},
                          {"photo, encrypted store", {{u"encrypt"_s}}},
                          {"photo replaced", {{u"photo"_s, older}}},
                          {"photo replaced, encrypted store", {{u"encrypt"_s}, {u"photo"_s, older}}}};
    for (const Case& c : cases) {
        const QString pristine = Started(QString::fromUtf8(c.name));
        for (const QStringList& step : c.prepare) {
            const Outcome prepared = Run(pristine, step);
            ASSERT_EQ(prepared.exitCode, 0) << prepared.errors.toStdString();
        }
        const Outcome before = Run(pristine, {u"photos"_s});
        ASSERT_EQ(before.exitCode, 0) << before.errors.toStdString();
        const QString reference = Path(u"reference "_s + QString::fromUtf8(c.name));
        ASSERT_TRUE(CopyFolder(pristine, reference));
        const Outcome taken = Run(reference, {u"photo"_s, picture});
        ASSERT_EQ(taken.exitCode, 0) << taken.errors.toStdString();
        ASSERT_NE(taken.pictures, before.pictures);
        Sweep(c.name, pristine, {u"photo"_s, picture},
              [&](const Outcome& o) {
                  return o.pictures == before.pictures ? 1 : o.pictures == taken.pictures ? 2 : 0;
              },
              {u"photos"_s});
    }
}

// The seating plan of a course and the topic of a lesson saved over the ones saved before, as
// their pages save them: the next start reads the old or the new plan, never a course without
// its seats or a plan of some old and some new seats.
TEST_F(KillPoints, APlanSavedLeavesTheOldOrTheNewPlan)
{
    struct Case
    {
        const char* name;
        const char* mode;
        QString before;
        QString after;
    };
    const Case cases[] = {{"seating plan saved", "seatingplan", u"1"_s, u"2"_s},
                          {"lesson plan saved", "lessonplan", u"Old topic"_s, u"New topic"_s}};
    for (const Case& c : cases) {
        const QString pristine = Started(QString::fromUtf8(c.name));
        const QString mode = QString::fromUtf8(c.mode);
        const Outcome before = Run(pristine, {mode, c.before});
        ASSERT_EQ(before.exitCode, 0) << before.errors.toStdString();
        ASSERT_FALSE(before.plans.isEmpty());
        const QString reference = Path(u"reference "_s + QString::fromUtf8(c.name));
        ASSERT_TRUE(CopyFolder(pristine, reference));
        const Outcome after = Run(reference, {mode, c.after});
        ASSERT_EQ(after.exitCode, 0) << after.errors.toStdString();
        ASSERT_NE(after.plans, before.plans);
        Sweep(c.name, pristine, {mode, c.after},
              [&](const Outcome& o) { return o.plans == before.plans  ? 1
                                             : o.plans == after.plans ? 2
                                                                      : 0; },
              {u"plans"_s});
    }
}

// The teacher's data taken off this computer after an upload: the next start opens the old data or
// an empty store, and never a file it cannot open or the demo data.
TEST_F(KillPoints, ADeletedDatabaseLeavesTheOldOrAnEmptyStore)
{
    Outcome before;
    const QString pristine = Started(u"pristine"_s, &before);
    ASSERT_FALSE(before.courses.isEmpty());
    Sweep("database deleted", pristine, {u"deletedb"_s}, [&](const Outcome& o) {
        return o.courses == before.courses && o.students == before.students ? 1
               : o.courses.isEmpty() && o.students.isEmpty()                ? 2
                                                                            : 0;
    });
}

// The daily log's files of the days past the kept week removed as the day's first line is written:
// killed at any point, the next start keeps the log of each day of the week and no older one.
TEST_F(KillPoints, ALogRotationKeepsTheWeeksLogs)
{
    const QString pristine = Path(u"pristine"_s);
    const QString logs = u"/local/temp/logs"_s;
    QDir().mkpath(pristine + logs);
    const QDate today = QDate::currentDate();
    const auto name = [](QDate day) { return u"vellora-log-"_s + day.toString(u"yyyyMMdd"_s) + u".txt"_s; };
    QStringList kept{name(today)};
    for (int days = 1; days <= 9; ++days) {
        QFile old(pristine + logs + u'/' + name(today.addDays(-days)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("an older day's line\n") > 0);
        if (days < 7) {
            kept << name(today.addDays(-days));
        }
    }
    kept.sort();
    Sweep(
        "log rotation", pristine, {u"log"_s},
        [&](const Outcome&) {
            return QDir(Path(u"home"_s) + logs).entryList(QDir::Files | QDir::Hidden, QDir::Name) == kept ? 2
                                                                                                          : 0;
        },
        {u"log"_s}, true);
}

} // namespace
} // namespace vellora
