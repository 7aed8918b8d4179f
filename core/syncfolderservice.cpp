#include "syncfolderservice.h"

#include "databasefile.h"
#include "dataservice.h"
#include "lineblockreader.h"
#include "memorytables.h"
#include "syncworkfiles.h"
#include "tablemapping.h"
#include "workerpool.h"

#include "common/runonworker.h"

#include "contracts/imessageboxservice.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/istoragefolderwrapper.h"
#include "contracts/modelvalidationexception.h"
#include "contracts/platformerrors.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/holiday.h"
#include "models/legacyappointments.h"
#include "models/metadata.h"
#include "models/modelserializercontext.h"
#include "models/recordjson.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include "localization/resources.h"

#include <QHash>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <array>
#include <exception>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSync, "vellora.sync")

namespace vellora {

namespace {

template <class T>
std::unique_ptr<Model> ParseLine(std::string_view line)
{
    std::optional<T> record = RecordJson::Deserialize<T>(line);
    if (!record) {
        throw JsonError(u"The line holds null instead of a %1 record."_s.arg(T::Descriptor().Name()));
    }
    return std::make_unique<T>(std::move(*record));
}

template <class T>
SyncRecordType Entry()
{
    if constexpr (std::is_base_of_v<Model, T>) {
        return {&T::Descriptor(), &ParseLine<T>};
    } else {
        return {&T::Descriptor(), nullptr};
    }
}

const std::vector<SyncRecordType>& ImportTypes()
{
    static const std::vector<SyncRecordType> types{
        Entry<Metadata>(),
        Entry<Student>(),
        Entry<Contact>(),
        Entry<Course>(),
        Entry<CourseAncestry>(),
        Entry<CourseMembership>(),
        Entry<AppointmentRule>(),
        Entry<Appointment>(),
        Entry<Attendance>(),
        Entry<GradingCriteria>(),
        Entry<GradingRecord>(),
        Entry<Checklist>(),
        Entry<ChecklistEntry>(),
        Entry<RemarkStatus>(),
        Entry<AttendanceRemark>(),
        Entry<GradingKey>(),
        Entry<Holiday>(),
        Entry<BlockerEvents>(),
        Entry<AppointmentUntilDataModel10>(),
        Entry<AppointmentUntilDataModel11>(),
        Entry<AppointmentUntilDataModel15>(),
        Entry<AppointmentRuleUntilDataModel10>(),
        Entry<AppointmentRuleUntilDataModel15>(),
        Entry<CourseUntilDataModel10>(),
        Entry<StudentUntilDataModel6>(),
        Entry<StudentUntilDataModel12>(),
        Entry<GradingCriteriaUntilDataModel16>(),
        Entry<GradingRecordUntilDataModel16>(),
        Entry<GradingRecordUntilDataModel17>(),
    };
    return types;
}

// The sixteen tables a sync folder carries, in the order they are written.
const std::array<const RecordType*, 16>& SyncTables()
{
    static const std::array<const RecordType*, 16> tables{
        &Metadata::Descriptor(),        &Student::Descriptor(),        &Contact::Descriptor(),
        &Course::Descriptor(),          &CourseAncestry::Descriptor(), &CourseMembership::Descriptor(),
        &AppointmentRule::Descriptor(), &Appointment::Descriptor(),    &Attendance::Descriptor(),
        &GradingCriteria::Descriptor(), &GradingRecord::Descriptor(),  &Checklist::Descriptor(),
        &ChecklistEntry::Descriptor(),  &RemarkStatus::Descriptor(),   &AttendanceRemark::Descriptor(),
        &GradingKey::Descriptor(),
    };
    return tables;
}

// A time of day as stored: time-span text, or from older databases a count of ticks.
TimeSpan ParseStoredTime(const SQLite::Column& column)
{
    if (column.isNull()) {
        throw FormatError(u"A time of day is missing."_s);
    }
    const QString text = QString::fromUtf8(column.getText());
    if (const std::optional<TimeSpan> time = TimeSpan::Parse(text)) {
        return *time;
    }
    bool ok = false;
    const qlonglong ticks = text.toLongLong(&ok);
    if (!ok) {
        throw FormatError(u"\"%1\" is neither a time of day nor a number of ticks."_s.arg(text));
    }
    return TimeSpan::FromTicks(ticks);
}

// The rows of a table with times of day; rows of older databases may hold their times as ticks.
template <class T>
QList<T> ReadTimedTable(DbConnection& connection)
{
    try {
        return TableMapping::Table<T>(connection);
    } catch (const FormatError&) {
        // Some rows hold ticks; read the times on their own below.
    }
    const auto& descriptor = T::Descriptor();
    const QString& table = TableMapping::TableOf(descriptor);
    QStringList columns;
    for (int field : TableMapping::ColumnFields(descriptor, true)) {
        const QString& name = descriptor.Fields()[std::size_t(field)].name;
        if (name != u"startTime"_s && name != u"endTime"_s) {
            columns << u'"' + name + u'"';
        }
    }
    QList<T> rows =
        TableMapping::Query<T>(connection, u"SELECT %1 FROM \"%2\""_s.arg(columns.join(u", "), table));
    QHash<std::int32_t, std::pair<TimeSpan, TimeSpan>> times;
    connection.Query(
        u"SELECT id, startTime, endTime FROM \"%1\""_s.arg(table), {}, [&](SQLite::Statement& statement) {
            times.insert(statement.getColumn(0).getInt(),
                         {ParseStoredTime(statement.getColumn(1)), ParseStoredTime(statement.getColumn(2))});
        });
    for (T& row : rows) {
        const auto time = times.value(row.id);
        row.startTime = time.first;
        row.endTime = time.second;
    }
    return rows;
}

template <class T>
QList<T> ReadRows(DbConnection& connection)
{
    if constexpr (std::is_same_v<T, Appointment> || std::is_same_v<T, AppointmentRule>) {
        return ReadTimedTable<T>(connection);
    } else {
        return TableMapping::Table<T>(connection);
    }
}

// Personal texts are replaced by the row's position, pictures and birthdays dropped; the seats of
// seating plans (JSON in a checklist entry's remark) carry no personal data and stay.
template <class T>
void Anonymize(QList<T>& rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        T& row = rows[i];
        const QString position = QString::number(i);
        if constexpr (std::is_same_v<T, Student>) {
            row.firstName = position;
            row.lastName = position;
            row.address = position;
            row.picture.reset();
            row.birthday.reset();
        } else if constexpr (std::is_same_v<T, Contact>) {
            row.contactName = position;
            row.contactContent = position;
        } else if constexpr (std::is_same_v<T, Attendance> || std::is_same_v<T, GradingRecord>) {
            row.remark.reset();
        } else if constexpr (std::is_same_v<T, ChecklistEntry>) {
            if (row.remark && !row.remark->isEmpty() && !row.remark->startsWith(u'{')) {
                row.remark.reset();
            }
        }
    }
}

// The lines of a table file. Blocks of rows are written on the worker pool, each into a buffer of
// its own sized from its first line; the file is then one buffer of the exact sum. The first refused
// row in the table's order decides, as if the rows were written one after the other. Anonymized rows
// are not checked.
template <class T, class Rows>
QByteArray WriteLines(const Rows& rows, bool check)
{
    constexpr qsizetype BlockRows = 2048;
    const qsizetype blockCount = (rows.size() + BlockRows - 1) / BlockRows;
    std::vector<std::string> blocks(static_cast<std::size_t>(blockCount));
    std::vector<std::optional<QString>> refusals(static_cast<std::size_t>(blockCount));
    WorkerPool::For(blockCount, [&](qsizetype b) {
        std::string& out = blocks[std::size_t(b)];
        const qsizetype end = std::min(qsizetype(rows.size()), (b + 1) * BlockRows);
        for (qsizetype i = b * BlockRows; i < end; ++i) {
            const T& row = rows.at(i);
            if (check) {
                const ModelValidity validity = row.IsValid();
                if (!validity.valid && !validity.tolerated) {
                    refusals[std::size_t(b)] = validity.message;
                    return;
                }
            }
            if constexpr (std::is_same_v<T, Attendance>) {
                // A row read from the table is never one made in memory only; memory keeps the
                // mark on rows it patched in.
                if (row.IsNew) {
                    Attendance stored = row;
                    stored.IsNew = false;
                    RecordJson::Append(out, stored);
                } else {
                    RecordJson::Append(out, row);
                }
            } else {
                RecordJson::Append(out, row);
            }
            // Other installations read the files as written on Windows.
            out += "\r\n";
            if (i == b * BlockRows) {
                out.reserve(out.size() * std::size_t(end - i) * 5 / 4);
            }
        }
    });
    std::size_t size = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (refusals[b]) {
            throw ModelValidationException(*refusals[b]);
        }
        size += blocks[b].size();
    }
    QByteArray file(qsizetype(size), Qt::Uninitialized);
    char* at = file.data();
    for (const std::string& block : blocks) {
        at = std::copy(block.begin(), block.end(), at);
    }
    return file;
}

