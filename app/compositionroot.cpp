/*
 * Tells a ServiceProvider how to make the application's services and view models. A table is built
 * once in which each row names a contract, its implementation and a lifetime, and carries either a
 * function that registers it or a text saying what it waits for; RegisterAll walks that table and
 * Init then adds the logger. The factories fetch their dependencies from the provider when a
 * service is made, so a row may depend on rows further down, but a factory must not ask for the
 * service it is still making. The helpers ending in ServicesOf gather the bundles that view models
 * take. Bundles and dialog lambdas keep references to the provider or its services, so these have
 * to outlive the view models.
 */
#include "compositionroot.h"

#include "applicationinfoservice.h"
#include "base64imagesourceservice.h"
#include "calendarservice.h"
#include "callservice.h"
#include "cameracaptureservice.h"
#include "camerarequests.h"
#include "desktoplauncherservice.h"
#include "desktopnetworkservice.h"
#include "desktopplatformservice.h"
#include "desktopsharefileservice.h"
#include "dialogcontrolfactory.h"
#include "dialogservice.h"
#include "dispatcherservice.h"
#include "encryptionservice.h"
#include "excelservice.h"
#include "filecachingservice.h"
#include "filepickerservice.h"
#include "filestorageservice.h"
#include "knownfolders.h"
#include "launcheremailservice.h"
#include "loggersetup.h"
#include "mapservice.h"
#include "messageboxservice.h"
#include "navigationservice.h"
#include "pageregistry.h"
#include "picturepickerservice.h"
#include "resourceassetsservice.h"
#include "secretprotector.h"
#include "settingsservice.h"
#include "studentimageservice.h"
#include "toastservice.h"
#include "vellorasettingsservice.h"
#include "webauthenticationservice.h"
#include "webviewbroker.h"

#include "common/csvparserservice.h"
#include "contracts/applicationstateservice.h"
#include "contracts/ilogger.h"
#include "contracts/itimerservice.h"
#include "contracts/modelfactory.h"
#include "core/attendancesdataservice.h"
#include "core/backupservice.h"
#include "core/commandservice.h"
#include "core/coursedataservice.h"
#include "core/coursemembershipdataservice.h"
#include "core/dataservice.h"
#include "core/demodataservice.h"
#include "core/eventcreatorservice.h"
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "core/scheduledataservice.h"
#include "core/syncfolderservice.h"
#include "core/syncstate.h"
#include "localization/cultureservice.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "viewmodels/acceptcanceldaysviewmodel.h"
#include "viewmodels/addappointmentviewmodel.h"
#include "viewmodels/addattendancedialogviewmodel.h"
#include "viewmodels/addcourseviewmodel.h"
#include "viewmodels/addlessonviewmodel.h"
#include "viewmodels/addstudenttocourseviewmodel.h"
#include "viewmodels/agendaviewmodel.h"
#include "viewmodels/checkloginpasswordviewmodel.h"
#include "viewmodels/contactpresetsviewmodel.h"
#include "viewmodels/contactviewmodels.h"
#include "viewmodels/courseviewmodel.h"
#include "viewmodels/coursesmasterdetailviewmodel.h"
#include "viewmodels/editstudentnameviewmodel.h"
#include "viewmodels/holidayviewmodel.h"
#include "viewmodels/importstudentssettingsviewmodel.h"
#include "viewmodels/mainviewmodel.h"
#include "viewmodels/messenger.h"
#include "viewmodels/optionssettingsviewmodel.h"
#include "viewmodels/requestscopefactory.h"
#include "viewmodels/scheduleviewmodel.h"
#include "viewmodels/scheduleweekmodel.h"
#include "viewmodels/searchviewmodel.h"
#include "viewmodels/studentimagestore.h"
#include "viewmodels/studentsmasterdetailviewmodel.h"
#include "viewmodels/studentspickerviewmodel.h"
#include "viewmodels/studentviewmodel.h"
#include "viewmodels/uiscaler.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

using Row = CompositionRoot::Row;
using Group = CompositionRoot::Group;

// Registers an implementation that needs nothing from the provider: the lambda ignores its
// argument and default-constructs. An implementation whose constructor takes arguments has to go
// through Shared or Add instead. Contract and Implementation may be the same type, as for
// Messenger, which is then asked for by its own class.
template <typename Contract, typename Implementation>
void Singleton(ServiceProvider& provider)
{
    provider.Add<Contract>(Lifetime::Singleton,
                           [](ServiceProvider&) { return std::make_unique<Implementation>(); });
}

// The counterpart of Singleton for services with dependencies: the caller supplies the factory and
// the lifetime is fixed to Singleton here. Contract has to be written out at the call, because it
// cannot be deduced from a lambda. Scoped and transient services therefore call Add directly.
template <typename Contract>
void Shared(ServiceProvider& provider, ServiceProvider::Factory<Contract> factory)
{
    provider.Add<Contract>(Lifetime::Singleton, std::move(factory));
}

// A timer service has nothing to do on this desktop.
class DesktopTimerService final : public ITimerService
{};

// Hands out the logger as a raw pointer without ownership, so the registered instance must outlive
// the services that keep it. No row registers ILogger; Init adds the instance after RegisterAll. A
// service made before that moment cannot pick the logger up here, and one that has already been
// made is not updated later.
ILogger* LoggerOf(ServiceProvider& provider)
{
    return provider.GetService<ILogger>().get();
}

// Gathers what the email and phone contact view models take. The braces evaluate the calls from
// left to right, so services not made yet are made in this order. ContactPresetsViewModel is a
// singleton, which means contacts made separately still work with the same presets object.
ContactServices ContactServicesOf(ServiceProvider& s)
{
    return ContactServices{s.GetRequiredService<Messenger>(), s.GetRequiredService<IEmailService>(),
                           s.GetRequiredService<ICallService>(), s.GetRequiredService<IMessageBoxService>(),
                           s.GetRequiredService<ContactPresetsViewModel>()};
}

// Does not ask for IRequestScopeFactory. That matters because the factory of IRequestScopeFactory
// itself calls this helper; adding such a request here would make that service depend on itself
// while it is being made.
CourseViewModelServices CourseServicesOf(ServiceProvider& s)
{
    return CourseViewModelServices{s.GetRequiredService<DataService>(),
                                   s.GetRequiredService<ICommandService>(),
                                   s.GetRequiredService<IContentDialogService>(),
                                   s.GetRequiredService<IMessageBoxService>(),
                                   s.GetRequiredService<IEmailService>(),
                                   s.GetRequiredService<INavigationService>(),
                                   s.GetRequiredService<Messenger>()};
}

// What student view models read. The factory that makes them sets itself as theirs; everything
// else hands over the program's factory.
StudentServices StudentServicesOf(ServiceProvider& s, IRequestScopeFactory* factory)
{
    // This bundle holds pointers where the course and appointment bundles are filled with the
    // services directly, hence the address operators. Copying it copies pointers, so lambdas can
    // keep their own copy cheaply as long as the provider's services stay alive.
    StudentServices services{&s.GetRequiredService<DataService>(),
                             &s.GetRequiredService<ICommandService>(),
                             &s.GetRequiredService<IVelloraSettingsService>(),
                             &s.GetRequiredService<IBase64ByteToImageSourceService>(),
                             &s.GetRequiredService<StudentImageStore>(),
                             &s.GetRequiredService<INavigationService>()};
    // Null when the call comes from the factory of IRequestScopeFactory, which cannot fetch itself
    // from the provider while it is still being made. Other callers go through the overload below
    // and get the registered factory.
    services.factory = factory;
    return services;
}

// Fetches the program's factory and passes it on. Use this overload everywhere except in the
// registration of IRequestScopeFactory, where the request would lead straight back to the service
// under construction.
StudentServices StudentServicesOf(ServiceProvider& s)
{
    return StudentServicesOf(s, &s.GetRequiredService<IRequestScopeFactory>());
}

// Shared by the schedule, the agenda and the attendance dialog, so a service added here reaches
// the three of them. As in the other bundles, the services are fetched at once and not when a
// dialog opens.
AppointmentServices AppointmentServicesOf(ServiceProvider& s)
{
    return AppointmentServices{
        s.GetRequiredService<DataService>(),           s.GetRequiredService<ICommandService>(),
        s.GetRequiredService<IContentDialogService>(), s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<INavigationService>(),    s.GetRequiredService<Messenger>()};
}

