#include "app/composition/compositionroot.h"
#include "app/handedfile.h"
#include "app/mainwindow.h"
#include "app/serviceprovider.h"
#include "app/sharedgraphicscontext.h"
#include "app/splashwindow.h"
#include "core/databasefile.h"
#include "core/dataservice.h"
#include "platform/argumentserver.h"
#include "platform/crashreporter.h"
#include "platform/crashreportinitializer.h"
#include "platform/knownfolders.h"
#include "platform/localtimezone.h"
#include "platform/programguard.h"
#include "platform/qtlogforwarding.h"
#include "platform/singleinstance.h"

#include "common/startuptimeline.h"
#include "contracts/ilogger.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/cultureservice.h"
#include "localization/icultureservice.h"
#include "localization/qtdialogtexts.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "ui/Theme/iconfont.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/students/studentimagestore.h"

#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;
using namespace vellora;

namespace {

// The stored language, else the one of the system's locale, German or English; only a German or
// English system's choice is kept, so another system language is asked again at the next start.
void InitCulture(ServiceProvider& provider)
{
    auto& settings = provider.GetRequiredService<IVelloraSettingsService>();
    auto& culture = provider.GetRequiredService<ICultureService>();
    const QString stored = settings.Language();
    if (!stored.isEmpty()) {
        culture.SetLanguage(stored);
        return;
    }
    const QLocale system = QLocale::system();
    culture.SetLanguage(CultureService::ProgramLanguage(system));
    if (system.language() == QLocale::German || system.language() == QLocale::English) {
        settings.SetLanguage(CultureService::ProgramLanguage(system));
    }
}

// Where crash reports go in this deployment: set when the program is built, or for one run in the
// environment; none keeps them on disk.
QString CrashReportEndpoint()
{
    const QString forThisRun = qEnvironmentVariable("VELLORA_CRASH_REPORT_ENDPOINT");
    return forThisRun.isEmpty() ? QStringLiteral(VELLORA_CRASH_REPORT_ENDPOINT) : forThisRun;
}

// What main() did before the application object: the single-instance lock tried, and the
// database's check begun once the lock is held (or for the self-test, which takes no lock).
struct EarlyStart
{
    bool triedLock = false;
    bool locked = false;
    std::optional<MainWindow::BegunCheck> check;
};

QString DatabasePath()
{
    return QDir(KnownFolders::LocalPath()).filePath(QString::fromUtf16(DatabaseFile::FileName));
}

int RunProgram(int argc, char* argv[], QGuiApplication& app, const QCommandLineParser& parser,
               bool isSelfTest, const QElapsedTimer& started, SingleInstance& instance, EarlyStart& early,
               SharedGraphicsContext& graphics, std::shared_ptr<ILogger>& logger);

// What the start-up benchmark reads, counted from the start of main().
void TellMilestone(const char* what, const QElapsedTimer& started)
{
    std::printf("%s: %lld ms\n", what, static_cast<long long>(started.elapsed()));
    std::fflush(stdout);
}

// Shows the splash window and lets it draw its first picture, waiting a moment at most: the work
// that follows holds the event loop until the main window is made.
QPointer<SplashWindow> ShowSplash(bool isSelfTest, const QElapsedTimer& started, QImage picture)
{
    QPointer<SplashWindow> splash = new SplashWindow(std::move(picture));
    QEventLoop painting;
    QObject::connect(splash, &SplashWindow::FirstFramePainted, &painting, [&painting, isSelfTest, &started] {
        if (isSelfTest) {
            TellMilestone("splash first frame", started);
        }
        painting.quit();
    });
    QTimer::singleShot(250, &painting, &QEventLoop::quit);
    splash->show();
    painting.exec();
    return splash;
}

// The main window takes the splash's place once it has drawn its first frame with content, and the
// splash shows the start's progress until then.
void HandOverSplash(QPointer<SplashWindow> splash, MainWindow& window, bool isSelfTest,
                    const QElapsedTimer& started)
{
    if (!splash) {
        return;
    }
    StartupSequence* startup = &window.Startup();
    QObject::connect(startup, &StartupSequence::progressChanged, splash,
                     [splash, startup] { splash->SetProgress(startup->Progress()); });
    QObject::connect(
        &window, &MainWindow::ContentShown, splash,
        [splash, isSelfTest, &started] {
            if (isSelfTest) {
                TellMilestone("window first frame", started);
            }
            splash->close();
            splash->deleteLater();
        },
        Qt::SingleShotConnection);
}

} // namespace

Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)
Q_IMPORT_QML_PLUGIN(Vellora_StylePlugin)
Q_IMPORT_QML_PLUGIN(Vellora_AppPlugin)

