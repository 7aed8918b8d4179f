/*
 * Builds the view models for pictures of the students picker, the student page, the student editor
 * and the import preview, on a demo database in a temporary folder. DemoStore opens the database
 * and gathers the services; StudentPagesDemo adds navigation, photos and a factory for the views
 * that show a student within a course. Loading is asynchronous, so the functions wait for tasks or
 * run the event loop until there is something to show. View models are children of the store,
 * whose destructor deletes them while its services still exist.
 */
#include "studentdialogs.h"
#include "waitfor.h"

#include "common/csvparserservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/istoragefilewrapper.h"
#include "contracts/itoastservice.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "dialogservicestub.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "homedemo.h"
#include "nullshellservices.h"
#include "openuntilgone.h"
#include "platform/base64imagesourceservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/studentspickerviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/studentpages/importstudentssettingsviewmodel.h"
#include "viewmodels/studentpages/studentpageviewmodel.h"
#include "viewmodels/students/contactpresetsviewmodel.h"
#include "viewmodels/students/contactviewmodels.h"
#include "viewmodels/students/editstudentviewmodel.h"
#include "viewmodels/students/studentimagestore.h"
#include "viewmodels/students/studentviewmodel.h"

#include "platform/localfilewrapper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace vellora::gallery {
namespace {

// Dialogs that stay open: the import waits in its preview while the page is rendered.
class OpenDialogs final : public QObject, public test::DialogServiceStub
{
    Q_OBJECT
public:
    using DialogServiceStub::ShowAsync;
    // Open for as long as the page is shown; closed with no button as the page goes.
    QCoro::Task<int> ShowRequest(DialogRequest) override
    {
        // The calling code stays suspended here while the picture is taken; the result 0 is
        // returned only after the wait ends.
        co_await m_open.Wait();
        co_return 0;
    }

private:
    test::OpenUntilGone m_open;
};

// Answers both service interfaces without showing anything. A question is answered with OK at
// once, so code awaiting it carries on instead of holding up the picture, and a toast's callback
// is dropped without being called.
class NoMessages final : public IMessageBoxService, public IToastService
{
public:
    QCoro::Task<void> ShowAsync(QString, QString) override { co_return; }
    QCoro::Task<MessagingResult> ShowAsync(QString, QString, MessageBoxButtons) override
    {
        co_return MessagingResult::OK;
    }
    void Show(const QString&, const QString&, ToastDuration, std::function<void()>) override {}
};

// A store with the demo data and what the student view models need, kept with the page.
class DemoStore final : public QObject
{
public:
    // The order matters: the connection is opened before anything queries the store, and the
    // services bundle is filled last because it takes the raw pointers of data and commands, which
    // are null until both are made.
    explicit DemoStore(QObject& owner)
        : QObject(&owner)
    {
        StoreEnvironment environment;
        // Both folders point into the temporary directory, which QTemporaryDir removes together
        // with its content when the store goes.
        environment.localFolder = folder.path();
        environment.temporaryFolder = folder.path();
        // Photos come through the program's image provider, which the gallery does not load.
        settings.m_ShowStudentsPictures = false;
        data = std::make_unique<DataService>(settings, environment);
        vellora::test::WaitFor(data->InitConnection({}));
        commands = std::make_unique<CommandService>(*data, creator);
        services = StudentServices{data.get(), commands.get(), &settings, &images, &imageStore};
    }
    // The view models made on the store use its services until they are gone.
    ~DemoStore() override { qDeleteAll(children()); }

