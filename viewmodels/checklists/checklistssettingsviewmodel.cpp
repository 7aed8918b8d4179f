#include "viewmodels/checklists/checklistssettingsviewmodel.h"

#include "viewmodels/checklists/addchecklistviewmodels.h"
#include "viewmodels/checklists/checklistmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/awaitsignal.h"
#include "common/datetimeextensions.h"
#include "common/naturalsortcomparer.h"
#include "common/runonworker.h"
#include "common/stepbudget.h"
#include "contracts/idispatcherservice.h"
#include "contracts/ilogger.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/syncstate.h"
#include "localization/resources.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

// One card as read on the worker: what its list and entries are made from.
struct ChecklistCardData
{
    enum Kind
    {
        Attendance,
        StudentChecklist,
        Todo,
    };
    Kind kind = Attendance;
    std::optional<Course> course;
    std::optional<Appointment> appointment;
    QList<NotableStateAttendances> rows;
    Checklist checklist;
    ChecklistItemsData items;
};

// What one trip to the worker reads: the late and absent of every course, and the cards.
struct GatheredCards
{
    QList<NotableStateAttendances> notable;
    QList<ChecklistCardData> cards;
};

namespace {

// Time the GUI thread spends making cards before it lets the window draw again; the views make
// their rows for the new cards in a step of their own.
constexpr qint64 MakingStepNs = 6'000'000;
// The step that hands the cards to the views when it has used no more than this: the views make
// the first screen's rows in it (about 10 ms), which must not come on top of a step of making.
constexpr qint64 HandOverStepNs = 2'000'000;

bool InWindow(const std::optional<DateTime>& day, const std::optional<DateTime>& start)
{
    return day && (!start || *day >= *start);
}

// The noteworthy attendances of the lessons, grouped once for every term that asks: by course, and
// within a course by lesson in the order the lessons were first met.
class NotableByLesson
{
public:
    struct Lesson
    {
        int id = 0;
        QList<NotableStateAttendances> rows;
    };

    explicit NotableByLesson(const QList<NotableStateAttendances>& notable)
    {
        for (const NotableStateAttendances& row : notable) {
            QList<Lesson>& lessons = m_byCourse[row.courseId];
            QHash<int, qsizetype>& at = m_lessonAt[row.courseId];
            const auto found = at.constFind(row.appointmentId);
            if (found == at.constEnd()) {
                at.insert(row.appointmentId, lessons.size());
                lessons.append(Lesson{row.appointmentId, {row}});
            } else {
                lessons[*found].rows.append(row);
            }
        }
    }

