/*
 * Checks the schema scripts in stages: the database they build, the lines collected from them,
 * their loading through an assets service, and the execution of lines with guards and rollback. A
 * set of scripts is a function from a name to an optional text, so collection can run on a small
 * table of texts as well as on the embedded scripts. The execution tests feed hand-written lines
 * to a database with one table. The number 19 is written into several expectations and a data file
 * name, so a new schema pass means changing them together.
 */
#include "contracts/platformerrors.h"
#include "core/dbconnection.h"
#include "core/schemascripts.h"
#include "platform/resourceassetsservice.h"
#include "storefixtures.h"
#include "storetestsupport.h"
#include "waitfor.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vellora;
using vellora::test::Column;

namespace {

// Setup builds a new database for each test, so rows that one test adds are not there in the next.
class NewDatabase : public test::SchemaDatabaseTest
{};

TEST_F(NewDatabase, HasTheTablesViewsKeysAndIndexesOfTheCurrentSchema)
{
    const QString actual = test::DescribeSchema(*connection);
    const QString expected = test::ReadTestData(u"schema-19.txt"_s);
    // On a mismatch the actual text is left in the temporary folder, where it can be compared with
    // the stored file or replace it after an intended schema change.
    if (actual != expected) {
        QFile out(QDir::temp().filePath(u"schema-19.actual.txt"_s));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(actual.toUtf8());
        }
    }
    // Compared as std::string, since gtest prints a readable line difference for those.
    EXPECT_EQ(expected.toStdString(), actual.toStdString());
}

TEST_F(NewDatabase, HasTheMetadataRows)
{
    EXPECT_EQ(Column(*connection, u"SELECT id || ' ' || title FROM Metadata ORDER BY id"_s),
              (QStringList{u"1 schema"_s, u"2 id"_s}));
    EXPECT_EQ(Column(*connection, u"SELECT content FROM Metadata WHERE title = 'schema'"_s),
              QStringList{u"19"_s});
    // value(0) gives an empty string when the row is missing, so the pattern below fails instead
    // of an index going out of range.
    const QString id = Column(*connection, u"SELECT content FROM Metadata WHERE title = 'id'"_s).value(0);
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s)
                    .match(id)
                    .hasMatch())
        << id.toStdString();
}

