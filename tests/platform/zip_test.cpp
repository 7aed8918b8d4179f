/*
 * Checks the writing and unpacking of zip archives against the independent zip and unzip tools, so
 * that an error shared by our writer and reader would still show. Archives come from a folder
 * wrapper, from the zip tool or straight from the archive writer, and are unpacked into scratch
 * folders whose file tree is then compared. Further tests cover refused entry names and links,
 * size limits, stored file modes and writing on a full thread pool. A refused archive is judged by
 * its IoError and by what is left on disk.
 */
#include "await.h"
#include "storagefixture.h"

#include "platform/localfilewrapper.h"
#include "platform/localfolderwrapper.h"
#include "platform/ziparchive.h"

#include "common/error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using vellora::test::Await;

namespace vellora {
namespace {

struct ToolResult
{
    // Stays -1 when the tool could not be started or did not finish in time, so a check for 0
    // fails.
    int exitCode = -1;
    QString output;
};

// Runs an independent tool (Info-ZIP's zip and unzip) in a folder.
ToolResult RunTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

class ZipFiles : public test::StorageFixture
{
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        // Skipping here keeps the test body from running, also for tests of this fixture that call
        // neither tool.
        if (QStandardPaths::findExecutable(u"zip"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"unzip"_s).isEmpty()) {
            GTEST_SKIP() << "zip and unzip are not installed";
        }
    }

    QString WriteArchive(const QString& relative, const std::vector<ZipArchive::Entry>& entries)
    {
        QFile file(Scratch(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Entries go straight to the archive writer, so a test can store names such as ../x that
        // no folder listing would give.
        file.write(ZipArchive::Write(entries));
        return file.fileName();
    }

    // Every file below the folder, as relative paths.
    static QStringList Tree(const QString& folder)
    {
        QStringList files;
        const QDir root(folder);
        const auto list = [&](const auto& self, const QString& dir) -> void {
            // Hidden and system entries are included so that dot files and dangling links left by
            // an extraction show up too.
            for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                 QDir::Hidden | QDir::System)) {
                // A link is listed but not followed, so files it points to outside the folder are
                // not counted. Real folders are entered but not listed, so an empty one does not
                // show.
                if (info.isDir() && !info.isSymLink()) {
                    self(self, info.filePath());
                } else {
                    files.append(root.relativeFilePath(info.filePath()));
                }
            }
        };
        list(list, folder);
        files.sort();
        return files;
    }
};

TEST_F(ZipFiles, FolderZippedByUsListsAndExtractsWithUnzip)
{
    MakeFile(u"sync/Course.json"_s, "{\"id\":1}\n{\"id\":2}\n");
    MakeFile(u"sync/metadata"_s, QByteArray(5000, 'm'));
    MakeFile(u"sync/sub/ignored.json"_s, "{}");
    LocalFolderWrapper folder(Scratch(u"sync"_s));

    // Just the files directly in the folder are expected in the archive; sub/ignored.json is there
    // to be left out.
    auto stream = Await(folder.ZipToStream());
    ASSERT_EQ(stream->pos(), 0);
    const QByteArray archive = stream->readAll();
    QFile file(Scratch(u"sync.vlsync"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(archive);
    // Closing flushes QFile's buffer before unzip, another process, reads the file.
    file.close();

    const ToolResult names = RunTool(u"unzip"_s, {u"-Z1"_s, file.fileName()}, Scratch());
    ASSERT_EQ(names.exitCode, 0) << names.output.toStdString();
    QStringList listed = names.output.split(u'\n', Qt::SkipEmptyParts);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"Course.json"_s, u"metadata"_s}));
    const ToolResult sizes = RunTool(u"unzip"_s, {u"-l"_s, file.fileName()}, Scratch());
    ASSERT_EQ(sizes.exitCode, 0) << sizes.output.toStdString();
    // Course.json holds two lines of 9 bytes and metadata 5000 bytes, so the total is 18 + 5000 =
    // 5018.
    EXPECT_TRUE(sizes.output.contains(u"5018"_s)) << "total of both sizes: " << sizes.output.toStdString();