    // Members are destroyed in reverse order, so the folder, being first, outlives the data
    // service that works in it.
    QTemporaryDir folder;
    test::FakeSettings settings;
    EventCreatorService creator;
    std::unique_ptr<DataService> data;
    std::unique_ptr<CommandService> commands;
    Base64ImageSourceService images;
    StudentImageStore imageStore;
    StudentServices services;
    OpenDialogs dialogs;
    NoMessages messages;
    Messenger messenger;
    CSVParserService parser;
};

// The demo store with a factory of students within courses, their contacts and a page stack.
class StudentPagesDemo final : public QObject
{
public:
    explicit StudentPagesDemo(QObject& owner)
        : QObject(&owner)
        , store(new DemoStore(*this))
    {
        // The store's defaults are changed before the scope below is put together from its
        // services, so that the factory is given the navigation and the gallery's image store.
        store->services.navigation = &navigation;
        // The photos through the gallery's image provider.
        store->settings.m_ShowStudentsPictures = true;
        store->services.imageStore = &GalleryImageStore();
        RequestScopeServices scope{*store->data, store->settings, std::nullopt,
                                   ContactServices{store->messenger, line, line, store->messages, presets},
                                   store->services};
        // Runs when a grades view model is asked for, not here, and reaches the store and
        // navigation through this; the factory must therefore not be used after the demo has gone.
        scope.studentsInCourse.createGrades = [this] {
            return std::make_unique<StudentInCourseGradesViewModel>(
                GradingServices{*store->data, *store->commands, store->dialogs, store->messages,
                                store->settings, navigation, store->messenger});
        };
        factory = std::make_unique<RequestScopeFactory>(std::move(scope));
        options = new OptionsSettingsViewModel(OptionsSettingsServices{store->settings, *store->commands,
                                                                       store->messenger,
                                                                       [] { return QList<Holiday>(); }},
                                               u"de"_s, store);
        // Can only be set once the factory exists, and the factory in turn needs the services, so
        // this pointer comes last. EditStudentProperties copies the services after this point.
        store->services.factory = factory.get();
    }
    // The pages are children of the store, which deletes them before its services.
    ~StudentPagesDemo() override { delete store; }

    // The student of the demo course with the most noted lessons.
    std::pair<Course, Student> NotedStudent() const
    {
        std::pair<Course, Student> best;
        // Starting at -1 lets a student with no noted lessons still be chosen. With the counts 2,
        // 5 and 5 the second student wins, as a later tie does not replace the best. Without any
        // students the pair stays default-constructed.
        qsizetype most = -1;
        for (const Course& course : store->data->GetCourses(false, false)) {
            for (const Student& student : store->data->GetStudents(course.id)) {
                const qsizetype noted = store->data->GetAttendancesWithRelevantInfo(course, student).size();
                if (noted > most) {
                    most = noted;
                    best = {course, student};
                }
            }
        }
        return best;
    }

    // Gives the student a photo: a drawn portrait, stored as the program stores a chosen one.
    void GivePhoto(const Student& student)
    {
        QImage image(160, 160, QImage::Format_RGB32);
        image.fill(QColor(u"#9DB7C9"_s));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(u"#5B4636"_s));
        // The darker ellipse is drawn first and the lighter one over it, leaving a rim of 14
        // pixels at the top and 8 at the widest point of each side. Both end at y 106.
        painter.drawEllipse(QRectF(42, 22, 76, 84));
        painter.setBrush(QColor(u"#E8C4A2"_s));
        painter.drawEllipse(QRectF(50, 36, 60, 70));
        painter.setBrush(QColor(u"#3E6E8E"_s));
        // Reaches from y 112 to 212 in an image 160 pixels high, so only its upper part is
        // visible, as shoulders.
        painter.drawEllipse(QRectF(20, 112, 120, 100));
        // Painting has to be finished before the image is read for saving.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The picture travels as Base64 text of the PNG bytes. Waiting here means the photo is
        // stored before the callers run Init on their view models.
        vellora::test::WaitFor(
            store->commands->ChangeStudentPicture(student.id, QString::fromLatin1(bytes.toBase64())));
    }

    // A child of this object, yet deleted explicitly in the destructor: its view models then go
    // while the navigation, presets and factory below still exist. Left to the QObject base, that
    // would happen after those members were gone.
    DemoStore* store;
    test::NoLine line;
    ContactPresetsViewModel presets;
    test::FakeNavigation navigation;
    std::unique_ptr<RequestScopeFactory> factory;
    OptionsSettingsViewModel* options = nullptr;
};

} // namespace

QVariantMap StudentsPickerProperties(QObject& owner)
{
    auto* store = new DemoStore(owner);
    auto* picker = new StudentsPickerViewModel(store->services, store);
    StudentListModel* students = picker->Students();
    // Checks the second and fourth student. The row test covers short lists: with three students
    // only row 1 is checked.
    for (int row : {1, 3}) {
        if (row < students->rowCount()) {
            picker->SetStudentChecked(students->At(row), true);
        }
    }
    return {{u"viewModel"_s, QVariant::fromValue(picker)}};
}

