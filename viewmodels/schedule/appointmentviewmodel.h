#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/menuentrycache.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/course.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include "contracts/storereads.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

namespace vellora {

class AgendaMenuItemsCreator;
class ICalendarService;
class ICommandService;
class IContentDialogService;
class IMessageBoxService;
class INavigationService;
class MenuItemViewModel;
class Messenger;

// What an occurrence's view model works with.
struct AppointmentServices
{
    StoreReads<CourseReads, AppointmentReads, GradingReads> data;
    ICommandService& commands;
    IContentDialogService& dialogs;
    IMessageBoxService& messageBoxes;
    INavigationService& navigation;
    Messenger& messenger;
    // Opens an entry of an outside calendar; the lists that show none need none.
    ICalendarService* calendar = nullptr;
};

// One occurrence of a lesson or appointment (or an entry of an outside calendar): the values it
// shows, its context menu and every command that changes it, in the three edit scopes of a
// series (this occurrence, the whole series, this and all following). The shown values are copies
// taken by Reset; they follow the records only when Reset runs again.
class AppointmentViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString scheduleTitle READ ScheduleTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString scheduleTitleAndRoom READ ScheduleTitleAndRoom NOTIFY changed FINAL)
    Q_PROPERTY(QString appointmentTitle READ AppointmentTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString time READ Time NOTIFY changed FINAL)
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString displayStartTime READ DisplayStartTime NOTIFY changed FINAL)
    Q_PROPERTY(QString displayEndTime READ DisplayEndTime NOTIFY changed FINAL)
    Q_PROPERTY(QString displayShortDate READ DisplayShortDate NOTIFY changed FINAL)
    Q_PROPERTY(QString room READ Room NOTIFY changed FINAL)
    Q_PROPERTY(QString accessibleName READ AccessibleName NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ Description NOTIFY changed FINAL)
    Q_PROPERTY(QString descriptionShort READ DescriptionShort NOTIFY changed FINAL)
    Q_PROPERTY(QString descriptionLong READ DescriptionLong NOTIFY changed FINAL)
    Q_PROPERTY(QString cancelReason READ CancelReason NOTIFY changed FINAL)
    Q_PROPERTY(bool isCanceled READ IsCanceled NOTIFY changed FINAL)
    Q_PROPERTY(bool isCourseAppointment READ IsCourseAppointment NOTIFY changed FINAL)
    Q_PROPERTY(bool isEditable READ IsEditable NOTIFY changed FINAL)
    Q_PROPERTY(bool isAllDay READ IsAllDay NOTIFY changed FINAL)
    Q_PROPERTY(bool isBirthday READ IsBirthday NOTIFY changed FINAL)
    Q_PROPERTY(bool showDescriptionInSchedule READ ShowDescriptionInSchedule NOTIFY changed FINAL)
    Q_PROPERTY(QString color READ Color NOTIFY changed FINAL)
    // True when the colour is too pale to be seen on a white card (a lesson without a course
    // colour is white): views then draw it with an outline or in a text colour.
    Q_PROPERTY(bool isPaleColor READ IsPaleColor NOTIFY changed FINAL)
    Q_PROPERTY(QString calendarColor READ CalendarColor NOTIFY changed FINAL)
    Q_PROPERTY(QString titleColor READ TitleColor NOTIFY changed FINAL)
    // The calendar colour darkened until it reads on the light page: the week item's title.
    Q_PROPERTY(QString calendarTextColor READ CalendarTextColor NOTIFY changed FINAL)
    // The item as the week calendar reads it: its span as local date-times, text and colour.
    Q_PROPERTY(QDateTime begin READ Begin NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime end READ End NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime day READ Begin NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ ScheduleTitleAndRoom NOTIFY changed FINAL)
    Q_PROPERTY(QString cancelAppointmentDescription READ CancelAppointmentDescription NOTIFY changed FINAL)
    Q_PROPERTY(QString overwriteCancelReason READ OverwriteCancelReason WRITE SetOverwriteCancelReason NOTIFY
                   overwriteCancelReasonChanged FINAL)
    Q_PROPERTY(bool moveLessons READ MoveLessons WRITE SetMoveLessons NOTIFY moveLessonsChanged FINAL)
    Q_PROPERTY(bool canMoveLessons READ CanMoveLessons NOTIFY changed FINAL)
    Q_PROPERTY(bool hasGrades READ HasGrades NOTIFY changed FINAL)
    Q_PROPERTY(QString gradeText READ GradeText NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects NOTIFY changed FINAL)
    Q_PROPERTY(vellora::Command* showAppointmentCommand READ ShowAppointmentCommand CONSTANT FINAL)
    Q_PROPERTY(
        vellora::Command* showAppointmentGradingCommand READ ShowAppointmentGradingCommand CONSTANT FINAL)
    Q_PROPERTY(vellora::Command* cancelAppointmentCommand READ CancelAppointmentCommand CONSTANT FINAL)