    QList<Lesson> Of(int courseId) const { return m_byCourse.value(courseId); }

private:
    QHash<int, QList<Lesson>> m_byCourse;
    QHash<int, QHash<int, qsizetype>> m_lessonAt;
};

// The lessons the noteworthy attendances name, found in one pass over the lessons: looked up one at
// a time, each lesson was a walk through every appointment of the year. The rows stay in the list
// of the moment the gathering holds.
QHash<int, const Appointment*> LessonsOf(const QList<Appointment>& appointments,
                                         const QList<NotableStateAttendances>& notable)
{
    QSet<int> wanted;
    for (const NotableStateAttendances& row : notable) {
        wanted.insert(row.appointmentId);
    }
    QHash<int, const Appointment*> lessons;
    lessons.reserve(wanted.size());
    for (const Appointment& appointment : appointments) {
        if (wanted.contains(appointment.id) && !lessons.contains(appointment.id)) {
            lessons.insert(appointment.id, &appointment);
        }
    }
    return lessons;
}

// The students of the rows in the order, each compared once: a student is late or absent in many
// lessons, and comparing names in every lesson's sort took longer than reading the rows.
QHash<int, qsizetype> StudentRanks(const QList<StudentAttendanceAggregate>& rows,
                                   const StudentViewModelComparer& order)
{
    QList<const Student*> students;
    QSet<int> seen;
    for (const StudentAttendanceAggregate& row : rows) {
        if (!seen.contains(row.Student.id)) {
            seen.insert(row.Student.id);
            students.append(&row.Student);
        }
    }
    std::stable_sort(students.begin(), students.end(),
                     [&order](const Student* a, const Student* b) { return order(*a, *b); });
    // Students the order holds equal share a rank, so that a stable sort by rank keeps their rows
    // as a stable sort by the order does.
    QHash<int, qsizetype> ranks;
    qsizetype rank = 0;
    for (qsizetype i = 0; i < students.size(); ++i) {
        if (i > 0 && order(*students.at(i - 1), *students.at(i))) {
            ++rank;
        }
        ranks.insert(students.at(i)->id, rank);
    }
    return ranks;
}

// Every card of the courses and the general to-do lists dated from the start on, read in the
// order the page shows them before sorting. Runs on a worker: plain records only.
QList<ChecklistCardData> Gather(const ChecklistServices::Reads& data, const QList<Course>& courses,
                                std::optional<DateTime> start, const QList<NotableStateAttendances>& notable,
                                const StudentViewModelComparer& order)
{
    QList<ChecklistCardData> cards;
    const auto studentOrder = [&order](const auto& a, const auto& b) {
        if (!a.Student || !b.Student) {
            return bool(a.Student) && !b.Student;
        }
        return order(*a.Student, *b.Student);
    };
    const NotableByLesson notableByLesson(notable);
    const auto appointments = data.appointments->AppointmentList();
    const QHash<int, const Appointment*> lessonsById = LessonsOf(*appointments, notable);
    for (const Course& course : courses) {
        for (const Course& term : data.courses->GetTerms(course.id)) {
            // The term's lessons in the window, with the students of all of them read at once.
            QList<ChecklistCardData> termCards;
            QList<NotableStateAttendances> termRows;
            QHash<int, qsizetype> cardOfAttendance;
            for (const NotableByLesson::Lesson& lesson : notableByLesson.Of(term.id)) {
                const auto found = lessonsById.constFind(lesson.id);
                if (found == lessonsById.constEnd() || !InWindow((*found)->firstDay, start)) {
                    continue;
                }
                ChecklistCardData card;
                card.kind = ChecklistCardData::Attendance;
                card.course = term;
                card.appointment = **found;
                card.rows = lesson.rows;
                for (const NotableStateAttendances& row : lesson.rows) {
                    cardOfAttendance.insert(row.attendanceId, termCards.size());
                }
                termRows += lesson.rows;
                termCards.append(std::move(card));
            }
            if (termCards.isEmpty()) {
                continue;
            }
            QList<StudentAttendanceAggregate> students =
                data.attendances->GetStudentsAndAttendances(term, termRows);
            const QHash<int, qsizetype> ranks = StudentRanks(students, order);
            for (StudentAttendanceAggregate& row : students) {
                const qsizetype card = cardOfAttendance.value(row.Attendance.id);
                termCards[card].items.Attendances.append(std::move(row));
            }
            for (ChecklistCardData& card : termCards) {
                std::stable_sort(
                    card.items.Attendances.begin(), card.items.Attendances.end(),
                    [&ranks](const StudentAttendanceAggregate& a, const StudentAttendanceAggregate& b) {
                        return ranks.value(a.Student.id) < ranks.value(b.Student.id);
                    });
            }
            cards += std::move(termCards);
        }
        for (const Checklist& list : data.checklists->GetChecklists(course, Checklist::ChecklistType())) {
            if (!InWindow(list.dueDate, start)) {
                continue;
            }
            ChecklistCardData card;
            card.kind = ChecklistCardData::StudentChecklist;
            card.course = course;
            card.checklist = list;
            card.items.Entries = data.checklists->GetChecklistEntriesAndStudents(list);
            std::stable_sort(card.items.Entries.begin(), card.items.Entries.end(), studentOrder);
            cards.append(std::move(card));
        }
        for (const Checklist& list : data.checklists->GetChecklists(course, Checklist::TodoType())) {
            ChecklistCardData card;
            if (list.appointmentFK) {
                card.appointment = data.appointments->GetAppointment(*list.appointmentFK);
                if (!card.appointment || !InWindow(card.appointment->firstDay, start)) {
                    continue;
                }
            } else if (!InWindow(list.dueDate, start)) {
                continue;
            }
            card.kind = ChecklistCardData::Todo;
            card.course = course;
            card.checklist = list;
            cards.append(std::move(card));
        }
    }
    for (const Checklist& list : data.checklists->GetChecklists(Checklist::TodoType())) {
        if (list.courseFK || !InWindow(list.dueDate, start)) {
            continue;
        }
        ChecklistCardData card;
        card.kind = ChecklistCardData::Todo;
        card.checklist = list;
        cards.append(std::move(card));
    }
    for (ChecklistCardData& card : cards) {
        if (card.kind != ChecklistCardData::Todo) {
            continue;
        }
        QList<ChecklistEntry> entries = data.checklists->GetChecklistEntries(card.checklist);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ChecklistEntry& a, const ChecklistEntry& b) { return a.id < b.id; });
        for (const ChecklistEntry& entry : std::as_const(entries)) {
            card.items.Entries.append(ChecklistEntryStudentAggregate{entry, std::nullopt});
        }
    }
    return cards;
}

