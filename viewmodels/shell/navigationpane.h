#pragma once

#include <QObject>
#include <QString>

namespace vellora {

class Command;
class IApplicationInfoService;
class INavigationService;
class IVelloraSettingsService;
class Messenger;

// The navigation pane: whether it is open and pinned, the program's title above it, and its page
// buttons, each enabled only where the program has the page.
class NavigationPane : public QObject
{
    Q_OBJECT

public:
    NavigationPane(INavigationService& navigationService, IVelloraSettingsService& settingsService,
                   IApplicationInfoService& applicationInfoService, Messenger& messenger,
                   QObject* parent = nullptr);

    bool IsOpen() const { return m_isOpen; }
    void SetIsOpen(bool open);
    bool IsPinned() const;
    // Stores the setting and tells the main view; the same value does nothing.
    void SetIsPinned(bool pinned);
    // The button that opens a floating pane.
    bool ShowHideOverlayButton() const { return !IsPinned(); }
    // The program's name without the word "Beta".
    QString ApplicationTitle() const;

    Command* ShowHomeCommand() const { return m_showHome; }
    Command* ShowScheduleCommand() const { return m_showSchedule; }
    Command* ShowStudentsCommand() const { return m_showStudents; }
    Command* ShowNewCoursesCommand() const { return m_showNewCourses; }
    Command* ShowChecklistsCommand() const { return m_showChecklists; }
    Command* ShowPreferencesCommand() const { return m_showPreferences; }
    Command* ShowPaneCommand() const { return m_showPane; }

    // On the GUI thread after a page opened or closed: a floating pane closes, a pinned one stays.
    void FollowNavigation();

Q_SIGNALS:
    void isOpenChanged();
    void isPinnedChanged();

private:
    INavigationService& m_navigationService;
    IVelloraSettingsService& m_settingsService;
    IApplicationInfoService& m_applicationInfoService;
    Messenger& m_messenger;
    bool m_isOpen = false;

    Command* m_showHome = nullptr;
    Command* m_showSchedule = nullptr;
    Command* m_showStudents = nullptr;
    Command* m_showNewCourses = nullptr;
    Command* m_showChecklists = nullptr;
    Command* m_showPreferences = nullptr;
    Command* m_showPane = nullptr;
};

} // namespace vellora
