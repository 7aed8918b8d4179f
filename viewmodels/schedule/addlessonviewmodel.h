#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include "models/appointmentrulerepetitionenum.h"
#include "models/course.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class DataService;
class ICommandService;
class IMessageBoxService;
class IVelloraSettingsService;
class Messenger;

// The durations a new lesson can be given, stored by number in LastSelectedLessonDuration.
enum class AppointmentRuleDuration
{
    None = 0,
    ThirtyMinutes = 1,
    FourtyFiveMinutes = 2,
    OneHour = 3,
    NinetyMinutes = 4,
    TwoHours = 5,
    Day = 6,
    Custom = 7,
};

struct AddLessonServices
{
    DataService& data;
    ICommandService& commands;
    IMessageBoxService& messageBoxes;
    IVelloraSettingsService& settings;
    Messenger& messenger;
};

// The add-lesson dialog: one lesson or a series of a course, from a start time and a duration or an
// explicit end. A single lesson wholly inside a day that prevents lessons is refused with a message.
// The chosen duration is remembered; an explicit end is remembered as a custom duration.
class AddLessonViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool hideCourseSwitcher READ HideCourseSwitcher CONSTANT)
    Q_PROPERTY(QStringList courseTitles READ CourseTitles CONSTANT)
    Q_PROPERTY(QStringList courseColors READ CourseColors CONSTANT)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY changed)
    Q_PROPERTY(int selectedCourseId READ SelectedCourseId WRITE SetSelectedCourseId NOTIFY changed)
    Q_PROPERTY(QDateTime startsAt READ StartsAtDate WRITE SetStartsAtDate NOTIFY changed)
    Q_PROPERTY(int startsAtMinutes READ StartsAtMinutes WRITE SetStartsAtMinutes NOTIFY changed)
    Q_PROPERTY(int endsAtMinutes READ EndsAtMinutes WRITE SetEndsAtMinutes NOTIFY changed)
    Q_PROPERTY(QString startsAtTimeHeader READ StartsAtTimeHeader NOTIFY changed)
    Q_PROPERTY(bool hasEndTime READ HasEndTime NOTIFY changed)
    Q_PROPERTY(QList<int> durations READ DurationValues NOTIFY changed)
    Q_PROPERTY(int customDurationMinutes READ CustomDurationMinutes NOTIFY changed)
    Q_PROPERTY(int selectedDuration READ SelectedDurationValue WRITE SetSelectedDurationValue NOTIFY changed)
    Q_PROPERTY(bool isDouble READ IsDouble WRITE SetIsDouble NOTIFY changed)
    Q_PROPERTY(QList<int> repetitions READ RepetitionValues CONSTANT)
    Q_PROPERTY(
        int selectedFrequency READ SelectedFrequencyValue WRITE SetSelectedFrequencyValue NOTIFY changed)
    Q_PROPERTY(bool isLastDayVisible READ IsLastDayVisible NOTIFY changed)
    Q_PROPERTY(QDateTime lastDay READ LastDayDate WRITE SetLastDayDate NOTIFY changed)
    Q_PROPERTY(QString room READ Room WRITE SetRoom NOTIFY changed)
    Q_PROPERTY(QString validationMessage READ ValidationMessage NOTIFY changed)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* setTimeCommand READ SetTimeCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    AddLessonViewModel(AddLessonServices services, QObject* parent = nullptr);

    void Init(const std::optional<Course>& course, const DateTime& date);

    bool HideCourseSwitcher() const { return m_hideCourseSwitcher; }
    const QList<Course>& Courses() const { return m_courses; }
    QStringList CourseTitles() const;
    // The colour text of each listed course, in the order of the titles.
    QStringList CourseColors() const;
    std::optional<Course> SelectedCourse() const { return m_selectedCourse; }
    void SetSelectedCourse(const std::optional<Course>& course);
    int SelectedCourseIndex() const;
    void SetSelectedCourseIndex(int index);
    int SelectedCourseId() const { return m_selectedCourse ? m_selectedCourse->id : 0; }
    // Selects the listed course of the id; none when it is not listed.
    void SetSelectedCourseId(int id);

    DateTime StartsAt() const { return m_startsAt; }
    void SetStartsAt(const DateTime& day);
    TimeSpan StartsAtTime() const { return m_startsAtTime; }
    void SetStartsAtTime(const TimeSpan& time);
    TimeSpan EndsAtTime() const { return m_endsAtTime; }
    void SetEndsAtTime(const TimeSpan& time);
    QString StartsAtTimeHeader() const;
    bool HasEndTime() const { return m_hasEndTime; }
    QList<AppointmentRuleDuration> Durations() const;
    AppointmentRuleDuration SelectedDuration() const { return m_duration; }
    void SetSelectedDuration(AppointmentRuleDuration duration);
    bool IsDouble() const { return m_isDouble; }
    void SetIsDouble(bool isDouble);
    static QList<AppointmentRuleRepetitionEnum> Repetitions();
    AppointmentRuleRepetitionEnum SelectedFrequency() const { return m_frequency; }
    void SetSelectedFrequency(AppointmentRuleRepetitionEnum frequency);
    bool IsLastDayVisible() const { return m_isLastDayVisible; }
    DateTime LastDay() const { return m_lastDay; }
    void SetLastDay(const DateTime& day);
    QString Room() const { return m_room; }
    void SetRoom(const QString& room);
    // Why Add is disabled, when a reason can be named.
    QString ValidationMessage() const;

    Command* SaveCommand();
    Command* SetTimeCommand();
    // The minutes a duration adds to the start.
    int DurationMinutes(AppointmentRuleDuration duration) const;

