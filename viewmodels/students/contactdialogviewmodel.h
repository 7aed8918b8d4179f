#pragma once

#include "viewmodels/common/contentdialogviewmodelbase.h"
#include "viewmodels/students/contactinfoservices.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

// What the dialogs that add and that change an e-mail address or a phone number share: the name
// and content the teacher types, the kind's placeholder and glyph, and the names offered. The
// dialogs name it with its namespace as their base: QML's type registrar finds the properties only
// so.
class ContactDialogViewModel : public ContentDialogViewModelBase
{
    Q_OBJECT
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(QString content READ Content WRITE SetContent NOTIFY contentChanged)
    Q_PROPERTY(QString contentPlaceHolder READ ContentPlaceHolder CONSTANT)
    Q_PROPERTY(QString image READ Image CONSTANT)
    Q_PROPERTY(QStringList presets READ Presets CONSTANT)

public:
    QString Name() const { return m_name; }
    void SetName(const QString& name);
    QString Content() const { return m_content; }
    void SetContent(const QString& content);
    QString ContentPlaceHolder() const;
    QString Image() const;
    QStringList Presets() const;

Q_SIGNALS:
    void nameChanged();
    void contentChanged();

protected:
    ContactDialogViewModel(const StudentContactInfoServices& services, const ContactKind& kind,
                           QObject* parent);

    StudentContactInfoServices m_services;
    const ContactKind& m_kind;

private:
    QString m_name;
    QString m_content;
};

} // namespace vellora
