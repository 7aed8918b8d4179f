#pragma once

#include "common/error.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vellora {

class DbConnection;
class IAssetsService;

// A schema script that failed; the whole run has been rolled back.
class ScriptError : public Error
{
public:
    ScriptError(const QString& message, QString line)
        : Error(message)
        , m_line(std::move(line))
    {}
    // The line that was running when the run failed.
    const QString& Line() const { return m_line; }

private:
    QString m_line;
};

// The numbered schema and demo scripts, embedded as "Data/db_N", "Data/data_N" and "Data/de_data_N".
// A pass N collects db_N, then (demo data wanted) data_N, then (also German) de_data_N.
class SchemaScripts
{
public:
    // Reads one embedded script by name ("Data/db_3"); nothing when there is no such script.
    using AssetReader = std::function<std::optional<QString>(const QString& name)>;

    // The data model the scripts lead to, and the schema number of the last script: a database or
    // sync file that names a higher number was made by a newer version of the program.
    static constexpr int CurrentDataModelVersion = 18;
    static constexpr int LastSchemaVersion = 19;

    explicit SchemaScripts(AssetReader reader = ReadEmbedded);

    static std::optional<QString> ReadEmbedded(const QString& name);

    // Reads every script of the program through the assets service, ahead of the synchronous
    // collection: db_N, data_N and de_data_N for each pass up to the first missing db_N. A script
    // the service cannot read (not found or any other read error) counts as missing.
    static QCoro::Task<SchemaScripts> Load(const IAssetsService& assets);

    // Appends every line of prefix + pass, unfiltered. False when the script does not exist.
    bool CollectLines(const QString& prefix, QStringList& lines, int pass) const;

    // Collects passes beginAtPass.. (to stopAtPass inclusive, or up to the first missing db_N).
    // Demo scripts join when includeDemoData and the teacher has not removed the demo data; the
    // German demo texts when the language is "de".
    QStringList GenerateExecutionLinesFromFile(bool includeDemoData, int beginAtPass,
                                               std::optional<int> stopAtPass, bool demoDataDeleted,
                                               const QString& language) const;

    // Runs the lines in one transaction of the connection with foreign keys off: "#check_K" blocks
    // are skipped when importedVersion is above their threshold, "#endcheck_6" and "#endcheck_8" run
    // the code migrations, "%%metadata_id%%" becomes a new GUID. All or nothing; throws ScriptError.
    static void ExecuteLines(DbConnection& connection, const QStringList& lines,
                             std::optional<int> importedVersion);

    // The highest importedVersion at which block K still runs; nothing for K outside 1..9.
    static std::optional<int> GuardThreshold(int block);

private:
    AssetReader m_reader;
};

} // namespace vellora
