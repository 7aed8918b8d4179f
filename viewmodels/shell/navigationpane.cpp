/*
 * Keeps the open state in memory and the pinned state in the settings, and turns page keys into
 * navigation commands. Opening goes through SetIsOpen, pinning through the settings service and a
 * message to other parts of the shell. After a navigation, FollowNavigation closes the pane only
 * if it is open and not pinned.
 */
#include "viewmodels/shell/navigationpane.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"

#include "contracts/iapplicationinfoservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"

namespace vellora {

NavigationPane::NavigationPane(INavigationService& navigationService,
                               IVelloraSettingsService& settingsService,
                               IApplicationInfoService& applicationInfoService, Messenger& messenger,
                               QObject* parent)
    : QObject(parent)
    , m_navigationService(navigationService)
    , m_settingsService(settingsService)
    , m_applicationInfoService(applicationInfoService)
    , m_messenger(messenger)
{
    // A page the program does not have yet leaves its button disabled rather than failing.
    const auto navigateTo = [this](const QString& key) {
        // The key is captured by value because both functions run long after the constructor's
        // argument is gone.
        return new Command([this, key]() { return m_navigationService.NavigateTo(key); },
                           [this, key] { return m_navigationService.HasPage(key); }, this);
    };
    m_showHome = navigateTo(QStringLiteral("Views.HomeView"));
    m_showSchedule = navigateTo(QStringLiteral("Views.ScheduleView"));
    m_showStudents = navigateTo(QStringLiteral("Views.NewStudentsPage"));
    m_showNewCourses = navigateTo(QStringLiteral("Views.NewCoursesPage"));
    // The course a menu passes along is not needed: the checklists page shows every course.
    m_showChecklists = navigateTo(QStringLiteral("Views.ChecklistsView"));
    m_showPreferences = navigateTo(QStringLiteral("Views.SettingsView"));
    m_showPane = new Command(
        [this]() {
            // Sent before the pane opens, so that the text boxes have been told to give up the
            // keyboard by the time the overlay appears. This command only opens the pane; it does
            // not toggle it.
            m_messenger.Send(DeactivateNativeTextBoxesMessage{});
            SetIsOpen(true);
        },
        {}, this);
}

void NavigationPane::SetIsOpen(bool open)
{
    AssignAndNotify(m_isOpen, open, this, &NavigationPane::isOpenChanged);
}

bool NavigationPane::IsPinned() const
{
    return m_settingsService.IsNavigationPanePinned();
}

void NavigationPane::SetIsPinned(bool pinned)
{
    if (pinned == IsPinned()) {
        return;
    }
    // The setting is written before the signal because IsPinned and ShowHideOverlayButton read it
    // back; listeners would otherwise still get the old value.
    m_settingsService.SetIsNavigationPanePinned(pinned);
    Q_EMIT isPinnedChanged();
    m_messenger.Send(PinStateChangedMessage{});
}

QString NavigationPane::ApplicationTitle() const
{
    // Removes each occurrence of the word, matching upper and lower case exactly.
    return m_applicationInfoService.GetAppName().remove(QStringLiteral("Beta"));
}

void NavigationPane::FollowNavigation()
{
    if (!IsPinned() && m_isOpen) {
        SetIsOpen(false);
    }
    // The overlay button is read again with the navigation bar's buttons.
    Q_EMIT isPinnedChanged();
}

} // namespace vellora
