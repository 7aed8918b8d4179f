/*
 * Carries out file operations on one path. Each asynchronous method copies the path and its
 * arguments into a lambda for RunOnWorker, so the lambda does not touch the wrapper. Reading goes
 * through OpenForRead, which turns a failed open into an exception, and whole-file writes and
 * copies go through ReplacingFileStream. Text is converted by static helpers that need no wrapper.
 * The operations ask the virtual FilePath() for their path, so a subclass can redirect them while
 * Name() and Path() keep reporting the original one.
 */
#include "localfilewrapper.h"

#include "common/runonworker.h"
#include "filenames.h"
#include "localfolderwrapper.h"
#include "replacingfilestream.h"
#include "ziparchive.h"

#include "common/error.h"
#include "contracts/istoragefolderwrapper.h"
#include "contracts/platformerrors.h"

#include <QFile>
#include <QFileInfo>

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Anything that is not a regular file, a folder included, is reported as not found; IoError is
// left for files that exist but cannot be opened.
[[noreturn]] void ThrowOpenError(const QString& path, const QFile& file)
{
    if (!QFileInfo(path).isFile()) {
        throw FileNotFoundError(u"Could not find file '%1'."_s.arg(path));
    }
    throw IoError(u"Cannot open %1: %2"_s.arg(path, file.errorString()));
}

std::unique_ptr<QFile> OpenForRead(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
        ThrowOpenError(path, *file);
    }
    return file;
}

QByteArray ReadAll(const QString& path)
{
    auto file = OpenForRead(path);
    QByteArray bytes = file->readAll();
    // readAll() returns whatever it got, so only the error state tells a failed read from a short
    // or empty file.
    if (file->error() != QFileDevice::NoError) {
        throw IoError(u"Cannot read %1: %2"_s.arg(path, file->errorString()));
    }
    return bytes;
}

// The source is opened first, so a missing one raises its error before the target is involved. The
// copy runs in 64 KiB pieces, which keeps memory use constant for large files.
void CopyReplacing(const QString& source, const QString& target)
{
    auto input = OpenForRead(source);
    auto output = ReplacingFileStream::Open(target);
    char chunk[65536];
    qint64 read = 0;
    while ((read = input->read(chunk, sizeof chunk)) > 0) {
        if (output->write(chunk, read) != read) {
            throw IoError(u"Cannot write %1: %2"_s.arg(target, output->errorString()));
        }
    }
    // The loop ends on 0 at the end of the file and on -1 after an error. Without this test a
    // half-read source would be committed as a complete copy.
    if (read < 0) {
        throw IoError(u"Cannot read %1: %2"_s.arg(source, input->errorString()));
    }
    output->Commit();
}

} // namespace

LocalFileWrapper::LocalFileWrapper(QString path)
    : m_path(std::move(path))
{}

QString LocalFileWrapper::Name() const
{
    return QFileInfo(m_path).fileName();
}

QString LocalFileWrapper::Path() const
{
    return m_path;
}

QString LocalFileWrapper::FilePath() const
{
    return m_path;
}

QByteArray LocalFileWrapper::EncodeText(const QString& text)
{
    // Stateless makes a high surrogate at the very end an error; otherwise the encoder would hold
    // it back for a next call. The encoding runs on conversion to QByteArray, so hasError() means
    // something only after that line.
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        throw FormatError(u"The text cannot be encoded as UTF-8."_s);
    }
    return bytes;
}

QString LocalFileWrapper::DecodeText(const QByteArray& bytes)
{
    // The bytes FF FE 41 00 are recognised as UTF-16 little-endian and give "A". Malformed input
    // raises nothing here: it decodes to replacement characters, unlike in EncodeText.
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

QStringList LocalFileWrapper::SplitLines(const QString& text)
{
    // "a\r\nb\n" gives "a" and "b", "a\n\nb" gives "a", an empty line and "b", and an empty text
    // gives an empty list.
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise count as a second break and
            // add an empty line.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < size) {
        lines.append(text.mid(start));
    }
    return lines;
}

