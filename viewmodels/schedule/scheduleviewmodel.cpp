/*
 * Drives the schedule page with two separate sets of data: the entries of the visible days, loaded
 * by LoadSchedule() for the days its caller names, and an agenda of the next 30 days, rebuilt by
 * UpdateSchedule() when messages report a change. The store is read through m_reads, and the
 * waiting coroutines check a QPointer before they touch members again, as the view model may be
 * gone by then. Mode and zoom live in the settings, which the commands and VisibleDays() read
 * back, so a setter has to store there before it announces anything.
 */
#include "viewmodels/schedule/scheduleviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/commands.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/ischeduleentrysource.h"
#include "viewmodels/schedule/schedulecloudcalendars.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/schedule/schedulepaging.h"

#include "common/datetimeextensions.h"
#include "contracts/idispatcherservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/recurrence.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/objectlist.h"

#include <QLocale>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace vellora {

namespace {

const QString SchedulePage = QStringLiteral("Views.ScheduleView");

bool IsKnownMode(int mode)
{
    // The range test relies on the mode numbers running from 0 to 5 without a gap; a mode added
    // outside that range must be added here too.
    return mode >= SchedulePaging::Day && mode <= SchedulePaging::SixDayWeek;
}

} // namespace

ScheduleViewModel::ScheduleViewModel(ScheduleServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    IVelloraSettingsService& settings = m_services.settings;
    // Repaired before anything reads it: a stored 9 becomes the work week, and InitialDate() then
    // opens on a Monday instead of working with an unknown mode.
    if (!IsKnownMode(settings.CalendarMode())) {
        settings.SetCalendarMode(SchedulePaging::WorkWeek);
    }
    m_currentDate = SchedulePaging::InitialDate(settings.CalendarMode(), DateTime::Today());

    Messenger& messenger = m_services.appointments.messenger;
    messenger.Register<CloseDialogMessage>(this, [this](const CloseDialogMessage& message) {
        // The pointer is null once the dialog's view model has been destroyed. The classes are
        // compared by their qualified names as text, so renaming or moving one of them must be
        // repeated here, and the compiler won't notice if it isn't.
        if (message.ViewModel && (message.ViewModel->inherits("vellora::AddLessonViewModel") ||
                                  message.ViewModel->inherits("vellora::AddAppointmentViewModel"))) {
            UpdateSchedule();
        }
    });
    // A saved add form sends the closing message and then this one, so UpdateSchedule() is called
    // twice. If the first agenda load is still reading, the second call merely asks it for one
    // more pass.
    messenger.Register<UpdateScheduleMessage>(this,
                                              [this](const UpdateScheduleMessage&) { UpdateSchedule(); });
    // Adding a lesson needs at least one course, so the first course added can enable the command
    // and the deletion of the last one, announced below, can disable it.
    messenger.Register<CourseAddedMessage>(
        this, [this](const CourseAddedMessage&) { AddLessonCommand()->raiseCanExecuteChanged(); });
    messenger.Register<Course>(
        this, [this](const Course&) { AddLessonCommand()->raiseCanExecuteChanged(); }, CourseDeletedToken);
    // The bar's previous and next buttons page the schedule only while its page is in front.
    messenger.Register<NextItemMessage>(this, [this](const NextItemMessage&) {
        if (m_services.appointments.navigation.IsCurrentPage(SchedulePage)) {
            NextPageCommand()->execute();
        }
    });
    messenger.Register<PreviousItemMessage>(this, [this](const PreviousItemMessage&) {
        if (m_services.appointments.navigation.IsCurrentPage(SchedulePage)) {
            PreviousPageCommand()->execute();
        }
    });
    // The search goes on after a match, so the appointment is refreshed wherever the agenda lists
    // it. The new record is set before Reset(), which would otherwise work from the old one. View
    // models handed out by MakeAppointment() aren't in m_agenda and aren't reached from here.
    messenger.Register<ResetAppointmentMessage>(this, [this](const ResetAppointmentMessage& message) {
        for (const AgendaDay& day : std::as_const(m_agenda)) {
            for (AppointmentViewModel* viewModel : day.Appointments) {
                if (viewModel->Appointment().id == message.Appointment.id) {
                    viewModel->SetAppointment(message.Appointment);
                    viewModel->Reset(false, message.GradesChanged);
                }
            }
        }
    });

    m_modes = {
        new CalendarModeViewModel(SchedulePaging::Day, Resources::CalendarModeDay(),
                                  Resources::CalendarModeDay(), 1, this),
        new CalendarModeViewModel(SchedulePaging::WorkWeek, Resources::CalendarModeWorkWeek(),
                                  Resources::CalendarModeWorkWeekShort(), 5, this),
        new CalendarModeViewModel(SchedulePaging::SixDayWeek, Resources::CalendarModeSixDayWeek(),
                                  Resources::CalendarModeSixDayWeekShort(), 6, this),
        new CalendarModeViewModel(SchedulePaging::Week, Resources::CalendarModeWeek(),
                                  Resources::CalendarModeWeek(), 7, this),
    };
    // Month and one-column are valid stored modes but aren't among the four offered, so with
    // either of them no entry is selected here.
    for (CalendarModeViewModel* mode : std::as_const(m_modes)) {
        if (mode->Mode() == settings.CalendarMode()) {
            m_selectedMode = mode;
        }
    }
    m_zoom = std::clamp(settings.ScheduleZoomFactor(), SchedulePaging::MinZoom, SchedulePaging::MaxZoom);
}

