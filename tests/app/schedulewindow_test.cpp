#include "programwindow.h"

#include "app/dialogservice.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "core/dataservice.h"
#include "localization/localizedstrings.h"
#include "localization/resources.h"
#include "ui/Converters/converters.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"

#include <algorithm>
#include <functional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace vellora {
namespace {

// The teacher's way through the schedule of the real program over the demo school: mouse clicks
// and typing on the real page and dialogs; what each step stored is read back from the database
// file, not from the program's memory.
class ScheduleWindow : public ProgramWindow
{
protected:
    // A Wednesday morning: the week shown holds the new lesson's first occurrence and the weekday
    // it moves to, whatever day the tests run on (a lesson added on a Friday would move to a
    // Saturday, which the Monday-to-Friday week does not show).
    ScheduleWindow()
    {
        DateTime::SetClock([] { return DateTime(2026, 3, 4, 9, 0, 0, 0, DateTimeKind::Utc); });
    }
    ~ScheduleWindow() override { DateTime::SetClock({}); }

    INavigationService& Navigation() { return provider.GetRequiredService<INavigationService>(); }

    // The drawn week item of the stored occurrence.
    QQuickItem* Drawn(int appointmentId)
    {
        return FindIf([&](QQuickItem* item) {
            const auto* shown = qvariant_cast<AppointmentViewModel*>(item->property("appointment"));
            return shown != nullptr && shown->Appointment().id == appointmentId;
        });
    }
    std::optional<Appointment> StoredAppointment(int id)
    {
        for (const Appointment& appointment : Data().GetAppointmentsFromDb()) {
            if (appointment.id == id) {
                return appointment;
            }
        }
        return std::nullopt;
    }
    // The entry of the open item menu with the text that follows the change-of-day title.
    QQuickItem* DayScope(const QString& text)
    {
        QList<QQuickItem*> entries;
        FindIf([&](QQuickItem* item) {
            if (item->inherits("QQuickMenuItem")) {
                entries << item;
            }
            return false;
        });
        std::sort(entries.begin(), entries.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        bool inDay = false;
        for (QQuickItem* entry : std::as_const(entries)) {
            const QString header = entry->property("text").toString();
            if (header == Resources::AppointmentChangeDay()) {
                inDay = true;
            } else if (inDay && header == text) {
                return entry;
            }
        }
        return nullptr;
    }
    // Picks the day in the open popup of a date picker: the cell of the shown month.
    void PickDay(const QDate& day)
    {
        QQuickItem* cell = FindIf([&](QQuickItem* item) {
            return item->property("inShownMonth").toBool() && item->property("day").toInt() == day.day();
        });
        Click(cell);
    }
};

TEST_F(ScheduleWindow, AddsAWeeklyLessonMovesOneOccurrenceAndCancelsADay)
{
    Settings().SetIsNavigationPanePinned(true);
    StartUp({1400, 900});

    // Open the schedule from the pane.
    Click(WithText(LocalizedStrings::Lookup(u"Schedule"_s), "QQuickAbstractButton"));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    ASSERT_NE(Named(u"WeekCalendar"_s), nullptr);

    // Add a weekly lesson at 14:00 through the add menu and the dialog.
    const QList<AppointmentRule> rulesBefore = Data().GetAppointmentRulesFromDb();
    Click(Named(u"AddButton"_s));
    Click(WaitForText(Resources::Lesson(), "QQuickMenuItem"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    Click(Named(u"CourseAppointmentRepeat"_s));
    Click(WaitForText(Resources::AppointmentRuleRepitionEveryWeek(), "QQuickItemDelegate"));
    Click(Named(u"StartTimePicker"_s));
    QQuickItem* hours = FindIf([](QQuickItem* item) { return item->inherits("QQuickTumbler"); });
    ASSERT_NE(hours, nullptr);
    hours->setProperty("currentIndex", 14);
    Click(FindIf([](QQuickItem* item) {
        return item->inherits("QQuickAbstractButton") &&
               item->property("text").toString() == Resources::Choose();
    }));
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));

    std::optional<AppointmentRule> added;
    for (const AppointmentRule& rule : Data().GetAppointmentRulesFromDb()) {
        if (std::none_of(rulesBefore.begin(), rulesBefore.end(),
                         [&](const AppointmentRule& old) { return old.id == rule.id; })) {
            added = rule;
        }
    }
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->startTime, TimeSpan::FromHours(14));
    EXPECT_EQ(added->frequency, static_cast<int>(AppointmentRuleRepetitionEnum::EveryWeek));
    QList<Appointment> occurrences;
    for (const Appointment& appointment : Data().GetAppointmentsFromDb()) {
        if (appointment.appointmentruleFK == added->id) {
            occurrences << appointment;
        }
    }
    std::sort(occurrences.begin(), occurrences.end(),
              [](const Appointment& a, const Appointment& b) { return a.firstDay < b.firstDay; });
    ASSERT_GE(occurrences.size(), 2);
    EXPECT_EQ(occurrences[0].firstDay.AddDays(7), occurrences[1].firstDay);