// One table file from rows already read: memory's list, or the rows just read from the database.
template <class T, class Rows>
ArchiveEntry FileOf(const Rows& rows, bool anonymize)
{
    const QString name = ModelSerializerContext::SyncFileName(T::Descriptor());
    if (!anonymize) {
        return {name, WriteLines<T>(rows, true)};
    }
    QList<T> changed(rows.begin(), rows.end());
    Anonymize(changed);
    return {name, WriteLines<T>(changed, false)};
}

// One table file; from the list memory holds when there is one, else from the database.
template <class T, class Rows = QList<T>>
ArchiveEntry BuildFile(DbConnection& connection, bool anonymize, const char* logText,
                       const std::shared_ptr<const Rows>& held = nullptr)
{
    qCInfo(lcSync) << logText;
    if (held) {
        return FileOf<T>(*held, anonymize);
    }
    return FileOf<T>(ReadRows<T>(connection), anonymize);
}

// Memory's list of the table when it holds the rows as they are stored, in the order a read of the
// table returns them; none when the table is to be read. Memory keeps personal fields decrypted,
// the file carries them as stored.
template <class T, class Rows>
std::shared_ptr<const Rows> Held(const MemoryImage* image, SnapshotList<Rows> MemoryImage::*list)
{
    if (!image) {
        return nullptr;
    }
    if constexpr (FieldCipher::HasPersonalFields<T>()) {
        if (FieldCipher::IsEncrypted(*image->metadata)) {
            return nullptr;
        }
    }
    const std::shared_ptr<const Rows>& rows = image->*list;
    if constexpr (std::is_same_v<T, Attendance>) {
        // Memory appends the attendance rows of a batch from its end; the table, which has no index
        // of its own, returns them in the order of their keys.
        // A key held twice is no image of the table.
        const auto notAfter = [](const Attendance& a, const Attendance& b) { return a.id >= b.id; };
        if (std::adjacent_find(rows->begin(), rows->end(), notAfter) != rows->end()) {
            QList<Attendance> sorted(rows->begin(), rows->end());
            std::sort(sorted.begin(), sorted.end(),
                      [](const Attendance& a, const Attendance& b) { return a.id < b.id; });
            if (std::adjacent_find(sorted.begin(), sorted.end(), notAfter) != sorted.end()) {
                return nullptr;
            }
            return std::make_shared<const Rows>(std::move(sorted));
        }
    }
    return rows;
}

