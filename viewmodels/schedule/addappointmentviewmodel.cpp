/*
 * Keeps the start and end of a new appointment in step while the form is edited, and hands them to
 * the command service on save. Setters call Changed() only when a value really differs, while the
 * overrides for a moved start and a new time just adjust fields. Validation looks at days alone or
 * at days with times, depending on whether a time was set, and saving needs its message to be
 * empty.
 */
#include "viewmodels/schedule/addappointmentviewmodel.h"

#include "common/stringextensions.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/repetitionchoices.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"

namespace vellora {

namespace {

// Turns an empty text into no value; a text of spaces is passed on as it is.
std::optional<QString> Optional(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

AddAppointmentViewModel::AddAppointmentViewModel(ICommandService& commands, Messenger& messenger,
                                                 QObject* parent)
    : ScheduleEntryFormViewModel(Repetitions(), messenger, parent)
    , m_commands(commands)
{}

// Starts with a single day and a repetition end six months on, so 10 January gives 10 July.
// Changed() is not called here.
void AddAppointmentViewModel::Init(const DateTime& date)
{
    m_startsAt = date.Date();
    m_endsAt = m_startsAt;
    m_frequency = AppointmentRuleRepetitionEnum::Once;
    m_lastDay = m_startsAt.AddMonths(6);
}

void AddAppointmentViewModel::SetTitle(const QString& title)
{
    if (title != m_title) {
        m_title = title;
        Changed();
    }
}

void AddAppointmentViewModel::SetDescription(const QString& description)
{
    if (description != m_description) {
        m_description = description;
        Changed();
    }
}

void AddAppointmentViewModel::SetLocation(const QString& location)
{
    if (location != m_location) {
        m_location = location;
        Changed();
    }
}

void AddAppointmentViewModel::SetIsBlockingLessons(bool blocking)
{
    if (blocking != m_isBlockingLessons) {
        m_isBlockingLessons = blocking;
        Changed();
    }
}

// Relies on m_startsAt holding the new day already.
void AddAppointmentViewModel::StartDayMoved()
{
    if (m_endsAt < m_startsAt) {
        m_endsAt = m_startsAt;
    }
}

void AddAppointmentViewModel::SetEndsAt(const DateTime& day)
{
    if (day.Date() == m_endsAt) {
        return;
    }
    m_endsAt = day.Date();
    Changed();
}

void AddAppointmentViewModel::StartTimeMoved(TimeSpan previous)
{
    // The previous start is needed to get the length: 8:00 to 8:45 with the start moved to 9:30
    // gives 9:30 + 0:45 = 10:15. A start of 23:30 would give 24:15, which ValidationMessage() then
    // rejects.
    m_endsAtTime = m_startsAtTime + (m_endsAtTime - previous);
}

QString AddAppointmentViewModel::StartsAtHeader() const
{
    return m_hasMultipleDays ? Resources::EventFrom() : Resources::EventDate();
}

QString AddAppointmentViewModel::EndDateHeader() const
{
    return m_hasMultipleDays ? Resources::EventUntil() : QString();
}

// Over several days the end date carries this label, so the time gets it only on a single day.
QString AddAppointmentViewModel::EndTimeHeader() const
{
    return m_hasTime && !m_hasMultipleDays ? Resources::EventUntil() : QString();
}

QList<AppointmentRuleRepetitionEnum> AddAppointmentViewModel::Repetitions()
{
    return RepetitionsUpTo(AppointmentRuleRepetitionEnum::EveryYear);
}

QString AddAppointmentViewModel::ValidationMessage() const
{
    // A timed appointment lies within its day: an end at or past midnight cannot be placed.
    if (m_hasTime && m_endsAtTime >= Midnight()) {
        return Resources::EndAfterMidnight();
    }
    // Equal ends are accepted: 8:00 to 8:00 on one day passes, and so does an all-day entry that
    // ends on its first day.
    if (m_hasTime ? (m_endsAt + m_endsAtTime) < (m_startsAt + m_startsAtTime) : m_endsAt < m_startsAt) {
        return Resources::EndBeforeStart();
    }
    return QString();
}

bool AddAppointmentViewModel::CanSaveEntry() const
{
    return !StringExtensions::IsBlank(m_title) && ValidationMessage().isEmpty();
}

void AddAppointmentViewModel::SetTime()
{
    m_hasTime = true;
    m_startsAtTime = TimeSpan::FromHours(8);
    m_endsAtTime = TimeSpan::FromMinutes(8 * 60 + 45);
}

Command* AddAppointmentViewModel::SetMultipleDaysCommand()
{
    // Several days and repetition exclude each other, so this drops a chosen repetition and hides
    // its last day.
    return LazyCommand(m_setMultipleDaysCommand, this, [this] {
        m_hasMultipleDays = true;
        m_isLastDayVisible = false;
        m_frequency = AppointmentRuleRepetitionEnum::Once;
        Changed();
    });
}

QCoro::Task<void> AddAppointmentViewModel::Save()
{
    const bool once = m_frequency == AppointmentRuleRepetitionEnum::Once;
    // The last day has three sources: the start day for a single day, the chosen end for several
    // days, and the end of the repetition otherwise. An entry on 3 March repeating until 3
    // September passes 3 September, whatever m_endsAt holds.
    const DateTime lastDay = once ? (m_hasMultipleDays ? m_endsAt : m_startsAt) : m_lastDay;
    // The times are passed even for an all-day entry; the last argument tells that they do not
    // count.
    co_await m_commands.AddAppointments(m_title, Optional(m_description), Optional(m_location), m_startsAt,
                                        lastDay, m_startsAtTime, m_endsAtTime, m_frequency,
                                        m_isBlockingLessons, !m_hasTime);
}

} // namespace vellora
