/*
 * Turns edits of the add form into one consistent state. Its setters ignore an unchanged value,
 * store a new one and end in Changed(), which tells the bindings and the save command together;
 * the two start setters first let the derived dialog adjust what depends on the start. CanSave()
 * gates both the button and the press itself, and a successful save sends the closing message
 * before the one that reloads the schedule.
 */
#include "viewmodels/schedule/scheduleentryformviewmodel.h"

#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/repetitionchoices.h"
#include "viewmodels/schedule/schedulemessages.h"

#include <utility>

namespace vellora {

ScheduleEntryFormViewModel::ScheduleEntryFormViewModel(QList<AppointmentRuleRepetitionEnum> repetitions,
                                                       Messenger& messenger, QObject* parent)
    : QObject(parent)
    , m_repetitions(std::move(repetitions))
    , m_messenger(messenger)
{}

void ScheduleEntryFormViewModel::SetStartsAt(const DateTime& day)
{
    if (day.Date() == m_startsAt) {
        return;
    }
    m_startsAt = day.Date();
    StartDayMoved();
    Changed();
}

void ScheduleEntryFormViewModel::SetStartsAtTime(const TimeSpan& time)
{
    if (time == m_startsAtTime) {
        return;
    }
    // The hook needs the old start to work out the shift: from 08:00 to 09:30 it gets 08:00 and
    // can move the end by 1:30.
    const TimeSpan previous = m_startsAtTime;
    m_startsAtTime = time;
    StartTimeMoved(previous);
    Changed();
}

void ScheduleEntryFormViewModel::SetEndsAtTime(const TimeSpan& time)
{
    if (time == m_endsAtTime) {
        return;
    }
    m_endsAtTime = time;
    Changed();
}

QList<int> ScheduleEntryFormViewModel::RepetitionValues() const
{
    return RepetitionNumbers(m_repetitions);
}

void ScheduleEntryFormViewModel::SetSelectedFrequency(AppointmentRuleRepetitionEnum frequency)
{
    if (frequency == m_frequency) {
        return;
    }
    m_frequency = frequency;
    m_isLastDayVisible = frequency != AppointmentRuleRepetitionEnum::Once;
    Changed();
}

void ScheduleEntryFormViewModel::SetLastDay(const DateTime& day)
{
    if (day.Date() == m_lastDay) {
        return;
    }
    m_lastDay = day.Date();
    Changed();
}

bool ScheduleEntryFormViewModel::CanSave() const
{
    // Both days are held without a time, so a last day equal to the first passes. For an entry
    // that happens once the last day is hidden and not compared.
    return !m_saveStarted && (!m_isLastDayVisible || m_lastDay >= m_startsAt) && CanSaveEntry();
}

void ScheduleEntryFormViewModel::Changed()
{
    Q_EMIT changed();
    if (m_saveCommand != nullptr) {
        m_saveCommand->raiseCanExecuteChanged();
    }
}

Command* ScheduleEntryFormViewModel::SaveCommand()
{
    return LazyCommand(
        m_saveCommand, this,
        [this]() -> QCoro::Task<void> {
            // Add is pressed once: a second press while the first is stored adds nothing.
            if (!CanSave()) {
                co_return;
            }
            // Set before the first suspension, so a press during Save() fails CanSave(). After
            // success it stays set, which keeps the closing form from storing twice.
            m_saveStarted = true;
            try {
                co_await Save();
            } catch (...) {
                // A failed save may be tried again from the open dialog.
                m_saveStarted = false;
                Changed();
                throw;
            }
            m_messenger.Send(CloseDialogMessage{this});
            m_messenger.Send(UpdateScheduleMessage{});
        },
        [this] { return CanSave(); });
}

Command* ScheduleEntryFormViewModel::SetTimeCommand()
{
    return LazyCommand(m_setTimeCommand, this, [this] {
        SetTime();
        Changed();
    });
}

} // namespace vellora