ScheduleViewModel::~ScheduleViewModel()
{
    // The handlers capture this object, so they are removed first; a message sent later would
    // otherwise call into a destroyed view model.
    m_services.appointments.messenger.UnregisterAll(this);
    // The readers use the store, which may go right after this view model.
    m_reads.WaitForAll();
}

QString ScheduleViewModel::Title() const
{
    return Resources::Schedule();
}

void ScheduleViewModel::SetCurrentDate(const DateTime& date)
{
    AssignAndNotify(m_currentDate, date, this, &ScheduleViewModel::currentDateChanged);
}

QString ScheduleViewModel::CalendarWeekText() const
{
    return Resources::CalendarWeekAcronym() + u' ' +
           QString::number(DateTimeExtensions::GetIso8601WeekOfYear(m_currentDate));
}

QString ScheduleViewModel::CurrentDateText() const
{
    return DateTimeExtensions::ToWeekdayDayStringLong(m_currentDate, false);
}

QVariantList ScheduleViewModel::CalendarModeObjects() const
{
    return ObjectList(m_modes);
}

// A null mode, as a cleared selection may pass, is ignored. The setting is written before the
// signal and the message because CalendarMode() and VisibleDays() read it, so listeners already
// get the new mode. The current date stays as it is: after a switch from one day, a Wednesday, to
// the week, VisibleDays() finds the Monday by itself.
void ScheduleViewModel::SetSelectedCalendarMode(CalendarModeViewModel* mode)
{
    if (mode == nullptr || mode == m_selectedMode) {
        return;
    }
    m_selectedMode = mode;
    m_services.settings.SetCalendarMode(mode->Mode());
    Q_EMIT selectedCalendarModeChanged();
    m_services.appointments.messenger.Send(ChangeCalendarModeMessage{mode->Mode()});
}

int ScheduleViewModel::CalendarMode() const
{
    return m_services.settings.CalendarMode();
}

