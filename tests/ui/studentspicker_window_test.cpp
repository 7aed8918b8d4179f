// The students picker in a window: filter by typing, tick two students, confirm.

#include "emptystore.h"
#include "qmlwarnings.h"
#include "waitfor.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "fakesettings.h"
#include "localization/localizedstrings.h"
#include "platform/base64imagesourceservice.h"
#include "ui/QmlTypes/studentimageprovider.h"
#include "viewmodels/common/command.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/students/studentimagestore.h"

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Links the module's QML plugin into the test program. The page loaded in Show comes from this
// module, and a statically linked plugin has to be imported by name to be registered.
Q_IMPORT_QML_PLUGIN(Vellora_UIPlugin)

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// SetUp fills the store and Show builds the view model and window. They are separate steps so that
// a test can still change the stored students before the picker is made, as the photo test does.
class StudentsPickerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::SetLanguage(u"en"_s);
        data = StartEmptyStore(dir, settings);
        commands = std::make_unique<CommandService>(*data, creator);
        // The result is dereferenced because the enrolments below need the stored course.
        const Course course = *vellora::test::WaitFor(commands->AddCourse(u"Math"_s, u"#112233"_s, 1));
        // Three of the four first names contain "anna" (Anna, Joanna, Hanna) and Tom's does not.
        // The tests rely on rows ordered by last name: filtered, that gives Adler, Berg, Zeller as
        // rows 0, 1, 2.
        for (const auto& [first, last] : {std::pair{u"Anna"_s, u"Berg"_s},
                                          {u"Joanna"_s, u"Zeller"_s},
                                          {u"Tom"_s, u"Bergmann"_s},
                                          {u"Hanna"_s, u"Adler"_s}}) {
            vellora::test::WaitFor(commands->AddNewStudentToCourse(first, last, course, Gender::Undefined));
        }
        // Holds plain pointers into this fixture, so it is filled only once data and commands
        // exist.
        services = StudentServices{data.get(), commands.get(), &settings, &images, &imageStore};
    }

    // Searches the whole tree below root by objectName and gives null when there is no match. Row
    // items may not have been created yet, so the tests poll this instead of calling it once.
    QQuickItem* Find(QQuickItem* root, const QString& name) { return root->findChild<QQuickItem*>(name); }

    // A new picker in the window, with the program's photo provider.
    void Show()
    {
        picker = std::make_unique<StudentsPickerViewModel>(services);
        view.engine()->addImportPath(u"qrc:/"_s);
        // The engine takes ownership of the provider, hence the bare new. It is registered before
        // setSource so that the first rows can already ask for photos.
        view.engine()->addImageProvider(StudentImageStore::ProviderId(),
                                        new StudentImageProvider(imageStore));
        // Attached before the page loads, otherwise warnings raised while loading would be missed.
        warnings.attach(*view.engine());
        // Initial properties are applied when the root object is created, so they must be set
        // before setSource.
        view.setInitialProperties({{u"viewModel"_s, QVariant::fromValue(picker.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(420, 420);
        view.setSource(QUrl(u"qrc:/Vellora/UI/Views/Students/StudentsPickerControl.qml"_s));
        // A failed ASSERT only leaves Show, not the test that called it. That is why the tests
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(view.status(), QQuickView::Ready) << warnings.text().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Declared first and so destroyed last, after the data service that works on this directory.
    QTemporaryDir dir;
    FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
    Base64ImageSourceService images;
    StudentImageStore imageStore;
    StudentServices services;
    // Declared before the window, which is taken down first.
    std::unique_ptr<StudentsPickerViewModel> picker;
    QmlWarnings warnings;
    QQuickView view;
};

TEST_F(StudentsPickerWindow, FilterTickTwoAndConfirm)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    QQuickItem* root = view.rootObject();

    QQuickItem* search = Find(root, u"searchBox"_s);
    ASSERT_NE(search, nullptr);
    // Key events go to the window, which passes them to the item with active focus.
    search->forceActiveFocus();
    for (const char key : {'A', 'N', 'N', 'A'}) {
        QTest::keyClick(&view, key, Qt::ShiftModifier);
    }
    // Capitals were typed, yet the query is expected in lower case.
    EXPECT_EQ(picker->QueryText(), u"anna"_s);
    EXPECT_EQ(picker->Students()->rowCount(), 3);

    // Ticked from the bottom up, so that the order of ticking differs from the row order and the
    // check on the chosen names can tell them apart.
    for (const int row : {2, 0}) {
        QQuickItem* check = nullptr;
        // Looked up anew on each attempt, since filtering may replace the row items.
        QTRY_VERIFY_WITH_TIMEOUT((check = Find(root, u"studentCheck%1"_s.arg(row))) != nullptr, 2000);
        // mouseClick takes window coordinates, so the middle of the check box is mapped from the
        // item to the scene.
        const QPointF centre = check->mapToScene(QPointF(check->width() / 2, check->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    EXPECT_EQ(picker->SelectedCount(), 2);
    ASSERT_TRUE(picker->SaveCommand()->canExecute());
    picker->SaveCommand()->execute();
    QStringList chosen;
    for (const Student& student : picker->ChosenStudents()) {
        chosen << StudentExtensions::FullName(student);
    }
    // In the order they were ticked: the third row (Joanna Zeller), then the first (Hanna Adler).
    EXPECT_EQ(chosen, (QStringList{u"Joanna Zeller"_s, u"Hanna Adler"_s}));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

TEST_F(StudentsPickerWindow, ARowShowsThePhotoOrTheInitials)
{
    // Hanna Adler, the first row, gets a photo; the others keep their initials.
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    // Matches Hanna Adler alone: "Joanna" contains "anna" but not "hanna".
    const std::optional<Student> hanna = data->GetStudents(std::optional<QString>(u"hanna"_s)).value(0);
    ASSERT_TRUE(hanna.has_value());
    const std::optional<QString> picture = QString::fromLatin1(png.toBase64());
    // Stored before Show, so the picker reads the student with the picture already in place.
    vellora::test::WaitFor(commands->ChangeStudentPicture(hanna->id, picture));

    ASSERT_NO_FATAL_FAILURE(Show());
    QQuickItem* root = view.rootObject();

    QQuickItem* withPhoto = nullptr;
    QQuickItem* withoutPhoto = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((withPhoto = Find(root, u"studentAvatar0"_s)) != nullptr, 2000);
    QTRY_VERIFY_WITH_TIMEOUT((withoutPhoto = Find(root, u"studentAvatar1"_s)) != nullptr, 2000);
    // The item exists before its image has loaded, so the photo gets a longer wait of its own. Row
    // 1 is checked only after that.
    QTRY_VERIFY_WITH_TIMEOUT(withPhoto->property("hasImage").toBool(), 5000);
    EXPECT_EQ(withPhoto->property("initials").toString(), u"HA"_s);
    EXPECT_FALSE(withoutPhoto->property("hasImage").toBool());
    EXPECT_EQ(withoutPhoto->property("initials").toString(), u"AB"_s);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

} // namespace
} // namespace vellora::test
