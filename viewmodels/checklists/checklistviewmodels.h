#pragma once

#include "common/stringextensions.h"
#include "viewmodels/checklists/checklistservices.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/students/studentviewmodel.h"

#include "common/datetime.h"
#include "contracts/storereads.h"
#include "models/appointment.h"
#include "models/attendance.h"
#include "models/attendanceaggregates.h"
#include "models/checklist.h"
#include "models/checklistentrystudentaggregate.h"
#include "models/course.h"
#include "models/student.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class BaseChecklistItemViewModel;
class ICommandService;
class IContentDialogService;
class ILogger;
class IMessageBoxService;
class IVelloraSettingsService;
class MenuItemViewModel;
class Messenger;
class StudentsPickerViewModel;

// The records a list's entries are made from, read off the GUI thread in the order shown.
struct ChecklistItemsData
{
    QList<ChecklistEntryStudentAggregate> Entries;
    QList<StudentAttendanceAggregate> Attendances;
};

// One list with its entries, as a card of the checklists page or the lesson's preparations. The
// entries are read the first time a view asks for them. An operation a kind of list lacks raises
// NotSupportedError, and its command cannot execute.
class BaseChecklistViewModel : public QObject, public IChecklistItemOwner
{
    Q_OBJECT
    Q_PROPERTY(QVariantList items READ ItemObjects NOTIFY itemsChanged)
    Q_PROPERTY(bool isEditable READ IsEditable CONSTANT)
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY titlesChanged)
    Q_PROPERTY(QString displaySubTitle READ DisplaySubTitle NOTIFY titlesChanged)
    Q_PROPERTY(QString color READ Color NOTIFY titlesChanged)
    Q_PROPERTY(QString displayCompletedText READ DisplayCompletedText NOTIFY displayCompletedTextChanged)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(
        vellora::Command* showDeleteChecklistFlyoutCommand READ ShowDeleteChecklistFlyoutCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showEditChecklistFlyoutCommand READ ShowEditChecklistFlyoutCommand CONSTANT)
    Q_PROPERTY(
        vellora::Command* showAddChecklistItemDialogCommand READ ShowAddChecklistItemDialogCommand CONSTANT)

public:
    explicit BaseChecklistViewModel(const ChecklistServices& services, QObject* parent = nullptr);
    ~BaseChecklistViewModel() override;

    // The entries; none until the first load has ended. Reading them while none are there and no
    // load was asked for starts one; records kept by KeepItemsToMake are made into entries at once.
    const std::optional<QList<BaseChecklistItemViewModel*>>& Items();
    bool HasItems() const { return m_items.has_value(); }
    QVariantList ItemObjects();
    // (Re)reads the entries: the records on a worker, the entries made here.
    QCoro::Task<void> DispatchLoadItems() override;
    // Makes the entries from records read elsewhere (the page reads every card's at once).
    void SetLoadedItems(const ChecklistItemsData& data);
    // Keeps records read elsewhere to make the entries from later: by Items or MakeKeptItems. Until
    // then the count of ticked entries is read from the records.
    void KeepItemsToMake(ChecklistItemsData data);
    bool HasItemsToMake() const { return m_itemsToMake.has_value(); }
    // Makes the entries of the kept records now; throws when an entry cannot be made.
    void MakeKeptItems();
    // Stores what each entry holds that is not stored yet, in list order.
    QCoro::Task<void> SaveChanges();

    QString DisplayCompletedText() const;
    QList<MenuItemViewModel*> MenuItems();
    QVariantList MenuItemObjects();

    virtual bool IsEditable() const { return false; }
    virtual QString DisplayTitle() = 0;
    virtual QString DisplaySubTitle() = 0;
    virtual QString Color() const = 0;
    // The date the page orders its cards by; none sorts first.
    virtual std::optional<DateTime> SortCriteria() const = 0;
    int ChecklistId() const override { return 0; }

    Command* ShowDeleteChecklistFlyoutCommand();
    Command* ShowEditChecklistFlyoutCommand();
    Command* ShowAddChecklistItemDialogCommand();

    virtual bool CanShowDeleteChecklistFlyoutCommand() { return false; }
    virtual QCoro::Task<void> ShowDeleteChecklistFlyoutCommandExecute();
    virtual bool CanShowEditChecklistFlyoutCommand() { return false; }
    virtual QCoro::Task<void> ShowEditChecklistFlyoutCommandExecute() = 0;
    virtual QCoro::Task<void> DeleteChecklistCommandExecute();
    virtual bool CanShowAddChecklistItemDialogCommand() { return false; }
    virtual QCoro::Task<void> ShowAddChecklistItemDialogCommandExecute();

    const ChecklistServices& Services() const override { return m_services; }

