/*
 * Gives a lesson tab its seating plan: the seats, the zoom, the switch that shows the plan, and
 * the commands to edit it and to add a student. What differs between tabs comes in with the
 * layout, such as tile size, zoom bounds and the settings members that read and store the factor.
 * Visibility and zoom are read from the settings on each call, so the signals only make bindings
 * read again. Messages bring in changes made elsewhere.
 */
#include "viewmodels/common/seatingplantabviewmodel.h"

#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/seatgridmodel.h"

#include "contracts/ilogger.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"

#include <QVariant>

#include <optional>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

const QString EditSeatingPlanPage = u"Views.EditSeatingPlanView"_s;

std::optional<Appointment> AppointmentOf(const QVariant& item)
{
    // Checked first, because value() would answer a default Appointment for a variant that cannot
    // be converted, which could not be told from a real one.
    if (item.metaType() == QMetaType::fromType<Appointment>()) {
        return item.value<Appointment>();
    }
    return std::nullopt;
}

} // namespace

// m_seats reads from services and layout before they are moved from, while m_zoom takes its bounds
// from m_layout; the order of initialisation has to keep to that.
SeatingPlanTabViewModel::SeatingPlanTabViewModel(SeatingPlanTabServices services, SeatingPlanTabLayout layout,
                                                 QObject* parent)
    : FacetteItemViewModel(parent)
    , m_seats(layout.tileWidth, layout.tileHeight, services.logger, layout.missingRow, this)
    , m_tab(std::move(services))
    , m_layout(std::move(layout))
    , m_zoom([this] { return (m_tab.settings.*m_layout.zoom)(); },
             [this](float zoom) { (m_tab.settings.*m_layout.storeZoom)(zoom); },
             [this] {
                 // The grid takes the stored factor before the signal, so whoever reacts to it
                 // finds both in step.
                 m_seats.Grid()->SetZoom(SeatingPlanScaleFactor());
                 Q_EMIT seatingPlanScaleFactorChanged();
             },
             m_layout.minimumZoom, m_layout.maximumZoom, this)
{
    // m_zoom applies a factor only after a step, so the stored one is put on the grid here.
    m_seats.Grid()->SetZoom(SeatingPlanScaleFactor());
    // The tab's own destructor unregisters it, before its rows go.
    Messenger& messenger = m_tab.messenger;
    messenger.Register<ToggleShowSeatingPlanMessage>(
        this, [this](const ToggleShowSeatingPlanMessage&) { UpdateSeatingPlanState(); });
    messenger.Register<SeatingPlanUpdatedMessage>(this, [this](const SeatingPlanUpdatedMessage&) {
        if (IsLoaded()) {
            UpdateSeatingPlan();
        }
    });
}

void SeatingPlanTabViewModel::Detach(QCoro::Task<void> task, ILogger* logger, QString what)
{
    // An exception of the task ends here, in the log, or is dropped when there is no logger. The
    // handler keeps only the bare pointer, so the logger must outlive the task.
    std::move(task).then([] {},
                         [logger, what](const std::exception& error) {
                             if (logger != nullptr) {
                                 logger->Error(error, u"{Work} failed"_s, what);
                             }
                         });
}

bool SeatingPlanTabViewModel::TakeLesson(const QVariant& item)
{
    const std::optional<vellora::Appointment> lesson = AppointmentOf(item);
    // Lessons are compared by id alone: another copy of the current one answers false and leaves
    // m_appointment as it is.
    if (!lesson || lesson->id == m_appointment.id) {
        return false;
    }
    m_appointment = *lesson;
    return true;
}

bool SeatingPlanTabViewModel::ShowSeatingPlan() const
{
    return m_tab.settings.ShowSeatingPlan();
}

void SeatingPlanTabViewModel::SetShowSeatingPlan(bool show)
{
    // This tab is updated directly before the message goes out, and once more by its own
    // registration for that message.
    SwitchSeatingPlan(m_tab.settings, m_tab.messenger, show, [this] { UpdateSeatingPlanState(); });
}

QString SeatingPlanTabViewModel::SeatingPlanOptionText() const
{
    return ShowSeatingPlan() ? Resources::DisableSeatingPlan() : Resources::EnableSeatingPlan();
}

double SeatingPlanTabViewModel::SeatingPlanScaleFactor() const
{
    return static_cast<double>((m_tab.settings.*m_layout.zoom)());
}

bool SeatingPlanTabViewModel::ShowNoSeatingPlanHint() const
{
    return ShowSeatingPlan() && m_seats.HasNoSeats();
}

QString SeatingPlanTabViewModel::EditSeatingPlanText() const
{
    return m_seats.HasSeats() ? Resources::EditSeatingPlan() : Resources::AddSeatingPlan();
}

void SeatingPlanTabViewModel::UpdateSeatingPlanState()
{
    Q_EMIT showSeatingPlanChanged();
    // The hint depends on the plan being shown, so it has to be announced along with it.
    Q_EMIT showNoSeatingPlanHintChanged();
}

Command* SeatingPlanTabViewModel::EditSeatingPlanCommand()
{
    return LazyCommand(
        m_editSeatingPlan, this,
        [this] {
            // The command returns without waiting for the navigation; the text names the work in
            // the log if it fails. The editor gets the id of the course, not of the lesson.
            Detach(m_tab.navigation.InternalNavigate(EditSeatingPlanPage, QVariant(Course.id)), m_tab.logger,
                   u"Opening the seating plan editor"_s);
        }, // Offered once the program has the editor.
        [this] { return m_tab.navigation.HasPage(EditSeatingPlanPage); });
}

Command* SeatingPlanTabViewModel::AddStudentCommand()
{
    return LazyCommand(
        m_addStudent, this,
        [this](QVariant) -> QCoro::Task<void> {
            // The same test decides whether the command can run; without the callback, running it
            // does nothing.
            if (m_tab.addStudent) {
                co_await m_tab.addStudent(Course);
            }
        },
        [this] { return bool(m_tab.addStudent); });
}

} // namespace vellora
