/*
 * Collects numbered schema and demo scripts into one list of lines and runs such a list against a
 * database in a single transaction. Texts come through the reader given to the constructor: either
 * straight from the embedded resources, or from a map that Load fills ahead of time, so that
 * collection itself stays synchronous. GenerateExecutionLinesFromFile asks that reader pass by
 * pass, and ExecuteLines interprets the guard lines as it meets them. The two share nothing but
 * the list, so the lines must reach ExecuteLines in the order they were collected.
 */
#include "schemascripts.h"

#include "dbconnection.h"
#include "schemamigrations.h"

#include "contracts/iassetsservice.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSchema, "vellora.store.schema")

namespace vellora {

namespace {

// Block K of the scripts is written for data up to version T; newer data already has its result.
constexpr int Thresholds[] = {10, 11, 12, 5, 14, 15, 16, 17, 18};

// The schema script first: without it a pass does not exist.
constexpr const char16_t* ScriptPrefixes[] = {u"Data/db_", u"Data/data_", u"Data/de_data_"};

// The asset's text, or nothing when it cannot be read.
QCoro::Task<std::optional<QString>> ReadAsset(const IAssetsService& assets, QString name)
{
    std::optional<QString> text;
    QCoro::Task<QString> reading = assets.ReadTextFromFileAsync(name);
    // Only an IoError counts as a missing script; any other exception passes through to the
    // awaiting caller.
    try {
        text = co_await std::move(reading);
    } catch (const IoError& e) {
        qCInfo(lcSchema).noquote() << u"Script %1 not read: %2"_s.arg(name, e.Message());
    }
    co_return text;
}

// Outside the coroutine: GCC 12 frees the captures of a lambda written inside one twice.
SchemaScripts FromTexts(QHash<QString, QString> texts)
{
    return SchemaScripts([texts = std::move(texts)](const QString& name) -> std::optional<QString> {
        const auto found = texts.constFind(name);
        return found == texts.constEnd() ? std::nullopt : std::optional<QString>(*found);
    });
}

} // namespace

SchemaScripts::SchemaScripts(AssetReader reader)
    : m_reader(std::move(reader))
{}

std::optional<QString> SchemaScripts::ReadEmbedded(const QString& name)
{
    QFile file(u":/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

QCoro::Task<SchemaScripts> SchemaScripts::Load(const IAssetsService& assets)
{
    QHash<QString, QString> texts;
    for (int pass = 1;; ++pass) {
        bool schemaFound = false;
        for (const char16_t* prefix : ScriptPrefixes) {
            const QString name = QString::fromUtf16(prefix) + QString::number(pass);
            QCoro::Task<std::optional<QString>> reading = ReadAsset(assets, name);
            const std::optional<QString> text = co_await std::move(reading);
            if (text) {
                texts.insert(name, *text);
            }
            // A missing db_N ends the whole load before its demo scripts are asked for, while a
            // missing data_N only leaves a gap in the map, which CollectLines later reports as
            // false.
            if (prefix == ScriptPrefixes[0]) {
                schemaFound = text.has_value();
                if (!schemaFound) {
                    break;
                }
            }
        }
        if (!schemaFound) {
            break;
        }
    }
    co_return FromTexts(std::move(texts));
}

std::optional<int> SchemaScripts::GuardThreshold(int block)
{
    if (block < 1 || block > 9) {
        return std::nullopt;
    }
    return Thresholds[block - 1];
}

bool SchemaScripts::CollectLines(const QString& prefix, QStringList& lines, int pass) const
{
    std::optional<QString> text = m_reader(prefix + QString::number(pass));
    if (!text) {
        return false;
    }
    // A byte order mark left in front would hide a leading "--" or "#" of the first line from
    // ExecuteLines.
    if (text->startsWith(QChar(0xFEFF))) {
        text->remove(0, 1);
    }
    static const QRegularExpression lineBreak(u"[\r\n]"_s);
    lines.append(text->split(lineBreak, Qt::SkipEmptyParts));
    return true;
}

QStringList SchemaScripts::GenerateExecutionLinesFromFile(bool includeDemoData, int beginAtPass,
                                                          std::optional<int> stopAtPass, bool demoDataDeleted,
                                                          const QString& language) const
{
    qCInfo(lcSchema).noquote()
        << u"GenerateExecutionLinesFromFile: beginAtPass=%1, stopAtPass=%2, includeDemoData=%3"_s
               .arg(beginAtPass)
               .arg(stopAtPass ? QString::number(*stopAtPass) : u"null"_s,
                    includeDemoData ? u"True"_s : u"False"_s);
    QStringList lines;
    // Without a stop, passes run until a script is missing; a missing demo script ends the
    // collection too, though the lines gathered so far stay. With beginAtPass 3, stopAtPass 4,
    // demo data and "de" the order is db_3, data_3, de_data_3, db_4, data_4, de_data_4.
    for (int pass = beginAtPass;; ++pass) {
        if (!CollectLines(u"Data/db_"_s, lines, pass)) {
            break;
        }
        if (includeDemoData && !demoDataDeleted) {
            if (!CollectLines(u"Data/data_"_s, lines, pass)) {
                break;
            }
            if (language == u"de"_s && !CollectLines(u"Data/de_data_"_s, lines, pass)) {
                break;
            }
        }
        // Checked after collecting, so the stop pass is included; a stop below beginAtPass never
        // matches.
        if (stopAtPass && *stopAtPass == pass) {
            break;
        }
    }
    return lines;
}

void SchemaScripts::ExecuteLines(DbConnection& connection, const QStringList& lines,
                                 std::optional<int> importedVersion)
{
    // Table rebuilds drop parent tables; with foreign keys on, SQLite would empty the child tables.
    // The pragma is ignored inside a transaction, so it goes before and after.
    connection.Execute(u"PRAGMA foreign_keys = OFF"_s);
    // Declared outside the try so that the handlers can name the line that was running; it stays
    // empty if the failure comes before the first line.
    QString currentLine;
    try {
        connection.RunInTransaction([&](DbConnection& c) {
            bool skip = false;
            // Filled at the opening guard and used at the closing one, so the old rows survive
            // whatever the statements between do to their tables.
            SchemaMigrations::LegacyAppointments appointments;
            SchemaMigrations::LegacyGrades grades;
            for (const QString& line : lines) {
                if (line.isEmpty() || line.startsWith(u"--"_s)) {
                    continue;
                }
                currentLine = line;
                if (line.startsWith(u"#check"_s)) {
                    const QStringList parts = line.split(u'_');
                    if (parts.size() < 2) {
                        throw FormatError(u"A guard line needs a block number: %1"_s.arg(line));
                    }
                    const QString& block = parts[1];
                    // Only a single digit 1 to 9 sets skip, which also keeps the dereference of
                    // GuardThreshold valid; other block names leave skip as it was.
                    if (block.size() == 1 && block[0] >= u'1' && block[0] <= u'9') {
                        const int k = block[0].digitValue();
                        // Without an importedVersion the block runs. Block 6 has threshold 15, so
                        // version 15 still runs it and version 16 skips it.
                        skip = importedVersion && *importedVersion > *GuardThreshold(k);
                        if (k == 6 && !skip) {
                            // A false result skips the statements and, since skip stays set, also
                            // the migration at #endcheck_6.
                            skip = !SchemaMigrations::ReadLegacyAppointments(c, appointments);
                        } else if (k == 8 && !skip) {
                            grades = SchemaMigrations::ReadLegacyGrades(c);
                        }
                    }
                    continue;
                }
                if (line.startsWith(u"#endcheck"_s)) {
                    if (line.contains(u'_')) {
                        const QStringList parts = line.split(u'_');
                        if (parts.size() < 2) {
                            throw FormatError(u"A guard line needs a block number: %1"_s.arg(line));
                        }
                        if (parts[1] == u"6"_s && !skip) {
                            SchemaMigrations::MigrateAppointmentsFrom15To16(c, appointments);
                        } else if (parts[1] == u"8"_s && !skip) {
                            SchemaMigrations::MigrateGradesFrom17To18(c, grades);
                        }
                    }
                    skip = false;
                    continue;
                }
                // Comes after the guard tests, so a skipped block still finds its #endcheck; other
                // # lines are ignored.
                if (line.startsWith(u'#') || skip) {
                    continue;
                }
                QString statement = line;
                // Every placeholder in one line gets the same GUID, the next line a new one.
                statement.replace(u"%%metadata_id%%"_s, QUuid::createUuid().toString(QUuid::WithoutBraces));
                c.Execute(statement);
            }
        });
    } catch (const Error& e) {
        connection.Execute(u"PRAGMA foreign_keys = ON"_s);
        throw ScriptError(e.Message(), currentLine);
    } catch (const std::exception& e) {
        connection.Execute(u"PRAGMA foreign_keys = ON"_s);
        throw ScriptError(QString::fromUtf8(e.what()), currentLine);
    }
    connection.Execute(u"PRAGMA foreign_keys = ON"_s);
}

} // namespace vellora