void ScheduleViewModel::SetZoomFactor(double zoom)
{
    // Narrowed to float before the comparison, since m_zoom is kept in that precision. A request
    // for 4.0 becomes 3.0 and does nothing if the zoom is there already.
    const float value =
        std::clamp(static_cast<float>(zoom), SchedulePaging::MinZoom, SchedulePaging::MaxZoom);
    if (value == m_zoom) {
        return;
    }
    // Stored before the two commands are asked again, because their conditions read the setting:
    // at 3.0 zooming in is disabled, at 0.5 zooming out.
    m_services.settings.SetScheduleZoomFactor(value);
    m_zoom = value;
    Q_EMIT zoomFactorChanged();
    IncreaseZoomScaleCommand()->raiseCanExecuteChanged();
    DecreaseZoomScaleCommand()->raiseCanExecuteChanged();
}

void ScheduleViewModel::StepZoom(bool in)
{
    const float current = m_services.settings.ScheduleZoomFactor();
    SetZoomFactor(in ? SchedulePaging::ZoomIn(current) : SchedulePaging::ZoomOut(current));
}

QList<DateTime> ScheduleViewModel::VisibleDays() const
{
    return SchedulePaging::VisibleDays(CalendarMode(), m_currentDate);
}

void ScheduleViewModel::SetLoadError(const QString& error)
{
    AssignAndNotify(m_loadError, error, this, &ScheduleViewModel::loadErrorChanged);
}

// Reads the stored entries first and then appends those of the outside calendar, if one is
// connected. Trouble with the outside calendar becomes the load error and leaves the stored
// entries on show, while a failed read of the store is thrown to the caller and changes nothing
// visible. The days are passed by value, so the coroutine keeps them across its suspensions.
QCoro::Task<void> ScheduleViewModel::LoadSchedule(QList<DateTime> days)
{
    // Numbers this load. If the user pages twice quickly, loads 5 and 6 may overlap; when 5 ends
    // last, the counter stands at 6 and its result is dropped.
    const std::uint64_t generation = ++m_loadGeneration;
    const auto data = m_services.appointments.data;
    const QPointer<ScheduleViewModel> alive(this);
    // The reader captures copies of the data access and the days and not this object, so it
    // doesn't depend on members while it runs.
    QCoro::Task<QList<CourseAppointmentAppointmentRuleAggregate>> reading =
        m_reads.Run([data, days]() { return data.appointments->GetCourseAppointmentAppointmentRules(days); });
    QList<CourseAppointmentAppointmentRuleAggregate> entries = co_await std::move(reading);
    if (!alive) {
        co_return;
    }
    QString error;
    // Told even while no calendar is connected, so the source knows which days are on show when a
    // connection is made later.
    if (m_services.outsideEntries != nullptr) {
        m_services.outsideEntries->NoteShownDays(days);
    }
    if (IScheduleEntrySource* source = m_services.outsideEntries;
        source != nullptr && source->IsConnected()) {
        try {
            // Access is renewed before the events are asked for. Both calls may suspend, hence the
            // check of the pointer between them. Failures derived from std::exception become the
            // error text; others leave the coroutine.
            const bool access = co_await source->RefreshAccess();
            if (!access) {
                // The stored entries still show; the teacher learns why the outside ones do not.
                error = Resources::Format(Resources::ScheduleLoadError(), Resources::ScheduleRefreshFailed());
            } else if (alive) {
                entries.append(co_await source->GetEntries(days));
            }
        } catch (const std::exception& failure) {
            error = Resources::Format(Resources::ScheduleLoadError(), QString::fromUtf8(failure.what()));
        }
    }
    // An older load that ends after a newer one must not replace its result.
    if (!alive || generation != m_loadGeneration) {
        co_return;
    }
    // The entries and the error are in place before visibleAppointmentsChanged goes out, so a
    // listener sees both from the same load. An empty error clears the one an earlier load left.
    m_visible = std::move(entries);
    SetLoadError(error);
    Q_EMIT visibleAppointmentsChanged();
}

