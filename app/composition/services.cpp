/*
 * Lists the program's concrete services as registration rows in three groups: user interface,
 * desktop and shared. Most rows pair a contract with a factory that takes its dependencies from
 * the provider when it runs, so a row may rely on one further down or in another group. Rows made
 * with Waiting carry a reason in place of a factory. ServiceRows joins the groups into one table.
 * Reads, writes and data services meet in a single DataService, and because factories resolve
 * their needs while building, their dependencies must not form a circle.
 */
#include "feature.h"
#include "featureservices.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include "app/camerarequests.h"
#include "app/dialogcontrolfactory.h"
#include "app/dialogservice.h"
#include "app/dispatcherservice.h"
#include "app/filepickerservice.h"
#include "app/messageboxservice.h"
#include "app/navigationservice.h"
#include "app/pageregistry.h"
#include "app/toastservice.h"
#include "app/webviewbroker.h"
#include "platform/applicationinfoservice.h"
#include "platform/base64imagesourceservice.h"
#include "platform/calendarservice.h"
#include "platform/callservice.h"
#include "platform/cameracaptureservice.h"
#include "platform/desktoplauncherservice.h"
#include "platform/desktopnetworkservice.h"
#include "platform/desktopplatformservice.h"
#include "platform/desktopsharefileservice.h"
#include "platform/desktopstoreappservice.h"
#include "platform/encryptionservice.h"
#include "platform/excelservice.h"
#include "platform/filecachingservice.h"
#include "platform/filestorageservice.h"
#include "platform/htmlparserservice.h"
#include "platform/knownfolders.h"
#include "platform/launcheremailservice.h"
#include "platform/mapservice.h"
#include "platform/picturepickerservice.h"
#include "platform/resourceassetsservice.h"
#include "platform/secretprotector.h"
#include "platform/settingsservice.h"
#include "platform/studentimageservice.h"
#include "platform/vellorasettingsservice.h"
#include "platform/webauthenticationservice.h"

