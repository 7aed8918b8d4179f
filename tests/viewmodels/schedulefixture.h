/*
 * Sets up schedule tests on a HomeStoreTest store with a CommandService, and stands in fakes for
 * the dialogs, the message boxes and the outside calendar. A test scripts those fakes first
 * (answers, fill, entries), runs a command, then reads what they recorded in their shown lists.
 * Services() and Schedule() bundle the fixture's members for the view models, so what a view model
 * does ends up in the same store, messenger and records that the test inspects. The helpers
 * dereference data and commands and work only after SetUp. Time zone and clock belong to the whole
 * process, which is why TearDown puts them back.
 */
#pragma once

#include "fakedispatcher.h"
#include "homestore.h"
#include "shellfakes.h"

#include "core/commandservice.h"
#include "core/eventcreatorservice.h"
#include "dialogservicestub.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/ischeduleentrysource.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/schedule/scheduleviewmodel.h"

#include "contracts/imessageboxservice.h"

#include <QTimeZone>

#include <deque>
#include <functional>
#include <memory>

namespace vellora::test {

// Dialogs that answer at once with what the test queued (the primary button when nothing is
// queued) and record what they showed. A dialog closed with its primary button runs its primary
// command to the end, as the real dialog does.
class ScriptedDialogs final : public DialogServiceStub
{
public:
    // What one dialog was asked to show. Fields that a kind of dialog does not supply stay empty,
    // and the simple kinds enter a fixed templateName such as "Date", by which a test can tell
    // them apart.
    struct Shown
    {
        QString title;
        QString templateName;
        // For the text, date and day dialogs this holds the initial value as text, for example
        // "2026-09-09" for a date.
        QString message;
        // Turns null once the content is destroyed, so a test has to compare it while the view
        // model is alive.
        QPointer<QObject> dataContext;
        QString primaryText;
    };
    std::vector<Shown> shown;
    // Used up from the front, one for each dialog that asks for a choice: with {1, 0} queued the
    // first dialog gets 1, the second 0, and a third falls back to 1.
    std::deque<int> answers;
    // Runs on the content before the button is pressed, as the teacher's typing would.
    std::function<void(QObject* content)> fill;
    // The values that the date, day, time and text dialogs hand back. They come with the result
    // even when the answer is not the primary button, and stay set for later dialogs.
    QDate date;
    int dayOfWeek = 0;
    QTime start;
    QTime end;
    QString text;