void ScheduleViewModel::UpdateSchedule()
{
    // Starts the load without waiting for it. The object is passed as a parameter and not
    // captured, because a coroutine keeps its parameters in its own frame, whereas the captures
    // die with the temporary lambda at the end of this statement.
    [](ScheduleViewModel* self) -> QCoro::Task<void> {
        try {
            co_await self->LoadAgendaDays();
        } catch (...) {
            // The agenda keeps what it showed; the next change loads it again.
        }
    }(this);
    // Sent although the date is the same, to make listeners treat the shown days as changed. It
    // doesn't wait for the agenda, which announces itself by agendaChanged.
    Q_EMIT currentDateChanged();
}

// Serialises the agenda loads. A call that finds one running returns at once, so its caller can't
// take the return as a sign that the agenda is fresh. Three such calls during one read still cause
// a single further pass.
QCoro::Task<void> ScheduleViewModel::LoadAgendaDays()
{
    // One load at a time; a request during a load runs once more after it.
    if (m_agendaRunning) {
        m_agendaAgain = true;
        co_return;
    }
    m_agendaRunning = true;
    const QPointer<ScheduleViewModel> alive(this);
    try {
        co_await LoadAgendaDaysOnce();
    } catch (...) {
        if (alive) {
            // Cleared on failure as well; left set, it would turn every later request into a mere
            // note and the agenda would never load again.
            m_agendaRunning = false;
        }
        throw;
    }
    if (alive) {
        m_agendaRunning = false;
    }
}

QCoro::Task<void> ScheduleViewModel::LoadAgendaDaysOnce()
{
    do {
        // Cleared before the read starts, so that a request arriving during the read is still seen
        // by the loop's condition.
        m_agendaAgain = false;
        const auto data = m_services.appointments.data;
        // Taken once for the whole pass: the reader and the day labels below count from the same
        // date even if midnight falls in between.
        const DateTime today = DateTime::Today();
        using DayEntries = QList<QList<Appointment>>;
        const QPointer<ScheduleViewModel> alive(this);
        QCoro::Task<DayEntries> reading = m_reads.Run([data, today]() {
            DayEntries result;
            for (int i = 0; i < 30; ++i) {
                QList<Appointment> list = data.appointments->GetAppointments(today.AddDays(i), true);
                // All-day entries come first, the others by start time, and equal ones keep the
                // order of the store. So 10:00, all-day, 08:00 becomes all-day, 08:00, 10:00.
                std::stable_sort(list.begin(), list.end(), [](const Appointment& a, const Appointment& b) {
                    if (a.isAllDay != b.isAllDay) {
                        return a.isAllDay;
                    }
                    return a.startTime < b.startTime;
                });
                result.append(list);
            }
            return result;
        });
        const DayEntries days = co_await std::move(reading);
        if (!alive) {
            co_return;
        }
        // One parent for all view models of this pass, so that the next pass can discard them
        // together by deleting a single object.
        auto* owner = new QObject(this);
        QList<AgendaDay> agenda;
        for (int i = 0; i < days.size(); ++i) {
            // Days without entries get no group, but the index still counts them: if tomorrow is
            // empty, the group after today's is labelled from index 2, the day after tomorrow.
            if (days[i].isEmpty()) {
                continue;
            }
            const DateTime day = today.AddDays(i);
            AgendaDay group{day, DateTimeExtensions::ToWeekdayDayString(day, true), {}};
            for (const Appointment& appointment : days[i]) {
                auto* viewModel = new AppointmentViewModel(m_services.appointments, owner);
                // This read yields appointments alone, so no course and no rule can be handed over
                // here, unlike in MakeAppointment().
                viewModel->Init(std::nullopt, appointment, std::nullopt, false);
                viewModel->SetMenuItemsCreator(&m_menuItemsCreator);
                group.Appointments.append(viewModel);
            }
            agenda.append(group);
        }
        if (m_agendaOwner != nullptr) {
            // Deletion is left to the event loop, since code further up the stack or the view may
            // still hold view models of the old agenda.
            m_agendaOwner->deleteLater();
        }
        m_agendaOwner = owner;
        m_agenda = std::move(agenda);
        m_hasAgenda = !m_agenda.isEmpty();
        // The signal goes through the dispatcher, and the view model may be gone before it is run,
        // hence the guarded pointer.
        m_services.dispatcher.BeginInvoke([self = QPointer(this)] {
            if (self) {
                Q_EMIT self->agendaChanged();
            }
        });
        // Comes after m_agenda is replaced, because it looks for the current lesson there.
        co_await CheckForCurrentLessonNavigation();
    } while (m_agendaAgain);
}

