/*
 * Holds a range of whole days and, once confirmed, has the command service cancel or accept all of
 * it. Both day setters share one helper that keeps the range in order, and the confirm command
 * depends on the mode, the reason and a flag that the confirmation sets. After the store call
 * lesson plans are moved first where asked, and the messages about the changes go out last, so
 * receivers hear of them when the moving is over.
 */
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"

#include "common/stringextensions.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"

#include <QSet>

namespace vellora {

AcceptCancelDaysViewModel::AcceptCancelDaysViewModel(ICommandService& commands,
                                                     IMessageBoxService& messageBoxes, Messenger& messenger,
                                                     DateTime day, bool cancelMode, QObject* parent)
    : QObject(parent)
    , m_commands(commands)
    , m_messageBoxes(messageBoxes)
    , m_messenger(messenger)
    , m_cancelMode(cancelMode)
    , m_firstDay(day.Date())
    , m_lastDay(day.Date())
{}

void AcceptCancelDaysViewModel::SetFirstDay(const DateTime& day)
{
    SetDay(m_firstDay, day);
}

void AcceptCancelDaysViewModel::SetLastDay(const DateTime& day)
{
    SetDay(m_lastDay, day);
}

// The field is a reference to one of the two members, so the order check below already sees the
// new day. With 10 to 12 May, a first day of 15 May gives 15 to 15 May, and a last day of 8 May
// gives 10 to 10 May.
void AcceptCancelDaysViewModel::SetDay(DateTime& field, const DateTime& day)
{
    if (day.Date() != field) {
        field = day.Date();
        Q_EMIT daysChanged();
    }
    if (m_lastDay < m_firstDay) {
        m_lastDay = m_firstDay;
        Q_EMIT daysChanged();
    }
}

void AcceptCancelDaysViewModel::SetCancelReason(const QString& reason)
{
    AssignAndNotify(m_cancelReason, reason, this, &AcceptCancelDaysViewModel::cancelReasonChanged);
    // In cancel mode a blank reason blocks the command, so each edit has to make it ask again.
    ConfirmCancelDaysCommand()->raiseCanExecuteChanged();
}

void AcceptCancelDaysViewModel::SetMoveLessons(bool move)
{
    AssignAndNotify(m_moveLessons, move, this, &AcceptCancelDaysViewModel::moveLessonsChanged);
}

Command* AcceptCancelDaysViewModel::ConfirmCancelDaysCommand()
{
    return LazyCommand(
        m_confirmCommand, this, [this] { return Confirm(); },
        [this] { return !m_confirmed && (!m_cancelMode || !StringExtensions::IsBlank(m_cancelReason)); });
}

QCoro::Task<void> AcceptCancelDaysViewModel::Confirm()
{
    if (m_confirmed) {
        co_return;
    }
    // Set before the first co_await: while the service call is suspended, a second trigger ends at
    // the check above.
    m_confirmed = true;
    std::optional<QList<Appointment>> changed;
    try {
        // One co_await per statement: GCC 12 mishandles co_await inside a conditional expression.
        if (m_cancelMode) {
            changed = co_await m_commands.CancelDays(m_firstDay, m_lastDay, m_cancelReason);
        } else {
            changed = co_await m_commands.AcceptDays(m_firstDay, m_lastDay);
        }
    } catch (...) {
        // Nothing was stored; the open dialog may try again.
        m_confirmed = false;
        throw;
    }
    // Outside the try, because the days are already cancelled here: an error while moving plans
    // must not open the way to cancelling them again.
    if (m_cancelMode && m_moveLessons) {
        const std::optional<MoveLessonsResult> result =
            co_await m_commands.PostponeLessonPlans(m_firstDay, m_lastDay);
        // Outcome 0 brings its own message and outcome 2 gets a fixed text; another outcome, or no
        // result, shows nothing.
        if (result && result->Outcome() == 0) {
            co_await m_messageBoxes.ShowAsync(result->ErrorMessage(), Resources::MoveMultipleLessonsError());
        } else if (result && result->Outcome() == 2) {
            co_await m_messageBoxes.ShowAsync(Resources::MoveLessonsErrorNoEmptyLessonDescription(),
                                              Resources::MoveMultipleLessonsError());
        }
    }
    // The store lists an appointment over several days once per day; each is told once.
    QSet<int> told;
    for (const Appointment& appointment : changed.value_or(QList<Appointment>())) {
        if (!told.contains(appointment.id)) {
            told.insert(appointment.id);
            m_messenger.Send(ResetAppointmentMessage{appointment, false, false});
        }
    }
    // Sent once after the single appointments, even if the service returned no list.
    m_messenger.Send(UpdateScheduleMessage{});
}

} // namespace vellora
