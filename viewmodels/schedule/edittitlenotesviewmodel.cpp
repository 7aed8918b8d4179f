/*
 * Edits the title and notes of one occurrence, a whole series or an occurrence and its followers,
 * as the scope given at construction decides. The scope picks the texts to start from, the dialog
 * template and the store command that the primary button runs. The title is kept in three forms:
 * as stored, as shown at opening and as edited; comparing the last two tells whether the user
 * changed it.
 */
#include "viewmodels/schedule/edittitlenotesviewmodel.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/holidayviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "contracts/icommandservice.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"

namespace vellora {

EditTitleNotesViewModel::EditTitleNotesViewModel(ICommandService& commands, Messenger& messenger, Scope scope,
                                                 const vellora::Appointment& appointment,
                                                 const vellora::AppointmentRule& rule, QObject* parent)
    : ContentDialogViewModelBase(parent)
    , m_commands(commands)
    , m_messenger(messenger)
    , m_scope(scope)
    , m_appointment(appointment)
    , m_rule(rule)
{
    // Only the single occurrence starts from its own texts. Both series scopes start from the
    // rule's, even when the occurrence they were opened on has different ones.
    if (scope == Scope::Appointment) {
        m_storedTitle = appointment.descriptionShort.value_or(QString());
        m_description = appointment.descriptionLong.value_or(QString());
    } else {
        m_storedTitle = rule.title.value_or(QString());
        m_description = rule.description.value_or(QString());
    }
    // Kept apart from m_title, which the setter overwrites, so that saving can still compare with
    // what was first shown.
    m_shownTitle = ShownTitle(rule, m_storedTitle);
    m_title = m_shownTitle;
}

QString EditTitleNotesViewModel::Title() const
{
    return Resources::AppointmentEdit();
}

QString EditTitleNotesViewModel::DataTemplate() const
{
    // There is no default case, so a compiler can warn when a new scope is not handled; the single
    // occurrence leaves the switch for the return below.
    switch (m_scope) {
    case Scope::AppointmentRule:
        return ScheduleTemplates::EditAppointmentRuleTitleNotes;
    case Scope::Appointments:
        return ScheduleTemplates::EditAppointmentsTitleNotes;
    case Scope::Appointment:
        break;
    }
    return ScheduleTemplates::EditAppointmentTitleNotes;
}

QString EditTitleNotesViewModel::PrimaryButtonText() const
{
    return Resources::Save();
}

QString EditTitleNotesViewModel::SecondaryButtonText() const
{
    return Resources::Cancel();
}

void EditTitleNotesViewModel::SetEditTitle(const QString& title)
{
    AssignAndNotify(m_title, title, this, &EditTitleNotesViewModel::editTitleChanged);
}

void EditTitleNotesViewModel::SetEditDescription(const QString& description)
{
    AssignAndNotify(m_description, description, this, &EditTitleNotesViewModel::editDescriptionChanged);
}

QCoro::Task<void> EditTitleNotesViewModel::PrimaryButtonCommandExecute()
{
    // A holiday's name left as shown keeps the name it is stored under, so that it still follows
    // the language of the texts.
    if (m_title == m_shownTitle) {
        // Assigned directly and not through SetEditTitle, so no signal makes the open field switch
        // to the stored name.
        m_title = m_storedTitle;
    }
    switch (m_scope) {
    case Scope::Appointment:
        co_await m_commands.ChangeAppointmentTitleDescription(m_appointment.id, m_title, m_description);
        break;
    case Scope::AppointmentRule:
        co_await m_commands.ChangeAppointmentRuleTitleDescription(m_rule.id, m_title, m_description);
        break;
    case Scope::Appointments:
        // The rule id alone does not say which occurrence the edit starts from, so the
        // occurrence's day goes along.
        co_await m_commands.ChangeAppointmentsTitleDescription(m_rule.id, m_title, m_description,
                                                               m_appointment.firstDay);
        break;
    }
    // Sent after the command has completed, so that receivers reading the store find the new
    // texts; an exception from the command skips it. The view model has to live until then, as the
    // messenger is reached through it.
    m_messenger.Send(UpdateScheduleMessage{});
}

} // namespace vellora
