/*
 * Opens one lesson of a course as a page of tabs and keeps tabs, title and banner data in step as
 * the selection moves. Init passes the parameter to Open, which parses it, reads course and
 * lesson, creates the tabs, loads the course's lessons and then selects the requested one; an
 * error on that path is logged, shown and thrown on as InvalidOperationError. Each later selection
 * arrives in UpdateSelectedItem, which replaces m_currentAppointment and drops m_rule and
 * m_appointment, both derived from it and rebuilt on demand. Messages move the selection or
 * replace the shown record.
 */
#include "viewmodels/lesson/courseappointmentviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentpreparationsviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/datetimeextensions.h"
#include "common/error.h"
#include "common/runonworker.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString PageKey = u"Views.CourseDetailView"_s;
const QString GradingSuffix = u"Views.StudentInCourseGradesView"_s;
const QString Separator = u"___"_s;

// Parsing goes through 64 bits so that a number too large for int is still read and then refused
// by the range test: 3000000000 parses but throws. Surrounding blanks are accepted; zero and
// negative numbers pass here and are left to the store lookup in Open.
int IdOf(const QString& part, const QString& text)
{
    bool ok = false;
    const qlonglong id = part.trimmed().toLongLong(&ok);
    if (!ok || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
        throw FormatError(u"The lesson page cannot open \"%1\": \"%2\" is no id."_s.arg(text, part));
    }
    return static_cast<int>(id);
}

// Both numbers are padded to two digits, so 8 hours 5 minutes reads "08:05".
QString TimeText(const TimeSpan& time)
{
    return u"%1:%2"_s.arg(time.Hours(), 2, 10, QChar(u'0')).arg(time.Minutes(), 2, 10, QChar(u'0'));
}

} // namespace

// The base is built before m_services, so it takes the dispatcher while services is still intact.
// The body has to use m_services, as services has been moved from by then.
CourseAppointmentViewModel::CourseAppointmentViewModel(LessonPageServices services, QObject* parent)
    : FacetteListViewModel(services.dispatcher, parent)
    , m_services(std::move(services))
{
    Messenger& messenger = m_services.messenger;
    messenger.Register<ResetAppointmentMessage>(this, [this](const ResetAppointmentMessage& message) {
        ResetAppointmentMessageReceived(message.Appointment);
    });
    // The bar's arrows move this page only while it is the one in front.
    messenger.Register<NextItemMessage>(this, [this](const NextItemMessage&) {
        if (m_services.navigation.CurrentViewModel() == this && NextItemCommand()->canExecute()) {
            NextItemCommand()->execute();
        }
    });
    messenger.Register<PreviousItemMessage>(this, [this](const PreviousItemMessage&) {
        if (m_services.navigation.CurrentViewModel() == this && PreviousItemCommand()->canExecute()) {
            PreviousItemCommand()->execute();
        }
    });
}

CourseAppointmentViewModel::~CourseAppointmentViewModel()
{
    // The handlers registered in the constructor capture this, so none may remain once the object
    // is gone.
    m_services.messenger.UnregisterAll(this);
}

// Splits the text and checks it from left to right. "Views.CourseDetailView___12___345" gives
// course 12 and lesson 345; a fourth part equal to GradingSuffix also sets ShowGrading. Another
// fourth part, or a fifth, is ignored rather than refused.
CourseAppointmentViewModel::Parameter CourseAppointmentViewModel::ParseParameter(const QString& text)
{
    const QStringList parts = text.split(Separator);
    // Has to come first: the calls of at(0) to at(2) below rely on three parts being there.
    if (parts.size() < 3) {
        throw FormatError(u"The lesson page cannot open \"%1\": it names no course and lesson."_s.arg(text));
    }
    if (parts.at(0) != PageKey) {
        throw FormatError(u"The lesson page cannot open \"%1\": it is no lesson's parameter."_s.arg(text));
    }
    Parameter parameter;
    parameter.CourseId = IdOf(parts.at(1), text);
    parameter.LessonId = IdOf(parts.at(2), text);
    parameter.ShowGrading = parts.size() > 3 && parts.at(3) == GradingSuffix;
    return parameter;
}

QCoro::Task<void> CourseAppointmentViewModel::Init(QVariant parameter)
{
    const QString text = parameter.toString();
    // Taken before the first suspension, because the page may be destroyed while Open runs. What
    // follows Open uses these locals and no member.
    IMessageBoxService& boxes = m_services.messageBoxes;
    ILogger* logger = m_services.logger;
    QString reason;
    try {
        co_await Open(text);
        co_return;
    } catch (const std::exception& error) {
        if (logger != nullptr) {
            logger->Error(error, u"The lesson {Parameter} cannot be opened."_s, text);
        }
        // The text is copied out because the exception ends with this block, while the message box
        // and the final throw still need it.
        reason = QString::fromUtf8(error.what());
    }
    // The page stays closed; the teacher learns why without the caller having to wait for it.
    boxes.ShowAsync(Resources::Format(Resources::LessonOpenFailed(), reason), Resources::Lesson())
        .then([] {}, [](const std::exception&) {});
    throw InvalidOperationError(reason);
}

