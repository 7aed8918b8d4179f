/*
 * Tests the view model of one student against a real store, with the picture decoder counted and
 * navigation recorded. Most tests let commands change the store, wrap the student's stored record
 * with Wrap, and then check properties, signals and what reached the store. Others pass a changed
 * local copy of the record straight to Init, which shows that the view model displays what it was
 * given. Pictures and remarks are handled asynchronously, so the tests wait for a task or a
 * signal, or let pending events run, before they judge the outcome.
 */
#include "studentsfixture.h"

#include "viewmodels/students/studentviewmodel.h"

#include "fakenavigation.h"
#include "localization/localizedstrings.h"
#include "viewmodels/common/command.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

class StudentViewModelTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: it opens the store and creates the commands that NewCourse
        // and NewStudent use below.
        StudentsStoreTest::SetUp();
        LocalizedStrings::SetLanguage(u"en"_s);
        course = NewCourse(u"Math"_s);
        student = NewStudent(course, u"anna"_s, u"berg"_s);
    }

    // The record as lists get it: from the store's students, without its picture.
    std::unique_ptr<StudentViewModel> Wrap(int id)
    {
        // The id must belong to a stored student, as the result of the lookup is dereferenced
        // unchecked. The view model gets the fixture's services as they are at this moment, so a
        // test that needs another service sets it before it calls Wrap.
        auto vm = std::make_unique<StudentViewModel>(services);
        vm->Init(*data->GetStudent(id));
        return vm;
    }

    Course course;
    // A copy of the record as it was on creation. Later commands change the store but not this
    // copy, so tests that need the current state fetch the student again by id.
    Student student;
};

TEST_F(StudentViewModelTest, ShowsTheRecordThroughTheSettings)
{
    // Changed only in this copy; the store keeps a student without birthday or id.
    Student record = student;
    record.birthday = u"2012-03-04 00:00:00.000"_s;
    record.studentId = u"17"_s;
    StudentViewModel vm(services);
    QSignalSpy changed(&vm, &StudentViewModel::studentChanged);
    vm.Init(record);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(vm.DisplayName(), u"anna berg"_s);
    EXPECT_EQ(vm.Title(), vm.DisplayName());
    EXPECT_EQ(vm.Initials(), u"AB"_s);
    EXPECT_EQ(vm.Color(), u"#3B3B3B"_s);
    EXPECT_EQ(vm.DisplayBirthday(), u"3/4/2012"_s); // never a two-digit year
    // A changed setting shows at the next read.
    settings.m_ShowStudentsLastNameFirst = true;
    settings.m_SortByIdFirst = true;
    EXPECT_EQ(vm.DisplayName(), u"berg, anna - 17"_s);
    // With the last name first, the two display names swap their content: they stand for the first
    // and second place on screen, not for the given and the family name.
    EXPECT_EQ(vm.DisplayFirstName(), u"berg"_s);
    EXPECT_EQ(vm.DisplayLastName(), u"anna"_s);
    record.birthday = u"not a day"_s;
    vm.Init(record);
    EXPECT_EQ(vm.DisplayBirthday(), QString());
}

TEST_F(StudentViewModelTest, PicturesOffFetchNothing)
{
    // The picture is stored first, so that the empty results below can come only from the setting
    // and not from a student without a picture.
    WaitFor([&]() -> QCoro::Task<bool> {
        co_await commands->ChangeStudentPicture(student.id, PictureText());
        co_return true;
    }());
    settings.m_ShowStudentsPictures = false;
    auto vm = Wrap(student.id);
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    EXPECT_TRUE(WaitFor(vm->LoadImageSource()).isNull());
    EXPECT_FALSE(vm->HasImage());
    EXPECT_EQ(images.calls, 0);
}

