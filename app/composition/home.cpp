#include "compositionroot.h"
#include "feature.h"
#include "featureservices.h"

#include "app/uifile.h"

#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/home/addattendancedialogviewmodel.h"
#include "viewmodels/home/agendaviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/shell/mainviewmodel.h"

using namespace Qt::StringLiterals;

namespace vellora::composition {

namespace {

const QString HomePage = u"Views/Home/HomeView.qml"_s;

} // namespace

AgendaServices AgendaServicesOf(ServiceProvider& s, MainViewModel& main)
{
    AgendaServices services{AppointmentServicesOf(s),
                            {},
                            {},
                            main.AddAttendanceCommand(),
                            main.AddGradeCommand(),
                            &s.GetRequiredService<ScheduleViewModel>().MenuItemsCreator()};
    // The agenda's entry menus are the schedule's, which can continue a series.
    services.addLesson = [&s](DateTime date) { return MakeAddLesson(s, std::nullopt, date); };
    services.addAppointment = [&s](DateTime date) { return MakeAddAppointment(s, date); };
    return services;
}

std::unique_ptr<AddAttendanceDialogViewModel> MakeAddAttendance(ServiceProvider& s)
{
    auto viewModel = std::make_unique<AddAttendanceDialogViewModel>(
        AppointmentServicesOf(s), s.GetRequiredService<IRequestScopeFactory>());
    viewModel->Init(std::nullopt, std::nullopt);
    return viewModel;
}

void ComposeHome(Feature& feature)
{
    // The home page shares the shell's view model, which lives for the whole run; it is made once
    // the database is open, before the main view opens this page. Its view is kept between visits:
    // the teacher comes back to it from every other page, and building its agenda and tiles anew
    // each time held the window for longer than the goal.
    feature.Page({u"Views.HomeView"_s, HomePage,
                  [](ServiceProvider& s) -> QObject* { return &s.GetRequiredService<MainViewModel>(); },
                  false, true});

    feature.Dialog({HomeTemplates::AddAttendanceDialog, u"Views/Home/Agenda/AddAttendanceDialogView.qml"_s});
}

} // namespace vellora::composition
