/*
 * Builds the main view model and registers it together with search, the password check and the
 * shell's own services. MakeMain has to work in order: it gathers services and dialog functions,
 * creates the view model, then attaches the parts that need the finished object, such as the
 * agenda and the automatic sync signal. The dialog functions look up their services when they are
 * called, not while the main view model is being made. The messenger and photo store registered
 * here are the ones the student features look up.
 */
#include "feature.h"
#include "featureservices.h"

#include "app/camerarequests.h"
#include "app/filepickerservice.h"
#include "app/webviewbroker.h"
#include "platform/knownfolders.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/iautosyncservice.h"
#include "contracts/icachingservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/ifileopenpickerservice.h"
#include "contracts/ilogger.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/itoastservice.h"
#include "core/autosyncservice.h"
#include "core/dataservice.h"
#include "core/syncstate.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/courses/addstudenttocourseviewmodel.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/settings/checkloginpasswordviewmodel.h"
#include "viewmodels/shell/feedbackviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/shell/searchviewmodel.h"
#include "viewmodels/shell/updatehistoryviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/sync/shellsyncsettingsviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

namespace {

// Made by the window, with the main view, while the database still loads or once it is open: it
// reads the courses when it is made, and again when the window shows it. Its dialogs come with
// their features; until then their commands cannot run.
std::unique_ptr<MainViewModel> MakeMain(ServiceProvider& s)
{
    // Members are filled by position, so the order must match the struct. Casting ISyncState to a
    // SyncState reference throws std::bad_cast if another implementation is registered. The
    // automatic sync service further down is cast as a pointer instead, so another class there
    // merely skips the connection.
    MainViewModelServices services{
        StoreReadsOf(s),
        s.GetRequiredService<INavigationService>(),
        s.GetRequiredService<IVelloraSettingsService>(),
        s.GetRequiredService<IDispatcherService>(),
        s.GetRequiredService<IApplicationInfoService>(),
        s.GetRequiredService<IContentDialogService>(),
        s.GetRequiredService<ICachingService>(),
        s.GetRequiredService<ICommandService>(),
        dynamic_cast<SyncState&>(s.GetRequiredService<ISyncState>()),
        s.GetRequiredService<IFileOpenPickerService>(),
        s.GetRequiredService<IToastService>(),
        s.GetRequiredService<Messenger>(),
        StudentServicesOf(s),
        &s.GetRequiredService<IAutoSyncService>(),
        LoggerOf(s),
    };
    MainViewModelDialogs dialogs;
    // ImportFile is called, and the file moved into it, before the co_await, so the captured
    // provider is not read after a suspension. This matters because the capture lives in the
    // lambda object, not in the coroutine's frame.
    dialogs.importStudents = [&s](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
        QCoro::Task<void> importing =
            s.GetRequiredService<ImportStudentsSettingsViewModel>().ImportFile(std::move(file));
        co_await std::move(importing);
    };
    // MakeAddStudent passes the empty course on to Init, so the dialog starts without a course.
    dialogs.addStudent = [&s] { return MakeAddStudent(s, std::nullopt); };
    dialogs.addAttendance = [&s] { return MakeAddAttendance(s); };
    dialogs.addGrade = [&s] { return MakeAddGrade(s, std::nullopt, std::nullopt); };
    dialogs.addCourse = [&s] { return MakeAddCourse(s); };
    dialogs.feedback = [&s] { return MakeFeedback(s); };
    dialogs.updateHistory = [&s] { return MakeUpdateHistory(s); };
    // The dialog functions are moved in, so the local bundle must not be used after this line.
    auto main = std::make_unique<MainViewModel>(services, std::move(dialogs));
    // The home page's tiles open their course and count its students.
    main->Courses()->SetServices(CourseServicesOf(s));
    // The agenda's services take the main view model itself, so this cannot come before main is
    // created. Main is also passed to the agenda's constructor, in the place of a parent.
    main->SetAgenda(new AgendaViewModel(AgendaServicesOf(s, *main), main.get()));
    main->SetShellSyncSettings([&s] { return &s.GetRequiredService<ShellSyncSettingsViewModel>(); });
    // The automatic sync's switch shows in the pane's sync status.
    if (auto* autoSync = dynamic_cast<AutoSyncService*>(&s.GetRequiredService<IAutoSyncService>())) {
        // Returning main moves the unique_ptr but leaves the object at its address, so this plain
        // pointer stays good for the signal handler.
        MainViewModel* shown = main.get();
        // With the main view model as context object, Qt drops the connection when that object is
        // destroyed, even if the sync service lives on.
        QObject::connect(autoSync, &AutoSyncService::UpdateAutoSync, shown,
                         [shown] { shown->UpdateAutoSyncProperties(); });
    }
    return main;
}

} // namespace

void ComposeShell(Feature& feature)
{
    feature.Shared<MainViewModel>(&MakeMain);
    feature.Shared<SearchViewModel>([](ServiceProvider& s) {
        return std::make_unique<SearchViewModel>(StoreReadsOf(s), s.GetRequiredService<INavigationService>(),
                                                 s.GetRequiredService<IRequestScopeFactory>());
    });
    feature.Transient<CheckLoginPasswordViewModel>([](ServiceProvider& s) {
        return std::make_unique<CheckLoginPasswordViewModel>(s.GetRequiredService<IVelloraSettingsService>(),
                                                             s.GetRequiredService<IContentDialogService>(),
                                                             s.GetRequiredService<IEncryptionService>());
    });

    const Group g = Group::Shell;
    // The class is named twice because it is registered under its own type, and that is how other
    // features look it up.
    feature.ShellService(Service<Messenger, Messenger>(g));
    // The decoded student photos, shared by the student view models and the views' image provider.
    feature.ShellService(Service<StudentImageStore, StudentImageStore>(g));
    feature.ShellService(Service<FileDialogRequests, FileDialogRequests>(g));
    feature.ShellService(Service<SignInRequests, SignInRequests>(g));
    // A factory is needed here because the constructor takes the path of the temporary folder,
    // which is read when the factory runs.
    feature.ShellService(Service<CameraRequests>(
        g, [](ServiceProvider&) { return std::make_unique<CameraRequests>(KnownFolders::TemporaryPath()); }));

    feature.Dialog({ShellTemplates::CheckLoginPassword, u"Views/Settings/CheckLoginPasswordView.qml"_s});
}

} // namespace vellora::composition