    // The first occurrence is drawn in the shown week.
    const Appointment first = occurrences[0];
    QQuickItem* drawn = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (drawn = Drawn(first.id)) != nullptr; }, 5000));

    // Move that one occurrence a day on (or back at a month's end) through its menu.
    const QDate from = first.firstDay.ToQDate();
    const QDate to = from.day() < 28 ? from.addDays(1) : from.addDays(-1);
    auto* shown = qvariant_cast<AppointmentViewModel*>(drawn->property("appointment"));
    const QString thisLesson = shown->AppointmentChangeString();
    Click(FindIf([](QQuickItem* item) { return item->objectName() == u"MoreButton"_s; }, drawn));
    // The menu lists each change with its scopes indented below it: "This lesson" of the day.
    ASSERT_NE(WaitForText(Resources::AppointmentChangeDay(), "QQuickMenuItem"), nullptr);
    Click(DayScope(u"    "_s + thisLesson));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    Click(Named(u"DialogDatePicker"_s));
    PickDay(to);
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    std::optional<Appointment> moved = StoredAppointment(first.id);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->firstDay.ToQDate(), to);
    EXPECT_EQ(moved->startTime, TimeSpan::FromHours(14));
    EXPECT_TRUE(moved->isDisconnected);
    EXPECT_EQ(StoredAppointment(occurrences[1].id)->firstDay, occurrences[1].firstDay);

    // Cancel the moved lesson's day with a reason through the page menu.
    Click(Named(u"ScheduleMenuButton"_s));
    Click(WaitForText(Resources::CancelDays(), "QQuickMenuItem"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    auto* days = qobject_cast<AcceptCancelDaysViewModel*>(Dialogs().TopDialog()->DataContext());
    ASSERT_NE(days, nullptr);
    Click(Named(u"FirstDayPicker"_s));
    PickDay(to);
    Click(Named(u"LastDayPicker"_s));
    PickDay(to);
    EXPECT_EQ(days->FirstDay().ToQDate(), to);
    EXPECT_EQ(days->LastDay().ToQDate(), to);
    Click(Named(u"CancelReasonField"_s));
    for (const char key : std::string_view("Excursion")) {
        QTest::keyClick(window->Window(), key);
    }
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_EQ(StoredAppointment(first.id)->cancellation, u"Excursion"_s);
    EXPECT_FALSE(StoredAppointment(occurrences[1].id)->cancellation.has_value());
    // The week shows it cancelled.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* item = Drawn(first.id);
            return item != nullptr &&
                   qvariant_cast<AppointmentViewModel*>(item->property("appointment"))->IsCanceled();
        },
        5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();

    // Turn to the next week and cancel the day of the series' next lesson there. Every reload
    // replaces the week's lessons while their drawn items are still bound to the old ones.
    const Appointment second = occurrences[1];
    Click(Named(u"NextPageButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Drawn(second.id) != nullptr; }, 5000));
    Click(Named(u"ScheduleMenuButton"_s));
    Click(WaitForText(Resources::CancelDays(), "QQuickMenuItem"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    days = qobject_cast<AcceptCancelDaysViewModel*>(Dialogs().TopDialog()->DataContext());
    ASSERT_NE(days, nullptr);
    days->SetFirstDay(second.firstDay.Date());
    days->SetLastDay(second.firstDay.Date());
    Click(Named(u"CancelReasonField"_s));
    for (const char key : std::string_view("Fair")) {
        QTest::keyClick(window->Window(), key);
    }
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_EQ(StoredAppointment(second.id)->cancellation, u"Fair"_s);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* item = Drawn(second.id);
            return item != nullptr &&
                   qvariant_cast<AppointmentViewModel*>(item->property("appointment"))->IsCanceled();
        },
        5000));
    // Back and forth over the changed weeks, then home: the schedule page and its week go.
    for (const QString& button :
         {u"PreviousPageButton"_s, u"NextPageButton"_s, u"NextPageButton"_s, u"PreviousPageButton"_s}) {
        Click(Named(button));
    }
    Click(WithText(LocalizedStrings::Lookup(u"Home"_s), "QQuickAbstractButton"));
    ASSERT_TRUE(WaitForPage(u"Views.HomeView"_s));
    Settle();
    EXPECT_EQ(Named(u"WeekCalendar"_s), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Cancelling the week's days with their lesson plans moved, where no later lesson is free for the
// plans, brings a message over the cancel-days dialog. Each stands at its own size: the message
// stood in a box as tall and wide as the dialog below it.
TEST_F(ScheduleWindow, AMessageOverTheCancelDaysDialogStandsAtItsOwnSize)
{
    StartUp({1024, 768});
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    const QList<DateTime> week = provider.GetRequiredService<ScheduleViewModel>().VisibleDays();
    ASSERT_FALSE(week.isEmpty());

    Click(Named(u"ScheduleMenuButton"_s));
    Click(WaitForText(Resources::CancelDays(), "QQuickMenuItem"));
    ASSERT_TRUE(WaitForDialogs(1));
    auto* days = qobject_cast<AcceptCancelDaysViewModel*>(Dialogs().TopDialog()->DataContext());
    ASSERT_NE(days, nullptr);
    days->SetFirstDay(week.first());
    days->SetLastDay(week.last());
    Click(Named(u"CancelReasonField"_s));
    for (const char key : std::string_view("Excursion")) {
        QTest::keyClick(window->Window(), key);
    }
    Click(Named(u"MoveLessonsBox"_s));
    ASSERT_TRUE(days->MoveLessons());
    Click(Named(u"PrimaryButton"_s));
    ASSERT_TRUE(WaitForDialogs(2)) << "no message over the cancel-days dialog";

    // The open dialogs' windows, the lowest first.
    QList<QQuickItem*> shown;
    FindIf([&](QQuickItem* item) {
        if (qvariant_cast<ContentDialogModel*>(item->property("dialog")) != nullptr) {
            shown << item;
        }
        return false;
    });
    ASSERT_EQ(shown.size(), 2);
    for (QQuickItem* dialog : std::as_const(shown)) {
        const QString title = dialog->property("dialog").value<QObject*>()->property("title").toString();
        EXPECT_NEAR(dialog->width(), dialog->implicitWidth(), 1) << title.toStdString();
        EXPECT_NEAR(dialog->height(), dialog->implicitHeight(), 1) << title.toStdString();
    }
    EXPECT_LT(shown[1]->height(), shown[0]->height()) << "the message is as tall as the dialog below it";

    Click(Named(u"PrimaryButton"_s, shown[1]));
    ASSERT_TRUE(WaitForDialogs(0));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A page turn gives each drawn item the occurrence of the next week in its place, and the item
// shows only what that occurrence has: over a week with a cancelled lesson and weeks without, a
// turned week looks exactly as the same week opened afresh.
TEST_F(ScheduleWindow, ATurnedWeekLooksAsTheSameWeekOpenedAfresh)
{
    // Cancel this week's Tuesday lessons; those of the weeks around it stay as they are.
    ICommandService& commands = provider.GetRequiredService<ICommandService>();
    // A birthday notice would stand over the week in some of the pictures only.
    Settings().SetShowBirthdayNotifications(false);
    StartUp({1400, 900});
    for (const Appointment& lesson : Data().GetAppointments(DateTime(2026, 3, 3), true)) {
        if (lesson.IsLesson()) {
            test::WaitFor(commands.CancelAppointment(lesson.id, u"Excursion"_s));
        }
    }
    auto& schedule = provider.GetRequiredService<ScheduleViewModel>();
    // Every load of a page's week reads the schedule's entries first.
    int loads = 0;
    QObject::connect(&schedule, &ScheduleViewModel::visibleAppointmentsChanged, &schedule,
                     [&loads] { ++loads; });
    const auto pictureAfter = [&](const std::function<void()>& change) {
        const int before = loads;
        change();
        EXPECT_TRUE(QTest::qWaitFor([&] { return loads > before; }, 5000));
        Settle();
        // The week's days above the row of the week number and the zoom buttons, whose label moves
        // by a fraction of a pixel with the width of the number it showed before.
        const QQuickItem* calendar = Named(u"WeekCalendar"_s);
        const QQuickItem* zoom = Named(u"ZoomInButton"_s);
        if (calendar == nullptr || zoom == nullptr) {
            ADD_FAILURE() << "no week shown";
            return QImage();
        }
        QRect days = calendar->mapRectToScene(QRectF(0, 0, calendar->width(), calendar->height())).toRect();
        days.setBottom(static_cast<int>(zoom->mapToScene(QPointF(0, 0)).y()) - 1);
        return window->Window()->grabWindow().copy(days);
    };
    const auto openAfresh = [&] {
        return pictureAfter([&] {
            test::WaitFor(Navigation().NavigateTo(u"Views.HomeView"_s));
            Settle();
            test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
        });
    };
    const auto turn = [&](Command* command) { return pictureAfter([command] { command->execute(); }); };

    const QImage cancelledWeek = openAfresh();
    const QImage turnedToNext = turn(schedule.NextPageCommand());
    EXPECT_TRUE(turn(schedule.PreviousPageCommand()) == cancelledWeek)
        << "the cancelled lessons of the week turned back to";
    const QImage turnedToPrevious = turn(schedule.PreviousPageCommand());

    EXPECT_TRUE(openAfresh() == turnedToPrevious) << "the week before, turned to from the cancelled one";
    turn(schedule.NextPageCommand());
    turn(schedule.NextPageCommand());
    EXPECT_TRUE(openAfresh() == turnedToNext) << "the week after, turned to from the cancelled one";
    EXPECT_FALSE(turnedToNext == cancelledWeek);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The schedule page comes back from another page as a new one opens: nothing selected and the
// working day in sight, showing an appointment stored meanwhile, though the view is the one built at
// its first visit, kept out of the window while the other page showed.
TEST_F(ScheduleWindow, ThePageComesBackAsANewOneWithWhatChangedMeanwhile)
{
    StartUp({1400, 900});
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    auto* week = qobject_cast<ScheduleWeekModel*>(Navigation().CurrentViewModel());
    ASSERT_NE(week, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([week] { return !week->Items().isEmpty(); }, 5000));
    Settle();
    const QPointer<QQuickItem> calendar = Named(u"WeekCalendar"_s);
    QQuickItem* const scrolled = Named(u"MainScrollViewer"_s);
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(scrolled, nullptr);
    const qreal freshY = scrolled->property("contentY").toReal();
    calendar->setProperty("selectedIndex", 0);
    scrolled->setProperty("contentY", freshY + 200);
    Settle();
    ASSERT_EQ(calendar->property("selectedIndex").toInt(), 0);
    ASSERT_NE(scrolled->property("contentY").toReal(), freshY);

    test::WaitFor(Navigation().NavigateTo(u"Views.HomeView"_s));
    Settle();
    EXPECT_EQ(Named(u"WeekCalendar"_s), nullptr);
    // Stored past the program's messages: only reading the week again shows it.
    const DateTime tomorrow = DateTime::Today().AddDays(1);
    const AppointmentRule meeting = Data().InsertAppointmentRule(
        u"Staff meeting"_s, std::nullopt, std::nullopt, tomorrow, tomorrow, TimeSpan(14, 0, 0),
        TimeSpan(15, 0, 0), AppointmentRuleRepetitionEnum::Once, false, false);

    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    EXPECT_EQ(Navigation().CurrentViewModel(), week);
    const auto weekShowsIt = [&] {
        for (QObject* item : week->Items()) {
            const auto* shown = qobject_cast<AppointmentViewModel*>(item);
            if (shown != nullptr && shown->Appointment().appointmentruleFK == meeting.id) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(weekShowsIt, 5000));
    Settle();
    ASSERT_FALSE(calendar.isNull());
    EXPECT_EQ(Named(u"WeekCalendar"_s), calendar.data());
    EXPECT_EQ(calendar->property("selectedIndex").toInt(), -1);
    EXPECT_EQ(scrolled->property("contentY").toReal(), freshY);
    EXPECT_NE(FindIf([&](QQuickItem* item) {
                  const auto* shown = qvariant_cast<AppointmentViewModel*>(item->property("appointment"));
                  return shown != nullptr && shown->Appointment().appointmentruleFK == meeting.id;
              }),
              nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A cancelled all-day appointment says so below its struck-out title, as a timed one does: its row
// grows to hold the reason, which was cut in half at the height of one line.
TEST_F(ScheduleWindow, ACancelledAllDayAppointmentShowsItsReasonWhole)
{
    Settings().SetShowBirthdayNotifications(false);
    StartUp({1400, 900});
    const AppointmentRule trip = Data().InsertAppointmentRule(
        u"School trip"_s, std::nullopt, std::nullopt, DateTime(2026, 3, 3), DateTime(2026, 3, 3), TimeSpan(),
        TimeSpan(), AppointmentRuleRepetitionEnum::Once, false, true);
    std::optional<Appointment> day;
    for (const Appointment& appointment : Data().GetAppointmentsFromDb()) {
        if (appointment.appointmentruleFK == trip.id) {
            day = appointment;
        }
    }
    ASSERT_TRUE(day.has_value());
    test::WaitFor(provider.GetRequiredService<ICommandService>().CancelAppointment(day->id, u"Strike"_s));
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));

    QQuickItem* drawn = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            drawn = Drawn(day->id);
            return drawn != nullptr &&
                   qvariant_cast<AppointmentViewModel*>(drawn->property("appointment"))->IsCanceled();
        },
        5000));
    Settle();
    const QQuickItem* row = Named(u"FullDayScrollViewer"_s);
    ASSERT_NE(row, nullptr);
    const QRectF shown = row->mapRectToScene(row->boundingRect())
                             .intersected(drawn->mapRectToScene(drawn->boundingRect()))
                             .adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const QString& text : {Resources::AppointmentCanceled(), u"Strike"_s}) {
        const QQuickItem* line = FindIf(
            [&](QQuickItem* item) {
                return item->inherits("QQuickText") && item->isVisible() &&
                       item->property("text").toString() == text;
            },
            drawn);
        ASSERT_NE(line, nullptr) << text.toStdString();
        const QRectF where = line->mapRectToScene(line->boundingRect());
        EXPECT_TRUE(shown.contains(where)) << text.toStdString() << " is cut: it reaches to "
                                           << where.bottom() << ", the item shows to " << shown.bottom();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// Three appointments of 45 minutes that overlap stand side by side, narrow and short: each text of
// an item ends at a whole line within it, the lines that fit and then an ellipsis. The description's
// second line stood cut in half at the item's bottom.
TEST_F(ScheduleWindow, TheTextsOfShortItemsSideBySideEndAtAWholeLine)
{
    Settings().SetShowBirthdayNotifications(false);
    StartUp({1024, 768});
    QList<int> rules;
    for (const int start : {10 * 60, 10 * 60 + 15, 10 * 60 + 30}) {
        rules << Data()
                     .InsertAppointmentRule(u"Meeting"_s,
                                            u"Bring the signed forms for the museum trip and the money "
                                            u"for the tickets of the whole class"_s,
                                            std::nullopt, DateTime(2026, 3, 4), DateTime(2026, 3, 4),
                                            TimeSpan::FromMinutes(start), TimeSpan::FromMinutes(start + 45),
                                            AppointmentRuleRepetitionEnum::Once, false, false)
                     .id;
    }
    QList<int> ids;
    for (const Appointment& appointment : Data().GetAppointmentsFromDb()) {
        if (rules.contains(appointment.appointmentruleFK)) {
            ids << appointment.id;
        }
    }
    ASSERT_EQ(ids.size(), 3);
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(ids.begin(), ids.end(), [&](int id) { return Drawn(id) != nullptr; }); },
        5000));
    Settle();
    int descriptions = 0;
    for (const int id : ids) {
        QQuickItem* drawn = Drawn(id);
        ASSERT_NE(drawn, nullptr);
        FindIf(
            [&](QQuickItem* item) {
                if (!item->inherits("QQuickText") || !item->isVisible() ||
                    item->property("text").toString().isEmpty()) {
                    return false;
                }
                const QString text = item->property("text").toString();
                descriptions += text.startsWith(u"Bring"_s) ? 1 : 0;
                const qreal bottom =
                    item->mapToItem(drawn, QPointF(0, item->property("topPadding").toReal() +
                                                          item->property("contentHeight").toReal()))
                        .y();
                EXPECT_LE(bottom, drawn->height() + 0.5)
                    << text.toStdString() << " ends at " << bottom << ", its item at " << drawn->height();
                return false;
            },
            drawn);
    }
    EXPECT_GT(descriptions, 0) << "no item shows its description";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A lesson's plan fills what its item leaves below the title and topic. Where not even its first
// line fit (the week zoomed out, short lessons) it showed that line cut through the middle under
// the "more" button; now it is left out, and shown whole where it fits.
TEST_F(ScheduleWindow, ALessonsPlanShowsOnlyWhereItsFirstLineFits)
{
    StartUp({1024, 768});
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    // The plan of every lesson item the week shows, also a plan left out.
    const auto plans = [this] {
        QList<QQuickItem*> found;
        FindIf([&](QQuickItem* item) {
            if (qvariant_cast<AppointmentViewModel*>(item->property("appointment")) != nullptr) {
                // The plan is made (by a loader of the item's view) only for a lesson that has one.
                for (QQuickItem* child : item->childItems()) {
                    for (QQuickItem* made : child->childItems()) {
                        if (made->objectName() == u"LessonPlan"_s &&
                            !made->property("text").toString().isEmpty()) {
                            found << made;
                        }
                    }
                }
            }
            return false;
        });
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plans().isEmpty(); }, 5000)) << "no lesson with a plan";
    Settle();
    const qsizetype lessons = plans().size();
    QQuickItem* zoomOut = Named(u"ZoomOutButton"_s);
    ASSERT_NE(zoomOut, nullptr);
    int shown = 0;
    int leftOut = 0;
    for (int step = 0; step < 10; ++step) {
        // The week's items come in passes of their own after a zoom.
        (void)QTest::qWaitFor([&] { return plans().size() >= lessons; }, 3000);
        for (QQuickItem* plan : plans()) {
            if (!plan->isVisible()) {
                ++leftOut;
                continue;
            }
            ++shown;
            EXPECT_LE(plan->property("contentHeight").toReal(), plan->height())
                << "step " << step << ": " << plan->property("text").toString().toStdString() << " is cut";
        }
        if (!zoomOut->isEnabled()) {
            break;
        }
        Click(zoomOut);
    }
    EXPECT_GT(shown, 0) << "no plan shows at any zoom";
    EXPECT_GT(leftOut, 0) << "the zoomed-out week leaves no plan out";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// A lesson's plan leaves the "…" button in the item's corner free: the lines beside the button
// end before it. The plan's last line ran on under the button. The window's pixels in the button
// are the same with the plan shown and hidden.
TEST_F(ScheduleWindow, ALessonsPlanEndsBeforeTheMoreButton)
{
    StartUp({1024, 768});
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    // Each shown plan with the "…" button of its item.
    const auto plans = [this] {
        QList<std::pair<QQuickItem*, QQuickItem*>> found;
        FindIf([&](QQuickItem* item) {
            if (qvariant_cast<AppointmentViewModel*>(item->property("appointment")) == nullptr) {
                return false;
            }
            QQuickItem* plan = nullptr;
            QQuickItem* more = nullptr;
            for (QQuickItem* child : item->childItems()) {
                if (child->objectName() == u"MoreButton"_s && child->isVisible()) {
                    more = child;
                }
                for (QQuickItem* made : child->childItems()) {
                    if (made->objectName() == u"LessonPlan"_s && made->isVisible()) {
                        plan = made;
                    }
                }
            }
            if (plan != nullptr && more != nullptr) {
                found << std::pair{plan, more};
            }
            return false;
        });
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plans().isEmpty(); }, 5000)) << "no lesson with a plan";
    Settle();
    for (const auto& [plan, more] : plans()) {
        const QRect button =
            more->mapRectToScene(more->boundingRect()).toAlignedRect().adjusted(1, 1, -1, -1);
        const QImage shown = window->Window()->grabWindow().copy(button);
        plan->setVisible(false);
        Settle();
        const QImage hidden = window->Window()->grabWindow().copy(button);
        plan->setVisible(true);
        Settle();
        EXPECT_TRUE(shown == hidden) << plan->property("text").toString().toStdString()
                                     << " runs on under the button";
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The week holds what its items share: the tap that opens a lesson, and the keys and the one focus
// ring of the "…" button that Tab reached; the ring goes with the keys from button to button and
// Return opens the menu of the button that has it.
TEST_F(ScheduleWindow, OpensALessonByATapAndShowsOneRingOnTheButtonWithTheKeys)
{
    StartUp({1400, 900});
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    const auto inWeek = [this](QQuickItem* item) {
        for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
            if (up->objectName() == u"WeekCalendar"_s) {
                return true;
            }
        }
        return false;
    };
    QList<QQuickItem*> buttons;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            buttons.clear();
            FindIf([&](QQuickItem* item) {
                if (item->objectName() == u"MoreButton"_s && item->isVisible() && inWeek(item)) {
                    buttons << item;
                }
                return false;
            });
            return buttons.size() >= 2;
        },
        5000));
    Settle();
    // The buttons that show a ring: a border of two pixels, drawn by the button or over it.
    const auto ringed = [&buttons] {
        QList<QQuickItem*> shown;
        for (QQuickItem* button : std::as_const(buttons)) {
            QList<QQuickItem*> drawing = button->childItems();
            drawing.prepend(button);
            if (std::any_of(drawing.begin(), drawing.end(), [](const QQuickItem* item) {
                    const auto* border = item->property("border").value<QObject*>();
                    return item->isVisible() && border != nullptr && border->property("width").toReal() == 2;
                })) {
                shown << button;
            }
        }
        return shown;
    };
    EXPECT_TRUE(ringed().isEmpty()) << "no ring before the keys reach a button";

    QQuickWindow* shown = window->Window();
    const auto tabToAButton = [&] {
        for (int press = 0; press < 400 && !buttons.contains(shown->activeFocusItem()); ++press) {
            QTest::keyClick(shown, Qt::Key_Tab);
        }
        Settle();
        return shown->activeFocusItem();
    };
    QQuickItem* first = tabToAButton();
    ASSERT_TRUE(buttons.contains(first)) << "Tab does not reach a week item's button";
    EXPECT_EQ(ringed(), QList<QQuickItem*>{first});
    QTest::keyClick(shown, Qt::Key_Tab);
    QQuickItem* second = tabToAButton();
    ASSERT_TRUE(buttons.contains(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(ringed(), QList<QQuickItem*>{second}) << "the ring follows the keys";

    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_NE(WaitForText(Resources::AppointmentChangeDay(), "QQuickMenuItem"), nullptr)
        << "Return opens the menu of the button with the keys";
    QTest::keyClick(shown, Qt::Key_Escape);
    Settle();

    // A tap on a lesson's title, away from its button, opens the lesson.
    QQuickItem* lesson = FindIf([](QQuickItem* item) {
        const auto* drawn = qvariant_cast<AppointmentViewModel*>(item->property("appointment"));
        return drawn != nullptr && drawn->IsCourseAppointment() && item->isVisible() && item->height() >= 24;
    });
    ASSERT_NE(lesson, nullptr);
    Click(lesson, QPointF(8, 6));
    EXPECT_TRUE(WaitForPage(u"Views.LessonView"_s));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

// The add-appointment dialog over several days at 1024 by 768 in English and German: the field of
// the first day and that of the last are equally wide, whichever day names stand beside them, and
// each shows its date and its day's name whole.
class ScheduleDialogWindow : public ScheduleWindow, public ::testing::WithParamInterface<const char*>
{
protected:
    ScheduleDialogWindow()
    {
        const QString language = QString::fromLatin1(GetParam());
        LocalizedStrings::SetLanguage(language);
        QLocale::setDefault(language == u"de"_s ? QLocale(QLocale::German, QLocale::Germany)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

TEST_P(ScheduleDialogWindow, AnAppointmentsFirstAndLastDayFieldsAreEquallyWide)
{
    StartUp({1024, 768});
    test::WaitFor(Navigation().NavigateTo(u"Views.ScheduleView"_s));
    ASSERT_TRUE(WaitForPage(u"Views.ScheduleView"_s));
    Click(Named(u"AddButton"_s));
    Click(WaitForText(Resources::Appointment(), "QQuickMenuItem"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 1; }, 5000));
    Settle();
    Click(Named(u"MultipleDaysButton"_s));
    QQuickItem* first = Named(u"FirstDayPicker"_s);
    QQuickItem* last = Named(u"EndDayPicker"_s);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // From Wednesday, the longest of the days' names in English, to days with shorter ones.
    for (const QDate day : {QDate(2026, 3, 6), QDate(2026, 3, 9), QDate(2026, 3, 12)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        Click(last);
        PickDay(day);
        Settle();
        ASSERT_EQ(last->property("text").toString(), Converters::dateText(day));
        EXPECT_EQ(first->width(), last->width());
        for (QQuickItem* field : {first, last}) {
            const QQuickItem* shown = FindIf(
                [&](QQuickItem* item) {
                    return item->inherits("QQuickText") && item->property("text") == field->property("text");
                },
                field);
            ASSERT_NE(shown, nullptr);
            EXPECT_FALSE(shown->property("truncated").toBool())
                << field->property("text").toString().toStdString() << " is cut at " << field->width();
            // The day's name beside the field.
            for (const QQuickItem* beside : field->parentItem()->childItems()) {
                if (beside->inherits("QQuickText")) {
                    EXPECT_FALSE(beside->property("truncated").toBool())
                        << beside->property("text").toString().toStdString() << " is cut at "
                        << beside->width();
                }
            }
        }
    }
    QTest::keyClick(window->Window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return OpenDialogs() == 0; }, 5000));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScheduleDialogWindow, ::testing::Values("en", "de"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace vellora
