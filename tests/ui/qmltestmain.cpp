#include "qmlwarnings.h"

#include "localization/localizedstrings.h"

#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
#ifdef VELLORA_QML_TEST_GALLERY
// The gallery's demo command stands in for view-model commands.
Q_IMPORT_QML_PLUGIN(Vellora_GalleryPlugin)
#endif

namespace {

// Gives every test engine the program's modules and records its warnings.
class Setup : public QObject
{
    Q_OBJECT

public:
    vellora::test::QmlWarnings warnings;

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        warnings.attach(*engine);
    }
};

} // namespace

// The QML tests run offscreen with a fixed language and time zone, and fail on any QML warning
// of the engines they create, even where every check passed.
int main(int argc, char* argv[])
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QQuickStyle::setStyle(QStringLiteral("Vellora.Style"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vellora::LocalizedStrings::SetLanguage(QStringLiteral("en"));

    Setup setup;
    const int result = quick_test_main_with_setup(argc, argv, "tests_ui_qml", VELLORA_QML_TEST_DIR, &setup);
    if (!setup.warnings.isEmpty()) {
        std::fprintf(stderr, "FAIL: %d QML warning(s):\n%s\n",
                     static_cast<int>(setup.warnings.messages().size()), qPrintable(setup.warnings.text()));
        return 1;
    }
    return result;
}

#include "qmltestmain.moc"