// The schedule's dialogs are made for each opening with the services of the program.
ScheduleServices ScheduleServicesOf(ServiceProvider& s)
{
    // The nullptr and the three empty braces hold the places of the four members assigned below:
    // the three dialog lambdas and the options. The order of the values must follow the
    // declaration of ScheduleServices, since nothing here names the members.
    ScheduleServices services{AppointmentServicesOf(s),
                              s.GetRequiredService<IVelloraSettingsService>(),
                              s.GetRequiredService<IDispatcherService>(),
                              nullptr,
                              {},
                              {},
                              {}};
    // Runs again for each dialog, so every opening gets a fresh view model. The provider is
    // captured by reference and asked at that time, which means it must still exist whenever the
    // schedule opens a dialog, long after this helper has returned.
    services.addLesson = [&s](std::optional<Course> course, DateTime date) {
        auto viewModel = std::make_unique<AddLessonViewModel>(AddLessonServices{
            s.GetRequiredService<DataService>(), s.GetRequiredService<ICommandService>(),
            s.GetRequiredService<IMessageBoxService>(), s.GetRequiredService<IVelloraSettingsService>(),
            s.GetRequiredService<Messenger>()});
        // Init gives the dialog its course and date before the caller sees it. An empty course
        // means none was given; the agenda, which knows only a date, calls this lambda that way.
        viewModel->Init(course, date);
        // The lambda has no declared return type, so the conversion to a QObject pointer is
        // spelled out. Ownership passes to the caller, which knows the dialog only as a QObject.
        return std::unique_ptr<QObject>(std::move(viewModel));
    };
    // Needs fewer services than the lesson dialog and takes them as constructor arguments instead
    // of a bundle. The sequence is the same: construct, Init with the date, then hand over as a
    // QObject.
    services.addAppointment = [&s](DateTime date) {
        auto viewModel = std::make_unique<AddAppointmentViewModel>(s.GetRequiredService<ICommandService>(),
                                                                   s.GetRequiredService<Messenger>());
        viewModel->Init(date);
        return std::unique_ptr<QObject>(std::move(viewModel));
    };
    // This dialog has no Init step here: the day and the choice between cancelling and accepting
    // go in through the constructor.
    services.acceptCancelDays = [&s](DateTime day, bool cancel) {
        return std::unique_ptr<QObject>(std::make_unique<AcceptCancelDaysViewModel>(
            s.GetRequiredService<ICommandService>(), s.GetRequiredService<IMessageBoxService>(),
            s.GetRequiredService<Messenger>(), day, cancel));
    };
    // Fetching the options makes OptionsSettingsViewModel if it does not exist yet. Its own
    // factory asks for settings, commands and the messenger but not for the schedule, so the two
    // do not depend on each other in a circle.
    services.options = &s.GetRequiredService<OptionsSettingsViewModel>();
    return services;
}

// The home page's agenda adds lessons and appointments as the schedule does, and offers the shell's
// attendance and grade commands and the schedule's entry menus, which can continue a series.
AgendaServices AgendaServicesOf(ServiceProvider& s, MainViewModel& main)
{
    // Builds a full set of schedule services just to take two dialog lambdas from it, so that the
    // agenda opens the same dialogs as the schedule. The rest of the set, including the lambda for
    // accepting or cancelling days, is dropped when this function returns.
    ScheduleServices schedule = ScheduleServicesOf(s);
    // The empty braces keep places in declaration order; two of them are filled below. The menu
    // creator is a pointer obtained from the shared ScheduleViewModel, so that view model is made
    // here if nobody asked for it before, and it must outlive the agenda.
    AgendaServices services{AppointmentServicesOf(s),
                            {},
                            {},
                            main.AddAttendanceCommand(),
                            main.AddGradeCommand(),
                            &s.GetRequiredService<ScheduleViewModel>().MenuItemsCreator(),
                            {}};
    // The agenda's version takes only a date, so the schedule's lambda is wrapped and called
    // without a course. It is moved into the wrapper and not referenced, because the local
    // schedule set ends with this function. What the moved lambda refers to is the provider, which
    // stays.
    services.addLesson = [addLesson = std::move(schedule.addLesson)](DateTime date) {
        return addLesson(std::nullopt, date);
    };
    // Needs no wrapper, because the schedule's version already takes a date alone.
    services.addAppointment = std::move(schedule.addAppointment);
    return services;
}

// The pages of the features built so far. A page of the schedule shows a week of its own over the
// program's one schedule, which offers the holidays once when its page is first built.
void RegisterPages(PageRegistry& registry, ServiceProvider& s)
{
    // The page is found by the key in the first argument, while the definition carries the QML
    // file and the function that makes the page's model. Registering does not touch the schedule;
    // ScheduleViewModel is fetched when the lambda runs, so the registry can be filled before the
    // schedule is made.
    registry.Register(
        u"Views.ScheduleView"_s,
        PageDefinition{u"ScheduleView"_s, QUrl(u"qrc:/Vellora/UI/Views/Schedule/SchedulePage.qml"_s),
                       [&s]() -> QObject* {
                           ScheduleViewModel& schedule = s.GetRequiredService<ScheduleViewModel>();
                           // Called in each run of this lambda, and nothing here remembers an
                           // earlier call. It comes before the week model is made, while the
                           // schedule itself is shared by all the models made here.
                           schedule.CheckForHolidays();
                           // The model is a new object without a parent given here and is returned
                           // as a raw pointer, so the receiver has to take care of its life. A
                           // second run gives a second week model over the same ScheduleViewModel,
                           // which lets each page show its own week.
                           return new ScheduleWeekModel(schedule);
                       },
                       true});
}

// This text and the ones below explain why a row has no register function; they do not influence
// registration. They are initialised as the program starts and copied by BuildRows, so
// Registrations must not be called first from the initialiser of a static object in another source
// file, where they might not exist yet.
const QString NoBehaviour = u"no behaviour on this desktop and no caller yet"_s;
const QString StartUp = u"the start-up sequence and main window (Parts 5.103-5.106), its only caller"_s;
const QString Pickers = u"the window-bound file and folder pickers of the main window"_s;
const QString Cloud = u"the cloud services (subsystem 18)"_s;
const QString Sync = u"the sync services (subsystem 17)"_s;
const QString Grading = u"the grading view models (subsystem 14)"_s;
// Given by addViewModel to each view model name that has no entry in the built table. Adding an
// entry there removes the text from that row without an edit here.
const QString ViewModels =
    u"its feature's view models (subsystems 5 and 8-19), registered as each is built"_s;

// Made once the database is open: it reads the courses when it is made. Its dialogs come with
// their features; until then their commands cannot run.
void RegisterMainViewModel(ServiceProvider& p)
{
    // Registration stores the factory and makes nothing, which is what allows RegisterAll to run
    // before the database is open. Whoever asks for MainViewModel first decides when the courses
    // are read.
    Shared<MainViewModel>(p, [](ServiceProvider& s) {
        // The values follow the member order of MainViewModelServices. The cast from ISyncState to
        // SyncState is a reference cast, so it throws std::bad_cast if another implementation is
        // ever registered for that contract; changing the ISyncState row therefore means changing
        // this place too.
        MainViewModelServices services{
            s.GetRequiredService<DataService>(),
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
            nullptr,
            LoggerOf(s),
        };
        // The dialogs are filled in as lambdas, so their view models are made when a command opens
        // them and not together with the main view model. Each lambda keeps a reference to the
        // provider.
        MainViewModelDialogs dialogs;
        // This lambda is a coroutine, and its capture lives in the lambda object, not in the
        // coroutine frame. The provider is used before the await and not after it, so a suspended
        // import does not read the capture again. The file is a parameter and is therefore kept in
        // the frame itself.
        dialogs.importStudents = [&s](std::unique_ptr<IStorageFileWrapper> file) -> QCoro::Task<void> {
            // ImportStudentsSettingsViewModel is a singleton, so repeated imports run on the same
            // view model. Ownership of the file moves into ImportFile, and the local variable
            // keeps the task alive while it is awaited.
            QCoro::Task<void> importing =
                s.GetRequiredService<ImportStudentsSettingsViewModel>().ImportFile(std::move(file));
            // Awaiting the task, instead of dropping it, makes the command finish when the import
            // does and passes an exception from the import on to the caller.
            co_await std::move(importing);
        };
        dialogs.addStudent = [&s]() -> std::unique_ptr<QObject> {
            // Made directly and not through the provider's transient registration, because the
            // dialog is wanted here as an initialised object. The bundle repeats the one in that
            // registration, so a new dependency has to be added in both places and in
            // CreateCourseViewModel.
            auto viewModel = std::make_unique<AddStudentToCourseViewModel>(AddStudentToCourseViewModel::Services{
                StudentServicesOf(s), &s.GetRequiredService<IContentDialogService>(),
                &s.GetRequiredService<IMessageBoxService>(), &s.GetRequiredService<Messenger>()});
            // Opened from the shell, the dialog has no course to start from. CreateCourseViewModel
            // opens the same dialog with the course it was called for.
            viewModel->Init(std::nullopt);
            return viewModel;
        };
        dialogs.addAttendance = [&s]() -> std::unique_ptr<QObject> {
            // Unlike the lesson dialog this one also receives the request scope factory. Both
            // arguments of Init stay empty, as the shell gives no starting values.
            auto viewModel = std::make_unique<AddAttendanceDialogViewModel>(
                AppointmentServicesOf(s), s.GetRequiredService<IRequestScopeFactory>());
            viewModel->Init(std::nullopt, std::nullopt);
            return viewModel;
        };
        dialogs.addCourse = [&s]() { return CompositionRoot::CreateAddCourseViewModel(s); };
        // The main view model must exist before the agenda can be built, because the agenda takes
        // two commands from it. That is why the agenda is set afterwards and not passed with the
        // services.
        auto main = std::make_unique<MainViewModel>(services, std::move(dialogs));
        // The home page's tiles open their course and count its students.
        main->Courses()->SetServices(CourseServicesOf(s));
        // The new object is handed over by reference, since asking the provider for MainViewModel
        // at this point would ask for what this factory is still making. Collecting the agenda's
        // services also fetches ScheduleViewModel and, through it, the options, so these
        // singletons exist once the main view model does.
        main->SetAgenda(new AgendaViewModel(AgendaServicesOf(s, *main), main.get()));
        return main;
    });
}