struct LineRefusal
{
    int line = 0;
    QString message;
};

struct FileOutcome
{
    std::optional<LineRefusal> refusal;
    std::exception_ptr failure;
    int skipped = 0; // tolerated records left out
};

// One line is one record; a student with a large photo is a few megabytes. A longer line is no
// record of ours: it is refused before any reader walks it.
constexpr std::size_t MaxLineBytes = 32 * 1024 * 1024;

// One line of a table file as the workers read it: its column values ready to bind, or why it is
// not stored (a record the checks refuse, or an error reading it).
struct ParsedLine
{
    ModelValidity validity;
    std::exception_ptr failure;
};

// A block of lines read on the worker pool into records and their column values, row-major.
struct ParsedBlock
{
    std::vector<ParsedLine> lines;
    std::vector<TableMapping::ColumnValue> values;
};

void ParseBlock(const std::vector<std::string_view>& lines, const SyncRecordType& reader,
                const RecordType& shape, const std::vector<int>& fields, ParsedBlock& block)
{
    const std::size_t count = lines.size();
    const std::size_t columns = fields.size();
    block.lines.assign(count, ParsedLine());
    block.values.resize(count * columns);
    WorkerPool::For(qsizetype(count), [&](qsizetype i) {
        ParsedLine& line = block.lines[std::size_t(i)];
        try {
            const std::unique_ptr<Model> record = reader.parse(lines[std::size_t(i)]);
            line.validity = record->IsValid();
            if (line.validity.valid) {
                TableMapping::ColumnValue* values = &block.values[std::size_t(i) * columns];
                for (std::size_t k = 0; k < columns; ++k) {
                    values[k] = TableMapping::ToColumnValue(shape.GetValue(*record, fields[k]));
                }
            }
        } catch (...) {
            line.failure = std::current_exception();
        }
    });
}

