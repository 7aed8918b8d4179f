#include "syncfilefixture.h"

namespace vellora {
namespace {

// Every schema pass notes that it ran, in a table of the test's own.
class SchemaPasses : public SyncFiles
{
protected:
    SchemaScripts Scripts() const override
    {
        return SchemaScripts([](const QString& name) -> std::optional<QString> {
            std::optional<QString> text = SchemaScripts::ReadEmbedded(name);
            if (text && name.startsWith(u"Data/db_"_s)) {
                *text += u"\nCREATE TABLE IF NOT EXISTS PassRun (pass INTEGER NOT NULL);\n"
                         u"INSERT INTO PassRun (pass) VALUES (%1);\n"_s.arg(name.sliced(8));
            }
            return text;
        });
    }
};

// A restore builds the passes of the file's data model, imports, then runs only the passes after
// it: a pass run again on the imported rows could redo a migration it has already had.
TEST_F(SchemaPasses, ARestoreRunsEverySchemaPassOnce)
{
    const QString name = WriteSyncFile();
    EXPECT_TRUE(Await(m_backup->Extract(name, false)));
    QStringList expected;
    for (int pass = 1; pass <= SchemaScripts::LastSchemaVersion; ++pass) {
        expected << QString::number(pass) + u":1"_s;
    }
    EXPECT_EQ(Column(*m_data->Connection(),
                     u"SELECT pass || ':' || count(*) FROM PassRun GROUP BY pass ORDER BY pass"_s),
              expected);
}

} // namespace
} // namespace vellora
