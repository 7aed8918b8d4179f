#pragma once

#include "viewmodels/common/contentdialogviewmodelbase.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"

#include <QString>

namespace vellora {

class ICommandService;
class Messenger;

// The title-and-notes dialog of an appointment in one of the three edit scopes: the occurrence
// (starting from its own title and notes), the whole series or this and the following occurrences
// (both starting from the series' title and notes). Saving stores them and reloads the schedule.
class EditTitleNotesViewModel : public ContentDialogViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString editTitle READ EditTitle WRITE SetEditTitle NOTIFY editTitleChanged)
    Q_PROPERTY(
        QString editDescription READ EditDescription WRITE SetEditDescription NOTIFY editDescriptionChanged)

public:
    enum class Scope
    {
        Appointment,
        AppointmentRule,
        Appointments
    };

    EditTitleNotesViewModel(ICommandService& commands, Messenger& messenger, Scope scope,
                            const vellora::Appointment& appointment, const vellora::AppointmentRule& rule,
                            QObject* parent = nullptr);

    QString Title() const override;
    QString DataTemplate() const override;
    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;

    QString EditTitle() const { return m_title; }
    void SetEditTitle(const QString& title);
    QString EditDescription() const { return m_description; }
    void SetEditDescription(const QString& description);

Q_SIGNALS:
    void editTitleChanged();
    void editDescriptionChanged();

protected:
    QCoro::Task<void> PrimaryButtonCommandExecute() override;

private:
    ICommandService& m_commands;
    Messenger& m_messenger;
    Scope m_scope;
    vellora::Appointment m_appointment;
    vellora::AppointmentRule m_rule;
    QString m_title;
    QString m_description;
    // The title as stored and as the dialog first showed it; they differ for a holiday of the lists.
    QString m_storedTitle;
    QString m_shownTitle;
};

} // namespace vellora