// Imports the lines of one table file; runs on a worker while the caller waits. The file is read
// a block of lines at a time, so its size does not decide the memory a restore takes. The workers
// read the next block into column values while this thread inserts the block before it, in the
// order of the file, through one prepared statement; the first line that fails decides, as if the
// lines were read one after the other.
FileOutcome ImportLines(DbConnection& connection, QIODevice& file, const RecordType& fileType,
                        int datamodelVersion)
{
    // Large enough to keep every core busy, small enough that two blocks in memory stay small.
    constexpr std::size_t BlockLines = 4096;
    constexpr std::size_t BlockBytes = 8 * 1024 * 1024;
    FileOutcome outcome;
    const RecordType& shape = SyncFolderService::ShapeForDataModel(fileType, datamodelVersion);
    const SyncRecordType& reader = SyncFolderService::GetTypeInfoForImportType(shape);
    int counter = 0;
    try {
        const std::vector<int> fields = TableMapping::ColumnFields(shape, true);
        QStringList names;
        QStringList marks;
        for (int field : fields) {
            names << u'"' + shape.Fields()[std::size_t(field)].name + u'"';
            marks << u"?"_s;
        }
        const QByteArray sql = u"INSERT OR REPLACE INTO \"%1\" (%2) VALUES (%3)"_s
                                   .arg(TableMapping::TableOf(shape), names.join(u", "), marks.join(u", "))
                                   .toUtf8();
        sqlite3* db = connection.Raw().getHandle();
        sqlite3_stmt* prepared = nullptr;
        // One statement for the whole file: preparing it per line would cost more than the insert.
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK) {
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(prepared, &sqlite3_finalize);

        LineBlockReader lines(file, MaxLineBytes);
        const std::size_t columns = fields.size();
        struct Read
        {
            LineBlockReader::Block text;
            ParsedBlock parsed;
            std::exception_ptr failure; // reading the file failed
        };
        Read blocks[2];
        const auto read = [&](Read& block) {
            block.failure = nullptr;
            try {
                lines.Next(block.text, BlockLines, BlockBytes);
                ParseBlock(block.text.lines, reader, shape, fields, block.parsed);
            } catch (...) {
                block.failure = std::current_exception();
            }
        };
        QFuture<void> reading;
        // The block read meanwhile refers to what this frame holds: it ends before they go.
        const auto waitForReading = qScopeGuard([&reading] { reading.waitForFinished(); });
        read(blocks[0]);
        for (std::size_t b = 0;; b ^= 1) {
            if (blocks[b].failure) {
                try {
                    std::rethrow_exception(blocks[b].failure);
                } catch (const FormatError& e) {
                    // A line too long to read names its table, as a line that does not parse does.
                    throw FormatError(u"%1: %2"_s.arg(fileType.Name(), e.Message()));
                }
            }
            if (blocks[b].text.lines.empty()) {
                break;
            }
            Read* next = &blocks[b ^ 1];
            reading = QtConcurrent::run([&read, next] { read(*next); });
            const ParsedBlock& block = blocks[b].parsed;
            for (std::size_t i = 0; i < block.lines.size(); ++i, ++counter) {
                const ParsedLine& line = block.lines[i];
                if (line.failure) {
                    try {
                        std::rethrow_exception(line.failure);
                    } catch (const JsonError& e) {
                        // The user and the log learn which line of which table was refused.
                        throw JsonError(u"%1 %2: %3 %4"_s.arg(fileType.Name(), Resources::SyncErrorLine())
                                            .arg(counter)
                                            .arg(e.Message()));
                    }
                }
                if (!line.validity.valid) {
                    if (!line.validity.tolerated) {
                        outcome.refusal = LineRefusal{counter, line.validity.message};
                        return outcome;
                    }
                    ++outcome.skipped;
                    continue;
                }
                const TableMapping::ColumnValue* values = &block.values[i * columns];
                sqlite3_reset(insert.get());
                for (std::size_t k = 0; k < columns; ++k) {
                    if (TableMapping::BindColumn(insert.get(), int(k) + 1, values[k]) != SQLITE_OK) {
                        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
                    }
                }
                if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
                }
            }
            reading.waitForFinished();
        }
    } catch (const std::exception& e) {
        qCCritical(lcSync).noquote() << u"Sync - Import failed at line %1 for type %2"_s.arg(counter).arg(
                                            fileType.Name())
                                     << e.what();
        outcome.failure = std::current_exception();
    }
    return outcome;
}

} // namespace

