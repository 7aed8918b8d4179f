#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/students/studentservices.h"

#include "models/course.h"
#include "models/student.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class IContentDialogService;
class IMessageBoxService;
class Messenger;

// The dialog that adds new students to a course one after another: a first and a last name, the
// course when the dialog was not opened for one, a warning while a student of that name exists.
class AddStudentToCourseViewModel : public QObject, public IAddStudentDialogViewModel
{
    Q_OBJECT

    Q_PROPERTY(QString firstName READ FirstName WRITE SetFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ LastName WRITE SetLastName NOTIFY lastNameChanged)
    Q_PROPERTY(bool showCourseSelection READ ShowCourseSelection NOTIFY showCourseSelectionChanged)
    Q_PROPERTY(vellora::CourseListModel* courses READ Courses CONSTANT)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY
                   selectedCourseChanged)
    Q_PROPERTY(bool hasValidationError READ HasValidationError NOTIFY hasValidationErrorChanged)
    Q_PROPERTY(QString validationErrorText READ ValidationErrorText NOTIFY validationErrorTextChanged)
    Q_PROPERTY(vellora::Command* addCommand READ AddCommand CONSTANT)
    Q_PROPERTY(vellora::Command* cancelCommand READ CancelCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return AddCommand(); }
    Command* DialogCancelCommand() override { return CancelCommand(); }
    QString DialogErrorText() const override { return ValidationErrorText(); }

    struct Services
    {
        StudentServices students;
        IContentDialogService* dialogs = nullptr;
        IMessageBoxService* messageBoxes = nullptr;
        Messenger* messenger = nullptr;
    };

    explicit AddStudentToCourseViewModel(const Services& services, QObject* parent = nullptr);
    ~AddStudentToCourseViewModel() override;

    // Without a course the teacher chooses one in the dialog.
    void Init(const std::optional<Course>& course);
    // Shows the dialog for the view model and waits until it is closed; then tells the pages of the
    // chosen course that its students changed.
    static QCoro::Task<void> ShowAsync(AddStudentToCourseViewModel& viewModel);

    QString FirstName() const { return m_firstName; }
    void SetFirstName(const QString& name);
    QString LastName() const { return m_lastName; }
    void SetLastName(const QString& name);
    bool ShowCourseSelection() const { return m_showCourseSelection; }
    void SetShowCourseSelection(bool show) override;
    CourseListModel* Courses();
    int SelectedCourseIndex() const { return m_selectedCourseIndex; }
    void SetSelectedCourseIndex(int index);
    std::optional<Course> SelectedCourse() const override;
    bool HasValidationError() const { return m_hasValidationError; }
    QString ValidationErrorText() const { return m_validationErrorText; }

    // Both names hold text; sets the warning when a student of that name exists (case ignored).
    bool ValidateName();
    // Empties both names and forgets the students read for the check.
    void Reset();
    // The first student this dialog added; none before one was added.
    std::optional<Student> FirstAddedStudent() const { return m_firstAdded; }

    Command* AddCommand() const { return m_addCommand; }
    Command* CancelCommand() const { return m_cancelCommand; }
    QCoro::Task<void> Add();
    // "Done": asks about a name still entered; on Yes the dialog closes only once that student was
    // added, and stays open with the names while no course is chosen or the add failed.
    QCoro::Task<void> Close();

Q_SIGNALS:
    void firstNameChanged();
    void lastNameChanged();
    void showCourseSelectionChanged();
    void selectedCourseChanged();
    void hasValidationErrorChanged();
    void validationErrorTextChanged();
    // A student was added and the names emptied: the dialog takes the next student's first name.
    void studentAdded();

private:
    // Adds the entered student to the chosen course: false, the names left in place, when there is
    // no student to add (a name or the course missing) or the store handed none back; a failed
    // write throws and leaves them too.
    QCoro::Task<bool> AddEntered();
    void NameOrCourseChanged();
    void SetHasValidationError(bool value);
    void SetValidationErrorText(const QString& text);

    Services m_services;
    QString m_firstName;
    QString m_lastName;
    bool m_showCourseSelection = false;
    CourseListModel* m_courses = nullptr;
    bool m_coursesBuilt = false;
    std::optional<Course> m_selectedCourse;
    int m_selectedCourseIndex = -1;
    bool m_hasValidationError = false;
    QString m_validationErrorText;
    std::optional<QList<Student>> m_students;
    std::optional<Student> m_firstAdded;
    Command* m_addCommand = nullptr;
    Command* m_cancelCommand = nullptr;
};

} // namespace vellora
