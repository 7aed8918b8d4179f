/*
 * Wires up the schedule page, its dialogs and the service bundles that the home and lesson
 * features use as well. One shared ScheduleViewModel has the cloud calendars and the week model as
 * Qt children, so they end with it. Building the schedule also resolves the shared options view
 * model, while the add and cancel dialogs are made anew by factories at each call. Since that
 * chain runs from schedule to options, the options' factory must not resolve the schedule in
 * return, or neither could be finished.
 */
#include "feature.h"
#include "featureservices.h"

#include "contracts/icachingservice.h"
#include "contracts/icalendarproviders.h"
#include "contracts/icalendarservice.h"
#include "contracts/iencryptionservice.h"
#include "contracts/inetworkservice.h"
#include "contracts/ioauthloginservice.h"
#include "contracts/itoastservice.h"
#include "contracts/iwebauthenticationservice.h"
#include "core/dataservice.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/choosecalendarsviewmodel.h"
#include "viewmodels/schedule/holidayviewmodel.h"
#include "viewmodels/schedule/schedulecloudcalendars.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"

#include <QLocale>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace vellora::composition {

// The common bundle for whatever shows or edits an appointment: the home agenda, the lesson page's
// entry and the schedule all call it. The calendar service is passed by address, the others by
// reference.
AppointmentServices AppointmentServicesOf(ServiceProvider& s)
{
    return AppointmentServices{StoreReadsOf(s),
                               s.GetRequiredService<ICommandService>(),
                               s.GetRequiredService<IContentDialogService>(),
                               s.GetRequiredService<IMessageBoxService>(),
                               s.GetRequiredService<INavigationService>(),
                               s.GetRequiredService<Messenger>(),
                               &s.GetRequiredService<ICalendarService>()};
}

// Returns a dialog view model that is ready to show. The course is optional: the home agenda
// passes std::nullopt, while the schedule and the lessons list forward whatever course they were
// given.
std::unique_ptr<AddLessonViewModel> MakeAddLesson(ServiceProvider& s, std::optional<Course> course,
                                                  DateTime date)
{
    auto viewModel = std::make_unique<AddLessonViewModel>(AddLessonServices{
        StoreReadsOf(s), s.GetRequiredService<ICommandService>(), s.GetRequiredService<IMessageBoxService>(),
        s.GetRequiredService<IVelloraSettingsService>(), s.GetRequiredService<Messenger>()});
    // Init runs here, after construction and before the hand-over, so no caller can forget it.
    viewModel->Init(course, date);
    return viewModel;
}

// The counterpart of MakeAddLesson for an entry without a course. It needs no store reads, just
// the command service for writing and the messenger.
std::unique_ptr<AddAppointmentViewModel> MakeAddAppointment(ServiceProvider& s, DateTime date)
{
    auto viewModel = std::make_unique<AddAppointmentViewModel>(s.GetRequiredService<ICommandService>(),
                                                               s.GetRequiredService<Messenger>());
    viewModel->Init(date);
    return viewModel;
}

// The schedule's dialogs are made for each opening with the services of the program.
ScheduleServices ScheduleServicesOf(ServiceProvider& s)
{
    // The empty members are placeholders for the positional list and are set by name below. The
    // outsideEntries member is left to ComposeSchedule, which has the cloud calendars at hand.
    ScheduleServices services{AppointmentServicesOf(s),
                              s.GetRequiredService<IVelloraSettingsService>(),
                              s.GetRequiredService<IDispatcherService>(),
                              nullptr,
                              {},
                              {},
                              {}};
    // The factories resolve their services when called and give ownership of the new dialog view
    // model to the caller.
    services.addLesson = [&s](std::optional<Course> course, DateTime date) {
        return MakeAddLesson(s, course, date);
    };
    services.addAppointment = [&s](DateTime date) { return MakeAddAppointment(s, date); };
    // One view model serves both directions: the flag is passed on with the day and tells whether
    // the dialog cancels days or accepts them again.
    services.acceptCancelDays = [&s](DateTime day, bool cancel) {
        return std::make_unique<AcceptCancelDaysViewModel>(s.GetRequiredService<ICommandService>(),
                                                           s.GetRequiredService<IMessageBoxService>(),
                                                           s.GetRequiredService<Messenger>(), day, cancel);
    };
    // Resolved at once and not through a factory, so the options exist as soon as the schedule
    // does. They are shared, and the schedule only points to them.
    services.options = &s.GetRequiredService<OptionsSettingsViewModel>();
    return services;
}