int main(int argc, char* argv[])
{
    QElapsedTimer started;
    started.start();
    ReadLocalTimeZoneOnce();

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Course book and grade book for teachers"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption selfTest(u"self-test"_s,
                                      u"Start up to the main view, then quit; fails on any QML warning or "
                                      u"failed start-up step."_s);
    parser.addOption(selfTest);
    parser.addPositionalArgument(u"file"_s, u"A student list, sync file or sign-in redirect to open."_s,
                                 u"[file]"_s);
    // The arguments are read once before the application object, so that the start's file work can
    // begin beside its making; help, the version and mistakes are left to the reading after it,
    // which answers them and ends.
    QStringList given;
    for (int i = 0; i < argc; ++i) {
        given << QString::fromLocal8Bit(argv[i]);
    }
    const bool readEarly =
        parser.parse(given) && std::all_of(parser.optionNames().cbegin(), parser.optionNames().cend(),
                                           [](const QString& name) { return name == u"self-test"_s; });
    const bool selfTestEarly = readEarly && parser.isSet(selfTest);
    // The self-test tells the start's moments, the application object's making among them.
    if (selfTestEarly) {
        StartupTimeline::SwitchOn(started);
    }
    // The names choose the program's folders, which the lock and the database's check need.
    QCoreApplication::setApplicationName(u"Vellora"_s);
    QCoreApplication::setOrganizationName(u"Orvanta"_s);
    // One program per user (see RunProgram). Once the lock is held the database file is read through
    // on a worker while the application object, the splash and the services are made: the start's
    // check of it, which comes before the database may be backed up or opened, is then mostly done
    // when its turn comes.
    SingleInstance instance(KnownFolders::RuntimePath());
    EarlyStart early;
    if (readEarly) {
        early.triedLock = !selfTestEarly;
        early.locked = early.triedLock && instance.TryLock();
        if (selfTestEarly || early.locked) {
            early.check.emplace(MainWindow::BeginDatabaseCheck(DatabasePath()));
        }
    }

    // A web view shares the window's graphics context (see SharedGraphicsContext). The web engine
    // itself is loaded only when a page is shown.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    StartupTimeline::Mark("application object begun");
    QGuiApplication app(argc, argv);
    StartupTimeline::Mark("application object made");
    // The application object takes the C library's locale from the environment, and under a German
    // one printf and strtod write and read decimal commas; the libraries that write file formats
    // through them (the spreadsheet writer among them) then write files other programs refuse.
    // Qt's own number texts follow QLocale, which this does not touch.
    std::setlocale(LC_NUMERIC, "C");
    QGuiApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    // Names the desktop entry, whose icon a Wayland desktop shows for the window.
    QGuiApplication::setDesktopFileName(u"vellora"_s);
    // The program's own controls style; what it does not restyle comes from Basic.
    QQuickStyle::setStyle(u"Vellora.Style"_s);
    parser.process(app);

    const bool isSelfTest = parser.isSet(selfTest);
    // Ends before the application object, which frees the context itself.
    SharedGraphicsContext graphics;
    std::shared_ptr<ILogger> logger;
    return ProgramGuard::Run(
        [&] {
            return RunProgram(argc, argv, app, parser, isSelfTest, started, instance, early, graphics,
                              logger);
        },
        [&logger] { return logger.get(); });
}

