#include "viewmodels/students/editstudentnameviewmodel.h"

#include "common/stringextensions.h"

#include "common/error.h"
#include "contracts/icommandservice.h"
#include "localization/resources.h"

namespace vellora {

EditStudentNameViewModel::EditStudentNameViewModel(ICommandService& commands, QObject* parent)
    : ContentDialogViewModelBase(parent)
    , m_commands(commands)
{}

void EditStudentNameViewModel::Init(Student* student)
{
    if (!student) {
        throw ArgumentError(QStringLiteral("student"));
    }
    m_student = student;
    SetFirstName(student->firstName.value_or(QString()));
    SetLastName(student->lastName.value_or(QString()));
    SetId(student->studentId.value_or(QString()));
    RaisePrimaryButtonCanExecuteChanged();
}

bool EditStudentNameViewModel::Set(QString& field, const QString& value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

void EditStudentNameViewModel::SetFirstName(const QString& value)
{
    if (Set(m_firstName, value)) {
        Q_EMIT firstNameChanged();
        RaisePrimaryButtonCanExecuteChanged();
    }
}

void EditStudentNameViewModel::SetLastName(const QString& value)
{
    if (Set(m_lastName, value)) {
        Q_EMIT lastNameChanged();
        RaisePrimaryButtonCanExecuteChanged();
    }
}

void EditStudentNameViewModel::SetId(const QString& value)
{
    if (Set(m_id, value)) {
        Q_EMIT idChanged();
        RaisePrimaryButtonCanExecuteChanged();
    }
}

QString EditStudentNameViewModel::PrimaryButtonText() const
{
    return Resources::Save();
}

QString EditStudentNameViewModel::SecondaryButtonText() const
{
    return Resources::Cancel();
}

bool EditStudentNameViewModel::CanPrimaryButtonExecute() const
{
    if (!m_student || StringExtensions::IsBlank(m_firstName) || StringExtensions::IsBlank(m_lastName)) {
        return false;
    }
    return m_firstName != m_student->firstName.value_or(QString()) ||
           m_lastName != m_student->lastName.value_or(QString()) ||
           m_id != m_student->studentId.value_or(QString());
}

QCoro::Task<void> EditStudentNameViewModel::PrimaryButtonCommandExecute()
{
    // The opener saves after the dialog has answered.
    co_return;
}

QCoro::Task<void> EditStudentNameViewModel::SaveChanges()
{
    Student* student = m_student;
    if (!student) {
        throw InvalidOperationError(QStringLiteral("Init was not called"));
    }
    // Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
    const std::optional<QString> firstName = m_firstName, lastName = m_lastName, schoolId = m_id;
    const std::optional<Student> renamed =
        co_await m_commands.RenameStudent(student->id, firstName, lastName, schoolId);
    if (renamed) {
        student->firstName = renamed->firstName;
        student->lastName = renamed->lastName;
        student->studentId = renamed->studentId;
    }
}

} // namespace vellora
