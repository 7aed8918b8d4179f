/*
 * Runs the dialog that edits a student's names and school id. Init links it to the caller's record
 * and fills the fields; the setters refresh the Save button, which compares fields and record. The
 * primary button stores nothing itself: the opener awaits SaveChanges, which writes the stored
 * values back into that record.
 */
#include "viewmodels/students/editstudentnameviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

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
    // Kept as a pointer, so the record must outlive the dialog's use, including the wait in
    // SaveChanges. It is set before the fields because their setters refresh a button that reads
    // it.
    m_student = student;
    SetFirstName(student->firstName.value_or(QString()));
    SetLastName(student->lastName.value_or(QString()));
    SetId(student->studentId.value_or(QString()));
    // Needed even if no setter saw a change, since the button also depends on m_student.
    RaisePrimaryButtonCanExecuteChanged();
}

void EditStudentNameViewModel::SetFirstName(const QString& value)
{
    if (AssignAndNotify(m_firstName, value, this, &EditStudentNameViewModel::firstNameChanged)) {
        RaisePrimaryButtonCanExecuteChanged();
    }
}

void EditStudentNameViewModel::SetLastName(const QString& value)
{
    if (AssignAndNotify(m_lastName, value, this, &EditStudentNameViewModel::lastNameChanged)) {
        RaisePrimaryButtonCanExecuteChanged();
    }
}

void EditStudentNameViewModel::SetId(const QString& value)
{
    if (AssignAndNotify(m_id, value, this, &EditStudentNameViewModel::idChanged)) {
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
    // Both names are required, the id is not. With Ann, Lee and id 7 stored, clearing the id
    // enables Save, while clearing the last name disables it.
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
    // A local copy of the pointer, so the code after the wait doesn't read the dialog.
    Student* student = m_student;
    if (!student) {
        throw InvalidOperationError(QStringLiteral("Init was not called"));
    }
    // Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
    const std::optional<QString> firstName = m_firstName, lastName = m_lastName, schoolId = m_id;
    const std::optional<Student> renamed =
        co_await m_commands.RenameStudent(student->id, firstName, lastName, schoolId);
    // Takes over just the three edited fields; without a student in the answer the record stays
    // unchanged.
    if (renamed) {
        student->firstName = renamed->firstName;
        student->lastName = renamed->lastName;
        student->studentId = renamed->studentId;
    }
}

} // namespace vellora