TEST_F(NewDatabase, HoldsExactlyTheLookupRows)
{
    struct Case
    {
        const char* query;
        QStringList rows;
    };
    // The last three rows show that a schema built without demo data starts with no students,
    // courses or events.
    const Case cases[] = {
        {"SELECT attendanceStatus FROM AttendanceStatus ORDER BY attendanceStatus",
         {u"excused_absent"_s, u"excused_late"_s, u"late"_s, u"present"_s, u"unexcused_absent"_s}},
        {"SELECT type FROM RepetitionType ORDER BY type",
         {u"REPEAT_BIWEEKLY"_s, u"REPEAT_MONTHLY"_s, u"REPEAT_NONE"_s, u"REPEAT_WEEKLY"_s}},
        {"SELECT checklistType FROM ChecklistType ORDER BY checklistType", {u"checklist"_s, u"todo"_s}},
        {"SELECT count(*) FROM Student", {u"0"_s}},
        {"SELECT count(*) FROM Course", {u"0"_s}},
        {"SELECT count(*) FROM Event", {u"0"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Column(*connection, QString::fromUtf8(c.query)), c.rows) << c.query;
    }
}

TEST_F(NewDatabase, HasTheGradingScalesInTheOrderTheScriptsAddThem)
{
    const QStringList expected =
        test::ReadTestData(u"grading-systems.txt"_s).split(u'\n', Qt::SkipEmptyParts);
    // Checks the data file itself before it serves as the expectation; the empty part after a
    // final line break is already dropped.
    ASSERT_EQ(expected.size(), 37);
    // rowid follows the order of insertion here, so a scale added in another place fails even when
    // the set is the same.
    EXPECT_EQ(Column(*connection, u"SELECT gradingSystem FROM GradingSystem ORDER BY rowid"_s), expected);
}

TEST_F(NewDatabase, DeletesCascadeThroughTheForeignKeys)
{
    // One row per table forms a chain: rule, appointment, attendance, remark, with a checklist
    // beside the attendance. A single delete at the top then has to pass through every level.
    DbConnection& c = *connection;
    c.Execute(u"INSERT INTO Course (id, title) VALUES (1, 'Math')"_s);
    c.Execute(u"INSERT INTO Student (id, firstName, lastName) VALUES (1, 'Ada', 'Lovelace')"_s);
    c.Execute(u"INSERT INTO CourseMembership (id, courseFK, studentFK) VALUES (1, 1, 1)"_s);
    c.Execute(
        u"INSERT INTO AppointmentRule (id, courseFK, firstDay, lastDay, startTime, endTime) VALUES (1, 1, 'a', 'b', 'c', 'd')"_s);
    c.Execute(u"INSERT INTO Appointment (id, appointmentruleFK, cancelsLessons) VALUES (1, 1, 0)"_s);
    c.Execute(u"INSERT INTO Attendance (id, appointmentFK, coursemembershipFK) VALUES (1, 1, 1)"_s);
    c.Execute(u"INSERT INTO RemarkStatus (id, title) VALUES (1, 'Homework')"_s);
    c.Execute(u"INSERT INTO AttendanceRemark (id, attendanceFK, remarkStatusFK) VALUES (1, 1, 1)"_s);
    c.Execute(
        u"INSERT INTO Checklist (id, appointmentFK, title, checklisttypeFK) VALUES (1, 1, 'Bring', 'todo')"_s);
    c.Execute(u"INSERT INTO CourseAncestry (courseId, parentId) VALUES (1, 1)"_s);
    EXPECT_THROW(c.Execute(u"INSERT INTO CourseAncestry (courseId, parentId) VALUES (1, 1)"_s),
                 DatabaseError);

    // An appointment whose own flag is 0 never blocks lessons, even when its rule does.
    c.Execute(u"UPDATE AppointmentRule SET cancelsLessons = 1"_s);
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM BlockerEvents"_s), QStringList{u"0"_s});
    // With NULL the appointment has no flag of its own, so the 1 of its rule counts and it becomes
    // the one blocker.
    c.Execute(u"UPDATE Appointment SET cancelsLessons = NULL"_s);
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM BlockerEvents"_s), QStringList{u"1"_s});

    // The course and the membership still exist at this point, so the attendance can only go by
    // way of its appointment.
    c.Execute(u"DELETE FROM AppointmentRule WHERE id = 1"_s);
    for (const char* table : {"Appointment", "Attendance", "AttendanceRemark", "Checklist"}) {
        EXPECT_EQ(Column(c, u"SELECT count(*) FROM %1"_s.arg(QString::fromUtf8(table))), QStringList{u"0"_s})
            << table;
    }
    c.Execute(u"DELETE FROM Course WHERE id = 1"_s);
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM CourseMembership"_s), QStringList{u"0"_s});
    EXPECT_EQ(Column(c, u"SELECT count(*) FROM CourseAncestry"_s), QStringList{u"0"_s});
}

// A fake set of scripts, so collection can be checked without the real ones.
SchemaScripts FakeScripts(QHash<QString, QString> files)
{
    return SchemaScripts([files](const QString& name) -> std::optional<QString> {
        // value() alone would give an empty text for an unknown name, which is not the same as a
        // missing script. Only nullopt reports one as missing.
        if (!files.contains(name)) {
            return std::nullopt;
        }
        return files.value(name);
    });
}

TEST(SchemaScriptCollection, CollectsPassesInOrderWithTheDemoScriptsTheSettingsAllow)
{
    // The first text has a byte order mark, a CRLF and blank lines at its end, none of which may
    // show in the collected lines. The mark stands in a literal of its own because "db1a" consists
    // of hex digits, which the \x escape would otherwise swallow. Left out are de_data_3, data_4
    // and db_5, the gaps at which the open-ended cases stop.
    const QHash<QString, QString> files = {
        {u"Data/db_1"_s, u"\xFEFF"
                         "db1a\r\ndb1b\n\n"_s},
        {u"Data/data_1"_s, u"data1"_s},
        {u"Data/de_data_1"_s, u"de1"_s},
        {u"Data/db_2"_s, u"db2"_s},
        {u"Data/data_2"_s, u"data2"_s},
        {u"Data/de_data_2"_s, u"de2"_s},
        {u"Data/db_3"_s, u"db3"_s},
        {u"Data/data_3"_s, u"data3"_s},
        {u"Data/db_4"_s, u"db4"_s},
    };
    // Both begin and stop are included: 2 and 3 collect db2 and db3. Without a stop, collection
    // goes on to the first missing script.
    struct Case
    {
        const char* name;
        bool includeDemoData;
        int begin;
        std::optional<int> stop;
        bool demoDataDeleted;
        const char* language;
        QStringList lines;
    };
    // A gap ends the whole collection, not just its pass: from pass 3 in German, db3 and data3 are
    // taken, de_data_3 is missing, and db4 is not reached although it exists. When demo data was
    // removed, that outweighs includeDemoData, as the case with both set to true shows.
    const Case cases[] = {
        {"schema only, to the first missing script",
         false,
         1,
         {},
         false,
         "en",
         {u"db1a"_s, u"db1b"_s, u"db2"_s, u"db3"_s, u"db4"_s}},
        {"stops at the given pass", false, 2, 3, false, "en", {u"db2"_s, u"db3"_s}},
        {"demo data after each schema script",
         true,
         1,
         2,
         false,
         "en",
         {u"db1a"_s, u"db1b"_s, u"data1"_s, u"db2"_s, u"data2"_s}},
        {"German texts after the demo data",
         true,
         1,
         1,
         false,
         "de",
         {u"db1a"_s, u"db1b"_s, u"data1"_s, u"de1"_s}},
        {"only exactly \"de\" is German", true, 1, 1, false, "de-AT", {u"db1a"_s, u"db1b"_s, u"data1"_s}},
        {"removed demo data stays away", true, 1, 2, true, "de", {u"db1a"_s, u"db1b"_s, u"db2"_s}},
        {"a missing German script ends after its schema script",
         true,
         3,
         {},
         false,
         "de",
         {u"db3"_s, u"data3"_s}},
        {"a missing demo script ends after its schema script", true, 4, {}, false, "en", {u"db4"_s}},
    };
    const SchemaScripts scripts = FakeScripts(files);
    for (const Case& c : cases) {
        EXPECT_EQ(scripts.GenerateExecutionLinesFromFile(c.includeDemoData, c.begin, c.stop,
                                                         c.demoDataDeleted, QString::fromUtf8(c.language)),
                  c.lines)
            << c.name;
    }
}

// Assets from a table; a name mapped to nothing fails to read with an input/output error.
class FakeAssets final : public IAssetsService
{
public:
    explicit FakeAssets(QHash<QString, std::optional<QString>> files)
        : m_files(std::move(files))
    {}
    QUrl GetUri(const QString&) const override { return {}; }
    // The path is taken by value, so the coroutine owns it. Errors thrown in the body reach the
    // caller when it awaits the task, not at the call.
    QCoro::Task<QString> ReadTextFromFileAsync(QString relativePath) const override
    {
        const auto found = m_files.constFind(relativePath);
        if (found == m_files.constEnd()) {
            throw FileNotFoundError(relativePath + u" does not exist"_s);
        }
        if (!found->has_value()) {
            throw IoError(relativePath + u" cannot be read"_s);
        }
        // The first star reads the iterator, the second the optional, which is known to hold a
        // text here.
        co_return **found;
    }
    QCoro::Task<QStringList> ReadLinesFromFileAsync(QString) const override { co_return QStringList(); }

private:
    QHash<QString, std::optional<QString>> m_files;
};

TEST(SchemaScriptCollection, LoadsTheScriptsThroughTheAssetsService)
{
    // A script the service cannot read counts as missing, like one that is not there.
    const FakeAssets assets({{u"Data/db_1"_s, u"db1"_s},
                             {u"Data/data_1"_s, std::nullopt},
                             {u"Data/db_2"_s, u"db2"_s},
                             {u"Data/db_4"_s, u"db4 is beyond the first gap"_s}});
    const SchemaScripts loaded = test::WaitFor(SchemaScripts::Load(assets));
    // There is no db_3, so the text of db_4 is never collected.
    EXPECT_EQ(loaded.GenerateExecutionLinesFromFile(false, 1, {}, false, u"en"_s),
              (QStringList{u"db1"_s, u"db2"_s}));
    // With demo data the unreadable data_1 is the first gap, so even db_2 is left out.
    EXPECT_EQ(loaded.GenerateExecutionLinesFromFile(true, 1, {}, false, u"en"_s), QStringList{u"db1"_s});

    // The program's own assets give the same lines as the embedded scripts, in both languages.
    const ResourceAssetsService programAssets;
    const SchemaScripts fromAssets = test::WaitFor(SchemaScripts::Load(programAssets));
    const SchemaScripts embedded;
    for (const QString& language : {u"en"_s, u"de"_s}) {
        for (bool demo : {false, true}) {
            const QStringList lines = fromAssets.GenerateExecutionLinesFromFile(demo, 1, {}, false, language);
            // Guards the comparison below, which two empty lists would pass as well.
            EXPECT_GT(lines.size(), 100);
            EXPECT_EQ(lines, embedded.GenerateExecutionLinesFromFile(demo, 1, {}, false, language))
                << language.toStdString() << demo;
        }
    }
}

TEST(SchemaScriptCollection, EmbeddedScriptsRunFromPassOneToNineteen)
{
    const SchemaScripts scripts;
    // Each script is looked up by name because collection ends without an error at a gap: a lost
    // German script would merely shorten the German run.
    for (int pass = 1; pass <= 19; ++pass) {
        for (const QString& prefix : {u"Data/db_"_s, u"Data/data_"_s, u"Data/de_data_"_s}) {
            EXPECT_TRUE(SchemaScripts::ReadEmbedded(prefix + QString::number(pass)).has_value())
                << (prefix + QString::number(pass)).toStdString();
        }
    }
    // Collection without a stop runs to the first missing script, so a db_20 would be taken up as
    // soon as it existed.
    EXPECT_FALSE(SchemaScripts::ReadEmbedded(u"Data/db_20"_s).has_value());
}

class ScriptExecution : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        connection.emplace(dir.filePath(u"db"_s));
        connection->Execute(u"CREATE TABLE T (id INTEGER PRIMARY KEY, v TEXT)"_s);
    }
    QStringList Values() { return Column(*connection, u"SELECT v FROM T ORDER BY id"_s); }
    // Declared before the connection, so it is destroyed after it: the database is closed before
    // its folder is removed.
    QTemporaryDir dir;
    std::optional<DbConnection> connection;
};

