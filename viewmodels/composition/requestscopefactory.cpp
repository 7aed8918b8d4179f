/*
 * Builds view models from records or ids, handing each the services it works with. The overloads
 * build on one another: an id is looked up in the store and becomes a record, and the record is
 * set on a newly made view model. An unknown id gives null, while asking for a contact, cloud file
 * or grading category without its services throws. Single view models belong to the caller through
 * a unique_ptr, those made in lists to the given parent.
 */
#include "viewmodels/composition/requestscopefactory.h"

#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/students/studentviewmodel.h"

#include "common/error.h"
#include "common/naturalsortcomparer.h"

#include <algorithm>

namespace vellora {

RequestScopeFactory::RequestScopeFactory(RequestScopeServices services)
    : m_services(std::move(services))
{
    // This is the address of this very object: a copied or moved factory would still hand out the
    // address of the one it came from.
    m_services.students.factory = this;
}

std::unique_ptr<CourseViewModel> RequestScopeFactory::CreateCourse()
{
    // The constructor without course services is the fallback, so a course can still be shown
    // where they are absent.
    if (m_services.courses) {
        return std::make_unique<CourseViewModel>(m_services.settings, *m_services.courses);
    }
    return std::make_unique<CourseViewModel>(m_services.settings);
}

std::unique_ptr<CourseViewModel> RequestScopeFactory::CreateCourse(const Course& course)
{
    std::unique_ptr<CourseViewModel> viewModel = CreateCourse();
    viewModel->SetCourse(course);
    // Comes after SetCourse, so that the visibility is worked out for this course and not for an
    // empty one.
    viewModel->UpdateVisibility();
    return viewModel;
}

std::unique_ptr<CourseViewModel> RequestScopeFactory::CreateCourse(int courseId)
{
    const std::optional<Course> course = m_services.data.courses->GetCourse(courseId);
    if (!course) {
        return nullptr;
    }
    return CreateCourse(*course);
}

QList<CourseViewModel*> RequestScopeFactory::CreateCourses(bool allTerms, bool includeHidden, QObject* parent)
{
    return CreateCourses(CourseChoices(allTerms, includeHidden), parent);
}

QList<Course> RequestScopeFactory::CourseChoices(bool allTerms, bool includeHidden)
{
    QList<Course> records = m_services.data.courses->GetCourses(allTerms, includeHidden);
    NaturalSortComparer order;
    // Courses without a title compare as an empty one. The sort is stable, so courses whose titles
    // compare equal keep the order in which the store gave them.
    std::stable_sort(records.begin(), records.end(), [&order](const Course& x, const Course& y) {
        return order.Compare(x.title.value_or(QString()), y.title.value_or(QString())) < 0;
    });
    return records;
}

QList<CourseViewModel*> RequestScopeFactory::CreateCourses(const QList<Course>& records, QObject* parent)
{
    QList<CourseViewModel*> courses;
    courses.reserve(records.size());
    for (const Course& record : records) {
        // Ownership passes from the unique_ptr to the QObject parent. With a null parent nobody
        // frees the view models but the caller.
        CourseViewModel* course = CreateCourse(record).release();
        course->setParent(parent);
        courses << course;
    }
    return courses;
}

std::unique_ptr<StudentViewModel> RequestScopeFactory::CreateStudent()
{
    return std::make_unique<StudentViewModel>(m_services.students);
}

std::unique_ptr<StudentViewModel> RequestScopeFactory::CreateStudent(const Student& student)
{
    std::unique_ptr<StudentViewModel> viewModel = CreateStudent();
    viewModel->Init(student);
    return viewModel;
}

std::unique_ptr<StudentViewModel> RequestScopeFactory::CreateStudent(int studentId)
{
    const std::optional<Student> student = m_services.data.students->GetStudent(studentId);
    if (!student) {
        return nullptr;
    }
    return CreateStudent(*student);
}

std::unique_ptr<StudentInCourseViewModel> RequestScopeFactory::CreateStudentInCourse(int studentId,
                                                                                     int courseId)
{
    const std::optional<Student> student = m_services.data.students->GetStudent(studentId);
    const std::optional<Course> course = m_services.data.courses->GetCourse(courseId);
    // Both records are needed: a student without the course, or the reverse, gives null and no
    // half-filled view model.
    if (!student || !course) {
        return nullptr;
    }
    auto viewModel =
        std::make_unique<StudentInCourseViewModel>(m_services.students, m_services.studentsInCourse);
    viewModel->Init(*student);
    viewModel->CourseModel = *course;
    return viewModel;
}

std::unique_ptr<ContactBaseViewModel> RequestScopeFactory::CreateContact(const Contact& contact,
                                                                         bool isEditing)
{
    if (!m_services.contacts) {
        throw InvalidOperationError(QStringLiteral("Contacts are not shown here."));
    }
    // A contact without a type is read as an empty type and ends in the error below, like an
    // unknown one.
    const QString type = contact.contactType.value_or(QString());
    std::unique_ptr<ContactBaseViewModel> entry;
    if (type == QLatin1StringView("mail")) {
        entry = std::make_unique<EmailContactViewModel>(*m_services.contacts);
    } else if (type == QLatin1StringView("phone")) {
        entry = std::make_unique<PhoneContactViewModel>(*m_services.contacts);
    } else {
        throw InvalidOperationError(QStringLiteral("The contact type \"%1\" is not supported.").arg(type));
    }
    entry->SetContact(contact);
    entry->SetIsEditing(isEditing);
    // Reset comes last, when the entry already has its contact and its editing state.
    entry->Reset();
    return entry;
}

std::unique_ptr<CloudFileViewModel> RequestScopeFactory::CreateCloudFile(const CloudFile& file)
{
    if (!m_services.cloudFiles) {
        throw InvalidOperationError(QStringLiteral("Online backups are not shown here."));
    }
    // The function is called again for every row, so whatever the rows are meant to share must be
    // kept by the function itself.
    return std::make_unique<CloudFileViewModel>(m_services.cloudFiles(), file);
}

std::unique_ptr<AddChildGradingCategoryViewModel>
RequestScopeFactory::CreateAddChildGradingCategory(const Course& course, IGradingTree* tree,
                                                   GradingCategoryViewModel* parent,
                                                   const std::optional<Appointment>& appointment)
{
    if (!m_services.grading) {
        throw InvalidOperationError(QStringLiteral("Grading is not changed here."));
    }
    // The grading services are asked for on each call too, and only after the check above, since
    // calling an empty std::function throws std::bad_function_call.
    return AddChildGradingCategoryViewModel::Create(m_services.grading(), course, tree, parent, appointment);
}

} // namespace vellora
