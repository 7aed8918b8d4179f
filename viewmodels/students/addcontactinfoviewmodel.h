#pragma once

#include "viewmodels/common/contentdialogviewmodelbase.h"
#include "viewmodels/students/contactinfoservices.h"

#include "models/student.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace vellora {

// The dialog that adds an e-mail address or a phone number. The opener stores the entry once the
// dialog closed with its primary button; neither name nor content is checked for its form.
class AddContactInfoViewModel : public ContentDialogViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(QString content READ Content WRITE SetContent NOTIFY contentChanged)
    Q_PROPERTY(QString contentPlaceHolder READ ContentPlaceHolder CONSTANT)
    Q_PROPERTY(QString image READ Image CONSTANT)
    Q_PROPERTY(QStringList presets READ Presets CONSTANT)

public:
    void SetStudent(const vellora::Student& student) { m_student = student; }
    const vellora::Student& Student() const { return m_student; }

    QString Name() const { return m_name; }
    void SetName(const QString& name);
    QString Content() const { return m_content; }
    void SetContent(const QString& content);
    QString ContentPlaceHolder() const;
    QString Image() const;
    QStringList Presets() const;

    QString Title() const override;
    QString DataTemplate() const override;
    QString PrimaryButtonText() const override;
    QString SecondaryButtonText() const override;
    bool CanPrimaryButtonExecute() const override;

    // Adds the entry to the student.
    QCoro::Task<void> SaveChanges();

Q_SIGNALS:
    void nameChanged();
    void contentChanged();

protected:
    AddContactInfoViewModel(const StudentContactInfoServices& services, const ContactKind& kind,
                            QObject* parent);
    QCoro::Task<void> PrimaryButtonCommandExecute() override { co_return; }

private:
    StudentContactInfoServices m_services;
    const ContactKind& m_kind;
    vellora::Student m_student;
    QString m_name;
    QString m_content;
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
