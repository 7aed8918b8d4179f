#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include "models/appointmentrulerepetitionenum.h"

#include "common/datetime.h"
#include "common/timespan.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace vellora {

class Messenger;

// The form that adding a lesson and adding an appointment share: the first day, the start and end
// time, the repetition with its last day, why Add is disabled, and the Add and set-time commands.
// Each dialog says how the end follows a moved start, what it checks and what it stores.
class ScheduleEntryFormViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QDateTime startsAt READ StartsAtDate WRITE SetStartsAtDate NOTIFY changed)
    Q_PROPERTY(int startsAtMinutes READ StartsAtMinutes WRITE SetStartsAtMinutes NOTIFY changed)
    Q_PROPERTY(int endsAtMinutes READ EndsAtMinutes WRITE SetEndsAtMinutes NOTIFY changed)
    Q_PROPERTY(QList<int> repetitions READ RepetitionValues CONSTANT)
    Q_PROPERTY(
        int selectedFrequency READ SelectedFrequencyValue WRITE SetSelectedFrequencyValue NOTIFY changed)
    Q_PROPERTY(bool isLastDayVisible READ IsLastDayVisible NOTIFY changed)
    Q_PROPERTY(QDateTime lastDay READ LastDayDate WRITE SetLastDayDate NOTIFY changed)
    Q_PROPERTY(QString validationMessage READ ValidationMessage NOTIFY changed)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* setTimeCommand READ SetTimeCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    DateTime StartsAt() const { return m_startsAt; }
    void SetStartsAt(const DateTime& day);
    TimeSpan StartsAtTime() const { return m_startsAtTime; }
    void SetStartsAtTime(const TimeSpan& time);
    TimeSpan EndsAtTime() const { return m_endsAtTime; }
    void SetEndsAtTime(const TimeSpan& time);
    AppointmentRuleRepetitionEnum SelectedFrequency() const { return m_frequency; }
    void SetSelectedFrequency(AppointmentRuleRepetitionEnum frequency);
    bool IsLastDayVisible() const { return m_isLastDayVisible; }
    DateTime LastDay() const { return m_lastDay; }
    void SetLastDay(const DateTime& day);
    // Why Add is disabled, when a reason can be named.
    virtual QString ValidationMessage() const = 0;

    Command* SaveCommand();
    Command* SetTimeCommand();

Q_SIGNALS:
    void changed();

protected:
    // The end of the day an entry begins on.
    static TimeSpan Midnight() { return TimeSpan::FromHours(24); }

    ScheduleEntryFormViewModel(QList<AppointmentRuleRepetitionEnum> repetitions, Messenger& messenger,
                               QObject* parent);

    // The first day moved to another day; m_startsAt holds it already.
    virtual void StartDayMoved() {}
    // The start time moved from `previous`; m_startsAtTime holds the new one. The end follows.
    virtual void StartTimeMoved(TimeSpan previous) = 0;
    // What the set-time command changes, before the form announces the change.
    virtual void SetTime() = 0;
    // What the dialog itself asks of its entry before Add is offered.
    virtual bool CanSaveEntry() const = 0;
    // Stores the entry; a throw leaves the dialog open for another try.
    virtual QCoro::Task<void> Save() = 0;

    // Announces a change to the bindings and to the Add button.
    void Changed();

    DateTime m_startsAt;
    TimeSpan m_startsAtTime;
    TimeSpan m_endsAtTime;
    AppointmentRuleRepetitionEnum m_frequency = AppointmentRuleRepetitionEnum::Once;
    bool m_isLastDayVisible = false;
    DateTime m_lastDay;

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
    QList<int> RepetitionValues() const;
    int SelectedFrequencyValue() const { return static_cast<int>(m_frequency); }
    void SetSelectedFrequencyValue(int value)
    {
        SetSelectedFrequency(static_cast<AppointmentRuleRepetitionEnum>(value));
    }
    QDateTime LastDayDate() const { return m_lastDay.Date().ToQDateTime(); }
    void SetLastDayDate(const QDateTime& date) { SetLastDay(DateTime::FromQDate(date.toLocalTime().date())); }

    bool CanSave() const;

    QList<AppointmentRuleRepetitionEnum> m_repetitions;
    Messenger& m_messenger;
    bool m_saveStarted = false;
    Command* m_saveCommand = nullptr;
    Command* m_setTimeCommand = nullptr;
};

} // namespace vellora
