#pragma once

#include "viewmodels/common/command.h"

#include "viewmodels/schedule/agendamenuitemscreator.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include "contracts/navigationeventargs.h"
#include "contracts/scheduleaggregates.h"

#include "common/datetime.h"
#include "common/runonworker.h"

#include <QDateTime>

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AcceptCancelDaysViewModel;
class AddAppointmentViewModel;
class AddLessonViewModel;
class IDispatcherService;
class IScheduleEntrySource;
class IVelloraSettingsService;

// One offered calendar mode of the schedule page.
class CalendarModeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int mode MEMBER m_mode CONSTANT)
    Q_PROPERTY(QString displayTitle MEMBER m_displayTitle CONSTANT)
    Q_PROPERTY(QString shortDisplayTitle MEMBER m_shortDisplayTitle CONSTANT)
    Q_PROPERTY(int days MEMBER m_days CONSTANT)
public:
    CalendarModeViewModel(int mode, QString title, QString shortTitle, int days, QObject* parent)
        : QObject(parent)
        , m_mode(mode)
        , m_displayTitle(std::move(title))
        , m_shortDisplayTitle(std::move(shortTitle))
        , m_days(days)
    {}
    int Mode() const { return m_mode; }

private:
    int m_mode;
    QString m_displayTitle;
    QString m_shortDisplayTitle;
    int m_days;
};

// One day of the agenda with its occurrences (all-day first, then by start).
struct AgendaDay
{
    DateTime Day;
    QString Header;
    QList<AppointmentViewModel*> Appointments;
};

struct ScheduleServices
{
    AppointmentServices appointments;
    IVelloraSettingsService& settings;
    IDispatcherService& dispatcher;
    // Entries shown beside the stored ones (a cloud calendar); may be null.
    IScheduleEntrySource* outsideEntries = nullptr;
    // Make the schedule's dialogs' view models, each of its own type, ready to show.
    using AddLessonFactory =
        std::function<std::unique_ptr<AddLessonViewModel>(std::optional<Course> course, DateTime date)>;
    using AddAppointmentFactory = std::function<std::unique_ptr<AddAppointmentViewModel>(DateTime date)>;
    using AcceptCancelDaysFactory =
        std::function<std::unique_ptr<AcceptCancelDaysViewModel>(DateTime day, bool cancel)>;
    AddLessonFactory addLesson;
    AddAppointmentFactory addAppointment;
    AcceptCancelDaysFactory acceptCancelDays;
    // The program's options, shown by the schedule's options dialog; may be null.
    QObject* options = nullptr;
};

// The schedule page: the shown date and calendar mode, paging and zoom, the entries of the shown
// days (stored ones first, then those of an outside calendar), the agenda of the next 30 days and
// the page's commands. Lives for the program's run.
class ScheduleViewModel : public QObject, public INavigationViewModel
{
    Q_OBJECT
    // Local midnight of the shown date, for the header's date picker.
    Q_PROPERTY(QDateTime currentDate READ CurrentQDate WRITE SetCurrentQDate NOTIFY currentDateChanged)
    Q_PROPERTY(QString calendarWeekText READ CalendarWeekText NOTIFY currentDateChanged)
    Q_PROPERTY(QString currentDateText READ CurrentDateText NOTIFY currentDateChanged)
    Q_PROPERTY(QVariantList calendarModes READ CalendarModeObjects CONSTANT)
    Q_PROPERTY(QObject* selectedCalendarMode READ SelectedCalendarModeObject WRITE
                   SetSelectedCalendarModeObject NOTIFY selectedCalendarModeChanged)
    // The place of the selected mode in calendarModes; -1 for a stored mode that is not offered.
    Q_PROPERTY(int selectedCalendarModeIndex READ SelectedCalendarModeIndex WRITE SetSelectedCalendarModeIndex
                   NOTIFY selectedCalendarModeChanged)
    Q_PROPERTY(int calendarMode READ CalendarMode NOTIFY selectedCalendarModeChanged)
    Q_PROPERTY(double zoomFactor READ ZoomFactor WRITE SetZoomFactor NOTIFY zoomFactorChanged)
    Q_PROPERTY(QString loadError READ LoadError NOTIFY loadErrorChanged)
    Q_PROPERTY(bool hasAgenda READ HasAgenda NOTIFY agendaChanged)
    Q_PROPERTY(vellora::Command* showTodayCommand READ ShowTodayCommand CONSTANT)
    Q_PROPERTY(vellora::Command* nextPageCommand READ NextPageCommand CONSTANT)
    Q_PROPERTY(vellora::Command* previousPageCommand READ PreviousPageCommand CONSTANT)
    Q_PROPERTY(vellora::Command* increaseZoomScaleCommand READ IncreaseZoomScaleCommand CONSTANT)
    Q_PROPERTY(vellora::Command* decreaseZoomScaleCommand READ DecreaseZoomScaleCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addLessonCommand READ AddLessonCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addAppointmentCommand READ AddAppointmentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* cancelDaysCommand READ CancelDaysCommand CONSTANT)
    Q_PROPERTY(vellora::Command* acceptDaysCommand READ AcceptDaysCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showCalendarOptionsCommand READ ShowCalendarOptionsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* extendAppointmentRuleCommand READ ExtendAppointmentRuleCommand CONSTANT)

public:
    ScheduleViewModel(ScheduleServices services, QObject* parent = nullptr);
    ~ScheduleViewModel() override;