// Used by the container and by the cloud calendars, which open this dialog through a factory. The
// three calendar readers are passed by address.
std::unique_ptr<ChooseCalendarsViewModel> MakeChooseCalendars(ServiceProvider& s)
{
    return std::make_unique<ChooseCalendarsViewModel>(ChooseCalendarsServices{
        s.GetRequiredService<IVelloraSettingsService>(), &s.GetRequiredService<IOutlookService>(),
        &s.GetRequiredService<IGoogleCalendarServicev2>(),
        &s.GetRequiredService<IGoogleCalendarServicev3>()});
}

// The cloud calendar whose events the schedule shows beside its own entries.
std::unique_ptr<ScheduleCloudCalendars> MakeCloudCalendars(ServiceProvider& s)
{
    // Filled by position, so the order has to follow the struct. The last member makes the
    // calendar chooser on demand.
    ScheduleCloudServices services{s.GetRequiredService<IVelloraSettingsService>(),
                                   s.GetRequiredService<IOauthLoginService>(),
                                   s.GetRequiredService<IWebAuthenticationService>(),
                                   s.GetRequiredService<ICachingService>(),
                                   s.GetRequiredService<INetworkService>(),
                                   s.GetRequiredService<IContentDialogService>(),
                                   s.GetRequiredService<IMessageBoxService>(),
                                   s.GetRequiredService<IToastService>(),
                                   s.GetRequiredService<Messenger>(),
                                   s.GetRequiredService<IOutlookService>(),
                                   s.GetRequiredService<IGoogleCalendarServicev2>(),
                                   s.GetRequiredService<IGoogleCalendarServicev3>(),
                                   [&s] { return MakeChooseCalendars(s); }};
    return std::make_unique<ScheduleCloudCalendars>(std::move(services));
}

