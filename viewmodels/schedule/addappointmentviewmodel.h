#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include "models/appointmentrulerepetitionenum.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class ICommandService;
class Messenger;

// The add-appointment dialog: an appointment without course, all-day until a time is set, on one
// day, on several days or repeating, which may prevent lessons.
class AddAppointmentViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY changed)
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY changed)
    Q_PROPERTY(QString location READ Location WRITE SetLocation NOTIFY changed)
    Q_PROPERTY(bool isBlockingLessons READ IsBlockingLessons WRITE SetIsBlockingLessons NOTIFY changed)
    Q_PROPERTY(QDateTime startsAt READ StartsAtDate WRITE SetStartsAtDate NOTIFY changed)
    Q_PROPERTY(QDateTime endsAt READ EndsAtDate WRITE SetEndsAtDate NOTIFY changed)
    Q_PROPERTY(int startsAtMinutes READ StartsAtMinutes WRITE SetStartsAtMinutes NOTIFY changed)
    Q_PROPERTY(int endsAtMinutes READ EndsAtMinutes WRITE SetEndsAtMinutes NOTIFY changed)
    Q_PROPERTY(bool hasTime READ HasTime NOTIFY changed)
    Q_PROPERTY(bool hasMultipleDays READ HasMultipleDays NOTIFY changed)
    Q_PROPERTY(QString startsAtHeader READ StartsAtHeader NOTIFY changed)
    Q_PROPERTY(QString endDateHeader READ EndDateHeader NOTIFY changed)
    Q_PROPERTY(QString endTimeHeader READ EndTimeHeader NOTIFY changed)
    Q_PROPERTY(QList<int> repetitions READ RepetitionValues CONSTANT)
    Q_PROPERTY(
        int selectedFrequency READ SelectedFrequencyValue WRITE SetSelectedFrequencyValue NOTIFY changed)
    Q_PROPERTY(bool isLastDayVisible READ IsLastDayVisible NOTIFY changed)
    Q_PROPERTY(QDateTime lastDay READ LastDayDate WRITE SetLastDayDate NOTIFY changed)
    Q_PROPERTY(QString validationMessage READ ValidationMessage NOTIFY changed)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* setTimeCommand READ SetTimeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* setMultipleDaysCommand READ SetMultipleDaysCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    AddAppointmentViewModel(ICommandService& commands, Messenger& messenger, QObject* parent = nullptr);

    void Init(const DateTime& date);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    QString Description() const { return m_description; }
    void SetDescription(const QString& description);
    QString Location() const { return m_location; }
    void SetLocation(const QString& location);
    bool IsBlockingLessons() const { return m_isBlockingLessons; }
    void SetIsBlockingLessons(bool blocking);
    DateTime StartsAt() const { return m_startsAt; }
    void SetStartsAt(const DateTime& day);
    DateTime EndsAt() const { return m_endsAt; }
    void SetEndsAt(const DateTime& day);
    TimeSpan StartsAtTime() const { return m_startsAtTime; }
    // Keeps the length: the end moves with the start.
    void SetStartsAtTime(const TimeSpan& time);
    TimeSpan EndsAtTime() const { return m_endsAtTime; }
    void SetEndsAtTime(const TimeSpan& time);
    bool HasTime() const { return m_hasTime; }
    bool HasMultipleDays() const { return m_hasMultipleDays; }
    QString StartsAtHeader() const;
    QString EndDateHeader() const;
    QString EndTimeHeader() const;
    static QList<AppointmentRuleRepetitionEnum> Repetitions();
    AppointmentRuleRepetitionEnum SelectedFrequency() const { return m_frequency; }
    void SetSelectedFrequency(AppointmentRuleRepetitionEnum frequency);
    bool IsLastDayVisible() const { return m_isLastDayVisible; }
    DateTime LastDay() const { return m_lastDay; }
    void SetLastDay(const DateTime& day);
    QString ValidationMessage() const;

    Command* SaveCommand();
    Command* SetTimeCommand();
    Command* SetMultipleDaysCommand();

Q_SIGNALS:
    void changed();

private:
    QDateTime StartsAtDate() const { return m_startsAt.Date().ToQDateTime(); }
    void SetStartsAtDate(const QDateTime& date)
    {
        SetStartsAt(DateTime::FromQDate(date.toLocalTime().date()));
    }
    QDateTime EndsAtDate() const { return m_endsAt.Date().ToQDateTime(); }
    void SetEndsAtDate(const QDateTime& date) { SetEndsAt(DateTime::FromQDate(date.toLocalTime().date())); }
    int StartsAtMinutes() const { return static_cast<int>(m_startsAtTime.TotalMinutes()); }
    void SetStartsAtMinutes(int minutes) { SetStartsAtTime(TimeSpan::FromMinutes(minutes)); }
    int EndsAtMinutes() const { return static_cast<int>(m_endsAtTime.TotalMinutes()); }
    void SetEndsAtMinutes(int minutes) { SetEndsAtTime(TimeSpan::FromMinutes(minutes)); }
    QList<int> RepetitionValues() const;
    int SelectedFrequencyValue() const { return static_cast<int>(m_frequency); }
    void SetSelectedFrequencyValue(int value)
    {
        SetSelectedFrequency(static_cast<AppointmentRuleRepetitionEnum>(value));
    }
    QDateTime LastDayDate() const { return m_lastDay.Date().ToQDateTime(); }
    void SetLastDayDate(const QDateTime& date) { SetLastDay(DateTime::FromQDate(date.toLocalTime().date())); }

    bool CanSave() const;
    void Changed();
    QCoro::Task<void> Save();

    ICommandService& m_commands;
    Messenger& m_messenger;
    QString m_title;
    QString m_description;
    QString m_location;
    bool m_isBlockingLessons = false;
    DateTime m_startsAt;
    DateTime m_endsAt;
    TimeSpan m_startsAtTime;
    TimeSpan m_endsAtTime;
    bool m_hasTime = false;
    bool m_hasMultipleDays = false;
    AppointmentRuleRepetitionEnum m_frequency = AppointmentRuleRepetitionEnum::Once;
    bool m_isLastDayVisible = false;
    DateTime m_lastDay;
    bool m_saveStarted = false;
    Command* m_saveCommand = nullptr;
    Command* m_setTimeCommand = nullptr;
    Command* m_setMultipleDaysCommand = nullptr;
};

} // namespace vellora
