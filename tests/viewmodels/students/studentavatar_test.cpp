/*
 * Drives a student's avatar through loading, capturing, choosing, deleting and renaming, against a
 * real store with faked photo sources and dialogs. The fakes count what they are asked and can
 * hold a photo back, so a test can look at the avatar halfway through an operation or destroy it
 * there. Changes are checked in three places: the view model, the store, and the messages the
 * fixture collects. Loads run on the event loop, so a test has to turn the loop before it reads
 * their outcome.
 */
#include "studentsfixture.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/students/editstudentnameviewmodel.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "common/awaitsignal.h"
#include "common/error.h"
#include "contracts/istudentimageservice.h"
#include "dialogservicestub.h"
#include "localization/localizedstrings.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Photos from a camera or file dialog that answer when the test opens the gate; stored pictures
// are decoded by the program's decoder, counted.
class FakePhotos final : public QObject, public IStudentImageService
{
    Q_OBJECT

public:
    // Counts the call before any wait, so a test can tell that a decode has begun while it is
    // still held. The failure comes after the gate: with both flags set, the load first suspends
    // and throws only once Open is called. A student without a picture gives a null image.
    QCoro::Task<QImage> GetImageSource(Student student) override
    {
        ++decoded;
        if (holdDecoding) {
            // Resumes on the next opened signal; a signal sent before this wait begins does not
            // count.
            co_await AwaitSignal(this, &FakePhotos::opened);
        }
        if (failDecoding) {
            throw Error(u"The picture is damaged"_s);
        }
        if (!student.picture || student.picture->isEmpty()) {
            co_return QImage();
        }
        co_return co_await m_decoder.ConvertAsync(*student.picture);
    }
    // Stays pending until Open, which keeps the avatar in its loading state. The result is read
    // from next after the gate, so a test may set it up to that moment.
    QCoro::Task<PictureResult> CapturePhoto() override
    {
        ++captures;
        co_await AwaitSignal(this, &FakePhotos::opened);
        co_return next;
    }
    // Answers without the gate, so a choice can finish within a single WaitFor.
    QCoro::Task<PictureResult> ChoosePhoto(bool) override
    {
        ++choices;
        co_return next;
    }
    QCoro::Task<PictureResult> ChooseImage(IStorageFileWrapper*) override { co_return next; }

    void Open() { Q_EMIT opened(); }

    PictureResult next;
    bool holdDecoding = false;
    bool failDecoding = false;
    int decoded = 0;
    int captures = 0;
    int choices = 0;

Q_SIGNALS:
    void opened();

private:
    Base64ImageSourceService m_decoder;
};

// Answers confirmations and the name dialog with a set button; the name dialog first takes the
// names the test gives it.
class AnsweringDialogs final : public DialogServiceStub
{
public:
    using DialogServiceStub::ShowAsync;
    QCoro::Task<int> ShowRequest(DialogRequest) override { co_return 0; }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString, QString) override
    {
        confirmations << title + u" | "_s + message;
        co_return answer;
    }
    QCoro::Task<int> ShowViewModel(ContentDialogViewModelBase& dialog) override
    {
        // Only the name dialog is filled in; another view model is merely counted and answered.
        // The name is entered even when the answer is 2, so a cancelled rename has an edit to
        // discard.
        if (auto* names = dynamic_cast<EditStudentNameViewModel*>(&dialog)) {
            names->SetFirstName(firstName);
        }
        ++named;
        co_return answer;
    }

    // Shared by confirmations and the name dialog: 1 accepts, 2 declines.
    int answer = 1;
    QString firstName;
    QStringList confirmations;
    int named = 0;
};