#include "common/csvparserservice.h"
#include "contracts/applicationstateservice.h"
#include "contracts/ilogger.h"
#include "contracts/isyncdialogs.h"
#include "contracts/isyncservice.h"
#include "contracts/itimerservice.h"
#include "contracts/modelfactory.h"
#include "core/attendancesdataservice.h"
#include "core/backupservice.h"
#include "core/cloud/googlecalendarservice.h"
#include "core/cloud/googledriveservicev2.h"
#include "core/cloud/googledriveservicev3.h"
#include "core/cloud/httpclientservice.h"
#include "core/cloud/microsoftonedriveservice.h"
#include "core/cloud/oauthloginservice.h"
#include "core/cloud/onenoteservice.h"
#include "core/cloud/outlookservice.h"
#include "core/cloud/tokenhelper.h"
#include "core/cloud/webdavservice.h"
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
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/composition/requestscopefactory.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace vellora::composition {

namespace {

// A timer service has nothing to do on this desktop.
class DesktopTimerService final : public ITimerService
{};

// The reasons given to Waiting for contracts that are listed but have no factory here. This one is
// for contracts that nothing calls.
const QString NoBehaviour = u"no behaviour on this desktop and no caller yet"_s;
// For the platform service and the updater, which the start-up handles without the container.
const QString StartUp = u"the start-up sequence and main window, its only caller"_s;
// For the picture converter, whose work is done along with the pickers.
const QString Pickers = u"the window-bound file and folder pickers of the main window"_s;

// A cloud drive: signed in through the in-window browser, its files kept through the storage.
template <typename Contract, typename Implementation>
Row Drive(Group group)
{
    // The drives share one constructor shape: storage, settings, sign-in and logger, in that
    // order. An implementation that needs anything else cannot use this template and has to have
    // its own row.
    return Service<Contract>(group, [](ServiceProvider& s) {
        return std::make_unique<Implementation>(
            s.GetRequiredService<IStorageService>(), s.GetRequiredService<IVelloraSettingsService>(),
            s.GetRequiredService<IWebAuthenticationService>(), LoggerOf(s));
    });
}

// A calendar reader: signed in through the in-window browser, its answers kept in the cache.
template <typename Contract, typename Implementation>
Row Calendar(Group group)
{
    // Differs from Drive in its first argument: the cache takes the place of the storage. The
    // implementations given here must accept exactly these four arguments.
    return Service<Contract>(group, [](ServiceProvider& s) {
        return std::make_unique<Implementation>(
            s.GetRequiredService<ICachingService>(), s.GetRequiredService<IVelloraSettingsService>(),
            s.GetRequiredService<IWebAuthenticationService>(), LoggerOf(s));
    });
}

// Called for both the user interface and the desktop group, so the contract appears twice in the
// finished table. Taking both rows from here keeps them identical; a change to one group alone
// would make the result depend on which row counts.
Row MessageBoxes(Group group)
{
    return Service<IMessageBoxService>(group, [](ServiceProvider& s) {
        // Message boxes are built on the content dialogs, so the dialog service must not ask for
        // IMessageBoxService while it is being built.
        return std::make_unique<MessageBoxService>(s.GetRequiredService<IContentDialogService>(),
                                                   s.GetRequiredService<IDispatcherService>());
    });
}

// Takes the dialogs that the features have added so far. The dialog factory's lambda copies the
// list, so the caller's vector may go away, but dialogs added later are not seen.
std::vector<Row> UserInterfaceRows(const std::vector<DialogControlFactory::Dialog>& dialogs)
{
    const Group g = Group::UserInterface;
    // The plain two-type rows are for classes that need nothing from the provider. The rows with a
    // lambda are for those whose constructor takes other services.
    return {
        Service<IPlatformSpecificService, DesktopPlatformService>(g),
        Service<IBase64ByteToImageSourceService, Base64ImageSourceService>(g),
        Service<IDispatcherService, DispatcherService>(g),
        Service<ITimerService, DesktopTimerService>(g),
        Service<IToastService>(g,
                               [](ServiceProvider& s) {
                                   // Gets the dispatcher, so toasts can be brought to the user
                                   // interface's thread.
                                   return std::make_unique<ToastService>(
                                       s.GetRequiredService<IDispatcherService>());
                               }),
        Service<IPicturePickerService>(g,
                                       [](ServiceProvider& s) {
                                           // The file picker comes from the desktop group. It is
                                           // resolved once, while the picture picker is built, and
                                           // passed by address.
                                           return std::make_unique<PicturePickerService>(
                                               &s.GetRequiredService<IFileOpenPickerService>());
                                       }),
        Service<INavigationService>(g,
                                    [](ServiceProvider& s) {
                                        // The page registry is not in the table built here; it
                                        // comes from PageRegistryRow. That row has to be
                                        // registered as well, or navigation cannot be resolved.
                                        return std::make_unique<NavigationService>(
                                            s.GetRequiredService<PageRegistry>(),
                                            s.GetRequiredService<Messenger>(),
                                            s.GetRequiredService<IApplicationInfoService>(), LoggerOf(s));
                                    }),
        Service<IDialogControlFactory>(
            g, [dialogs](ServiceProvider&) { return std::make_unique<DialogControlFactory>(dialogs); }),
        Service<IContentDialogService>(g,
                                       [](ServiceProvider& s) {
                                           // Reaches the dialogs through the control factory
                                           // above, so a template key that no feature has added is
                                           // unknown here too.
                                           return std::make_unique<DialogService>(
                                               s.GetRequiredService<IDialogControlFactory>(),
                                               s.GetRequiredService<Messenger>(), LoggerOf(s));
                                       }),
        MessageBoxes(g),
        Waiting(u"IFlyoutService"_s, u"FlyoutService"_s, g, NoBehaviour),
        Waiting(u"IShellService"_s, u"ShellService"_s, g, NoBehaviour),
        Waiting(u"ITileService"_s, u"TileService"_s, g, NoBehaviour),
    };
}

// What needs the launcher: mail, calls, maps, sharing and calendar files.
template <typename Contract, typename Implementation>
Row Launching(Group group)
{
    // For classes whose constructor takes the launcher and nothing else. The store and calendar
    // services need a second argument and are therefore written out below.
    return Service<Contract>(group, [](ServiceProvider& s) {
        return std::make_unique<Implementation>(s.GetRequiredService<ILauncherService>());
    });
}

// The services that touch the operating system, its files and its windows. Some contracts here
// just wait, so that the table still names them.
std::vector<Row> DesktopRows()
{
    const Group g = Group::Desktop;
    return {
        Waiting(u"IPlatformService"_s, u"PlatformService"_s, g, StartUp),
        Service<IApplicationInfoService, ApplicationInfoService>(g),
        Launching<IEmailService, LauncherEmailService>(g),
        Launching<ICallService, CallService>(g),
        Service<ICameraCaptureService>(g,
                                       [](ServiceProvider& s) {
                                           // The camera service is finished in two steps: it is
                                           // built without a dialog, and then told how to open
                                           // one.
                                           auto camera = std::make_unique<CameraCaptureService>();
                                           // The lambda below captures this pointer and not the
                                           // provider, so CameraRequests must live as long as the
                                           // camera service does.
                                           CameraRequests* requests = &s.GetRequiredService<CameraRequests>();
                                           // Nothing is captured yet; the request goes out when
                                           // the camera service calls this function.
                                           camera->SetCaptureDialog(
                                               [requests] { return requests->Capture(); });
                                           return camera;
                                       }),
        Waiting(u"IApiContractService"_s, u"ApiContractService"_s, g, NoBehaviour),
        Service<IStoreAppService>(g,
                                  [](ServiceProvider& s) {
                                      // The product id is a macro and must expand to a string
                                      // literal, since QStringLiteral builds the string at compile
                                      // time and does not accept a variable.
                                      return std::make_unique<DesktopStoreAppService>(
                                          s.GetRequiredService<ILauncherService>(),
                                          QStringLiteral(VELLORA_STORE_PRODUCT_ID));
                                  }),
        Service<ISettingsService, SettingsService>(g),
        Launching<IMapService, MapService>(g),
        Service<ICultureService, CultureService>(g),
        Service<ILauncherService, DesktopLauncherService>(g),
        Waiting(u"IPackageService"_s, u"PackageService"_s, g, NoBehaviour),
        Service<IEncryptionService, EncryptionService>(g),
        Waiting(u"ILocalizationService"_s, u"LocalizationService"_s, g, NoBehaviour),
        Service<IExcelService, ExcelService>(g),
        Service<IWebAuthenticationService>(g,
                                           [](ServiceProvider& s) {
                                               // The sign-in service gets its browser as a shared
                                               // broker. The broker passes its work on through
                                               // SignInRequests, so this row needs no window of its
                                               // own.
                                               return std::make_unique<WebAuthenticationService>(
                                                   std::make_shared<WebViewBroker>(
                                                       s.GetRequiredService<SignInRequests>()));
                                           }),
        Service<INetworkService, DesktopNetworkService>(g),
        Launching<IShareFileService, DesktopShareFileService>(g),
        Service<ICalendarService>(g,
                                  [](ServiceProvider& s) {
                                      // Needs a folder besides the launcher, because calendar
                                      // entries are handed over as files. The temporary path is
                                      // read once, when the service is built.
                                      return std::make_unique<CalendarService>(
                                          s.GetRequiredService<ILauncherService>(),
                                          KnownFolders::TemporaryPath());
                                  }),
        Service<IFileOpenPickerService>(
            g,
            [](ServiceProvider& s) {
                // This picker and the save picker state Lifetime::Scoped explicitly, while the
                // folder picker below keeps the default of the helper. All three go through the
                // same FileDialogRequests.
                return std::make_unique<FileOpenPickerService>(s.GetRequiredService<FileDialogRequests>());
            },
            Lifetime::Scoped),
        Service<IFileSavePickerService>(
            g,
            [](ServiceProvider& s) {
                // Kept like the open picker in source and lifetime, so that a change to one should
                // be made to both.
                return std::make_unique<FileSavePickerService>(s.GetRequiredService<FileDialogRequests>());
            },
            Lifetime::Scoped),
        Waiting(u"IAutoUpdater"_s, u"NoAutoUpdater"_s, g, StartUp),
        // The scaler has no interface of its own: its users hold the scaler itself.
        Row{u"IUiScaler"_s,
            TypeName<UiScaler>(),
            Lifetime::Singleton,
            g,
            {},
            [](ServiceProvider& p) {
                // This row is spelled out because its contract name is not a type. The scaler is
                // registered under its own class, which is how the options ask for it. The
                // lifetime stands twice: in the row as a description, and here where it takes
                // effect, so the two must agree.
                p.Add<UiScaler>(Lifetime::Singleton, [](ServiceProvider& s) {
                    return std::make_unique<UiScaler>(s.GetRequiredService<IVelloraSettingsService>());
                });
            }},
        Service<IFolderPickerService>(g,
                                      [](ServiceProvider& s) {
                                          // Takes the same dialog requests as the file pickers.
                                          return std::make_unique<FolderPickerService>(
                                              s.GetRequiredService<FileDialogRequests>());
                                      }),
        MessageBoxes(g),
        Service<IAssetsService, ResourceAssetsService>(g),
        Service<IStorageService, FileStorageService>(g),
        Waiting(u"ITopLevelWindowService"_s, u"TopLevelWindowService"_s, g,
                u"the main window, which hands its window to the services that need it"_s),
        Waiting(u"PictureFileConverter"_s, u"PictureFileConverter"_s, g, Pickers),
    };
}

// Builds the one store of the program. The environment hands it folders, version, messages and
// encryption as values, pointers and callbacks, so the store needs no access to the provider. None
// of the services resolved here may need the DataService while being built, or the two would wait
// for each other.
std::unique_ptr<DataService> MakeDataService(ServiceProvider& s)
{
    StoreEnvironment environment;
    environment.localFolder = KnownFolders::LocalPath();
    environment.temporaryFolder = KnownFolders::TemporaryPath();
    environment.applicationVersion = s.GetRequiredService<IApplicationInfoService>().GetApplicationVersion();
    // Resolved now and captured as a pointer: the callback runs later, so the message service has
    // to outlive the store.
    IMessageBoxService* messages = &s.GetRequiredService<IMessageBoxService>();
    // The two sides order their texts differently. The store passes the caption first, ShowAsync
    // wants the text first: a call with "Backup", "Done" becomes ShowAsync("Done", "Backup"). Both
    // are strings, so the compiler would not notice a mix-up.
    environment.showMessage = [messages](QString caption, QString text) {
        return messages->ShowAsync(std::move(text), std::move(caption));
    };
    IContentDialogService* dialogs = &s.GetRequiredService<IContentDialogService>();
    // The number the store passes is ignored: whichever dialog is on top gets closed.
    environment.closeDialog = [dialogs](int) { dialogs->CloseTopDialog(true); };
    // Encryption and pictures are passed by address and stay with the container.
    environment.encryption = &s.GetRequiredService<IEncryptionService>();
    environment.pictures = &s.GetRequiredService<IPicturePickerService>();
    // The environment is moved away here, so all its members must be set above this line.
    auto data = std::make_unique<DataService>(s.GetRequiredService<IVelloraSettingsService>(),
                                              std::move(environment));
    // Every applied change stamps the time of the last local change: the automatic sync uploads
    // only what changed since the last sync.
    data->SetSyncState(&s.GetRequiredService<ISyncState>());
    // The store leaves here with its sync state already set, so even its first change is stamped.
    return data;
}

// The path of the program's settings file as the teacher's file manager shows it.
QString SettingsFileOf(ServiceProvider& s)
{
    // On Windows this turns "C:/Data/settings.ini" into "C:\Data\settings.ini"; on systems that
    // use the forward slash the path stays as it is.
    return QDir::toNativeSeparators(s.GetRequiredService<ISettingsService>().FilePath());
}

// What reads the store alone.
template <typename Contract, typename Implementation>
Row OverStore(Group group)
{
    // Hands over the concrete DataService, not IDataService, so these classes can use members that
    // the interface lacks. They work on the same store object as the command service.
    return Service<Contract>(group, [](ServiceProvider& s) {
        return std::make_unique<Implementation>(s.GetRequiredService<DataService>());
    });
}

// The services that do not depend on a window toolkit by themselves: store, cloud, settings,
// backup and the helpers of the view models.
std::vector<Row> SharedRows()
{
    const Group g = Group::Shared;
    return {
        Service<LocalizedStrings, LocalizedStrings>(g),
        Drive<IMicrosoftLiveService, MicrosoftOneDriveService>(g),
        Drive<IGoogleDriveService, GoogleDriveServicev2>(g),
        Drive<IGoogleDriveServicev3, GoogleDriveServicev3>(g),
        Service<ICSVParserService, CSVParserService>(g),
        Service<IOneNoteService>(g,
                                 [](ServiceProvider& s) {
                                     // Close to the calendar readers, but with the launcher as an
                                     // additional argument, so the Calendar template does not fit.
                                     return std::make_unique<OneNoteService>(
                                         s.GetRequiredService<ICachingService>(),
                                         s.GetRequiredService<ILauncherService>(),
                                         s.GetRequiredService<IVelloraSettingsService>(),
                                         s.GetRequiredService<IWebAuthenticationService>(), LoggerOf(s));
                                 }),
        Calendar<IOutlookService, OutlookService>(g),
        Calendar<IGoogleCalendarServicev2, GoogleCalendarServicev2>(g),
        Calendar<IGoogleCalendarServicev3, GoogleCalendarServicev3>(g),
        Service<IVelloraSettingsService>(
            g,
            [](ServiceProvider& s) {
                // The protector is added to the container while the settings are being built, and
                // must be there before the next statement asks for it. Code that wants the
                // SecretProtector has to resolve the settings first, as nothing else in this table
                // registers it.
                s.Add<SecretProtector>(Lifetime::Singleton, [](ServiceProvider&) {
                    return std::make_unique<SecretProtector>(KnownFolders::LocalPath());
                });
                // The raw settings file is wrapped here: ISettingsService stores the values, and
                // the protector is there for the secrets among them.
                return std::make_unique<VelloraSettingsService>(s.GetRequiredService<ISettingsService>(),
                                                                s.GetRequiredService<SecretProtector>());
            }),
        // One store serves the command service's writes and each group of the view models' reads.
        Registration<IDataService, DataService>(
            g, Lifetime::Singleton,
            [](ServiceProvider& p) {
                // The concrete class is the only one that gets a factory.
                p.Add<DataService>(Lifetime::Singleton, &MakeDataService);
                // The interfaces are forwarded to that one instance. Adding one of them with its
                // own factory would create a second store, and its readers would miss what the
                // commands write. A new store interface needs a further line here.
                p.AddForward<IDataService, DataService>(Lifetime::Singleton);
                p.AddForward<IStudentStore, DataService>(Lifetime::Singleton);
                p.AddForward<ICourseStore, DataService>(Lifetime::Singleton);
                p.AddForward<IAppointmentStore, DataService>(Lifetime::Singleton);
                p.AddForward<IGradingStore, DataService>(Lifetime::Singleton);
                p.AddForward<IAttendanceStore, DataService>(Lifetime::Singleton);
                p.AddForward<IChecklistStore, DataService>(Lifetime::Singleton);
                p.AddForward<IStoreVersion, DataService>(Lifetime::Singleton);
            }),
        Service<ICommandService>(g,
                                 [](ServiceProvider& s) {
                                     // Asks for IDataService and gets the same object that the
                                     // view models read from, so a written change is visible to
                                     // their next read.
                                     return std::make_unique<CommandService>(
                                         s.GetRequiredService<IDataService>(),
                                         s.GetRequiredService<IEventCreatorService>());
                                 }),
        Waiting(u"IQueryService"_s, u"QueryService"_s, g, NoBehaviour),
        OverStore<IGradingDataService, GradingDataService>(g),
        Service<IGradeCalculationService>(g,
                                          [](ServiceProvider& s) {
                                              // Needs the settings and no store: grades to
                                              // calculate are handed to it.
                                              return std::make_unique<GradeCalculationService>(
                                                  s.GetRequiredService<IVelloraSettingsService>());
                                          }),
        Service<ICourseDataService>(g,
                                    [](ServiceProvider& s) {
                                        // The text lookup is passed as a function that calls a
                                        // static member, so the course service needs no
                                        // LocalizedStrings object from the container.
                                        return std::make_unique<CourseDataService>(
                                            s.GetRequiredService<DataService>(),
                                            [](const QString& key) { return LocalizedStrings::Lookup(key); });
                                    }),
        Service<ICourseMembershipDataService>(g,
                                              [](ServiceProvider& s) {
                                                  // Builds on the course service, so the dependency
                                                  // runs from memberships to courses and must not be
                                                  // turned round as well.
                                                  return std::make_unique<CourseMembershipDataService>(
                                                      s.GetRequiredService<DataService>(),
                                                      s.GetRequiredService<ICourseDataService>());
                                              }),
        OverStore<IAttendancesDataService, AttendancesDataService>(g),
        OverStore<IScheduleDataService, ScheduleDataService>(g),
        Service<ICachingService>(
            g,
            [](ServiceProvider&) { return std::make_unique<FileCachingService>(KnownFolders::CachePath()); }),
        Service<IHtmlParserService, HtmlParserService>(g),
        Service<IHttpClientService>(g,
                                    [](ServiceProvider& s) {
                                        // Storage and settings are resolved when the client is
                                        // first built, not at each request.
                                        return std::make_unique<HttpClientService>(
                                            s.GetRequiredService<IStorageService>(),
                                            s.GetRequiredService<IVelloraSettingsService>());
                                    }),
        Service<IWebDavService>(g,
                                [](ServiceProvider& s) {
                                    // Unlike the drives it gets neither settings nor the sign-in
                                    // browser, so the Drive template cannot serve it.
                                    return std::make_unique<WebDavService>(
                                        s.GetRequiredService<IStorageService>(), LoggerOf(s));
                                }),
        Service<TokenHelper>(g,
                             [](ServiceProvider& s) {
                                 // Has no separate contract and is registered under its own class,
                                 // which is how the login service below asks for it.
                                 return std::make_unique<TokenHelper>(
                                     s.GetRequiredService<IVelloraSettingsService>(), LoggerOf(s));
                             }),
        Service<IStudentImageService>(g,
                                      [](ServiceProvider& s) {
                                          // Brings the two sources of a picture, camera and file,
                                          // together with the conversion into an image that can be
                                          // shown.
                                          return std::make_unique<StudentImageService>(
                                              s.GetRequiredService<ICameraCaptureService>(),
                                              s.GetRequiredService<IPicturePickerService>(),
                                              s.GetRequiredService<IBase64ByteToImageSourceService>());
                                      }),
        Service<IEventCreatorService, EventCreatorService>(g),
        AutoSyncRow(g),
        Service<ApplicationStateService, ApplicationStateService>(g),
        Service<LegacyViewModelsHelper>(g,
                                        [](ServiceProvider& s) {
                                            // Gets the grading services at once. Those hold the
                                            // request scope factory, so resolving this helper
                                            // builds that factory too.
                                            return std::make_unique<LegacyViewModelsHelper>(
                                                GradingServicesOf(s));
                                        }),
        Service<IRequestScopeFactory>(
            g,
            [](ServiceProvider& s) {
                // The members set here are resolved at once. StudentServicesOf gets an explicit
                // null as its second argument, while the calls in the lesson feature leave that
                // argument out.
                RequestScopeServices services{
                    StoreReadsOf(s), s.GetRequiredService<IVelloraSettingsService>(), CourseServicesOf(s),
                    ContactServicesOf(s), StudentServicesOf(s, nullptr)};
                // The sync service needs the open database: asked for
                // at the first online backup shown.
                services.studentsInCourse = StudentInCourseServicesOf(s);
                // The grading services hold this factory: asked for at the first new category.
                services.grading = [&s] { return GradingServicesOf(s); };
                // The sync service is resolved inside the lambda, at each call, so preparing this
                // member does not create it. Resolving it out here would ask for it as soon as the
                // factory is built.
                services.cloudFiles = [&s] {
                    return CloudFileServices{s.GetRequiredService<ISyncService>(),
                                             s.GetRequiredService<IContentDialogService>(),
                                             s.GetRequiredService<Messenger>()};
                };
                // The callbacks go along in the move. They keep a reference to the provider, which
                // must outlive the factory.
                return std::make_unique<RequestScopeFactory>(std::move(services));
            }),
        Service<IModelFactory, ModelFactory>(g),
        Service<ISyncState>(g,
                            [](ServiceProvider& s) {
                                // The store asks for this service while it is being built, so
                                // SyncState must not take the DataService as an argument: that
                                // would close a circle.
                                return std::make_unique<SyncState>(
                                    s.GetRequiredService<INavigationService>(),
                                    s.GetRequiredService<IMessageBoxService>(),
                                    s.GetRequiredService<IVelloraSettingsService>());
                            }),
        Registration<IBackupService, BackupService>(
            g, Lifetime::Singleton,
            [](ServiceProvider& p) {
                // Only the backups read and write the sync folders' table files.
                p.Add<ISyncFolderService>(Lifetime::Singleton, [](ServiceProvider& s) {
                    // Registered within the backup row and so without a row of its own in the
                    // table.
                    return std::make_unique<SyncFolderService>(s.GetRequiredService<DataService>(),
                                                               s.GetRequiredService<IMessageBoxService>());
                });
                // Nine helpers are passed as pointers, and all are resolved when the backup
                // service is built. The dependency runs one way: backups know the store and its
                // sync state, but MakeDataService asks for neither the backups nor the sync
                // folders.
                p.Add<IBackupService>(Lifetime::Singleton, [](ServiceProvider& s) {
                    SyncFileServices services;
                    services.syncFolders = &s.GetRequiredService<ISyncFolderService>();
                    services.syncState = &s.GetRequiredService<ISyncState>();
                    services.storage = &s.GetRequiredService<IStorageService>();
                    services.applicationInfo = &s.GetRequiredService<IApplicationInfoService>();
                    services.messageBox = &s.GetRequiredService<IMessageBoxService>();
                    services.toast = &s.GetRequiredService<IToastService>();
                    services.dialogs = &s.GetRequiredService<ISyncDialogs>();
                    services.openPicker = &s.GetRequiredService<IFileOpenPickerService>();
                    services.savePicker = &s.GetRequiredService<IFileSavePickerService>();
                    services.email = &s.GetRequiredService<IEmailService>();
                    services.share = &s.GetRequiredService<IShareFileService>();
                    // Unlike the store's environment, the backup environment is passed with its
                    // default values.
                    return std::make_unique<BackupService>(
                        s.GetRequiredService<DataService>(), s.GetRequiredService<IVelloraSettingsService>(),
                        s.GetRequiredService<IEncryptionService>(), BackupEnvironment{}, services);
                });
            }),
        SyncServiceRow(g),
        Service<IOauthLoginService>(g,
                                    [](ServiceProvider& s) {
                                        // The path of the settings file is worked out once, while
                                        // the service is built, and passed as text. The token
                                        // helper is the shared one from the row above.
                                        return std::make_unique<OAuthLoginService>(OAuthLoginServices{
                                            s.GetRequiredService<IVelloraSettingsService>(),
                                            s.GetRequiredService<ISyncState>(),
                                            s.GetRequiredService<TokenHelper>(),
                                            s.GetRequiredService<IMessageBoxService>(),
                                            s.GetRequiredService<IWebAuthenticationService>(),
                                            LoggerOf(s),
                                            SettingsFileOf(s),
                                        });
                                    }),
        Service<IDemoDataService, DemoDataService>(g),
    };
}

} // namespace

// Gives out a plain pointer that owns nothing. The handle from GetService ends with this
// statement, so the container has to keep the logger alive for the services that hold the pointer.
ILogger* LoggerOf(ServiceProvider& s)
{
    return s.GetService<ILogger>().get();
}

// Must be called after the features have been composed, since it takes their dialogs at this
// moment. The result keeps the order user interface, desktop, shared.
std::vector<Row> ServiceRows(const Feature& features)
{
    std::vector<Row> rows = UserInterfaceRows(features.Dialogs());
    // The loop takes each group by value on purpose: the elements of a braced list are const, so
    // moving rows out of a reference to them would quietly copy. With the copy, the rows can
    // really be moved.
    for (std::vector<Row> group : {DesktopRows(), SharedRows()}) {
        // This is the range form of std::move, which appends the rows one by one. It does not look
        // for duplicates, so both message box rows stay in the table.
        std::move(group.begin(), group.end(), std::back_inserter(rows));
    }
    return rows;
}

} // namespace vellora::composition
