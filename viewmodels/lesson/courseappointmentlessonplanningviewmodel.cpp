/*
 * Takes the topic and description typed for a lesson to the store and restarts the OneNote preview
 * when the lesson changes. saveTopic and saveDescription lead through UpdateTopic and
 * UpdateDescription, which change m_appointment and signal at once, to SaveChanges, which sends
 * both texts in one command. Saving and previewing are coroutines that may end after the page has
 * moved on or the view model is gone, so they work on copies and a QPointer. Without OneNote
 * services only the two texts are handled.
 */
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"

#include "viewmodels/common/messenger.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/error.h"
#include "contracts/icommandservice.h"
#include "contracts/idispatcherservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

// Work nobody awaits: it reports its own failures.
void CourseAppointmentLessonPlanningViewModel::Detach(QCoro::Task<void> task)
{
    // The empty error handler drops the exception, so a task passed in must have shown its failure
    // itself.
    std::move(task).then([] {}, [](const std::exception&) {});
}

CourseAppointmentLessonPlanningViewModel::CourseAppointmentLessonPlanningViewModel(
    LessonPlanningServices services, QObject* parent)
    : FacetteItemViewModel(parent)
    , m_services(std::move(services))
{
    ListenForOneNoteSignIn();
}

CourseAppointmentLessonPlanningViewModel::~CourseAppointmentLessonPlanningViewModel()
{
    // The messenger is held by reference and is not destroyed with this object, so its
    // registrations are taken back here.
    m_services.messenger.UnregisterAll(this);
}

void CourseAppointmentLessonPlanningViewModel::Init(const vellora::Course& course,
                                                    const vellora::Appointment& appointment)
{
    m_course = course;
    m_appointment = appointment;
    Q_EMIT topicChanged();
    Q_EMIT descriptionChanged();
    if (!m_services.oneNote) {
        return;
    }
    // A non-empty refresh token counts as signed in; the service is not asked at this point.
    SetIsSignedIn(!m_services.oneNote->settings.OneNoteRefreshToken().isEmpty());
    if (m_isSignedIn) {
        Detach(Preview(false, false));
    }
}

QString CourseAppointmentLessonPlanningViewModel::Title() const
{
    return Resources::LessonPlaning();
}

void CourseAppointmentLessonPlanningViewModel::UpdateSelectedItem(const QVariant& item)
{
    if (item.metaType() != QMetaType::fromType<vellora::Appointment>()) {
        return;
    }
    const vellora::Appointment lesson = item.value<vellora::Appointment>();
    // Compared before m_appointment is overwritten, otherwise the ids would be equal each time.
    // Going from lesson 4 to 7 runs UpdateUI; 7 to 7 swaps the record without a signal.
    const bool other = lesson.id != m_appointment.id;
    m_appointment = lesson;
    if (other) {
        UpdateUI();
    }
}

void CourseAppointmentLessonPlanningViewModel::UpdateUI()
{
    // A lesson the store does not return keeps the record already held.
    if (const std::optional<vellora::Appointment> stored =
            m_services.data.appointments->GetAppointment(m_appointment.id)) {
        m_appointment = *stored;
    }
    Q_EMIT topicChanged();
    Q_EMIT descriptionChanged();
    if (!m_services.oneNote) {
        return;
    }
    // Nothing of the lesson before shows for this one: neither its page, its drawings nor its files.
    m_oneNoteFiles.clear();
    m_hasInk = false;
    m_html.clear();
    m_htmlPath.clear();
    m_inkmlHtml.clear();
    m_inkmlUrl.clear();
    m_oneNoteMessage.clear();
    SetDisplayTitle(QString());
    Q_EMIT previewChanged();
    Q_EMIT oneNoteStateChanged();
    RaiseOneNoteCommands();
    // The callback may run after this object is destroyed; the QPointer is then null and no
    // preview starts.
    const QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    m_services.oneNote->dispatcher.BeginInvoke([self] {
        if (self) {
            Detach(self->Preview(false, false));
        }
    });
}

void CourseAppointmentLessonPlanningViewModel::saveTopic(const QString& text)
{
    if (text != Topic()) {
        Detach(UpdateTopic(text));
    }
}

void CourseAppointmentLessonPlanningViewModel::saveDescription(const QString& text)
{
    if (text != Description()) {
        Detach(UpdateDescription(text));
    }
}

void CourseAppointmentLessonPlanningViewModel::saveLessonPlanChanges(const QString& topic,
                                                                     const QString& description)
{
    // Before loading, an empty box would differ from a stored topic such as "Fractions" and erase
    // it.
    if (!IsLoaded()) {
        return;
    }
    // If both texts differ, two commands go out: the first with the new topic and the old
    // description, the second with both new, as UpdateTopic sets its field before it waits.
    saveTopic(topic);
    saveDescription(description);
}

QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::UpdateTopic(QString text)
{
    m_appointment.descriptionShort = text;
    Q_EMIT topicChanged();
    co_await SaveChanges(m_appointment, true);
}

QCoro::Task<void> CourseAppointmentLessonPlanningViewModel::UpdateDescription(QString text)
{
    m_appointment.descriptionLong = text;
    Q_EMIT descriptionChanged();
    co_await SaveChanges(m_appointment, false);
}

QCoro::Task<bool> CourseAppointmentLessonPlanningViewModel::SaveChanges(vellora::Appointment lesson,
                                                                        bool topicChanged)
{
    // The lesson is the one the text was typed for: the page may have moved on meanwhile.
    QPointer<CourseAppointmentLessonPlanningViewModel> self(this);
    // Taken out before the first co_await, because m_services goes with the view model while this
    // coroutine may run on.
    Messenger& messenger = m_services.messenger;
    IMessageBoxService& boxes = m_services.messageBoxes;
    const auto data = m_services.data;
    ILogger* logger = m_services.logger;
    // Carries the reason out of the handlers: co_await is not allowed inside a catch block, so the
    // box is shown after it.
    QString failure;
    try {
        const std::optional<vellora::Appointment> stored = co_await m_services.commands.UpdateLessonPlan(
            lesson.id, lesson.descriptionShort, lesson.descriptionLong);
        if (topicChanged) {
            // If the command returns no record, the lesson as sent is announced instead.
            messenger.Send(ResetAppointmentMessage{stored.value_or(lesson), false, false});
        }
        co_return true;
    } catch (const Error& error) {
        failure = error.Message();
        if (logger != nullptr) {
            logger->Error(error, u"The lesson plan of lesson {AppointmentId} cannot be saved."_s, lesson.id);
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        if (logger != nullptr) {
            logger->Error(error, u"The lesson plan of lesson {AppointmentId} cannot be saved."_s, lesson.id);
        }
    }
    // self is tested first, so a destroyed object is not read. The id test keeps a failed save of
    // lesson 4 from putting its texts into lesson 7.
    if (self && m_appointment.id == lesson.id) {
        if (const std::optional<vellora::Appointment> before = data.appointments->GetAppointment(lesson.id)) {
            m_appointment.descriptionShort = before->descriptionShort;
            m_appointment.descriptionLong = before->descriptionLong;
        }
    }
    co_await boxes.ShowAsync(Resources::Format(Resources::LessonPlanSaveFailed(), failure),
                             Resources::LessonPlaning());
    co_return false;
}

} // namespace vellora