// Adds fake photo services, scripted dialogs and a message log to the store fixture. Tests hold
// their avatars in local variables, which end before the fakes those avatars point to.
class StudentAvatarTest : public StudentsStoreTest
{
protected:
    void SetUp() override
    {
        StudentsStoreTest::SetUp();
        // The menu headers and the delete question are compared as English text, so the language
        // must be fixed before an avatar is made.
        LocalizedStrings::SetLanguage(u"en"_s);
        student = NewStudent(NewCourse(u"Math"_s), u"Anna"_s, u"Berg"_s);
        messenger.Register<StudentImageChangedMessage>(
            &recipient, [this](const StudentImageChangedMessage& m) { imageChanged << m.Student.id; });
        messenger.Register<StudentNameChangedMessage>(&recipient, [this](const StudentNameChangedMessage& m) {
            renamed << m.Student.firstName.value_or(QString());
        });
    }

    // Builds an avatar on the fixture's services. The record handed to Init is a local that ends
    // with this function, so the avatar cannot rely on that pointer afterwards. Settings and
    // stored pictures should be prepared before the call where a test depends on them from the
    // start.
    std::unique_ptr<StudentAvatarViewModel> Avatar()
    {
        StudentAvatarServices avatarServices{data.get(),  commands.get(), &settings,  &photos,
                                             &imageStore, &dialogs,       &messenger, {}};
        // Each rename gets a new dialog view model, so text from a cancelled one cannot carry over
        // into the next.
        avatarServices.editName = [this] { return std::make_unique<EditStudentNameViewModel>(*commands); };
        auto vm = std::make_unique<StudentAvatarViewModel>(avatarServices);
        // As lists get it: from the store's students, without the picture.
        const Student record = *data->GetStudent(student.id);
        vm->Init(&record);
        return vm;
    }

    void StorePicture()
    {
        // The coroutine reads its captures through the lambda object, which lives only to the end
        // of this statement. WaitFor therefore has to finish the task here; keeping the task for
        // later would leave the captures dangling.
        WaitFor([&]() -> QCoro::Task<bool> {
            co_await commands->ChangeStudentPicture(student.id, PictureText());
            co_return true;
        }());
    }

    // Lets queued loads and their announcements run.
    static void Settle()
    {
        // One turn may only queue the next step of a load, so several are run. Where a test needs
        // a certain outcome it waits with qWaitFor instead.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    Student student;
    FakePhotos photos;
    AnsweringDialogs dialogs;
    Messenger messenger;
    QObject recipient;
    QList<int> imageChanged;
    QStringList renamed;
};

TEST_F(StudentAvatarTest, InitNeedsAStudent)
{
    StudentAvatarViewModel vm(StudentAvatarServices{data.get(), commands.get(), &settings});
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too.
    try {
        vm.Init(nullptr);
        FAIL() << "no error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.Message(), u"Student is null"_s);
    }
}

TEST_F(StudentAvatarTest, ShowsInitialsNameAndMenuWithoutAPicture)
{
    auto vm = Avatar();
    EXPECT_EQ(vm->Initials(), u"AB"_s);
    EXPECT_EQ(vm->DisplayName(), u"Anna Berg"_s);
    QStringList headers;
    for (MenuItemViewModel* item : vm->MenuItems()) {
        headers << item->Header();
    }
    EXPECT_EQ(headers, (QStringList{u"Choose photo"_s, u"Capture photo"_s, u"Delete photo"_s}));
    EXPECT_EQ(vm->MenuItems().at(0), vm->MenuItems().at(0)); // kept
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    Settle();
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    EXPECT_FALSE(vm->HasImage());
    EXPECT_FALSE(vm->DeletePhotoCommand()->canExecute());
    EXPECT_TRUE(vm->CapturePhotoCommand()->canExecute());
}

TEST_F(StudentAvatarTest, PicturesOffReadNothing)
{
    StorePicture();
    settings.m_ShowStudentsPictures = false;
    auto vm = Avatar();
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    Settle();
    // Even a load asked for directly must not reach the decoder while pictures are switched off.
    WaitFor(vm->LoadPicture(true));
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    EXPECT_FALSE(vm->HasImage());
    EXPECT_EQ(photos.decoded, 0);
}

TEST_F(StudentAvatarTest, ManyReadsLoadThePictureOnce)
{
    StorePicture();
    auto vm = Avatar();
    QSignalSpy announced(vm.get(), &StudentAvatarViewModel::imageSourceChanged);
    // The loop has not turned yet, so all four reads find nothing. The first may start a load, and
    // the others must not add one: one decode and one announcement are expected below.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(vm->ImageSource().isEmpty());
    }
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->ImageSource().isEmpty(); }));
    EXPECT_EQ(photos.decoded, 1);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(vm->HasImage());
    EXPECT_EQ(vm->Image().size(), QSize(4, 3));
    EXPECT_TRUE(vm->DeletePhotoCommand()->canExecute());
    // Loads asked for at once queue and read the store once.
    auto first = vm->LoadPicture(true);
    // Both tasks exist before either is awaited, so the second has to cope with a load already
    // under way.
    auto second = vm->LoadPicture(true);
    WaitFor(std::move(first));
    WaitFor(std::move(second));
    // One decode from the reads above and one for each of the two direct loads: 1 + 2 = 3.
    EXPECT_EQ(photos.decoded, 3);
}

