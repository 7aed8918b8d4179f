/*
 * Starts the program: it sets the names and style, reads the command line, takes the lock or hands
 * its arguments over, then loads the window and runs the event loop. A start that finds the lock
 * taken ends with 0 before a QML engine is made. The self-test answers through the exit code: 1
 * when no root object was made, 2 when the engine gave warnings, else 0.
 */
#include "argumentserver.h"
#include "knownfolders.h"
#include "singleinstance.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickStyle>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using vellora::ArgumentServer;
using vellora::SingleInstance;

// Static QML plugins must be named here, or the linker leaves them out and their imports fail at
// run time.
Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Vellora"_s);
    QGuiApplication::setOrganizationName(u"Orvanta"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    // The program's own controls style; what it does not restyle comes from Basic.
    QQuickStyle::setStyle(u"Vellora.Style"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Course book and grade book for teachers"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption selfTest(u"self-test"_s,
                                      u"Load the main window, then quit; fails on any QML error."_s);
    parser.addOption(selfTest);
    parser.addPositionalArgument(u"file"_s, u"A student list, sync file or sign-in redirect to open."_s,
                                 u"[file]"_s);
    // Ends the process itself on --help, --version or an unknown option, so no lock is taken then.
    parser.process(app);

    // One program per user: a later start hands its file to the running one and ends. The self-test
    // loads the window beside a running program and takes no part in this.
    const bool isSelfTest = parser.isSet(selfTest);
    SingleInstance instance(vellora::KnownFolders::RuntimePath());
    ArgumentServer argumentServer;
    if (!isSelfTest) {
        if (!instance.TryLock()) {
            ArgumentServer::Send(instance.SocketPath(), parser.positionalArguments());
            return 0;
        }
        argumentServer.Listen(instance.SocketPath());
    }

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    int qmlErrors = 0;
    // Connected before the load, so that warnings raised while Main.qml is built are counted too.
    QObject::connect(&engine, &QQmlEngine::warnings, &app, [&qmlErrors](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
        }
        qmlErrors += static_cast<int>(warnings.size());
    });
    engine.load(QUrl(u"qrc:/Vellora/App/Main.qml"_s));
    // A qrc file loads synchronously, so an empty list here already means that the load failed.
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    QObject::connect(&argumentServer, &ArgumentServer::ArgumentsReceived, &engine, [&engine] {
        for (QObject* root : engine.rootObjects()) {
            if (auto* window = qobject_cast<QWindow*>(root)) {
                window->show();
                window->raise();
                window->requestActivate();
            }
        }
    });
    if (isSelfTest) {
        // Let the first frame's bindings run before judging the load.
        QTimer::singleShot(200, &app, [&app, &qmlErrors] { app.exit(qmlErrors == 0 ? 0 : 2); });
    }
    return QGuiApplication::exec();
}
