/*
 * Presents one occurrence of a calendar entry, together with its rule and course, as texts,
 * colours, begin and end times, commands and context menu entries. Init has to run first: it fills
 * the three records, and Reset copies the shown parts of the appointment into fields of their own.
 * The editing commands ask in a dialog, store the answer through the command service and then tell
 * other views through the messenger. Commands are created when first asked for and kept, so their
 * actions read the current state when they run. The changed signal also throws away the cached
 * menu, so state that shows in the menu has to be set before it is emitted.
 */
#include "viewmodels/schedule/appointmentviewmodel.h"

#include "contracts/icalendarservice.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/schedule/agendamenuitemscreator.h"
#include "viewmodels/schedule/changelessonplanquickviewmodel.h"
#include "viewmodels/schedule/edittitlenotesviewmodel.h"
#include "viewmodels/schedule/holidayviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/datetimeextensions.h"
#include "common/error.h"
#include "common/stringextensions.h"
#include "contracts/icommandservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "models/appointmentrule.h"
#include "models/coursecolor.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QColor>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace vellora {

namespace {

// With eight digits Qt reads the first pair as the alpha value, so FF at the front means opaque
// and the colour itself is 5C5B58.
const QString DefaultTitleColor = QStringLiteral("#FF5C5B58");
const QString DefaultCalendarColor = QStringLiteral("#ADA9A2");

// Formats a time of day as two-digit hours and minutes: 485 minutes give 485 / 60 = 8 and 485 % 60
// = 5, so "08:05". Hours wrap at 24, so an end of 24:00 (1440 minutes) reads "00:00". Seconds are
// cut off, not rounded.
QString TimeText(const TimeSpan& time)
{
    const qint64 minutes = static_cast<qint64>(time.TotalMinutes());
    return QStringLiteral("%1:%2")
        .arg((minutes / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The state of a toggle is part of its text, so a menu that shows it has to be built again once
// the flag flips.
QString Checked(bool flag, const QString& text)
{
    return flag ? QStringLiteral("x ") + text : text;
}

// Keeps an answer outside 0 to 6 from becoming an enum value that does not exist: -1 turns into 0
// and 9 into 6. The numbering is the one ChangeDay uses when it hands the rule's weekday to the
// dialog as an int.
DayOfWeek DayFromDialog(int day)
{
    return static_cast<DayOfWeek>(std::clamp(day, 0, 6));
}

} // namespace

AppointmentViewModel::AppointmentViewModel(AppointmentServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    // The menu shows the appointment's state: a change builds it anew at its next read.
    connect(this, &AppointmentViewModel::changed, this, [this] { m_menuEntries.Invalidate(); });
}

AppointmentViewModel::~AppointmentViewModel() = default;

// A missing rule is looked up, and an entry without one cannot be shown, hence the exception. At
// that point m_appointment is already replaced while the rule and course are still the former
// ones, so the object is not usable after the throw.
void AppointmentViewModel::Init(std::optional<vellora::Course> course,
                                const vellora::Appointment& appointment,
                                std::optional<vellora::AppointmentRule> rule, bool isCloud, bool isBirthday)
{
    m_appointment = appointment;
    if (!rule) {
        rule = m_services.data.appointments->GetAppointmentRule(appointment);
    }
    if (!rule) {
        throw ArgumentError(QStringLiteral("_appointmentRule"));
    }
    m_rule = *rule;
    // Cloud and birthday entries keep the course they were given, or none; the course lookup is
    // made for the remaining entries alone.
    if (!course && !isCloud && !isBirthday) {
        course = m_services.data.courses->GetCourse(appointment);
    }
    m_course = std::move(course);
    m_isCloud = isCloud;
    m_isBirthday = isBirthday;
    // Runs quietly: the fields are filled without a changed signal, so bindings that already read
    // this object are not told and a cached menu is kept. Grades are looked up just for entries
    // that are neither cloud nor birthday.
    Reset(true, !isCloud && !isBirthday);
}

// Copies the held records into the shown fields and so drops a day set through SetFirstDay. Absent
// texts become empty strings, which the title, description and room getters take as "not set" and
// answer from the rule. With reloadGrades false, as after Cancel and Accept, the earlier grade
// text stays.
void AppointmentViewModel::Reset(bool quiet, bool reloadGrades)
{
    m_ruleTitle = ShownTitle(m_rule, m_rule.title.value_or(QString()));
    m_descriptionShort = ShownTitle(m_rule, m_appointment.descriptionShort.value_or(QString()));
    m_descriptionLong = m_appointment.descriptionLong.value_or(QString());
    m_room = m_appointment.room.value_or(QString());
    m_firstDay = m_appointment.firstDay;
    m_startTime = m_appointment.startTime;
    m_endTime = m_appointment.endTime;
    // The new texts are announced before the grade lookup, and its result gets a second signal of
    // its own.
    if (!quiet) {
        RefreshCancelCommand();
        Q_EMIT changed();
    }
    if (reloadGrades) {
        QString title;
        m_hasGrades = m_services.data.grading->HasGrades(m_appointment, title);
        // Without grades the text is emptied, so nothing that HasGrades may have written into
        // title gets shown.
        m_gradeText = m_hasGrades ? title : QString();
        if (!quiet) {
            Q_EMIT changed();
        }
    }
}

bool AppointmentViewModel::CanMoveLessons() const
{
    return IsCourseAppointment() && m_services.data.appointments->HasLessonPlan(m_appointment);
}

// Changes the shown day alone. m_appointment.firstDay keeps the stored day, which ChangeDay offers
// in its dialog, and the next Reset puts that day back here.
void AppointmentViewModel::SetFirstDay(const DateTime& day)
{
    AssignAndNotify(m_firstDay, day, this, &AppointmentViewModel::changed);
}

// Takes the difference of the two clock times: 08:00 to 09:30 is 90. The days between firstDay and
// lastDay are not counted, and an end earlier than the start gives a negative number.
int AppointmentViewModel::DurationInMinutes() const
{
    return static_cast<int>((m_endTime - m_startTime).TotalMinutes());
}

QString AppointmentViewModel::DisplayStartTime() const
{
    return IsAllDay() ? QString() : TimeText(m_startTime);
}

QString AppointmentViewModel::DisplayEndTime() const
{
    return IsAllDay() ? QString() : TimeText(m_endTime);
}

// An all-day lesson gives an empty text, which DisplayTitle relies on to leave out the brackets.
// Equal start and end times are a point in time and are written once, "08:00" instead of "08:00 -
// 08:00".
QString AppointmentViewModel::Time() const
{
    if (IsAllDay()) {
        return IsCourseAppointment() ? QString() : Resources::FullTime();
    }
    QString text = TimeText(m_startTime);
    if (m_startTime != m_endTime) {
        text += QStringLiteral(" - ") + TimeText(m_endTime);
    }
    return text;
}

QString AppointmentViewModel::DisplayTitle() const
{
    QString text = DateTimeExtensions::ToWeekdayDayString(m_firstDay, false);
    if (const QString time = Time(); !time.isEmpty()) {
        text += QStringLiteral(" (") + time + u')';
    }
    return text;
}

QString AppointmentViewModel::DisplayShortDate() const
{
    // The day of the week first, as the agenda and the lesson page name a lesson's day.
    return DateTimeExtensions::ToWeekdayDayString(m_firstDay, true);
}

QString AppointmentViewModel::ContextMenuTitle() const
{
    // The day as the agenda names it, so that a menu and the card it belongs to agree.
    return QStringLiteral("%1 (%2) - %3")
        .arg(DateTimeExtensions::ToWeekdayDayString(m_firstDay, true), Time(), AppointmentTitle());
}

QString AppointmentViewModel::CourseTitle() const
{
    return m_course ? m_course->title.value_or(QString()) : QString();
}

// A lesson goes by its course. For other entries the occurrence's own short text wins over the
// title of the rule, so one occurrence can be named differently from its series.
QString AppointmentViewModel::AppointmentTitle() const
{
    if (IsCourseAppointment()) {
        return CourseTitle();
    }
    return m_descriptionShort.isEmpty() ? m_ruleTitle : m_descriptionShort;
}

// Chooses the title in the same order as AppointmentTitle and puts the cloud mark before it.
QString AppointmentViewModel::ScheduleTitle() const
{
    const QString prefix = m_isCloud ? QStringLiteral("☁ ") : QString();
    if (IsCourseAppointment()) {
        return prefix + CourseTitle();
    }
    return prefix + StringExtensions::GetFirstNotEmptyString({m_descriptionShort, m_ruleTitle});
}

QString AppointmentViewModel::ScheduleTitleAndRoom() const
{
    const QString room = Room();
    return room.isEmpty() ? ScheduleTitle() : ScheduleTitle() + QStringLiteral(", ") + room;
}

// A lesson shows its short text here. Other entries show the long text of the occurrence and fall
// back to the description of the rule.
QString AppointmentViewModel::Description() const
{
    if (IsCourseAppointment()) {
        return DescriptionShort();
    }
    return m_descriptionLong.isEmpty() ? m_rule.description.value_or(QString()) : m_descriptionLong;
}

// The occurrence's room wins over that of the rule. Clearing it therefore does not leave the entry
// without a room but brings back the one of the series, if that has one.
QString AppointmentViewModel::Room() const
{
    return m_room.isEmpty() ? m_rule.room.value_or(QString()) : m_room;
}

// Collects title, time, room and cancellation for a screen reader, joined by commas. Time ranges
// go through a resource of their own instead of the dash that Time() uses.
QString AppointmentViewModel::AccessibleName() const
{
    QStringList parts{AppointmentTitle()};
    if (IsAllDay()) {
        parts << Time();
    } else if (m_startTime != m_endTime) {
        parts << Resources::Format(Resources::AccessibleTimeRange(), TimeText(m_startTime),
                                   TimeText(m_endTime));
    } else {
        parts << TimeText(m_startTime);
    }
    if (!Room().isEmpty()) {
        parts << Resources::Format(Resources::AccessibleRoom(), Room());
    }
    if (IsCanceled()) {
        parts << Resources::AppointmentCanceled() + u' ' + CancelReason();
    }
    // An all-day lesson contributes an empty Time(), and a title can be empty too; without this
    // the text would contain ", , ".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QString AppointmentViewModel::TitleColor() const
{
    return m_course && m_course->courseColor ? *m_course->courseColor : DefaultTitleColor;
}

// Differs from TitleColor and Color just in the colour used when there is no course or the course
// has none.
QString AppointmentViewModel::CalendarColor() const
{
    return m_course && m_course->courseColor ? *m_course->courseColor : DefaultCalendarColor;
}

QString AppointmentViewModel::CalendarTextColor() const
{
    // A week shows a hundred items and more in a handful of course colours, and each darkening
    // is a search: each colour is darkened once.
    thread_local QHash<QString, QString> darkened;
    const QString color = CalendarColor();
    // The key is the light colour itself, so an entry stays valid when a course changes its
    // colour: the new colour is simply another key. The table exists once per thread and needs no
    // lock.
    auto found = darkened.constFind(color);
    if (found == darkened.constEnd()) {
        // Bounds the table by emptying it completely. This makes the iterator found invalid, but
        // the insert below assigns it anew before it is read.
        if (darkened.size() >= 256) {
            darkened.clear();
        }
        found = darkened.insert(color, CourseColorExtensions::TextColorOnLight(color));
    }
    return *found;
}

QString AppointmentViewModel::Color() const
{
    return m_course && m_course->courseColor ? *m_course->courseColor : QStringLiteral("#FFFFFF");
}

// The white fallback of Color() has a lightness of 255 and so counts as pale, as does an entry
// without a course. The limit itself is excluded: #F0F0F0 has exactly 240 and is not pale.
bool AppointmentViewModel::IsPaleColor() const
{
    return QColor(Color()).lightness() > 240;
}

namespace {

// The day's clock at that many minutes after its midnight (24:00 is the next midnight). Counted on
// the clock, not in elapsed time: on the days the clocks change, 08:00 is seven or nine hours
// after midnight, and a lesson at 08:00 is drawn at 08:00. Each local time made costs a lookup of
// the time zone's rules, and the week reads the begin and end of its hundred items and more at
// every turn: the day is handed over as a date, not as a time made only to take its date from.
QDateTime OnTheClock(QDate day, Qt::TimeSpec timeKind, qint64 minutes)
{
    // QTime ends just before 24:00, so 1440 minutes have to become 00:00 of the following day.
    // Larger values end there too instead of running further into that day. Negative minutes would
    // give an invalid time; both callers clamp at zero.
    if (minutes >= 24 * 60) {
        return QDateTime(day.addDays(1), QTime(0, 0), timeKind);
    }
    // 485 minutes become hour 8, minute 5.
    return QDateTime(day, QTime(static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)), timeKind);
}

} // namespace

QDateTime AppointmentViewModel::Begin() const
{
    if (IsAllDay()) {
        return m_firstDay.ToQDateTime();
    }
    // The upper limit of 1439 keeps the begin on its own day, at 23:59 at the latest. A value of
    // 1440 would make OnTheClock move it to the next date.
    return OnTheClock(m_firstDay.ToQDate(), m_firstDay.ToQtTimeSpec(),
                      std::clamp<qint64>(static_cast<qint64>(m_startTime.TotalMinutes()), 0, 24 * 60 - 1));
}

QDateTime AppointmentViewModel::End() const
{
    if (IsAllDay()) {
        // The week shows an all-day item once on each of its days.
        return Begin().addDays(1);
    }
    // The length in days comes from the stored record and is added to the shown first day, so an
    // entry shown on another day keeps its length. From the 3rd to the 5th it is 2; a last day
    // before the first counts as 0.
    const qint64 days = std::max<qint64>(0, (m_appointment.lastDay - m_appointment.firstDay).Days());
    // Ends past midnight are shown up to midnight; an end at or before the begin gets a quarter
    // of an hour so the item stays visible.
    const qint64 endMinutes = std::clamp<qint64>(static_cast<qint64>(m_endTime.TotalMinutes()), 0, 24 * 60);
    QDateTime end = OnTheClock(m_firstDay.ToQDate().addDays(days), m_firstDay.ToQtTimeSpec(), endMinutes);
    const QDateTime begin = Begin();
    if (end <= begin) {
        // An entry at 10:00 without a length ends at 10:15. One at 23:50 would reach 00:05 of the
        // next day, so the earlier of the two, midnight, is taken and it stays within its day.
        end = std::min(begin.addSecs(15 * 60), begin.date().startOfDay().addDays(1));
    }
    return end;
}

QString AppointmentViewModel::CancelAppointmentHeader() const
{
    return IsCourseAppointment() ? Resources::CancelCourseAppointment() : Resources::CancelAppointment();
}

QString AppointmentViewModel::AcceptAppointmentHeader() const
{
    return IsCourseAppointment() ? Resources::AcceptCourseAppointment() : Resources::AcceptAppointment();
}

QString AppointmentViewModel::AcceptCancelHeader() const
{
    // A lesson is not called an appointment where it is cancelled.
    return IsCanceled() ? Resources::Accept() : CancelAppointmentHeader();
}

// The text for a lesson names its day and time through DisplayTitle; the one for other entries is
// fixed.
QString AppointmentViewModel::CancelAppointmentDescription() const
{
    return IsCourseAppointment() ? Resources::Format(Resources::CancelLessonDescription(), DisplayTitle())
                                 : Resources::CancelAppointmentDescription();
}

QString AppointmentViewModel::IsDoubleText() const
{
    return Checked(m_services.data.appointments->IsDoubleLesson(m_appointment), Resources::IsDoubleLesson());
}

// Marks the same state as IsDoubleText under another label: here the line above it in the series
// menu already says what is switched, so the text just names the scope.
QString AppointmentViewModel::IsThisDoubleText() const
{
    return Checked(m_services.data.appointments->IsDoubleLesson(m_appointment), Resources::LessonThis());
}

// Reads the rule held here, not the data service, so the mark is right after a toggle because
// KeepFlagChange has stored the updated rule.
QString AppointmentViewModel::IsThisRuleDoubleText() const
{
    return Checked(m_rule.isDouble, Resources::LessonsInSeries());
}

QString AppointmentViewModel::IsBlockingText() const
{
    return Checked(m_services.data.appointments->IsBlockingLessons(m_appointment),
                   Resources::IsBlockingLessons());
}

QString AppointmentViewModel::IsThisBlockingLessonsText() const
{
    return Checked(m_services.data.appointments->IsBlockingLessons(m_appointment),
                   Resources::AppointmentThis());
}

QString AppointmentViewModel::IsThisRuleBlockingLessonsText() const
{
    return Checked(m_rule.cancelsLessons, Resources::AppointmentsInSeries());
}

QString AppointmentViewModel::AppointmentChangeString() const
{
    return IsCourseAppointment() ? Resources::LessonThis() : Resources::AppointmentThis();
}

// Hands over the resource functions, not their texts, so that SeriesScopeText fetches just the
// label it needs.
QString AppointmentViewModel::AppointmentChangeSeriesString() const
{
    return SeriesScopeText(Resources::LessonsInSeries, Resources::AppointmentsInSeries,
                           Resources::LessonsInSeriesExplicit, Resources::AppointmentsInSeriesExplicit);
}

QString AppointmentViewModel::AppointmentChangeSeriesBeginningHereString() const
{
    return SeriesScopeText(Resources::LessonsFromHere, Resources::AppointmentsFromHere,
                           Resources::LessonsFromHereExplicit, Resources::AppointmentsFromHereExplicit);
}

QString AppointmentViewModel::SeriesScopeText(QString (*lessons)(), QString (*appointments)(),
                                              QString (*lessonsExplicit)(),
                                              QString (*appointmentsExplicit)()) const
{
    const auto repetition = static_cast<AppointmentRuleRepetitionEnum>(m_rule.frequency);
    // A weekly series can be told apart by weekday and time, so its label gets both. They come
    // from the rule: an occurrence moved to Thursday within a Monday series still offers the
    // series under Monday.
    if (!AppointmentRuleRepetitionExtensions::IsWeeklyRepeating(repetition)) {
        return IsCourseAppointment() ? lessons() : appointments();
    }
    return Resources::Format(IsCourseAppointment() ? lessonsExplicit() : appointmentsExplicit(),
                             DateTimeExtensions::DayOfWeekToString(m_rule.firstDay, false),
                             TimeText(m_rule.startTime));
}

// Decided by the course key of the rule and not by m_course, since Delete uses this text when it
// removes more than the one occurrence.
QString AppointmentViewModel::GetAppointmentDeletionTitle() const
{
    return m_rule.courseFK ? Resources::DeleteLesson() : Resources::DeleteAppointment();
}

QString AppointmentViewModel::GetAppointmentDeletionMessage() const
{
    return m_rule.courseFK ? Resources::DeleteLessonMessage() : Resources::DeleteAppointmentMessage();
}

// Lists the occurrences of the rule by date, one per line, for the question before a deletion. The
// day in from is included: from the 10th on, a series on the 3rd, 10th and 17th lists the 10th and
// 17th. Without from the whole series is listed.
QString AppointmentViewModel::OccurrenceList(std::optional<DateTime> from) const
{
    QList<vellora::Appointment> occurrences = m_services.data.appointments->GetAppointments(m_rule);
    // A stable sort, so two occurrences on the same day stay in the order in which the service
    // returned them.
    std::stable_sort(occurrences.begin(), occurrences.end(),
                     [](const auto& a, const auto& b) { return a.firstDay < b.firstDay; });
    QStringList lines;
    for (const vellora::Appointment& occurrence : occurrences) {
        if (from && occurrence.firstDay < *from) {
            continue;
        }
        lines.append(Resources::FormatArgument(occurrence.FirstDayWithTime().ToQDateTime()));
    }
    return lines.join(u'\n');
}

void AppointmentViewModel::SetOverwriteCancelReason(const QString& reason)
{
    if (!AssignAndNotify(m_overwriteCancelReason, reason, this,
                         &AppointmentViewModel::overwriteCancelReasonChanged)) {
        return;
    }
    // A blank reason blocks the cancel command, so its button has to ask again whenever the text
    // really changes; an unchanged text has returned above.
    RefreshCancelCommand();
}

// Just remembers the choice. Cancel reads it after the cancellation is stored and then moves the
// lesson plans.
void AppointmentViewModel::SetMoveLessons(bool move)
{
    AssignAndNotify(m_moveLessons, move, this, &AppointmentViewModel::moveLessonsChanged);
}

void AppointmentViewModel::RefreshCancelCommand()
{
    // Reading with value() gives null without adding an entry if nobody has asked for the command
    // yet, and then there is no button to refresh. The key has to match the one in
    // CancelAppointmentCommand.
    if (Command* command = m_commandCache.value("cancel")) {
        command->raiseCanExecuteChanged();
    }
}

// Each command has a key of its own; two methods using the same key would share one slot. The
// action is moved into the callable, not referenced, because a coroutine lambda reads its captured
// this through the closure: AcceptCancelCommand does so after its message box closes, and the
// closure has to be alive then.
Command* AppointmentViewModel::Cached(const char* key, std::function<QCoro::Task<void>()> action,
                                      std::function<bool()> can)
{
    return LazyCommand(
        m_commandCache[QByteArray(key)], this, [action = std::move(action)]() { return action(); },
        std::move(can));
}

// ---- Commands on one occurrence ----------------------------------------------------------------

Command* AppointmentViewModel::ShowAppointmentCommand()
{
    return Cached(
        "show",
        [this]() -> QCoro::Task<void> {
            // Tested before the course, so a cloud entry that has one still opens in the system
            // calendar.
            if (m_isCloud) {
                // Nothing of it is stored here: the system calendar shows it at its time.
                if (m_services.calendar != nullptr) {
                    co_await m_services.calendar->ShowAppointment(FirstDayWithTime());
                }
                co_return;
            }
            if (m_course) {
                // The view takes both ids in one string: course 12 and appointment 345 become
                // "12___345". The grading command appends the name of a sub-view as a third part.
                co_await m_services.navigation.NavigateTo(
                    QStringLiteral("Views.CourseDetailView"),
                    QStringLiteral("%1___%2").arg(m_course->id).arg(m_appointment.id));
            }
        },
        [this] { return m_course.has_value() || m_isCloud; });
}

Command* AppointmentViewModel::ShowAppointmentGradingCommand()
{
    return Cached(
        "showGrading",
        [this]() -> QCoro::Task<void> {
            if (m_course && !m_isCloud) {
                co_await m_services.navigation.NavigateTo(
                    QStringLiteral("Views.CourseDetailView"),
                    QStringLiteral("%1___%2___Views.StudentInCourseGradesView")
                        .arg(m_course->id)
                        .arg(m_appointment.id));
            }
        },
        [this] { return m_course.has_value(); });
}

Command* AppointmentViewModel::ChangeLessonPlanQuickCommand()
{
    return Cached("planQuick", [this] { return ChangeLessonPlanQuick(); });
}

Command* AppointmentViewModel::MoveLessonPlanToNextLessonCommand()
{
    return Cached("planNext", [this] { return MoveLessonPlans(true); });
}

Command* AppointmentViewModel::MoveLessonPlanToPreviousLessonCommand()
{
    return Cached("planPrevious", [this] { return MoveLessonPlans(false); });
}

// Becomes the main button of the cancel dialog. The condition is evaluated anew on each query, and
// RefreshCancelCommand triggers that query when the reason or the record changes.
Command* AppointmentViewModel::CancelAppointmentCommand()
{
    return Cached(
        "cancel", [this] { return Cancel(); },
        [this] { return CanBeCanceled() && !StringExtensions::IsBlank(m_overwriteCancelReason); });
}

Command* AppointmentViewModel::AcceptAppointmentCommand()
{
    return Cached("accept", [this] { return Accept(); });
}

Command* AppointmentViewModel::AcceptCancelCommand()
{
    return Cached("acceptCancel", [this]() -> QCoro::Task<void> {
        // The cached command serves both directions, so the state is asked on each run and not
        // when the command is made. Accepting needs a plain confirmation, while cancelling opens
        // the dialog that also needs a reason.
        if (IsCanceled()) {
            const MessagingResult answer = co_await m_services.messageBoxes.ShowAsync(
                Resources::AcceptAppointmentDescription(), AcceptAppointmentHeader(),
                MessageBoxButtons::OkCancel);
            if (answer == MessagingResult::OK) {
                co_await Accept();
            }
        } else {
            co_await ShowCancelDialog();
        }
    });
}

Command* AppointmentViewModel::ToggleIsDoubleCommand()
{
    return Cached("toggleDouble", [this] {
        // The present flag is read when the command runs, so a command kept from an earlier menu
        // still flips the current value.
        return SetIsDouble(!m_services.data.appointments->IsDoubleLesson(m_appointment));
    });
}

Command* AppointmentViewModel::ToggleIsDoubleRuleCommand()
{
    return Cached("toggleRuleDouble", [this] { return SetIsRuleDouble(!m_rule.isDouble); });
}

Command* AppointmentViewModel::ToggleIsBlockingLessonsCommand()
{
    return Cached("toggleBlocking", [this] {
        return SetIsBlockingLessons(!m_services.data.appointments->IsBlockingLessons(m_appointment));
    });
}

Command* AppointmentViewModel::ToggleIsBlockingLessonsRuleCommand()
{
    return Cached("toggleRuleBlocking", [this] { return SetIsRuleBlockingLessons(!m_rule.cancelsLessons); });
}

QCoro::Task<void> AppointmentViewModel::ShowCancelDialog()
{
    // This object is the model of the dialog, and the main button gets the cancel command. That
    // command does the work, so the answer of ShowAsync is not looked at; ChangeLessonPlanQuick
    // passes no command and goes by the answer instead.
    DialogRequest request(this, CancelAppointmentHeader(), ScheduleTemplates::CancelAppointment,
                          CancelAppointmentHeader(), CancelAppointmentCommand(), Resources::Cancel());
    co_await m_services.dialogs.ShowAsync(request);
}

// Stores the cancellation first and moves the lesson plans second. If the move fails, the user is
// told, but the cancellation stays and the rest of the method still runs.
QCoro::Task<void> AppointmentViewModel::Cancel()
{
    co_await m_services.commands.CancelAppointment(m_appointment.id, m_overwriteCancelReason);
    bool moved = false;
    if (m_moveLessons && m_course) {
        const std::optional<MoveLessonsResult> result =
            co_await m_services.commands.PostponeLessonPlans(m_course->id, m_appointment.id);
        // Outcome 1 is the one treated as done. A missing result or another outcome leads to the
        // error box, and moved stays false for the message below.
        if (result && result->Outcome() == 1) {
            moved = true;
        } else {
            QCoro::Task<void> telling = ShowMoveLessonsError(result);
            co_await std::move(telling);
        }
    }
    // The stored record now carries the reason (and, after a move, no plan).
    if (const std::optional<vellora::Appointment> stored =
            m_services.data.appointments->GetAppointment(m_appointment.id)) {
        m_appointment = *stored;
    }
    // The record has to be read back before this point, because the reset message carries a copy
    // of it to the other views.
    if (m_course) {
        m_services.messenger.Send(CourseAppointmentsChangedMessage{*m_course});
    }
    m_services.messenger.Send(ResetAppointmentMessage{m_appointment, false, moved});
    m_services.messenger.Send(UpdateScheduleMessage{});
    // Takes over the texts of the reloaded record, lets the cancel command check its condition
    // again and emits changed, which also renews the menu with its accept or cancel entry. The
    // grades are not looked up again.
    Reset(false, false);
}

// Takes a cancellation back and reloads the record before announcing it, as Cancel does. No lesson
// plans are moved here, hence the false in the last field of the reset message.
QCoro::Task<void> AppointmentViewModel::Accept()
{
    co_await m_services.commands.AcceptAppointment(m_appointment.id);
    if (const std::optional<vellora::Appointment> stored =
            m_services.data.appointments->GetAppointment(m_appointment.id)) {
        m_appointment = *stored;
    }
    if (m_course) {
        m_services.messenger.Send(CourseAppointmentsChangedMessage{*m_course});
    }
    m_services.messenger.Send(UpdateScheduleMessage{});
    m_services.messenger.Send(ResetAppointmentMessage{m_appointment, false, false});
    Reset(false, false);
}

// Forward postpones the plans from this lesson on, backward prepones them. The record is reloaded
// and announced just on outcome 1; otherwise the held record stays and the error is shown. Entries
// without a course have no plans to move, so nothing happens.
QCoro::Task<void> AppointmentViewModel::MoveLessonPlans(bool forward)
{
    if (!m_course) {
        co_return;
    }
    std::optional<MoveLessonsResult> result;
    if (forward) {
        result = co_await m_services.commands.PostponeLessonPlans(m_course->id, m_appointment.id);
    } else {
        result = co_await m_services.commands.PreponeLessonPlans(m_course->id, m_appointment.id);
    }
    if (result && result->Outcome() == 1) {
        if (const std::optional<vellora::Appointment> stored =
                m_services.data.appointments->GetAppointment(m_appointment.id)) {
            m_appointment = *stored;
        }
        m_services.messenger.Send(ResetAppointmentMessage{m_appointment, false, true});
        m_services.messenger.Send(UpdateScheduleMessage{});
    } else {
        QCoro::Task<void> telling = ShowMoveLessonsError(result);
        co_await std::move(telling);
    }
}

// Takes the result by value: a coroutine keeps its parameters in its own frame, so the copy lives
// as long as the box is open, whatever becomes of the caller's variable.
QCoro::Task<void> AppointmentViewModel::ShowMoveLessonsError(std::optional<MoveLessonsResult> result)
{
    if (result && result->Outcome() == 2) {
        co_await m_services.messageBoxes.ShowAsync(Resources::MoveLessonsErrorNoEmptyLessonDescription(),
                                                   Resources::MoveLessonsError());
    } else {
        // Without any result there is no message to show, and the box appears with its title and
        // an empty text.
        const QString message = result ? result->ErrorMessage() : QString();
        const QString title = Resources::MoveLessonsError();
        co_await m_services.messageBoxes.ShowAsync(message, title);
    }
}

QCoro::Task<void> AppointmentViewModel::ChangeLessonPlanQuick()
{
    // Lives in the frame of this coroutine, so the pointer in the request stays valid until the
    // dialog is closed and the texts are read from it.
    ChangeLessonPlanQuickViewModel plan;
    plan.Init(m_appointment);
    DialogRequest request(&plan, Resources::EditLessonPlanQuick(), ScheduleTemplates::ChangeLessonPlanQuick,
                          Resources::Save(), nullptr, Resources::Cancel());
    // Any answer other than 1 counts as dismissed, and nothing is stored.
    if (co_await m_services.dialogs.ShowAsync(request) != 1) {
        co_return;
    }
    const std::optional<vellora::Appointment> updated =
        co_await m_services.commands.UpdateLessonPlan(m_appointment.id, plan.Topic(), plan.Description());
    // Copies just the two texts of the plan instead of calling Reset, which would also set the
    // shown day back to the stored one. If the service returns no record, the shown texts stay as
    // they were.
    if (updated) {
        m_appointment = *updated;
        m_descriptionShort = updated->descriptionShort.value_or(QString());
        m_descriptionLong = updated->descriptionLong.value_or(QString());
        Q_EMIT changed();
    }
}

// Finishes a flag change for an appointment or a rule; kept is the matching member of this object.
// It is replaced before changed is emitted, because the menu texts are read from it again. Without
// an updated record the old one stays, but the views are still told to read again.
template <typename Record>
void AppointmentViewModel::KeepFlagChange(const std::optional<Record>& updated, Record& kept)
{
    if (updated) {
        kept = *updated;
    }
    Q_EMIT changed();
    m_services.messenger.Send(UpdateScheduleMessage{});
}

QCoro::Task<void> AppointmentViewModel::SetIsDouble(bool value)
{
    const auto updated = co_await m_services.commands.ChangeAppointmentIsDouble(m_appointment.id, value);
    KeepFlagChange(updated, m_appointment);
}

// Addressed by the id of the rule, and the answer goes into m_rule: the flag of the single
// occurrence is a separate one and is not touched here.
QCoro::Task<void> AppointmentViewModel::SetIsRuleDouble(bool value)
{
    const auto updated = co_await m_services.commands.ChangeAppointmentRuleIsDouble(m_rule.id, value);
    KeepFlagChange(updated, m_rule);
}

QCoro::Task<void> AppointmentViewModel::SetIsBlockingLessons(bool value)
{
    const auto updated =
        co_await m_services.commands.ChangeAppointmentIsBlockingLessons(m_appointment.id, value);
    KeepFlagChange(updated, m_appointment);
}

QCoro::Task<void> AppointmentViewModel::SetIsRuleBlockingLessons(bool value)
{
    const auto updated =
        co_await m_services.commands.ChangeAppointmentRuleIsBlockingLessons(m_rule.id, value);
    KeepFlagChange(updated, m_rule);
}

// Sends the record as it is held here: the scope commands that end in this call do not write a
// changed record into m_appointment themselves.
void AppointmentViewModel::PublishAppointmentChanges()
{
    m_services.messenger.Send(ResetAppointmentMessage{m_appointment, false, false});
    m_services.messenger.Send(UpdateScheduleMessage{});
}

// ---- The three edit scopes ---------------------------------------------------------------------

Command* AppointmentViewModel::ScopedCommand(Operation operation, Scope scope)
{
    // One slot for each pair of operation and scope: with three scopes, the operation with value 1
    // uses slots 3 to 5. A new scope needs a larger ScopeCount, or neighbouring operations would
    // share slots. The reference lets the new command be stored in place.
    Command*& slot = m_scopedCommands[static_cast<int>(operation) * ScopeCount + static_cast<int>(scope)];
    if (slot == nullptr) {
        // Stays empty for the operations other than Time, which means no condition is handed to
        // the command.
        std::function<bool()> can;
        if (operation == Operation::Time) {
            // An all-day occurrence (or series) has no time to change.
            can = [this, scope] {
                // One occurrence can differ from its series, so the single scope asks the
                // appointment and both series scopes ask the rule.
                return !(scope == Scope::This ? m_appointment.isAllDay : m_rule.isAllDay);
            };
        }
        // This object is the parent, so the command lives as long as the view model and outlasts
        // the menus that show it.
        slot = new Command([this, operation, scope] { return Run(operation, scope); }, std::move(can), this);
    }
    return slot;
}

QCoro::Task<void> AppointmentViewModel::Run(Operation operation, Scope scope)
{
    // There is no default, and whatever is not returned from a case ends in Delete below. A new
    // operation therefore needs its own case here before any menu offers it.
    switch (operation) {
    case Operation::Day:
        return ChangeDay(scope);
    case Operation::Time:
        return ChangeTime(scope);
    case Operation::Location:
        return ChangeLocation(scope);
    case Operation::TitleNotes:
        return ChangeTitleNotes(scope);
    case Operation::Delete:
        break;
    }
    return Delete(scope);
}

// A single occurrence is moved to a date, a series to a weekday, so the two use different dialogs.
// Dismissing either one leaves before anything is stored or announced.
QCoro::Task<void> AppointmentViewModel::ChangeDay(Scope scope)
{
    if (scope == Scope::This) {
        const DateResult answer = co_await m_services.dialogs.ShowDateDialog(
            Resources::AppointmentChangeDay(), QString(), Resources::Change(), Resources::Cancel(),
            m_appointment.firstDay.ToQDate());
        // A confirmed dialog can still come without a valid date, and such an answer is treated
        // like a dismissal.
        if (answer.Result != 1 || !answer.Date.isValid()) {
            co_return;
        }
        co_await m_services.commands.ChangeAppointmentDay(m_appointment.id, DateTime::FromQDate(answer.Date));
    } else {
        const DayOfWeekResult answer = co_await m_services.dialogs.ShowDayOfWeekDialog(
            Resources::AppointmentChangeDay(), Resources::RescheduleAll(), Resources::Change(),
            Resources::Cancel(), static_cast<int>(m_rule.firstDay.DayOfWeek()));
        if (answer.Result != 1) {
            co_return;
        }
        if (scope == Scope::Series) {
            co_await m_services.commands.ChangeAppointmentRuleDay(m_rule.id, DayFromDialog(answer.Day));
        } else {
            // The stored day of this occurrence goes along to say where in the series the change
            // begins.
            co_await m_services.commands.ChangeAppointmentsDay(m_rule.id, DayFromDialog(answer.Day),
                                                               m_appointment.firstDay);
        }
    }
    PublishAppointmentChanges();
}

QCoro::Task<void> AppointmentViewModel::ChangeTime(Scope scope)
{
    const bool one = scope == Scope::This;
    const TimeSpan start = one ? m_appointment.startTime : m_rule.startTime;
    const TimeSpan end = one ? m_appointment.endTime : m_rule.endTime;
    const auto toTime = [](const TimeSpan& t) {
        // QTime cannot hold 24:00, so the minutes wrap first: 1440 % 1440 is 0 and the dialog
        // shows 00:00. For 08:05 it is 485 * 60000 = 29100000 milliseconds.
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t.TotalMinutes()) % (24 * 60) * 60000);
    };
    const TimeResult answer = co_await m_services.dialogs.ShowTimeDialog(
        Resources::AppointmentChangeTime(), Resources::Reschedule(), Resources::Cancel(), toTime(start),
        toTime(end));
    if (answer.Result != 1) {
        co_return;
    }
    // Back from milliseconds to whole minutes, 29100000 / 60000 = 485; seconds are dropped by the
    // integer division.
    const TimeSpan newStart = TimeSpan::FromMinutes(answer.Start.msecsSinceStartOfDay() / 60000);
    const TimeSpan newEnd = TimeSpan::FromMinutes(answer.End.msecsSinceStartOfDay() / 60000);
    // Equal times pass: they make an entry without a length, which Time() writes as one time and
    // End() stretches so that it can be seen.
    if (newEnd < newStart) {
        // A lesson cannot end before it begins; nothing is stored.
        co_await m_services.messageBoxes.ShowAsync(Resources::EndBeforeStart(),
                                                   Resources::AppointmentChangeTime());
        co_return;
    }
    if (scope == Scope::This) {
        co_await m_services.commands.ChangeAppointmentTime(m_appointment.id, newStart, newEnd);
    } else if (scope == Scope::Series) {
        co_await m_services.commands.ChangeAppointmentRuleTime(m_rule.id, newStart, newEnd);
    } else {
        co_await m_services.commands.ChangeAppointmentsTime(m_rule.id, newStart, newEnd,
                                                            m_appointment.firstDay);
    }
    PublishAppointmentChanges();
}

QCoro::Task<void> AppointmentViewModel::ChangeLocation(Scope scope)
{
    // Starts with the occurrence's own room and not with Room(), which falls back to the rule. A
    // room that is just inherited leaves the field empty, so confirming unchanged does not write
    // the series' room into this occurrence.
    const QString initial =
        scope == Scope::This ? m_appointment.room.value_or(QString()) : m_rule.room.value_or(QString());
    const InputTextResult answer = co_await m_services.dialogs.ShowInputTextDialog(
        Resources::AppointmentChangeLocation(), Resources::LocationRoomPlaceholder(), Resources::Change(),
        Resources::Cancel(), true, initial);
    if (answer.Result != 1) {
        co_return;
    }
    if (scope == Scope::This) {
        co_await m_services.commands.ChangeAppointmentLocation(m_appointment.id, answer.Text);
    } else if (scope == Scope::Series) {
        co_await m_services.commands.ChangeAppointmentRuleLocation(m_rule.id, answer.Text);
    } else {
        co_await m_services.commands.ChangeAppointmentsLocation(m_rule.id, answer.Text, m_firstDay);
    }
    PublishAppointmentChanges();
}

// Translates the scope into that of the dialog's model and leaves the rest to it: the model gets
// the command service and the messenger, while this method neither reads the answer nor announces
// a change.
QCoro::Task<void> AppointmentViewModel::ChangeTitleNotes(Scope scope)
{
    EditTitleNotesViewModel::Scope kind = EditTitleNotesViewModel::Scope::Appointment;
    if (scope == Scope::Series) {
        kind = EditTitleNotesViewModel::Scope::AppointmentRule;
    } else if (scope == Scope::Following) {
        kind = EditTitleNotesViewModel::Scope::Appointments;
    }
    // Kept in the coroutine's frame, so it exists until the dialog is done.
    EditTitleNotesViewModel dialog(m_services.commands, m_services.messenger, kind, m_appointment, m_rule);
    co_await m_services.dialogs.ShowAsync(dialog);
}

// Asks before deleting. For a series, or a series from here on, the question lists the dates
// concerned, so that the user sees how many occurrences go.
QCoro::Task<void> AppointmentViewModel::Delete(Scope scope)
{
    QString title = Resources::DeleteAppointment();
    QString message = Resources::DeleteAppointmentMessage();
    if (scope != Scope::This) {
        title = GetAppointmentDeletionTitle();
        // Following lists the dates from the shown day on, that day included; for the whole series
        // the empty optional lifts the limit.
        message = GetAppointmentDeletionMessage() + QStringLiteral("\n\n") +
                  OccurrenceList(scope == Scope::Following ? std::optional(m_firstDay) : std::nullopt);
    }
    const int answer = co_await m_services.dialogs.ShowConfirmationDialog(title, message, Resources::Delete(),
                                                                          Resources::Cancel());
    if (answer != 1) {
        co_return;
    }
    if (scope == Scope::This) {
        co_await m_services.commands.DeleteAppointment(m_appointment.id);
    } else if (scope == Scope::Series) {
        co_await m_services.commands.DeleteAppointmentRule(m_rule.id);
    } else {
        co_await m_services.commands.DeleteAppointments(m_rule.id, m_appointment.firstDay);
    }
    PublishAppointmentChanges();
}

// ---- Context menu ------------------------------------------------------------------------------

QList<MenuItemViewModel*> AppointmentViewModel::MenuItems(QObject* owner) const
{
    // Without a creator of its own (a list outside the schedule) the menu still lists every
    // entry; only continuing a series, which the schedule does, cannot run.
    Command* extend = m_menuItemsCreator != nullptr ? m_menuItemsCreator->ExtendSeriesCommand() : nullptr;
    // Building the menu fills the command caches, which needs a non-const object, while the menu
    // itself is read through a const one.
    return const_cast<AppointmentViewModel*>(this)->BuildMenuItems(owner, extend);
}

// Builds the entries in the order shown. An occurrence without a series gets flat entries; one of
// a series gets a submenu per operation with the three scopes. The commands come from the caches
// of this object, apart from extend, which may be null.
QList<MenuItemViewModel*> AppointmentViewModel::BuildMenuItems(QObject* owner, Command* extend)
{
    AppointmentViewModel& avm = *this;
    QList<MenuItemViewModel*> items;
    const auto add = [&](MenuItemViewModel* item) {
        // The top entries belong to owner and go when it goes. The commands they point to are not
        // theirs, so a discarded menu does not take them along.
        item->setParent(owner);
        items.append(item);
        return item;
    };
    const auto entry = [](const QString& header, Command* command) {
        return new MenuItemViewModel(header, command);
    };
    using Operation = AppointmentViewModel::Operation;
    using Scope = AppointmentViewModel::Scope;
    // An operation of a series: a submenu of its three scopes.
    const auto scoped = [&](const QString& header, Operation operation) {
        MenuItemViewModel* item = add(new MenuItemViewModel(header));
        item->AddItem(entry(avm.AppointmentChangeString(), avm.ScopedCommand(operation, Scope::This)));
        item->AddItem(
            entry(avm.AppointmentChangeSeriesString(), avm.ScopedCommand(operation, Scope::Series)));
        item->AddItem(entry(avm.AppointmentChangeSeriesBeginningHereString(),
                            avm.ScopedCommand(operation, Scope::Following)));
    };
    const bool lesson = avm.IsCourseAppointment();
    const bool single = avm.IsSingle();

    add(new MenuItemHeaderViewModel(avm.ContextMenuTitle()));
    if (lesson) {
        add(entry(Resources::Show(), avm.ShowAppointmentCommand()));
        add(new MenuItemSeparatorViewModel());
    }
    add(entry(avm.AcceptCancelHeader(), avm.AcceptCancelCommand()));
    if (lesson) {
        MenuItemViewModel* plan = add(new MenuItemViewModel(Resources::LessonPlaning()));
        plan->AddItem(entry(Resources::EditLessonPlanQuick(), avm.ChangeLessonPlanQuickCommand()));
        plan->AddItem(new MenuItemSeparatorViewModel());
        plan->AddItem(
            entry(Resources::MoveLessonPlanToPreviousLesson(), avm.MoveLessonPlanToPreviousLessonCommand()));
        plan->AddItem(
            entry(Resources::MoveLessonPlanToNextLesson(), avm.MoveLessonPlanToNextLessonCommand()));
    }
    // With one occurrence there is nothing to choose between, so the entries run the change
    // directly and the method returns before the submenus.
    if (single) {
        if (!lesson) {
            add(entry(Resources::AppointmentEdit(), avm.ChangeAppointmentTitleNotesCommand()));
        }
        add(entry(Resources::AppointmentChangeLocation(), avm.ChangeAppointmentLocationCommand()));
        add(entry(Resources::AppointmentChangeDay(), avm.ChangeAppointmentDayCommand()));
        add(entry(Resources::AppointmentChangeTime(), avm.ChangeAppointmentTimeCommand()));
        // Blocking is offered for entries that are no lessons, since it is about cancelling
        // lessons; the double flag further down is offered for lessons instead.
        if (!lesson) {
            add(entry(avm.IsBlockingText(), avm.ToggleIsBlockingLessonsCommand()));
        }
        add(new MenuItemSeparatorViewModel());
        add(entry(Resources::Delete(), avm.DeleteAppointmentCommand()));
        if (lesson) {
            add(entry(avm.IsDoubleText(), avm.ToggleIsDoubleCommand()));
        }
        return items;
    }

    if (!lesson) {
        scoped(Resources::AppointmentEdit(), Operation::TitleNotes);
    }
    scoped(Resources::AppointmentChangeLocation(), Operation::Location);
    scoped(Resources::AppointmentChangeDay(), Operation::Day);
    scoped(Resources::AppointmentChangeTime(), Operation::Time);
    // The command belongs to the creator of the menu and not to this appointment, so the
    // appointment goes along as its parameter.
    add(new MenuItemViewModel(Resources::ExtendAppointmentRule(), extend,
                              QVariant::fromValue<QObject*>(&avm)));
    // Both flags stand side by side, each with its own mark, because the occurrence and its rule
    // store them separately.
    if (lesson) {
        MenuItemViewModel* item = add(new MenuItemViewModel(Resources::IsDoubleLesson()));
        item->AddItem(entry(avm.IsThisDoubleText(), avm.ToggleIsDoubleCommand()));
        item->AddItem(entry(avm.IsThisRuleDoubleText(), avm.ToggleIsDoubleRuleCommand()));
    } else {
        MenuItemViewModel* item = add(new MenuItemViewModel(Resources::IsBlockingLessons()));
        item->AddItem(entry(avm.IsThisBlockingLessonsText(), avm.ToggleIsBlockingLessonsCommand()));
        item->AddItem(entry(avm.IsThisRuleBlockingLessonsText(), avm.ToggleIsBlockingLessonsRuleCommand()));
    }
    scoped(Resources::Delete(), Operation::Delete);
    return items;
}

QVariantList AppointmentViewModel::MenuItemObjects() const
{
    // The builder runs when there are no valid entries, which is the case after a changed signal;
    // otherwise the earlier objects are handed out again.
    const QList<QObject*>& entries = m_menuEntries.Entries([this](QObject* owner) {
        QList<QObject*> objects;
        // One column for QML: an entry with sub-entries becomes a greyed title over its indented entries.
        for (MenuItemViewModel* item : MenuItems(owner)) {
            // An entry without sub-entries goes into the column as it is. One with three scopes
            // becomes four rows: its title and three indented entries.
            if (!item->HasItems()) {
                objects.append(item);
                continue;
            }
            objects.append(new MenuItemHeaderViewModel(item->Header(), owner));
            for (MenuItemViewModel* sub : item->Items()) {
                if (sub->IsSeparator()) {
                    objects.append(new MenuItemSeparatorViewModel(owner));
                    continue;
                }
                // Takes over command and parameter of the sub-entry, so choosing the flat row does
                // the same as choosing it in the submenu.
                auto* entry =
                    new MenuItemViewModel(QString(), sub->GetCommand(), sub->CommandParameter(), owner);
                // The indent is no part of the text: a scope's label is shortened as the entry's own
                // header is, never cut further because it is indented.
                entry->SetHeaderFunc([text = QStringLiteral("    ") + sub->Header()] { return text; });
                objects.append(entry);
            }
        }
        return objects;
    });
    return ObjectList(entries);
}

} // namespace vellora