Q_SIGNALS:
    void changed();

private:
    QDateTime StartsAtDate() const { return m_startsAt.Date().ToQDateTime(); }
    void SetStartsAtDate(const QDateTime& date)
    {
        SetStartsAt(DateTime::FromQDate(date.toLocalTime().date()));
    }
    int StartsAtMinutes() const { return static_cast<int>(m_startsAtTime.TotalMinutes()); }
    void SetStartsAtMinutes(int minutes) { SetStartsAtTime(TimeSpan::FromMinutes(minutes)); }
    int EndsAtMinutes() const { return static_cast<int>(m_endsAtTime.TotalMinutes()); }
    void SetEndsAtMinutes(int minutes) { SetEndsAtTime(TimeSpan::FromMinutes(minutes)); }
    QList<int> DurationValues() const;
    int CustomDurationMinutes() const { return DurationMinutes(AppointmentRuleDuration::Custom); }
    int SelectedDurationValue() const { return static_cast<int>(m_duration); }
    void SetSelectedDurationValue(int value)
    {
        SetSelectedDuration(static_cast<AppointmentRuleDuration>(value));
    }
    QList<int> RepetitionValues() const;
    int SelectedFrequencyValue() const { return static_cast<int>(m_frequency); }
    void SetSelectedFrequencyValue(int value)
    {
        SetSelectedFrequency(static_cast<AppointmentRuleRepetitionEnum>(value));
    }
    QDateTime LastDayDate() const { return m_lastDay.Date().ToQDateTime(); }
    void SetLastDayDate(const QDateTime& date) { SetLastDay(DateTime::FromQDate(date.toLocalTime().date())); }

    bool IsOnce() const;
    bool CanSave() const;
    void UpdateEndTime();
    void Changed();
    QCoro::Task<void> Save();
    // Cancels the lessons just added (not among the ids before) that fall on a cancelled day.
    QCoro::Task<void> CancelOnCancelledDays(Course course, QSet<int> before);

    AddLessonServices m_services;
    bool m_hideCourseSwitcher = false;
    QList<Course> m_courses;
    std::optional<Course> m_selectedCourse;
    DateTime m_startsAt;
    TimeSpan m_startsAtTime = TimeSpan::FromHours(8);
    TimeSpan m_endsAtTime;
    bool m_hasEndTime = false;
    AppointmentRuleDuration m_duration = AppointmentRuleDuration::FourtyFiveMinutes;
    bool m_isDouble = false;
    AppointmentRuleRepetitionEnum m_frequency = AppointmentRuleRepetitionEnum::EveryWeek;
    bool m_isLastDayVisible = true;
    DateTime m_lastDay;
    QString m_room;
    bool m_saveStarted = false;
    Command* m_saveCommand = nullptr;
    Command* m_setTimeCommand = nullptr;
};

} // namespace vellora
