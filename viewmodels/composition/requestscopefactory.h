#pragma once

#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/sync/manageonlinebackupsviewmodel.h"

#include "contracts/storereads.h"

#include <functional>

#include <optional>

namespace vellora {

class IVelloraSettingsService;

// What the view models made by the factory are given.
struct RequestScopeServices
{
    StoreReads<StudentReads, CourseReads> data;
    IVelloraSettingsService& settings;
    // Absent where courses are only shown (tests, the gallery): the course commands then cannot run.
    std::optional<CourseViewModelServices> courses;
    // Absent where no contact is shown: CreateContact then raises InvalidOperationError.
    std::optional<ContactServices> contacts;
    // Their factory is set to the factory that makes them.
    StudentServices students;
    // What an online backup's row works with, asked for at the first row; absent where no online
    // backups are shown: CreateCloudFile then raises InvalidOperationError.
    std::function<CloudFileServices()> cloudFiles = {};
    // What a student in a course opens; empty where nothing is opened.
    StudentInCourseServices studentsInCourse = {};
    // What the grading view models work with, asked for at the first one; absent where no grading
    // is changed: CreateAddChildGradingCategory then raises InvalidOperationError.
    std::function<GradingServices()> grading = {};
};

class RequestScopeFactory final : public IRequestScopeFactory
{
public:
    explicit RequestScopeFactory(RequestScopeServices services);

    std::unique_ptr<CourseViewModel> CreateCourse() override;
    std::unique_ptr<CourseViewModel> CreateCourse(const Course& course) override;
    std::unique_ptr<CourseViewModel> CreateCourse(int courseId) override;
    QList<CourseViewModel*> CreateCourses(bool allTerms, bool includeHidden, QObject* parent) override;
    QList<CourseViewModel*> CreateCourses(const QList<Course>& courses, QObject* parent) override;
    QList<Course> CourseChoices(bool allTerms, bool includeHidden) override;

    std::unique_ptr<StudentViewModel> CreateStudent() override;
    std::unique_ptr<StudentViewModel> CreateStudent(const Student& student) override;
    std::unique_ptr<StudentViewModel> CreateStudent(int studentId) override;
    std::unique_ptr<StudentInCourseViewModel> CreateStudentInCourse(int studentId, int courseId) override;

    std::unique_ptr<ContactBaseViewModel> CreateContact(const Contact& contact, bool isEditing) override;
    std::unique_ptr<CloudFileViewModel> CreateCloudFile(const CloudFile& file) override;
    std::unique_ptr<AddChildGradingCategoryViewModel>
    CreateAddChildGradingCategory(const Course& course, IGradingTree* tree, GradingCategoryViewModel* parent,
                                  const std::optional<Appointment>& appointment) override;

private:
    RequestScopeServices m_services;
};

} // namespace vellora