QCoro::Task<void> CourseAppointmentViewModel::Open(QString text)
{
    const Parameter parameter = ParseParameter(text);
    if (parameter.ShowGrading) {
        SetInitialFacetteIndex(GradingTab);
    }
    const std::optional<vellora::Course> course = m_services.data.courses->GetCourse(parameter.CourseId);
    if (!course) {
        throw ArgumentError(u"There is no course %1."_s.arg(parameter.CourseId));
    }
    const std::optional<vellora::Appointment> lesson =
        m_services.data.appointments->GetAppointment(parameter.LessonId);
    // A lesson of another course counts as missing: course 3 paired with a lesson whose courseFK
    // is 5 is refused.
    if (!lesson || lesson->courseFK != course->id) {
        throw ArgumentError(u"There is no lesson %1 of course %2."_s.arg(parameter.LessonId).arg(course->id));
    }
    // Must be set before LoadItems, since GetItems reads the lessons of m_course.
    m_course = *course;
    m_currentAppointment = *lesson;

    // This factory is called without a test, unlike the three below, so it has to be set; an empty
    // std::function would throw. Like the others, the tab gets its course and lesson before it is
    // added and loaded.
    m_attendances = m_services.createAttendances().release();
    m_attendances->Course = m_course;
    m_attendances->SetAppointment(*lesson);
    AddFacette(m_attendances);
    if (m_services.createGrading) {
        m_grading = m_services.createGrading().release();
        m_grading->Course = m_course;
        m_grading->SetAppointment(*lesson);
        AddFacette(m_grading);
    }
    if (m_services.createPlanning) {
        m_planning = m_services.createPlanning().release();
        m_planning->Init(m_course, *lesson);
        AddFacette(m_planning);
    }
    if (m_services.createPreparations) {
        m_preparations = m_services.createPreparations().release();
        m_preparations->Course = m_course;
        m_preparations->SetAppointment(*lesson);
        AddFacette(m_preparations);
    }
    Q_EMIT facettesChanged();

    // The page can be deleted while a co_await is pending, so self is tested after each one before
    // a member is touched.
    QPointer<CourseAppointmentViewModel> self(this);
    co_await LoadItems(false);
    if (!self) {
        co_return;
    }
    const QVariantList& items = Items();
    if (items.isEmpty()) {
        co_return;
    }
    const auto shown = std::find_if(items.begin(), items.end(), [&](const QVariant& item) {
        return item.value<vellora::Appointment>().id == lesson->id;
    });
    if (shown == items.end()) {
        // A holiday or another lesson-cancelling appointment covers it.
        throw ArgumentError(
            u"The lesson %1 is not among the lessons of course %2 that take place."_s.arg(lesson->id)
                .arg(course->id));
    }
    // The tabs load one after another, and the lesson is selected only when the last has finished.
    // Returning as soon as self is gone also keeps the loop from stepping through a deleted page's
    // list.
    for (FacetteItemViewModel* facette : Facettes()) {
        co_await facette->LoadAsync();
        if (!self) {
            co_return;
        }
    }
    SetSelectedItem(*shown);
    Q_EMIT titleChanged();
}

QCoro::Task<void> CourseAppointmentViewModel::Reinit()
{
    // The store is asked by id, as m_currentAppointment is only a copy and would not show a
    // deletion. Nothing follows GoBack, since the page may no longer exist then.
    if (m_currentAppointment && !m_services.data.appointments->GetAppointment(m_currentAppointment->id)) {
        co_await m_services.navigation.GoBack();
        co_return;
    }
    m_services.messenger.Send(ReinitLessonViewMessage{});
}

QCoro::Task<QVariantList> CourseAppointmentViewModel::GetItems()
{
    // The worker captures copies of the reads and the course instead of this, and no member is
    // used after the co_await, so the page may go away while the lessons are read.
    const auto data = m_services.data;
    const vellora::Course course = m_course;
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<QList<vellora::Appointment>> reading =
        RunOnWorker([data, course]() { return data.appointments->GetAppointments(course, true); });
    QList<vellora::Appointment> lessons = co_await std::move(reading);
    // Stable: lessons that start together keep the store's order.
    std::stable_sort(lessons.begin(), lessons.end(),
                     [](const vellora::Appointment& a, const vellora::Appointment& b) {
                         return a.FirstDayWithTime() < b.FirstDayWithTime();
                     });
    QVariantList items;
    items.reserve(lessons.size());
    // Each lesson is stored as a QVariant of Appointment, the exact type StoredItem and
    // UpdateSelectedItem test for.
    for (const vellora::Appointment& lesson : std::as_const(lessons)) {
        items.append(QVariant::fromValue(lesson));
    }
    co_return items;
}