SyncFolderService::SyncFolderService(DataService& dataService, IMessageBoxService& messageBox)
    : m_data(dataService)
    , m_messageBox(messageBox)
{}

const SyncRecordType& SyncFolderService::GetTypeInfoForImportType(const RecordType& type)
{
    for (const SyncRecordType& entry : ImportTypes()) {
        if (entry.type == &type) {
            return entry;
        }
    }
    throw NotSupportedError(u"Type %1 is not supported for AOT-safe deserialization."_s.arg(type.Name()));
}

const RecordType& SyncFolderService::ShapeForDataModel(const RecordType& type, int version)
{
    if (&type == &AppointmentRule::Descriptor()) {
        if (version <= 10)
            return AppointmentRuleUntilDataModel10::Descriptor();
        if (version <= 15)
            return AppointmentRuleUntilDataModel15::Descriptor();
    } else if (&type == &Appointment::Descriptor()) {
        if (version <= 10)
            return AppointmentUntilDataModel10::Descriptor();
        if (version == 11)
            return AppointmentUntilDataModel11::Descriptor();
        if (version <= 15)
            return AppointmentUntilDataModel15::Descriptor();
    } else if (&type == &Course::Descriptor()) {
        if (version <= 10)
            return CourseUntilDataModel10::Descriptor();
    } else if (&type == &Student::Descriptor()) {
        if (version <= 6)
            return StudentUntilDataModel6::Descriptor();
        if (version <= 12)
            return StudentUntilDataModel12::Descriptor();
    } else if (&type == &GradingCriteria::Descriptor()) {
        if (version <= 16)
            return GradingCriteriaUntilDataModel16::Descriptor();
    } else if (&type == &GradingRecord::Descriptor()) {
        if (version <= 16)
            return GradingRecordUntilDataModel16::Descriptor();
        if (version == 17)
            return GradingRecordUntilDataModel17::Descriptor();
    }
    return type;
}

std::vector<ArchiveEntry> SyncFolderService::BuildSyncFiles(DbConnection& connection, bool anonymize,
                                                            const MemoryImage* image)
{
    const MemoryImage* m = image;
    using I = MemoryImage;
    std::vector<ArchiveEntry> files;
    files.push_back(BuildFile<Metadata>(connection, anonymize, "Creating metadata sync file",
                                        Held<Metadata>(m, &I::metadata)));
    // Memory holds the students without their pictures.
    files.push_back(BuildFile<Student>(connection, anonymize, "Creating students sync file"));
    files.push_back(BuildFile<Contact>(connection, anonymize, "Creating contacts sync file",
                                       Held<Contact>(m, &I::contacts)));
    files.push_back(
        BuildFile<Course>(connection, anonymize, "Creating courses sync file", Held<Course>(m, &I::courses)));
    files.push_back(BuildFile<CourseAncestry>(connection, anonymize, "Creating course ancestries sync file",
                                              Held<CourseAncestry>(m, &I::courseAncestries)));
    files.push_back(BuildFile<CourseMembership>(connection, anonymize,
                                                "Creating course memberships sync file",
                                                Held<CourseMembership>(m, &I::courseMemberships)));
    files.push_back(BuildFile<AppointmentRule>(connection, anonymize, "Creating appointment rules sync file",
                                               Held<AppointmentRule>(m, &I::appointmentRules)));
    files.push_back(BuildFile<Appointment>(connection, anonymize, "Creating appointments sync file",
                                           Held<Appointment>(m, &I::appointments)));
    files.push_back(BuildFile<Attendance, ChunkedList<Attendance>>(
        connection, anonymize, "Creating attendances sync file", Held<Attendance>(m, &I::attendances)));
    files.push_back(BuildFile<GradingCriteria>(connection, anonymize, "Creating grading criterias sync file",
                                               Held<GradingCriteria>(m, &I::gradingCriterias)));
    files.push_back(BuildFile<GradingRecord>(connection, anonymize, "Creating grading records sync file",
                                             Held<GradingRecord>(m, &I::gradingRecords)));
    files.push_back(BuildFile<Checklist>(connection, anonymize, "Creating checklists sync file",
                                         Held<Checklist>(m, &I::checklists)));
    files.push_back(BuildFile<ChecklistEntry>(connection, anonymize, "Creating checklist entries sync file",
                                              Held<ChecklistEntry>(m, &I::checklistEntries)));
    files.push_back(BuildFile<RemarkStatus>(connection, anonymize, "Creating remark status sync file",
                                            Held<RemarkStatus>(m, &I::remarkStatuses)));
    files.push_back(BuildFile<AttendanceRemark>(connection, anonymize,
                                                "Creating attendance remarks sync file",
                                                Held<AttendanceRemark>(m, &I::attendanceRemarks)));
    files.push_back(BuildFile<GradingKey>(connection, anonymize, "Creating grading keys sync file",
                                          Held<GradingKey>(m, &I::gradingKeys)));
    return files;
}