namespace {

int RunProgram(int argc, char* argv[], QGuiApplication& app, const QCommandLineParser& parser,
               bool isSelfTest, const QElapsedTimer& started, SingleInstance& instance, EarlyStart& early,
               SharedGraphicsContext& graphics, std::shared_ptr<ILogger>& logger)
{
    // One program per user: a later start hands its file to the running one and ends. The self-test
    // starts beside a running program and takes no part in this.
    const bool single = isSelfTest || (early.triedLock ? early.locked : instance.TryLock());
    // The links to files handed over under names that are no UTF-8 text; the first instance clears
    // those of earlier runs, a later start adds its own for the running one.
    const QString linkFolder = KnownFolders::TemporaryPath() + u"/handed"_s;
    if (single) {
        QDir(linkFolder).removeRecursively();
    }
    QStringList arguments = parser.positionalArguments();
    QList<QByteArray> rawArguments;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            rawArguments << QByteArray(argv[i]);
        }
    }
    if (rawArguments.size() == arguments.size()) {
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            arguments[i] = HandedFile::UsablePath(rawArguments[i], linkFolder);
        }
    }
    if (!single && instance.HeldByAnother()) {
        ArgumentServer::Send(instance.SocketPath(), arguments);
        return 0;
    }
    if (!single) {
        // A lock that cannot be taken says nothing about another instance: start, unguarded.
        std::fprintf(stderr, "The single-instance lock in %s cannot be taken; starting without it.\n",
                     qPrintable(instance.Folder()));
    }

    // Decoded while the services and the engine are made, which come before the splash.
    std::future<QImage> splashPicture = std::async(std::launch::async, &SplashWindow::Picture);
    // The desktop's accessibility bridge connects to the session bus when the event loop first
    // runs, on the GUI thread, and waits there for the connection, where the D-Bus library first
    // launches a bus of its own when the session names none: the database's open, which goes on
    // from step to step on the GUI thread, waited behind it. Connected here meanwhile, the bridge
    // finds the connection made.
    const std::jthread connectingBus([] { QDBusConnection::sessionBus(); });
    // The font database reads the system's fonts at the first text the program draws, the splash's
    // name, some 10 ms on the GUI thread; read here meanwhile, the splash finds it read or waits
    // for the rest.
    const std::jthread readingFonts([] { QFontDatabase::families(); });

    // Begun before the application object when the lock was held then, else now.
    MainWindow::BegunCheck begunCheck =
        early.check ? std::move(*early.check) : MainWindow::BeginDatabaseCheck(DatabasePath());

    // Before the logger exists, so that what is logged from then on leads up to a report.
    CrashReportInitializer::Init(CrashReportEndpoint());
    ServiceProvider provider;
    CompositionRoot::Init(provider);
    StartupTimeline::Mark("services registered");
    // The graphics driver loads on a worker of its own while the database loads; the main window
    // waits for it. Begun earlier, its loading held the threads the database's check, backup and
    // open make and the splash's first picture, on which the load waits.
    QObject::connect(
        &provider.GetRequiredService<DataService>(), &DataService::LoadBegun, &app,
        [&graphics] { graphics.Begin(); }, Qt::SingleShotConnection);
    logger = provider.GetService<ILogger>();
    // The store, backup and sync steps log through Qt's categories: their lines join the daily
    // file and the breadcrumbs of a crash report.
    std::optional<QtLogForwarding> forwarding;
    if (logger) {
        forwarding.emplace(logger);
    }
    if (CrashReporter* reporter = CrashReporter::Instance()) {
        const QStringList earlier = reporter->OfferPendingReports();
        if (!earlier.isEmpty() && logger) {
            logger->Warning(u"The program ended abnormally before: {Count} crash reports wait in {Folder}"_s,
                            static_cast<int>(earlier.size()), reporter->Options().ReportFolder);
        }
    }
    InitCulture(provider);
    StartupTimeline::Mark("culture set");
    // Qt's file dialog and standard buttons in the program's language.
    QtDialogTexts qtDialogTexts;
    QCoreApplication::installTranslator(&qtDialogTexts);

    ArgumentServer argumentServer(logger.get());
    if (!isSelfTest && single) {
        argumentServer.Listen(instance.SocketPath());
    }

    StartupTimeline::Mark("engine begun");
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    // The student photos the student view models decode; the engine owns the provider.
    engine.addImageProvider(StudentImageStore::ProviderId(),
                            new StudentImageProvider(provider.GetRequiredService<StudentImageStore>()));
    int qmlWarnings = 0;
    QObject::connect(&engine, &QQmlEngine::warnings, &app, [&qmlWarnings](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) {
            std::fprintf(stderr, "%s\n", qPrintable(warning.toString()));
        }
        qmlWarnings += static_cast<int>(warnings.size());
    });

    StartupTimeline::Mark("engine made");
    int exitCode = 0;
    QPointer<SplashWindow> splash;
    {
        MainWindow window(provider, engine);
        StartupTimeline::Mark("main window object made");
        window.TakeBegunCheck(std::move(begunCheck));
        // The window's imports load on the engine's thread while the start-up steps run.
        QObject::connect(&window, &MainWindow::Loaded, &app, [](bool made) {
            if (!made) {
                QGuiApplication::exit(1);
            }
        });
        if (!arguments.isEmpty()) {
            window.SetInitialArgument(arguments.constFirst());
        }
        QObject::connect(&argumentServer, &ArgumentServer::ArgumentsReceived, &window,
                         [&window](const QStringList& arguments) { window.Activate(arguments); });
        if (isSelfTest) {
            const auto finish = [&app, &qmlWarnings, &window] {
                // Let the main view's first frame and bindings run before judging.
                QTimer::singleShot(300, &app, [&app, &qmlWarnings, &window] {
                    app.exit(qmlWarnings == 0 && window.IsMainViewShown() ? 0 : 2);
                });
            };
            QObject::connect(&window, &MainWindow::MainViewShown, &app, finish);
            // What the start-up benchmark reads: each step's time and the main view's first frame,
            // counted from the start of main().
            QObject::connect(&window, &MainWindow::MainViewShown, &app, [&window, &started] {
                // The main view's first frame is the first swapped after a frame's synchronisation
                // took it in: the frames before it, which a running animation may have asked for
                // and which arrive after it was made, still show the splash.
                struct FirstFrame
                {
                    std::atomic<bool> synchronised{false};
                    std::atomic<bool> told{false};
                };
                auto frame = std::make_shared<FirstFrame>();
                QQuickWindow* shown = window.Window();
                QObject::connect(
                    shown, &QQuickWindow::afterSynchronizing, &window,
                    [frame] { frame->synchronised = true; }, Qt::DirectConnection);
                QObject::connect(
                    shown, &QQuickWindow::frameSwapped, &window,
                    [frame, &window, &started] {
                        if (!frame->synchronised || frame->told.exchange(true)) {
                            return;
                        }
                        const qint64 elapsed = started.elapsed();
                        StartupTimeline::Mark("main view first frame");
                        QMetaObject::invokeMethod(
                            &window,
                            [&window, elapsed] {
                                for (const StartupTimeline::Moment& moment : StartupTimeline::Finish()) {
                                    std::printf("mark %s %s: %lld ms\n", qPrintable(moment.thread),
                                                qPrintable(moment.what),
                                                static_cast<long long>(moment.milliseconds));
                                }
                                for (const auto& step : window.Startup().StepTimes()) {
                                    std::printf("step %s: %lld ms\n", qPrintable(step.step),
                                                static_cast<long long>(step.milliseconds));
                                }
                                std::printf("main view first frame: %lld ms\n",
                                            static_cast<long long>(elapsed));
                                std::fflush(stdout);
                            },
                            Qt::QueuedConnection);
                    },
                    Qt::DirectConnection);
            });
            QObject::connect(&window.Startup(), &StartupSequence::stateChanged, &app, [&window, finish] {
                if (window.Startup().HasFailed()) {
                    std::fprintf(stderr, "%s\n", qPrintable(window.Startup().ErrorText()));
                    finish();
                }
            });
        }
        // The steps begin before the splash is shown: the database's check, backup, open and load
        // go on on their workers while the splash draws its first frame and the window loads, and
        // the load, the longest step of a start, begins as early as the services allow.
        QCoro::Task<void> startUp = window.StartUp();

        // The splash is on the screen before the window's QML and graphics are made, which take
        // most of a second on a slow machine; the main window replaces it.
        StartupTimeline::Mark("splash begun");
        splash = ShowSplash(isSelfTest, started, splashPicture.get());
        StartupTimeline::Mark("splash shown");
        HandOverSplash(splash, window, isSelfTest, started);
        // The icon font before the window exists: registered from the main view's glyphs, it made
        // the main view's first frame lay out every text of the window again.
        window.BeginLoad(QUrl(u"qrc:/Vellora/App/Main.qml"_s), [&graphics] {
            graphics.Settle();
            RegisterIconFont();
        });
        exitCode = QGuiApplication::exec();
        ContentDialogModel::LeaveWaitersFromNowOn();
    }
    // The pages the window let go, while the services they hand their last changes to are there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete splash.data();
    argumentServer.Close();
    instance.Unlock();
    return exitCode;
}

} // namespace
