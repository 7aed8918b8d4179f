/*
 * Turns one generation run into an exit code: 0 when the file was written, 1 after an exception, 2
 * for a wrong argument count.
 */
#include "schoolyear.h"

#include "common/error.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <exception>

// vellora-schoolyear <path>: writes a school year of 30 courses into a new database at path.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: vellora-schoolyear <database path>\n");
        return 2;
    }
    int result = 0;
    // Captures by reference, which holds because waitFor below returns only after the coroutine
    // has ended, while result and arguments still exist.
    auto run = [&]() -> QCoro::Task<void> {
        try {
            QCoro::Task<void> generating = vellora::bench::GenerateSchoolYear(arguments.at(1));
            co_await std::move(generating);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vellora-schoolyear: %s\n", e.what());
            result = 1;
        }
    };
    QCoro::waitFor(run());
    return result;
}
