/*
 * Prepares the properties for pictures of the schedule, alone, with its menus or under one of its
 * dialogs. The pictures share one seeded store and, where a cloud calendar is shown, one fake
 * account; both are created on first use and keep their state, so each function sets the settings
 * it depends on. A typical dialog function creates a view model, fills it in, and passes it on to
 * be wrapped in a dialog over the working week. The change dialogs differ: there a real command of
 * a lesson opens the dialog, which is then picked up from the dialog service.
 */
#include "scheduledemo.h"
#include "waitfor.h"

#include "calendarfakes.h"
#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"
#include "shelloverlays.h"
#include "storepageservices.h"

#include "app/dialogservice.h"
#include "common/error.h"
#include "contracts/idialogcontrolfactory.h"
#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "localization/resources.h"
#include "platform/filecachingservice.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/changelessonplanquickviewmodel.h"
#include "viewmodels/schedule/choosecalendarsviewmodel.h"
#include "viewmodels/schedule/edittitlenotesviewmodel.h"
#include "viewmodels/schedule/schedulecloudcalendars.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vellora::gallery {

namespace {

// The demo school's lessons lie in the week of "now": the clock stands on Wednesday, 4 March 2026.
const DateTime Now(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc);

// The shared store with its services, seeded with events that the pictures look for later: two
// days without lessons as such, one meeting with a time and one cancelled lesson.
struct DemoSchool : test::StorePageServices
{
    DemoSchool()
    {
        // Set before the store is opened, so that whatever asks for the time while it is set up
        // already gets the demo date. The clock is global and stays changed for the rest of the
        // program.
        DateTime::SetClock([] { return Now; });
        StoreEnvironment environment;
        environment.localFolder = folder.path();
        environment.temporaryFolder = folder.path();
        auto opened = std::make_unique<DataService>(settings, environment);
        vellora::test::WaitFor(opened->InitConnection({}));
        // Handed over only after its connection is initialized, because the commands below write
        // to it.
        Use(std::move(opened));
        navigation.stack.push_back({QStringLiteral("Views.ScheduleView"), {}});
        vellora::test::WaitFor(commands->AddAppointments(
            QStringLiteral("Project days"), std::nullopt, std::nullopt, DateTime(2026, 3, 5),
            DateTime(2026, 3, 6), {}, {}, AppointmentRuleRepetitionEnum::Once, false, true));
        // A timed entry on Monday: 14 * 60 + 30 = 870 minutes is 14:30, and it ends at 16:00.
        // TitleNotesDialogProperties depends on it as an entry that is neither a lesson nor all
        // day.
        vellora::test::WaitFor(commands->AddAppointments(
            QStringLiteral("Staff meeting"), std::nullopt, QStringLiteral("Library"), DateTime(2026, 3, 2),
            DateTime(2026, 3, 2), TimeSpan::FromMinutes(14 * 60 + 30), TimeSpan::FromHours(16),
            AppointmentRuleRepetitionEnum::Once, false, false));
        // Cancels just the first lesson on Tuesday, 3 March. Functions that need a lesson still
        // taking place therefore check isCancelled.
        for (const Appointment& lesson : data->GetAppointments(DateTime(2026, 3, 3), true)) {
            if (lesson.IsLesson()) {
                vellora::test::WaitFor(commands->CancelAppointment(lesson.id, QStringLiteral("Excursion")));
                break;
            }
        }
    }