// Builds the table in three steps: the service rows written out one by one, the two lists of view
// model names, and the lookup that joins each name with its register function if there is one. The
// result depends on no provider, so the same rows serve for every provider they are applied to.
std::vector<Row> BuildRows()
{
    // A row reads: contract name, implementation name, lifetime, group, the reason why it is not
    // registered, register function. Rows stop after the reason or leave it empty and give the
    // function. The names and the lifetime are a description; what the provider gets is decided by
    // the template arguments and the lifetime inside the function, so both must be changed
    // together.
    std::vector<Row> rows{
        // The user-interface registrations.
        {u"IPlatformSpecificService"_s,
         u"DesktopPlatformService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) { Singleton<IPlatformSpecificService, DesktopPlatformService>(p); }},
        {u"IBase64ByteToImageSourceService"_s,
         u"Base64ImageSourceService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) { Singleton<IBase64ByteToImageSourceService, Base64ImageSourceService>(p); }},
        {u"IDispatcherService"_s,
         u"DispatcherService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) { Singleton<IDispatcherService, DispatcherService>(p); }},
        {u"ITimerService"_s,
         u"DesktopTimerService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) { Singleton<ITimerService, DesktopTimerService>(p); }},
        {u"IToastService"_s,
         u"ToastService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) {
             // Takes the dispatcher, so it cannot use Singleton. This is the pattern of the rows
             // that follow: an outer lambda without captures registers, and an inner one runs
             // later with the provider to fetch from.
             Shared<IToastService>(p, [](ServiceProvider& s) {
                 return std::make_unique<ToastService>(s.GetRequiredService<IDispatcherService>());
             });
         }},
        {u"IPicturePickerService"_s,
         u"PicturePickerService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) {
             Shared<IPicturePickerService>(p, [](ServiceProvider& s) {
                 return std::make_unique<PicturePickerService>(
                     &s.GetRequiredService<IFileOpenPickerService>());
             });
         }},
        {u"INavigationService"_s,
         u"NavigationService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) {
             // PageRegistry is registered near the end of this list, yet can be asked for here,
             // because the factory runs after RegisterAll has gone through the rows. Making the
             // navigation also makes the registry and so fills in the pages.
             Shared<INavigationService>(p, [](ServiceProvider& s) {
                 return std::make_unique<NavigationService>(
                     s.GetRequiredService<PageRegistry>(), s.GetRequiredService<Messenger>(),
                     s.GetRequiredService<IApplicationInfoService>(), LoggerOf(s));
             });
         }},
        {u"IDialogControlFactory"_s,
         u"DialogControlFactory"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) {
             Shared<IDialogControlFactory>(p, [](ServiceProvider&) {
                 // Passes the lookup as a plain function pointer, so the dialog factory turns a
                 // control's type name into its QML file without knowing the resource layout. For
                 // a name that is not listed the lookup returns an empty URL.
                 return std::make_unique<DialogControlFactory>(&CompositionRoot::LocateUiType);
             });
         }},
        {u"IContentDialogService"_s,
         u"DialogService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) {
             // Stands in the middle of a chain: message boxes need the dialog service, and the
             // dialog service needs the control factory. It must not ask for IMessageBoxService
             // itself, or the chain would close to a circle. The logger is read once, at the time
             // the service is made.
             Shared<IContentDialogService>(p, [](ServiceProvider& s) {
                 return std::make_unique<DialogService>(s.GetRequiredService<IDialogControlFactory>(),
                                                        s.GetRequiredService<Messenger>(), LoggerOf(s));
             });
         }},
        {u"IMessageBoxService"_s,
         u"MessageBoxService"_s,
         Lifetime::Singleton,
         Group::UserInterface,
         {},
         [](ServiceProvider& p) {
             // The same contract appears again among the desktop registrations with an identical
             // factory, so a change to the constructor arguments has to be made in both rows.
             Shared<IMessageBoxService>(p, [](ServiceProvider& s) {
                 return std::make_unique<MessageBoxService>(s.GetRequiredService<IContentDialogService>(),
                                                            s.GetRequiredService<IDispatcherService>());
             });
         }},
        {u"IFlyoutService"_s, u"FlyoutService"_s, Lifetime::Singleton, Group::UserInterface, NoBehaviour},
        {u"IShellService"_s, u"ShellService"_s, Lifetime::Singleton, Group::UserInterface, NoBehaviour},
        {u"ITileService"_s, u"TileService"_s, Lifetime::Singleton, Group::UserInterface, NoBehaviour},

        // The desktop registrations.
        {u"IPlatformService"_s, u"PlatformService"_s, Lifetime::Singleton, Group::Desktop, StartUp},
        {u"IApplicationInfoService"_s,
         u"ApplicationInfoService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<IApplicationInfoService, ApplicationInfoService>(p); }},
        {u"IEmailService"_s,
         u"LauncherEmailService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             // The launcher behind this service is the one instance that the call, map, share-file
             // and calendar services also take. Replacing the ILauncherService registration
             // therefore changes how the five of them reach the desktop.
             Shared<IEmailService>(p, [](ServiceProvider& s) {
                 return std::make_unique<LauncherEmailService>(s.GetRequiredService<ILauncherService>());
             });
         }},
        {u"ICallService"_s,
         u"CallService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<ICallService>(p, [](ServiceProvider& s) {
                 return std::make_unique<CallService>(s.GetRequiredService<ILauncherService>());
             });
         }},
        {u"ICameraCaptureService"_s,
         u"CameraCaptureService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<ICameraCaptureService>(p, [](ServiceProvider& s) {
                 // Made empty and completed with its capture dialog before it is returned, so
                 // nobody receives a camera service that has no dialog to open.
                 auto camera = std::make_unique<CameraCaptureService>();
                 // The lambda keeps this pointer and not the provider, which leaves just one
                 // object that has to outlive the camera service. CameraRequests is a singleton,
                 // so capture requests from here arrive at the same object that others get from
                 // the provider.
                 CameraRequests* requests = &s.GetRequiredService<CameraRequests>();
                 camera->SetCaptureDialog([requests] { return requests->Capture(); });
                 return camera;
             });
         }},
        {u"IApiContractService"_s, u"ApiContractService"_s, Lifetime::Singleton, Group::Desktop, NoBehaviour},
        {u"IStoreAppService"_s, u"DesktopStoreAppService"_s, Lifetime::Singleton, Group::Desktop,
         u"the product id of the program's store listing, which this desktop has none of"_s},
        {u"ISettingsService"_s,
         u"SettingsService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<ISettingsService, SettingsService>(p); }},
        {u"IMapService"_s,
         u"MapService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<IMapService>(p, [](ServiceProvider& s) {
                 return std::make_unique<MapService>(s.GetRequiredService<ILauncherService>());
             });
         }},
        {u"ICultureService"_s,
         u"CultureService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<ICultureService, CultureService>(p); }},
        {u"ILauncherService"_s,
         u"DesktopLauncherService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<ILauncherService, DesktopLauncherService>(p); }},
        {u"IPackageService"_s, u"PackageService"_s, Lifetime::Singleton, Group::Desktop, NoBehaviour},
        {u"IEncryptionService"_s,
         u"EncryptionService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<IEncryptionService, EncryptionService>(p); }},
        {u"ILocalizationService"_s, u"LocalizationService"_s, Lifetime::Singleton, Group::Desktop,
         NoBehaviour},
        {u"IExcelService"_s,
         u"ExcelService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<IExcelService, ExcelService>(p); }},
        {u"IWebAuthenticationService"_s,
         u"WebAuthenticationService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<IWebAuthenticationService>(p, [](ServiceProvider& s) {
                 // The broker is created here and not registered, so it cannot be fetched from the
                 // provider; the authentication service receives it as a shared pointer.
                 // SignInRequests, in contrast, is a registered singleton that others can fetch to
                 // answer the sign-in requests.
                 return std::make_unique<WebAuthenticationService>(
                     std::make_shared<WebViewBroker>(s.GetRequiredService<SignInRequests>()));
             });
         }},
        {u"INetworkService"_s,
         u"DesktopNetworkService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<INetworkService, DesktopNetworkService>(p); }},
        {u"IShareFileService"_s,
         u"DesktopShareFileService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<IShareFileService>(p, [](ServiceProvider& s) {
                 return std::make_unique<DesktopShareFileService>(s.GetRequiredService<ILauncherService>());
             });
         }},
        {u"ICalendarService"_s,
         u"CalendarService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<ICalendarService>(p, [](ServiceProvider& s) {
                 // The temporary folder is read once, when the service is made, and stays fixed
                 // for its lifetime.
                 return std::make_unique<CalendarService>(s.GetRequiredService<ILauncherService>(),
                                                          KnownFolders::TemporaryPath());
             });
         }},
        {u"IFileOpenPickerService"_s,
         u"FileOpenPickerService"_s,
         Lifetime::Scoped,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             // Calls Add because Shared would make it a singleton. Pickers of different scopes
             // still send their requests through the one FileDialogRequests object, which is a
             // singleton and can be served from a single place.
             p.Add<IFileOpenPickerService>(Lifetime::Scoped, [](ServiceProvider& s) {
                 return std::make_unique<FileOpenPickerService>(s.GetRequiredService<FileDialogRequests>());
             });
         }},
        {u"IFileSavePickerService"_s,
         u"FileSavePickerService"_s,
         Lifetime::Scoped,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             p.Add<IFileSavePickerService>(Lifetime::Scoped, [](ServiceProvider& s) {
                 return std::make_unique<FileSavePickerService>(s.GetRequiredService<FileDialogRequests>());
             });
         }},
        {u"IAutoUpdater"_s, u"NoAutoUpdater"_s, Lifetime::Singleton, Group::Desktop, StartUp},
        {u"IUiScaler"_s,
         u"UiScaler"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             // The row carries the name IUiScaler, but the type registered is the concrete
             // UiScaler, so code has to ask the provider for UiScaler.
             Shared<UiScaler>(p, [](ServiceProvider& s) {
                 return std::make_unique<UiScaler>(s.GetRequiredService<IVelloraSettingsService>());
             });
         }},
        {u"IFolderPickerService"_s,
         u"FolderPickerService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<IFolderPickerService>(p, [](ServiceProvider& s) {
                 return std::make_unique<FolderPickerService>(s.GetRequiredService<FileDialogRequests>());
             });
         }},
        {u"IMessageBoxService"_s,
         u"MessageBoxService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) {
             Shared<IMessageBoxService>(p, [](ServiceProvider& s) {
                 // Must stay the same as the factory in the user-interface group above, so that it
                 // makes no difference which of the two registrations answers a request.
                 return std::make_unique<MessageBoxService>(s.GetRequiredService<IContentDialogService>(),
                                                            s.GetRequiredService<IDispatcherService>());
             });
         }},
        {u"IAssetsService"_s,
         u"ResourceAssetsService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<IAssetsService, ResourceAssetsService>(p); }},
        {u"IStorageService"_s,
         u"FileStorageService"_s,
         Lifetime::Singleton,
         Group::Desktop,
         {},
         [](ServiceProvider& p) { Singleton<IStorageService, FileStorageService>(p); }},
        {u"ITopLevelWindowService"_s, u"TopLevelWindowService"_s, Lifetime::Singleton, Group::Desktop,
         u"the main window, which hands its window to the services that need it"_s},
        {u"PictureFileConverter"_s, u"PictureFileConverter"_s, Lifetime::Singleton, Group::Desktop, Pickers},

        // The shared services.
        {u"LocalizedStrings"_s,
         u"LocalizedStrings"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) { Singleton<LocalizedStrings, LocalizedStrings>(p); }},
        {u"IMicrosoftLiveService"_s, u"MicrosoftOneDriveService"_s, Lifetime::Singleton, Group::Shared,
         Cloud},
        {u"IGoogleDriveService"_s, u"GoogleDriveServicev2"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IGoogleDriveServicev3"_s, u"GoogleDriveServicev3"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"ICSVParserService"_s,
         u"CSVParserService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) { Singleton<ICSVParserService, CSVParserService>(p); }},
        {u"IOneNoteService"_s, u"OneNoteService"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IOutlookService"_s, u"OutlookService"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IGoogleCalendarServicev2"_s, u"GoogleCalendarServicev2"_s, Lifetime::Singleton, Group::Shared,
         Cloud},
        {u"IGoogleCalendarServicev3"_s, u"GoogleCalendarServicev3"_s, Lifetime::Singleton, Group::Shared,
         Cloud},
        {u"IVelloraSettingsService"_s,
         u"VelloraSettingsService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IVelloraSettingsService>(p, [](ServiceProvider& s) {
                 // SecretProtector has no row of its own. It becomes known to the provider when
                 // the settings service is first made, so code that needs it has to fetch
                 // IVelloraSettingsService beforehand. As the settings service is a singleton,
                 // this registration is made in the course of making that one instance.
                 s.Add<SecretProtector>(Lifetime::Singleton, [](ServiceProvider&) {
                     return std::make_unique<SecretProtector>(KnownFolders::LocalPath());
                 });
                 return std::make_unique<VelloraSettingsService>(s.GetRequiredService<ISettingsService>(),
                                                                 s.GetRequiredService<SecretProtector>());
             });
         }},
        {u"IDataService"_s,
         u"DataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             // Registered under the concrete class because many factories ask for DataService
             // itself. Its callbacks lead to message boxes and dialogs, and those services do not
             // ask for DataService in turn; keeping it that way is what lets this factory finish.
             p.Add<DataService>(Lifetime::Singleton, [](ServiceProvider& s) {
                 // Collects what the data layer needs from the desktop, namely folders, version,
                 // messages, encryption and pictures, so that these arrive as plain values,
                 // pointers and callbacks. It is moved into the DataService at the end and must be
                 // complete by then.
                 StoreEnvironment environment;
                 environment.localFolder = KnownFolders::LocalPath();
                 environment.temporaryFolder = KnownFolders::TemporaryPath();
                 environment.applicationVersion =
                     s.GetRequiredService<IApplicationInfoService>().GetApplicationVersion();
                 IMessageBoxService* messages = &s.GetRequiredService<IMessageBoxService>();
                 // The two texts change places: the callback receives the caption first, while
                 // ShowAsync takes the text first. Both are QStrings, so a mix-up here would
                 // compile and show the caption as the message.
                 environment.showMessage = [messages](QString caption, QString text) {
                     return messages->ShowAsync(std::move(text), std::move(caption));
                 };
                 IContentDialogService* dialogs = &s.GetRequiredService<IContentDialogService>();
                 // The number the caller passes is ignored; whatever dialog is on top at that
                 // moment is closed. The caller must therefore use it while its own dialog is the
                 // topmost.
                 environment.closeDialog = [dialogs](int) { dialogs->CloseTopDialog(true); };
                 // Encryption and pictures are kept as raw pointers to services owned by the
                 // provider, which must stay alive as long as the DataService does.
                 environment.encryption = &s.GetRequiredService<IEncryptionService>();
                 environment.pictures = &s.GetRequiredService<IPicturePickerService>();
                 return std::make_unique<DataService>(s.GetRequiredService<IVelloraSettingsService>(),
                                                      std::move(environment));
             });
             // Makes the interface lead to the instance registered above instead of giving it a
             // factory of its own. With two factories, CommandService, which asks for
             // IDataService, would work on different data from the services that ask for
             // DataService.
             p.AddForward<IDataService, DataService>(Lifetime::Singleton);
         }},
        {u"ICommandService"_s,
         u"CommandService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<ICommandService>(p, [](ServiceProvider& s) {
                 // Takes the interface of the data service, where the specialised data services
                 // below take the concrete class. The forward registration is what brings both to
                 // the same object.
                 return std::make_unique<CommandService>(s.GetRequiredService<IDataService>(),
                                                         s.GetRequiredService<IEventCreatorService>());
             });
         }},
        {u"IQueryService"_s, u"QueryService"_s, Lifetime::Singleton, Group::Shared, NoBehaviour},
        {u"IGradingDataService"_s,
         u"GradingDataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IGradingDataService>(p, [](ServiceProvider& s) {
                 return std::make_unique<GradingDataService>(s.GetRequiredService<DataService>());
             });
         }},
        {u"IGradeCalculationService"_s,
         u"GradeCalculationService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IGradeCalculationService>(p, [](ServiceProvider& s) {
                 return std::make_unique<GradeCalculationService>(
                     s.GetRequiredService<IVelloraSettingsService>());
             });
         }},
        {u"ICourseDataService"_s,
         u"CourseDataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<ICourseDataService>(p, [](ServiceProvider& s) {
                 // The text lookup goes in as a function, so the course data service does not
                 // depend on the localization class. Lookup is called through the class, which is
                 // why LocalizedStrings is not fetched from the provider here.
                 return std::make_unique<CourseDataService>(
                     s.GetRequiredService<DataService>(),
                     [](const QString& key) { return LocalizedStrings::Lookup(key); });
             });
         }},
        {u"ICourseMembershipDataService"_s,
         u"CourseMembershipDataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<ICourseMembershipDataService>(p, [](ServiceProvider& s) {
                 // Builds on ICourseDataService as well as on DataService, so the first request
                 // for memberships makes the course data service too. The course data service must
                 // not come to depend on memberships in return.
                 return std::make_unique<CourseMembershipDataService>(
                     s.GetRequiredService<DataService>(), s.GetRequiredService<ICourseDataService>());
             });
         }},
        {u"IAttendancesDataService"_s,
         u"AttendancesDataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IAttendancesDataService>(p, [](ServiceProvider& s) {
                 return std::make_unique<AttendancesDataService>(s.GetRequiredService<DataService>());
             });
         }},
        {u"IScheduleDataService"_s,
         u"ScheduleDataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IScheduleDataService>(p, [](ServiceProvider& s) {
                 return std::make_unique<ScheduleDataService>(s.GetRequiredService<DataService>());
             });
         }},
        {u"ICachingService"_s,
         u"FileCachingService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<ICachingService>(p, [](ServiceProvider&) {
                 // Ties the cache to one folder for the life of the service; the path is asked for
                 // when the service is made.
                 return std::make_unique<FileCachingService>(KnownFolders::CachePath());
             });
         }},
        {u"IHtmlParserService"_s, u"HtmlParserService"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IHttpClientService"_s, u"HttpClientService"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IWebDavService"_s, u"WebDavService"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"TokenHelper"_s, u"TokenHelper"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IStudentImageService"_s,
         u"StudentImageService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IStudentImageService>(p, [](ServiceProvider& s) {
                 return std::make_unique<StudentImageService>(
                     s.GetRequiredService<ICameraCaptureService>(),
                     s.GetRequiredService<IPicturePickerService>(),
                     s.GetRequiredService<IBase64ByteToImageSourceService>());
             });
         }},
        {u"IEventCreatorService"_s,
         u"EventCreatorService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) { Singleton<IEventCreatorService, EventCreatorService>(p); }},
        {u"IAutoSyncService"_s, u"AutoSyncService"_s, Lifetime::Singleton, Group::Shared, Sync},
        {u"ApplicationStateService"_s,
         u"ApplicationStateService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) { Singleton<ApplicationStateService, ApplicationStateService>(p); }},
        {u"LegacyViewModelsHelper"_s, u"LegacyViewModelsHelper"_s, Lifetime::Singleton, Group::Shared,
         Grading},
        {u"IRequestScopeFactory"_s,
         u"RequestScopeFactory"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<IRequestScopeFactory>(p, [](ServiceProvider& s) {
                 // The factory that makes course and student view models holds its own copies of
                 // the three bundles, gathered here once. Later requests for a course or a student
                 // start from these and do not collect the services again.
                 DataService& data = s.GetRequiredService<DataService>();
                 RequestScopeServices services{data, s.GetRequiredService<IVelloraSettingsService>(),
                                               CourseServicesOf(s), ContactServicesOf(s),
                                               StudentServicesOf(s, nullptr)};
                 // The student bundle was built with a null factory because this object does not
                 // exist until now. Calling the overload without a factory argument would ask the
                 // provider for IRequestScopeFactory from inside its own creation.
                 return std::make_unique<RequestScopeFactory>(std::move(services));
             });
         }},
        {u"IModelFactory"_s,
         u"ModelFactory"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) { Singleton<IModelFactory, ModelFactory>(p); }},
        {u"ISyncState"_s,
         u"SyncState"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             Shared<ISyncState>(p, [](ServiceProvider& s) {
                 // The main view model's registration casts this service back to SyncState, so a
                 // different class may not be put here without changing that cast.
                 return std::make_unique<SyncState>(s.GetRequiredService<INavigationService>(),
                                                    s.GetRequiredService<IMessageBoxService>(),
                                                    s.GetRequiredService<IVelloraSettingsService>());
             });
         }},
        {u"IBackupService"_s,
         u"BackupService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) {
             // Only the backups read and write the sync folders' table files.
             Shared<ISyncFolderService>(p, [](ServiceProvider& s) {
                 // ISyncFolderService has no row in the table; it comes and goes with the backup
                 // row. Leaving out that row would also take this contract away from the provider.
                 return std::make_unique<SyncFolderService>(s.GetRequiredService<DataService>(),
                                                            s.GetRequiredService<IMessageBoxService>());
             });
             Shared<IBackupService>(p, [](ServiceProvider& s) {
                 // The backup service gets its collaborators in two ways: data, settings and
                 // encryption as direct arguments, the others as pointers in this bundle. Each
                 // pointer has to be set by name below, and one that is forgotten is not reported
                 // by the compiler.
                 SyncFileServices services;
                 services.syncFolders = &s.GetRequiredService<ISyncFolderService>();
                 services.syncState = &s.GetRequiredService<ISyncState>();
                 services.storage = &s.GetRequiredService<IStorageService>();
                 services.applicationInfo = &s.GetRequiredService<IApplicationInfoService>();
                 services.messageBox = &s.GetRequiredService<IMessageBoxService>();
                 services.toast = &s.GetRequiredService<IToastService>();
                 // BackupEnvironment is passed with its default values, while the folders,
                 // messages and toasts come from the bundle filled above.
                 return std::make_unique<BackupService>(
                     s.GetRequiredService<DataService>(), s.GetRequiredService<IVelloraSettingsService>(),
                     s.GetRequiredService<IEncryptionService>(), BackupEnvironment{}, services);
             });
         }},
        {u"ISyncService"_s, u"SyncService"_s, Lifetime::Singleton, Group::Shared, Sync},
        {u"IOauthLoginService"_s, u"OAuthLoginService"_s, Lifetime::Singleton, Group::Shared, Cloud},
        {u"IDemoDataService"_s,
         u"DemoDataService"_s,
         Lifetime::Singleton,
         Group::Shared,
         {},
         [](ServiceProvider& p) { Singleton<IDemoDataService, DemoDataService>(p); }},

        // What the shell adds for itself.
        {u"Messenger"_s,
         u"Messenger"_s,
         Lifetime::Singleton,
         Group::Shell,
         {},
         [](ServiceProvider& p) { Singleton<Messenger, Messenger>(p); }},
        {u"PageRegistry"_s,
         u"PageRegistry"_s,
         Lifetime::Singleton,
         Group::Shell,
         {},
         [](ServiceProvider& p) {
             Shared<PageRegistry>(p, [](ServiceProvider& s) {
                 // The registry is complete before anyone can fetch it, since the pages are added
                 // while it is still held here. The page functions keep a reference to the
                 // provider and use it when a page opens, so the provider must outlive the
                 // registry.
                 auto registry = std::make_unique<PageRegistry>();
                 RegisterPages(*registry, s);
                 RegisterCoursePage(*registry, s);
                 RegisterMasterDetailPages(*registry, s);
                 return registry;
             });
         }},
        // The decoded student photos, shared by the student view models and the views' image provider.
        {u"StudentImageStore"_s,
         u"StudentImageStore"_s,
         Lifetime::Singleton,
         Group::Shell,
         {},
         [](ServiceProvider& p) { Singleton<StudentImageStore, StudentImageStore>(p); }},
        {u"FileDialogRequests"_s,
         u"FileDialogRequests"_s,
         Lifetime::Singleton,
         Group::Shell,
         {},
         [](ServiceProvider& p) { Singleton<FileDialogRequests, FileDialogRequests>(p); }},
        {u"SignInRequests"_s,
         u"SignInRequests"_s,
         Lifetime::Singleton,
         Group::Shell,
         {},
         [](ServiceProvider& p) { Singleton<SignInRequests, SignInRequests>(p); }},
        {u"CameraRequests"_s,
         u"CameraRequests"_s,
         Lifetime::Singleton,
         Group::Shell,
         {},
         [](ServiceProvider& p) {
             Shared<CameraRequests>(p, [](ServiceProvider&) {
                 // Needs the folder for its files, which is why it is not registered through
                 // Singleton like the other two request objects.
                 return std::make_unique<CameraRequests>(KnownFolders::TemporaryPath());
             });
         }},
    };

    // Names of the view models that exist once. A name must be spelled exactly as its key in the
    // built table, or the row is entered without a register function. Moving a name between the
    // two lists changes the lifetime shown in the row but not the one in effect, which the
    // function in the built table sets.
    const QStringList singletons{
        u"MainViewModel"_s,
        u"SearchViewModel"_s,
        u"ContactPresetsViewModel"_s,
        u"ScheduleViewModel"_s,
        u"SettingsViewModel"_s,
        u"FeedbackViewModel"_s,
        u"SyncSettingsViewModel"_s,
        u"NotificationsSettingsViewModel"_s,
        u"OptionsSettingsViewModel"_s,
        u"ImportStudentsSettingsViewModel"_s,
        u"UpdateHistoryViewModel"_s,
        u"DebugSettingsViewModel"_s,
        u"StudentsMasterDetailViewModel"_s,
        u"LessonsMasterDetailViewModel"_s,
        u"CoursesMasterDetailViewModel"_s,
        u"AgendaViewModel"_s,
        u"AgendaMenuItemsCreator"_s,
        u"ShellSyncSettingsViewModel"_s,
    };
    // Names of the view models that are made anew for each request. Some of them, such as
    // AddLessonViewModel and AddAppointmentViewModel, have no entry in the built table because the
    // dialog lambdas construct them directly; they cannot be fetched from the provider.
    const QStringList transients{
        u"ManageOnlineBackupsViewModel"_s,
        u"CloudFileViewModel"_s,
        u"ChecklistsSettingsViewModel"_s,
        u"CourseViewModel"_s,
        u"EditCourseViewModel"_s,
        u"StudentViewModel"_s,
        u"StudentInCourseViewModel"_s,
        u"AddStudentToCourseViewModel"_s,
        u"AddCourseViewModel"_s,
        u"ContinueCourseViewModel"_s,
        u"EmailContactViewModel"_s,
        u"LessonPlaningViewModel"_s,
        u"AddAppointmentViewModel"_s,
        u"RescheduleAppointmentViewModel"_s,
        u"HolidayViewModel"_s,
        u"AppointmentViewModel"_s,
        u"DayViewModel"_s,
        u"AttendanceViewModel"_s,
        u"AttendancesViewModel"_s,
        u"EditAttendanceViewModel"_s,
        u"AddGradeDialogViewModel"_s,
        u"AddAttendanceDialogViewModel"_s,
        u"RemarksViewModel"_s,
        u"EditRemarkViewModel"_s,
        u"StudentInCourseRemarkViewModel"_s,
        u"StudentInCourseRemarksViewModel"_s,
        u"GradingCategoryViewModel"_s,
        u"EditGradingCategoryViewModel"_s,
        u"EditFinalScoreViewModel"_s,
        u"AddChildGradingCategoryViewModel"_s,
        u"AddGradeViewModel"_s,
        u"ChooseGradeViewModel"_s,
        u"GradingTreeViewModel"_s,
        u"GradeViewModel"_s,
        u"GradeToChooseViewModel"_s,
        u"AttendanceListViewModel"_s,
        u"AttendanceListItemViewModel"_s,
        u"ChecklistViewModel"_s,
        u"ChecklistItemViewModel"_s,
        u"TodoListViewModel"_s,
        u"TodoListItemViewModel"_s,
        u"AddTodoListViewModel"_s,
        u"AddPreparationListViewModel"_s,
        u"DummySelectionItemViewModel"_s,
        u"TimeFilterViewModel"_s,
        u"StudentsPickerViewModel"_s,
        u"StudentToImportViewModel"_s,
        u"StudentsPerformanceViewModel"_s,
        u"StudentPerformanceViewModel"_s,
        u"StudentPerformanceGradeViewModel"_s,
        u"StudentInCourseGradesViewModel"_s,
        u"StudentInCourseGradeNodeViewModel"_s,
        u"OverwriteGradeViewModel"_s,
        u"CommandViewModel"_s,
        u"ChangePasswordViewModel"_s,
        u"ExportCourseToExcelViewModel"_s,
        u"DeleteTermViewModel"_s,
        u"EditSeatingPlanViewModel"_s,
        u"CourseAppointmentAttendancesViewModel"_s,
        u"CourseAppointmentLessonPlanningViewModel"_s,
        u"CourseAppointmentPreparationsViewModel"_s,
        u"CourseAppointmentGradingViewModel"_s,
        u"StudentInCourseAppointmentGradeViewModel"_s,
        u"CourseAppointmentGradeViewModel"_s,
        u"ChooseGradingCategoryViewModel"_s,
        u"GradeToContinueViewModel"_s,
        u"ProgressDialogViewModel"_s,
        u"SelectOneNotePageViewModel"_s,
        u"OneNoteNotebookViewModel"_s,
        u"OneNotePageViewModel"_s,
        u"OneNoteSectionViewModel"_s,
        u"AcceptCancelDaysViewModel"_s,
        u"OneNoteFileTagViewModel"_s,
        u"RemarkStatusViewModel"_s,
        u"RemarkStatusSumViewModel"_s,
        u"ChooseRemarkStatusPictureViewModel"_s,
        u"StudentPerformanceCellViewModel"_s,
        u"StudentPerformanceGradeCellViewModel"_s,
        u"ChooseCalendarsViewModel"_s,
        u"ChangeLessonPlanQuickViewModel"_s,
        u"AboutSettingsViewModel"_s,
        u"CheckLoginPasswordViewModel"_s,
        u"CourseAppointmentViewModel"_s,
        u"AddLessonViewModel"_s,
        u"PhoneContactViewModel"_s,
        u"ChangeAppointmentLocationViewModel"_s,
        u"ChangeAppointmentRuleLocationViewModel"_s,
        u"ChangeAppointmentsLocationViewModel"_s,
        u"ChangeAppointmentDayViewModel"_s,
        u"ChangeAppointmentRuleDayViewModel"_s,
        u"ChangeAppointmentsDayViewModel"_s,
        u"ChangeAppointmentTimeViewModel"_s,
        u"ChangeAppointmentRuleTimeViewModel"_s,
        u"ChangeAppointmentsTimeViewModel"_s,
        u"DeleteAppointmentViewModel"_s,
        u"DeleteAppointmentRuleViewModel"_s,
        u"DeleteAppointmentsViewModel"_s,
        u"EditAppointmentTitleNotesViewModel"_s,
        u"EditAppointmentRuleTitleNotesViewModel"_s,
        u"EditAppointmentsTitleNotesViewModel"_s,
        u"EditStudentViewModel"_s,
        u"AddChecklistViewModel"_s,
        u"ChooseTermViewModel"_s,
        u"RemoveOverwrittenGradeViewModel"_s,
        u"WebDavLoginViewModel"_s,
        u"AddGradingKeyViewModel"_s,
        u"EditGradingKeyViewModel"_s,
        u"GradingKeysViewModel"_s,
        u"GradingKeyViewModel"_s,
        u"GradingKeySelectionViewModel"_s,
        u"ChoosePointsViewModel"_s,
        u"StudentItemViewModel"_s,
        u"StudentDetailViewModel"_s,
        u"StudentDetailTermViewModel"_s,
        u"StudentSortingViewModel"_s,
        u"ItemFilterViewModel"_s,
        u"ItemFilterCourseViewModel"_s,
        u"StudentDetailGradesViewModel"_s,
        u"StudentAvatarViewModel"_s,
        u"StudentDetailContactInfoViewModel"_s,
        u"PhoneContactInfoViewModel"_s,
        u"EmailContactInfoViewModel"_s,
        u"AddressContactInfoViewModel"_s,
        u"StudentDetailGradeViewModel"_s,
        u"CourseSelectionViewModel"_s,
        u"StudentDetailHeaderViewModel"_s,
        u"CourseTermViewModel"_s,
        u"StudentDetailAttendanceSumViewModel"_s,
        u"StudentDetailAttendanceRemarkStatusSumViewModel"_s,
        u"StudentDetailLessonsViewModel"_s,
        u"StudentDetailLessonViewModel"_s,
        u"StudentDetailRemarkStatusViewModel"_s,
        u"EditEmailContactInfoViewModel"_s,
        u"EditPhoneContactInfoViewModel"_s,
        u"AddEmailContactInfoViewModel"_s,
        u"AddPhoneContactInfoViewModel"_s,
        u"EditStudentNameViewModel"_s,
        u"LessonItemViewModel"_s,
        u"LessonDetailViewModel"_s,
        u"LessonSortingViewModel"_s,
        u"LessonDetailHeaderViewModel"_s,
        u"RemarkStatusCellViewModel"_s,
        u"LessonDetailTableViewModel"_s,
        u"LessonDetailStudentRowViewModel"_s,
        u"LessonDetailStudentCellViewModel"_s,
        u"StudentCellViewModel"_s,
        u"AttendanceStatusCellViewModel"_s,
        u"HomeworkStatusCellViewModel"_s,
        u"MaterialStatusCellViewModel"_s,
        u"RemarksStatusCellViewModel"_s,
        u"GradeCellViewModel"_s,
        u"LessonDetailStudentHeaderViewModel"_s,
        u"LessonDetailStudentGradeHeaderViewModel"_s,
        u"CourseItemViewModel"_s,
        u"CourseDetailViewModel"_s,
        u"CourseSortingViewModel"_s,
        u"CourseDetailHeaderViewModel"_s,
        u"CourseDetailGradingTreeViewModel"_s,
        u"CourseDetailGradingCategoryViewModel"_s,
        u"CourseDetailTermViewModel"_s,
        u"StudentPerformanceHeaderViewModel"_s,
        u"AddGradeAtDateDialogViewModel"_s,
        u"LessonDetailSeatingPlanViewModel"_s,
        u"SetupAutoSyncViewModel"_s,
        u"AgendaItemDayViewModel"_s,
        u"AgendaItemAppointmentViewModel"_s,
        u"EditReusableRemarksViewModel"_s,
    };
    // The view models built so far.
    const QHash<QString, void (*)(ServiceProvider&)> built{
        {u"MainViewModel"_s, &RegisterMainViewModel},
        {u"ScheduleViewModel"_s,
         [](ServiceProvider& p) {
             // The functions in this table are stored as plain function pointers, so the outer
             // lambdas may not capture anything. What they need arrives through the provider
             // argument. The inner factories have no such limit.
             Shared<ScheduleViewModel>(p, [](ServiceProvider& s) {
                 return std::make_unique<ScheduleViewModel>(ScheduleServicesOf(s));
             });
         }},
        {u"OptionsSettingsViewModel"_s,
         [](ServiceProvider& p) {
             Shared<OptionsSettingsViewModel>(p, [](ServiceProvider& s) {
                 // The holiday lists are passed as a function, so they are read when the view
                 // model calls it and not while it is being made. The country code comes from the
                 // system's locale at that moment; a change of the system region later does not
                 // reach this singleton.
                 return std::make_unique<OptionsSettingsViewModel>(
                     OptionsSettingsServices{s.GetRequiredService<IVelloraSettingsService>(),
                                             s.GetRequiredService<ICommandService>(),
                                             s.GetRequiredService<Messenger>(),
                                             [] { return DataService::ReadHolidayLists(); }},
                     QLocale::territoryToCode(QLocale::system().territory()));
             });
         }},
        {u"SearchViewModel"_s,
         [](ServiceProvider& p) {
             Shared<SearchViewModel>(p, [](ServiceProvider& s) {
                 return std::make_unique<SearchViewModel>(s.GetRequiredService<DataService>(),
                                                          s.GetRequiredService<INavigationService>(),
                                                          s.GetRequiredService<IRequestScopeFactory>());
             });
         }},
        {u"ContactPresetsViewModel"_s,
         [](ServiceProvider& p) { Singleton<ContactPresetsViewModel, ContactPresetsViewModel>(p); }},
        {u"EmailContactViewModel"_s,
         [](ServiceProvider& p) {
             // Each request gives a new contact, while the services in its bundle, including the
             // presets, remain the shared ones. The phone contact below works the same way.
             p.Add<EmailContactViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 return std::make_unique<EmailContactViewModel>(ContactServicesOf(s));
             });
         }},
        {u"PhoneContactViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<PhoneContactViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 return std::make_unique<PhoneContactViewModel>(ContactServicesOf(s));
             });
         }},
        {u"ImportStudentsSettingsViewModel"_s,
         [](ServiceProvider& p) {
             Shared<ImportStudentsSettingsViewModel>(p, [](ServiceProvider& s) {
                 // This bundle starts empty and is filled member by member. The student part
                 // brings the program's request scope factory along, so the import has the same
                 // means of making view models as the rest of the program.
                 ImportStudentsSettingsViewModel::Services services;
                 services.students = StudentServicesOf(s);
                 services.parser = &s.GetRequiredService<ICSVParserService>();
                 services.dialogs = &s.GetRequiredService<IContentDialogService>();
                 services.messageBoxes = &s.GetRequiredService<IMessageBoxService>();
                 services.toasts = &s.GetRequiredService<IToastService>();
                 services.messenger = &s.GetRequiredService<Messenger>();
                 return std::make_unique<ImportStudentsSettingsViewModel>(services);
             });
         }},
        {u"AddStudentToCourseViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<AddStudentToCourseViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 // A dialog fetched this way has not been through Init, unlike the ones made for
                 // the main view model and for a course. Its user has to make that call with a
                 // course or with an empty value.
                 AddStudentToCourseViewModel::Services services;
                 services.students = StudentServicesOf(s);
                 services.dialogs = &s.GetRequiredService<IContentDialogService>();
                 services.messageBoxes = &s.GetRequiredService<IMessageBoxService>();
                 services.messenger = &s.GetRequiredService<Messenger>();
                 return std::make_unique<AddStudentToCourseViewModel>(services);
             });
         }},
        {u"StudentsPickerViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<StudentsPickerViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 return std::make_unique<StudentsPickerViewModel>(StudentServicesOf(s));
             });
         }},
        {u"CheckLoginPasswordViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<CheckLoginPasswordViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 // The password dialog gets the settings, the dialog service and the encryption as
                 // separate arguments; as a transient it starts without anything left over from an
                 // earlier attempt.
                 return std::make_unique<CheckLoginPasswordViewModel>(
                     s.GetRequiredService<IVelloraSettingsService>(),
                     s.GetRequiredService<IContentDialogService>(),
                     s.GetRequiredService<IEncryptionService>());
             });
         }},
        {u"EditStudentNameViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<EditStudentNameViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 return std::make_unique<EditStudentNameViewModel>(s.GetRequiredService<ICommandService>());
             });
         }},
        // The entry without a region; the options page makes one per region with its record.
        {u"HolidayViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<HolidayViewModel>(Lifetime::Transient,
                                     [](ServiceProvider&) { return std::make_unique<HolidayViewModel>(); });
         }},
        {u"CourseViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<CourseViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 // Gives the course as the request scope factory makes it. It has neither the
                 // student services nor the dialogs that CreateCourseViewModel adds, so code that
                 // opens those dialogs should go through that function.
                 return s.GetRequiredService<IRequestScopeFactory>().CreateCourse();
             });
         }},
        {u"AddCourseViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<AddCourseViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 // The creating function returns a QObject pointer, while this registration needs
                 // the exact type. The static cast is valid because that function makes an
                 // AddCourseViewModel and nothing else; should it ever return another type, the
                 // cast would not notice. The released pointer goes straight into the new owner,
                 // so it cannot leak in between.
                 return std::unique_ptr<AddCourseViewModel>(static_cast<AddCourseViewModel*>(
                     CompositionRoot::CreateAddCourseViewModel(s).release()));
             });
         }},
        {u"StudentViewModel"_s,
         [](ServiceProvider& p) {
             p.Add<StudentViewModel>(Lifetime::Transient, [](ServiceProvider& s) {
                 return s.GetRequiredService<IRequestScopeFactory>().CreateStudent();
             });
         }},
        {u"CoursesMasterDetailViewModel"_s,
         [](ServiceProvider& p) {
             Shared<CoursesMasterDetailViewModel>(p, [](ServiceProvider& s) {
                 // The list receives a function for its courses instead of finished view models.
                 // It calls CreateCourseViewModel and not the transient registration, so a course
                 // opened from the list has its student services and dialogs set. The provider is
                 // captured by reference and must outlive the list.
                 return std::make_unique<CoursesMasterDetailViewModel>(CoursesMasterDetailViewModel::Services{
                     s.GetRequiredService<DataService>(), s.GetRequiredService<IVelloraSettingsService>(),
                     CourseServicesOf(s), [&s] { return CompositionRoot::CreateCourseViewModel(s); }});
             });
         }},
        {u"StudentsMasterDetailViewModel"_s,
         [](ServiceProvider& p) {
             Shared<StudentsMasterDetailViewModel>(p, [](ServiceProvider& s) {
                 return std::make_unique<StudentsMasterDetailViewModel>(StudentServicesOf(s));
             });
         }},
    };
    // Turns a name into a row and uses it for both the contract and the implementation. It works
    // on the local table by reference and is called just from the two loops below.
    const auto addViewModel = [&rows, &built](const QString& name, Lifetime lifetime) {
        const auto found = built.constFind(name);
        if (found == built.constEnd()) {
            // Reached by a name without a register function, for example SettingsViewModel: the
            // row documents it with the common reason, and RegisterAll passes over it.
            rows.push_back({name, name, lifetime, Group::ViewModel, ViewModels});
        } else {
            // Reached by a name such as SearchViewModel: the reason stays empty and the function
            // from the table goes into the row. An entry in the built table whose name is in
            // neither list would not get here and so would not be registered.
            rows.push_back({name, name, lifetime, Group::ViewModel, {}, found.value()});
        }
    };
    for (const QString& name : singletons) {
        addViewModel(name, Lifetime::Singleton);
    }
    for (const QString& name : transients) {
        addViewModel(name, Lifetime::Transient);
    }
    return rows;
}

} // namespace

