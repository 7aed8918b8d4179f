#pragma once

#include "viewmodels/checklists/checklistservices.h"
#include "viewmodels/common/command.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/attendance.h"
#include "models/checklist.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class MenuItemViewModel;

// One entry of a list. The list owns its entries; an entry knows its list only while it exists.
class BaseChecklistItemViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int kind READ Kind CONSTANT)
    Q_PROPERTY(bool isChecked READ IsChecked WRITE SetIsChecked NOTIFY isCheckedChanged)
    // Follows the tick at once: with done entries hidden a ticked entry leaves its card; an
    // attendance entry always shows.
    Q_PROPERTY(bool show READ Show NOTIFY isCheckedChanged)
    Q_PROPERTY(QString checkMarkString READ CheckMarkString NOTIFY isCheckedChanged)
    Q_PROPERTY(QString modifierIcon READ ModifierIcon NOTIFY isCheckedChanged)
    Q_PROPERTY(QString iconText READ IconText CONSTANT)
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(QString displaySubTitle READ DisplaySubTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(vellora::StudentViewModel* student READ Student CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* checkCommand READ CheckCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editCommand READ EditCommand CONSTANT)
    Q_PROPERTY(vellora::Command* removeCommand READ RemoveCommand CONSTANT)

public:
    // The row a view draws for the entry.
    enum EntryKind
    {
        AttendanceEntry = 0,
        StudentEntry = 1,
        TodoEntry = 2,
    };
    Q_ENUM(EntryKind)

    // The list must be a QObject; the entry forgets it once it is destroyed.
    BaseChecklistItemViewModel(IChecklistItemOwner& list, QObject* parent = nullptr);

    virtual int Kind() const = 0;

    bool IsChecked() const { return m_isChecked; }
    // A new value is kept, announced and handed to IsCheckedChanged.
    void SetIsChecked(bool checked);
    bool Show() const;
    QString CheckMarkString() const;
    virtual QString ModifierIcon() const { return QString(); }
    virtual QString IconText() const { return QString(); }
    virtual QString DisplayTitle() const = 0;
    virtual QString DisplaySubTitle() const { return QString(); }
    virtual StudentViewModel* Student() const { return nullptr; }

    QList<MenuItemViewModel*> MenuItems();
    QVariantList MenuItemObjects();
    Command* CheckCommand();
    Command* EditCommand();
    Command* RemoveCommand();

    virtual bool CanEditCommand() { return false; }
    virtual QCoro::Task<void> EditCommandExecute();
    virtual bool CanRemoveCommand() { return false; }
    virtual QCoro::Task<void> RemoveCommandExecute();
    // Stores what the entry holds that is not stored yet.
    virtual QCoro::Task<void> SaveChanges() = 0;
    // Whether SaveChanges has anything to store; leaving the page asks it of every entry.
    virtual bool HasChanges() const = 0;

Q_SIGNALS:
    void isCheckedChanged();
    void displayTitleChanged();

protected:
    virtual void IsCheckedChanged() {}
    // Shows the stored state without storing it (a load, a failed store).
    void SetCheckedQuietly(bool checked);

    // The list while its object lives.
    IChecklistItemOwner* List() const { return m_listObject ? m_list : nullptr; }

    IChecklistItemOwner* m_list;
    QPointer<QObject> m_listObject;
    ChecklistServices m_services;

private:
    bool m_isChecked = false;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    Command* m_check = nullptr;
    Command* m_edit = nullptr;
    Command* m_remove = nullptr;
};

// A stored entry: its done flag is stored when it is ticked; its remark can be edited and the entry
// removed.
class CoreChecklistItemViewModel : public vellora::BaseChecklistItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::Command* saveRemarkCommand READ SaveRemarkCommand CONSTANT)

public:
    CoreChecklistItemViewModel(IChecklistItemOwner& list, const ChecklistEntry& entry,
                               QObject* parent = nullptr);

    const ChecklistEntry& Entry() const { return m_entry; }
    QString EditedRemark() const { return m_editedRemark; }

    bool CanEditCommand() override { return true; }
    QCoro::Task<void> EditCommandExecute() override;
    bool CanRemoveCommand() override { return true; }
    QCoro::Task<void> RemoveCommandExecute() override;
    QCoro::Task<void> SaveChanges() override;
    bool HasChanges() const override;

    Command* SaveRemarkCommand();
    QCoro::Task<void> SaveRemarkCommandExecute();

protected:
    void IsCheckedChanged() override;
    // The done flag was stored.
    virtual void Stored() {}

    ChecklistEntry m_entry;

private:
    QString m_editedRemark;
    Command* m_saveRemark = nullptr;
};

// An entry of a student checklist: the student with a remark.
class ChecklistItemViewModel : public vellora::CoreChecklistItemViewModel
{
    Q_OBJECT

public:
    ChecklistItemViewModel(IChecklistItemOwner& list, const ChecklistEntry& entry,
                           const std::optional<vellora::Student>& student, QObject* parent = nullptr);

    int Kind() const override { return StudentEntry; }
    QString DisplayTitle() const override;
    QString DisplaySubTitle() const override { return m_entry.remark.value_or(QString()); }
    StudentViewModel* Student() const override { return m_student; }

private:
    std::optional<vellora::Student> m_record;
    StudentViewModel* m_student = nullptr;
};

// An entry of a to-do list: the to-do's text.
class TodoListItemViewModel : public vellora::CoreChecklistItemViewModel
{
    Q_OBJECT

public:
    using CoreChecklistItemViewModel::CoreChecklistItemViewModel;

    int Kind() const override { return TodoEntry; }
    QString DisplayTitle() const override { return m_entry.remark.value_or(QString()); }

protected:
    void IsCheckedChanged() override;
};

// A late or unexcused student of a lesson; ticked and saved, the attendance is excused.
class AttendanceListItemViewModel : public vellora::BaseChecklistItemViewModel
{
    Q_OBJECT

public:
    AttendanceListItemViewModel(IChecklistItemOwner& list, const vellora::Student& student,
                                const vellora::Attendance& attendance, QObject* parent = nullptr);

    int Kind() const override { return AttendanceEntry; }
    const vellora::Attendance& Attendance() const { return m_attendance; }
    AttendanceStatusEnum Status() const { return m_status; }
    QString DisplayTitle() const override;
    QString DisplaySubTitle() const override;
    QString IconText() const override;
    QString ModifierIcon() const override;
    StudentViewModel* Student() const override { return m_student; }
    QCoro::Task<void> SaveChanges() override;
    bool HasChanges() const override;

private:
    vellora::Student m_record;
    vellora::Attendance m_attendance;
    AttendanceStatusEnum m_status;
    StudentViewModel* m_student = nullptr;
};

} // namespace vellora
