#pragma once

#include "viewmodels/common/contentdialogviewmodelbase.h"

#include "models/student.h"

#include <QString>

namespace vellora {

class ICommandService;

// The small dialog that changes a student's first name, last name and school id in one step. The
// opener awaits SaveChanges after the primary button.
class EditStudentNameViewModel : public ContentDialogViewModelBase
{
    Q_OBJECT

    Q_PROPERTY(QString firstName READ FirstName WRITE SetFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ LastName WRITE SetLastName NOTIFY lastNameChanged)
    Q_PROPERTY(QString id READ Id WRITE SetId NOTIFY idChanged)

public:
    explicit EditStudentNameViewModel(ICommandService& commands, QObject* parent = nullptr);

    // Copies the names and the id of the record; the record itself takes the saved values.
    void Init(Student* student);

    QString FirstName() const { return m_firstName; }
    void SetFirstName(const QString& value);
    QString LastName() const { return m_lastName; }
    void SetLastName(const QString& value);
    QString Id() const { return m_id; }
    void SetId(const QString& value);

    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;
    bool CanPrimaryButtonExecute() const override;

    // Renames the student through the command service and copies what it stored into the record
    // given to Init. A failure passes to the caller; the record keeps its names.
    QCoro::Task<void> SaveChanges();

Q_SIGNALS:
    void firstNameChanged();
    void lastNameChanged();
    void idChanged();

protected:
    QCoro::Task<void> PrimaryButtonCommandExecute() override;

private:
    ICommandService& m_commands;
    Student* m_student = nullptr;
    QString m_firstName;
    QString m_lastName;
    QString m_id;
};

} // namespace vellora
