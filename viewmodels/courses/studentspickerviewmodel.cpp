/*
 * Backs a picker that yields students either by ticking them in a searchable list or by taking
 * those of one course. Both lists are filled on first use, and the student list is read again
 * after the query changes. Ticks and the course index are kept apart, and the current mode decides
 * which of them CanSave and ChosenStudents look at. Changes to the query, mode, ticks or course
 * make the save command check CanSave again.
 */
#include "viewmodels/courses/studentspickerviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include <QLocale>

namespace vellora {

StudentsPickerViewModel::StudentsPickerViewModel(const StudentServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_importMode(StudentImportModeExtensions::ToLocalizedString(StudentImportMode::ByName))
    , m_students(new StudentListModel(services, this))
    , m_courses(new CourseListModel(*services.settings, this))
{
    // Saving changes nothing: the primary button only needs to know whether there is a choice.
    m_saveCommand = new Command([] {}, [this] { return CanSave(); }, this);
}

StudentsPickerViewModel::~StudentsPickerViewModel() = default;

// The text is stored in lower case, so going from "ann" to "Ann" counts as no change and keeps the
// ticks. A real change drops every tick, including those on students who would still match.
void StudentsPickerViewModel::SetQueryText(const QString& text)
{
    const QLocale locale;
    const QString lowered = locale.toLower(text);
    if (lowered == locale.toLower(m_queryText)) {
        return;
    }
    m_queryText = lowered;
    Q_EMIT queryTextChanged();
    m_studentsBuilt = false;
    // The ticks are cleared before Students() resets the model, so m_selected holds no pointers to
    // rows of the previous list.
    DeselectAllStudents();
    m_selected.clear();
    Students();
    Q_EMIT selectedStudentsChanged();
    m_saveCommand->raiseCanExecuteChanged();
}

// Ticks and course index survive a change of mode, so switching back finds the earlier choice
// again.
void StudentsPickerViewModel::SetImportMode(const QString& mode)
{
    if (!AssignAndNotify(m_importMode, mode, this, &StudentsPickerViewModel::importModeChanged)) {
        return;
    }
    Q_EMIT isNoStudentsFoundChanged();
    m_saveCommand->raiseCanExecuteChanged();
}

QStringList StudentsPickerViewModel::ImportModes() const
{
    return {StudentImportModeExtensions::ToLocalizedString(StudentImportMode::ByName),
            StudentImportModeExtensions::ToLocalizedString(StudentImportMode::ByCourse)};
}

StudentListModel* StudentsPickerViewModel::Students()
{
    if (!m_studentsBuilt) {
        // Set before the signal below, because IsNoStudentsFound reports false while the list is
        // not built.
        m_studentsBuilt = true;
        // Every student, not only those outside the course: the command skips members.
        QList<Student> students = m_services.data.students->GetStudents(std::optional<QString>());
        if (!m_queryText.isEmpty()) {
            const QLocale locale;
            QList<Student> matching;
            for (const Student& student : students) {
                // Matches anywhere in the full name: "ann" finds both "Anna" and "Hannah".
                if (locale.toLower(StudentExtensions::FullName(student)).contains(m_queryText)) {
                    matching.append(student);
                }
            }
            students = std::move(matching);
        }
        m_students->Reset(students);
        Q_EMIT isNoStudentsFoundChanged();
    }
    return m_students;
}

void StudentsPickerViewModel::SetStudentChecked(StudentViewModel* student, bool checked)
{
    // Calls that arrive while DeselectAllStudents walks m_selected are dropped, since SetListed
    // would alter the list under that loop.
    if (m_deselecting || !student) {
        return;
    }
    student->SetIsSelected(checked);
    if (SetListed(m_selected, student, checked)) {
        Q_EMIT selectedStudentsChanged();
        m_saveCommand->raiseCanExecuteChanged();
    }
}

// Unticks the students but leaves them in m_selected; the caller clears the list afterwards.
void StudentsPickerViewModel::DeselectAllStudents()
{
    m_deselecting = true;
    for (StudentViewModel* student : std::as_const(m_selected)) {
        student->SetIsSelected(false);
    }
    m_deselecting = false;
}

CourseListModel* StudentsPickerViewModel::Courses()
{
    if (!m_coursesBuilt) {
        m_coursesBuilt = true;
        // The course the picker was opened for is offered too.
        m_courses->Reset(m_services.data.courses->GetCourses(false, false));
    }
    return m_courses;
}

// With no choice yet, the first course becomes the choice on first read, without a signal. The
// result stays negative while there are no courses, which SelectedCourse turns into nullopt.
int StudentsPickerViewModel::SelectedCourseIndex()
{
    if (m_selectedCourseIndex < 0 && Courses()->rowCount() > 0) {
        m_selectedCourseIndex = 0;
    }
    return m_selectedCourseIndex;
}

void StudentsPickerViewModel::SetSelectedCourseIndex(int index)
{
    // With three courses, 0 to 2 are accepted; -1 and 3 leave the choice as it was.
    if (index < 0 || index >= Courses()->rowCount() || index == m_selectedCourseIndex) {
        return;
    }
    m_selectedCourseIndex = index;
    Q_EMIT selectedCourseChanged();
    m_saveCommand->raiseCanExecuteChanged();
}

std::optional<Course> StudentsPickerViewModel::SelectedCourse()
{
    const int index = SelectedCourseIndex();
    if (index < 0) {
        return std::nullopt;
    }
    return Courses()->At(index)->Course();
}

QString StudentsPickerViewModel::SelectedCourseColor()
{
    const std::optional<Course> course = SelectedCourse();
    return course ? course->courseColor.value_or(QString()) : QString();
}

// Does not build the list itself, so it stays false until Students() has run.
bool StudentsPickerViewModel::IsNoStudentsFound() const
{
    return Mode() == StudentImportMode::ByName && m_studentsBuilt && m_students->rowCount() == 0;
}

bool StudentsPickerViewModel::CanSave()
{
    switch (Mode()) {
    case StudentImportMode::ByName:
        return !m_selected.isEmpty();
    case StudentImportMode::ByCourse:
        // Asking for the course may load the course list and pick its first entry. A course
        // without students still passes, so ChosenStudents can be empty then.
        return SelectedCourse().has_value();
    case StudentImportMode::None:
        break;
    }
    return false;
}

// Ticked students come in the order of m_selected, those of a course in the helper's sort order.
// Any other mode gives an empty list.
QList<Student> StudentsPickerViewModel::ChosenStudents()
{
    QList<Student> students;
    if (Mode() == StudentImportMode::ByName) {
        for (const StudentViewModel* student : std::as_const(m_selected)) {
            students.append(student->GetStudent());
        }
    } else if (const std::optional<Course> course = SelectedCourse();
               course && Mode() == StudentImportMode::ByCourse) {
        students = StudentViewModelHelper::GetSortedStudents(
            m_services.data.students->GetStudents(course->id), *m_services.settings);
    }
    return students;
}

} // namespace vellora