QCoro::Task<void> LetTheWindowDraw()
{
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(0);
    co_await qCoro(pause).waitForTimeout();
}

// How long the cards stand before their entries are made: the window draws them and the list makes
// its rows in the frames after they come, and steps of entries in between held those frames back,
// so that the screen settled only after the entries.
constexpr std::chrono::milliseconds EntriesAfter(250);

// Frees cards for about this long, then lets the window draw before it frees more.
constexpr qint64 FreeingStepNs = 4'000'000;

void FreeSomeCards(QObject* holder)
{
    const StepBudget step(FreeingStepNs);
    const QObjectList cards = holder->children();
    for (QObject* card : cards) {
        delete card;
        if (step.Spent()) {
            break;
        }
    }
    if (holder->children().isEmpty()) {
        holder->deleteLater();
    } else {
        QTimer::singleShot(0, holder, [holder] { FreeSomeCards(holder); });
    }
}

// The cards of a page that goes, freed a few at a time: a page of many cards took its entries'
// hundreds of objects with it in one step, which held the window for longer than a frame. What is
// left when the program ends goes at once.
void FreeCardsInSteps(const QList<ChecklistItemGroup*>& cards)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (cards.isEmpty() || application == nullptr || application->thread() != QThread::currentThread()) {
        qDeleteAll(cards);
        return;
    }
    auto* holder = new QObject(application);
    QObject::connect(application, &QCoreApplication::aboutToQuit, holder, [holder] { delete holder; });
    for (ChecklistItemGroup* card : cards) {
        card->setParent(holder);
    }
    FreeSomeCards(holder);
}

} // namespace

// ---- TimeFilterViewModel ----

void TimeFilterViewModel::Init(TimeSpan span, QString title, int mode)
{
    m_span = span;
    m_title = std::move(title);
    m_mode = mode;
    const DateTime today = DateTime::Today();
    if (mode == CalendarDays) {
        m_startDate = today.AddDays(-span.Days());
    } else if (mode == WorkDays) {
        m_startDate = DateTimeExtensions::AddWorkDays(today, -span.Days());
    } else {
        m_startDate.reset();
    }
}

QString TimeFilterViewModel::DisplayTitle() const
{
    const QString start = m_startDate ? DateTimeExtensions::ToDayStringLong(*m_startDate, false) : QString();
    return Resources::Format(u"{0} ({1} {2})"_s, m_title, Resources::DateUntil(), start);
}

// ---- ChecklistsSettingsViewModel ----