// Gives access to the table, which is built on the first call and kept until the program ends. The
// initialisation of a local static is guarded by the language, so simultaneous first calls build
// it once, and the returned reference stays valid.
const std::vector<CompositionRoot::Row>& CompositionRoot::Registrations()
{
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

// Applies the table to a provider in row order. The order does not have to follow the
// dependencies, because the functions store factories and the services are made on request.
void CompositionRoot::RegisterAll(ServiceProvider& provider)
{
    for (const Row& row : Registrations()) {
        // Rows that only document a service have no function and must be skipped; calling through
        // the null pointer would crash. Asking the provider for such a contract later finds no
        // registration from here.
        if (row.Register != nullptr) {
            row.Register(provider);
        }
    }
}

// Prepares a provider for use in three steps that depend on each other: the registrations, the
// storage service that tells the folder, and the logger. Services that take a logger should be
// requested after this has returned.
void CompositionRoot::Init(ServiceProvider& provider)
{
    // Has to come first, since the storage service asked for next is known to the provider only
    // through its row. That service is default-constructed, so fetching it before the logger
    // exists makes no other registered service too early.
    RegisterAll(provider);
    // The logger writes into the temporary folder, which the storage service knows; every service
    // made after this logs through it.
    const QString folder =
        provider.GetRequiredService<IStorageService>().GetTemporaryFolderPath() + u"/logs"_s;
    // The log folder is the temporary folder with logs added: a temporary path of /tmp/app gives
    // /tmp/app/logs.
    std::shared_ptr<ILogger> logger = LoggerSetup::InitLogger(folder);
    // The provider takes over the shared pointer and with it keeps the logger alive for the raw
    // pointers that LoggerOf hands out.
    provider.AddInstance<ILogger>(std::move(logger));
}

// Makes a course view model that is ready for a page: the request scope factory supplies the
// object, and this function adds the student services and the three dialogs that the factory does
// not set. Each call returns a new view model owned by the caller.
std::unique_ptr<CourseViewModel> CompositionRoot::CreateCourseViewModel(ServiceProvider& provider)
{
    // The services are fetched up front, so the lambdas below hold the services themselves and do
    // not need the provider any more. These locals are references; capturing them by reference
    // binds the lambdas to the services and not to variables that end with this function.
    DataService& data = provider.GetRequiredService<DataService>();
    ICommandService& commands = provider.GetRequiredService<ICommandService>();
    IContentDialogService& dialogs = provider.GetRequiredService<IContentDialogService>();
    IMessageBoxService& messageBoxes = provider.GetRequiredService<IMessageBoxService>();
    IVelloraSettingsService& settings = provider.GetRequiredService<IVelloraSettingsService>();
    Messenger& messenger = provider.GetRequiredService<Messenger>();
    std::unique_ptr<CourseViewModel> viewModel =
        provider.GetRequiredService<IRequestScopeFactory>().CreateCourse();
    // This one is a real local object and not a reference. The lambdas below therefore capture it
    // by value; a reference to it would dangle as soon as the function returned.
    const StudentServices students = StudentServicesOf(provider);
    viewModel->SetStudentServices(students);
    CourseViewModelDialogs courseDialogs;
    // Opens the same dialog as the schedule's lesson lambda but with the course that is passed in,
    // so Init always receives a course here. The dialog is made per call and given away as a
    // QObject.
    courseDialogs.addLesson = [&data, &commands, &messageBoxes, &settings, &messenger](const Course& course,
                                                                                       DateTime day) {
        auto dialog = std::make_unique<AddLessonViewModel>(
            AddLessonServices{data, commands, messageBoxes, settings, messenger});
        dialog->Init(course, day);
        return std::unique_ptr<QObject>(std::move(dialog));
    };
    // Mixes the two kinds of capture: the student bundle by value because it is a local object,
    // the services by reference because they live in the provider.
    courseDialogs.addStudent = [students, &dialogs, &messageBoxes, &messenger](const Course& course) {
        auto dialog = std::make_unique<AddStudentToCourseViewModel>(
            AddStudentToCourseViewModel::Services{students, &dialogs, &messageBoxes, &messenger});
        // Passes the course along, where the shell's version of this dialog starts with an empty
        // value.
        dialog->Init(course);
        return std::unique_ptr<QObject>(std::move(dialog));
    };
    // The picker is made from the student services alone and needs no Init and no course.
    courseDialogs.studentsPicker = [students] {
        return std::unique_ptr<QObject>(std::make_unique<StudentsPickerViewModel>(students));
    };
    // Set last and in one go, after the three lambdas are in place, because the bundle is moved
    // into the view model and cannot be added to from here afterwards.
    viewModel->SetDialogs(std::move(courseDialogs));
    return viewModel;
}

// The one place where the add-course dialog is constructed; both the shell's command and the
// transient registration come through here. That registration casts the result back to
// AddCourseViewModel, so the type made here must stay the same even though the signature says
// QObject.
std::unique_ptr<QObject> CompositionRoot::CreateAddCourseViewModel(ServiceProvider& provider)
{
    return std::make_unique<AddCourseViewModel>(
        provider.GetRequiredService<DataService>(), provider.GetRequiredService<ICommandService>(),
        provider.GetRequiredService<IMessageBoxService>(),
        provider.GetRequiredService<IVelloraSettingsService>(), provider.GetRequiredService<Messenger>());
}

// Translates the type name of a QML control into the URL of its file, using the list that the UI
// module carries in the resources. The list is read on the first call and kept, so later calls are
// a hash lookup.
QUrl CompositionRoot::LocateUiType(const QString& typeName)
{
    // The UI module lists its types with their files: "AddCourseControl 1.0
    // Views/Courses/AddCourseControl.qml".
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> found;
        // The same resource is addressed in two ways in this function: QFile wants the path with a
        // leading colon, while the URL returned at the end needs the qrc scheme.
        QFile qmldir(u":/Vellora/UI/qmldir"_s);
        // If the list cannot be opened, the table stays empty. As it is built once, the attempt is
        // not repeated, and every name then leads to an empty URL.
        if (qmldir.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream lines(&qmldir);
            while (!lines.atEnd()) {
                // Runs of several spaces count as one separator because empty parts are dropped,
                // so aligned columns are read correctly. It also guarantees that no part is empty,
                // which the look at the first character below relies on.
                const QStringList parts = lines.readLine().split(u' ', Qt::SkipEmptyParts);
                // Keeps lines of the form type, version, file. A module line has two parts and a
                // singleton line has four, so both fall out by the count. A line such as "internal
                // Foo Foo.qml" has three parts and ends in .qml, but its first word starts with a
                // small letter. The count is tested first, so the other two tests do not read past
                // the end.
                if (parts.size() == 3 && parts.at(2).endsWith(u".qml"_s) && parts.at(0).front().isUpper()) {
                    // A type listed for several versions keeps the file of its last line, because
                    // inserting replaces the earlier value.
                    found.insert(parts.at(0), parts.at(2));
                }
            }
        }
        return found;
    }();
    const auto found = files.constFind(typeName);
    if (found == files.constEnd()) {
        // An unknown name is not an error here; the caller gets an empty URL and has to check for
        // it before loading.
        return QUrl();
    }
    // The listed file is relative to the module's folder, so AddCourseControl with
    // Views/Courses/AddCourseControl.qml becomes
    // qrc:/Vellora/UI/Views/Courses/AddCourseControl.qml. The prefix must match the folder the
    // list was read from.
    return QUrl(u"qrc:/Vellora/UI/"_s + found.value());
}

} // namespace vellora