QCoro::Task<std::vector<ArchiveEntry>> SyncFolderService::CreateSyncFiles(bool anonymize)
{
    qCInfo(lcSync).noquote() << u"Creating sync files, anonymize: "_s + (anonymize ? u"True"_s : u"False"_s);
    // Memory already holds the tables; only the students are read, for their pictures. Every table
    // comes from the same state of the database, never a mix of before and after a change applied
    // meanwhile: the students are read in one read transaction, and the files count only when
    // memory was not changed by then. Otherwise, and when memory may differ from the database, the
    // tables are read again in one read transaction.
    constexpr int Attempts = 2;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        AsyncDbConnection* connection = m_data.AsyncConnection();
        if (!connection) {
            throw InvalidOperationError(u"The database is not open."_s);
        }
        const std::optional<MemoryImage> image = m_data.MirroredImage();
        if (!image) {
            break;
        }
        QCoro::Task<std::vector<ArchiveEntry>> writing =
            connection->Run([anonymize, image = *image](DbConnection& c) {
                return c.RunInReadTransaction(
                    [anonymize, &image](DbConnection& t) { return BuildSyncFiles(t, anonymize, &image); });
            });
        std::vector<ArchiveEntry> files = co_await std::move(writing);
        if (m_data.StillMirrors(*image)) {
            co_return files;
        }
        qCInfo(lcSync) << "The data changed while the sync files were written; writing them again";
    }
    AsyncDbConnection* connection = m_data.AsyncConnection();
    if (!connection) {
        throw InvalidOperationError(u"The database is not open."_s);
    }
    QCoro::Task<std::vector<ArchiveEntry>> reading = connection->Run([anonymize](DbConnection& c) {
        return c.RunInReadTransaction([anonymize](DbConnection& t) { return BuildSyncFiles(t, anonymize); });
    });
    co_return co_await std::move(reading);
}

QCoro::Task<std::vector<std::pair<std::unique_ptr<IStorageFileWrapper>, const RecordType*>>>
SyncFolderService::GetSortedImports(IStorageFolderWrapper& folder)
{
    QCoro::Task<std::vector<std::unique_ptr<IStorageFileWrapper>>> listing = folder.GetFilesAsync(QString());
    std::vector<std::unique_ptr<IStorageFileWrapper>> files = co_await std::move(listing);
    // Equal ranks keep the order of names, as the folder lists them on the platform they came from.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    std::vector<std::pair<std::unique_ptr<IStorageFileWrapper>, const RecordType*>> imports;
    for (auto& file : files) {
        const QString name = file->Name();
        if (!name.endsWith(u".json"_s) || name.startsWith(u"Holiday"_s)) {
            continue;
        }
        const RecordType* type = ModelSerializerContext::FindTypeForSyncFile(name);
        if (!type || std::find(SyncTables().begin(), SyncTables().end(), type) == SyncTables().end()) {
            throw FormatError(u"The sync file holds the table file \"%1\" of no known table."_s.arg(name));
        }
        imports.emplace_back(std::move(file), type);
    }
    std::stable_sort(imports.begin(), imports.end(), [](const auto& a, const auto& b) {
        return a.second->UpdateOrder() < b.second->UpdateOrder();
    });
    co_return imports;
}

