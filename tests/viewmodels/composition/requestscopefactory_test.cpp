/*
 * Checks that the factory builds view models for courses, students and grading categories that are
 * complete and ready to use. Records are put into the test's store, the factory reads them by id
 * or takes them as given, and the view models it returns must carry the services passed in, seen
 * by their commands being executable. An id that is not in the store gives null. Single view
 * models belong to the caller through unique_ptr, while lists of courses belong to a parent
 * object.
 */
#include "coursefixture.h"

#include "platform/base64imagesourceservice.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/students/studentviewmodel.h"

namespace vellora::test {
namespace {

class RequestScopeFactoryTest : public CourseStoreTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it creates data and commands, which the factory's services refer to.
        CourseStoreTest::SetUp();
        factory = std::make_unique<RequestScopeFactory>(RequestScopeServices{
            *data, settings, Services(), std::nullopt,
            StudentServices{data.get(), commands.get(), &settings, &images, &imageStore, &pages}});
    }

    // Declared before the factory, which is given pointers to both, so they are destroyed after
    // it.
    Base64ImageSourceService images;
    StudentImageStore imageStore;
    std::unique_ptr<RequestScopeFactory> factory;
};

QStringList TitlesOf(const QList<CourseViewModel*>& courses)
{
    QStringList titles;
    for (const CourseViewModel* course : courses) {
        titles << course->Title();
    }
    return titles;
}

TEST_F(RequestScopeFactoryTest, CoursesComeInNaturalOrderWithTheirVisibility)
{
    // Added out of order on purpose. Plain text order would put "Class 10" before "Class 9";
    // natural order compares the numbers, 9 before 10.
    AddCourse(u"Class 10"_qs);
    AddCourse(u"Class 9"_qs);
    AddCourse(u"Class 9b"_qs, true);
    settings.m_HideCourses = true;

    QObject owner;
    const QList<CourseViewModel*> all = factory->CreateCourses(false, true, &owner);
    EXPECT_EQ(TitlesOf(all), (QStringList{u"Class 9"_qs, u"Class 9b"_qs, u"Class 10"_qs}));
    // With true as second argument the hidden course is included and only flagged as not visible;
    // with false, as below, "Class 9b" is left out.
    for (CourseViewModel* course : all) {
        EXPECT_EQ(course->parent(), &owner);
        EXPECT_EQ(course->IsVisibleInUI(), !course->IsHidden()) << course->Title().toStdString();
    }
    EXPECT_EQ(TitlesOf(factory->CreateCourses(false, false, &owner)),
              (QStringList{u"Class 9"_qs, u"Class 10"_qs}));
}

TEST_F(RequestScopeFactoryTest, ACourseByIdIsReadFirstAndNoneWhenItIsGone)
{
    const Course course = AddCourse(u"Physics"_qs, true);
    settings.m_HideCourses = true;

    // Asking by id returns a hidden course too, even while hidden courses are switched off; only
    // its visibility tells.
    const std::unique_ptr<CourseViewModel> made = factory->CreateCourse(course.id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Title(), u"Physics"_qs);
    EXPECT_FALSE(made->IsVisibleInUI());
    // Made with the program's services, so its commands run.
    EXPECT_TRUE(made->ShowCommand()->canExecute());

    EXPECT_EQ(factory->CreateCourse(course.id + 1), nullptr);
    // Both temporaries live until the comparison ends, so different addresses prove two separate
    // objects rather than one reused address.
    EXPECT_NE(factory->CreateCourse(), factory->CreateCourse());
}

TEST_F(RequestScopeFactoryTest, AStudentByIdIsInitialisedAndNoneWhenItIsGone)
{
    const Student student = AddStudent(u"Jörg"_qs, u"Berg"_qs);

    const std::unique_ptr<StudentViewModel> made = factory->CreateStudent(student.id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Id(), student.id);
    EXPECT_EQ(made->FirstName(), u"Jörg"_qs);
    EXPECT_TRUE(made->ShowCommand()->canExecute());
    EXPECT_EQ(factory->CreateStudent(student.id + 1), nullptr);
}

TEST_F(RequestScopeFactoryTest, AStudentsCoursesAreCourseViewModelsWithTheirVisibility)
{
    const Student student = AddStudent(u"Lea"_qs, u"Berg"_qs);
    Enrol(AddCourse(u"Physics"_qs, true), student);
    Enrol(AddCourse(u"Art"_qs), student);
    // Nobody is enrolled in Music, so it must not turn up among the student's courses.
    AddCourse(u"Music"_qs);
    settings.m_HideCourses = true;

    const std::unique_ptr<StudentViewModel> made = factory->CreateStudent(student);
    QStringList shown;
    for (CourseViewModel* course : made->CourseViewModels()) {
        shown << course->Title() + (course->IsVisibleInUI() ? u""_qs : u" (hidden)"_qs);
        EXPECT_EQ(course->parent(), made.get());
        EXPECT_TRUE(course->ShowCommand()->canExecute());
    }
    // Sorted here because the test does not fix the order in which the courses come.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{u"Art"_qs, u"Physics (hidden)"_qs}));
    // Built once.
    EXPECT_EQ(made->CourseViewModels().constFirst(), made->CourseViewModels().constFirst());
}

TEST_F(RequestScopeFactoryTest, ANewSubCategoryIsAnUnsavedCategoryBelowItsParent)
{
    const Course course = AddCourse(u"Physics"_qs);
    // The fixture's factory was given no grading services and the parent is null as well; the call
    // throws instead of returning null.
    EXPECT_THROW(factory->CreateAddChildGradingCategory(course, nullptr, nullptr, std::nullopt),
                 InvalidOperationError);

    RequestScopeServices services{*data, settings, std::nullopt, std::nullopt, StudentServices{data.get()}};
    // Grading services come from a callable, not a finished value. It captures the fixture, which
    // must outlive the factory that holds it.
    services.grading = [this] {
        return GradingServices{*data, *commands, dialogs, outside, settings, pages, messenger};
    };
    RequestScopeFactory grading(std::move(services));
    GradingCategoryViewModel parent(
        GradingServices{*data, *commands, dialogs, outside, settings, pages, messenger});
    // The parent exists only in memory with id 7, which sets it apart from the child's id 0, the
    // mark of a category not yet saved.
    GradingCriteria root;
    root.id = 7;
    root.isCategory = true;
    parent.Init(root, course, nullptr, nullptr, std::nullopt, std::nullopt);
    const std::unique_ptr<AddChildGradingCategoryViewModel> child =
        grading.CreateAddChildGradingCategory(course, nullptr, &parent, std::nullopt);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->GradingCriteria().isCategory);
    EXPECT_EQ(child->GradingCriteria().id, 0);
    EXPECT_EQ(child->Parent(), &parent);
    EXPECT_EQ(child->Course().id, course.id);
    EXPECT_EQ(child->Weight(), 1);
    EXPECT_FALSE(child->Student().has_value());
}

} // namespace
} // namespace vellora::test
