/*
 * Binds the parts of the home screen to the events that make them stale. Construction connects
 * each part's signals to this object's own, then listens for navigation, registers for messages,
 * and builds the course tiles. From then on a message, a page change or a finished sync arrives
 * here and is turned into a rebuild or refresh of the parts concerned, whose signals travel back
 * out to the bound properties. Work set off by navigation or a sync is posted through the
 * dispatcher and guarded against this object being gone by then. The agenda and the sync settings
 * come in after construction, so the code that uses them copes with their absence.
 */
#include "viewmodels/shell/mainviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/shell/startupnotices.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/idispatcherservice.h"
#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "contracts/itoastservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"

namespace vellora {

// Members are initialised in the order of their declaration, so m_services and the failure
// reporter exist before the first part is made. m_courses must stay declared before m_add, which
// is handed a reference to it. Each dialog factory is moved to one part, so `dialogs` holds
// nothing usable afterwards.
MainViewModel::MainViewModel(MainViewModelServices services, MainViewModelDialogs dialogs, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_bar(services.navigationService, services.dispatcherService, services.messenger)
    , m_pane(services.navigationService, services.settingsService, services.applicationInfoService,
             services.messenger)
    , m_syncLine(services.settingsService, services.syncState, services.dispatcherService,
                 services.autoSyncService)
    , m_courses(*services.dataService.courses, services.settingsService)
    , m_students(HomeStudentsServices{services.dataService, services.commandService,
                                      services.contentDialogService, services.fileOpenPickerService,
                                      services.studentServices, services.logger},
                 std::move(dialogs.importStudents))
    , m_add(services.contentDialogService, services.messenger, m_courses,
            AddCommands::Dialogs{std::move(dialogs.addCourse), std::move(dialogs.addGrade),
                                 std::move(dialogs.addAttendance), std::move(dialogs.addStudent)})
    , m_paneDialogs(services.contentDialogService, services.applicationInfoService, services.settingsService,
                    std::move(dialogs.feedback), std::move(dialogs.updateHistory))
{
    ForwardChanges();
    // Each page opened or closed: a floating pane closes, and the bar shows the page in front.
    m_services.navigationService.OnNavigation(this, [this](const NavigationEventArgs&) {
        // The posted call can run after this object is destroyed, so it carries a QPointer, which
        // then reads null, instead of a bare `this`.
        QPointer<MainViewModel> self(this);
        m_services.dispatcherService.BeginInvoke([self] {
            if (self) {
                self->m_pane.FollowNavigation();
                self->m_bar.FollowNavigation();
            }
        });
    });
    RegisterMessages();
    m_courses.Build();
}

MainViewModel::~MainViewModel()
{
    // The message handlers capture a bare `this`. They are removed here, in the destructor's body,
    // while the parts they call still exist; members are destroyed only after it.
    m_services.messenger.UnregisterAll(this);
}

void MainViewModel::ForwardChanges()
{
    // One signal serves a group of properties: title, subtitle, initials, colour, the navigation
    // flags and the menu are all read again on this one. The picture has its own signal, so a new
    // picture alone does not make those be read again.
    connect(&m_bar, &NavigationBar::changed, this, &MainViewModel::navigationBarChanged);
    connect(&m_bar, &NavigationBar::imageChanged, this, &MainViewModel::navigationBarImageChanged);
    connect(&m_pane, &NavigationPane::isOpenChanged, this, &MainViewModel::isPaneOpenChanged);
    connect(&m_pane, &NavigationPane::isPinnedChanged, this, &MainViewModel::isNavigationPanePinnedChanged);
    connect(&m_syncLine, &SyncStatusLine::changed, this, &MainViewModel::syncStatusChanged);
    connect(&m_courses, &HomeCourses::changed, this, &MainViewModel::coursesChanged);
    connect(&m_courses, &HomeCourses::showHiddenCoursesChanged, this,
            &MainViewModel::showHiddenCoursesChanged);
    connect(&m_students, &HomeStudents::hasStudentsChanged, this, &MainViewModel::hasStudentsChanged);
    connect(&m_students, &HomeStudents::queryTextChanged, this, &MainViewModel::studentQueryTextChanged);
    connect(&m_students, &HomeStudents::filterForActiveCoursesChanged, this,
            &MainViewModel::studentQueryFilterForActiveCoursesChanged);
    connect(&m_students, &HomeStudents::showFilterOptionsChanged, this,
            &MainViewModel::showStudentsFilterOptionsChanged);
    // Notifies two properties, the count and the delete message, whose text contains the count.
    connect(&m_students, &HomeStudents::selectedCountChanged, this,
            &MainViewModel::selectedStudentsCountChanged);
    connect(&m_add, &AddCommands::isGradingChanged, this, &MainViewModel::isGradingChanged);
    connect(&m_add, &AddCommands::isAddingAttendanceChanged, this, &MainViewModel::isAddingAttendanceChanged);
}

void MainViewModel::RegisterMessages()
{
    Messenger& messenger = m_services.messenger;
    messenger.Register<CourseAddedMessage>(this,
                                           [this](const CourseAddedMessage& m) { m_courses.Add(m.Course); });
    // The message is a plain Course, which does not say what happened to it. The token is what
    // limits this handler to deletions, so sender and receiver must use the same one.
    messenger.Register<Course>(
        this,
        [this](const Course& course) {
            m_courses.Remove(course);
            m_students.Reload(true);
        },
        CourseDeletedToken);
    messenger.Register<ResetCourseMessage>(this, [this](const ResetCourseMessage&) {
        m_courses.Build();
        // A renamed or recoloured course shows so in the bar of its page.
        m_bar.UpdateTitles();
    });
    messenger.Register<TermsChangedMessage>(this, [this](const TermsChangedMessage&) { m_courses.Build(); });
    messenger.Register<NavigationBarChangedMessage>(
        this, [this](const NavigationBarChangedMessage&) { m_bar.UpdateTitles(); });
    messenger.Register<ShowHideCourseMessage>(
        this, [this](const ShowHideCourseMessage& m) { m_courses.ShowOrHide(m.Course); });
    // The home page's student list is the only one that shows every student: it follows each change
    // at once, so a student added in a dialog is listed without a restart.
    messenger.Register<StudentChangedMessage>(this, [this](const StudentChangedMessage&) {
        // The argument forces the rebuild; with false a list that was built before would be kept
        // as it is.
        m_students.Reload(true);
        m_bar.UpdateTitles();
    });
    // An import's students come at once, maybe thousands: the list is put in order on a worker.
    messenger.Register<StudentsAddedMessage>(this, [this](const StudentsAddedMessage&) {
        m_students.ReloadInBackground();
        m_bar.UpdateTitles();
    });
    messenger.Register<ReloadStudentMasterDetailMessage>(
        this, [this](const ReloadStudentMasterDetailMessage&) { m_students.Reload(true); });
    // Placed in the name order of the moment: a changed order is a new list.
    messenger.Register<StudentNameSortingChangedMessage>(
        this, [this](const StudentNameSortingChangedMessage&) { m_students.Reload(true); });

    // A sync ends on background work: the lists are read again on the GUI thread.
    connect(
        &m_services.syncState, &SyncState::SyncFinished, this,
        [this] {
            // Through the direct connection this body runs in the thread that emitted
            // SyncFinished, so it touches no list itself and only posts the work.
            QPointer<MainViewModel> self(this);
            m_services.dispatcherService.BeginInvoke([self] {
                if (self) {
                    self->m_courses.Build();
                    self->m_students.Reload(true);
                }
            });
        },
        Qt::DirectConnection);
}

QString MainViewModel::Title() const
{
    return Resources::Home();
}

QCoro::Task<void> MainViewModel::Init(QVariant)
{
    // Every visit reads the agenda anew (an appointment stored past the program's messages shows)
    // and builds the student list if it was never built; the view, new or kept from an earlier
    // visit, only goes back to its start.
    if (m_agenda) {
        // Null until SetAgenda is called, and null again once the agenda is destroyed, as the
        // member is a QPointer.
        m_agenda->load();
    }
    // Nothing is awaited here, so `opened` can be emitted while the student list is still being
    // built.
    m_students.Reload(false);
    Q_EMIT opened();
    co_return;
}

// Unlike Init, this waits for both reads, the agenda first and then the students, and rebuilds the
// student list even if it exists.
QCoro::Task<void> MainViewModel::Reinit()
{
    QPointer<MainViewModel> self(this);
    if (m_agenda) {
        QCoro::Task<void> loading = m_agenda->LoadAgenda();
        co_await std::move(loading);
    }
    // This object may have been destroyed while the agenda loaded. The guard lives in the
    // coroutine's own frame, so it can still be read then, whereas m_students could not.
    if (self) {
        co_await m_students.Load(true);
    }
}

void MainViewModel::SetShowHiddenCoursesValue(const QVariant& show)
{
    // Keeps "no value" apart from "false": a null variant becomes nullopt, while a variant holding
    // false becomes an optional that holds false.
    SetShowHiddenCourses(show.isNull() ? std::nullopt : std::optional<bool>(show.toBool()));
}

void MainViewModel::SetAgenda(AgendaViewModel* agenda)
{
    AssignAndNotify(m_agenda, agenda, this, &MainViewModel::agendaChanged);
}

// The result is kept, so later reads return the same object. Without a factory the answer is null,
// and since null is not remembered as a result, a factory set later is still used at the next
// read. The property is CONSTANT, so no signal tells a binding that has already read null.
ShellSyncSettingsViewModel* MainViewModel::ShellSyncSettings()
{
    if (m_shellSyncSettings == nullptr && m_makeShellSyncSettings) {
        m_shellSyncSettings = m_makeShellSyncSettings();
    }
    return m_shellSyncSettings;
}

QCoro::Task<void> MainViewModel::CheckForStartupNotifications()
{
    const IVelloraSettingsService& settings = m_services.settingsService;
    // The services outlive this view model, which the program's close frees first.
    const QPointer<MainViewModel> self(this);
    // A local of the coroutine, so it lives until the checks are done. The name callback goes
    // through the settings reference and the last callback through the guard; neither touches a
    // member of this object after a suspension.
    StartupNotices notices(
        m_services.dataService, m_services.settingsService, m_services.cachingService,
        m_services.toastService,
        [&settings](const Student& student) {
            return StudentViewModelHelper::GetDisplayName(student, settings);
        },
        m_services.logger, [self] { return !self.isNull(); });
    co_await notices.CheckForStartupNotifications();
}

// Keeps a reference to the view model's own m_services, not to the constructor's parameter, so
// that member must be declared before the reporter.
MainViewModel::FailureReporter::FailureReporter(const MainViewModelServices& services)
    : m_services(services)
{
    SetCommandFailureReporter(this);
}

MainViewModel::FailureReporter::~FailureReporter()
{
    // Clears the global reporter only if it is still this one. If a second view model registers
    // its reporter before the first is destroyed, the first leaves the second's in place.
    if (CommandFailureReporter() == this) {
        SetCommandFailureReporter(nullptr);
    }
}

void MainViewModel::FailureReporter::CommandFailed(const QString& message)
{
    // The logger is optional, the toast is not: without a logger the message is still shown.
    if (m_services.logger != nullptr) {
        m_services.logger->Error(u"A command failed: {Message}", message);
    }
    m_services.toastService.Show(message, ToastDuration::Long);
}

} // namespace vellora
