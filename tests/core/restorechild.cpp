// A restore in a process of its own, for the test that ends it at every step.
//   restorechild prepare <folder>    the teacher's database ("Old" courses) and a sync folder ("New")
//   restorechild restore <folder> N  restores the sync folder, killing itself at the N-th step (or never)
// Prints "done" when the restore finished.
#include "fakesettings.h"
#include "nullshellservices.h"
#include "storetestsupport.h"

#include "contracts/imessageboxservice.h"
#include "core/dataservice.h"
#include "core/syncfolderservice.h"
#include "localization/localizedstrings.h"
#include "platform/localfolderwrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <qcoro/qcorotask.h>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

struct Store
{
    // Declared ahead of data, which is constructed from it and is therefore destroyed before it.
    test::FakeSettings settings;
    std::unique_ptr<DataService> data;

    // The callback reaches the data service through the environment; nullptr becomes an empty
    // function.
    Store(const QString& folder, std::function<void(const char*)> step)
    {
        QDir().mkpath(folder + u"/temp"_s);
        QDir().mkpath(folder);
        settings.m_DatabaseHasBeenDeleted = true; // no demo rows
        StoreEnvironment environment;
        environment.localFolder = folder;
        environment.temporaryFolder = folder + u"/temp"_s;
        environment.applicationVersion = u"1.0.0.0"_s;
        environment.restoreStep = std::move(step);
        data = std::make_unique<DataService>(settings, environment);
    }
};

// Gives 0 on success and 2 if the sync folder cannot be written. The folder is taken by value
// because a coroutine may outlive a reference passed to it.
QCoro::Task<int> Prepare(QString folder)
{
    test::YesMessageBoxes messages;
    {
        // The enclosing block destroys this store before the target store is opened.
        Store source(folder + u"/source"_s, nullptr);
        co_await source.data->InitConnection(nullptr);
        for (int i = 1; i <= 40; ++i) {
            source.data->Connection()->Execute(u"INSERT INTO Course (title) VALUES (?)"_s,
                                               {u"New %1"_s.arg(i)});
        }
        // Written past the store: memory reads them as it would have mirrored the store's writes.
        source.data->InvalidateAll();
        SyncFolderService folders(*source.data, messages);
        const std::vector<ArchiveEntry> files = co_await folders.CreateSyncFiles(false);
        co_await source.data->CloseConnection();
        if (!QDir().mkpath(folder + u"/sync"_s)) {
            co_return 2;
        }
        for (const ArchiveEntry& entry : files) {
            QFile file(folder + u"/sync/"_s + entry.Name);
            // A short write counts as a failure as well, so a truncated file ends the run with 2.
            if (!file.open(QIODevice::WriteOnly) || file.write(entry.Data) != entry.Data.size()) {
                co_return 2;
            }
        }
    }
    Store target(folder + u"/local"_s, nullptr);
    co_await target.data->InitConnection(nullptr);
    for (int i = 1; i <= 3; ++i) {
        // Three Old courses against forty New ones let titles and counts tell which database is in
        // place after a restore.
        target.data->Connection()->Execute(u"INSERT INTO Course (title) VALUES (?)"_s, {u"Old %1"_s.arg(i)});
    }
    // The restore run opens this same local folder later.
    co_await target.data->CloseConnection();
    co_return 0;
}

// Works on the folders that prepare left behind. Gives 0 when the restore finished and 3 when it
// reported failure.
QCoro::Task<int> Restore(QString folder, int killAt)
{
    int steps = 0;
    // Holds the counter by reference, which works because steps is declared before target and so
    // outlives the callback.
    Store target(folder + u"/local"_s, [&steps, killAt](const char* step) {
        std::fprintf(stdout, "step %d %s\n", steps, step);
        // SIGKILL leaves no chance to write out buffers, so the line must be flushed before it.
        std::fflush(stdout);
        // Counts from 0: with killAt 2, steps 0 and 1 pass and the process dies when step 2 is
        // announced. A value of -1 never matches.
        if (steps++ == killAt) {
            std::raise(SIGKILL);
        }
    });
    test::YesMessageBoxes messages;
    co_await target.data->InitConnection(nullptr);
    SyncFolderService folders(*target.data, messages);
    LocalFolderWrapper sync(folder + u"/sync"_s);
    MetaData metaData;
    metaData.datamodelVersion = 18;
    const bool restored = co_await folders.RestoreFromSyncFolder(sync, metaData);
    co_await target.data->CloseConnection();
    if (!restored) {
        co_return 3;
    }
    // Printed once the connection is closed, so it stands for a complete run.
    std::fprintf(stdout, "done\n");
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LocalizedStrings::SetLanguage(u"en"_s);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        return 1;
    }
    qputenv("VELLORA_HOME", QFile::encodeName(arguments[2] + u"/home"_s));
    // An exception becomes exit code 4 with its text on stderr, apart from 1 for too few
    // arguments.
    try {
        if (arguments[1] == u"prepare"_s) {
            return test::Await(Prepare(arguments[2]));
        }
        // A command other than prepare restores. A missing step number becomes -1, but text that
        // is no number turns into 0 and kills at the first step.
        return test::Await(Restore(arguments[2], arguments.value(3, u"-1"_s).toInt()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
}