// The operations below are plain functions that hand a lambda to RunOnWorker: GCC 12 mishandles
// coroutine parameters captured by lambdas inside the coroutine.
QCoro::Task<std::unique_ptr<QIODevice>> LocalFileWrapper::OpenStreamForReadAsync()
{
    return RunOnWorker([path = FilePath()]() -> std::unique_ptr<QIODevice> { return OpenForRead(path); });
}

QCoro::Task<std::unique_ptr<QIODevice>> LocalFileWrapper::OpenStreamForWriteAsync()
{
    return RunOnWorker(
        [path = FilePath()]() -> std::unique_ptr<QIODevice> { return ReplacingFileStream::Open(path); });
}

QCoro::Task<QString> LocalFileWrapper::ReadTextAsync()
{
    return RunOnWorker([path = FilePath()] { return DecodeText(ReadAll(path)); });
}

QCoro::Task<QStringList> LocalFileWrapper::ReadLinesAsync()
{
    return RunOnWorker([path = FilePath()] { return SplitLines(DecodeText(ReadAll(path))); });
}

QCoro::Task<QByteArray> LocalFileWrapper::ReadAllBytesAsync()
{
    return RunOnWorker([path = FilePath()] { return ReadAll(path); });
}

QCoro::Task<QString> LocalFileWrapper::GetString(QString encodingName)
{
    return RunOnWorker([path = FilePath(), encodingName = std::move(encodingName)] {
        // The mark stays in the text as U+FEFF: callers compare the raw content.
        QStringDecoder decoder(encodingName.toLatin1().constData(),
                               QStringConverter::Flag::ConvertInitialBom);
        // Tested before the file is read, so an unknown encoding is reported even when the file is
        // missing.
        if (!decoder.isValid()) {
            throw ArgumentError(u"Unknown encoding \"%1\""_s.arg(encodingName));
        }
        // decode() returns a lazy object that refers to the decoder. The explicit QString makes
        // the conversion happen here; without it the lambda would return that object and outlive
        // the decoder.
        return QString(decoder.decode(ReadAll(path)));
    });
}

QCoro::Task<void> LocalFileWrapper::WriteTextAsync(QString text)
{
    // The text is encoded before WriteAll is entered, so a FormatError leaves the existing file
    // untouched.
    return RunOnWorker([path = FilePath(), text = std::move(text)] {
        ReplacingFileStream::WriteAll(path, EncodeText(text));
    });
}

QCoro::Task<void> LocalFileWrapper::WriteTextAsync(QStringList lines)
{
    return RunOnWorker([path = FilePath(), lines = std::move(lines)] {
        // Nothing to write leaves the file as it is, not even emptied.
        if (lines.isEmpty()) {
            return;
        }
        // CR LF after every line, the last one too: the files are read on Windows as well.
        QString text;
        // The lines "a" and "b" become "a\r\nb\r\n", which SplitLines turns back into the same two
        // lines.
        for (const QString& line : lines) {
            text += line;
            text += u"\r\n"_s;
        }
        ReplacingFileStream::WriteAll(path, EncodeText(text));
    });
}

QCoro::Task<void> LocalFileWrapper::WriteTextAsync(QByteArray bytes)
{
    // Unlike an empty list of lines, an empty array is still passed on to be written.
    return RunOnWorker(
        [path = FilePath(), bytes = std::move(bytes)] { ReplacingFileStream::WriteAll(path, bytes); });
}

QCoro::Task<quint64> LocalFileWrapper::GetSizeAsync()
{
    return RunOnWorker([path = FilePath()] {
        const QFileInfo info(path);
        if (!info.isFile()) {
            throw FileNotFoundError(u"Could not find file '%1'."_s.arg(path));
        }
        return static_cast<quint64>(info.size());
    });
}