ChecklistsSettingsViewModel::ChecklistsSettingsViewModel(ChecklistsPageServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    const struct
    {
        int days;
        QString title;
        int mode;
    } windows[] = {
        {3, Resources::TimeFilter3Days(), TimeFilterViewModel::WorkDays},
        {7, Resources::TimeFilter1Week(), TimeFilterViewModel::CalendarDays},
        {14, Resources::TimeFilter2Weeks(), TimeFilterViewModel::CalendarDays},
        {90, Resources::TimeFilter90Days(), TimeFilterViewModel::CalendarDays},
        {365, Resources::TimeFilter1Year(), TimeFilterViewModel::CalendarDays},
    };
    for (const auto& window : windows) {
        auto* filter = new TimeFilterViewModel(this);
        filter->Init(TimeSpan::FromDays(window.days), window.title, window.mode);
        m_timeFilters.append(filter);
    }

    m_addChecklist =
        new Command([this]() { return AddChecklistCommandExecute(); },
                    [this] { return !m_addDialogOpen && bool(m_services.createAddChecklist); }, this);
    m_addTodoList =
        new Command([this]() { return AddTodoListCommandExecute(); },
                    [this] { return !m_addDialogOpen && bool(m_services.createAddTodoList); }, this);
    m_addMenuItems = {
        new MenuItemViewModel(Resources::ChecklistStudents(), m_addChecklist, {}, this),
        new MenuItemViewModel(Resources::Todo(), m_addTodoList, {}, this),
    };

    // A change made elsewhere reloads once the sender is done.
    const auto reload = [this] {
        QPointer<ChecklistsSettingsViewModel> self(this);
        m_services.dispatcher.BeginInvoke([self] {
            if (self) {
                self->StartLoad(true);
            }
        });
    };
    Messenger& messenger = m_services.lists.messenger;
    messenger.Register<ChecklistDeletedMessage>(this, [reload](const ChecklistDeletedMessage&) { reload(); });
    messenger.Register<ChecklistChangedMessage>(this, [reload](const ChecklistChangedMessage&) { reload(); });
    if (m_services.syncState != nullptr) {
        connect(m_services.syncState, &SyncState::SyncFinished, this, [this] {
            // The ticks on the cards belong to data the sync has replaced.
            m_dropPendingChanges = true;
            StartLoad(true);
        });
    }
}

ChecklistsSettingsViewModel::~ChecklistsSettingsViewModel()
{
    m_services.lists.messenger.UnregisterAll(this);
    saveChanges();
    if (m_checklists) {
        FreeCardsInSteps(*std::exchange(m_checklists, std::nullopt));
    }
}

QString ChecklistsSettingsViewModel::Title() const
{
    return Resources::ChecklistsSettings();
}

QCoro::Task<void> ChecklistsSettingsViewModel::Init(QVariant)
{
    StartLoad(false);
    co_return;
}

void ChecklistsSettingsViewModel::BeginLoad()
{
    if (m_runningLoads++ == 0) {
        Q_EMIT isLoadingChanged();
    }
}

void ChecklistsSettingsViewModel::EndLoad()
{
    if (--m_runningLoads == 0) {
        Q_EMIT isLoadingChanged();
    }
}

void ChecklistsSettingsViewModel::StartLoad(bool reload)
{
    Load(reload).then([] {}, [](const std::exception&) {});
}

QCoro::Task<void> ChecklistsSettingsViewModel::Load(bool reload)
{
    co_await Loading([this, reload] { return RunLoad(reload); });
}

QCoro::Task<void> ChecklistsSettingsViewModel::Loading(std::function<QCoro::Task<void>()> load)
{
    QPointer<ChecklistsSettingsViewModel> self(this);
    const int gatheredBefore = m_gathering;
    BeginLoad();
    bool loaded = false;
    try {
        co_await load();
        loaded = true;
    } catch (const std::exception& error) {
        if (self) {
            LoadFailed(error);
        }
    }
    if (!self) {
        co_return;
    }
    // The filters answer again once the cards show; their entries follow, unless a newer load
    // shows other cards.
    EndLoad();
    if (loaded && m_gathering == gatheredBefore + 1) {
        co_await MakeEntriesOfTheCards();
    }
}

QCoro::Task<void> ChecklistsSettingsViewModel::MakeEntriesOfTheCards()
{
    if (!m_checklists) {
        co_return;
    }
    QPointer<ChecklistsSettingsViewModel> self(this);
    const int gathering = m_gathering;
    const QList<QPointer<ChecklistItemGroup>> cards(m_checklists->begin(), m_checklists->end());
    // Counted with the loads, so that whoever waits for them waits for the entries too.
    ++m_makingEntries;
    struct Made
    {
        QPointer<ChecklistsSettingsViewModel> page;
        ~Made()
        {
            if (page) {
                --page->m_makingEntries;
            }
        }
    } made{self};
    // Over early when the page goes: a wait that outlived it would keep the coroutine.
    co_await AwaitSignal(this, &QObject::destroyed, EntriesAfter);
    StepBudget step(MakingStepNs);
    try {
        for (const QPointer<ChecklistItemGroup>& card : cards) {
            if (!self || gathering != m_gathering) {
                co_return;
            }
            if (!card) {
                continue;
            }
            card->List()->MakeKeptItems();
            if (step.Spent()) {
                co_await LetTheWindowDraw();
                step.Restart();
            }
        }
    } catch (const std::exception& error) {
        // A card without its entries would show a count it cannot open to: the load failed.
        if (self && gathering == m_gathering) {
            ReplaceChecklists({});
            LoadFailed(error);
        }
    }
}