QVariant CourseAppointmentViewModel::StoredItem(const QVariant& item) const
{
    if (item.metaType() != QMetaType::fromType<vellora::Appointment>()) {
        return item;
    }
    const std::optional<vellora::Appointment> stored =
        m_services.data.appointments->GetAppointment(item.value<vellora::Appointment>().id);
    // A lesson deleted meanwhile is shown as it was read; Reinit closes the page for it.
    return stored ? QVariant::fromValue(*stored) : item;
}

void CourseAppointmentViewModel::UpdateSelectedItem(const QVariant& item)
{
    CallBeforeSelectedItemChange();
    // An invalid item ends here: m_currentAppointment keeps the previous lesson, and no change is
    // announced.
    if (!item.isValid()) {
        return;
    }
    if (item.metaType() == QMetaType::fromType<vellora::Appointment>()) {
        m_currentAppointment = item.value<vellora::Appointment>();
    } else {
        m_currentAppointment.reset();
    }
    // Dropped before titleChanged: a listener that reads Subtitle reaches Room, which would
    // otherwise answer with the previous lesson's rule.
    m_rule.reset();
    Q_EMIT titleChanged();
    ResetAppointment();
    CallSelectedItemChanged();
}

// Only discards the view model. Appointment() builds the next one when asked, so the signal comes
// after m_appointment is empty; a listener reading it then gets a new object.
void CourseAppointmentViewModel::ResetAppointment()
{
    if (m_appointment) {
        // The banner may still read it until it has seen the change.
        m_appointment.release()->deleteLater();
    }
    Q_EMIT appointmentChanged();
}

void CourseAppointmentViewModel::ResetAppointmentMessageReceived(const vellora::Appointment& appointment)
{
    // Messages about other lessons are ignored; the id alone decides, as the rest of the record
    // may have changed.
    if (!m_currentAppointment || appointment.id != m_currentAppointment->id) {
        return;
    }
    // The changed record is what the page shows from now on (its topic, room, cancellation).
    m_currentAppointment = appointment;
    m_rule.reset();
    ResetAppointment();
    Q_EMIT titleChanged();
}

AppointmentViewModel* CourseAppointmentViewModel::Appointment()
{
    // Built on first use and kept until ResetAppointment. Without a current lesson or a factory
    // the result is null.
    if (!m_appointment && m_currentAppointment && m_services.createAppointment) {
        m_appointment = m_services.createAppointment();
        m_appointment->Init(m_course, *m_currentAppointment, std::nullopt, false);
    }
    return m_appointment.get();
}

QString CourseAppointmentViewModel::Title() const
{
    return m_course.title.value_or(QString());
}

QString CourseAppointmentViewModel::Color() const
{
    return m_course.courseColor.value_or(QString());
}

QString CourseAppointmentViewModel::Time() const
{
    if (!m_currentAppointment || m_currentAppointment->isAllDay) {
        return QString();
    }
    QString text = TimeText(m_currentAppointment->startTime);
    if (m_currentAppointment->endTime != m_currentAppointment->startTime) {
        text += u" - "_s + TimeText(m_currentAppointment->endTime);
    }
    return text;
}

QString CourseAppointmentViewModel::Room() const
{
    if (!m_currentAppointment) {
        return QString();
    }
    const QString own = m_currentAppointment->room.value_or(QString());
    if (!own.isEmpty()) {
        return own;
    }
    // The outer optional tells whether the rule was looked up, the inner one whether there is a
    // rule. A lesson without a rule therefore costs one store read: afterwards m_rule holds an
    // empty inner value and is not read again.
    if (!m_rule) {
        m_rule = m_services.data.appointments->GetAppointmentRule(*m_currentAppointment);
    }
    return *m_rule ? (*m_rule)->room.value_or(QString()) : QString();
}

QString CourseAppointmentViewModel::Subtitle() const
{
    if (!m_currentAppointment) {
        return QString();
    }
    const vellora::Appointment& lesson = *m_currentAppointment;
    QString text = DateTimeExtensions::ToWeekdayDayString(lesson.firstDay, true);
    const QString time = Time();
    const QString room = Room();
    // The test looks at the lesson's own room, not the rule's. With R101 only in the rule, a timed
    // lesson reads "(08:00 - 09:30, R101)", while an all-day lesson gets no brackets. Whenever the
    // test passes, at least one part is present, so the brackets are never empty.
    if (!time.isEmpty() || !lesson.room.value_or(QString()).isEmpty()) {
        // Parts joined by ", " only where both are there: an all-day lesson reads "(R101)".
        QStringList parts;
        if (!time.isEmpty()) {
            parts << time;
        }
        if (!room.isEmpty()) {
            parts << room;
        }
        text += u" ("_s + parts.join(u", "_s) + u")"_s;
    }
    const QString topic = lesson.descriptionShort.value_or(QString());
    if (!topic.isEmpty()) {
        text += u" "_s + topic;
    }
    return text;
}

void CourseAppointmentViewModel::NavigateUp()
{
    m_services.navigation.NavigateToCourse(m_course.id);
}

} // namespace vellora