Q_SIGNALS:
    void itemsChanged();
    void titlesChanged();
    void displayCompletedTextChanged();

protected:
    // What reads the records of the entries; runs on a worker, so it holds copies only.
    virtual std::function<ChecklistItemsData()> ItemsReader() const = 0;
    virtual QList<BaseChecklistItemViewModel*> MakeItems(const ChecklistItemsData& data) = 0;

    ChecklistServices m_services;

private:
    void ReplaceItems(QList<BaseChecklistItemViewModel*> items);

    std::optional<QList<BaseChecklistItemViewModel*>> m_items;
    std::optional<ChecklistItemsData> m_itemsToMake;
    bool m_loadRequested = false;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    Command* m_showDelete = nullptr;
    Command* m_showEdit = nullptr;
    Command* m_showAddItem = nullptr;
};

// A stored list: a student checklist or a to-do list. It is the data context of its own edit
// dialog.
class CoreCheckListViewModel : public vellora::BaseChecklistViewModel, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString editTitle READ EditTitle WRITE SetEditTitle NOTIFY editTitleChanged)
    Q_PROPERTY(QDateTime selectedDate READ SelectedQDate WRITE SetSelectedQDate NOTIFY selectedDateChanged)
    Q_PROPERTY(bool hasDueDate READ HasDueDate NOTIFY titlesChanged)
    Q_PROPERTY(vellora::Command* saveChecklistCommand READ SaveChecklistCommand CONSTANT)

public:
    using BaseChecklistViewModel::BaseChecklistViewModel;

    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveChecklistCommand(); }

    // The list and its course (none for a general to-do list); the date being edited starts at the
    // list's due date, else now.
    virtual void Init(const vellora::Checklist& checklist, const std::optional<vellora::Course>& course);

    const vellora::Checklist& Checklist() const { return m_checklist; }
    const std::optional<vellora::Course>& Course() const { return m_course; }
    int ChecklistId() const override { return m_checklist.id; }

    QString EditTitle() const { return m_editTitle; }
    void SetEditTitle(const QString& title);
    DateTime SelectedDate() const { return m_selectedDate; }
    void SetSelectedDate(const DateTime& date);
    QDateTime SelectedQDate() const;
    void SetSelectedQDate(const QDateTime& date);
    bool HasDueDate() const { return m_checklist.dueDate.has_value(); }

    bool IsEditable() const override { return true; }
    QString DisplayTitle() override;
    QString DisplaySubTitle() override { return m_checklist.title.value_or(QString()); }
    QString Color() const override;
    std::optional<DateTime> SortCriteria() const override { return m_checklist.dueDate; }

    virtual QString DeleteDescription() = 0;
    bool CanShowDeleteChecklistFlyoutCommand() override { return true; }
    QCoro::Task<void> ShowDeleteChecklistFlyoutCommandExecute() override;
    bool CanShowEditChecklistFlyoutCommand() override { return true; }
    QCoro::Task<void> DeleteChecklistCommandExecute() override;

    Command* SaveChecklistCommand();
    virtual bool CanSaveChecklistCommand() { return !StringExtensions::IsBlank(m_editTitle); }
    virtual QCoro::Task<void> SaveChecklistCommandExecute();

Q_SIGNALS:
    void editTitleChanged();
    void selectedDateChanged();

protected:
    // The day the list's title names: its lesson's for a lesson's list, else its due date.
    virtual std::optional<DateTime> TitleDate() const { return m_checklist.dueDate; }
    // " - " and the term's title when the course has more than one term; read once.
    QString TermSuffix();
    // Keeps the saving flag a little after a save, so a double press saves once.
    void EndSaving(bool& flag);

    vellora::Checklist m_checklist;
    std::optional<vellora::Course> m_course;
    QString m_editTitle;
    DateTime m_selectedDate;
    bool m_isSaving = false;

private:
    std::optional<QString> m_termSuffix;
    Command* m_saveChecklist = nullptr;
};