public:
    AppointmentViewModel(AppointmentServices services, QObject* parent = nullptr);
    ~AppointmentViewModel() override;

    // Takes the records; the rule and course are read from the store when not given. Raises
    // ArgumentNullError("_appointmentRule") when the appointment has no rule.
    void Init(std::optional<vellora::Course> course, const vellora::Appointment& appointment,
              std::optional<vellora::AppointmentRule> rule, bool isCloud, bool isBirthday = false);
    // Copies the shown values from the records again; quiet raises no notification.
    void Reset(bool quiet, bool reloadGrades);

    const vellora::Appointment& Appointment() const { return m_appointment; }
    void SetAppointment(const vellora::Appointment& appointment) { m_appointment = appointment; }
    const vellora::AppointmentRule& AppointmentRule() const { return m_rule; }
    const std::optional<vellora::Course>& Course() const { return m_course; }
    bool IsCloudAppointment() const { return m_isCloud; }
    bool IsBirthday() const { return m_isBirthday; }
    // A grade was given in this lesson; the title of the first graded criterion.
    bool HasGrades() const { return m_hasGrades; }
    QString GradeText() const { return m_gradeText; }
    void SetGradeText(const QString& text) { m_gradeText = text; }

    // Display rules.
    bool IsCourseAppointment() const { return m_course.has_value(); }
    bool IsEditable() const { return !m_isCloud && !m_isBirthday; }
    bool IsSingle() const { return m_rule.frequency < 2; }
    bool IsSingleAppointment() const { return IsSingle() && !IsCourseAppointment(); }
    bool IsSingleLesson() const { return IsSingle() && IsCourseAppointment(); }
    bool IsAllDay() const { return m_appointment.isAllDay; }
    bool IsCanceled() const { return !CancelReason().isEmpty(); }
    QString CancelReason() const { return m_appointment.cancellation.value_or(QString()); }
    bool CanBeCanceled() const { return !m_rule.cancelsLessons && !IsCanceled(); }
    bool CanMoveLessons() const;
    DateTime FirstDay() const { return m_firstDay; }
    void SetFirstDay(const DateTime& day);
    DateTime FirstDayWithTime() const { return m_firstDay + m_startTime; }
    TimeSpan StartTime() const { return m_startTime; }
    TimeSpan EndTime() const { return m_endTime; }
    int DurationInMinutes() const;
    QString DisplayStartTime() const;
    QString DisplayEndTime() const;
    QString Time() const;
    QString DisplayTitle() const;
    QString DisplayShortDate() const;
    QString ContextMenuTitle() const;
    QString CourseTitle() const;
    QString AppointmentTitle() const;
    QString ScheduleTitle() const;
    QString ScheduleTitleAndRoom() const;
    QString DescriptionShort() const { return m_isCloud ? QString() : m_descriptionShort; }
    QString Description() const;
    QString DescriptionLong() const { return m_descriptionLong; }
    QString Room() const;
    // What a screen reader says for the appointment: title, time, room and a cancellation.
    QString AccessibleName() const;
    bool ShowDescriptionInSchedule() const { return !IsAllDay(); }
    QString TitleColor() const;
    QString CalendarColor() const;
    QString CalendarTextColor() const;
    QString Color() const;
    bool IsPaleColor() const;
    // The shown span; an end at or before the begin shows as a short item, an end past midnight
    // ends at midnight (the stored times stay as they are).
    QDateTime Begin() const;
    QDateTime End() const;

    QString CancelAppointmentHeader() const;
    QString AcceptAppointmentHeader() const;
    QString AcceptCancelHeader() const;
    QString CancelAppointmentDescription() const;
    QString IsDoubleText() const;
    QString IsThisDoubleText() const;
    QString IsThisRuleDoubleText() const;
    QString IsBlockingText() const;
    QString IsThisBlockingLessonsText() const;
    QString IsThisRuleBlockingLessonsText() const;
    QString AppointmentChangeString() const;
    QString AppointmentChangeSeriesString() const;
    QString AppointmentChangeSeriesBeginningHereString() const;
    QString GetAppointmentDeletionTitle() const;
    QString GetAppointmentDeletionMessage() const;
    // The starts of the rule's occurrences on or after the day (all of them without a day), one a
    // line, ascending: what a delete of the series or of the following occurrences removes.
    QString OccurrenceList(std::optional<DateTime> from) const;

    QString OverwriteCancelReason() const { return m_overwriteCancelReason; }
    void SetOverwriteCancelReason(const QString& reason);
    bool MoveLessons() const { return m_moveLessons; }
    void SetMoveLessons(bool move);

    // The context menu, built anew on each call and parented to owner by the creator the list
    // hands in (the schedule's, which can continue a series).
    QList<MenuItemViewModel*> MenuItems(QObject* owner) const;
    // The entries of the menu, parented to owner; extend continues a series (none: the entry shows
    // but cannot run).
    QList<MenuItemViewModel*> BuildMenuItems(QObject* owner, Command* extend);
    void SetMenuItemsCreator(const AgendaMenuItemsCreator* creator)
    {
        m_menuItemsCreator = creator;
        m_menuEntries.Invalidate();
    }

    // Commands (made on first use and kept).
    Command* ShowAppointmentCommand();
    // The lesson page on its grading tab.
    Command* ShowAppointmentGradingCommand();
    Command* ChangeLessonPlanQuickCommand();
    Command* MoveLessonPlanToNextLessonCommand();
    Command* MoveLessonPlanToPreviousLessonCommand();
    Command* CancelAppointmentCommand();
    Command* AcceptAppointmentCommand();
    Command* AcceptCancelCommand();
    Command* ToggleIsDoubleCommand();
    Command* ToggleIsDoubleRuleCommand();
    Command* ToggleIsBlockingLessonsCommand();
    Command* ToggleIsBlockingLessonsRuleCommand();

    // The edits a series offers, each in the three scopes: one command per operation and scope,
    // made on first use and kept. The named getters below are the cells of this table.
    enum class Operation
    {
        Day,
        Time,
        Location,
        TitleNotes,
        Delete
    };
    enum class Scope
    {
        This,     // this occurrence
        Series,   // the whole series
        Following // this occurrence and all following
    };
    Command* ScopedCommand(Operation operation, Scope scope);

    Command* ChangeAppointmentDayCommand() { return ScopedCommand(Operation::Day, Scope::This); }
    Command* ChangeAppointmentRuleDayCommand() { return ScopedCommand(Operation::Day, Scope::Series); }
    Command* ChangeAppointmentsDayCommand() { return ScopedCommand(Operation::Day, Scope::Following); }
    Command* ChangeAppointmentTimeCommand() { return ScopedCommand(Operation::Time, Scope::This); }
    Command* ChangeAppointmentRuleTimeCommand() { return ScopedCommand(Operation::Time, Scope::Series); }
    Command* ChangeAppointmentsTimeCommand() { return ScopedCommand(Operation::Time, Scope::Following); }
    Command* ChangeAppointmentLocationCommand() { return ScopedCommand(Operation::Location, Scope::This); }
    Command* ChangeAppointmentRuleLocationCommand()
    {
        return ScopedCommand(Operation::Location, Scope::Series);
    }
    Command* ChangeAppointmentsLocationCommand()
    {
        return ScopedCommand(Operation::Location, Scope::Following);
    }
    Command* ChangeAppointmentTitleNotesCommand()
    {
        return ScopedCommand(Operation::TitleNotes, Scope::This);
    }
    Command* ChangeAppointmentRuleTitleNotesCommand()
    {
        return ScopedCommand(Operation::TitleNotes, Scope::Series);
    }
    Command* ChangeAppointmentsTitleNotesCommand()
    {
        return ScopedCommand(Operation::TitleNotes, Scope::Following);
    }
    Command* DeleteAppointmentCommand() { return ScopedCommand(Operation::Delete, Scope::This); }
    Command* DeleteAppointmentRuleCommand() { return ScopedCommand(Operation::Delete, Scope::Series); }
    Command* DeleteAppointmentsCommand() { return ScopedCommand(Operation::Delete, Scope::Following); }

    // The cancel dialog with this view model as content; completes when it closes.
    QCoro::Task<void> ShowCancelDialog();
    // Tells the pages that this occurrence changed.
    void PublishAppointmentChanges();