TEST_F(ScriptExecution, GuardedBlocksRunUpToTheirThreshold)
{
    struct Case
    {
        int block;
        std::optional<int> importedVersion;
        bool runs;
    };
    // Most blocks are tried on both sides of their limit: block 1 runs for an imported version of
    // 10 but not 11, block 4 for 5 but not 6, block 9 for 18 but not 19. Without an imported
    // version block 1 runs too.
    const Case cases[] = {
        {1, std::nullopt, true}, {1, 10, true}, {1, 11, false}, {4, 5, true},  {4, 6, false},  {5, 14, true},
        {5, 15, false},          {7, 16, true}, {7, 17, false}, {9, 18, true}, {9, 19, false}, {3, 0, true},
    };
    for (const Case& c : cases) {
        // The cases share one table, so the rows of the previous case have to go first.
        connection->Execute(u"DELETE FROM T"_s);
        SchemaScripts::ExecuteLines(*connection,
                                    {u"INSERT INTO T (v) VALUES ('before')"_s, u"#check_%1"_s.arg(c.block),
                                     u"INSERT INTO T (v) VALUES ('inside')"_s, u"#endcheck"_s,
                                     u"INSERT INTO T (v) VALUES ('after')"_s},
                                    c.importedVersion);
        // The lines around the guard run either way; "after" shows that #endcheck ends the
        // skipping. Block 1 with version 11 leaves just "before" and "after".
        const QStringList expected =
            c.runs ? QStringList{u"before"_s, u"inside"_s, u"after"_s} : QStringList{u"before"_s, u"after"_s};
        EXPECT_EQ(Values(), expected)
            << "block " << c.block << " imported " << (c.importedVersion ? *c.importedVersion : -1);
    }
}

