#pragma once

#include "mainfakes.h"
#include "shellfakes.h"
#include "tests/support/fakenavigation.h"
#include "tests/support/fakesettings.h"
#include "waitfor.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "core/syncstate.h"
#include "platform/base64imagesourceservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"
#include "viewmodels/students/studentimagestore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace vellora::test {

// The home page's view models over a store in a scratch folder, with fakes for the window's
// services: the demo school (its rows lie around the clock's week, Wednesday 4 March 2026, where
// the clock is set) or an empty course book. The tiles can open their course; the add dialogs
// exist as empty objects, so their buttons show as in the program.
struct HomeShell
{
    HomeShell(bool empty, StudentImageStore& imageStore)
    {
        DateTime::SetClock([] { return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
        StoreEnvironment environment;
        environment.localFolder = folder.path();
        environment.temporaryFolder = folder.path();
        // A deleted database starts without the demo rows.
        settings.m_DatabaseHasBeenDeleted = empty;
        data = std::make_unique<DataService>(settings, environment);
        vellora::test::WaitFor(data->InitConnection({}));
        commands = std::make_unique<CommandService>(*data, creator);
        MainViewModelDialogs dialogFactories;
        const auto placeholder = [] { return std::make_unique<FakeDialogViewModel>(nullptr); };
        dialogFactories.addCourse = placeholder;
        dialogFactories.addStudent = placeholder;
        dialogFactories.addAttendance = placeholder;
        dialogFactories.addGrade = placeholder;
        main = std::make_unique<MainViewModel>(
            MainViewModelServices{
                *data, navigation, settings, dispatcher, outside, dialogs, cache, *commands, syncState,
                picker, toasts, messenger,
                StudentServices{data.get(), commands.get(), &settings, &images, &imageStore}, nullptr,
                nullptr},
            std::move(dialogFactories));
        // The agenda's "now" is the clock set above.
        agenda = std::make_unique<AgendaViewModel>(AgendaServices{
            Appointments(), {}, {}, main->AddAttendanceCommand(), main->AddGradeCommand(), nullptr});
        main->SetAgenda(agenda.get());
        main->Courses()->SetServices(
            CourseViewModelServices{*data, *commands, dialogs, outside, outside, navigation, messenger});
        factory = std::make_unique<RequestScopeFactory>(
            RequestScopeServices{*data, settings, std::nullopt, std::nullopt,
                                 StudentServices{data.get(), commands.get(), &settings}});
    }
    ~HomeShell()
    {
        // The lists read the store on workers (a course's students, their count): those still
        // running end before the store goes. A shell kept to the program's end (a static of the
        // gallery) goes after the application and Qt's global pool, which must not be touched then.
        if (QCoreApplication::instance() != nullptr) {
            QThreadPool::globalInstance()->waitForDone();
        }
        DateTime::SetClock({});
    }

    AppointmentServices Appointments()
    {
        return AppointmentServices{*data, *commands, dialogs, outside, navigation, messenger};
    }

    QTemporaryDir folder;
    FakeSettings settings;
    std::unique_ptr<DataService> data;
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    FakeNavigation navigation;
    QueuedDispatcher dispatcher;
    FakeOutside outside;
    FakeDialogs dialogs;
    FakeCache cache;
    FakeFilePicker picker;
    FakeToasts toasts;
    Messenger messenger;
    Base64ImageSourceService images;
    SyncState syncState{navigation, outside, settings};
    std::unique_ptr<MainViewModel> main;
    std::unique_ptr<AgendaViewModel> agenda;
    std::unique_ptr<RequestScopeFactory> factory;
};

} // namespace vellora::test