    int Next()
    {
        if (answers.empty()) {
            return 1;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QCoro::Task<int> ShowRequest(DialogRequest request) override
    {
        // Recorded before fill runs, so the entry keeps the dialog as it opened, not as it was
        // filled in.
        shown.push_back(
            {request.Title, request.Template, request.Description, request.DataContext, request.PrimaryText});
        if (fill && request.DataContext) {
            fill(request.DataContext);
        }
        // Taken after fill, which can therefore still queue the answer for this very dialog.
        const int answer = Next();
        if (answer == 1 && request.PrimaryCommand) {
            // Awaited before the answer is returned, so the caller already finds the command's
            // effects in place.
            co_await request.PrimaryCommand->ExecuteAsync();
        }
        co_return answer;
    }
    QCoro::Task<int> ShowViewModel(ContentDialogViewModelBase& viewModel) override
    {
        shown.push_back(
            {viewModel.Title(), viewModel.DataTemplate(), {}, dynamic_cast<QObject*>(&viewModel), {}});
        if (fill) {
            // fill receives null for a view model that is no QObject, so its own cast has to be
            // checked.
            fill(dynamic_cast<QObject*>(&viewModel));
        }
        const int answer = Next();
        if (answer == 1) {
            co_await viewModel.PrimaryButtonCommand()->ExecuteAsync();
        }
        co_return answer;
    }
    void Confirm() override {}
    void CloseTopDialog(bool) override {}
    // Dialogs here are answered as soon as they are shown, so none counts as open.
    int OpenDialogCount() const override { return 0; }
    QCoro::Task<int> ShowConfirmationDialog(QString title, QString message, QString, QString) override
    {
        shown.push_back({title, QStringLiteral("Confirmation"), message, nullptr, {}});
        co_return Next();
    }
    // Neither recorded nor answered from the queue: the queued answers stay lined up with the
    // dialogs that offer a choice.
    QCoro::Task<void> ShowInformationDialog(QString, QString, QString) override { co_return; }
    QCoro::Task<InputTextResult> ShowInputTextDialog(QString title, QString, QString, QString, bool,
                                                     QString initial) override
    {
        shown.push_back({title, QStringLiteral("InputText"), initial, nullptr, {}});
        co_return InputTextResult{Next(), text};
    }
    QCoro::Task<DateResult> ShowDateDialog(QString title, QString, QString, QString, QDate initial) override
    {
        shown.push_back({title, QStringLiteral("Date"), initial.toString(Qt::ISODate), nullptr, {}});
        co_return DateResult{Next(), date};
    }
    QCoro::Task<TimeResult> ShowTimeDialog(QString title, QString, QString, QTime, QTime) override
    {
        shown.push_back({title, QStringLiteral("Time"), {}, nullptr, {}});
        co_return TimeResult{Next(), start, end};
    }
    QCoro::Task<DayOfWeekResult> ShowDayOfWeekDialog(QString title, QString, QString, QString,
                                                     int initial) override
    {
        shown.push_back({title, QStringLiteral("DayOfWeek"), QString::number(initial), nullptr, {}});
        co_return DayOfWeekResult{Next(), dayOfWeek};
    }
    QCoro::Task<void> ShowProgressDialog(QString) override { co_return; }
    // Gives -1 without taking a queued answer or leaving a record.
    QCoro::Task<int> ShowSelectionDialog(QString, QString, QStringList) override { co_return -1; }
};

class RecordingMessageBoxes final : public IMessageBoxService
{
public:
    QStringList shown; // "<title>: <message>"
    // Returned for each question until the test changes it; unlike the dialogs' answers it is not
    // used up.
    MessagingResult answer = MessagingResult::OK;
    QCoro::Task<void> ShowAsync(QString message, QString title) override
    {
        shown << title + QStringLiteral(": ") + message;
        co_return;
    }
    QCoro::Task<MessagingResult> ShowAsync(QString message, QString title, MessageBoxButtons) override
    {
        shown << title + QStringLiteral(": ") + message;
        co_return answer;
    }
};

// An outside calendar the test scripts.
class FakeEntrySource final : public IScheduleEntrySource
{
public:
    bool connected = true;
    bool refreshes = true;
    // Any text here makes GetEntries throw an Error with it instead of returning the entries.
    QString failure;
    QList<CourseAppointmentAppointmentRuleAggregate> entries;
    bool IsConnected() const override { return connected; }
    QCoro::Task<bool> RefreshAccess() override { co_return refreshes; }
    // The requested days are ignored: the test gets back exactly the entries it put in.
    QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>> GetEntries(QList<DateTime>) override
    {
        if (!failure.isEmpty()) {
            throw Error(failure);
        }
        co_return entries;
    }
};

// A store with the command service, the scripted dialogs and the schedule's services; the clock
// stands at the given UTC time and local time is Berlin's.
class ScheduleTest : public HomeStoreTest
{
protected:
    void SetUp() override
    {
        HomeStoreTest::SetUp();
        // Kept so that TearDown can restore it; empty also stands for a variable that was not set.
        previousZone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library takes over a changed TZ here; without the call local times could still
        // follow the old zone.
        tzset();
        SetNow(DateTime(2026, 9, 9, 8, 0, 0, 0, DateTimeKind::Utc)); // Wednesday, 10:00 in Berlin
        // Built after the base SetUp, because it needs the store behind data.
        commands = std::make_unique<CommandService>(*data, creator);
    }
    void TearDown() override
    {
        // Drops the fixed clock, so that the pinned time does not leak into later tests.
        DateTime::SetClock({});
        if (previousZone.isEmpty()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", previousZone);
        }
        tzset();
    }

    static void SetNow(DateTime utc)
    {
        // The time is captured by value, so the clock stands still until the next SetNow.
        DateTime::SetClock([utc] { return utc; });
    }

    AppointmentServices Services()
    {
        return AppointmentServices{*data, *commands, dialogs, messageBoxes, navigation, messenger};
    }

    ScheduleServices Schedule()
    {
        // The factories are assigned by name below. They capture this, so the services must not be
        // used after the fixture is gone.
        ScheduleServices services{Services(), settings, dispatcher, &outside, {}, {}, {}};
        // Each call builds a new view model and initialises it before handing it over, so the
        // schedule never receives one without its course and date.
        services.addLesson = [this](std::optional<Course> course, DateTime date) {
            auto viewModel = std::make_unique<AddLessonViewModel>(
                AddLessonServices{*data, *commands, messageBoxes, settings, messenger});
            viewModel->Init(course, date);
            return viewModel;
        };
        services.addAppointment = [this](DateTime date) {
            auto viewModel = std::make_unique<AddAppointmentViewModel>(*commands, messenger);
            viewModel->Init(date);
            return viewModel;
        };
        services.acceptCancelDays = [this](DateTime day, bool cancel) {
            return std::make_unique<AcceptCancelDaysViewModel>(*commands, messageBoxes, messenger, day,
                                                               cancel);
        };
        return services;
    }

    // Builds the same view model as the addLesson factory, for tests that need no schedule around
    // it.
    std::unique_ptr<AddLessonViewModel> NewAddLesson(std::optional<Course> course, DateTime date)
    {
        auto viewModel = std::make_unique<AddLessonViewModel>(
            AddLessonServices{*data, *commands, messageBoxes, settings, messenger});
        viewModel->Init(course, date);
        return viewModel;
    }

    // The occurrences of the course's lessons, by day.
    QList<Appointment> Lessons(const Course& course)
    {
        QList<Appointment> lessons = data->GetAppointments(course);
        // Puts the earliest lesson at index 0. Lessons on the same day have no fixed order among
        // themselves.
        std::sort(lessons.begin(), lessons.end(),
                  [](const auto& a, const auto& b) { return a.firstDay < b.firstDay; });
        return lessons;
    }

    // A weekly series of the course (08:00 to 08:45 unless told otherwise), stored through the
    // command service as the dialog stores it.
    QList<Appointment> AddSeries(const Course& course, DateTime first, DateTime last,
                                 TimeSpan start = TimeSpan::FromHours(8),
                                 TimeSpan end = TimeSpan::FromMinutes(8 * 60 + 45))
    {
        // Waits until the series is stored. The result is then read back from the store and holds
        // all of the course's lessons, including those of earlier series.
        Await(commands->AddLessons(course.id, std::nullopt, first, last, start, end,
                                   AppointmentRuleRepetitionEnum::EveryWeek, false));
        return Lessons(course);
    }

    std::unique_ptr<AppointmentViewModel> ViewModelOf(const Appointment& appointment)
    {
        // A new view model each time, so it reflects the appointment passed in and not an earlier
        // state.
        auto viewModel = std::make_unique<AppointmentViewModel>(Services());
        viewModel->Init(std::nullopt, appointment, std::nullopt, false);
        return viewModel;
    }

    // Declared before commands, which is constructed with it: members are destroyed in reverse
    // order, so the command service goes first.
    EventCreatorService creator;
    std::unique_ptr<CommandService> commands;
    ScriptedDialogs dialogs;
    RecordingMessageBoxes messageBoxes;
    PageStack navigation;
    QueuedDispatcher dispatcher;
    Messenger messenger;
    FakeEntrySource outside;
    QByteArray previousZone;
};

} // namespace vellora::test
