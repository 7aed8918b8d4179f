/*
 * Exercises the file, folder, cache and settings classes against real files in a scratch
 * directory. A test lays out its starting state with the fixture's helpers, calls a wrapper or
 * service, and blocks on the returned coroutine with Await, which also brings the coroutine's
 * exceptions into the test body. Results are then mostly checked on disk through plain Qt calls
 * rather than through the class under test. Many tests run several steps on the same files, so
 * their order matters: a later step relies on what an earlier one wrote, renamed or refused to
 * touch.
 */
#include "await.h"
#include "storagefixture.h"

#include "platform/filecachingservice.h"
#include "platform/filestorageservice.h"
#include "platform/givenpathfilewrapper.h"
#include "platform/knownfolders.h"
#include "platform/localfilewrapper.h"
#include "platform/localfolderwrapper.h"
#include "platform/settingsservice.h"

#include "common/error.h"
#include "contracts/platformerrors.h"

#include <QBuffer>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using vellora::test::Await;

namespace vellora {
namespace {

// Sorted because a directory listing has no promised order; the expected lists in the tests must
// therefore be written in sorted order too. The files stay owned by the vector.
QStringList Names(const std::vector<std::unique_ptr<IStorageFileWrapper>>& files)
{
    QStringList names;
    for (const auto& file : files) {
        names.append(file->Name());
    }
    names.sort();
    return names;
}

class StorageFile : public test::StorageFixture
{};

TEST_F(StorageFile, WritesTextAsUtf8WithoutByteOrderMark)
{
    LocalFileWrapper file(Scratch(u"a.txt"_s));
    Await(file.WriteTextAsync(u"abc"_s));
    EXPECT_EQ(Content(file.Path()), QByteArray("abc"));

    // The second write goes to the same file, so it also shows that the text is replaced and not
    // appended to "abc".
    Await(file.WriteTextAsync(u"grüße"_s));
    // The literal is split before the "e" because a hex escape swallows every hex digit that
    // follows, and "e" is one.
    EXPECT_EQ(Content(file.Path()), QByteArray("gr\xc3\xbc\xc3\x9f"
                                               "e"));
}

// The break ends each line instead of separating two, so the last line has one as well: two lines
// of three letters give 10 bytes.
TEST_F(StorageFile, WritesEveryLineWithCrLf)
{
    LocalFileWrapper file(Scratch(u"lines.txt"_s));
    Await(file.WriteTextAsync(QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(Content(file.Path()), QByteArray("one\r\ntwo\r\n"));
}

// An empty list is no request to empty the file: nothing is opened for writing, so the content and
// the modification time stay, and a file that does not exist is not created.
TEST_F(StorageFile, EmptyListOfLinesLeavesTheFileUntouched)
{
    const QString path = MakeFile(u"kept.txt"_s, "old");
    QFile(path).setFileTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime);
    const QDateTime before = QFileInfo(path).lastModified();

    LocalFileWrapper file(path);
    Await(file.WriteTextAsync(QStringList{}));

    EXPECT_EQ(Content(path), QByteArray("old"));
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    LocalFileWrapper missing(Scratch(u"never.txt"_s));
    Await(missing.WriteTextAsync(QStringList{}));
    EXPECT_FALSE(QFileInfo::exists(missing.Path()));
}

TEST_F(StorageFile, TextThatCannotBeEncodedFailsAndKeepsTheOldContent)
{
    const QString path = MakeFile(u"kept.txt"_s, "old");
    LocalFileWrapper file(path);
    // U+D800 is the first half of a surrogate pair and "b" cannot be its second half, so the
    // string has no UTF-8 form. The error has to come before the file is replaced, or the old
    // content would be gone.
    const QString loneSurrogate = u"a"_s + QChar(0xD800) + u"b"_s;
    EXPECT_THROW(Await(file.WriteTextAsync(loneSurrogate)), FormatError);
    EXPECT_EQ(Content(path), QByteArray("old"));
}

// The bytes EF BB BF decode to U+FEFF. ReadTextAsync treats them as a mark and drops them,
// GetString hands them on as the first character, and ReadAllBytesAsync does no decoding at all.
TEST_F(StorageFile, ReadTextDropsTheByteOrderMarkAndGetStringKeepsIt)
{
    LocalFileWrapper file(MakeFile(u"bom.txt"_s, "\xef\xbb\xbfhello"));
    EXPECT_EQ(Await(file.ReadTextAsync()), u"hello"_s);
    EXPECT_EQ(Await(file.GetString(u"utf-8"_s)), QString(QChar(0xFEFF)) + u"hello"_s);
    EXPECT_EQ(Await(file.ReadAllBytesAsync()), QByteArray("\xef\xbb\xbfhello"));
}

TEST_F(StorageFile, ReadLinesSplitsAtEveryKindOfBreak)
{
    struct Case
    {
        QByteArray content;
        QStringList lines;
    };
    // A break closes a line, so a trailing one adds no empty line, and CR LF counts as one break.
    // Two breaks in a row do give an empty line: "one\n\ntwo\n" has three lines. An empty file has
    // none, and a byte order mark does not become part of the first line.
    const Case cases[] = {
        {"", {}},
        {"one\r\ntwo\r\n", {u"one"_s, u"two"_s}},
        {"one\ntwo", {u"one"_s, u"two"_s}},
        {"one\rtwo\r", {u"one"_s, u"two"_s}},
        {"one\n\ntwo\n", {u"one"_s, QString(), u"two"_s}},
        {"\xef\xbb\xbf"
         "a;b\r\n",
         {u"a;b"_s}},
    };
    for (const Case& c : cases) {
        // The same name serves every case, since MakeFile truncates what the previous case left.
        LocalFileWrapper file(MakeFile(u"lines.txt"_s, c.content));
        EXPECT_EQ(Await(file.ReadLinesAsync()), c.lines) << c.content.toStdString();
    }
}

TEST_F(StorageFile, MissingFileFailsWithFileNotFound)
{
    LocalFileWrapper file(Scratch(u"missing.txt"_s));
    EXPECT_THROW(Await(file.ReadTextAsync()), FileNotFoundError);
    EXPECT_THROW(Await(file.ReadLinesAsync()), FileNotFoundError);
    EXPECT_THROW(Await(file.OpenStreamForReadAsync()), FileNotFoundError);
    EXPECT_THROW(Await(file.GetSizeAsync()), FileNotFoundError);
    GivenPathFileWrapper pathBased(Scratch(u"missing.txt"_s));
    EXPECT_THROW(Await(pathBased.GetSizeAsync()), FileNotFoundError);
    // Deleting is the exception: a file that is already gone counts as deleted.
    EXPECT_NO_THROW(Await(file.DeleteAsync()));
}

// The streams opened on a worker belong to the thread that awaited them: one left on the worker's
// thread could not be parented to a reply, and an upload's file stayed open and unfreed.
TEST_F(StorageFile, StreamsBelongToTheThreadThatAwaitsThem)
{
    LocalFileWrapper file(MakeFile(u"notes.txt"_s, "notes"));
    MakeFile(u"folder/one.txt"_s, "one");
    LocalFolderWrapper folder(Scratch(u"folder"_s));
    // The lambdas hold file and folder by reference, which is sound because both outlive the loop
    // and each task is awaited before the next one starts.
    const struct
    {
        const char* name;
        std::function<QCoro::Task<std::unique_ptr<QIODevice>>()> open;
    } cases[] = {
        {"read", [&] { return file.OpenStreamForReadAsync(); }},
        {"write", [&] { return file.OpenStreamForWriteAsync(); }},
        {"folder as ZIP", [&] { return folder.ZipToStream(); }},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QIODevice> stream = Await(c.open());
        ASSERT_NE(stream, nullptr) << c.name;
        EXPECT_EQ(stream->thread(), QThread::currentThread()) << c.name;
        QObject parent;
        // QObject refuses a parent that lives in another thread and leaves the parent unset, so
        // this step shows the thread affinity in practice.
        stream->setParent(&parent);
        EXPECT_EQ(stream->parent(), &parent) << c.name;
        // Detached before the scope ends: parent is destroyed first, being declared last, and
        // would delete the stream that the unique_ptr still owns, so it would be deleted twice.
        stream->setParent(nullptr);
    }
}

TEST_F(StorageFile, WriteStreamReplacesTheFileOnlyWhenClosed)
{
    const QString path = MakeFile(u"data.db"_s, "old content");
    LocalFileWrapper file(path);
    {
        auto stream = Await(file.OpenStreamForWriteAsync());
        stream->write("half");
        // While the stream is open, its bytes are kept apart from the target, so a reader still
        // sees the complete old file.
        EXPECT_EQ(Content(path), QByteArray("old content"));
        // Dropped without closing, as after a failed write: the old file stays.
    }
    EXPECT_EQ(Content(path), QByteArray("old content"));

    auto stream = Await(file.OpenStreamForWriteAsync());
    stream->write("new");
    stream->close();
    // Read while the stream object still exists, which shows that close() puts the new content in
    // place and not the destructor.
    EXPECT_EQ(Content(path), QByteArray("new"));
}

// The last argument of CopyAsync allows replacing. Without it a taken name is an error and a free
// one is fine; with it the target's content is exchanged.
TEST_F(StorageFile, CopyWithoutReplaceRefusesAnExistingNameAndWritesNothing)
{
    LocalFileWrapper source(MakeFile(u"src/a.txt"_s, "source"));
    const QString target = MakeFile(u"dst/b.txt"_s, "target");
    LocalFolderWrapper folder(Scratch(u"dst"_s));

    // Caught by hand instead of with EXPECT_THROW because the message is checked too.
    try {
        Await(source.CopyAsync(folder, u"b.txt"_s, false));
        FAIL() << "copy over an existing name succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Message(), u"File already exists"_s);
    }
    EXPECT_EQ(Content(target), QByteArray("target"));

    auto copy = Await(source.CopyAsync(folder, u"b.txt"_s, true));
    EXPECT_EQ(Content(target), QByteArray("source"));
    EXPECT_EQ(copy->Name(), u"b.txt"_s);
    auto fresh = Await(source.CopyAsync(folder, u"c.txt"_s, false));
    EXPECT_EQ(Content(fresh->Path()), QByteArray("source"));
}

TEST_F(StorageFile, CopyAndReplaceOverwritesTheTarget)
{
    LocalFileWrapper source(MakeFile(u"a.txt"_s, "new"));
    // The target is longer than the source on purpose: writing "new" over it without truncating
    // would leave "newer and longer".
    LocalFileWrapper target(MakeFile(u"b.txt"_s, "older and longer"));
    Await(source.CopyAndReplaceAsync(target));
    EXPECT_EQ(Content(target.Path()), QByteArray("new"));
}

// A plain POSIX rename silently replaces an existing target, so a taken name has to be refused
// explicitly or b.txt would be lost.
TEST_F(StorageFile, RenameToATakenNameFailsAndLeavesBothFiles)
{
    const QString a = MakeFile(u"a.txt"_s, "a");
    const QString b = MakeFile(u"b.txt"_s, "b");
    LocalFileWrapper file(a);
    EXPECT_THROW(Await(file.Rename(u"b.txt"_s)), IoError);
    EXPECT_EQ(Content(a), QByteArray("a"));
    EXPECT_EQ(Content(b), QByteArray("b"));

    // The wrapper still refers to a.txt after the failed attempt, so a second rename with a free
    // name works.
    Await(file.Rename(u"c.txt"_s));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(Content(Scratch(u"c.txt"_s)), QByteArray("a"));
    // Rename takes a name and not a path: one that leads into another folder is an argument error.
    EXPECT_THROW(Await(file.Rename(u"../escape.txt"_s)), ArgumentError);
}

TEST_F(StorageFile, PathBasedFileStripsTheFilePrefixAndKnowsNoWriteTimeForAMissingFile)
{
    const QString path = Scratch(u"backup.vellora"_s);
    GivenPathFileWrapper file(u"file://"_s + path);
    EXPECT_EQ(file.RemoveFilePrefix(), path);
    EXPECT_EQ(file.Name(), u"backup.vellora"_s);
    // A missing file has no write time, and the answer is a date in 1601 rather than an exception,
    // unlike GetSizeAsync, which throws. The year is compared in UTC so that the machine's time
    // zone plays no part.
    const DateTime never = Await(file.GetLastWriteTime());
    EXPECT_EQ(never.ToUniversalTime().Year(), 1601);

    Await(file.WriteTextAsync(QByteArray("data")));
    EXPECT_EQ(Content(path), QByteArray("data"));
    EXPECT_EQ(Await(file.GetSizeAsync()), 4u);
}

class StorageFolder : public test::StorageFixture
{};

// MakeFolder returns the path without the slash, so the wrapper adds it. Code that joins a name to
// FullPath must not add a second one.
TEST_F(StorageFolder, FullPathEndsWithASlash)
{
    LocalFolderWrapper folder(MakeFolder(u"f"_s));
    EXPECT_EQ(folder.FullPath(), Scratch(u"f/"_s));
}

// FileExists asks whether the name is taken at all, so it is true for a folder, while GetFileAsync
// gives null for that same name. Case matters, and "../f" is false although that path exists,
// because only a direct entry counts. GetFolder throws for a missing name instead of giving null.
TEST_F(StorageFolder, LooksUpNamesExactly)
{
    MakeFolder(u"f/sub"_s);
    MakeFile(u"f/Data.json"_s, "{}");
    LocalFolderWrapper folder(Scratch(u"f"_s));

    EXPECT_TRUE(Await(folder.FileExists(u"sub"_s)));
    EXPECT_TRUE(Await(folder.FileExists(u"Data.json"_s)));
    EXPECT_FALSE(Await(folder.FileExists(u"data.json"_s)));
    EXPECT_FALSE(Await(folder.FileExists(u"../f"_s)));
    EXPECT_EQ(Await(folder.GetFileAsync(u"sub"_s)), nullptr);
    EXPECT_NE(Await(folder.GetFileAsync(u"Data.json"_s)), nullptr);
    EXPECT_NE(Await(folder.GetFolder(u"sub"_s)), nullptr);
    EXPECT_THROW(Await(folder.GetFolder(u"missing"_s)), FileNotFoundError);
}

TEST_F(StorageFolder, FiltersFilesByTheEndOfTheirNames)
{
    MakeFile(u"f/a.json"_s, "");
    MakeFile(u"f/b.json"_s, "");
    MakeFile(u"f/a.jsonx"_s, "");
    MakeFile(u"f/metadata"_s, "");
    // A folder whose name fits the filter; it must not show up among the files.
    MakeFolder(u"f/c.json"_s);
    LocalFolderWrapper folder(Scratch(u"f"_s));

    struct Case
    {
        QString filter;
        QStringList names;
    };
    // In sorted order, to match what Names returns.
    const QStringList all{u"a.json"_s, u"a.jsonx"_s, u"b.json"_s, u"metadata"_s};
    // What follows the leading asterisks is compared with the end of the name, including its case:
    // "*.json" and ".json" both find a.json and b.json but not a.jsonx, and "**.JSON" finds
    // nothing. With no text to compare, every file fits.
    const Case cases[] = {
        {u"*.json"_s, {u"a.json"_s, u"b.json"_s}},
        {u".json"_s, {u"a.json"_s, u"b.json"_s}},
        {u"**.JSON"_s, {}},
        {QString(), all},
        {u"*"_s, all},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Await(folder.GetFilesAsync(c.filter))), c.names) << c.filter.toStdString();
    }
    // The one folder is c.json, which the file listings above left out.
    EXPECT_EQ(Await(folder.GetFoldersAsync()).size(), 1u);
}

TEST_F(StorageFolder, UniqueNamesKeepTheExtension)
{
    struct Case
    {
        QStringList present;
        QString wanted;
        QString expected;
    };
    // The number goes before the last dot, so "a.b.c" becomes "a.b (1).c"; a name without a dot
    // gets it at the end, and ".config" has nothing before its dot, hence " (1).config". Counting
    // starts at 1 and stops at the first free number, but only if the wanted name itself is taken:
    // in the second case "report (1).csv" exists and "report.csv" is still used as it is.
    const Case cases[] = {
        {{u"report.csv"_s, u"report (1).csv"_s, u"report (2).csv"_s}, u"report.csv"_s, u"report (3).csv"_s},
        {{u"report (1).csv"_s}, u"report.csv"_s, u"report.csv"_s},
        {{u"a.b.c"_s}, u"a.b.c"_s, u"a.b (1).c"_s},
        {{u"data"_s}, u"data"_s, u"data (1)"_s},
        {{u".config"_s}, u".config"_s, u" (1).config"_s},
        {{u"data.json"_s}, u"data.json"_s, u"data (1).json"_s},
        {{}, u"free.txt"_s, u"free.txt"_s},
    };
    int run = 0;
    for (const Case& c : cases) {
        // Each case has a folder of its own, so files of an earlier case cannot take a name.
        const QString dir = MakeFolder(u"u%1"_s.arg(++run));
        for (const QString& name : c.present) {
            MakeFile(u"u%1/"_s.arg(run) + name, "x");
        }
        // Asked before CreateFileAsync, which creates the file at once: afterwards the same
        // question would give the next number. The argument is a full path, the answer only the
        // name.
        EXPECT_EQ(FileStorageService::GetUniqueFilename(dir + u'/' + c.wanted), c.expected);
        LocalFolderWrapper folder(dir);
        auto file = Await(folder.CreateFileAsync(c.wanted, CreationCollisionOption::GenerateUniqueName));
        EXPECT_EQ(file->Name(), c.expected);
        EXPECT_EQ(Content(file->Path()), QByteArray());
    }
}

// The collision check looks for files only, unlike FileExists, which is true for folders as well.
// HandlePossibleCollision just settles the name and creates nothing.
TEST_F(StorageFolder, AFolderOfTheWantedNameDoesNotCountAsTaken)
{
    MakeFolder(u"f/data.json"_s);
    LocalFolderWrapper folder(Scratch(u"f"_s));
    EXPECT_EQ(
        Await(folder.HandlePossibleCollision(u"data.json"_s, CreationCollisionOption::GenerateUniqueName)),
        u"data.json"_s);
    EXPECT_EQ(Await(folder.HandlePossibleCollision(u"data.json"_s, CreationCollisionOption::FailIfExists)),
              u"data.json"_s);
}

// One taken name goes through the options in an order that keeps its content for as long as it is
// needed: failing and opening leave "old" in place, and replacing, which empties the file, comes
// last.
TEST_F(StorageFolder, CollisionOptionsOnATakenName)
{
    MakeFile(u"f/data.json"_s, "old");
    LocalFolderWrapper folder(Scratch(u"f"_s));

    try {
        Await(folder.CreateFileAsync(u"data.json"_s, CreationCollisionOption::FailIfExists));
        FAIL() << "FailIfExists created a file";
    } catch (const IoError& error) {
        EXPECT_EQ(error.Message(), u"File already exists"_s);
    }
    EXPECT_EQ(Content(Scratch(u"f/data.json"_s)), QByteArray("old"));

    // The value 7 is no known option. It is an error only when there is a collision to settle; for
    // a free name the option has no effect, as the next check shows.
    EXPECT_THROW(
        Await(folder.HandlePossibleCollision(u"data.json"_s, static_cast<CreationCollisionOption>(7))),
        ArgumentError);
    EXPECT_EQ(Await(folder.HandlePossibleCollision(u"free.json"_s, static_cast<CreationCollisionOption>(7))),
              u"free.json"_s);

    auto opened = Await(folder.CreateFileAsync(u"data.json"_s, CreationCollisionOption::OpenIfExists));
    EXPECT_EQ(Await(opened->ReadTextAsync()), u"old"_s);

    auto replaced = Await(folder.CreateFileAsync(u"data.json"_s, CreationCollisionOption::ReplaceExisting));
    EXPECT_EQ(replaced->Name(), u"data.json"_s);
    EXPECT_EQ(Content(replaced->Path()), QByteArray());
}

TEST_F(StorageFolder, RefusesNamesThatLeaveTheFolder)
{
    // The folder has to exist, so that the errors below come from the names and not from a missing
    // folder.
    LocalFolderWrapper folder(MakeFolder(u"f"_s));
    // One step up, a nested path, the parent itself and no name at all: each is refused by all
    // three ways of creating something.
    for (const QString& name : {u"../x"_s, u"a/b"_s, u".."_s, QString()}) {
        EXPECT_THROW(Await(folder.CreateFileAsync(name, CreationCollisionOption::ReplaceExisting)),
                     ArgumentError)
            << name.toStdString();
        EXPECT_THROW(Await(folder.WriteTextAsync(name, u"x"_s)), ArgumentError) << name.toStdString();
        EXPECT_THROW(Await(folder.CreateFolderAsync(name)), ArgumentError) << name.toStdString();
    }
    // This is where "../x" would have ended up.
    EXPECT_FALSE(QFileInfo::exists(Scratch(u"x"_s)));
}

TEST_F(StorageFolder, WriteTextReplacesTheWholeFile)
{
    // Longer than the new text, so that leftover bytes at the end would show.
    MakeFile(u"f/metadata"_s, "a much longer old content");
    LocalFolderWrapper folder(Scratch(u"f"_s));
    auto file = Await(folder.WriteTextAsync(u"metadata"_s, u"new"_s));
    EXPECT_EQ(Content(file->Path()), QByteArray("new"));
}

// CreateFolderAsync neither fails on an existing folder nor empties it; it returns a wrapper for
// what is there.
TEST_F(StorageFolder, CreateFolderKeepsAnExistingOne)
{
    MakeFile(u"f/sub/keep.txt"_s, "keep");
    LocalFolderWrapper folder(Scratch(u"f"_s));
    auto sub = Await(folder.CreateFolderAsync(u"sub"_s));
    EXPECT_TRUE(Await(sub->FileExists(u"keep.txt"_s)));
    auto fresh = Await(folder.CreateFolderAsync(u"fresh"_s));
    EXPECT_TRUE(QFileInfo(Scratch(u"f/fresh"_s)).isDir());
}

// The deletion goes down into sub-folders and takes the folder itself too.
TEST_F(StorageFolder, DeleteRemovesAllContent)
{
    MakeFile(u"f/a.txt"_s, "a");
    MakeFile(u"f/sub/b.txt"_s, "b");
    LocalFolderWrapper folder(Scratch(u"f"_s));
    Await(folder.DeleteAsync());
    EXPECT_FALSE(QFileInfo::exists(Scratch(u"f"_s)));
}

class StorageService : public test::StorageFixture
{
protected:
    // Constructed before SetUp sets VELLORA_HOME, so the service must look the home folder up when
    // a path is asked for; a path remembered at construction would lie outside the scratch folder.
    FileStorageService service;
};

TEST_F(StorageService, KnownFoldersLieBelowTheHomeFolder)
{
    const QString home = Scratch(u"home"_s);
    // These two give a path without a trailing slash, whereas FullPath of the folder objects below
    // has one.
    EXPECT_EQ(service.GetLocalFolderPath(), home + u"/local"_s);
    EXPECT_EQ(service.GetTemporaryFolderPath(), home + u"/local/temp"_s);

    EXPECT_EQ(Await(service.GetFolder(StorageFolderKind::Local))->FullPath(), home + u"/local/"_s);
    EXPECT_EQ(Await(service.GetFolder(StorageFolderKind::Temporary))->FullPath(), home + u"/local/temp/"_s);
    EXPECT_EQ(Await(service.GetCacheFolder())->FullPath(), home + u"/cache/"_s);
    // A kind the service has no folder for gives null, not an exception.
    EXPECT_EQ(Await(service.GetFolder(static_cast<StorageFolderKind>(2))), nullptr);
    // Asking for the folder also creates it.
    EXPECT_TRUE(QFileInfo(home + u"/local/temp"_s).isDir());
    // The settings too: a scratch home must never read or change the user's own settings.
    EXPECT_EQ(SettingsService().Folder(), home + u"/settings"_s);
}

// The program's own folders hold the database and, for a while, its work copies: this user's alone.
TEST_F(StorageService, TheProgramsFoldersAreTheUsersAlone)
{
    // Under the mask 022 a folder made the ordinary way would be open to others for reading
    // (0755), so a private one can only come from the code's own doing. The mask belongs to the
    // whole process and is put back afterwards.
    const mode_t oldMask = ::umask(022);
    Await(service.GetTemporaryFolder());
    Await(service.GetCacheFolder());
    ::umask(oldMask);
    // Qt reports the owner's rights and those of the current user separately. Both sets are needed
    // for an exact comparison, which also rules out every group and other right.
    constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QString home = Scratch(u"home"_s);
    // The local folder was never asked for; it came into being as the parent of temp and has to be
    // just as private.
    for (const QString& folder : {home + u"/local"_s, home + u"/local/temp"_s, home + u"/cache"_s}) {
        EXPECT_EQ(QFileInfo(folder).permissions(), OwnerOnly) << folder.toStdString();
    }
    // A folder the user chose keeps the permissions the system gives it.
    Await(service.GetFolderFromPathAsync(Scratch(u"Backups"_s)));
    EXPECT_TRUE(QFileInfo(Scratch(u"Backups"_s)).permissions() & QFileDevice::ReadOther);
}

// What the web services answered about the teacher's account lies in the cache: folders and files
// this user's alone, whatever the umask.
TEST_F(StorageService, TheCacheIsTheUsersAlone)
{
    const QString cache = Scratch(u"home/cache"_s);
    const mode_t oldMask = ::umask(022);
    FileCachingService caching(cache);
    Await(caching.InsertText(u"calendars"_s, u"list"_s, u"[]"_s));
    ::umask(oldMask);
    EXPECT_EQ(Await(caching.GetText(u"calendars"_s, u"list"_s)), u"[]"_s);
    QDirIterator it(cache, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int files = 0;
    // The iterator starts with the content of the cache folder, so the folder itself is checked
    // here.
    EXPECT_EQ(QFileInfo(cache).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    while (it.hasNext()) {
        it.next();
        files += it.fileInfo().isFile() ? 1 : 0;
        EXPECT_EQ(it.fileInfo().permissions() &
                      (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther),
                  QFileDevice::Permissions())
            << it.filePath().toStdString();
    }
    // Shows that the loop reached the stored entry; had it found no file, the checks inside would
    // have proved little.
    EXPECT_EQ(files, 1);
}

// Reads and writes of one key at the same time: every write lands. A read removes what a killed
// write left beside the key's file, and it took a running write's unfinished file, so that write
// failed and its text was lost.
TEST_F(StorageService, ReadsOfAKeyTakeNoWriteOfItThatRunsMeanwhile)
{
    FileCachingService caching(Scratch(u"cache"_s));
    std::vector<QCoro::Task<void>> writes;
    std::vector<QCoro::Task<QString>> reads;
    // QCoro tasks start when they are called, so all 600 operations are under way before the first
    // one is awaited.
    for (int i = 0; i < 300; ++i) {
        writes.push_back(caching.InsertText(u"notebook"_s, QString::number(i)));
        reads.push_back(caching.GetText(u"notebook"_s));
    }
    int failed = 0;
    for (QCoro::Task<void>& write : writes) {
        // A failure is counted instead of ending the test, so that every remaining task is still
        // awaited.
        try {
            Await(std::move(write));
        } catch (const std::exception&) {
            ++failed;
        }
    }
    // The texts are not compared: a read may come before or after any of the writes. Awaiting them
    // keeps them from running on past the scratch folder's life.
    for (QCoro::Task<QString>& read : reads) {
        Await(std::move(read));
    }
    EXPECT_EQ(failed, 0);
    // Which write came last is open, so only the presence of a text is checked.
    EXPECT_FALSE(Await(caching.GetText(u"notebook"_s)).isEmpty());
}

// Deleting the cache measures what it held first and empties it, but keeps the single-instance lock
// that lives there when the system has no runtime folder.
TEST_F(StorageService, ClearingTheCacheKeepsTheRuntimeFolder)
{
    const QString cache = Scratch(u"cache"_s);
    FileCachingService caching(cache);
    Await(caching.InsertText(u"list"_s, u"12345"_s));
    Await(caching.InsertText(u"seen"_s, u"abc"_s));
    Await(caching.InsertText(u"notices"_s, u"seen"_s, u"abc"_s));
    // 5 + 3 bytes; the entry in the notices sub-folder is not counted.
    EXPECT_EQ(Await(caching.GetSize()), 8u);

    // The fixture's home holds the runtime folder, as a system without one has it in the cache.
    const QString runtime = KnownFolders::RuntimePath();
    ASSERT_EQ(runtime, Scratch(u"home/run"_s));
    // A cache laid over the whole home folder, so that the runtime folder lies inside what Clear
    // empties.
    FileCachingService inHome(Scratch(u"home"_s));
    Await(inHome.InsertText(u"list"_s, u"12345"_s));
    Await(inHome.InsertText(u"calendars"_s, u"list"_s, u"12345"_s));
    ASSERT_TRUE(QDir().mkpath(runtime));
    MakeFile(u"home/run/lock"_s, "pid");
    // Only the top-level entry counts, neither calendars/list nor the lock file in run.
    EXPECT_EQ(Await(inHome.GetSize()), 5u);
    Await(inHome.Clear());
    EXPECT_EQ(Await(inHome.GetSize()), 0u);
    EXPECT_TRUE(QFileInfo::exists(runtime + u"/lock"_s));
    // Other sub-folders are emptied although their entries did not count towards the size; only
    // the runtime folder is spared.
    EXPECT_EQ(Await(inHome.GetText(u"calendars"_s, u"list"_s)), QString());

    Await(caching.Clear());
    EXPECT_EQ(Await(caching.GetSize()), 0u);
    // The cache folder itself survives with nothing in it, ready for the next write.
    EXPECT_TRUE(QFileInfo(cache).isDir());
    EXPECT_TRUE(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Each key has a file of its own, also where a file name cannot hold its characters, so that two
// keys never answer for each other and a key's prefix finds its entries.
TEST_F(StorageService, CacheKeysKeepTheirOwnEntries)
{
    FileCachingService caching(Scratch(u"cache"_s));
    // Dropping the colon would turn "a:b" into "ab", and escaping it without also escaping the
    // percent sign would turn it into "a%3Ab", both of which are keys here. "a/b" and ".." would
    // point elsewhere as paths, and the last two, at 313 characters, exceed the 255 bytes that
    // common file systems allow for a name.
    const QString keys[] = {u"a:b"_s,
                            u"ab"_s,
                            u"a%3Ab"_s,
                            u"a/b"_s,
                            u".."_s,
                            u"cloudschedule2024-01-15T00:00:00"_s,
                            u"cloudschedule"_s + QString(300, u'x'),
                            u"cloudschedule"_s + QString(300, u'y')};
    for (const QString& key : keys) {
        Await(caching.InsertText(key, u"value of "_s + key));
    }
    // A loop of its own, after all writes, so that a key whose file was overwritten by a later key
    // is noticed.
    for (const QString& key : keys) {
        SCOPED_TRACE(key.left(20).toStdString());
        EXPECT_EQ(Await(caching.GetText(key)), u"value of "_s + key);
        // The file must lie directly in the cache folder; an unescaped "a/b" would have cache/a as
        // its parent.
        EXPECT_EQ(QFileInfo(Scratch(u"cache/"_s + FileCachingService::FileNameOf(key))).absolutePath(),
                  Scratch(u"cache"_s));
    }
    // A miss gives an empty string and no error, even if the sub-folder does not exist.
    EXPECT_EQ(Await(caching.GetText(u"never stored"_s)), QString());
    EXPECT_EQ(Await(caching.GetText(u"nowhere"_s, u"ab"_s)), QString());

    Await(caching.InsertText(u"notes"_s, u"cloudschedule-kept"_s, u"in a sub-folder"_s));
    // Removes the three top-level entries with this prefix, the two long keys among them, so the
    // prefix must still be recognisable for names that had to be shortened or changed. The entry
    // in notes stays.
    Await(caching.InvalidateAllStartingWith(u"cloudschedule"_s));
    for (const QString& key : keys) {
        SCOPED_TRACE(key.left(20).toStdString());
        EXPECT_EQ(Await(caching.GetText(key)).isEmpty(), key.startsWith(u"cloudschedule"_s));
    }
    EXPECT_EQ(Await(caching.GetText(u"notes"_s, u"cloudschedule-kept"_s)), u"in a sub-folder"_s);

    Await(caching.Invalidate(u"a:b"_s));
    // Invalidating a key that was never stored does nothing.
    Await(caching.Invalidate(u"missing"_s));
    EXPECT_EQ(Await(caching.GetText(u"a:b"_s)), QString());
    EXPECT_EQ(Await(caching.GetText(u"ab"_s)), u"value of ab"_s);
}

// The size leaves sub-folders out, but Clear removes them: the page in notes counts as 0 bytes and
// is gone afterwards all the same. Of the two entries only "{}" counts, with 2 bytes.
TEST_F(StorageService, CacheSizeCountsOnlyTheTopEntries)
{
    FileCachingService caching(Scratch(u"cache"_s));
    Await(caching.InsertText(u"notes"_s, u"page"_s, u"12345"_s));
    EXPECT_EQ(Await(caching.GetSize()), 0u);
    Await(caching.InsertObject(u"onenotenotebooks"_s, u"{}"_s));
    EXPECT_EQ(Await(caching.GetSize()), 2u);
    Await(caching.Clear());
    EXPECT_EQ(Await(caching.GetSize()), 0u);
    EXPECT_FALSE(QFileInfo::exists(Scratch(u"cache/notes"_s)));
    EXPECT_EQ(caching.GetCacheFolder(), Scratch(u"cache"_s));
}

TEST_F(StorageService, FolderFromPathCreatesMissingParentsAndRefusesRelativePaths)
{
    const QString path = Scratch(u"x/y/z"_s);
    auto folder = Await(service.GetFolderFromPathAsync(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(folder->FullPath(), path + u'/');
    // A relative path would depend on the working directory, so it is refused before any folder is
    // made there.
    EXPECT_THROW(Await(service.GetFolderFromPathAsync(u"relative/folder"_s)), UriFormatError);
    EXPECT_FALSE(QFileInfo::exists(u"relative"_s));

    // A missing file gives null, unlike a missing folder, which is created.
    EXPECT_EQ(Await(service.GetFileFromPathAsync(Scratch(u"none.txt"_s))), nullptr);
    EXPECT_NE(Await(service.GetFileFromPathAsync(MakeFile(u"one.txt"_s, "1"))), nullptr);
}

TEST_F(StorageService, CopyStreamReportsTheRunningTotalPerChunk)
{
    // Copied in pieces of 1024 bytes, 2500 bytes take three steps, the last one of 452. The
    // callback gets the sum so far and not the size of the piece: 1024, 2048, 2500.
    QByteArray data(2500, 'x');
    QBuffer source(&data);
    source.open(QIODevice::ReadOnly);
    QBuffer destination;
    destination.open(QIODevice::WriteOnly);
    std::vector<qint64> reports;
    Await(service.CopyStream(source, destination, [&](qint64 total) { reports.push_back(total); }));
    EXPECT_EQ(reports, (std::vector<qint64>{1024, 2048, 2500}));
    EXPECT_EQ(destination.data(), data);

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    reports.clear();
    Await(service.CopyStream(empty, destination, [&](qint64 total) { reports.push_back(total); }));
    // An empty source gives no report, not even one of 0, so a caller cannot take the first report
    // as the sign of a start.
    EXPECT_TRUE(reports.empty());
}

TEST_F(StorageService, DownloadsFilesAreNumberedAndMadeOnFirstWrite)
{
    // Without a folder name there is no file to offer: the answer is null and the downloads folder
    // is not created.
    EXPECT_EQ(Await(service.CreateFileInDownloads(QString(), u"b.vellora"_s,
                                                  CreationCollisionOption::GenerateUniqueName)),
              nullptr);
    EXPECT_FALSE(QFileInfo::exists(Scratch(u"home/downloads"_s)));

    const QString folder = Scratch(u"home/downloads/Vellora"_s);
    auto first = Await(service.CreateFileInDownloads(u"Vellora"_s, u"backup.txt"_s,
                                                     CreationCollisionOption::GenerateUniqueName));
    EXPECT_EQ(first->Path(), folder + u"/backup.txt"_s);
    // Unlike CreateFileAsync of a folder, this only settles the path; the file appears with the
    // first write.
    EXPECT_FALSE(QFileInfo::exists(first->Path()));
    // This write makes the name taken on disk, which the numbering and the two refusals below
    // depend on.
    Await(first->WriteTextAsync(u"1"_s));

    auto second = Await(service.CreateFileInDownloads(u"Vellora"_s, u"backup.txt"_s,
                                                      CreationCollisionOption::GenerateUniqueName));
    EXPECT_EQ(second->Name(), u"backup (1).txt"_s);

    try {
        Await(service.CreateFileInDownloads(u"Vellora"_s, u"backup.txt"_s,
                                            CreationCollisionOption::FailIfExists));
        FAIL() << "FailIfExists accepted a taken name";
    } catch (const Error& error) {
        // The message names the full path, where the folder wrapper only says "File already
        // exists".
        EXPECT_EQ(error.Message(), folder + u"/backup.txt does already exist"_s);
    }
    EXPECT_THROW(Await(service.CreateFileInDownloads(u"Vellora"_s, u"backup.txt"_s,
                                                     CreationCollisionOption::OpenIfExists)),
                 NotSupportedError);

    auto downloads = Await(service.GetDownloadsFolder(u"Vellora"_s));
    // The second file was named but never written, so the listing does not have it.
    EXPECT_EQ(Names(Await(downloads->GetFilesAsync(u"*.txt"_s))), QStringList{u"backup.txt"_s});
}

} // namespace
} // namespace vellora