QCoro::Task<void> ScheduleViewModel::CheckForCurrentLessonNavigation()
{
    if (m_navigationDone || !m_services.settings.NavigateToCurrentLesson()) {
        co_return;
    }
    // Marked before the search, so this is tried once, whether or not a lesson is found. While the
    // setting is off the attempt isn't used up: switched on later, it takes effect at the next
    // agenda load.
    m_navigationDone = true;
    const DateTime now = DateTime::Now();
    const auto today = std::find_if(m_agenda.cbegin(), m_agenda.cend(),
                                    [&](const AgendaDay& day) { return day.Day == now.Date(); });
    // Today has no group when it has no entries, so nothing found here is an ordinary case.
    if (today == m_agenda.cend()) {
        co_return;
    }
    for (AppointmentViewModel* viewModel : today->Appointments) {
        const Appointment& a = viewModel->Appointment();
        // Both ends count. At 08:45 a lesson ending then and one starting then both match, and the
        // one listed first is opened.
        if (a.FirstDayWithTime() <= now && now <= a.LastDayWithTime()) {
            if (m_navigatedAppointment == a.id) {
                co_return;
            }
            m_navigatedAppointment = a.id;
            // Opening waits for the dispatcher; a reload may have discarded the view model by
            // then, which the guarded pointer shows.
            m_services.dispatcher.BeginInvoke([this, target = QPointer(viewModel)] {
                if (!target) {
                    return;
                }
                Command* show = target->ShowAppointmentCommand();
                // Connected before execute(), so a failure during that call is heard too. It
                // switches the setting off, so that a lesson page that can't be opened isn't tried
                // again at the next start.
                QObject::connect(show, &Command::failed, this,
                                 [this] { m_services.settings.SetNavigateToCurrentLesson(false); });
                show->execute();
            });
            co_return;
        }
    }
}

// Asks once whether to set up holidays, and just for German. Another language leaves the question
// open, so it can still come after a change to German. The answer is recorded whether it is yes or
// no; yes opens the schedule options.
QCoro::Task<void> ScheduleViewModel::CheckForHolidays()
{
    IVelloraSettingsService& settings = m_services.settings;
    if (settings.CheckForHolidaysPerformed() || settings.Language() != QStringLiteral("de")) {
        co_return;
    }
    const MessagingResult answer = co_await m_services.appointments.messageBoxes.ShowAsync(
        Resources::HolidaysConfirmation(), Resources::Holidays(), MessageBoxButtons::YesNo);
    settings.SetCheckForHolidaysPerformed(true);
    if (answer == MessagingResult::Yes) {
        ShowCalendarOptionsCommand()->execute();
    }
}

DateTime ScheduleViewModel::GetInitialDateForDialog() const
{
    return Commands::GetInitialDateForDialog(m_services.appointments.navigation, CalendarMode(),
                                             m_currentDate);
}

Command* ScheduleViewModel::Cached(const char* key, std::function<QCoro::Task<void>(QVariant)> action,
                                   std::function<bool()> can)
{
    // The key names the command's slot in the cache, so it must differ for each command; two
    // commands with one key would share a slot.
    return LazyCommand(m_commandCache[QByteArray(key)], this, std::move(action), std::move(can));
}

Command* ScheduleViewModel::ShowTodayCommand()
{
    return Cached("today", [this](QVariant) -> QCoro::Task<void> {
        const DateTime today = DateTime::Today();
        SetCurrentDate(today);
        // Sent in addition to setting the date: if the current date is today already, the message
        // still asks the view to go there.
        m_services.appointments.messenger.Send(MoveToCalendarDateMessage{today});
        co_return;
    });
}

