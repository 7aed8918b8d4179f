#pragma once

#include "viewmodels/checklists/checklistviewmodels.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "common/datetime.h"
#include "models/appointment.h"
#include "models/course.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

// The dialogs that create a list: a course, a title and a due date, and for to-do lists the
// to-dos, one per line. Closing the dialog and reloading the lists are the caller's business; a
// failed save keeps the dialog open with the reason.
class AddCoreChecklistViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(QVariantList courses READ CourseObjects CONSTANT)
    Q_PROPERTY(vellora::CourseViewModel* selectedCourse READ SelectedCourse NOTIFY selectedCourseChanged)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY
                   selectedCourseChanged)
    Q_PROPERTY(QDateTime selectedDate READ SelectedQDate WRITE SetSelectedQDate NOTIFY selectedDateChanged)
    Q_PROPERTY(bool showCourseSelection READ ShowCourseSelection NOTIFY showCourseSelectionChanged)
    Q_PROPERTY(bool showDateSelection READ ShowDateSelection NOTIFY showDateSelectionChanged)
    Q_PROPERTY(bool showTitle READ ShowTitle NOTIFY showTitleChanged)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)

public:
    explicit AddCoreChecklistViewModel(const ChecklistServices& services, QObject* parent = nullptr);
    ~AddCoreChecklistViewModel() override;

    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    // With a course, that course is chosen and the choice hidden; without, the choice shows with its
    // first entry chosen.
    void Init(const std::optional<vellora::Course>& course);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    // The current courses (without hidden ones) in natural order of their titles; made on first read.
    virtual const QList<CourseViewModel*>& Courses();
    QVariantList CourseObjects();
    // The first course on first read, until one is set.
    CourseViewModel* SelectedCourse();
    void SetSelectedCourse(CourseViewModel* course);
    int SelectedCourseIndex();
    void SetSelectedCourseIndex(int index);
    // The course of the chosen entry; none for a placeholder entry or none chosen.
    std::optional<vellora::Course> SelectedCourseRecord();

    DateTime SelectedDate() const { return m_selectedDate; }
    // Keeps the date only.
    void SetSelectedDate(const DateTime& date);
    QDateTime SelectedQDate() const;
    void SetSelectedQDate(const QDateTime& date);

    bool ShowCourseSelection() const { return m_showCourseSelection; }
    void SetShowCourseSelection(bool show);
    bool ShowDateSelection() const { return m_showDateSelection; }
    void SetShowDateSelection(bool show);
    bool ShowTitle() const { return m_showTitle; }
    void SetShowTitle(bool show);

    Command* SaveCommand();
    virtual bool CanSaveCommand();
    virtual QCoro::Task<void> SaveCommandExecute() = 0;

Q_SIGNALS:
    void titleChanged();
    void selectedCourseChanged();
    void selectedDateChanged();
    void showCourseSelectionChanged();
    void showDateSelectionChanged();
    void showTitleChanged();

protected:
    void RaiseCanSave();

    ChecklistServices m_services;
    std::optional<QList<CourseViewModel*>> m_courses;

private:
    QString m_title;
    CourseViewModel* m_selectedCourse = nullptr;
    bool m_selectedCourseTaken = false;
    DateTime m_selectedDate;
    bool m_showCourseSelection = false;
    bool m_showDateSelection = true;
    bool m_showTitle = true;
    Command* m_save = nullptr;
};

// Creates a student checklist: one unticked entry for every student of the course.
class AddChecklistViewModel : public vellora::AddCoreChecklistViewModel
{
    Q_OBJECT

public:
    using AddCoreChecklistViewModel::AddCoreChecklistViewModel;

    QCoro::Task<void> SaveCommandExecute() override;
};

// Creates a to-do list, of a course or (with "General todo" chosen) of none.
class AddTodoListViewModel : public vellora::AddCoreChecklistViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString todos READ Todos WRITE SetTodos NOTIFY todosChanged)

public:
    using AddCoreChecklistViewModel::AddCoreChecklistViewModel;

    // A lesson's list takes the lesson's day and shows neither date nor title.
    void Init(const std::optional<vellora::Course>& course,
              const std::optional<vellora::Appointment>& appointment);

    QString Todos() const { return m_todos; }
    void SetTodos(const QString& todos);
    const std::optional<vellora::Appointment>& Appointment() const { return m_appointment; }

    // The courses headed by "General todo" when there is any course.
    const QList<CourseViewModel*>& Courses() override;
    bool CanSaveCommand() override;
    QCoro::Task<void> SaveCommandExecute() override;

Q_SIGNALS:
    void todosChanged();

protected:
    std::optional<vellora::Appointment> m_appointment;

private:
    QString m_todos;
};

// Creates a lesson's preparations: a to-do list titled "Preparations" on the lesson's day.
class AddPreparationListViewModel : public vellora::AddTodoListViewModel
{
    Q_OBJECT

public:
    using AddTodoListViewModel::AddTodoListViewModel;

    bool CanSaveCommand() override;
    QCoro::Task<void> SaveCommandExecute() override;

Q_SIGNALS:
    void Saved();
};

} // namespace vellora
