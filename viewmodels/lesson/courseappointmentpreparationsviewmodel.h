#pragma once

#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/facetteitemviewmodel.h"

#include "models/appointment.h"
#include "models/course.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class AddPreparationListViewModel;

// What the preparations tab works with.
struct PreparationsServices
{
    ChecklistServices lists;
    std::function<std::unique_ptr<AddPreparationListViewModel>()> createAddPreparationList;
};

// The preparations tab of the lesson page: the lesson's to-do list, ticked in place, or a way to
// enter one line by line. A lesson that still has free-text preparations shows that text instead;
// the text is stored when the teacher leaves the box, before the page moves to another lesson and
// when the tab goes, not on every key.
class CourseAppointmentPreparationsViewModel : public vellora::FacetteItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::TodoListViewModel* todoList READ TodoList NOTIFY todoListChanged)
    Q_PROPERTY(QString preparations READ Preparations WRITE SetPreparations NOTIFY preparationsChanged)
    Q_PROPERTY(bool hasOldTodos READ HasOldTodos NOTIFY hasOldTodosChanged)
    Q_PROPERTY(vellora::Command* showAddTodosCommand READ ShowAddTodosCommand CONSTANT)

public:
    explicit CourseAppointmentPreparationsViewModel(PreparationsServices services, QObject* parent = nullptr);
    // Stores free text not stored yet.
    ~CourseAppointmentPreparationsViewModel() override;

    vellora::Course Course;
    const vellora::Appointment& Appointment() const { return m_lesson; }
    void SetAppointment(const vellora::Appointment& lesson);

    TodoListViewModel* TodoList() const { return m_todoList; }
    QString Preparations() const { return m_lesson.preparations.value_or(QString()); }
    // Keeps the text being typed; storePreparations stores it.
    void SetPreparations(const QString& text);
    // The stored free text is not empty.
    bool HasOldTodos() const { return !m_storedPreparations.isEmpty(); }
    // Stores the free text when it differs from what is stored; the to-do area shows once it is
    // stored empty.
    Q_INVOKABLE void storePreparations();
    QCoro::Task<void> SavePreparations();

    Command* ShowAddTodosCommand();
    void UpdateSelectedItem(const QVariant& item) override;

Q_SIGNALS:
    void todoListChanged();
    void preparationsChanged();
    void hasOldTodosChanged();

protected:
    QCoro::Task<void> LoadInternalAsync() override;
    QCoro::Task<void> UpdateInternalAsync() override;

private:
    QCoro::Task<void> ShowAddTodoListDialog();
    void SetTodoList(TodoListViewModel* list);
    void ReloadFor(int checklistId);

    PreparationsServices m_services;
    vellora::Appointment m_lesson;
    QString m_storedPreparations;
    TodoListViewModel* m_todoList = nullptr;
    bool m_isDialogOpen = false;
    Command* m_showAddTodos = nullptr;
};

} // namespace vellora