TEST_F(StudentViewModelTest, ThePhotoIsFetchedAndShownOnFirstRead)
{
    WaitFor([&]() -> QCoro::Task<bool> {
        co_await commands->ChangeStudentPicture(student.id, PictureText(5, 2));
        co_return true;
    }());
    auto vm = Wrap(student.id);
    EXPECT_FALSE(vm->HasImage());
    QSignalSpy shown(vm.get(), &StudentViewModel::imageSourceChanged);
    // The first read returns an empty URL at once and starts the load; the signal later tells
    // views to read again.
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    EXPECT_TRUE(vm->ImageSource().isEmpty()); // a second read starts no second load
    // wait() counts only signals that arrive after it is called, so this relies on the load still
    // being under way when ImageSource returns.
    ASSERT_TRUE(shown.wait(5000));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(vm->HasImage());
    const QUrl source = vm->ImageSource();
    EXPECT_EQ(source.scheme(), u"image"_s);
    EXPECT_EQ(source.host(), StudentImageStore::ProviderId());
    // The path of the URL is a slash followed by the key of the image, and mid(1) removes that
    // slash. The 5 by 2 size shows that it is the stored picture.
    EXPECT_EQ(imageStore.Find(source.path().mid(1)).size(), QSize(5, 2));
    EXPECT_EQ(images.calls, 1);

    // The image lives as long as a view model shows it.
    vm.reset();
    EXPECT_TRUE(imageStore.Find(source.path().mid(1)).isNull());
    EXPECT_EQ(imageStore.Count(), 0);
}

TEST_F(StudentViewModelTest, LoadsWaitForOneAnotherAndFetchOnce)
{
    WaitFor([&]() -> QCoro::Task<bool> {
        co_await commands->ChangeStudentPicture(student.id, PictureText());
        co_return true;
    }());
    auto vm = Wrap(student.id);
    QSignalSpy finished(vm.get(), &StudentViewModel::pictureLoadFinished);
    const QImage both = WaitFor([&]() -> QCoro::Task<QImage> {
        // A QCoro task starts running when it is called, not when it is awaited. The first load is
        // therefore already under way when the second begins, and the second has to join it: both
        // finish, which gives two signals, but the picture is decoded once.
        auto first = vm->LoadPicture(false);
        auto second = vm->LoadImageSource();
        co_await std::move(first);
        co_return co_await std::move(second);
    }());
    EXPECT_EQ(both.size(), QSize(4, 3));
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(images.calls, 1);
}

TEST_F(StudentViewModelTest, NoPictureOrABadOneShowsNoImage)
{
    auto vm = Wrap(student.id);
    QSignalSpy shown(vm.get(), &StudentViewModel::imageSourceChanged);
    EXPECT_TRUE(WaitFor(vm->LoadImageSource()).isNull());
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(vm->HasImage());

    Student broken = student;
    broken.picture = u"not base64 *** at all"_s;
    StudentViewModel bad(services);
    bad.Init(broken);
    EXPECT_ANY_THROW(WaitFor(bad.LoadImageSource()));
    // The failed load has ended: the next one runs and fails the same way instead of waiting.
    EXPECT_ANY_THROW(WaitFor(bad.LoadImageSource()));
    // Unlike LoadImageSource, the property does not throw for a broken picture; a view simply gets
    // no source.
    EXPECT_TRUE(bad.ImageSource().isEmpty());
}

