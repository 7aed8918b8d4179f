#pragma once

#include "models/appointment.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/student.h"

#include "contracts/cloudfile.h"

#include <QList>

#include <memory>
#include <optional>

class QObject;

namespace vellora {

class AddChildGradingCategoryViewModel;
class CloudFileViewModel;
class ContactBaseViewModel;
class CourseViewModel;
class GradingCategoryViewModel;
class IGradingTree;
class StudentInCourseViewModel;
class StudentViewModel;

// Makes the view models that a caller must hand data to at creation, each a new instance with
// the program's services. The forms that take an id read the record first and give none when
// there is no such record.
class IRequestScopeFactory
{
public:
    virtual ~IRequestScopeFactory() = default;

    // A course view model not yet given its course.
    virtual std::unique_ptr<CourseViewModel> CreateCourse() = 0;
    // Given the course, with its visibility updated.
    virtual std::unique_ptr<CourseViewModel> CreateCourse(const Course& course) = 0;
    virtual std::unique_ptr<CourseViewModel> CreateCourse(int courseId) = 0;
    // One view model per course of the store's list for the two flags, in natural order of the
    // titles ("Class 9" before "Class 10"), owned by the parent.
    virtual QList<CourseViewModel*> CreateCourses(bool allTerms, bool includeHidden, QObject* parent) = 0;
    // The store's list for the two flags in the order CreateCourses lists it.
    virtual QList<Course> CourseChoices(bool allTerms, bool includeHidden) = 0;
    // One view model per course given, in that order, each with its visibility updated and owned by
    // the parent.
    virtual QList<CourseViewModel*> CreateCourses(const QList<Course>& courses, QObject* parent) = 0;

    // A student view model not yet given its student.
    virtual std::unique_ptr<StudentViewModel> CreateStudent() = 0;
    // Initialised with the student.
    virtual std::unique_ptr<StudentViewModel> CreateStudent(const Student& student) = 0;
    virtual std::unique_ptr<StudentViewModel> CreateStudent(int studentId) = 0;
    // The student within the course; none when either is not stored.
    virtual std::unique_ptr<StudentInCourseViewModel> CreateStudentInCourse(int studentId, int courseId) = 0;

    // The entry of the contact's type ("mail" or "phone"), showing the record; raises
    // InvalidOperationError for any other type.
    virtual std::unique_ptr<ContactBaseViewModel> CreateContact(const Contact& contact, bool isEditing) = 0;

    // The row of an online backup; raises InvalidOperationError where no online backups are shown.
    virtual std::unique_ptr<CloudFileViewModel> CreateCloudFile(const CloudFile& file) = 0;

    // A new category (not yet stored) below the parent node of the tree; raises
    // InvalidOperationError where the grading view models have no services.
    virtual std::unique_ptr<AddChildGradingCategoryViewModel>
    CreateAddChildGradingCategory(const Course& course, IGradingTree* tree, GradingCategoryViewModel* parent,
                                  const std::optional<Appointment>& appointment) = 0;
};

} // namespace vellora
