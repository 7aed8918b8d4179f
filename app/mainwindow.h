#pragma once

#include "idlecollector.h"
#include "qmlpagehost.h"
#include "startupsequence.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;

namespace vellora {

class ActivationHandler;
class CheckLoginPasswordViewModel;
class MainViewModel;
class NavigationService;
class StartupRescueViewModel;
class ServiceProvider;
class ToastListModel;

// The program's window: made with its stored size, the splash while the start-up steps run, then
// the main view with the home page. Its size and maximised state are stored when it closes.
class MainWindow : public QObject
{
    Q_OBJECT
public:
    MainWindow(ServiceProvider& provider, QQmlEngine& engine, QObject* parent = nullptr);
    // Closes the dialogs still open unanswered first, so that their callers end.
    ~MainWindow() override;

    // Makes the window from the QML file; false (with the engine's warnings) when it cannot.
    bool Load(const QUrl& source);
    // Starts making the window: the file's imports load on the engine's loader thread while the
    // start-up steps run, and Loaded tells the outcome. The steps that need the window wait for it.
    // beforeWindow runs just before the window is made.
    void BeginLoad(const QUrl& source, std::function<void()> beforeWindow = {});
    QQuickWindow* Window() const { return m_window; }
    StartupSequence& Startup() { return *m_startup; }

    // The start-up's check of the database file at the path, begun on a worker.
    struct BegunCheck
    {
        QString path;
        QCoro::Task<void> checking;
        // Whether the load may begin beside the check (DataService::TestFileAhead).
        QCoro::Task<bool> fileTest;
    };
    static BegunCheck BeginDatabaseCheck(const QString& path);
    // A check begun before the window and the services were made: the start's first check takes
    // its outcome when it is of the database's file, and checks anew otherwise.
    void TakeBegunCheck(BegunCheck begun) { m_begunCheck.emplace(std::move(begun)); }

    // Runs the start-up steps, the last of which shows the main view with the home page.
    QCoro::Task<void> StartUp();
    bool IsMainViewShown() const { return m_mainViewShown; }
    // Brings the window to the front, as a later start of the program asks.
    void Reopen();
    // A later start's arguments: the window comes to the front and the first argument is routed.
    void Activate(const QStringList& arguments);
    // The first instance's own argument, routed once the main view is shown.
    void SetInitialArgument(const QString& argument);
    // How long a close waits for a running sync before the window closes anyway.
    void SetCloseWait(std::chrono::milliseconds wait) { m_closeWait = wait; }

Q_SIGNALS:
    void MainViewShown();
    void Loaded(bool made);
    // The window's first frame with content (the splash, or the main view) is on the screen.
    void ContentShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Create(QQmlComponent& component);
    // Lets the window's first frame show its colour alone and the splash come with the next one.
    void ShowSplashAfterFirstFrame();
    // True once the window is made; false when it could not be.
    QCoro::Task<bool> WindowReady();
    // Compiles the main view and the home page on the loader thread while the database opens; once.
    void PrepareMainView();
    QCoro::Task<void> ShowMainView();
    // Puts the main view into the window's area for it, unless it was made ahead; none (with the
    // reason kept) when it fails.
    QCoro::Task<void> MakeMainView(MainViewModel& viewModel);
    // Makes the main view, hidden, while the database still loads, once the window shows and the
    // settings are migrated: the pane, the bar and the page host are then ready when the data are.
    void MakeMainViewAhead();
    // The main view from the compiled component, in the window's area; null when it cannot be made.
    QQuickItem* CreateMainView(MainViewModel& viewModel);
    // False with the reason kept when the home page cannot be opened.
    QCoro::Task<bool> OpenHomePage(NavigationService& navigation);
    // The work after every start: the start-up password, the start-up notices, the first argument
    // and the update history.
    QCoro::Task<void> AfterStart();
    // A reset link that came while the password is asked for: the prompt closes when it switches
    // the protection off.
    QCoro::Task<void> ResetWhileLocked(QString link);
    // Lets a running sync end (at most the close wait), then closes the window for good.
    QCoro::Task<void> FinishBeforeClose();
    // The database failed: the backups are looked for, and a backup or sync file handed to the
    // program is offered first instead of waiting for a main view that does not come.
    void OfferRescue();
    void OfferHandedFile(const QString& argument);
    // After a restore took the damaged database's place.
    QCoro::Task<void> StartAgain();

    ServiceProvider& m_provider;
    QQmlEngine& m_engine;
    std::unique_ptr<ToastListModel> m_toasts;
    std::optional<BegunCheck> m_begunCheck;
    StartupSequence* m_startup = nullptr;
    StartupRescueViewModel* m_rescue = nullptr;
    bool m_rescueOffered = false;
    QString m_initialArgument;
    QPointer<QQuickWindow> m_window;
    bool m_loadDone = false;
    QPointer<QQmlComponent> m_mainViewComponent;
    QPointer<QQmlComponent> m_homePageComponent;
    // Kept compiled for the dialogs the window shows.
    QPointer<QQmlComponent> m_dialogComponent;
    QPointer<QQuickItem> m_mainView;
    // The main view may be made ahead: the settings it reads are migrated and the window shows.
    bool m_settingsMigrated = false;
    bool m_windowShows = false;
    // Made ahead and not yet shown: its view model read the courses before the data were there.
    bool m_mainViewMadeAhead = false;
    std::optional<QmlPageHost> m_host;
    std::optional<IdleCollector> m_collector;
    QString m_homePageError;
    bool m_mainViewShown = false;
    std::unique_ptr<ActivationHandler> m_activation;
    // While the start-up password is asked for, arguments wait; the prompt is kept to the end.
    bool m_locked = false;
    std::shared_ptr<CheckLoginPasswordViewModel> m_prompt;
    std::chrono::milliseconds m_closeWait = std::chrono::seconds(30);
    bool m_canClose = false;
    // The window is going (its close has begun, or it is destroyed): the start's remaining steps
    // neither unlock it nor open anything more.
    bool m_finishing = false;
};

} // namespace vellora