QCoro::Task<void> ChecklistsSettingsViewModel::RunLoad(bool reload)
{
    QPointer<ChecklistsSettingsViewModel> self(this);
    if (!m_courses) {
        GetCourses();
        m_selectedCourse = m_courses->first();
        if (m_preselectedCourseId) {
            const auto chosen =
                std::find_if(m_courses->begin() + 1, m_courses->end(), [this](const CourseViewModel* course) {
                    return course->CourseId() == *m_preselectedCourseId;
                });
            m_selectedCourse = chosen != m_courses->end() ? *chosen : nullptr;
        }
        Q_EMIT coursesChanged();
        Q_EMIT selectedCourseChanged();
    }
    // Excused before the late and absent are read again, so they leave with this load.
    co_await StorePendingChanges();
    if (!self) {
        co_return;
    }
    if (!reload && m_checklists) {
        // The cards stay; the late and absent are read for the next choice of a course.
        const ChecklistServices::Reads data = m_services.lists.data;
        QCoro::Task<QList<NotableStateAttendances>> reading =
            RunOnWorker([data] { return data.attendances->GetNotableStateAttendances(); });
        QList<NotableStateAttendances> rows = co_await std::move(reading);
        if (self) {
            m_notableAttendances = std::move(rows);
        }
        co_return;
    }
    co_await LoadSelectedChecklists(reload, true);
}

void ChecklistsSettingsViewModel::GetCourses()
{
    const ChecklistServices::Reads& data = m_services.lists.data;
    IVelloraSettingsService& settings = m_services.lists.settings;
    QList<Course> records = data.courses->GetCourses(false, false);
    NaturalSortComparer order;
    std::stable_sort(records.begin(), records.end(), [&order](const Course& a, const Course& b) {
        return order.Compare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
    });
    QList<CourseViewModel*> courses{new DummySelectionItemViewModel(settings, Resources::AllCourses(), this)};
    for (const Course& record : std::as_const(records)) {
        auto* course = new CourseViewModel(settings, this);
        course->SetTermTextSource(*data.courses);
        course->SetCourse(record);
        course->UpdateVisibility();
        courses.append(course);
    }
    m_courses = courses;
}