// A grid replaces its rows while their photos are still read: a load that resumes or fails after
// its avatar went leaves the avatar's lock alone (it freed it once more, and the program crashed; a
// failing one released the lock of the freed avatar, which the address checker reports).
TEST_F(StudentAvatarTest, ALoadOutlivingItsAvatarLeavesTheLockAlone)
{
    StorePicture();
    // The first round lets the held decode finish normally, the second makes it throw after the
    // avatar is gone.
    for (const bool fails : {false, true}) {
        photos.decoded = 0;
        photos.holdDecoding = true;
        photos.failDecoding = fails;
        auto vm = Avatar();
        // The first load stops inside the decoder and the second waits behind it, which is why the
        // count is expected to stay at 1. Both tasks are kept in locals so that they outlive the
        // avatar.
        auto held = vm->LoadPicture(true);
        auto queued = vm->LoadPicture(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return photos.decoded == 1; })) << fails;
        // Destroys the avatar while both loads are suspended; opening the gate then resumes the
        // held one without it.
        vm.reset();
        photos.Open();
        Settle();
        // A new avatar's lock works as before.
        photos.holdDecoding = false;
        photos.failDecoding = false;
        auto next = Avatar();
        WaitFor(next->LoadPicture(true));
        EXPECT_TRUE(next->HasImage()) << fails;
    }
}

TEST_F(StudentAvatarTest, CaptureRunsOnceAndStoresThePhoto)
{
    auto vm = Avatar();
    // The size 6 by 5 differs from the 4 by 3 of the default picture, so the checks below can tell
    // which one is shown.
    photos.next = PictureResult{PictureText(6, 5), true};
    // The capture waits at the gate, so the second capture and the choice arrive while it runs.
    // Both must be dropped: one capture and no choice are counted at the end.
    vm->CapturePhotoCommand()->execute();
    vm->CapturePhotoCommand()->execute();
    vm->ChoosePhotoCommand()->execute();
    EXPECT_TRUE(vm->IsLoadingImage());
    EXPECT_FALSE(vm->ChoosePhotoCommand()->canExecute());
    EXPECT_FALSE(vm->DeletePhotoCommand()->canExecute());
    photos.Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->IsLoadingImage(); }));
    EXPECT_EQ(photos.captures, 1);
    EXPECT_EQ(photos.choices, 0);
    EXPECT_EQ(WaitFor(data->GetPictureAsync(student)), PictureText(6, 5));
    EXPECT_EQ(vm->Image().size(), QSize(6, 5));
    EXPECT_EQ(imageChanged, QList<int>{student.id});
    EXPECT_TRUE(vm->DeletePhotoCommand()->canExecute());
}

