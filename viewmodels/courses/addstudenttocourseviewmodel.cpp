/*
 * Takes in new students one at a time for one course and warns when the entered name is already in
 * use. A change of a name or of the chosen row runs the name check and refreshes the Add command,
 * which needs both names and a course. Adding writes through the command service, sends a message
 * and empties the names. Init() belongs before ShowAsync(), since it decides whether the course
 * list is offered. Code after a wait uses copied services and a QPointer, because the view model
 * may be gone by then.
 */
#include "viewmodels/courses/addstudenttocourseviewmodel.h"

#include "common/operationcancelederror.h"
#include "common/stringextensions.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QLocale>

namespace vellora {

AddStudentToCourseViewModel::AddStudentToCourseViewModel(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_courses(new CourseListModel(*services.students.settings, this))
{
    // ValidateName() stands first so that the duplicate warning is brought up to date even while
    // no course is chosen.
    m_addCommand =
        new Command([this]() { return Add(); }, [this] { return ValidateName() && SelectedCourse(); }, this);
    m_cancelCommand = new Command([this]() { return Close(); }, {}, this);
}

AddStudentToCourseViewModel::~AddStudentToCourseViewModel() = default;

// A given course is stored without a row index, which stays at its initial -1. A view that reports
// -1 back therefore changes nothing in SetSelectedCourseIndex() and does not clear the preset
// course.
void AddStudentToCourseViewModel::Init(const std::optional<Course>& course)
{
    SetShowCourseSelection(!course);
    if (course) {
        m_selectedCourse = course;
        Q_EMIT selectedCourseChanged();
        m_addCommand->raiseCanExecuteChanged();
    }
}

QCoro::Task<void> AddStudentToCourseViewModel::ShowAsync(AddStudentToCourseViewModel& viewModel)
{
    QPointer<AddStudentToCourseViewModel> self(&viewModel);
    // Copied before the wait: the messenger is still needed afterwards, when viewModel may no
    // longer exist.
    Services services = viewModel.m_services;
    services.messenger->Send(AddStudentStartedMessage{});
    DialogRequest request(&viewModel, Resources::AddStudentHeader(), StudentTemplates::AddStudent,
                          Resources::Add(), viewModel.m_addCommand, Resources::Done(),
                          viewModel.m_cancelCommand);
    request.KeepOpenOnPrimary = true;
    co_await services.dialogs->ShowAsync(request);
    if (self) {
        if (const std::optional<Course> course = self->SelectedCourse()) {
            services.messenger->Send(CourseChangedMessage{*course});
        }
    }
}

void AddStudentToCourseViewModel::SetFirstName(const QString& name)
{
    if (!AssignAndNotify(m_firstName, name, this, &AddStudentToCourseViewModel::firstNameChanged)) {
        return;
    }
    NameOrCourseChanged();
}

void AddStudentToCourseViewModel::SetLastName(const QString& name)
{
    if (!AssignAndNotify(m_lastName, name, this, &AddStudentToCourseViewModel::lastNameChanged)) {
        return;
    }
    NameOrCourseChanged();
}

void AddStudentToCourseViewModel::SetShowCourseSelection(bool show)
{
    AssignAndNotify(m_showCourseSelection, show, this,
                    &AddStudentToCourseViewModel::showCourseSelectionChanged);
}

// The store is read on the first call; later calls return the same model. The flag is set before
// the fill, so a call that comes in during Reset() does not start a second read.
CourseListModel* AddStudentToCourseViewModel::Courses()
{
    if (!m_coursesBuilt) {
        m_coursesBuilt = true;
        m_courses->Reset(m_services.students.data.courses->GetCourses(false, false));
    }
    return m_courses;
}

void AddStudentToCourseViewModel::SetSelectedCourseIndex(int index)
{
    // With three courses the valid rows are 0 to 2: 3 is ignored, while -1 passes and clears the
    // choice below.
    if (index == m_selectedCourseIndex || index >= Courses()->rowCount()) {
        return;
    }
    m_selectedCourseIndex = index;
    if (index < 0) {
        m_selectedCourse.reset();
    } else {
        m_selectedCourse = Courses()->At(index)->Course();
    }
    Q_EMIT selectedCourseChanged();
    NameOrCourseChanged();
}

std::optional<Course> AddStudentToCourseViewModel::SelectedCourse() const
{
    return m_selectedCourse;
}

void AddStudentToCourseViewModel::NameOrCourseChanged()
{
    // The warning follows the names at once, whether or not a button reads the command's state.
    ValidateName();
    m_addCommand->raiseCanExecuteChanged();
}

bool AddStudentToCourseViewModel::ValidateName()
{
    if (StringExtensions::IsBlank(m_firstName) || StringExtensions::IsBlank(m_lastName)) {
        SetHasValidationError(false);
        return false;
    }
    // Kept between calls, because this check runs on each name change and whenever the command's
    // state is asked for.
    if (!m_students) {
        m_students = m_services.students.data.students->GetStudents(std::optional<QString>());
    }
    const QLocale locale;
    const QString first = locale.toLower(m_firstName);
    const QString last = locale.toLower(m_lastName);
    bool duplicate = false;
    // Both names must match in lower case, so "ANNA Berg" meets a stored "Anna berg". A missing
    // stored name counts as empty and cannot match, as blank input has already returned.
    for (const Student& student : std::as_const(*m_students)) {
        if (locale.toLower(student.firstName.value_or(QString())) == first &&
            locale.toLower(student.lastName.value_or(QString())) == last) {
            duplicate = true;
            break;
        }
    }
    if (duplicate) {
        // The text goes in before the flag, so a listener to the flag's signal already finds it.
        SetValidationErrorText(Resources::ValidationErrorStudentWithNameExists());
        SetHasValidationError(true);
    } else {
        SetHasValidationError(false);
    }
    // A student of the same name is a warning only.
    return true;
}

void AddStudentToCourseViewModel::SetHasValidationError(bool value)
{
    AssignAndNotify(m_hasValidationError, value, this,
                    &AddStudentToCourseViewModel::hasValidationErrorChanged);
    if (!value) {
        SetValidationErrorText(QString());
    }
}

void AddStudentToCourseViewModel::SetValidationErrorText(const QString& text)
{
    AssignAndNotify(m_validationErrorText, text, this,
                    &AddStudentToCourseViewModel::validationErrorTextChanged);
}

void AddStudentToCourseViewModel::Reset()
{
    // Dropped first so that the next check reads the students afresh, the new one included.
    // Emptying the names reads nothing, since blank names return early from ValidateName().
    m_students.reset();
    SetFirstName(QString());
    SetLastName(QString());
}

QCoro::Task<void> AddStudentToCourseViewModel::Add()
{
    co_await AddEntered();
}

QCoro::Task<bool> AddStudentToCourseViewModel::AddEntered()
{
    // This copy fixes the target: choosing another course during the write alters neither where
    // the student goes nor what the message names.
    const std::optional<Course> course = SelectedCourse();
    if (!ValidateName() || !course) {
        co_return false;
    }
    QPointer<AddStudentToCourseViewModel> self(this);
    Services services = m_services;
    // A failure leaves the names in place and the dialog open; the command shows the error.
    // Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
    const std::optional<QString> firstName = m_firstName, lastName = m_lastName;
    const Course target = *course;
    const std::optional<Student> student = co_await services.students.commands->AddNewStudentToCourse(
        firstName, lastName, target, Gender::Undefined);
    if (!student) {
        co_return false;
    }
    // The student is stored by now, so the message goes out even if the view model is gone; only
    // the member updates below need it.
    services.messenger->Send(StudentChangedMessage{*student, *course, StudentChangedMessage::Added});
    if (self) {
        if (!m_firstAdded) {
            m_firstAdded = student;
        }
        Reset();
        Q_EMIT studentAdded();
    }
    co_return true;
}

QCoro::Task<void> AddStudentToCourseViewModel::Close()
{
    QPointer<AddStudentToCourseViewModel> self(this);
    Services services = m_services;
    // Asks only about a complete name; a half-filled one is dropped without a question.
    if (!StringExtensions::IsBlank(m_firstName) && !StringExtensions::IsBlank(m_lastName)) {
        const MessagingResult answer = co_await services.messageBoxes->ShowAsync(
            Resources::Format(Resources::AddLastEnteredStudentMessage(), m_firstName, m_lastName),
            Resources::AddLastEnteredStudentTitle(), MessageBoxButtons::YesNo);
        // AddEntered() works on members, so self is tested first, as the question may outlast the
        // view model. Any answer but Yes ends the command normally and gives the names up.
        if (answer == MessagingResult::Yes && self) {
            const bool added = co_await AddEntered();
            if (!added) {
                // The teacher wants the student kept: the dialog closes only after a command that
                // succeeded, so this one fails, without a message, and leaves the names in place
                // and the course box to choose from.
                throw OperationCanceledError(QString());
            }
        }
    }
}

} // namespace vellora
