#include "databasefile.h"

#include "dbconnection.h"

#include "localization/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcDatabaseFile, "vellora.store.file")

namespace vellora::DatabaseFile {

namespace {

quint32 BigEndian32(const QByteArray& bytes, int offset)
{
    return (quint32(quint8(bytes[offset])) << 24) | (quint32(quint8(bytes[offset + 1])) << 16) |
           (quint32(quint8(bytes[offset + 2])) << 8) | quint32(quint8(bytes[offset + 3]));
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The reason is shown to the teacher in the window's language; what SQLite said in detail goes to
// the log, where a helper can read it.
DatabaseFileError NotUsable(const QString& path, const QString& why)
{
    return DatabaseFileError(Resources::Format(Resources::DatabaseFileNotUsable(), path, why));
}

// Runs one of SQLite's checks over the file; anything but "ok" makes it unusable.
void CheckVerdict(const QString& path, const QString& check)
{
    QString verdict;
    QString reason;
    try {
        DbConnection connection(path, DbConnection::ReadWrite);
        verdict = connection.ExecuteScalar(check).value_or(QVariant()).toString();
        reason = Resources::DatabaseFilePagesDamaged();
    } catch (const DatabaseFileError&) {
        throw;
    } catch (const Error& e) {
        verdict = e.Message();
        reason = Resources::DatabaseFileUnreadable();
    }
    if (verdict != u"ok"_s) {
        qCWarning(lcDatabaseFile).noquote() << u"%1 of %2 answered: %3"_s.arg(check, path, verdict);
        throw NotUsable(path, reason);
    }
}

void SyncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        throw IoError(Resources::Format(Resources::FileCannotOpen(), path, ErrnoText()));
    }
    const int synced = ::fsync(fd);
    const QString failure = synced != 0 ? ErrnoText() : QString();
    ::close(fd);
    if (synced != 0) {
        throw IoError(Resources::Format(Resources::FileCannotSync(), path, failure));
    }
}

// Copies the file into a new file of that name; false when either cannot be opened or a read or
// write fails.
bool CopyInto(const QString& from, const QString& to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return false;
    }
    target.setPermissions(source.permissions());
    constexpr qint64 Block = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray block = source.read(Block);
        if (block.isEmpty() || target.write(block) != block.size()) {
            return false;
        }
    }
    return target.flush();
}

} // namespace

QString RandomName(int count)
{
    static const QString alphabet = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString name;
    name.reserve(count);
    for (int i = 0; i < count; ++i) {
        name += alphabet[QRandomGenerator::global()->bounded(static_cast<int>(alphabet.size()))];
    }
    return name;
}

QString RandomFileName()
{
    return RandomName(8) + u'.' + RandomName(3);
}

Prepared Prepare(const QString& localFolder)
{
    const QDir folder(localFolder);
    const QString path = folder.filePath(QString::fromUtf16(FileName));
    const QString legacy = FileToOpen(path);
    if (legacy != path) {
        qCInfo(lcDatabaseFile) << "Adopting the database of an earlier edition";
        if (!QFile::rename(legacy, path)) {
            throw IoError(Resources::Format(Resources::FileCannotRename(), legacy, path));
        }
    }
    const QString restore = folder.filePath(QString::fromUtf16(RestoreFileName));
    if (QFileInfo::exists(restore) || QFileInfo::exists(restore + u"-journal"_s)) {
        qCInfo(lcDatabaseFile) << "Removing the work file of a restore that did not finish";
        if (!RemoveWithJournal(restore)) {
            throw IoError(Resources::Format(Resources::FileCannotDelete(), restore));
        }
    }
    // Copies of the database that a restore, a replacement or the keeping aside of a damaged one
    // makes beside it live only as long as that work, as does the work file of the field key
    // cache; one that a kill left behind would stay for good.
    static const QRegularExpression leftover(u"^(seccopy_|copy_).+$|^(db|fieldkeys)\\.[A-Za-z0-9]{6}$"_s);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (leftover.match(name).hasMatch()) {
            qCInfo(lcDatabaseFile).noquote() << u"Removing the work copy %1 of an earlier run"_s.arg(name);
            QFile::remove(folder.filePath(name));
        }
    }
    const QFileInfo file(path);
    if (!file.exists()) {
        return {path, true};
    }
    if (file.size() == 0) {
        const QString aside = folder.filePath(u"zero_db_"_s + RandomName(11));
        qCInfo(lcDatabaseFile).noquote() << u"Moving the empty database file aside as %1"_s.arg(aside);
        if (!QFile::rename(path, aside)) {
            throw IoError(Resources::Format(Resources::FileCannotRename(), path, aside));
        }
        return {path, true};
    }
    return {path, false};
}

QString FileToOpen(const QString& path)
{
    const QFileInfo file(path);
    const QString legacy = file.absoluteDir().filePath(QString::fromUtf16(LegacyFileName));
    return !file.exists() && QFileInfo::exists(legacy) ? legacy : path;
}

void CheckIsDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw IoError(Resources::Format(Resources::DatabaseFileCannotRead(), path, file.errorString()));
    }
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        throw NotUsable(path, Resources::DatabaseFileNoHeader());
    }
    // Page size: a power of two from 512 to 32768, or 1 for 65536.
    const quint32 rawPageSize = (quint32(quint8(header[16])) << 8) | quint32(quint8(header[17]));
    const quint32 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        throw NotUsable(path, Resources::DatabaseFileBadPageSize());
    }
    // The page count in the header is valid when the change counter matches "version-valid-for".
    const quint32 changeCounter = BigEndian32(header, 24);
    const quint32 pageCount = BigEndian32(header, 28);
    const quint32 validFor = BigEndian32(header, 92);
    if (changeCounter == validFor && pageCount > 0 && size < qint64(pageCount) * pageSize) {
        throw NotUsable(path, Resources::DatabaseFileCutShort());
    }
    if (size % pageSize != 0) {
        throw NotUsable(path, Resources::DatabaseFileNoWholePages());
    }
}

void RecoverInterruptedCommit(const QString& path)
{
    const QString journal = path + u"-journal"_s;
    if (!QFileInfo::exists(journal)) {
        return;
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) ||
            !file.read(16).startsWith(QByteArrayLiteral("SQLite format 3"))) {
            // A foreign file is judged as it is; no journal may write into it.
            return;
        }
    }
    qCInfo(lcDatabaseFile) << "Rolling back a commit that did not finish";
    // The first read of the schema rolls a hot journal back; the check then reads every page.
    CheckVerdict(path, u"PRAGMA integrity_check;"_s);
    // A journal still there was never made hot: the commit ended before the journal's header was
    // written, so no page of the file had changed. SQLite leaves such a journal until the next
    // write, and it holds the old content of the pages, the personal fields in the clear when the
    // commit was to encrypt them.
    if (QFileInfo::exists(journal)) {
        qCInfo(lcDatabaseFile) << "Removing the journal of a commit that changed nothing";
        if (!QFile::remove(journal)) {
            throw IoError(Resources::Format(Resources::FileCannotDelete(), journal));
        }
    }
}

void CheckPages(const QString& path)
{
    CheckVerdict(path, u"PRAGMA quick_check;"_s);
}

void CheckIsProgramDatabase(const QString& path)
{
    qlonglong found = 0;
    {
        DbConnection connection(path, DbConnection::ReadWrite);
        found = connection
                    .ExecuteScalar(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                   "('Student', 'Course');"_s)
                    .value_or(QVariant())
                    .toLongLong();
    }
    if (found != 2) {
        throw NotUsable(path, Resources::DatabaseFileForeign());
    }
}

QString KeepAside(const QString& path, const DateTime& now)
{
    const QFileInfo info(path);
    const QString base = info.fileName() + u"-damaged-"_s + now.ToString(u"yyyyMMdd-HHmmss");
    QString aside = info.absoluteDir().filePath(base);
    for (int n = 2; QFileInfo::exists(aside); ++n) {
        aside = info.absoluteDir().filePath(u"%1 (%2)"_s.arg(base).arg(n));
    }
    // Under its kept name only once whole and on the disk: a half copy there would pass for the
    // damaged file itself.
    CopyOverAtomically(path, aside);
    qCInfo(lcDatabaseFile).noquote() << u"Kept the damaged database as %1"_s.arg(aside);
    return aside;
}

bool RemoveWithJournal(const QString& path)
{
    // The journal goes first: a journal left beside a file rolls that file back when it is opened.
    const QString journal = path + u"-journal"_s;
    const bool journalGone = !QFileInfo::exists(journal) || QFile::remove(journal);
    const bool fileGone = !QFileInfo::exists(path) || QFile::remove(path);
    return journalGone && fileGone;
}

void SyncToDisk(const QString& path)
{
    SyncPath(path, O_RDONLY);
}

void ReplaceAtomically(const QString& from, const QString& to)
{
    SyncToDisk(from);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        throw IoError(Resources::Format(Resources::FileCannotRenameReason(), from, to, ErrnoText()));
    }
    SyncPath(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void CopyOverAtomically(const QString& from, const QString& to)
{
    const QString work = QFileInfo(to).absoluteDir().filePath(u"copy_"_s + RandomFileName());
    // Written straight into the work file, which a start removes: QFile::copy writes through a
    // work file of its own (qt_temp.XXXXXX where the file system has no unnamed files), which a
    // kill would leave with the database's content and no start would remove.
    if (!CopyInto(from, work)) {
        QFile::remove(work);
        throw IoError(Resources::Format(Resources::FileCannotCopy(), from, work));
    }
    try {
        ReplaceAtomically(work, to);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

void ProtectAgainstWriteAheadLogging(DbConnection& connection)
{
    const QString mode = connection.ExecuteScalar(u"PRAGMA journal_mode;"_s).value_or(QVariant()).toString();
    if (mode.compare(u"WAL"_s, Qt::CaseInsensitive) == 0) {
        connection.Execute(u"PRAGMA journal_mode=DELETE;"_s);
    }
}

} // namespace vellora::DatabaseFile