TEST_F(StudentAvatarTest, ACancelledChoiceChangesNothing)
{
    StorePicture();
    auto vm = Avatar();
    // An empty result is what a cancelled choice gives; the stored picture must survive it and no
    // message may go out.
    photos.next = PictureResult{};
    ASSERT_TRUE(WaitFor(vm->ChoosePhotoCommand()->ExecuteAsync()));
    EXPECT_EQ(photos.choices, 1);
    EXPECT_FALSE(vm->IsLoadingImage());
    EXPECT_EQ(WaitFor(data->GetPictureAsync(student)), PictureText());
    EXPECT_TRUE(imageChanged.isEmpty());
}

TEST_F(StudentAvatarTest, DeletingAsksAndRemovesThePhoto)
{
    StorePicture();
    auto vm = Avatar();
    WaitFor(vm->LoadPicture(true));
    ASSERT_TRUE(vm->HasImage());

    // Declined first: the question is asked, but the photo stays and the loading state is cleared
    // again.
    dialogs.answer = 2;
    ASSERT_TRUE(WaitFor(vm->DeletePhotoCommand()->ExecuteAsync()));
    EXPECT_EQ(dialogs.confirmations, QStringList{u"Delete photo | This photo will be deleted."_s});
    EXPECT_TRUE(vm->HasImage());
    EXPECT_FALSE(vm->IsLoadingImage());

    dialogs.answer = 1;
    // The spy starts after the declined attempt, so it sees only announcements made by the real
    // deletion.
    QSignalSpy announced(vm.get(), &StudentAvatarViewModel::imageSourceChanged);
    ASSERT_TRUE(WaitFor(vm->DeletePhotoCommand()->ExecuteAsync()));
    EXPECT_FALSE(vm->HasImage());
    EXPECT_TRUE(vm->ImageSource().isEmpty());
    EXPECT_GE(announced.count(), 1);
    EXPECT_FALSE(WaitFor(data->GetPictureAsync(student)).has_value() &&
                 !WaitFor(data->GetPictureAsync(student))->isEmpty());
    EXPECT_EQ(imageChanged, QList<int>{student.id});
    EXPECT_FALSE(vm->DeletePhotoCommand()->canExecute());
}

TEST_F(StudentAvatarTest, DeletingWithPicturesOffStillDropsTheRecordsPicture)
{
    StorePicture();
    auto vm = Avatar();
    // The photo is loaded while pictures are still allowed, so the avatar has one to drop after
    // the setting is switched off.
    WaitFor(vm->LoadPicture(false));
    ASSERT_TRUE(vm->HasImage());
    settings.m_ShowStudentsPictures = false;
    ASSERT_TRUE(WaitFor(vm->DeletePhotoCommand()->ExecuteAsync()));
    EXPECT_FALSE(vm->HasImage());
    EXPECT_FALSE(vm->DeletePhotoCommand()->canExecute());
}

TEST_F(StudentAvatarTest, RenamingSavesOnlyAfterSave)
{
    auto vm = Avatar();
    // Spans both attempts, so the single studentChanged expected at the end also shows that the
    // cancelled one announced nothing.
    QSignalSpy changed(vm.get(), &StudentAvatarViewModel::studentChanged);
    dialogs.firstName = u"Anne"_s;
    dialogs.answer = 2;
    ASSERT_TRUE(WaitFor(vm->ChangeNameCommand()->ExecuteAsync()));
    EXPECT_EQ(data->GetStudent(student.id)->firstName, u"Anna"_s);
    EXPECT_TRUE(renamed.isEmpty());

    dialogs.answer = 1;
    ASSERT_TRUE(WaitFor(vm->ChangeNameCommand()->ExecuteAsync()));
    // The dialog was opened both times, though only the second answer saved.
    EXPECT_EQ(dialogs.named, 2);
    EXPECT_EQ(data->GetStudent(student.id)->firstName, u"Anne"_s);
    EXPECT_EQ(vm->DisplayName(), u"Anne Berg"_s);
    EXPECT_EQ(renamed, QStringList{u"Anne"_s});
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace vellora::test

#include "studentavatar_test.moc"
