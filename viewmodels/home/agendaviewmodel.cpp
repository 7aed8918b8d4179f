/*
 * Keeps the agenda current and offers the commands for adding to it. Each load request takes a
 * number, and a single running loop serves them in rounds: snapshot the store's lists, build the
 * plan on a worker, merge it into the list model. Requests that arrive during a round wait for a
 * later one instead of starting a second build. Code after a wait first checks that the view model
 * still exists.
 */
#include "viewmodels/home/agendaviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/commands.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/home/agendaitemviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/awaitsignal.h"
#include "common/runonworker.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"

#include <qcoro/qcorofuture.h>

namespace vellora {

AgendaViewModel::AgendaViewModel(AgendaServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_items(new AgendaListModel(this))
{
    // The command can run only while a dialog factory is set; the factory is copied, so the
    // original stays usable for the next call.
    m_addAppointment = new Command(
        [this]() -> QCoro::Task<void> {
            // Named first: a temporary inside a co_await expression is not safe with every compiler.
            Commands::DatedDialogFactory factory = m_services.addAppointment;
            const DateTime now = Now();
            // In week mode off the schedule page the dialog starts today.
            co_await Commands::AddAppointmentCommand(m_services.appointments.navigation, std::move(factory),
                                                     m_services.appointments.dialogs, 2, now);
        },
        [this] { return bool(m_services.addAppointment); }, this);
    m_addLesson = new Command(
        [this]() -> QCoro::Task<void> {
            Commands::DatedDialogFactory factory = m_services.addLesson;
            const DateTime today = Now().Date();
            co_await Commands::AddLessonCommand(std::move(factory), m_services.appointments.dialogs, today);
        },
        [this] { return bool(m_services.addLesson); }, this);
    m_showSchedule = new Command(
        [this]() -> QCoro::Task<void> {
            const QString page = QStringLiteral("Views.ScheduleView");
            co_await m_services.appointments.navigation.InternalNavigate(page);
        },
        {}, this);
    m_services.appointments.messenger.Register<UpdateScheduleMessage>(
        this, [this](const UpdateScheduleMessage&) { load(); });
    // The list's count can change during a merge, so its signal is passed on for bindings to the
    // has-items state.
    connect(m_items, &AgendaListModel::countChanged, this, &AgendaViewModel::hasItemsChanged);
}

AgendaViewModel::~AgendaViewModel()
{
    // The handler captures a raw this, so it must be gone before the object is.
    m_services.appointments.messenger.UnregisterAll(this);
}

DateTime AgendaViewModel::Now() const
{
    return DateTime::Now();
}

const QList<MenuItemViewModel*>& AgendaViewModel::AddMenuItems()
{
    // Built on first use and then reused, so the items' texts stay those of the first call.
    if (!m_addMenuBuilt) {
        m_addMenuBuilt = true;
        m_addMenu.append(new MenuItemViewModel(Resources::Appointment(), m_addAppointment, {}, this));
        m_addMenu.append(new MenuItemViewModel(Resources::Lesson(), m_addLesson, {}, this));
        m_addMenu.append(new MenuItemSeparatorViewModel(this));
        // The same word in every language.
        auto* adhoc = new MenuItemViewModel(QStringLiteral("Adhoc"), nullptr, {}, this);
        adhoc->AddItem(
            new MenuItemViewModel(Resources::EnterAttendance(), m_services.addAttendance, {}, adhoc));
        adhoc->AddItem(new MenuItemViewModel(Resources::GradeNow(), m_services.addGrade, {}, adhoc));
        m_addMenu.append(adhoc);
    }
    return m_addMenu;
}

QVariantList AgendaViewModel::AddMenuItemObjects()
{
    return ObjectList(AddMenuItems());
}

void AgendaViewModel::load()
{
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would die with the temporary lambda at the first suspension.
    [](QPointer<AgendaViewModel> self) -> QCoro::Task<void> {
        try {
            co_await self->LoadAgenda();
        } catch (const std::exception&) {
            // The list keeps what it showed; the next change loads it again.
        }
    }(this);
}

QCoro::Task<void> AgendaViewModel::LoadAgenda()
{
    // While round 1 runs, two more calls take numbers 2 and 3. The next round serves up to 3, so
    // one build answers both.
    const quint64 mine = ++m_requested;
    if (!m_running) {
        co_await LoadRounds();
        co_return;
    }
    // The running load takes this request into its next round.
    const QPointer<AgendaViewModel> self(this);
    // The signal also goes out for earlier rounds, so the number is checked again after each
    // wake-up. The pointer is tested first, as the members are gone once the view model is.
    while (self && m_served < mine) {
        co_await AwaitSignal(this, &AgendaViewModel::loaded);
    }
}

QCoro::Task<void> AgendaViewModel::LoadRounds()
{
    m_running = true;
    const QPointer<AgendaViewModel> self(this);
    try {
        while (m_served < m_requested) {
            // Fixed before the build is awaited: a request arriving meanwhile raises m_requested
            // above it and brings another round with fresh data.
            const quint64 round = m_requested;
            // One snapshot of every list the agenda reads, taken on this thread.
            const AgendaSource source = AgendaSource::Take(m_services.appointments.data);
            const DateTime today = Now().Date();
            // Unchanged lists on the same day would give the same plan, so the build is skipped.
            // The day counts as well, because the plan's window moves at midnight even when the
            // store does not change.
            if (!m_lastSource || !m_lastSource->SameLists(source) || !(m_lastToday == today)) {
                QCoro::Task<QList<AgendaPlanDay>> building =
                    RunOnWorker([source, today] { return AgendaPlan::Build(source, today); });
                const QList<AgendaPlanDay> plan = co_await std::move(building);
                // The view model may have been destroyed during the build, so no member may be
                // touched before this check.
                if (!self) {
                    co_return;
                }
                const bool hadItems = HasItems();
                m_items->Apply(
                    plan, [this](const AgendaEntry& entry, const DateTime&) { return MakeEntry(entry); });
                // Remembered only after the merge, so a build that throws leaves the old snapshot
                // and the next load does not skip its work.
                m_lastSource = source;
                m_lastToday = today;
                const bool wasLoaded = m_loaded;
                m_loaded = true;
                // The first load is announced even if the list stayed empty, so listeners can tell
                // an empty agenda from one not loaded yet.
                if (!wasLoaded || hadItems != HasItems()) {
                    Q_EMIT hasItemsChanged();
                }
            }
            m_served = round;
            Q_EMIT loaded();
        }
    } catch (...) {
        if (self) {
            // Waiting callers give up with this round; the next change loads again.
            m_served = m_requested;
            // Cleared before the signal, so a listener that loads again starts new rounds instead
            // of waiting for a loop that has ended.
            m_running = false;
            Q_EMIT loaded();
        }
        // The error reaches only the caller that ran the rounds; those waiting in LoadAgenda
        // return normally.
        throw;
    }
    if (self) {
        m_running = false;
    }
}

// The occurrence's view model starts without a parent; the line adopts it, and the list then
// adopts the line. The line also keeps the entry, against which the next merge compares.
AgendaItemAppointmentViewModel* AgendaViewModel::MakeEntry(const AgendaEntry& entry)
{
    auto* appointment = new AppointmentViewModel(m_services.appointments);
    appointment->Init(entry.course, entry.appointment, entry.rule, false);
    appointment->SetMenuItemsCreator(m_services.menuItemsCreator);
    // The agenda shows a grades button instead of the grade's title.
    if (appointment->HasGrades()) {
        appointment->SetGradeText(QString());
    }
    return new AgendaItemAppointmentViewModel(appointment, entry);
}

} // namespace vellora