void ComposeSchedule(Feature& feature)
{
    feature.Shared<ScheduleViewModel>([](ServiceProvider& s) {
        // The order matters here: the schedule takes its services at construction, so the cloud
        // calendars must exist first, though the schedule will own them. Until then the unique_ptr
        // keeps them, and they are freed if building the schedule throws.
        ScheduleServices services = ScheduleServicesOf(s);
        std::unique_ptr<ScheduleCloudCalendars> cloud = MakeCloudCalendars(s);
        // This raw pointer stays valid after the release below, since only the owner changes, not
        // the object.
        services.outsideEntries = cloud.get();
        auto schedule = std::make_unique<ScheduleViewModel>(std::move(services));
        // The schedule owns its cloud calendar; it lives as long as the schedule.
        cloud.release()->setParent(schedule.get());
        return schedule;
    });
    feature.Transient<ChooseCalendarsViewModel>([](ServiceProvider& s) { return MakeChooseCalendars(s); });
    // The options the schedule's options dialog shows.
    feature.Shared<OptionsSettingsViewModel>([](ServiceProvider& s) {
        // The holiday lists are read through a static function, so this member needs no open
        // store. The optional helpers are set by name afterwards.
        OptionsSettingsServices services{
            s.GetRequiredService<IVelloraSettingsService>(), s.GetRequiredService<ICommandService>(),
            s.GetRequiredService<Messenger>(), [] { return DataService::ReadHolidayLists(); }};
        services.dialogs = &s.GetRequiredService<IContentDialogService>();
        services.messageBox = &s.GetRequiredService<IMessageBoxService>();
        services.encryption = &s.GetRequiredService<IEncryptionService>();
        services.cache = &s.GetRequiredService<ICachingService>();
        services.scaler = &s.GetRequiredService<UiScaler>();
        // The store is asked only when the option is read: the options may be made before it opens.
        services.isEncrypted = [&s] { return s.GetRequiredService<DataService>().IsEncrypted(); };
        // Like the check above, both resolve the store at the moment of the call and hand its
        // result straight back.
        services.encryptDatabase = [&s] { return s.GetRequiredService<DataService>().EncryptDatabase(); };
        services.decryptDatabase = [&s] { return s.GetRequiredService<DataService>().DecryptDatabase(); };
        // The system's region is read once, when the shared options are built, as a two-letter
        // country code: QLocale::Germany gives "DE". A region changed while the program runs is
        // not picked up here.
        return std::make_unique<OptionsSettingsViewModel>(
            std::move(services), QLocale::territoryToCode(QLocale::system().territory()));
    });
    // The entry without a region; the options page makes one per region with its record.
    feature.Transient<HolidayViewModel>(
        [](ServiceProvider&) { return std::make_unique<HolidayViewModel>(); });

    // The schedule page shows one week over the program's one schedule, which offers the holidays
    // when the page opens. The week lives with the schedule and its view is kept between visits:
    // building the page and the controls of a week's hundred items and more anew held the window
    // for longer than the goal at every visit; a kept view only shows the week read again.
    feature.Page({u"Views.ScheduleView"_s, u"Views/Schedule/SchedulePage.qml"_s,
                  [week = std::make_shared<QPointer<ScheduleWeekModel>>()](ServiceProvider& s) -> QObject* {
                      // The first opening of the page builds the shared schedule if nothing has
                      // asked for it before.
                      ScheduleViewModel& schedule = s.GetRequiredService<ScheduleViewModel>();
                      // Runs at each call of this factory, not just when the week is first made.
                      schedule.CheckForHolidays();
                      // The pointer is null before the first visit, and becomes null again if the
                      // schedule is destroyed and takes the week with it. It sits behind a
                      // shared_ptr because the registry copies this lambda: all copies then see
                      // the same week instead of making one each.
                      if (*week == nullptr) {
                          *week = new ScheduleWeekModel(schedule, &schedule);
                      }
                      // The schedule is the week's parent and deletes it. The first flag below is
                      // therefore false: a page that owned its view model would delete the week a
                      // second time.
                      return week->data();
                  },
                  false, true});

    // These entries tie the schedule's template keys to their QML files.
    feature.Dialog({ScheduleTemplates::AddLesson, u"Views/Schedule/AddLessonControl.qml"_s});
    feature.Dialog({ScheduleTemplates::AddAppointment, u"Views/Schedule/AddAppointmentControl.qml"_s});
    feature.Dialog({ScheduleTemplates::AcceptCancelDays, u"Views/Schedule/AcceptCancelDaysView.qml"_s});
    feature.Dialog({ScheduleTemplates::CancelAppointment, u"Views/Schedule/CancelAppointmentControl.qml"_s});
    feature.Dialog(
        {ScheduleTemplates::ChangeLessonPlanQuick, u"Views/Schedule/ChangeLessonPlanQuickControl.qml"_s});
    // The title and notes dialog has three keys, for one appointment, a rule and several
    // appointments, and all three open the same QML file. A change to that file must suit each
    // case.
    feature.Dialog({ScheduleTemplates::EditAppointmentTitleNotes,
                    u"Views/Schedule/EditAppointmentTitleNotesControl.qml"_s});
    feature.Dialog({ScheduleTemplates::EditAppointmentRuleTitleNotes,
                    u"Views/Schedule/EditAppointmentTitleNotesControl.qml"_s});
    feature.Dialog({ScheduleTemplates::EditAppointmentsTitleNotes,
                    u"Views/Schedule/EditAppointmentTitleNotesControl.qml"_s});
    feature.Dialog({ScheduleTemplates::ScheduleOptions, u"Views/Schedule/ScheduleOptionsView.qml"_s});
    feature.Dialog({ScheduleTemplates::ConnectToCalendar, u"Views/Schedule/ConnectToCalendarView.qml"_s});
    feature.Dialog({ScheduleTemplates::ChooseCalendars, u"Views/Schedule/ChooseCalendarsView.qml"_s});
}

} // namespace vellora::composition