QVariantMap StudentPageProperties(QObject& owner, int tab)
{
    auto* demo = new StudentPagesDemo(owner);
    auto* page = new StudentPageViewModel(StudentPageServices{*demo->store->data, *demo->store->commands,
                                                              demo->navigation, demo->store->messenger,
                                                              *demo->factory, nullptr, demo->options},
                                          demo->store);
    const auto [course, student] = demo->NotedStudent();
    demo->GivePhoto(student);
    // Init takes both ids in one string: course 2 and student 15 give "2___15". The photo is given
    // before this call.
    vellora::test::WaitFor(page->Init(QString::number(course.id) + u"___"_s + QString::number(student.id)));
    page->SetSelectedTab(tab);
    if (StudentInCourseViewModel* inCourse = page->StudentInCourse()) {
        StudentInCourseGradesViewModel* grades = page->Grades();
        // Attendances and grades load in the background and need the event loop to finish. The
        // loop runs events in slices of up to 20 ms until neither is loading; after five seconds
        // it gives up without an error and the page is shown as it is. Grades may be null, in
        // which case only the attendances count.
        QDeadlineTimer deadline(5000);
        while ((inCourse->IsAttendancesLoading() || (grades != nullptr && grades->IsLoading())) &&
               !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    return {{u"viewModel"_s, QVariant::fromValue(page)}};
}

QVariantMap EditStudentProperties(QObject& owner)
{
    auto* demo = new StudentPagesDemo(owner);
    demo->GivePhoto(demo->NotedStudent().second);
    // A copy, taken after the StudentPagesDemo constructor has put in navigation, image store and
    // factory. Taken earlier, it would lack them.
    StudentServices services = demo->store->services;
    // Calling first() requires that the presets hold at least one item.
    auto* editor = new EditStudentViewModel(
        EditStudentServices{services, nullptr, &demo->store->messenger, demo->presets.Items().first()},
        demo->store);
    vellora::test::WaitFor(editor->Init(QString::number(demo->NotedStudent().second.id)));
    return {{u"viewModel"_s, QVariant::fromValue(editor)}};
}

// Works on a plain DemoStore, where photos stay switched off. The messages object is passed twice
// because it serves as both the message box and the toast service.
QVariantMap ImportStudentsProperties(QObject& owner)
{
    auto* store = new DemoStore(owner);
    auto* import = new ImportStudentsSettingsViewModel(
        ImportStudentsSettingsViewModel::Services{store->services, &store->parser, &store->dialogs,
                                                  &store->messages, &store->messages, &store->messenger},
        store);
    const QString path = store->folder.filePath(u"students.csv"_s);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The literals are split after the hex escapes because an escape takes in every hex digit
        // that follows: without the break, the "e" after \x9f would become part of it. The escapes
        // are the UTF-8 bytes of "ß" and "ö". The rows differ on purpose in shape: David's stops
        // after four of the six columns, and Emma's ends in two empty ones.
        file.write("Vorname;Nachname;Adresse;Geburtsdatum;Email;Telefon\n"
                   "Anna;Becker;Hauptstra\xc3\x9f"
                   "e 5 Musterstadt;23.04.2009;anna.becker@example.com;0151 2345678\n"
                   "Ben;Fischer;Eichenweg 12 Musterstadt;02.11.2008;ben.fischer@example.com;0152 3456789\n"
                   "Clara;Hoffmann;Lindenallee 3;15.07.2009;clara.hoffmann@example.com;0160 4567890\n"
                   "David;Klein;Kiefernstra\xc3\x9f"
                   "e 8 Musterstadt;30.01.2008\n"
                   "Emma;Schr\xc3\xb6"
                   "der-Wei\xc3\x9f"
                   "enberg;Am Hang 1;01.02.2009;;\n");
        // Closing writes out the buffered text, so the import finds the complete file.
        file.close();
    }
    // Left waiting in its preview; the page shows that state.
    import->ImportFile(std::make_unique<LocalFileWrapper>(path));
    QDeadlineTimer deadline(5000);
    // The import is not awaited, since it stays suspended in its preview dialog. The first row
    // appearing is the sign that there is something to show, and the five-second limit keeps a
    // failed import from blocking here forever.
    while (import->Students()->rowCount() == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // After a timeout the list can still be empty, and then there is no first row to check.
    if (import->Students()->rowCount() > 0) {
        import->SetRowChecked(import->Students()->At(0), true);
    }
    return {{u"viewModel"_s, QVariant::fromValue(import)}};
}

} // namespace vellora::gallery

#include "studentdialogs.moc"
