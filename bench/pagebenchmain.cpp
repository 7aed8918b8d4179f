// The entry of the page benchmarks: a GUI application drawing offscreen with the program's style
// and QML modules, reading the time zone once as the program does.
#include "platform/localtimezone.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vellora::ReadLocalTimeZoneOnce();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Vellora.Style"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