TEST_F(StudentViewModelTest, TheRemarkIsStoredOnlyWhenItChanges)
{
    auto vm = Wrap(student.id);
    QSignalSpy remark(vm.get(), &StudentViewModel::remarkChanged);
    // The new student has no remark, so setting an empty one is no change. The events are
    // processed before the check so that a signal sent late would still be counted.
    vm->SetRemark(QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(remark.count(), 0);
    vm->SetRemark(u"Needs glasses"_s);
    // The store may finish before or after SetRemark returns. The count is looked at first because
    // wait() would miss a signal that has already come and run into its timeout.
    ASSERT_TRUE(remark.count() == 1 || remark.wait(5000));
    EXPECT_EQ(vm->Remark(), u"Needs glasses"_s);
    EXPECT_EQ(data->GetStudent(student.id)->remark, u"Needs glasses"_s);
    vm->SetRemark(u"Needs glasses"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(remark.count(), 1);
}

TEST_F(StudentViewModelTest, OpensTheShownCourseBeforeAHiddenOne)
{
    // The student is now in Math, the hidden Zoology and Art. Math is expected, the course joined
    // first, although Art would come first by title.
    const Course zoo = NewCourse(u"Zoology"_s, true);
    const Course art = NewCourse(u"Art"_s);
    WaitFor(commands->AddStudentsToCourse(zoo.id, QList<int>{student.id}));
    WaitFor(commands->AddStudentsToCourse(art.id, QList<int>{student.id}));
    auto vm = Wrap(student.id);
    EXPECT_TRUE(vm->HasCourse());
    EXPECT_EQ(vm->Courses().size(), 3);
    EXPECT_EQ(vm->CourseToShow()->title, u"Math"_s);

    // A student can only be created within a course, so Tom joins one and leaves it again to be
    // without any.
    const Student alone = *WaitFor(commands->AddNewStudentToCourse(u"Tom"_s, u"Test"_s, zoo, Gender::Male));
    WaitFor([&]() -> QCoro::Task<bool> {
        co_await commands->LeaveCourse(zoo.id, alone.id);
        co_return true;
    }());
    auto lonely = Wrap(alone.id);
    EXPECT_FALSE(lonely->HasCourse());
    EXPECT_EQ(lonely->CourseToShow(), std::nullopt);
}

TEST_F(StudentViewModelTest, OpensTheStudentInItsShownCourseOrAlone)
{
    FakeNavigation navigation;
    // The fixture's services name no navigation, so it has to be set before Wrap creates the view
    // model.
    services.navigation = &navigation;
    const Course hidden = NewCourse(u"Zoology"_s, true);
    WaitFor(commands->AddStudentsToCourse(hidden.id, QList<int>{student.id}));
    auto vm = Wrap(student.id);
    vm->ShowCommand()->execute();
    vm->EditCommand()->execute();
    // The student has no address, so there is nothing to look up.
    EXPECT_FALSE(vm->FindAddressCommand()->canExecute());
    const Student alone =
        *WaitFor(commands->AddNewStudentToCourse(u"Tom"_s, u"Test"_s, hidden, Gender::Male));
    WaitFor([&]() -> QCoro::Task<bool> {
        co_await commands->LeaveCourse(hidden.id, alone.id);
        co_return true;
    }());
    Wrap(alone.id)->ShowCommand()->execute();
    QCoreApplication::processEvents();
    // The whole list is compared, so order and number of calls count too. The student with a shown
    // course opens inside it, here Math and not the hidden Zoology; the one without a course opens
    // by its id alone.
    EXPECT_EQ(navigation.calls,
              (QStringList{
                  u"NavigateToStudent %1 %2 Views.StudentInCourseGradesView"_s.arg(course.id).arg(student.id),
                  u"InternalNavigate Views.EditStudentView %1"_s.arg(student.id),
                  u"NavigateToStudent %1"_s.arg(alone.id)}));
}

TEST_F(StudentViewModelTest, ARenamedRecordKeepsTheFetchedPicture)
{
    Student withPicture = student;
    withPicture.picture = PictureText();
    StudentViewModel vm(services);
    vm.Init(withPicture);
    QSignalSpy changed(&vm, &StudentViewModel::studentChanged);
    // This record comes from the store's list and carries no picture, while the view model already
    // holds one. SetStudent has to take over the new name without letting the missing picture
    // clear the one it has.
    Student renamed = *data->GetStudent(student.id);
    renamed.firstName = u"Anne"_s;
    vm.SetStudent(renamed);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(vm.FirstName(), u"Anne"_s);
    EXPECT_TRUE(vm.HasImage());
}

} // namespace
} // namespace vellora::test