Q_SIGNALS:
    void changed();
    void overwriteCancelReasonChanged();
    void moveLessonsChanged();

private:
    static constexpr int OperationCount = 5;
    static constexpr int ScopeCount = 3;
    QCoro::Task<void> Run(Operation operation, Scope scope);
    Command* Cached(const char* key, std::function<QCoro::Task<void>()> action,
                    std::function<bool()> can = {});
    QVariantList MenuItemObjects() const;
    QCoro::Task<void> ChangeDay(Scope scope);
    QCoro::Task<void> ChangeTime(Scope scope);
    QCoro::Task<void> ChangeLocation(Scope scope);
    QCoro::Task<void> ChangeTitleNotes(Scope scope);
    QCoro::Task<void> Delete(Scope scope);
    QCoro::Task<void> Cancel();
    QCoro::Task<void> Accept();
    QCoro::Task<void> MoveLessonPlans(bool forward);
    // Tells why the lesson plans did not move: no empty lesson to move them to, or the store's error.
    QCoro::Task<void> ShowMoveLessonsError(std::optional<MoveLessonsResult> result);
    QCoro::Task<void> ChangeLessonPlanQuick();
    QCoro::Task<void> SetIsDouble(bool value);
    QCoro::Task<void> SetIsRuleDouble(bool value);
    QCoro::Task<void> SetIsBlockingLessons(bool value);
    QCoro::Task<void> SetIsRuleBlockingLessons(bool value);
    // Keeps what the store made of a changed flag (the record stays as it was when the store
    // refused) and has the schedule drawn again either way.
    template <typename Record>
    void KeepFlagChange(const std::optional<Record>& updated, Record& kept);
    void RefreshCancelCommand();
    // The name of a series scope: the plain text for a series that does not repeat weekly, else the
    // explicit one that names the series' weekday and start time.
    QString SeriesScopeText(QString (*lessons)(), QString (*appointments)(), QString (*lessonsExplicit)(),
                            QString (*appointmentsExplicit)()) const;

    AppointmentServices m_services;
    vellora::Appointment m_appointment;
    vellora::AppointmentRule m_rule;
    std::optional<vellora::Course> m_course;
    bool m_isCloud = false;
    bool m_isBirthday = false;

    QString m_ruleTitle;
    QString m_descriptionShort;
    QString m_descriptionLong;
    QString m_room;
    DateTime m_firstDay;
    TimeSpan m_startTime;
    TimeSpan m_endTime;

    bool m_hasGrades = false;
    QString m_gradeText;
    QString m_overwriteCancelReason;
    bool m_moveLessons = false;
    const AgendaMenuItemsCreator* m_menuItemsCreator = nullptr;
    mutable MenuEntryCache m_menuEntries{this};

    QHash<QByteArray, Command*> m_commandCache;
    std::array<Command*, OperationCount * ScopeCount> m_scopedCommands{};
};

} // namespace vellora