Command* ScheduleViewModel::NextPageCommand()
{
    return Cached("next", [this](QVariant) -> QCoro::Task<void> {
        SetCurrentDate(SchedulePaging::Page(CalendarMode(), m_currentDate, 1));
        co_return;
    });
}

Command* ScheduleViewModel::PreviousPageCommand()
{
    return Cached("previous", [this](QVariant) -> QCoro::Task<void> {
        SetCurrentDate(SchedulePaging::Page(CalendarMode(), m_currentDate, -1));
        co_return;
    });
}

Command* ScheduleViewModel::IncreaseZoomScaleCommand()
{
    return Cached(
        "zoomIn",
        [this](QVariant) -> QCoro::Task<void> {
            StepZoom(true);
            co_return;
        },
        [this] { return m_services.settings.ScheduleZoomFactor() < SchedulePaging::MaxZoom; });
}

Command* ScheduleViewModel::DecreaseZoomScaleCommand()
{
    return Cached(
        "zoomOut",
        [this](QVariant) -> QCoro::Task<void> {
            StepZoom(false);
            co_return;
        },
        [this] { return m_services.settings.ScheduleZoomFactor() > SchedulePaging::MinZoom; });
}

Command* ScheduleViewModel::AddLessonCommand()
{
    return Cached(
        "addLesson",
        [this](QVariant parameter) -> QCoro::Task<void> {
            std::optional<Course> course;
            // The parameter may carry a course id to start with. Without one, or with zero or
            // less, the dialog gets no course.
            if (parameter.canConvert<int>() && parameter.toInt() > 0) {
                course = m_services.appointments.data.courses->GetCourse(parameter.toInt());
            }
            // Disables the command while its dialog is open. The condition below reads this flag,
            // so the command has to be asked again after each change of it.
            m_isAddingLesson = true;
            AddLessonCommand()->raiseCanExecuteChanged();
            // Undoes the flag in a destructor, so the command comes back when the dialog closes
            // and also when opening it throws.
            struct Reset
            {
                ScheduleViewModel* self;
                ~Reset()
                {
                    self->m_isAddingLesson = false;
                    self->AddLessonCommand()->raiseCanExecuteChanged();
                }
            } reset{this};
            co_await Commands::AddLessonCommand(
                m_services.appointments.navigation,
                [this, course](DateTime date) -> std::unique_ptr<IDialogViewModel> {
                    return m_services.addLesson(course, date);
                },
                m_services.appointments.dialogs, CalendarMode(), m_currentDate);
        },
        [this] {
            return !m_isAddingLesson &&
                   !m_services.appointments.data.courses->GetCourses(false, false).isEmpty();
        });
}

Command* ScheduleViewModel::AddAppointmentCommand()
{
    return Cached("addAppointment", [this](QVariant) -> QCoro::Task<void> {
        co_await Commands::AddAppointmentCommand(
            m_services.appointments.navigation,
            [this](DateTime date) -> std::unique_ptr<IDialogViewModel> {
                return m_services.addAppointment(date);
            },
            m_services.appointments.dialogs, CalendarMode(), m_currentDate);
    });
}

Command* ScheduleViewModel::CancelDaysCommand()
{
    return Cached("cancelDays", [this](QVariant) { return ShowDaysDialog(true); });
}

Command* ScheduleViewModel::AcceptDaysCommand()
{
    return Cached("acceptDays", [this](QVariant) { return ShowDaysDialog(false); });
}

