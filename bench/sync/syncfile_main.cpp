/*
 * Checks the command line, runs one write or restore as a coroutine, and turns its outcome into
 * the exit status and the lines on standard error.
 */
#include "syncfiletool.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <cstdio>

// vellora-syncfile write DB PASSWORD OUT | restore FILE PASSWORD DB
// Exit status 0 on success; otherwise non-zero, with the refusal message on standard error.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Five arguments are the program name, the word and its three values, so a missing or extra
    // value ends in the usage text.
    const bool write = arguments.size() == 5 && arguments.at(1) == QStringLiteral("write");
    const bool restore = arguments.size() == 5 && arguments.at(1) == QStringLiteral("restore");
    if (!write && !restore) {
        std::fprintf(stderr, "usage: vellora-syncfile write DB PASSWORD OUT\n"
                             "       vellora-syncfile restore FILE PASSWORD DB\n");
        return 2;
    }
    vellora::bench::SyncFileOutcome outcome;
    // The coroutine reaches arguments and outcome through this lambda's references, so run must
    // stay alive until waitFor returns.
    auto run = [&]() -> QCoro::Task<void> {
        QCoro::Task<vellora::bench::SyncFileOutcome> working =
            write ? vellora::bench::WriteSyncFile(arguments.at(2), arguments.at(3), arguments.at(4))
                  : vellora::bench::RestoreSyncFile(arguments.at(2), arguments.at(3), arguments.at(4));
        outcome = co_await std::move(working);
    };
    QCoro::waitFor(run());
    if (outcome.exitCode != 0) {
        for (const QString& message : outcome.messages) {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        }
    }
    return outcome.exitCode;
}
