#pragma once

// The real program over the school year for the benchmarks that measure what the teacher waits
// for: the composition root's services, the program's window and QML in a scratch home whose
// database is the school year, shown offscreen.
#include "app/mainwindow.h"
#include "app/serviceprovider.h"

#include <QQmlEngine>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vellora {

class IVelloraSettingsService;

namespace bench {

class SchoolYearProgram
{
public:
    // `configure` sets what the start reads from the settings, before the window is made.
    explicit SchoolYearProgram(const std::function<void(IVelloraSettingsService&)>& configure = {},
                               QSize size = QSize(1280, 900));
    ~SchoolYearProgram();
    SchoolYearProgram(const SchoolYearProgram&) = delete;
    SchoolYearProgram& operator=(const SchoolYearProgram&) = delete;

    bool Started() const { return m_window && m_window->IsMainViewShown(); }
    ServiceProvider& Provider() { return m_provider; }
    QQuickWindow* Window() const { return m_window ? m_window->Window() : nullptr; }
    int OpenDialogs();
    // Opens the page as the pane's buttons do and lets it settle.
    void Show(const QString& page);
    // Lets layouts, animations and toasts of the last step end.
    static void Settle(int milliseconds = 500);

private:
    QTemporaryDir m_home;
    ServiceProvider m_provider;
    QQmlEngine m_engine;
    std::unique_ptr<MainWindow> m_window;
};

// What the program's event loop deletes when control comes back to it: the pages and view models a
// navigation dropped with deleteLater. A benchmark's loop runs below any event loop, where Qt keeps
// them.
void DeleteDropped();

// The main of a benchmark of the real program: offscreen, with the graphics context a web view shares
// settled before the application object, as the program starts, then every registered benchmark.
int RunAsTheProgramStarts(int argc, char** argv);
// Its two halves, for a benchmark with an application object of its own: what must be set before the
// application object is made (on the platform named), and the run of the benchmarks once it is.
void PrepareAsTheProgramStarts(const char* platform);
int RunRegisteredBenchmarks(int argc, char** argv);

} // namespace bench
} // namespace vellora
