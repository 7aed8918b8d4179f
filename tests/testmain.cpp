#include "addresssanitizer.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#ifdef VELLORA_TEST_WEBENGINE
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <unistd.h>
#endif

#ifdef VELLORA_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

// Tests are deterministic: one language, one time zone with daylight saving, and scratch folders.
#if defined(VELLORA_TEST_WEBENGINE) && VELLORA_ADDRESS_SANITIZER
// The web engine's own library allocates and frees a web page's parts with operators of different
// sizes (inside its web contents adapter, as a page goes), which the address checker reports as a
// type mismatch of new and delete. No suppression file can name that report, and it lies wholly
// inside the engine, so the programs that show a web page leave this one check out; every other
// check, and this one in every other program, stays on.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char* argv[])
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    // ctest runs each test in a process of its own, many at once: a home shared by all of them would
    // let two tests that download, export or keep settings under one file name write over each other.
    // A test that wants a home of its own still sets VELLORA_HOME itself.
    std::optional<QTemporaryDir> home;
    if (qEnvironmentVariableIsEmpty("VELLORA_HOME")) {
        home.emplace(QDir::tempPath() + QStringLiteral("/vellora-test-home-XXXXXX"));
        if (home->isValid()) {
            qputenv("VELLORA_HOME", QFile::encodeName(home->path()));
        }
    }
#ifdef VELLORA_TEST_WEBENGINE
    // The web engine refuses to start its sandbox as root, as test machines often run.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // As the program does: the engine itself is loaded at the first page.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
#endif
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("VelloraTests"));
    TestApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