    // The navigation bar: the page's name in the shell's colour, with previous and next, which
    // page the shown days while the schedule is the current page.
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }
    bool CanNavigateLateral() const override { return true; }

    DateTime CurrentDate() const { return m_currentDate; }
    void SetCurrentDate(const DateTime& date);
    QString CalendarWeekText() const;
    // The shown date in the long form of the current language.
    QString CurrentDateText() const;
    const QList<CalendarModeViewModel*>& CalendarModes() const { return m_modes; }
    CalendarModeViewModel* SelectedCalendarMode() const { return m_selectedMode; }
    void SetSelectedCalendarMode(CalendarModeViewModel* mode);
    int SelectedCalendarModeIndex() const { return static_cast<int>(m_modes.indexOf(m_selectedMode)); }
    void SetSelectedCalendarModeIndex(int index) { SetSelectedCalendarMode(m_modes.value(index)); }
    // The stored mode; 3 (month) and 4 (one day column) are kept and paged, though not offered.
    int CalendarMode() const;
    float ZoomFactor() const { return m_zoom; }
    void SetZoomFactor(double zoom);
    // The days the page shows for the current date and mode.
    QList<DateTime> VisibleDays() const;

    // Reads the entries of the days (stored ones on a worker thread, then outside ones); a failure
    // of the outside source keeps the stored entries and names the failure in LoadError.
    QCoro::Task<void> LoadSchedule(QList<DateTime> days);
    const QList<CourseAppointmentAppointmentRuleAggregate>& VisibleAppointments() const { return m_visible; }
    QString LoadError() const { return m_loadError; }

    void UpdateSchedule();
    QCoro::Task<void> LoadAgendaDays();
    const QList<AgendaDay>& AgendaDays() const { return m_agenda; }
    bool HasAgenda() const { return m_hasAgenda; }
    QCoro::Task<void> CheckForHolidays();
    DateTime GetInitialDateForDialog() const;
    // A sign-in redirect handed to the program while the schedule's calendar sign-in waits.
    QCoro::Task<void> ContinueBrowserLogin(QString redirect);
    // The cloud calendar behind the outside entries, when it is one (the connect dialog's content).
    Q_INVOKABLE QObject* cloudCalendars() const;
    // The menus of the page.
    QList<MenuItemViewModel*> AddMenuItems(QObject* owner);
    QList<MenuItemViewModel*> MenuItems(QObject* owner);
    Q_INVOKABLE QVariantList addMenu();
    Q_INVOKABLE QVariantList pageMenu();

    Command* ShowTodayCommand();
    Command* NextPageCommand();
    Command* PreviousPageCommand();
    Command* IncreaseZoomScaleCommand();
    Command* DecreaseZoomScaleCommand();
    Command* AddLessonCommand();
    Command* AddAppointmentCommand();
    Command* CancelDaysCommand();
    Command* AcceptDaysCommand();
    Command* ShowCalendarOptionsCommand();
    Command* ExtendAppointmentRuleCommand();
    // The context menu of every lesson and appointment the program lists; its entry that
    // continues a series runs ExtendAppointmentRuleCommand.
    const AgendaMenuItemsCreator& MenuItemsCreator() const { return m_menuItemsCreator; }

    // A view model of one entry for the page (parented to owner).
    AppointmentViewModel* MakeAppointment(const CourseAppointmentAppointmentRuleAggregate& entry,
                                          QObject* owner);

Q_SIGNALS:
    void currentDateChanged();
    void selectedCalendarModeChanged();
    void zoomFactorChanged();
    void loadErrorChanged();
    void agendaChanged();
    void visibleAppointmentsChanged();

private:
    QDateTime CurrentQDate() const { return m_currentDate.ToQDate().startOfDay(); }
    void SetCurrentQDate(const QDateTime& date)
    {
        SetCurrentDate(DateTime::FromQDate(date.toLocalTime().date()));
    }
    QVariantList CalendarModeObjects() const;
    QObject* SelectedCalendarModeObject() const { return m_selectedMode; }
    void SetSelectedCalendarModeObject(QObject* mode)
    {
        SetSelectedCalendarMode(qobject_cast<CalendarModeViewModel*>(mode));
    }
    Command* Cached(const char* key, std::function<QCoro::Task<void>(QVariant)> action,
                    std::function<bool()> can = {});
    void StepZoom(bool in);
    QCoro::Task<void> ShowDaysDialog(bool cancel);
    QCoro::Task<void> ExtendAppointmentRule(AppointmentViewModel* viewModel);
    QCoro::Task<void> CheckForCurrentLessonNavigation();
    QCoro::Task<void> LoadAgendaDaysOnce();
    void SetLoadError(const QString& error);

    ScheduleServices m_services;
    AgendaMenuItemsCreator m_menuItemsCreator{[this] { return ExtendAppointmentRuleCommand(); }};
    DateTime m_currentDate;
    QList<CalendarModeViewModel*> m_modes;
    CalendarModeViewModel* m_selectedMode = nullptr;
    float m_zoom = 1.0f;
    bool m_isAddingLesson = false;
    QList<CourseAppointmentAppointmentRuleAggregate> m_visible;
    std::uint64_t m_loadGeneration = 0;
    QString m_loadError;
    QList<AgendaDay> m_agenda;
    QObject* m_agendaOwner = nullptr;
    QObject* m_pageMenuOwner = nullptr;
    // The add menu, made at the first page that asks for it and kept: the schedule outlives its
    // pages, and a menu made for every page piled up in it. Texts change only with a new start.
    QVariantList m_addMenu;
    bool m_hasAgenda = false;
    bool m_agendaRunning = false;
    bool m_agendaAgain = false;
    bool m_navigationDone = false;
    std::optional<int> m_navigatedAppointment;
    QHash<QByteArray, Command*> m_commandCache;
    // The reads started on worker threads (finished ones are cheap to keep).
    WorkerRuns m_reads;
};

} // namespace vellora
