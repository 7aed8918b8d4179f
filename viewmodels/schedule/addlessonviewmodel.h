#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/schedule/scheduleentryformviewmodel.h"

#include "models/appointmentrulerepetitionenum.h"
#include "models/course.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include "contracts/storereads.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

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
    StoreReads<CourseReads, AppointmentReads> data;
    ICommandService& commands;
    IMessageBoxService& messageBoxes;
    IVelloraSettingsService& settings;
    Messenger& messenger;
};

// The add-lesson dialog: one lesson or a series of a course, from a start time and a duration or an
// explicit end. A single lesson wholly inside a day that prevents lessons is refused with a message.
// The chosen duration is remembered; an explicit end is remembered as a custom duration.
// The base is named with its namespace so that QML tooling sees the inherited properties.
class AddLessonViewModel : public vellora::ScheduleEntryFormViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool hideCourseSwitcher READ HideCourseSwitcher CONSTANT)
    Q_PROPERTY(QStringList courseTitles READ CourseTitles CONSTANT)
    Q_PROPERTY(QStringList courseColors READ CourseColors CONSTANT)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY changed)
    Q_PROPERTY(int selectedCourseId READ SelectedCourseId WRITE SetSelectedCourseId NOTIFY changed)
    Q_PROPERTY(QString startsAtTimeHeader READ StartsAtTimeHeader NOTIFY changed)
    Q_PROPERTY(bool hasEndTime READ HasEndTime NOTIFY changed)
    Q_PROPERTY(QList<int> durations READ DurationValues NOTIFY changed)
    Q_PROPERTY(int customDurationMinutes READ CustomDurationMinutes NOTIFY changed)
    Q_PROPERTY(int selectedDuration READ SelectedDurationValue WRITE SetSelectedDurationValue NOTIFY changed)
    Q_PROPERTY(bool isDouble READ IsDouble WRITE SetIsDouble NOTIFY changed)
    Q_PROPERTY(QString room READ Room WRITE SetRoom NOTIFY changed)

public:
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

    QString StartsAtTimeHeader() const;
    bool HasEndTime() const { return m_hasEndTime; }
    QList<AppointmentRuleDuration> Durations() const;
    AppointmentRuleDuration SelectedDuration() const { return m_duration; }
    void SetSelectedDuration(AppointmentRuleDuration duration);
    bool IsDouble() const { return m_isDouble; }
    void SetIsDouble(bool isDouble);
    static QList<AppointmentRuleRepetitionEnum> Repetitions();
    QString Room() const { return m_room; }
    void SetRoom(const QString& room);
    QString ValidationMessage() const override;

    // The minutes a duration adds to the start.
    int DurationMinutes(AppointmentRuleDuration duration) const;

protected:
    // A new first day moves the end of the series six months after it.
    void StartDayMoved() override;
    // The end keeps the chosen duration.
    void StartTimeMoved(TimeSpan previous) override;
    // An explicit end is shown in place of the duration.
    void SetTime() override;
    bool CanSaveEntry() const override;
    QCoro::Task<void> Save() override;

private:
    QList<int> DurationValues() const;
    int CustomDurationMinutes() const { return DurationMinutes(AppointmentRuleDuration::Custom); }
    int SelectedDurationValue() const { return static_cast<int>(m_duration); }
    void SetSelectedDurationValue(int value)
    {
        SetSelectedDuration(static_cast<AppointmentRuleDuration>(value));
    }

    bool IsOnce() const;
    void UpdateEndTime();
    // Cancels the lessons just added (not among the ids before) that fall on a cancelled day.
    QCoro::Task<void> CancelOnCancelledDays(Course course, QSet<int> before);

    AddLessonServices m_services;
    bool m_hideCourseSwitcher = false;
    QList<Course> m_courses;
    std::optional<Course> m_selectedCourse;
    bool m_hasEndTime = false;
    AppointmentRuleDuration m_duration = AppointmentRuleDuration::FourtyFiveMinutes;
    bool m_isDouble = false;
    QString m_room;
};

} // namespace vellora
