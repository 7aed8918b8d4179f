#pragma once

#include "viewmodels/students/contactdialogviewmodel.h"

#include "models/student.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vellora {

// The dialog that adds an e-mail address or a phone number. The opener stores the entry once the
// dialog closed with its primary button; neither name nor content is checked for its form.
class AddContactInfoViewModel : public vellora::ContactDialogViewModel
{
    Q_OBJECT

public:
    void SetStudent(const vellora::Student& student) { m_student = student; }
    const vellora::Student& Student() const { return m_student; }

    QString Title() const override;
    QString DataTemplate() const override;
    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;
    bool CanPrimaryButtonExecute() const override;

    // Adds the entry to the student.
    QCoro::Task<void> SaveChanges();

protected:
    AddContactInfoViewModel(const StudentContactInfoServices& services, const ContactKind& kind,
                            QObject* parent);
    QCoro::Task<void> PrimaryButtonCommandExecute() override { co_return; }

private:
    vellora::Student m_student;
};

class AddEmailContactInfoViewModel final : public AddContactInfoViewModel
{
    Q_OBJECT

public:
    explicit AddEmailContactInfoViewModel(const StudentContactInfoServices& services,
                                          QObject* parent = nullptr);
};

class AddPhoneContactInfoViewModel final : public AddContactInfoViewModel
{
    Q_OBJECT

public:
    explicit AddPhoneContactInfoViewModel(const StudentContactInfoServices& services,
                                          QObject* parent = nullptr);
};

} // namespace vellora