TEST_F(ScriptExecution, DirectivesAndCommentsNeverReachSqlite)
{
    // Had either DROP reached SQLite, the insert would fail for want of the table. A guard whose
    // number cannot be read, #check_x, lets its block run, and the placeholder is replaced by an
    // id in the same form as the metadata one.
    SchemaScripts::ExecuteLines(*connection,
                                {u"--"_s, u""_s, u"-- DROP TABLE T"_s, u"#DROP TABLE T"_s, u"#check_x"_s,
                                 u"INSERT INTO T (v) VALUES ('%%metadata_id%%')"_s, u"#endcheck"_s},
                                std::nullopt);
    const QStringList values = Values();
    ASSERT_EQ(values.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s)
                    .match(values.first())
                    .hasMatch());
}

TEST_F(ScriptExecution, AFailingLineUndoesTheWholeRunAndNamesTheLine)
{
    struct Case
    {
        const char* name;
        QStringList lines;
        const char* failingLine;
    };
    // In the first case two statements succeed before the third fails, so both the row and the
    // table U have to be taken back; SQLite undoes CREATE TABLE with the transaction. In the
    // second a bare #check is an error, unlike #check_x.
    const Case cases[] = {
        {"bad statement",
         {u"INSERT INTO T (v) VALUES ('a')"_s, u"CREATE TABLE U (x)"_s, u"INSERT INTO Nowhere VALUES (1)"_s},
         "INSERT INTO Nowhere VALUES (1)"},
        {"guard without block number", {u"INSERT INTO T (v) VALUES ('a')"_s, u"#check"_s}, "#check"},
    };
    for (const Case& c : cases) {
        // Caught by hand instead of with EXPECT_THROW, to read the failing line from the error. An
        // exception of another type still fails the test.
        try {
            SchemaScripts::ExecuteLines(*connection, c.lines, std::nullopt);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), QString::fromUtf8(c.failingLine)) << c.name;
        }
        EXPECT_TRUE(Values().isEmpty()) << c.name;
        EXPECT_EQ(Column(*connection, u"SELECT count(*) FROM sqlite_master WHERE name = 'U'"_s),
                  QStringList{u"0"_s});
        // A failed run must hand the connection back with foreign keys enforced and no transaction
        // open, since the next case uses the same one.
        EXPECT_EQ(Column(*connection, u"PRAGMA foreign_keys"_s), QStringList{u"1"_s}) << c.name;
        EXPECT_EQ(connection->TransactionDepth(), 0);
    }
}

} // namespace
