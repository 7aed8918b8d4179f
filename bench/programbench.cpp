#include "programbench.h"

#include "schoolyear.h"

#include "app/composition/compositionroot.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/students/studentimagestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThreadPool>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace vellora::bench {

namespace {

// The school year is made once a run and copied into each program's home: making it takes seconds.
QString SchoolYearFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(u"db"_s);
        PrepareSchoolYear(file);
        return file;
    }();
    return path;
}

} // namespace

SchoolYearProgram::SchoolYearProgram(const std::function<void(IVelloraSettingsService&)>& configure,
                                     QSize size)
{
    QDir(m_home.path()).mkpath(u"local"_s);
    QFile::copy(SchoolYearFile(), m_home.filePath(u"local/db"_s));
    qputenv("VELLORA_HOME", QFile::encodeName(m_home.path()));
    CompositionRoot::Init(m_provider);
    m_engine.addImportPath(u"qrc:/"_s);
    // As the program does: the student photos of the lists.
    m_engine.addImageProvider(StudentImageStore::ProviderId(),
                              new StudentImageProvider(m_provider.GetRequiredService<StudentImageStore>()));
    auto& settings = m_provider.GetRequiredService<IVelloraSettingsService>();
    // A settings file of the current layout: an older one is migrated at the start.
    settings.SetSettingsVersion(7);
    if (configure) {
        configure(settings);
    }
    m_window = std::make_unique<MainWindow>(m_provider, m_engine);
    if (!m_window->Load(QUrl(u"qrc:/Vellora/App/Main.qml"_s))) {
        return;
    }
    // Normal before the size: on a screen smaller than its default size (offscreen's own) the
    // window opens maximised, and keeps the screen's size while it is.
    m_window->Window()->showNormal();
    m_window->Window()->resize(size);
    QCoro::waitFor(m_window->StartUp());
    Settle();
}

SchoolYearProgram::~SchoolYearProgram()
{
    // What the pages still read (the students' photos) ends while the store is open: a read that
    // ended later would go on in a store already gone.
    Settle();
    m_window.reset();
    // The pages and view models dropped last go before the services they hold, and the workers end
    // before the store.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    while (QThreadPool::globalInstance()->activeThreadCount() > 0) {
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::processEvents();
    }
    Settle(100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("VELLORA_HOME");
}

int SchoolYearProgram::OpenDialogs()
{
    return m_provider.GetRequiredService<IContentDialogService>().OpenDialogCount();
}

void SchoolYearProgram::Show(const QString& page)
{
    QCoro::waitFor(m_provider.GetRequiredService<INavigationService>().NavigateTo(page));
    Settle();
}

void SchoolYearProgram::Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void PrepareAsTheProgramStarts(const char* platform)
{
    qputenv("QT_QPA_PLATFORM", platform);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

int RunAsTheProgramStarts(int argc, char** argv)
{
    PrepareAsTheProgramStarts("offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}

int RunRegisteredBenchmarks(int argc, char** argv)
{
    QQuickStyle::setStyle(QStringLiteral("Vellora.Style"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void DeleteDropped()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vellora::bench