// A student checklist: one entry per student with a done flag and a remark.
class ChecklistViewModel : public vellora::CoreCheckListViewModel
{
    Q_OBJECT

public:
    using CoreCheckListViewModel::CoreCheckListViewModel;

    QString DeleteDescription() override;
    QCoro::Task<void> ShowEditChecklistFlyoutCommandExecute() override;
    bool CanShowAddChecklistItemDialogCommand() override;
    QCoro::Task<void> ShowAddChecklistItemDialogCommandExecute() override;

protected:
    std::function<ChecklistItemsData()> ItemsReader() const override;
    QList<BaseChecklistItemViewModel*> MakeItems(const ChecklistItemsData& data) override;

private:
    bool m_isPickerOpen = false;
};

// A to-do list: of a course, of a lesson (its preparations) or of nothing.
class TodoListViewModel : public vellora::CoreCheckListViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString editTodos READ EditTodos WRITE SetEditTodos NOTIFY editTodosChanged)

public:
    using CoreCheckListViewModel::CoreCheckListViewModel;

    // Reads the lesson of a lesson's list.
    void Init(const vellora::Checklist& checklist, const std::optional<vellora::Course>& course) override;
    // With the lesson already read (or none).
    void Init(const vellora::Checklist& checklist, const std::optional<vellora::Course>& course,
              const std::optional<vellora::Appointment>& appointment);

    const std::optional<vellora::Appointment>& Appointment() const { return m_appointment; }
    QString EditTodos() const { return m_editTodos; }
    void SetEditTodos(const QString& todos);

    QString DisplaySubTitle() override;
    std::optional<DateTime> SortCriteria() const override;
    QString DeleteDescription() override;
    QCoro::Task<void> ShowEditChecklistFlyoutCommandExecute() override;
    bool CanSaveChecklistCommand() override;
    QCoro::Task<void> SaveChecklistCommandExecute() override;

Q_SIGNALS:
    void editTodosChanged();
    // The entries were (re)made.
    void IsLoaded();

protected:
    std::optional<DateTime> TitleDate() const override;
    std::function<ChecklistItemsData()> ItemsReader() const override;
    QList<BaseChecklistItemViewModel*> MakeItems(const ChecklistItemsData& data) override;

private:
    std::optional<vellora::Appointment> m_appointment;
    QString m_editTodos;
    bool m_isSavingTodos = false;
};

// The late and unexcused students of one lesson. Nothing of it is stored as a list: a ticked entry
// excuses its attendance when the list is saved.
class AttendanceListViewModel : public vellora::BaseChecklistViewModel
{
    Q_OBJECT

public:
    using BaseChecklistViewModel::BaseChecklistViewModel;

    vellora::Course Course;
    vellora::Appointment Appointment;
    QList<NotableStateAttendances> Attendances;

    QString DisplayTitle() override;
    QString DisplaySubTitle() override;
    QString Color() const override;
    std::optional<DateTime> SortCriteria() const override;
    QCoro::Task<void> ShowEditChecklistFlyoutCommandExecute() override;

protected:
    std::function<ChecklistItemsData()> ItemsReader() const override;
    QList<BaseChecklistItemViewModel*> MakeItems(const ChecklistItemsData& data) override;

private:
    std::optional<QString> m_title;
};

// One card of the checklists page: a list with its entries. A card keeps its place on the page
// when its list is read again: the list read anew takes the old one's place.
class ChecklistItemGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vellora::BaseChecklistViewModel* list READ List NOTIFY listChanged)
    Q_PROPERTY(QVariantList items READ ItemObjects NOTIFY itemsChanged)

public:
    // Takes the list over.
    explicit ChecklistItemGroup(BaseChecklistViewModel* list, QObject* parent = nullptr);

    BaseChecklistViewModel* List() const { return m_list; }
    QVariantList ItemObjects() { return m_list->ItemObjects(); }
    // Whether both cards show the same list: the same attendance of a lesson or the same checklist.
    bool ShowsTheListOf(const ChecklistItemGroup& other) const;
    // Takes the other card's list in place of its own, which goes once its views have seen the
    // change; the other card is left without a list and must be deleted next.
    void TakeListOf(ChecklistItemGroup& other);

Q_SIGNALS:
    void listChanged();
    void itemsChanged();

private:
    BaseChecklistViewModel* m_list;
};

} // namespace vellora