// One dialog serves both directions: the flag given to the view model decides which, and the same
// confirm command is used for both. The view model is owned by this coroutine, which keeps it
// alive until the dialog has closed, as the request holds a plain pointer.
QCoro::Task<void> ScheduleViewModel::ShowDaysDialog(bool cancel)
{
    const std::unique_ptr<AcceptCancelDaysViewModel> viewModel =
        m_services.acceptCancelDays(GetInitialDateForDialog(), cancel);
    const QString title = cancel ? Resources::CancelDays() : Resources::AcceptDays();
    DialogRequest request(viewModel.get(), title, ScheduleTemplates::AcceptCancelDays, title,
                          viewModel->ConfirmCancelDaysCommand(), Resources::Cancel());
    co_await m_services.appointments.dialogs.ShowAsync(request);
}

Command* ScheduleViewModel::ShowCalendarOptionsCommand()
{
    return Cached("options", [this](QVariant) -> QCoro::Task<void> {
        // The options view model belongs to the services and is shown again at each opening. The
        // request has no confirm command, just a button to close.
        DialogRequest request(m_services.options, Resources::ScheduleOptions(),
                              ScheduleTemplates::ScheduleOptions, Resources::Close());
        co_await m_services.appointments.dialogs.ShowAsync(request);
    });
}

Command* ScheduleViewModel::ExtendAppointmentRuleCommand()
{
    return Cached(
        "extend",
        [this](QVariant parameter) {
            // A missing parameter or an object of another type comes out as null here, which
            // ExtendAppointmentRule() ignores.
            return ExtendAppointmentRule(qobject_cast<AppointmentViewModel*>(parameter.value<QObject*>()));
        },
        [] { return true; });
}

namespace {

// The add dialogs take times in whole minutes.
TimeSpan WholeMinutes(const TimeSpan& time)
{
    return TimeSpan::FromMinutes(static_cast<int>(time.TotalMinutes()));
}

} // namespace

// Offers a continuation of a repeated entry: it opens the add dialog filled from the given
// appointment and its rule, starting on the next occurrence after the appointment's first day.
// Nothing is stored unless the user confirms. Entries of a hidden course are left alone.
QCoro::Task<void> ScheduleViewModel::ExtendAppointmentRule(AppointmentViewModel* viewModel)
{
    if (viewModel == nullptr || (viewModel->Course() && viewModel->Course()->isHidden)) {
        co_return;
    }
    const Appointment a = viewModel->Appointment();
    const AppointmentRule rule = viewModel->AppointmentRule();
    const DateTime next = NextOccurrence(rule.frequency, a.firstDay);
    std::unique_ptr<IDialogViewModel> dialog;
    QString title;
    QString templateName;
    if (viewModel->Course()) {
        std::unique_ptr<AddLessonViewModel> lesson = m_services.addLesson(std::nullopt, next);
        lesson->SetSelectedCourseId(viewModel->Course()->id);
        // The number is carried over unchecked, so the rule's frequency and the dialog's enum must
        // number the repetitions alike.
        lesson->SetSelectedFrequency(static_cast<AppointmentRuleRepetitionEnum>(rule.frequency));
        // The order matters. The set-time command changes the form by its own rule, and setting
        // the start lets the end follow, so the end is copied last; earlier, it could be
        // overwritten by either.
        lesson->SetTimeCommand()->execute();
        lesson->SetStartsAtTime(WholeMinutes(a.startTime));
        lesson->SetEndsAtTime(WholeMinutes(a.endTime));
        lesson->SetRoom(a.room.value_or(QString()));
        lesson->SetIsDouble(rule.isDouble);
        dialog = std::move(lesson);
        title = Resources::AddLesson();
        templateName = ScheduleTemplates::AddLesson;
    } else {
        std::unique_ptr<AddAppointmentViewModel> appointment = m_services.addAppointment(next);
        appointment->SetTitle(a.descriptionShort.value_or(QString()));
        appointment->SetSelectedFrequency(static_cast<AppointmentRuleRepetitionEnum>(rule.frequency));
        // An all-day appointment skips the set-time command and has no times copied, so the dialog
        // keeps the state it was created with.
        if (!a.isAllDay) {
            appointment->SetTimeCommand()->execute();
            appointment->SetStartsAtTime(WholeMinutes(a.startTime));
            appointment->SetEndsAtTime(WholeMinutes(a.endTime));
        }
        appointment->SetLocation(a.room.value_or(QString()));
        dialog = std::move(appointment);
        title = Resources::AddAppointment();
        templateName = ScheduleTemplates::AddAppointment;
    }
    DialogRequest request(dialog->DialogContext(), title, templateName, Resources::Add(),
                          dialog->DialogSaveCommand(), Resources::Cancel());
    // The dialog's view model stays owned by this coroutine while the request, which has just
    // pointers to it and its command, is shown.
    co_await m_services.appointments.dialogs.ShowAsync(request);
}

