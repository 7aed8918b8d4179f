#include "storetestsupport.h"

#include "core/schemascripts.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {

// Without stopAtPass every pass runs; a number ends after that pass and leaves an older schema.
// The language has no effect, as demo data is off.
QString CreateSchemaDatabase(const QTemporaryDir& dir, std::optional<int> stopAtPass, const QString& name)
{
    const QString path = dir.filePath(name);
    DbConnection connection(path);
    const SchemaScripts scripts;
    SchemaScripts::ExecuteLines(connection,
                                scripts.GenerateExecutionLinesFromFile(false, 1, stopAtPass, false, u"en"_s),
                                std::nullopt);
    return path;
}

QStringList Column(DbConnection& connection, const QString& sql)
{
    QStringList values;
    connection.Query(sql, {}, [&](SQLite::Statement& statement) {
        // SQL NULL is written out as a word so that it differs from an empty string.
        values << (statement.getColumn(0).isNull() ? u"NULL"_s
                                                   : QString::fromUtf8(statement.getColumn(0).getText()));
    });
    return values;
}

QString DescribeSchema(DbConnection& connection)
{
    QStringList lines;
    // Leaves out SQLite's internal objects and sorts by name, so the text does not depend on the
    // order of creation.
    const QStringList objects = Column(
        connection,
        u"SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"_s);
    for (const QString& object : objects) {
        // Takes everything after the first space: "table Course" gives "Course".
        const QString name = object.section(u' ', 1);
        lines << object;
        connection.Query(
            u"SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"_s, {name},
            [&](SQLite::Statement& s) {
                // One arg call with all values fills the places in a single pass, so a "%1" inside
                // a default value is not replaced again.
                lines << u"  column %1 %2 type=%3 notnull=%4 default=%5 pk=%6"_s.arg(
                    QString::fromUtf8(s.getColumn(0).getText()), QString::fromUtf8(s.getColumn(1).getText()),
                    QString::fromUtf8(s.getColumn(2).getText()), QString::fromUtf8(s.getColumn(3).getText()),
                    s.getColumn(4).isNull() ? u"none"_s : QString::fromUtf8(s.getColumn(4).getText()),
                    QString::fromUtf8(s.getColumn(5).getText()));
            });
        connection.Query(
            u"SELECT \"from\", \"table\", \"to\", on_delete FROM pragma_foreign_key_list(?) ORDER BY \"from\""_s,
            {name}, [&](SQLite::Statement& s) {
                lines << u"  foreign key %1 -> %2(%3) on delete %4"_s.arg(
                    QString::fromUtf8(s.getColumn(0).getText()), QString::fromUtf8(s.getColumn(1).getText()),
                    QString::fromUtf8(s.getColumn(2).getText()), QString::fromUtf8(s.getColumn(3).getText()));
            });
        connection.Query(u"SELECT name, \"unique\", origin FROM pragma_index_list(?) ORDER BY name"_s, {name},
                         [&](SQLite::Statement& s) {
                             lines << u"  index %1 unique=%2 origin=%3"_s.arg(
                                 QString::fromUtf8(s.getColumn(0).getText()),
                                 QString::fromUtf8(s.getColumn(1).getText()),
                                 QString::fromUtf8(s.getColumn(2).getText()));
                         });
    }
    // Deferred keys are not in the pragmas; the table text says it.
    for (const QString& table : Column(
             connection, u"SELECT name FROM sqlite_master WHERE sql LIKE '%DEFERRABLE%' ORDER BY name"_s)) {
        lines << u"deferred keys in %1"_s.arg(table);
    }
    return lines.join(u'\n') + u'\n';
}

QString ReadTestData(const QString& name)
{
    QFile file(QStringLiteral(VELLORA_CORE_TEST_DATA) + u'/' + name);
    // Opened without text mode, so line endings arrive as stored and must be "\n" to match
    // DescribeSchema. A missing file is a non-fatal failure and gives an empty string.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing test data " << name.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace vellora::test
