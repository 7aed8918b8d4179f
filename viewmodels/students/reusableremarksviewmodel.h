#pragma once

#include "viewmodels/common/command.h"

#include "models/attendanceaggregates.h"
#include "models/remarkstatus.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vellora {

class IAttendancesDataService;
class ICommandService;
class IContentDialogService;
class ILogger;
class Messenger;

// What the reusable remarks' settings work with.
struct ReusableRemarkServices
{
    StoreReads<AttendanceReads> data;
    ICommandService& commands;
    IContentDialogService& dialogs;
    IAttendancesDataService& attendances;
    Messenger& messenger;
    ILogger* logger = nullptr;
};

// One reusable remark, on the settings page and in a student's lesson rows: its icon among the
// editor's choices, whether the attendance offers it, renaming and deleting it. A change is shown at
// once and stored in the background; one the store refuses is taken back and reported.
class StudentDetailRemarkStatusViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title NOTIFY remarkStatusChanged)
    // The glyph of the icon; empty without one.
    Q_PROPERTY(QString icon READ Icon NOTIFY remarkStatusChanged)
    Q_PROPERTY(bool hasIcon READ HasIcon NOTIFY remarkStatusChanged)
    Q_PROPERTY(QStringList iconPaths READ IconPaths CONSTANT)
    // What each icon of iconPaths shows, in words: a screen reader reads a glyph as nothing.
    Q_PROPERTY(QStringList iconNames READ IconNames CONSTANT)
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
    QString Icon() const;
    bool HasIcon() const { return m_status.icon.has_value() && !m_status.icon->isEmpty(); }
    QStringList IconPaths() const;
    QStringList IconNames() const;
    int SelectedIconIndex() const;
    void SetSelectedIconIndex(int index);
    // Shows the icon and stores it; false when the store refused it, which shows the old icon again.
    QCoro::Task<bool> ChangeIcon(int index);

    bool ShowInAttendance() const { return m_status.showInAttendance; }
    void SetShowInAttendance(bool show);
    // As ChangeIcon.
    QCoro::Task<bool> ChangeShowInAttendance(bool show);

    Command* RenameCommand();
    Command* DeleteCommand();
    QCoro::Task<void> Rename();

Q_SIGNALS:
    void remarkStatusChanged();

private:
    QCoro::Task<void> Store();
    // Stores the record; on a failure puts back what the undo gives, tells the teacher and answers
    // false.
    QCoro::Task<bool> StoreOrUndo(std::function<void(vellora::RemarkStatus&)> undo);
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
