// vellora-openload <folder>: opens the database "db" in folder through the store, loads it into
// memory and prints "load: N ms". The start-up benchmark runs it as a process of its own, so the
// load it times starts as cold as the program's: a load repeated in one process reuses the heap and
// the code pages the first one brought in.

#include "fakesettings.h"
#include "schoolyear.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: vellora-openload <folder holding db>\n");
        return 2;
    }
    vellora::test::FakeSettings settings;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<vellora::DataService> store = vellora::bench::OpenSchoolYear(arguments.at(1), settings);
    const qint64 elapsed = timer.elapsed();
    QCoro::waitFor(store->CloseConnection());
    std::printf("load: %lld ms\n", static_cast<long long>(elapsed));
    return 0;
}