    test::InlineDispatcher dispatcher;
};

DemoSchool& School()
{
    // Created on the first call and then shared, so a setting changed for one picture is still
    // there for the next.
    static DemoSchool school;
    return school;
}

// The week from Monday to Friday with a dialog showing the control of the schedule's folder.
QVariantMap WithDialog(QObject& owner, const QString& control, QObject* viewModel, const QString& title,
                       const QString& primaryText, Command* primaryCommand, bool cancellable = true)
{
    // The control's name becomes the file name: "AddLessonControl" leads to AddLessonControl.qml
    // in the schedule's folder.
    auto* dialog = DialogOf(owner, QUrl(QStringLiteral("qrc:/Vellora/UI/Views/Schedule/%1.qml").arg(control)),
                            viewModel, title, primaryText, primaryCommand, cancellable);
    // Mode 1 shows the working week. The schedule behind the dialog is a fresh one without cloud
    // entries.
    QVariantMap properties = ScheduleProperties(owner, 1);
    properties.insert(QStringLiteral("dialogs"), QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

bool German()
{
    return Resources::Language() == QStringLiteral("de");
}

// The first stored occurrence of the shown week for which `wanted` holds.
Appointment FirstOfWeek(const std::function<bool(const Appointment&)>& wanted)
{
    // Covers Monday to Friday of the demo week; the first match is the first in the order in which
    // the store returns the entries.
    for (const Appointment& appointment :
         School().data->GetAppointmentsBetween(DateTime(2026, 3, 2), DateTime(2026, 3, 6))) {
        if (wanted(appointment)) {
            return appointment;
        }
    }
    // No match gives a default appointment rather than an error, so callers rely on the seeded
    // week containing what they ask for.
    return {};
}

AppointmentServices Services(DemoSchool& school)
{
    return AppointmentServices{*school.data,        *school.commands,  school.dialogs,
                               school.messageBoxes, school.navigation, school.messenger};
}

// A Google account signed in for the calendar, with a course day, a trip over three days and a
// dentist's appointment in the shown week; nothing leaves the machine.
struct CloudDemo
{
    CloudDemo()
    {
        // Read once when the shared account is created, so the names keep that language
        // afterwards.
        const bool german = Resources::Language() == QStringLiteral("de");
        google.calendars = {
            GoogleCalendarList{QStringLiteral("school"),
                               german ? QStringLiteral("Schule") : QStringLiteral("School"),
                               {},
                               false},
            GoogleCalendarList{QStringLiteral("family"),
                               german ? QStringLiteral("Familie") : QStringLiteral("Family"),
                               {},
                               true},
            GoogleCalendarList{QStringLiteral("holidays"),
                               german ? QStringLiteral("Feiertage") : QStringLiteral("Holidays"),
                               {},
                               false}};
        GoogleCalendarEvent dentist;
        dentist.Summary = german ? QStringLiteral("Zahnarzt") : QStringLiteral("Dentist");
        // A timed event fills the first field and leaves the date empty; an event for whole days,
        // like the fair below, does the opposite.
        dentist.Start = GoogleCalendarDateTime{
            DateTime(2026, 3, 3, 15, 0, 0).SpecifyKind(DateTimeKind::Local), std::nullopt};
        dentist.End = GoogleCalendarDateTime{DateTime(2026, 3, 3, 16, 0, 0).SpecifyKind(DateTimeKind::Local),
                                             std::nullopt};
        GoogleCalendarEvent fair;
        fair.Summary = german ? QStringLiteral("Bildungsmesse") : QStringLiteral("Education fair");
        fair.Start = GoogleCalendarDateTime{std::nullopt, DateTime(2026, 3, 2)};
        // The end date of an all-day event in Google Calendar is the day after the last one, so 2
        // to 5 March covers Monday, Tuesday and Wednesday.
        fair.End = GoogleCalendarDateTime{std::nullopt, DateTime(2026, 3, 5)};
        google.events[QString()] = {dentist, fair};
    }

    // Creates a calendar source that belongs to the parent but works on the members of this shared
    // account. Dialogs, message boxes and messenger come from the school, the settings from the
    // account itself.
    ScheduleCloudCalendars* Make(DemoSchool& school, QObject* parent)
    {
        // Set on every call, because ConnectCalendarDialogProperties empties both values on the
        // same shared settings.
        settings.m_CalendarProvider = 3;
        settings.m_CalendarRefreshToken = QStringLiteral("demo");
        ScheduleCloudServices services{settings,
                                       login,
                                       web,
                                       cache,
                                       network,
                                       school.dialogs,
                                       school.messageBoxes,
                                       toasts,
                                       school.messenger,
                                       outlook,
                                       googleLegacy,
                                       google,
                                       {}};
        // Has to be assigned before the services are moved into the new object. Capturing this is
        // fine because the account is a static that outlives the pictures' use of it.
        services.chooseCalendars = [this] {
            return std::make_unique<ChooseCalendarsViewModel>(
                ChooseCalendarsServices{settings, &outlook, &googleLegacy, &google});
        };
        return new ScheduleCloudCalendars(std::move(services), parent);
    }

    test::FakeSettings settings;
    // Takes the settings declared above, so the order of these two matters; the same goes for the
    // folder and the cache that uses its path.
    test::FakeCalendarLogin login{settings};
    test::NoWebSignIn web;
    QTemporaryDir folder;
    FileCachingService cache{folder.path()};
    test::SwitchableNetwork network;
    test::ToastRecorder toasts;
    test::FakeOutlookCalendar outlook;
    test::FakeGoogleCalendar googleLegacy{CloudProviderKind::GoogleDriveLegacy};
    test::FakeGoogleCalendar google{CloudProviderKind::GoogleDrive};
};

CloudDemo& Cloud()
{
    static CloudDemo cloud;
    return cloud;
}

// Builds the schedule and its week for a calendar mode; a null source leaves only the entries from
// the store. Both objects belong to the owner.
QVariantMap ScheduleWithSource(QObject& owner, int calendarMode, IScheduleEntrySource* source)
{
    DemoSchool& school = School();
    // Written before the view model is created, so that it starts in the wanted mode.
    school.settings.m_CalendarMode = calendarMode;
    auto* schedule = new ScheduleViewModel(
        ScheduleServices{AppointmentServices{*school.data, *school.commands, school.dialogs,
                                             school.messageBoxes, school.navigation, school.messenger},
                         school.settings,
                         school.dispatcher,
                         source,
                         {},
                         {},
                         {}},
        &owner);
    // Mode 0 opens on Tuesday, 3 March, the day with the cancelled lesson; the other modes start
    // on Monday, 2 March.
    schedule->SetCurrentDate(calendarMode == 0 ? DateTime(2026, 3, 3) : DateTime(2026, 3, 2));
    auto* week = new ScheduleWeekModel(*schedule, &owner);
    // Waits until the week has loaded, since the picture is drawn from the map returned next.
    vellora::test::WaitFor(week->Reload());
    return {{QStringLiteral("schedule"), QVariant::fromValue(schedule)},
            {QStringLiteral("week"), QVariant::fromValue(week)}};
}

} // namespace

QVariantMap ScheduleProperties(QObject& owner, int calendarMode)
{
    return ScheduleWithSource(owner, calendarMode, nullptr);
}

QVariantMap CloudWeekProperties(QObject& owner)
{
    // The same working week as mode 1 elsewhere, with the fake account's events added through the
    // source.
    return ScheduleWithSource(owner, 1, Cloud().Make(School(), &owner));
}

QVariantMap ConnectCalendarDialogProperties(QObject& owner)
{
    ScheduleCloudCalendars* cloud = Cloud().Make(School(), &owner);
    // Make has just stored a provider and a token, so the account is signed out again after it and
    // not before; otherwise the view would show a connected calendar.
    Cloud().settings.m_CalendarRefreshToken.clear();
    Cloud().settings.m_CalendarProvider = 0;
    return WithDialog(owner, QStringLiteral("ConnectToCalendarView"), cloud,
                      Resources::ConnectToCalendarHeader(), Resources::Connect(), nullptr);
}

QVariantMap ChooseCalendarsDialogProperties(QObject& owner)
{
    CloudDemo& cloud = Cloud();
    // Matches the id of the first demo calendar, so that one is the chosen calendar. It is set
    // before the list is loaded.
    cloud.settings.m_Calendars = QStringLiteral("school");
    auto* viewModel = new ChooseCalendarsViewModel(
        ChooseCalendarsServices{cloud.settings, &cloud.outlook, &cloud.googleLegacy, &cloud.google}, &owner);
    // The provider is chosen first, because the calendars are loaded for it in the next step.
    viewModel->SetProviderKind(3);
    vellora::test::WaitFor(viewModel->LoadCalendars());
    return WithDialog(owner, QStringLiteral("ChooseCalendarsView"), viewModel, Resources::ChooseCalendars(),
                      Resources::Choose(), nullptr);
}

QVariantMap SchedulePageMenuProperties(QObject& owner)
{
    QVariantMap properties = CloudWeekProperties(owner);
    auto* schedule = properties.value(QStringLiteral("schedule")).value<ScheduleViewModel*>();
    // Takes the menu from the schedule that is already in the map, so menu and page belong to the
    // same view model.
    properties.insert(QStringLiteral("menuEntries"), schedule->pageMenu());
    properties.insert(QStringLiteral("pageMenu"), true);
    return properties;
}

} // namespace vellora::gallery

namespace vellora::gallery {

QVariantMap AddLessonDialogProperties(QObject& owner)
{
    DemoSchool& school = School();
    auto* viewModel =
        new AddLessonViewModel(AddLessonServices{*school.data, *school.commands, school.messageBoxes,
                                                 school.settings, school.messenger},
                               &owner);
    // Init comes first and the room after it, so the prepared value cannot be overwritten by the
    // initial ones.
    viewModel->Init(std::nullopt, DateTime(2026, 3, 3));
    viewModel->SetRoom(QStringLiteral("B 204"));
    return WithDialog(owner, QStringLiteral("AddLessonControl"), viewModel, Resources::AddLesson(),
                      Resources::Add(), viewModel->SaveCommand());
}

} // namespace vellora::gallery

namespace vellora::gallery {

QVariantMap AddAppointmentDialogProperties(QObject& owner)
{
    DemoSchool& school = School();
    auto* viewModel = new AddAppointmentViewModel(*school.commands, school.messenger, &owner);
    viewModel->Init(DateTime(2026, 3, 4));
    viewModel->SetTitle(German() ? QStringLiteral("Elternabend 7b") : QStringLiteral("Parents' evening 7b"));
    viewModel->SetDescription(German() ? QStringLiteral("Klassenfahrt vorbesprechen")
                                       : QStringLiteral("Talk about the class trip"));
    // Switches the entry to one with a time before the start is set below; 19 * 60 = 1140 minutes
    // is 19:00.
    viewModel->SetTimeCommand()->execute();
    viewModel->SetStartsAtTime(TimeSpan::FromMinutes(19 * 60));
    viewModel->SetLocation(QStringLiteral("B 204"));
    return WithDialog(owner, QStringLiteral("AddAppointmentControl"), viewModel, Resources::AddAppointment(),
                      Resources::Add(), viewModel->SaveCommand());
}

QVariantMap CancelDaysDialogProperties(QObject& owner)
{
    DemoSchool& school = School();
    auto* viewModel = new AcceptCancelDaysViewModel(*school.commands, school.messageBoxes, school.messenger,
                                                    DateTime(2026, 3, 4), true, &owner);
    // The first day, 4 March, went into the constructor, so the range runs from Wednesday to
    // Friday, three days in all.
    viewModel->SetLastDay(DateTime(2026, 3, 6));
    viewModel->SetCancelReason(German() ? QStringLiteral("Klassenfahrt") : QStringLiteral("Class trip"));
    viewModel->SetMoveLessons(true);
    return WithDialog(owner, QStringLiteral("AcceptCancelDaysView"), viewModel, Resources::CancelDays(),
                      Resources::CancelDays(), viewModel->ConfirmCancelDaysCommand());
}

QVariantMap CancelLessonDialogProperties(QObject& owner)
{
    DemoSchool& school = School();
    auto* viewModel = new AppointmentViewModel(Services(school), &owner);
    // Skips the lesson that the shared store has already cancelled, as this dialog is about
    // cancelling one that still takes place.
    viewModel->Init(std::nullopt,
                    FirstOfWeek([](const Appointment& a) { return a.IsLesson() && !a.isCancelled; }),
                    std::nullopt, false);
    viewModel->SetMoveLessons(true);
    return WithDialog(owner, QStringLiteral("CancelAppointmentControl"), viewModel,
                      viewModel->CancelAppointmentHeader(), Resources::CancelAppointment(),
                      viewModel->CancelAppointmentCommand());
}

QVariantMap TitleNotesDialogProperties(QObject& owner)
{
    DemoSchool& school = School();
    // Leaves out lessons and whole days, which brings up the seeded staff meeting. The rule of
    // this entry is dereferenced below, so it must exist in the store.
    const Appointment meeting =
        FirstOfWeek([](const Appointment& a) { return !a.IsLesson() && !a.isAllDay; });
    auto* viewModel = new EditTitleNotesViewModel(*school.commands, school.messenger,
                                                  EditTitleNotesViewModel::Scope::AppointmentRule, meeting,
                                                  *school.data->GetAppointmentRule(meeting), &owner);
    viewModel->SetEditDescription(German() ? QStringLiteral("Tagesordnung:\n1. Zeugnisse\n2. Projekttage")
                                           : QStringLiteral("Agenda:\n1. Reports\n2. Project days"));
    // Title, button text and command come from the view model itself, which was given the scope of
    // the change.
    return WithDialog(owner, QStringLiteral("EditAppointmentTitleNotesControl"), viewModel,
                      viewModel->Title(), viewModel->PrimaryButtonText(), viewModel->PrimaryButtonCommand());
}

QVariantMap LessonPlanQuickDialogProperties(QObject& owner)
{
    auto* viewModel = new ChangeLessonPlanQuickViewModel(&owner);
    viewModel->Init(FirstOfWeek([](const Appointment& a) { return a.IsLesson(); }));
    // A plan that the lesson already has is left alone; the sample text only fills an empty one.
    if (viewModel->Topic().isEmpty()) {
        viewModel->SetTopic(German() ? QStringLiteral("Bruchrechnung") : QStringLiteral("Fractions"));
        viewModel->SetDescription(German()
                                      ? QStringLiteral("Einstieg: Pizza teilen\nÜbung S. 42, Nr. 3-5")
                                      : QStringLiteral("Starter: sharing a pizza\nExercises p. 42, 3-5"));
    }
    return WithDialog(owner, QStringLiteral("ChangeLessonPlanQuickControl"), viewModel,
                      Resources::EditLessonPlanQuick(), Resources::Save(), nullptr);
}

} // namespace vellora::gallery

namespace vellora::gallery {

QVariantMap ScheduleOptionsDialogProperties(QObject& owner)
{
    DemoSchool& school = School();
    // Chosen before the view model is created, which reads from these settings. As they are
    // shared, the holiday region stays set for later pictures.
    school.settings.m_Holiday = QStringLiteral("nordrhein_westfalen");
    auto* viewModel = new OptionsSettingsViewModel(
        OptionsSettingsServices{school.settings, *school.commands, school.messenger,
                                [] { return DataService::ReadHolidayLists(); }},
        QStringLiteral("de"), &owner);
    // Changes take effect without a confirming command, so the dialog has only a closing button
    // and cannot be cancelled.
    return WithDialog(owner, QStringLiteral("ScheduleOptionsView"), viewModel, Resources::ScheduleOptions(),
                      Resources::Close(), nullptr, false);
}

} // namespace vellora::gallery

namespace vellora::gallery {

namespace {

// The change dialogs are built-in contents of the dialog service: they name no template.
class NoTemplates final : public IDialogControlFactory
{
public:
    // No dialog opened here should ask for a template, so a request for one ends in an error that
    // carries its name.
    QUrl CreateControl(const QString& templateName) const override { throw ArgumentError(templateName); }
    QStringList Names() const override { return {}; }
};

// A weekly lesson of the shown week, its view model talking to the given dialogs.
AppointmentViewModel* WeeklyLesson(QObject& owner, IContentDialogService& dialogs)
{
    DemoSchool& school = School();
    // The rule is checked for existence before its frequency is read, as an entry may have none.
    // The frequency is stored as a number, hence the cast of the enum value.
    const Appointment lesson = FirstOfWeek([&school](const Appointment& a) {
        const auto rule = school.data->GetAppointmentRule(a);
        return a.IsLesson() && !a.isCancelled && rule.has_value() &&
               rule->frequency == static_cast<int>(AppointmentRuleRepetitionEnum::EveryWeek);
    });
    // Uses the dialogs passed in instead of the school's own, so a command of this lesson opens
    // its dialog where the caller can pick it up.
    auto* viewModel = new AppointmentViewModel(AppointmentServices{*school.data, *school.commands, dialogs,
                                                                   school.messageBoxes, school.navigation,
                                                                   school.messenger},
                                               &owner);
    viewModel->Init(std::nullopt, lesson, std::nullopt, false);
    return viewModel;
}

} // namespace

// Shows a change dialog by running the command that normally opens it, instead of building the
// dialog by hand. That way text and choices are the ones the lesson's view model really offers.
QVariantMap ScopeDialogProperties(QObject& owner, ScopeDialog dialog)
{
    // Static, because the dialog service belongs to the owner and goes on using the factory after
    // this function has returned.
    static const NoTemplates templates;
    auto* dialogs = new DialogService(templates, School().messenger, nullptr, &owner);
    // Done before the command runs, so the service already has a host when the dialog is opened.
    dialogs->attachHost();
    AppointmentViewModel* lesson = WeeklyLesson(owner, *dialogs);
    // Each of the cases below sets this, and it is executed without a check, so a new kind of
    // dialog needs a case of its own.
    Command* command = nullptr;
    switch (dialog) {
    case ScopeDialog::DayOfOccurrence:
        command = lesson->ChangeAppointmentDayCommand();
        break;
    case ScopeDialog::DayOfSeries:
        command = lesson->ChangeAppointmentRuleDayCommand();
        break;
    case ScopeDialog::TimeOfSeries:
        command = lesson->ChangeAppointmentRuleTimeCommand();
        break;
    case ScopeDialog::LocationFromHere:
        command = lesson->ChangeAppointmentsLocationCommand();
        break;
    case ScopeDialog::DeleteOccurrence:
        command = lesson->DeleteAppointmentCommand();
        break;
    case ScopeDialog::DeleteSeries:
        command = lesson->DeleteAppointmentRuleCommand();
        break;
    case ScopeDialog::DeleteFromHere:
        command = lesson->DeleteAppointmentsCommand();
        break;
    }
    // The command opens its dialog and waits there for the teacher, as long as the picture lives.
    command->execute();
    // The command has run as far as its open dialog by now, so the dialog can be fetched from the
    // service below.
    QVariantMap properties = ScheduleProperties(owner, 1);
    properties.insert(QStringLiteral("dialogs"),
                      QVariantList{QVariant::fromValue<QObject*>(dialogs->TopDialog())});
    return properties;
}

QVariantMap ScopeMenuProperties(QObject& owner)
{
    // The school's own dialogs are enough here, since the menu is only shown and none of its
    // commands is run.
    AppointmentViewModel* lesson = WeeklyLesson(owner, School().dialogs);
    QVariantMap properties = ScheduleProperties(owner, 1);
    // Read by name through Qt's property system: a renamed property would give an empty value here
    // instead of a compile error.
    properties.insert(QStringLiteral("menuEntries"), lesson->property("menuItems"));
    return properties;
}

} // namespace vellora::gallery