    const ToolResult listing = RunTool(u"unzip"_s, {u"-v"_s, file.fileName()}, Scratch());
    ASSERT_EQ(listing.exitCode, 0) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains(u"Course.json"_s));
    EXPECT_TRUE(listing.output.contains(u"metadata"_s));
    EXPECT_FALSE(listing.output.contains(u"ignored"_s));
    EXPECT_FALSE(listing.output.contains(u"sub/"_s));
    EXPECT_TRUE(listing.output.contains(u"Defl:"_s)) << listing.output.toStdString();
    EXPECT_TRUE(listing.output.contains(u" 2 files"_s)) << listing.output.toStdString();

    MakeFolder(u"out"_s);
    const ToolResult extract =
        RunTool(u"unzip"_s, {u"-q"_s, file.fileName(), u"-d"_s, Scratch(u"out"_s)}, Scratch());
    ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
    EXPECT_EQ(Tree(Scratch(u"out"_s)), (QStringList{u"Course.json"_s, u"metadata"_s}));
    EXPECT_EQ(Content(Scratch(u"out/Course.json"_s)), QByteArray("{\"id\":1}\n{\"id\":2}\n"));
    EXPECT_EQ(Content(Scratch(u"out/metadata"_s)), QByteArray(5000, 'm'));
}

TEST_F(ZipFiles, EmptyFolderGivesAnArchiveWithoutEntries)
{
    LocalFolderWrapper folder(MakeFolder(u"empty"_s));
    auto stream = Await(folder.ZipToStream());
    QFile file(Scratch(u"empty.zip"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stream->readAll());
    file.close();

    const ToolResult listing = RunTool(u"unzip"_s, {u"-l"_s, file.fileName()}, Scratch());
    EXPECT_TRUE(listing.output.contains(u"zipfile is empty"_s)) << listing.output.toStdString();
    LocalFileWrapper archive(file.fileName());
    LocalFolderWrapper out(MakeFolder(u"out"_s));
    Await(archive.UnzipToFolder(out));
    EXPECT_TRUE(Tree(Scratch(u"out"_s)).isEmpty());
}

TEST_F(ZipFiles, ArchiveMadeByZipExtractsWithOursAndNeverOverwrites)
{
    MakeFile(u"src/a.json"_s, "a");
    MakeFile(u"src/metadata"_s, "meta");
    MakeFile(u"src/photos/p.png"_s, "png");
    // Zipping . from inside src makes the names relative to it, and -r also stores an entry for
    // the folder photos.
    const ToolResult made = RunTool(u"zip"_s, {u"-qr"_s, Scratch(u"made.zip"_s), u"."_s}, Scratch(u"src"_s));
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    LocalFileWrapper archive(Scratch(u"made.zip"_s));
    LocalFolderWrapper out(MakeFolder(u"out"_s));
    Await(archive.UnzipToFolder(out));
    EXPECT_EQ(Tree(Scratch(u"out"_s)), (QStringList{u"a.json"_s, u"metadata"_s, u"photos/p.png"_s}));
    EXPECT_EQ(Content(Scratch(u"out/photos/p.png"_s)), QByteArray("png"));

    // The new text differs from the one in the archive, so an overwrite would be seen. The second
    // extraction has to fail on the existing file and leave it alone.
    MakeFile(u"out/a.json"_s, "changed");
    EXPECT_THROW(Await(archive.UnzipToFolder(out)), IoError);
    EXPECT_EQ(Content(Scratch(u"out/a.json"_s)), QByteArray("changed"));
}

TEST_F(ZipFiles, EntriesThatWouldLandOutsideAreRefusedBeforeAnythingIsWritten)
{
    // Seen from out, both ../x and a/../../x lead to an x beside it. The backslash and drive forms
    // are legal file names on Unix but have to be refused as well.
    const QString cases[] = {u"../x"_s, u"a/../../x"_s, u"..\\x"_s, u"/tmp/vellora-zip-escape-x"_s,
                             u"C:/x"_s};
    int run = 0;
    for (const QString& evil : cases) {
        const QString base = u"case%1"_s.arg(++run);
        // The harmless entry comes first: if names were checked one by one while writing,
        // first.json would already be there when the second is refused.
        const QString archivePath = WriteArchive(base + u".zip"_s, {{u"first.json"_s, "ok"}, {evil, "evil"}});
        LocalFileWrapper archive(archivePath);
        LocalFolderWrapper out(MakeFolder(base + u"/out"_s));

        EXPECT_THROW(Await(archive.UnzipToFolder(out)), IoError) << evil.toStdString();
        // The tree starts one folder above out, so it shows files that landed in out or beside it.
        EXPECT_EQ(Tree(Scratch(base)), QStringList{}) << evil.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Scratch(u"x"_s)));
    }
    EXPECT_FALSE(QFileInfo::exists(u"/tmp/vellora-zip-escape-x"_s));
}

