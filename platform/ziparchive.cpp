#include "ziparchive.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <zip.h>

#include <sys/stat.h>

#include <exception>
#include <functional>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// zlib's own default; libzip would pick the slowest level 9, which takes three times as long
// on sync files for a few per cent less size.
constexpr zip_uint32_t DeflateLevel = 6;

QString LibzipMessage(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

struct ReadArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ReadArchive = std::unique_ptr<zip_t, ReadArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

// An archive of no entries: only the end-of-central-directory record. libzip writes nothing at
// all for it, which no reader accepts.
QByteArray EmptyArchive()
{
    QByteArray bytes(22, '\0');
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[2] = 5;
    bytes[3] = 6;
    return bytes;
}

// The entry's path parts, or an empty list when the entry would leave the destination folder.
// Backslashes count as separators: archives written on Windows may use them.
QStringList SafeParts(const QString& name)
{
    QString path = name;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/') || (path.size() >= 2 && path.at(1) == u':')) {
        return {};
    }
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s || part.contains(QChar(u'\0'))) {
            return {};
        }
        if (part != u"."_s) {
            parts.append(part);
        }
    }
    return parts;
}

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

bool IsInside(const QString& path, const QString& root)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + u'/'));
}

// libzip fills two static masks on its first open of an archive, one after the other and
// without a lock. An open on another thread in between sees the first mask set and the second
// still empty, takes the in-memory archive for read-only, and every entry added to it fails with
// "Read-only archive". One open made before any other, under the guard of a function-local
// static, fills both masks once; every entry point into libzip passes through here first.
void PrepareLibzip()
{
    static const bool prepared = [] {
        zip_error_t error;
        zip_error_init(&error);
        if (zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error)) {
            if (zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error)) {
                zip_discard(archive);
            } else {
                zip_source_free(source);
            }
        }
        zip_error_fini(&error);
        return true;
    }();
    Q_UNUSED(prepared);
}

} // namespace

namespace {

// Adds entry `index` under its name to the archive; returns the source added or null with the
// archive's error set.
using SourceFor = std::function<zip_source_t*(zip_t* archive, std::size_t index)>;

// An archive of the named entries in their order, made in memory. `deflate` asks libzip to compress
// each entry; without it the sources bring their data as it is to be stored.
QByteArray Assemble(const std::vector<QString>& names, const SourceFor& sourceFor, bool deflate)
{
    if (names.empty()) {
        return EmptyArchive();
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        const QString message = LibzipMessage(&error);
        zip_error_fini(&error);
        throw IoError(u"Cannot make an archive: "_s + message);
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        const QString message = LibzipMessage(&error);
        zip_error_fini(&error);
        zip_source_free(buffer);
        throw IoError(u"Cannot make an archive: "_s + message);
    }
    zip_error_fini(&error);
    // Keep the buffer alive after the archive is closed, so its bytes can be read.
    zip_source_keep(buffer);

    auto fail = [&](const QString& message) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw IoError(u"Cannot make an archive: "_s + message);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        zip_source_t* data = sourceFor(archive, i);
        if (data == nullptr) {
            fail(QString::fromUtf8(zip_strerror(archive)));
        }
        const zip_int64_t index =
            zip_file_add(archive, names[i].toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail(names[i] + u": "_s + QString::fromUtf8(zip_strerror(archive)));
        }
        // libzip stores a new entry as readable and writable by everybody, which unzip and file
        // managers hand on to the unpacked files: store plain files writable by their owner.
        if (zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFREG | 0644) << 16) != 0) {
            fail(QString::fromUtf8(zip_strerror(archive)));
        }
        if (deflate && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                                DeflateLevel) != 0) {
            fail(QString::fromUtf8(zip_strerror(archive)));
        }
    }
    if (zip_close(archive) != 0) {
        fail(QString::fromUtf8(zip_strerror(archive)));
    }

    QByteArray bytes;
    if (zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw IoError(u"Cannot read the archive back"_s);
    }
    char chunk[65536];
    zip_int64_t read = 0;
    while ((read = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (read < 0) {
        throw IoError(u"Cannot read the archive back"_s);
    }
    return bytes;
}

QByteArray WriteOneByOne(const std::vector<ZipArchive::Entry>& entries)
{
    std::vector<QString> names;
    for (const ZipArchive::Entry& entry : entries) {
        names.push_back(entry.Name);
    }
    return Assemble(
        names,
        [&](zip_t* archive, std::size_t i) {
            return zip_source_buffer(archive, entries[i].Data.constData(),
                                     static_cast<zip_uint64_t>(entries[i].Data.size()), 0);
        },
        true);
}

} // namespace