QList<MenuItemViewModel*> ScheduleViewModel::AddMenuItems(QObject* owner)
{
    return {new MenuItemViewModel(Resources::Appointment(), AddAppointmentCommand(), {}, owner),
            new MenuItemViewModel(Resources::Lesson(), AddLessonCommand(), {}, owner)};
}

QCoro::Task<void> ScheduleViewModel::ContinueBrowserLogin(QString redirect)
{
    // The source is known by its interface alone. With no source, or one of another kind, the cast
    // gives null and the redirect is dropped without an error.
    if (auto* cloud = dynamic_cast<ScheduleCloudCalendars*>(m_services.outsideEntries)) {
        QCoro::Task<void> continuing = cloud->ContinueBrowserLogin(std::move(redirect));
        co_await std::move(continuing);
    }
}

QObject* ScheduleViewModel::cloudCalendars() const
{
    return dynamic_cast<ScheduleCloudCalendars*>(m_services.outsideEntries);
}

QList<MenuItemViewModel*> ScheduleViewModel::MenuItems(QObject* owner)
{
    QList<MenuItemViewModel*> items{
        new MenuItemViewModel(Resources::AcceptDays(), AcceptDaysCommand(), {}, owner),
        new MenuItemViewModel(Resources::CancelDays(), CancelDaysCommand(), {}, owner),
        new MenuItemSeparatorViewModel(owner)};
    // The outside calendar's entries (connect, choose, refresh, log out) have a block of their own.
    if (m_services.outsideEntries != nullptr) {
        const QList<MenuItemViewModel*> outside = m_services.outsideEntries->MenuItems(owner);
        // The separator is added together with the block, so an outside source without entries
        // doesn't leave two separators in a row.
        if (!outside.isEmpty()) {
            items << outside << new MenuItemSeparatorViewModel(owner);
        }
    }
    items << new MenuItemViewModel(Resources::ScheduleOptions(), ShowCalendarOptionsCommand(), {}, owner);
    return items;
}

QVariantList ScheduleViewModel::addMenu()
{
    // Built at the first request and then reused, with this object as owner; its two entries don't
    // change, unlike those of the page menu, where the outside calendar has a say.
    if (m_addMenu.isEmpty()) {
        m_addMenu = ObjectList(AddMenuItems(this));
    }
    return m_addMenu;
}

QVariantList ScheduleViewModel::pageMenu()
{
    // Each opening builds the menu anew; the previous one goes once its menu has closed.
    if (m_pageMenuOwner != nullptr) {
        m_pageMenuOwner->deleteLater();
    }
    m_pageMenuOwner = new QObject(this);
    return ObjectList(MenuItems(m_pageMenuOwner));
}

AppointmentViewModel*
ScheduleViewModel::MakeAppointment(const CourseAppointmentAppointmentRuleAggregate& entry, QObject* owner)
{
    // The caller's owner object decides how long the view model lives. Cloud and birthday marks
    // are passed on from the entry, together with its course and rule.
    auto* viewModel = new AppointmentViewModel(m_services.appointments, owner);
    viewModel->Init(entry.Course, entry.Appointment, entry.AppointmentRule, entry.IsCloud, entry.IsBirthday);
    viewModel->SetMenuItemsCreator(&m_menuItemsCreator);
    return viewModel;
}

} // namespace vellora