TEST_F(ZipFiles, SymbolicLinksInTheArchiveAreRefused)
{
    MakeFolder(u"src"_s);
    ASSERT_TRUE(QFile::link(u"/etc/passwd"_s, Scratch(u"src/link"_s)));
    // With -y zip stores the link itself; without it the content of the link's target would be
    // packed as an ordinary file.
    const ToolResult made =
        RunTool(u"zip"_s, {u"-qy"_s, Scratch(u"links.zip"_s), u"link"_s}, Scratch(u"src"_s));
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();

    LocalFileWrapper archive(Scratch(u"links.zip"_s));
    LocalFolderWrapper out(MakeFolder(u"out"_s));
    EXPECT_THROW(Await(archive.UnzipToFolder(out)), IoError);
    // Tree lists links too, so an empty result means that the link was not made either.
    EXPECT_TRUE(Tree(Scratch(u"out"_s)).isEmpty());
}

TEST_F(ZipFiles, AFolderLinkInTheTargetDoesNotLeadOutside)
{
    MakeFolder(u"outside"_s);
    MakeFolder(u"out"_s);
    ASSERT_TRUE(QFile::link(Scratch(u"outside"_s), Scratch(u"out/link"_s)));
    // The name link/x is an ordinary relative path. It is the link already on disk that would
    // carry it into outside, so checking names alone is not enough.
    LocalFileWrapper archive(WriteArchive(u"a.zip"_s, {{u"link/x"_s, "evil"}}));
    LocalFolderWrapper out(Scratch(u"out"_s));
    EXPECT_THROW(Await(archive.UnzipToFolder(out)), IoError);
    EXPECT_TRUE(Tree(Scratch(u"outside"_s)).isEmpty());
}

TEST_F(ZipFiles, ExtractionStopsAtTheSizeCap)
{
    const QString archivePath = WriteArchive(u"big.zip"_s, {{u"big.bin"_s, QByteArray(100000, '\0')}});
    // The zeros shrink to under 1000 bytes, so the archive's own size says little about what it
    // unpacks to.
    EXPECT_LT(QFileInfo(archivePath).size(), 1000);
    MakeFolder(u"out"_s);
    // The third argument limits the unpacked size. 100000 bytes exceed 50000, and nothing may be
    // left behind; the later call shows that a size equal to the limit is allowed.
    EXPECT_THROW(ZipArchive::Extract(archivePath, Scratch(u"out"_s), 50000), IoError);
    EXPECT_TRUE(Tree(Scratch(u"out"_s)).isEmpty());
    ZipArchive::Extract(archivePath, Scratch(u"out"_s), 100000);
    EXPECT_EQ(QFileInfo(Scratch(u"out/big.bin"_s)).size(), 100000);
}

// A sync file of a few hundred kilobytes must not unpack to gigabytes: one entry, and all of them,
// are capped at sizes fitted to a school year (about 30 MB unpacked).
TEST_F(ZipFiles, EachEntryHasACapOfItsOwn)
{
    const QString small = WriteArchive(
        u"two.zip"_s, {{u"a.bin"_s, QByteArray(40000, 'a')}, {u"b.bin"_s, QByteArray(60000, 'b')}});
    MakeFolder(u"out"_s);
    // Both entries together are 100000 bytes, far below 1000000, so it is the entry limit of 50000
    // that stops this. a.bin with 40000 passes and stays; b.bin with 60000 fails.
    EXPECT_THROW(ZipArchive::Extract(small, Scratch(u"out"_s), 1000000, 50000), IoError);
    EXPECT_EQ(Tree(Scratch(u"out"_s)), QStringList{u"a.bin"_s}) << "the entry past the cap is removed";

    const QString bomb = WriteArchive(
        u"bomb.zip"_s, {{u"Student.json"_s, QByteArray(ZipArchive::DefaultMaxEntryBytes + 1, ' ')}});
    EXPECT_LT(QFileInfo(bomb).size(), 1024 * 1024);
    LocalFileWrapper archive(bomb);
    LocalFolderWrapper out(MakeFolder(u"bomb"_s));
    EXPECT_THROW(Await(archive.UnzipToFolder(out)), IoError);
    EXPECT_TRUE(Tree(Scratch(u"bomb"_s)).isEmpty());
}

// The host and the file mode each entry's central directory record gives to an unpacking tool.
struct StoredMode
{
    QString name;
    int host = -1;
    quint32 mode = 0;
};

