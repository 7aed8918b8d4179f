/*
 * Runs a restore in a child process, ends it at chosen points and opens what is left through
 * DataService in the test process. Setup has the child fill the folder and keeps a copy of its
 * database outside "local", from which the old state is put back before each round. One test moves
 * the kill forward step by step until a restore finishes; the other spreads kills over a measured
 * run time. The course titles tell which database survived: three "Old" ones or forty "New" ones.
 */
#include "fakesettings.h"
#include "storetestsupport.h"

#include "core/dataservice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// Counts from 1, so "Old " with 3 gives "Old 1", "Old 2", "Old 3", the order in which the titles
// are read back by id.
QStringList Titles(const QString& prefix, int count)
{
    QStringList titles;
    for (int i = 1; i <= count; ++i) {
        titles << prefix + QString::number(i);
    }
    return titles;
}

// A restore killed at any moment leaves "db" the old or the new database, never an empty or half one.
class RestoreCrash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QProcess prepare;
        prepare.start(QStringLiteral(VELLORA_RESTORE_CHILD), {u"prepare"_s, m_root.path()});
        ASSERT_TRUE(prepare.waitForFinished(60000));
        ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::copy(Local(u"db"_s), m_root.filePath(u"pristine"_s)));
    }
    QString Local(const QString& name) const { return m_root.filePath(u"local/"_s + name); }
    void PutTheOldDatabaseBack()
    {
        // The old files go first: QFile::copy refuses an existing target, and a leftover of the
        // last kill would carry over into the next round.
        for (const QString& name : QDir(m_root.filePath(u"local"_s)).entryList(QDir::Files)) {
            QFile::remove(Local(name));
        }
        ASSERT_TRUE(QFile::copy(m_root.filePath(u"pristine"_s), Local(u"db"_s)));
    }
    // Starts the program on what the killed restore left and answers the course titles it shows.
    QStringList OpenTheResult()
    {
        test::FakeSettings settings;
        settings.m_DatabaseHasBeenDeleted = true;
        StoreEnvironment environment;
        environment.localFolder = m_root.filePath(u"local"_s);
        environment.temporaryFolder = m_root.filePath(u"local/temp"_s);
        environment.applicationVersion = u"1.0.0.0"_s;
        DataService data(settings, environment);
        test::Await(data.InitConnection(nullptr));
        const QStringList titles =
            test::Column(*data.Connection(), u"SELECT title FROM Course ORDER BY id"_s);
        test::Await(data.CloseConnection());
        // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns
        // void.
        EXPECT_FALSE(QFile::exists(Local(u"db-restore"_s))) << "the partial file is removed at the start";
        return titles;
    }
    void ExpectOldOrNew(const QStringList& titles)
    {
        // Whole lists are compared, so an empty list or 39 of the 40 new titles matches neither
        // side.
        EXPECT_TRUE(titles == Titles(u"Old "_s, 3) || titles == Titles(u"New "_s, 40))
            << titles.join(u", "_s).toStdString();
    }

    QTemporaryDir m_root;
};

TEST_F(RestoreCrash, EveryStepLeavesTheOldOrTheNewDatabase)
{
    int killAt = 0;
    // Has no upper bound: the loop ends at the first kill step the restore no longer reaches, when
    // the child prints "done".
    for (;; ++killAt) {
        SCOPED_TRACE(killAt);
        PutTheOldDatabaseBack();
        QProcess child;
        child.start(QStringLiteral(VELLORA_RESTORE_CHILD),
                    {u"restore"_s, m_root.path(), QString::number(killAt)});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        if (output.contains(u"done"_s)) {
            ASSERT_EQ(child.exitCode(), 0);
            EXPECT_EQ(OpenTheResult(), Titles(u"New "_s, 40));
            break;
        }
        // A child that ended by itself without "done", for example with an error code, stops the
        // test here.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << output.toStdString() << child.readAllStandardError().toStdString();
        const QStringList titles = OpenTheResult();
        ExpectOldOrNew(titles);
        // Killed before the rename the old database stays; after it the new one is there.
        const bool renamed = output.contains(u"finish-renamed"_s);
        EXPECT_EQ(titles, renamed ? Titles(u"New "_s, 40) : Titles(u"Old "_s, 3)) << output.toStdString();
    }
    // Counts the killed rounds: kills at 0 to 5 and a finished restore at 6 give 6.
    EXPECT_GE(killAt, 6) << "every step of the restore was reached";
}

TEST_F(RestoreCrash, AKillAtAnyMomentLeavesTheOldOrTheNewDatabase)
{
    // How long a whole restore takes here, then kills spread over that time (inside the import too).
    PutTheOldDatabaseBack();
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(QStringLiteral(VELLORA_RESTORE_CHILD), {u"restore"_s, m_root.path()});
    ASSERT_TRUE(whole.waitForFinished(60000));
    const qint64 duration = timer.elapsed();
    ASSERT_EQ(whole.exitCode(), 0);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        PutTheOldDatabaseBack();
        QProcess child;
        child.start(QStringLiteral(VELLORA_RESTORE_CHILD), {u"restore"_s, m_root.path()});
        ASSERT_TRUE(child.waitForStarted());
        // A restore of 900 ms is killed after 100, 200, up to 800 ms. A child that finishes sooner
        // leaves the new database, which passes too, so the exit status is not checked.
        QThread::msleep(static_cast<unsigned long>(duration * i / 9));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        ExpectOldOrNew(OpenTheResult());
    }
}

} // namespace
} // namespace vellora