QCoro::Task<bool> SyncFolderService::PerformImport(
    std::vector<std::pair<std::unique_ptr<IStorageFileWrapper>, const RecordType*>>& imports,
    QString copyName, MetaData metaData)
{
    DbConnection* connection = m_data.Connection();
    if (!connection) {
        throw InvalidOperationError(u"The database is not open."_s);
    }
    m_skippedRecords.clear();
    for (auto& [file, type] : imports) {
        QCoro::Task<std::unique_ptr<QIODevice>> opening = file->OpenStreamForReadAsync();
        const std::unique_ptr<QIODevice> stream = co_await std::move(opening);
        QIODevice* device = stream.get();
        const RecordType* fileType = type;
        const int version = metaData.datamodelVersion;
        QCoro::Task<FileOutcome> importing = RunOnWorker([connection, device, fileType, version] {
            return ImportLines(*connection, *device, *fileType, version);
        });
        const FileOutcome outcome = co_await std::move(importing);
        if (outcome.failure) {
            std::rethrow_exception(outcome.failure);
        }
        if (outcome.skipped > 0) {
            qCWarning(lcSync).noquote()
                << u"Sync - %1 incomplete %2 records left out"_s.arg(outcome.skipped).arg(type->Name());
            m_skippedRecords.emplace_back(type->Name(), outcome.skipped);
        }
        if (outcome.refusal) {
            QCoro::Task<void> puttingBack = m_data.ReconnectToDBBackup(copyName);
            co_await std::move(puttingBack);
            const QString detail = Resources::SyncErrorLine() + u": "_s +
                                   QString::number(outcome.refusal->line) + u' ' + outcome.refusal->message;
            const QString text = Resources::Format(Resources::SyncErrorDataNotValid(), type->Name(), detail);
            qCWarning(lcSync).noquote() << text;
            QCoro::Task<void> showing = m_messageBox.ShowAsync(text, Resources::SyncDownloadFailedCaption());
            co_await std::move(showing);
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<bool> SyncFolderService::RestoreFromSyncFolder(IStorageFolderWrapper& folder, MetaData metaData)
{
    QCoro::Task<QString> resetting = m_data.ResetConnection(metaData.datamodelVersion);
    const QString copyName = co_await std::move(resetting);
    if (copyName.isEmpty()) {
        co_return false;
    }
    QString failureMessage;
    bool refused = false;
    try {
        DbConnection* connection = m_data.Connection();
        if (!connection) {
            throw InvalidOperationError(u"The database is not open."_s);
        }
        connection->BeginTransaction();
        QCoro::Task<std::vector<std::pair<std::unique_ptr<IStorageFileWrapper>, const RecordType*>>> sorting =
            GetSortedImports(folder);
        auto imports = co_await std::move(sorting);
        QCoro::Task<bool> importing = PerformImport(imports, copyName, metaData);
        if (co_await std::move(importing)) {
            m_data.InvalidateMetadata();
            connection->Commit();
            QCoro::Task<void> migrating = m_data.UpdateDB(nullptr, true, metaData.datamodelVersion);
            co_await std::move(migrating);
            QCoro::Task<void> loading = m_data.LoadInMemory();
            co_await std::move(loading);
            // Only a restore that has been imported, migrated and read back replaces "db".
            QCoro::Task<void> finishing = m_data.FinishRestore();
            co_await std::move(finishing);
        } else {
            refused = true;
        }
    } catch (const std::exception& e) {
        failureMessage = QString::fromUtf8(e.what());
        if (failureMessage.isEmpty()) {
            failureMessage = u"Unknown error"_s;
        }
    }
    if (refused) {
        co_return false;
    }
    if (failureMessage.isEmpty() && !m_skippedRecords.empty()) {
        // Records left out are said, never dropped without a word.
        QStringList counts;
        for (const auto& [name, count] : m_skippedRecords) {
            counts << u"%1: %2"_s.arg(name).arg(count);
        }
        QCoro::Task<void> telling = m_messageBox.ShowAsync(
            Resources::Format(Resources::SyncImportSkippedRecords(), counts.join(u", "_s)),
            Resources::SyncImportSkippedRecordsCaption());
        co_await std::move(telling);
    }
    if (!failureMessage.isEmpty()) {
        QCoro::Task<void> puttingBack = m_data.ReconnectToDBBackup(copyName);
        co_await std::move(puttingBack);
        qCCritical(lcSync).noquote() << u"Sync - Import failed: "_s + failureMessage;
        QCoro::Task<void> showing =
            m_messageBox.ShowAsync(failureMessage, Resources::SyncImportFailedCaption());
        co_await std::move(showing);
        co_return false;
    }
    co_return true;
}

} // namespace vellora
