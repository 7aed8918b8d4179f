#pragma once

#include "viewmodels/common/command.h"

#include "models/attendanceaggregates.h"
#include "models/remarkstatus.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class DataService;
class IAttendancesDataService;
class ICommandService;
class IContentDialogService;
class ILogger;
class Messenger;

// What the reusable remarks' settings work with.
struct ReusableRemarkServices
{
    DataService& data;
    ICommandService& commands;
    IContentDialogService& dialogs;
    IAttendancesDataService& attendances;
    Messenger& messenger;
    ILogger* logger = nullptr;
};

// One reusable remark on the settings page: its icon among the editor's choices, renaming and
// deleting it.
class StudentDetailRemarkStatusViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title NOTIFY remarkStatusChanged)
    Q_PROPERTY(QStringList iconPaths READ IconPaths CONSTANT)
    Q_PROPERTY(
        int selectedIconIndex READ SelectedIconIndex WRITE SetSelectedIconIndex NOTIFY remarkStatusChanged)
    Q_PROPERTY(
        bool showInAttendance READ ShowInAttendance WRITE SetShowInAttendance NOTIFY remarkStatusChanged)
    Q_PROPERTY(vellora::Command* renameCommand READ RenameCommand CONSTANT)
    // Rename and delete, for the entry's menu.
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* deleteCommand READ DeleteCommand CONSTANT)

public:
    explicit StudentDetailRemarkStatusViewModel(ReusableRemarkServices services, QObject* parent = nullptr);

    void Init(const vellora::RemarkStatus& status);

    const vellora::RemarkStatus& RemarkStatus() const { return m_status; }
    QString Title() const { return m_status.title.value_or(QString()); }
    const QList<RemarkStatusIcon>& Icons() const { return m_icons; }
    QStringList IconPaths() const;
    int SelectedIconIndex() const;
    // Another icon is stored at once, without waiting for the store.
    void SetSelectedIconIndex(int index);

    bool ShowInAttendance() const { return m_status.showInAttendance; }
    // Stored at once, without waiting for the store.
    void SetShowInAttendance(bool show);

    Command* RenameCommand();
    Command* DeleteCommand();
    QCoro::Task<void> Rename();

Q_SIGNALS:
    void remarkStatusChanged();

private:
    QCoro::Task<void> Store();
    void StoreLater(const QString& what);
    QVariantList MenuItemObjects();
    QCoro::Task<void> Delete();

    ReusableRemarkServices m_services;
    vellora::RemarkStatus m_status;
    QList<RemarkStatusIcon> m_icons;
    Command* m_rename = nullptr;
    Command* m_delete = nullptr;
    QVariantList m_menuItems;
};

// Every reusable remark in title order, for the settings page; a new one is appended and named at
// once, a deleted one is dropped on its message.
class EditReusableRemarksViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList remarkStatuus READ RemarkStatuusObjects NOTIFY remarkStatuusChanged)
    Q_PROPERTY(vellora::Command* addRemarkStatusCommand READ AddRemarkStatusCommand CONSTANT)

public:
    explicit EditReusableRemarksViewModel(ReusableRemarkServices services, QObject* parent = nullptr);
    ~EditReusableRemarksViewModel() override;

    const QList<StudentDetailRemarkStatusViewModel*>& RemarkStatuus();
    Command* AddRemarkStatusCommand();
    void RemoveRemark(int id);

Q_SIGNALS:
    void remarkStatuusChanged();

private:
    QCoro::Task<void> AddRemarkStatus();
    QVariantList RemarkStatuusObjects();

    ReusableRemarkServices m_services;
    std::optional<QList<StudentDetailRemarkStatusViewModel*>> m_entries;
    Command* m_add = nullptr;
};

} // namespace vellora