QCoro::Task<void> ChecklistsSettingsViewModel::LoadSelectedChecklists(bool reload, bool readNotable)
{
    if (!m_courses || (!reload && m_checklists)) {
        co_return;
    }
    QPointer<ChecklistsSettingsViewModel> self(this);
    const int gathering = ++m_gathering;
    co_await StorePendingChanges();
    if (!self || gathering != m_gathering) {
        co_return;
    }

    QList<Course> courses;
    if (m_selectedCourse == nullptr ||
        qobject_cast<DummySelectionItemViewModel*>(m_selectedCourse) != nullptr) {
        for (const CourseViewModel* course : std::as_const(*m_courses)) {
            if (qobject_cast<const DummySelectionItemViewModel*>(course) == nullptr) {
                courses.append(course->Course());
            }
        }
    } else {
        courses.append(m_selectedCourse->Course());
    }
    const TimeFilterViewModel* filter = SelectedTimeFilter();
    const std::optional<DateTime> start = filter != nullptr ? filter->StartDate() : std::nullopt;
    const ChecklistServices::Reads data = m_services.lists.data;
    // Read with the cards in one trip to the worker. A gathering that starts while another one
    // reads them reads them too: the late and absent it knows may be older than what that one will
    // find, or none yet.
    const bool readsNotable = readNotable || m_notableReads > 0;
    std::optional<QList<NotableStateAttendances>> known;
    if (readsNotable) {
        ++m_notableReads;
    } else {
        known = m_notableAttendances;
    }
    const StudentViewModelComparer order = StudentViewModelComparer::FromSettings(m_services.lists.settings);
    QCoro::Task<GatheredCards> reading = RunOnWorker([data, courses, start, known, order] {
        GatheredCards gathered;
        gathered.notable = known ? *known : data.attendances->GetNotableStateAttendances();
        gathered.cards = Gather(data, courses, start, gathered.notable, order);
        return gathered;
    });
    GatheredCards gathered;
    try {
        gathered = co_await std::move(reading);
    } catch (...) {
        if (self && readsNotable) {
            --m_notableReads;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    if (readsNotable) {
        --m_notableReads;
        if (gathering == m_gathering) {
            m_notableAttendances = gathered.notable;
        }
    }
    if (gathering != m_gathering) {
        co_return;
    }
    m_dropPendingChanges = false;
    const QList<ChecklistCardData>& read = gathered.cards;

    QList<ChecklistItemGroup*> cards;
    cards.reserve(read.size());
    StepBudget step(MakingStepNs);
    try {
        for (qsizetype i = 0; i < read.size(); ++i) {
            // Owned until its card takes it.
            std::unique_ptr<BaseChecklistViewModel> list = MakeList(read.at(i));
            cards.append(new ChecklistItemGroup(list.release(), this));
            if (step.Spent() && i + 1 < read.size()) {
                co_await LetTheWindowDraw();
                step.Restart();
                if (!self) {
                    co_return;
                }
                if (gathering != m_gathering) {
                    qDeleteAll(cards);
                    co_return;
                }
            }
        }
    } catch (...) {
        // The cards made so far show nothing and would stay until the page goes.
        qDeleteAll(cards);
        throw;
    }
    std::stable_sort(cards.begin(), cards.end(), [](ChecklistItemGroup* a, ChecklistItemGroup* b) {
        const std::optional<DateTime> x = a->List()->SortCriteria();
        const std::optional<DateTime> y = b->List()->SortCriteria();
        return !x ? bool(y) : (y && *x < *y);
    });
    if (step.Used() >= HandOverStepNs) {
        co_await LetTheWindowDraw();
        if (!self) {
            co_return;
        }
        if (gathering != m_gathering) {
            qDeleteAll(cards);
            co_return;
        }
    }
    ReplaceChecklists(std::move(cards));
}

QCoro::Task<void> ChecklistsSettingsViewModel::StorePendingChanges()
{
    // The excusals ticked on the cards shown are stored before new cards replace them; after a sync
    // they belong to data that is gone.
    if (!m_checklists || m_dropPendingChanges) {
        co_return;
    }
    const QList<QPointer<ChecklistItemGroup>> shown(m_checklists->begin(), m_checklists->end());
    for (const QPointer<ChecklistItemGroup>& card : shown) {
        if (card) {
            co_await card->List()->SaveChanges();
        }
    }
}

std::unique_ptr<BaseChecklistViewModel> ChecklistsSettingsViewModel::MakeList(const ChecklistCardData& card)
{
    std::unique_ptr<BaseChecklistViewModel> list;
    switch (card.kind) {
    case ChecklistCardData::Attendance: {
        auto attendance = std::make_unique<AttendanceListViewModel>(m_services.lists);
        attendance->Course = *card.course;
        attendance->Appointment = *card.appointment;
        attendance->Attendances = card.rows;
        list = std::move(attendance);
        break;
    }
    case ChecklistCardData::StudentChecklist: {
        auto checklist = std::make_unique<ChecklistViewModel>(m_services.lists);
        checklist->Init(card.checklist, card.course);
        list = std::move(checklist);
        break;
    }
    case ChecklistCardData::Todo: {
        auto todo = std::make_unique<TodoListViewModel>(m_services.lists);
        todo->Init(card.checklist, card.course, card.appointment);
        list = std::move(todo);
        break;
    }
    }
    // The entries of a closed card are not on the screen: they are made once the cards are.
    list->KeepItemsToMake(card.items);
    return list;
}

void ChecklistsSettingsViewModel::ReplaceChecklists(QList<ChecklistItemGroup*> cards)
{
    // The same lists read again (after an entry was deleted, a list renamed or ticked elsewhere)
    // keep their cards, each taking its list as read now: a new set of cards closed every opened
    // card and took the page back to its top, where the teacher had to find their list again.
    const bool sameLists = m_checklists && !cards.isEmpty() && m_checklists->size() == cards.size() &&
                           std::equal(cards.begin(), cards.end(), m_checklists->begin(),
                                      [](const ChecklistItemGroup* read, const ChecklistItemGroup* shown) {
                                          return shown->ShowsTheListOf(*read);
                                      });
    if (sameLists) {
        for (qsizetype i = 0; i < cards.size(); ++i) {
            m_checklists->at(i)->TakeListOf(*cards.at(i));
        }
        qDeleteAll(cards);
        SetLoadErrorText(QString());
        return;
    }
    std::optional<QList<ChecklistItemGroup*>> old = std::move(m_checklists);
    m_checklists = std::move(cards);
    SetLoadErrorText(QString());
    Q_EMIT checklistsChanged();
    if (old) {
        // The cards may be read by their views until these have seen the change.
        for (ChecklistItemGroup* card : std::as_const(*old)) {
            card->deleteLater();
        }
    }
}

void ChecklistsSettingsViewModel::SetLoadErrorText(const QString& text)
{
    AssignAndNotify(m_loadErrorText, text, this, &ChecklistsSettingsViewModel::loadErrorTextChanged);
}

void ChecklistsSettingsViewModel::LoadFailed(const std::exception& error)
{
    if (m_services.lists.logger != nullptr) {
        m_services.lists.logger->Error(error, u"The checklists could not be loaded."_s);
    }
    SetLoadErrorText(Resources::Format(Resources::ChecklistsLoadFailed(), QString::fromUtf8(error.what())));
}

void ChecklistsSettingsViewModel::saveChanges()
{
    if (!m_checklists || m_dropPendingChanges) {
        return;
    }
    // Every entry's store is started at once: each takes what it stores before it waits, so the
    // page may go while they run.
    for (ChecklistItemGroup* card : std::as_const(*m_checklists)) {
        // Entries not made yet hold no ticks.
        if (!card->List()->HasItems()) {
            continue;
        }
        if (const auto& items = card->List()->Items()) {
            for (BaseChecklistItemViewModel* item : *items) {
                if (item->HasChanges()) {
                    item->SaveChanges().then([] {}, [](const std::exception&) {});
                }
            }
        }
    }
}

QVariantList ChecklistsSettingsViewModel::CourseObjects() const
{
    return m_courses ? ObjectList(*m_courses) : QVariantList();
}

void ChecklistsSettingsViewModel::SetSelectedCourse(CourseViewModel* course)
{
    if (!AssignAndNotify(m_selectedCourse, course, this,
                         &ChecklistsSettingsViewModel::selectedCourseChanged)) {
        return;
    }
    StartLoadSelectedChecklists();
}

void ChecklistsSettingsViewModel::StartLoadSelectedChecklists()
{
    Loading([this] { return LoadSelectedChecklists(true); }).then([] {}, [](const std::exception&) {});
}

int ChecklistsSettingsViewModel::SelectedCourseIndex() const
{
    return m_courses ? static_cast<int>(m_courses->indexOf(m_selectedCourse)) : -1;
}

void ChecklistsSettingsViewModel::SetSelectedCourseIndex(int index)
{
    if (m_courses && index >= 0 && index < m_courses->size()) {
        SetSelectedCourse(m_courses->at(index));
    }
}

QList<TimeFilterViewModel*> ChecklistsSettingsViewModel::TimeFilters() const
{
    QList<TimeFilterViewModel*> filters = m_timeFilters;
    std::stable_sort(filters.begin(), filters.end(),
                     [](const TimeFilterViewModel* a, const TimeFilterViewModel* b) {
                         return a->DisplayTitle().localeAwareCompare(b->DisplayTitle()) < 0;
                     });
    return filters;
}

QVariantList ChecklistsSettingsViewModel::TimeFilterObjects() const
{
    return ObjectList(TimeFilters());
}

TimeFilterViewModel* ChecklistsSettingsViewModel::SelectedTimeFilter() const
{
    const qint64 stored = m_services.lists.settings.ChecklistFilterTimeSpan();
    for (TimeFilterViewModel* filter : m_timeFilters) {
        if (filter->Span().Ticks() == stored) {
            return filter;
        }
    }
    return m_timeFilters.first();
}

void ChecklistsSettingsViewModel::SetSelectedTimeFilter(TimeFilterViewModel* filter)
{
    if (filter == nullptr || filter->Span().Ticks() == m_services.lists.settings.ChecklistFilterTimeSpan()) {
        return;
    }
    m_services.lists.settings.SetChecklistFilterTimeSpan(filter->Span().Ticks());
    StartLoad(true);
    Q_EMIT selectedTimeFilterChanged();
}

int ChecklistsSettingsViewModel::SelectedTimeFilterIndex() const
{
    return static_cast<int>(TimeFilters().indexOf(SelectedTimeFilter()));
}

void ChecklistsSettingsViewModel::SetSelectedTimeFilterIndex(int index)
{
    const QList<TimeFilterViewModel*> filters = TimeFilters();
    if (index >= 0 && index < filters.size()) {
        SetSelectedTimeFilter(filters.at(index));
    }
}

bool ChecklistsSettingsViewModel::HideDoneEntries() const
{
    return m_services.lists.settings.HideDoneChecklistEntries();
}

void ChecklistsSettingsViewModel::SetHideDoneEntries(bool hide)
{
    if (StoreAndNotify(m_services.lists.settings, &IVelloraSettingsService::HideDoneChecklistEntries,
                       &IVelloraSettingsService::SetHideDoneChecklistEntries, hide, this,
                       &ChecklistsSettingsViewModel::hideDoneEntriesChanged)) {
        StartLoad(true);
    }
}

QVariantList ChecklistsSettingsViewModel::ChecklistObjects() const
{
    return m_checklists ? ObjectList(*m_checklists) : QVariantList();
}

QVariantList ChecklistsSettingsViewModel::AddMenuItemObjects() const
{
    return ObjectList(m_addMenuItems);
}

void ChecklistsSettingsViewModel::SetAddDialogOpen(bool open)
{
    m_addDialogOpen = open;
    m_addChecklist->raiseCanExecuteChanged();
    m_addTodoList->raiseCanExecuteChanged();
}

QCoro::Task<void> ChecklistsSettingsViewModel::AddChecklistCommandExecute()
{
    Messenger& messenger = m_services.lists.messenger;
    co_await ShowAddChecklistDialog();
    messenger.Send(OpenChecklistsSettingsMessage{2});
}

QCoro::Task<void> ChecklistsSettingsViewModel::AddTodoListCommandExecute()
{
    Messenger& messenger = m_services.lists.messenger;
    co_await ShowAddTodoListDialog();
    messenger.Send(OpenChecklistsSettingsMessage{3});
}

QCoro::Task<void> ChecklistsSettingsViewModel::ShowAddChecklistDialog()
{
    const std::unique_ptr<AddChecklistViewModel> dialog = m_services.createAddChecklist();
    dialog->SetShowCourseSelection(true);
    dialog->SetSelectedCourseIndex(0);
    DialogRequest request(dialog.get(), Resources::AddChecklistStudents(),
                          ChecklistTemplates::AddChecklistDialog, Resources::Add(), dialog->SaveCommand(),
                          Resources::Cancel());
    co_await ShowAddDialog(request);
}

QCoro::Task<void> ChecklistsSettingsViewModel::ShowAddTodoListDialog()
{
    const std::unique_ptr<AddTodoListViewModel> dialog = m_services.createAddTodoList();
    dialog->Init(std::nullopt, std::nullopt);
    DialogRequest request(dialog.get(), Resources::AddTodoList(), ChecklistTemplates::AddTodoListDialog,
                          Resources::Add(), dialog->SaveCommand(), Resources::Cancel());
    co_await ShowAddDialog(request);
}

QCoro::Task<void> ChecklistsSettingsViewModel::ShowAddDialog(DialogRequest& request)
{
    QPointer<ChecklistsSettingsViewModel> self(this);
    const ChecklistServices services = m_services.lists;
    SetAddDialogOpen(true);
    struct Reopen
    {
        QPointer<ChecklistsSettingsViewModel> viewModel;
        ~Reopen()
        {
            if (viewModel) {
                viewModel->SetAddDialogOpen(false);
            }
        }
    } reopen{self};
    co_await services.dialogs.ShowAsync(request);
    services.messenger.Send(ChecklistChangedMessage{0});
}

} // namespace vellora
