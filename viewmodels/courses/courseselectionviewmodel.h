#pragma once

#include "viewmodels/common/command.h"

#include "models/courseaggregate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>

namespace vellora {

class Messenger;

// One course chain of a student (or one of its terms) in the student header's course choice:
// title and colour of its course; choosing it tells the detail pane to show that course.
class CourseTermViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(bool isSelected READ IsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(QVariantList terms READ TermObjects CONSTANT)
    Q_PROPERTY(vellora::Command* selectCourseTermCommand READ SelectCourseTermCommand CONSTANT)

public:
    // Without a messenger choosing the entry does nothing.
    CourseTermViewModel(Messenger* messenger, std::shared_ptr<const CourseAggregate> entry,
                        QObject* parent = nullptr);

    const CourseAggregate& Entry() const { return *m_entry; }
    const vellora::Course& Course() const { return m_entry->Course; }
    QString Title() const { return m_entry->Course.title.value_or(QString()); }
    QString Color() const { return m_entry->Course.courseColor.value_or(QString()); }
    bool IsSelected() const { return m_isSelected; }
    void SetIsSelected(bool selected);
    // The chain's terms; empty for a term.
    const QList<CourseTermViewModel*>& Terms() const { return m_terms; }
    void AddTerm(CourseTermViewModel* term) { m_terms << term; }
    Command* SelectCourseTermCommand();

Q_SIGNALS:
    void isSelectedChanged();

private:
    QVariantList TermObjects() const;

    Messenger* m_messenger = nullptr;
    std::shared_ptr<const CourseAggregate> m_entry;
    QList<CourseTermViewModel*> m_terms;
    bool m_isSelected = false;
    Command* m_select = nullptr;
};

// The courses a student belongs to, one entry per course chain with its terms as children; one of
// them is selected, the one the detail pane shows.
class CourseSelectionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList activeCourses READ ActiveCourseObjects NOTIFY activeCoursesChanged)
    Q_PROPERTY(vellora::CourseTermViewModel* selectedCourse READ SelectedCourse WRITE SetSelectedCourse NOTIFY
                   selectedCourseChanged)

public:
    explicit CourseSelectionViewModel(Messenger* messenger, QObject* parent = nullptr);

    // The student's chains in the order of his course tree; the first is selected. Raises
    // ArgumentError ("studentCourse") for an aggregate without a student.
    void Init(const StudentCourseAggregate& studentCourse);
    const QList<CourseTermViewModel*>& ActiveCourses() const { return m_courses; }
    CourseTermViewModel* SelectedCourse() const { return m_selected; }
    // Marks the entry as the one selected and every other chain as not.
    void SetSelectedCourse(CourseTermViewModel* course);
    // Selects the chain whose running course is this one; a course of no chain (an older term)
    // keeps the selection as it is.
    void UpdateCourseSelection(const vellora::Course& course);

Q_SIGNALS:
    void activeCoursesChanged();
    void selectedCourseChanged();

private:
    QVariantList ActiveCourseObjects() const;

    Messenger* m_messenger = nullptr;
    QList<CourseTermViewModel*> m_courses;
    QPointer<CourseTermViewModel> m_selected;
};

} // namespace vellora