std::vector<StoredMode> StoredModes(const QByteArray& archive)
{
    // Reads two bytes, low byte first: A4 81 gives 0x81A4. The cast to quint8 comes first because
    // a char such as A4 may be negative and would then fill the upper bits.
    const auto u16 = [&](qsizetype at) {
        return quint32(quint8(archive[at])) | quint32(quint8(archive[at + 1])) << 8;
    };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<StoredMode> modes;
    // Finds records by their leading four bytes, so it needs archives whose data does not contain
    // them. The size check keeps the fixed 46 bytes readable, and the search goes on after them.
    for (qsizetype at = archive.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= archive.size();
         at = archive.indexOf("PK\x01\x02", at + 46)) {
        const qsizetype nameLength = u16(at + 28);
        // The name follows the fixed part, with its length at offset 28. The mode is the upper
        // half of the 32 bits at 38: 0x81A40000 gives 0x81A4, which is octal 100644.
        modes.push_back(
            {QString::fromUtf8(archive.mid(at + 46, nameLength)), int(u16(at + 4) >> 8), u32(at + 38) >> 16});
    }
    return modes;
}

// The students' files in a sync file are handed to other tools too: unpacked with unzip they must
// not be writable by every user of the machine. Both ways of writing (one entry, several deflated
// apart and joined) store plain files readable by all and writable by their owner only.
TEST_F(ZipFiles, EntriesAreStoredAsFilesWritableByTheirOwnerOnly)
{
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}}) {
        std::vector<ZipArchive::Entry> entries;
        for (std::size_t i = 0; i < count; ++i) {
            entries.push_back(
                {u"Student%1.json"_s.arg(i), QByteArray("{\"id\":") + QByteArray::number(i) + '}'});
        }
        const QString path = WriteArchive(u"modes%1.vlsync"_s.arg(count), entries);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<StoredMode> modes = StoredModes(file.readAll());
        ASSERT_EQ(modes.size(), count);
        for (const StoredMode& stored : modes) {
            EXPECT_EQ(stored.host, 3) << "Unix" << count << " entries, " << stored.name.toStdString();
            EXPECT_EQ(stored.mode, quint32(S_IFREG | 0644))
                << count << " entries, " << stored.name.toStdString() << ": " << std::oct << stored.mode;
        }

        // As unzip sets them, whatever the user's umask.
        const QString out = MakeFolder(u"unpacked%1"_s.arg(count));
        // With umask 0 no permission bits are taken away, so those on disk come from the archive.
        // The paths arrive as $0 and $1 in quotes, so spaces in them do no harm.
        const ToolResult extract =
            RunTool(u"/bin/sh"_s, {u"-c"_s, u"umask 0 && unzip -q \"$0\" -d \"$1\""_s, path, out}, Scratch());
        ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
        const QFileInfo unpacked(out + u"/Student0.json"_s);
        EXPECT_FALSE(unpacked.permissions() & (QFileDevice::WriteOther | QFileDevice::WriteGroup))
            << count << " entries: " << std::hex << int(unpacked.permissions());
    }
}

// Sync files are zipped on a worker of the global pool; with every worker busy (the only one, on a
// machine with one core) the archive must still be written.
TEST(ZipWrite, FinishesOnAWorkerWhenThePoolHasNoOtherFree)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int workers = pool.maxThreadCount();
    // Write itself now occupies the one worker, so a part that it queued on this pool and waited
    // for could not start.
    pool.setMaxThreadCount(1);
    const std::vector<ZipArchive::Entry> entries{{u"Student.json"_s, QByteArray(5000, 's')},
                                                 {u"Course.json"_s, QByteArray(5000, 'c')}};
    QFuture<QByteArray> writing = QtConcurrent::run(&pool, [&entries] { return ZipArchive::Write(entries); });
    QDeadlineTimer deadline(20000);
    // Polling with a deadline turns a hang into a failed check; waiting on the future itself has
    // no time limit.
    while (!writing.isFinished() && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    // The pool is shared by the whole process, so its limit is put back before the assertion,
    // which leaves the function when it fails.
    pool.setMaxThreadCount(workers);
    ASSERT_TRUE(writing.isFinished()) << "the archive still waits for a free worker";
    EXPECT_FALSE(writing.result().isEmpty());
}

TEST_F(ZipFiles, BrokenArchiveFails)
{
    // Begins with PK like a zip file but has no archive structure. A missing file has to give the
    // same type of error.
    LocalFileWrapper archive(MakeFile(u"broken.zip"_s, "PK not really"));
    LocalFolderWrapper out(MakeFolder(u"out"_s));
    EXPECT_THROW(Await(archive.UnzipToFolder(out)), IoError);
    LocalFileWrapper missing(Scratch(u"missing.zip"_s));
    EXPECT_THROW(Await(missing.UnzipToFolder(out)), IoError);
}

} // namespace
} // namespace vellora