QCoro::Task<DateTime> LocalFileWrapper::GetLastWriteTime()
{
    return RunOnWorker([path = FilePath()] {
        const QFileInfo info(path);
        // Accepts a folder as well, whereas GetSizeAsync insists on a regular file.
        if (!info.exists()) {
            throw FileNotFoundError(u"Could not find file '%1'."_s.arg(path));
        }
        return DateTime::FromQDateTime(info.lastModified().toLocalTime());
    });
}

QCoro::Task<void> LocalFileWrapper::DeleteAsync()
{
    return RunOnWorker([path = FilePath()] {
        QFile file(path);
        // exists() follows links and is false for a dangling one, hence the separate link test. A
        // path with nothing there is not an error, so deleting twice is fine.
        if (QFileInfo(path).isSymLink() || file.exists()) {
            if (!file.remove()) {
                throw IoError(u"Cannot delete %1: %2"_s.arg(path, file.errorString()));
            }
        }
    });
}

QCoro::Task<void> LocalFileWrapper::CopyAndReplaceAsync(IStorageFileWrapper& target)
{
    // The target's path is taken before the work is handed over, so the lambda holds no reference
    // to the target wrapper.
    return RunOnWorker(
        [source = FilePath(), destination = target.Path()] { CopyReplacing(source, destination); });
}

QCoro::Task<std::unique_ptr<IStorageFileWrapper>> LocalFileWrapper::CopyAsync(IStorageFolderWrapper& folder,
                                                                              QString newName, bool replace)
{
    return RunOnWorker([source = FilePath(), folderPath = folder.FullPath(), newName = std::move(newName),
                        replace]() -> std::unique_ptr<IStorageFileWrapper> {
        FileNames::CheckBareFileName(newName);
        const QString destination = FileNames::Join(folderPath, newName);
        // Checked before any copying starts; with replace set, an existing file is overwritten.
        if (!replace && QFileInfo(destination).isFile()) {
            throw IoError(u"File already exists"_s);
        }
        CopyReplacing(source, destination);
        return std::make_unique<LocalFileWrapper>(destination);
    });
}

QCoro::Task<void> LocalFileWrapper::UnzipToFolder(IStorageFolderWrapper& destination)
{
    return RunOnWorker([archive = FilePath(), folder = destination.FullPath()] {
        // The caps keep a small crafted archive from filling the disk, but must let through every
        // archive the program writes itself: a year of photos makes one table of hundreds of
        // megabytes. Tables deflate far less than 32:1 (photos hardly at all), so caps that grow
        // with the archive pass every real sync file and still stop a bomb, which inflates by
        // hundreds or thousands to one.
        constexpr qint64 Ratio = 32;
        // A 100 MiB archive may unpack to 3200 MiB. The default caps act as a floor for small
        // archives, since the larger value is used.
        const qint64 scaled = QFileInfo(archive).size() * Ratio;
        ZipArchive::Extract(archive, folder, std::max(ZipArchive::DefaultMaxExtractedBytes, scaled),
                            std::max(ZipArchive::DefaultMaxEntryBytes, scaled));
    });
}

QCoro::Task<void> LocalFileWrapper::Rename(QString newName)
{
    return RunOnWorker([path = FilePath(), newName = std::move(newName)] {
        FileNames::CheckBareFileName(newName);
        const QFileInfo info(path);
        if (!info.isFile()) {
            throw FileNotFoundError(u"Could not find file '%1'."_s.arg(path));
        }
        const QString target = FileNames::Join(info.path(), newName);
        // exists() misses a dangling link, so links are tested separately. Renaming a file to the
        // name it already has also ends here. After a successful rename this wrapper still holds
        // the old path.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            throw IoError(u"File already exists"_s);
        }
        QFile file(path);
        if (!file.rename(target)) {
            throw IoError(u"Cannot rename %1: %2"_s.arg(path, file.errorString()));
        }
    });
}

} // namespace vellora
