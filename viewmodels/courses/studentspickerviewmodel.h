#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/students/studentimportmode.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/course.h"
#include "models/student.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace vellora {

// The content of the dialog that chooses students for a course or a checklist: tick students of a
// searchable list of all students, or take all students of another course. It changes nothing
// itself; the opener reads ChosenStudents after the primary button.
class StudentsPickerViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT

    Q_PROPERTY(QString queryText READ QueryText WRITE SetQueryText NOTIFY queryTextChanged)
    Q_PROPERTY(QString importMode READ ImportMode WRITE SetImportMode NOTIFY importModeChanged)
    Q_PROPERTY(QStringList importModes READ ImportModes CONSTANT)
    Q_PROPERTY(bool isInCourseMode READ IsInCourseMode NOTIFY importModeChanged)
    Q_PROPERTY(vellora::StudentListModel* students READ Students CONSTANT)
    Q_PROPERTY(int selectedCount READ SelectedCount NOTIFY selectedStudentsChanged)
    Q_PROPERTY(vellora::CourseListModel* courses READ Courses CONSTANT)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY
                   selectedCourseChanged)
    Q_PROPERTY(QString selectedCourseColor READ SelectedCourseColor NOTIFY selectedCourseChanged)
    Q_PROPERTY(bool isNoStudentsFound READ IsNoStudentsFound NOTIFY isNoStudentsFoundChanged)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }

    explicit StudentsPickerViewModel(const StudentServices& services, QObject* parent = nullptr);
    ~StudentsPickerViewModel() override;

    QString QueryText() const { return m_queryText; }
    // Stored in lower case; a new text builds a new list and removes every tick.
    void SetQueryText(const QString& text);
    QString ImportMode() const { return m_importMode; }
    void SetImportMode(const QString& mode);
    QStringList ImportModes() const;
    StudentImportMode Mode() const { return StudentImportModeExtensions::ToStudentImportMode(m_importMode); }
    bool IsInCourseMode() const { return Mode() == StudentImportMode::ByCourse; }

    // The offered students: every student whose "first last" contains the search text, in the
    // student order; built on the first read after the search text changed.
    StudentListModel* Students();
    // The ticked students, in the order they were ticked.
    const QList<StudentViewModel*>& SelectedStudents() const { return m_selected; }
    int SelectedCount() const { return static_cast<int>(m_selected.size()); }
    // The view's tick handler: ticks or unticks one offered student.
    Q_INVOKABLE void SetStudentChecked(vellora::StudentViewModel* student, bool checked);
    // Removes the tick from every ticked student without changing the selection list.
    void DeselectAllStudents();

    // The courses of the current terms that are shown, in natural order of their titles.
    CourseListModel* Courses();
    // The chosen course; reading it before a choice takes the first course.
    int SelectedCourseIndex();
    void SetSelectedCourseIndex(int index);
    std::optional<Course> SelectedCourse();
    QString SelectedCourseColor();

    bool IsNoStudentsFound() const;
    Command* SaveCommand() const { return m_saveCommand; }

    // What the opener adds after the primary button: the ticked students by name, or the students
    // of the chosen course, in the student order.
    QList<Student> ChosenStudents();

Q_SIGNALS:
    void queryTextChanged();
    void importModeChanged();
    void selectedStudentsChanged();
    void selectedCourseChanged();
    void isNoStudentsFoundChanged();

private:
    bool CanSave();

    StudentServices m_services;
    QString m_queryText;
    QString m_importMode;
    StudentListModel* m_students = nullptr;
    bool m_studentsBuilt = false;
    QList<StudentViewModel*> m_selected;
    CourseListModel* m_courses = nullptr;
    bool m_coursesBuilt = false;
    int m_selectedCourseIndex = -1;
    bool m_deselecting = false;
    Command* m_saveCommand = nullptr;
};

} // namespace vellora
