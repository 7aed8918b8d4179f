// Two connections to one file, as the store keeps them: a write of one waits for the other's
// instead of failing with "database is locked".
#include "core/dbconnection.h"

#include <QFuture>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

class TwoConnections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        DbConnection setup(Path());
        setup.Execute(u"CREATE TABLE Note (id INTEGER PRIMARY KEY, writer INTEGER, seen INTEGER)"_s);
    }

    QString Path() const { return dir.filePath(u"db"_s); }

    int Count(const QString& sql)
    {
        DbConnection reader(Path());
        return reader.ExecuteScalar(sql).value_or(QVariant()).toInt();
    }

    // Runs work on a connection of its own on a worker; answers the error it met, none if none.
    static QFuture<QString> OnWorker(QString path, std::function<void(DbConnection&)> work)
    {
        return QtConcurrent::run([path, work]() {
            try {
                DbConnection connection(path);
                work(connection);
                return QString();
            } catch (const std::exception& error) {
                return QString::fromUtf8(error.what());
            }
        });
    }

    QTemporaryDir dir;
};

TEST_F(TwoConnections, AWriteWaitsForTheTransactionOfTheOther)
{
    DbConnection first(Path());
    first.BeginTransaction();
    first.Execute(u"INSERT INTO Note (writer, seen) VALUES (1, 0)"_s);
    QFuture<QString> other = OnWorker(Path(), [](DbConnection& connection) {
        connection.Execute(u"INSERT INTO Note (writer, seen) VALUES (2, 0)"_s);
    });
    // Gives the other connection time to meet the lock; it ends the same when it comes later.
    QThread::msleep(100);
    first.Commit();
    other.waitForFinished();
    EXPECT_EQ(other.result(), QString());
    EXPECT_EQ(Count(u"SELECT count(*) FROM Note"_s), 2);
}

// Each transaction reads before it writes, as the store's commands do: they run one after the
// other, so each saw every row written before it.
TEST_F(TwoConnections, TransactionsThatReadBeforeTheyWriteAllSucceedSideBySide)
{
    constexpr int Rounds = 40;
    const auto writer = [](int id) {
        return [id](DbConnection& connection) {
            for (int i = 0; i < Rounds; ++i) {
                connection.RunInTransaction([id](DbConnection& c) {
                    const int seen = c.ExecuteScalar(u"SELECT count(*) FROM Note"_s).value_or(0).toInt();
                    c.Execute(u"INSERT INTO Note (writer, seen) VALUES (?, ?)"_s, {id, seen});
                });
            }
        };
    };
    QFuture<QString> one = OnWorker(Path(), writer(1));
    QFuture<QString> two = OnWorker(Path(), writer(2));
    one.waitForFinished();
    two.waitForFinished();
    EXPECT_EQ(one.result(), QString());
    EXPECT_EQ(two.result(), QString());
    EXPECT_EQ(Count(u"SELECT count(*) FROM Note"_s), 2 * Rounds);
    EXPECT_EQ(Count(u"SELECT count(DISTINCT seen) FROM Note"_s), 2 * Rounds);
}

// A read transaction takes no write lock: it reads the last committed rows at once while the other
// connection's transaction is still open (one that took the write lock waited for it and then failed).
TEST_F(TwoConnections, AReadTransactionReadsTheCommittedRowsBesideAnOpenWrite)
{
    DbConnection first(Path());
    first.Execute(u"INSERT INTO Note (writer, seen) VALUES (1, 0)"_s);
    first.BeginTransaction();
    first.Execute(u"INSERT INTO Note (writer, seen) VALUES (1, 1)"_s);
    int counted = -1;
    QFuture<QString> reading = OnWorker(Path(), [&counted](DbConnection& connection) {
        counted = connection.RunInReadTransaction([](DbConnection& c) {
            return c.ExecuteScalar(u"SELECT count(*) FROM Note"_s).value_or(0).toInt();
        });
    });
    reading.waitForFinished();
    first.Rollback();
    EXPECT_EQ(reading.result(), QString());
    EXPECT_EQ(counted, 1);
}

} // namespace

// A write with parameters is prepared once and kept: the kept statement must give the same answers
// as a fresh one after it failed, after the table it writes changed, and after a rollback.
TEST_F(TwoConnections, AKeptWriteRunsAgainAfterAFailureASchemaChangeAndARollback)
{
    DbConnection c(Path());
    c.Execute(u"CREATE UNIQUE INDEX OneWriter ON Note (writer)"_s);
    const QString insert = u"INSERT INTO Note (writer, seen) VALUES (?, ?)"_s;
    EXPECT_EQ(c.Execute(insert, {1, 0}), 1);
    EXPECT_THROW(c.Execute(insert, {1, 0}), DatabaseError);
    EXPECT_EQ(c.Execute(insert, {2, 0}), 1);

    c.BeginTransaction();
    EXPECT_EQ(c.Execute(insert, {3, 0}), 1);
    c.Rollback();
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM Note WHERE writer = 3"_s), 0);

    // The table is made again with its columns in another order; the kept text still writes the
    // named columns.
    c.Execute(u"DROP TABLE Note"_s);
    c.Execute(u"CREATE TABLE Note (seen INTEGER, writer INTEGER, id INTEGER PRIMARY KEY)"_s);
    EXPECT_EQ(c.Execute(insert, {4, 7}), 1);
    EXPECT_EQ(Count(u"SELECT seen FROM Note WHERE writer = 4"_s), 7);
    // A NULL after a value: the bindings of the last run do not carry over.
    EXPECT_EQ(c.Execute(insert, {5, QVariant()}), 1);
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM Note WHERE writer = 5 AND seen IS NULL"_s), 1);
}
