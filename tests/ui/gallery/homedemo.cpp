#include "homedemo.h"

#include "fakesettings.h"
#include "mainfakes.h"
#include "shellfakes.h"

#include "shelloverlays.h"

#include "app/base64imagesourceservice.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"
#include "viewmodels/addattendancedialogviewmodel.h"
#include "viewmodels/agendaviewmodel.h"
#include "viewmodels/contentdialogmodel.h"
#include "viewmodels/mainviewmodel.h"
#include "viewmodels/messenger.h"
#include "viewmodels/studentimagestore.h"

#include <QTemporaryDir>

#include <memory>

namespace vellora::gallery {

namespace {

// Dialogs that exist, so that the pages' add buttons show as they do in the program.
MainViewModelDialogs Dialogs()
{
    MainViewModelDialogs dialogs;
    dialogs.addCourse = [] { return std::make_unique<QObject>(); };
    dialogs.addStudent = [] { return std::make_unique<QObject>(); };
    dialogs.addAttendance = [] { return std::make_unique<QObject>(); };
    dialogs.addGrade = [] { return std::make_unique<QObject>(); };
    return dialogs;
}

struct HomeDemo
{
    explicit HomeDemo(bool empty)
    {
        // The demo rows are laid around the clock's week, as the schedule's pages have them.
        DateTime::SetClock([] { return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
        StoreEnvironment environment;
        environment.localFolder = folder.path();
        environment.temporaryFolder = folder.path();
        // A deleted database starts without the demo rows.
        settings.m_DatabaseHasBeenDeleted = empty;
        data = std::make_unique<DataService>(settings, environment);
        QCoro::waitFor(data->InitConnection({}));
        commands = std::make_unique<CommandService>(*data, creator);
        main = std::make_unique<MainViewModel>(
            MainViewModelServices{
                *data, pages, settings, dispatcher, outside, dialogs, cache, *commands, syncState, picker,
                toasts, messenger,
                StudentServices{data.get(), commands.get(), &settings, &images, &GalleryImageStore()},
                nullptr, nullptr},
            Dialogs());
        const DateTime now = DateTime::Now();
        agenda = std::make_unique<AgendaViewModel>(
            AgendaServices{AppointmentServices{*data, *commands, dialogs, outside, pages, messenger},
                           {},
                           {},
                           main->AddAttendanceCommand(),
                           main->AddGradeCommand(),
                           nullptr,
                           [now] { return now; }});
        main->SetAgenda(agenda.get());
        main->Courses()->SetServices(
            CourseViewModelServices{*data, *commands, dialogs, outside, outside, pages, messenger});
        QCoro::waitFor(main->LoadStudents(true));
    }

    QTemporaryDir folder;
    test::FakeSettings settings;
    std::unique_ptr<DataService> data;
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    test::PageStack pages;
    test::QueuedDispatcher dispatcher;
    test::FakeOutside outside;
    test::FakeDialogs dialogs;
    test::FakeCache cache;
    test::FakeFilePicker picker;
    test::FakeToasts toasts;
    Messenger messenger;
    Base64ImageSourceService images;
    SyncState syncState{pages, outside, settings};
    std::unique_ptr<MainViewModel> main;
    std::unique_ptr<AgendaViewModel> agenda;
};

} // namespace

StudentImageStore& GalleryImageStore()
{
    static StudentImageStore store;
    return store;
}

HomeDemo& Demo(bool empty)
{
    static HomeDemo demo(false);
    static HomeDemo emptyDemo(true);
    return empty ? emptyDemo : demo;
}

QVariantMap HomeProperties(QObject&, bool empty)
{
    HomeDemo& home = Demo(empty);
    return {{QStringLiteral("viewModel"), QVariant::fromValue(home.main.get())}};
}

QVariantMap AddAttendanceDialogProperties(QObject& owner)
{
    HomeDemo& home = Demo(false);
    auto* viewModel =
        new AddAttendanceDialogViewModel(AppointmentServices{*home.data, *home.commands, home.dialogs,
                                                             home.outside, home.pages, home.messenger},
                                         home.settings, &owner);
    viewModel->Init(std::nullopt, std::nullopt);
    viewModel->SetSelectedDate(DateTime(2026, 3, 5));
    ContentDialogModel::Buttons buttons;
    buttons.PrimaryText = Resources::Enter();
    buttons.PrimaryCommand = viewModel->SaveCommand();
    buttons.SecondaryText = Resources::Cancel();
    auto* dialog = new ContentDialogModel(
        Resources::EnterAttendance(), QString(),
        QUrl(QStringLiteral("qrc:/Vellora/UI/Views/Home/Agenda/AddAttendanceDialogView.qml")), viewModel,
        buttons, false, false, QString(), &owner);
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(QStringLiteral("dialogs"), QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

} // namespace vellora::gallery
