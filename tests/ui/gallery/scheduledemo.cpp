#include "scheduledemo.h"

#include "fakenavigation.h"
#include "fakesettings.h"
#include "nullshellservices.h"

#include "core/commandservice.h"
#include "core/dataservice.h"
#include "core/eventcreatorservice.h"
#include "viewmodels/messenger.h"
#include "viewmodels/scheduleviewmodel.h"
#include "viewmodels/scheduleweekmodel.h"

#include <QTemporaryDir>

#include <memory>

namespace vellora::gallery {

namespace {

// The demo school's lessons lie in the week of "now": the clock stands on Wednesday, 4 March 2026.
const DateTime Now(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc);

struct DemoSchool
{
    DemoSchool()
    {
        DateTime::SetClock([] { return Now; });
        StoreEnvironment environment;
        environment.localFolder = folder.path();
        environment.temporaryFolder = folder.path();
        data = std::make_unique<DataService>(settings, environment);
        QCoro::waitFor(data->InitConnection({}));
        commands = std::make_unique<CommandService>(*data, creator);
        navigation.stack.push_back({QStringLiteral("Views.ScheduleView"), {}});
        QCoro::waitFor(commands->AddAppointments(QStringLiteral("Project days"), std::nullopt, std::nullopt,
                                                 DateTime(2026, 3, 5), DateTime(2026, 3, 6), {}, {},
                                                 AppointmentRuleRepetitionEnum::Once, false, true));
        QCoro::waitFor(commands->AddAppointments(
            QStringLiteral("Staff meeting"), std::nullopt, QStringLiteral("Library"), DateTime(2026, 3, 2),
            DateTime(2026, 3, 2), TimeSpan::FromMinutes(14 * 60 + 30), TimeSpan::FromHours(16),
            AppointmentRuleRepetitionEnum::Once, false, false));
        for (const Appointment& lesson : data->GetAppointments(DateTime(2026, 3, 3), true)) {
            if (lesson.IsLesson()) {
                QCoro::waitFor(commands->CancelAppointment(lesson.id, QStringLiteral("Excursion")));
                break;
            }
        }
    }

    QTemporaryDir folder;
    test::FakeSettings settings;
    std::unique_ptr<DataService> data;
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    test::NoDialogs dialogs;
    test::NoMessageBoxes messageBoxes;
    test::FakeNavigation navigation;
    test::InlineDispatcher dispatcher;
    Messenger messenger;
};

DemoSchool& School()
{
    static DemoSchool school;
    return school;
}

} // namespace

QVariantMap ScheduleProperties(QObject& owner, int calendarMode)
{
    DemoSchool& school = School();
    school.settings.m_CalendarMode = calendarMode;
    auto* schedule = new ScheduleViewModel(
        ScheduleServices{AppointmentServices{*school.data, *school.commands, school.dialogs,
                                             school.messageBoxes, school.navigation, school.messenger},
                         school.settings,
                         school.dispatcher,
                         nullptr,
                         {},
                         {},
                         {}},
        &owner);
    schedule->SetCurrentDate(calendarMode == 0 ? DateTime(2026, 3, 3) : DateTime(2026, 3, 2));
    auto* week = new ScheduleWeekModel(*schedule, &owner);
    QCoro::waitFor(week->Reload());
    return {{QStringLiteral("schedule"), QVariant::fromValue(schedule)},
            {QStringLiteral("week"), QVariant::fromValue(week)}};
}

} // namespace vellora::gallery