QByteArray ZipArchive::Write(const std::vector<Entry>& entries)
{
    PrepareLibzip();
    if (entries.size() < 2) {
        return WriteOneByOne(entries);
    }
    // Deflating is most of the work and libzip does it on one thread: each entry is deflated into
    // an archive of its own on the pool, and the archive copies the deflated data from those
    // unchanged.
    std::vector<QByteArray> parts(entries.size());
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The pool wraps an exception of ours into one that has lost its message: keep each entry's
    // own error and throw the first after the map, so the user reads what went wrong.
    std::vector<std::exception_ptr> errors(entries.size());
    // A pool of its own: the archive is written on a worker of the global pool, and a map on that
    // pool waited there for a free worker that never came once every worker was busy, as the
    // only one is on a machine with one core.
    static QThreadPool deflating;
    QtConcurrent::blockingMap(&deflating, order, [&](std::size_t i) {
        try {
            parts[i] = WriteOneByOne({entries[i]});
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    std::vector<ReadArchive> opened;
    opened.reserve(parts.size());
    for (const QByteArray& part : parts) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source =
            zip_source_buffer_create(part.constData(), zip_uint64_t(part.size()), 0, &error);
        zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
        if (archive == nullptr) {
            const QString message = LibzipMessage(&error);
            zip_error_fini(&error);
            if (source) {
                zip_source_free(source);
            }
            throw IoError(u"Cannot make an archive: "_s + message);
        }
        zip_error_fini(&error);
        opened.emplace_back(archive);
    }
    std::vector<QString> names;
    for (const Entry& entry : entries) {
        names.push_back(entry.Name);
    }
    // Without start and length the source copies the entry's deflated bytes as they are.
    return Assemble(
        names,
        [&](zip_t* archive, std::size_t i) { return zip_source_zip(archive, opened[i].get(), 0, 0, 0, -1); },
        false);
}

void ZipArchive::Extract(const QString& archivePath, const QString& destinationDirectory,
                         qint64 maxExtractedBytes, qint64 maxEntryBytes)
{
    PrepareLibzip();
    if (!QFileInfo(archivePath).isFile()) {
        throw FileNotFoundError(u"Could not find file '%1'."_s.arg(archivePath));
    }
    int errorCode = 0;
    ReadArchive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const QString message = LibzipMessage(&error);
        zip_error_fini(&error);
        throw IoError(u"Cannot open the archive %1: %2"_s.arg(archivePath, message));
    }

    const QString root = QFileInfo(destinationDirectory).canonicalFilePath();
    if (root.isEmpty()) {
        throw FileNotFoundError(u"Could not find a part of the path '%1'."_s.arg(destinationDirectory));
    }

    struct Planned
    {
        zip_uint64_t Index;
        QStringList Parts;
        bool IsFolder;
    };
    std::vector<Planned> plan;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (rawName == nullptr) {
            throw IoError(u"Cannot read the archive %1: %2"_s.arg(
                archivePath, QString::fromUtf8(zip_strerror(archive.get()))));
        }
        const QString name = QString::fromUtf8(rawName);
        const QStringList parts = SafeParts(name);
        if (parts.isEmpty() || IsSymbolicLink(archive.get(), index)) {
            throw IoError(
                u"The archive entry \"%1\" would be extracted outside the target folder."_s.arg(name));
        }
        plan.push_back({index, parts, name.endsWith(u'/') || name.endsWith(u'\\')});
    }

    const QDir destination(root);
    qint64 total = 0;
    for (const Planned& entry : plan) {
        const QString relative = entry.Parts.join(u'/');
        const QString target = destination.filePath(relative);
        const QString folder = entry.IsFolder ? target : QFileInfo(target).path();
        if (!destination.mkpath(entry.IsFolder ? relative : QFileInfo(relative).path())) {
            throw IoError(u"Cannot create the folder %1"_s.arg(folder));
        }
        // A folder that already stood in the destination may be a link to elsewhere.
        if (!IsInside(folder, root)) {
            throw IoError(
                u"The archive entry \"%1\" would be extracted outside the target folder."_s.arg(relative));
        }
        if (entry.IsFolder) {
            continue;
        }
        QFile output(target);
        if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
                throw IoError(u"The file '%1' already exists."_s.arg(target));
            }
            throw IoError(u"Cannot write %1: %2"_s.arg(target, output.errorString()));
        }
        auto discard = [&](const QString& message) {
            output.close();
            output.remove();
            throw IoError(message);
        };
        EntryFile input(zip_fopen_index(archive.get(), entry.Index, 0));
        if (!input) {
            discard(u"Cannot read the archive entry %1: %2"_s.arg(
                relative, QString::fromUtf8(zip_strerror(archive.get()))));
        }
        char chunk[65536];
        zip_int64_t read = 0;
        qint64 entryTotal = 0;
        while ((read = zip_fread(input.get(), chunk, sizeof chunk)) > 0) {
            total += read;
            entryTotal += read;
            if (total > maxExtractedBytes) {
                discard(
                    u"The archive %1 holds more than %2 bytes."_s.arg(archivePath).arg(maxExtractedBytes));
            }
            if (entryTotal > maxEntryBytes) {
                discard(u"The archive entry %1 holds more than %2 bytes."_s.arg(relative).arg(maxEntryBytes));
            }
            if (output.write(chunk, read) != read) {
                discard(u"Cannot write %1: %2"_s.arg(target, output.errorString()));
            }
        }
        if (read < 0) {
            discard(u"Cannot read the archive entry %1: %2"_s.arg(
                relative, QString::fromUtf8(zip_file_strerror(input.get()))));
        }
        if (!output.flush()) {
            discard(u"Cannot write %1: %2"_s.arg(target, output.errorString()));
        }
        output.close();
    }
}

} // namespace vellora
