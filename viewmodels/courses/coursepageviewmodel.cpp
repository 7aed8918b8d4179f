/*
 * Runs the page of one course: its lessons, its students and its grading tree. Init replaces the
 * course, drops what belonged to the old one, announces the change and then loads the lessons and
 * the students. The student grid and the grading tree are made on first request and kept until the
 * course changes or, for the tree, the grading scale does. Messages keep loaded lessons current,
 * and the commands for neighbouring lessons answer by sending a message of their own. Replaced
 * objects are freed later, as views may still be bound to them.
 */
#include "viewmodels/courses/coursepageviewmodel.h"

#include "viewmodels/common/assignandnotify.h"

#include "viewmodels/common/commands.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/courses/courselessonsmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/neighbourrows.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"

#include "common/error.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

CoursePageViewModel::CoursePageViewModel(StoreReads<CourseReads, AppointmentReads, GradingReads> data,
                                         INavigationService& navigation, Messenger& messenger,
                                         CourseFactory createCourse, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_navigation(navigation)
    , m_messenger(messenger)
    , m_createCourse(std::move(createCourse))
    , m_lessons(new CourseLessonsModel(this))
{
    // AddLesson and ShowAttendanceLegend use the course and its services unchecked, so their
    // commands must not run unless this holds.
    const auto withCourse = [this] { return m_course != nullptr && m_course->Services().has_value(); };
    m_addLesson =
        new Command([this]() { return AddLesson(); },
                    [this, withCourse] { return withCourse() && bool(m_course->Dialogs().addLesson); }, this);
    // The step is 1 for the next lesson and -1 for the previous one. The command's condition does
    // not look at the position; ShowNeighbourAppointment itself does nothing at either end of the
    // list.
    m_nextAppointment =
        new Command([this](QVariant lesson) { ShowNeighbourAppointment(lesson, 1); }, withCourse, this);
    m_previousAppointment =
        new Command([this](QVariant lesson) { ShowNeighbourAppointment(lesson, -1); }, withCourse, this);
    m_showLegend = new Command([this]() { return ShowAttendanceLegend(); },
                               [this, withCourse] { return withCourse() && !m_isShowingLegend; }, this);
    RegisterMessages();
}

CoursePageViewModel::~CoursePageViewModel()
{
    // The handlers capture this, so they must be gone before the page is.
    m_messenger.UnregisterAll(this);
}

void CoursePageViewModel::RegisterMessages()
{
    m_messenger.Register<SelectCourseTermMessage>(this, [this](const SelectCourseTermMessage& message) {
        // Only the page of the course the term was chosen for: a course page further down the
        // stack must not replace the top page a second time.
        if (m_course && message.Current.id == m_course->CourseId()) {
            m_navigation.NavigateToCourse(message.Chosen.id, QString(), true);
        }
    });
    // A loaded lesson list follows every change of the schedule; one never read stays unread.
    m_messenger.Register<UpdateScheduleMessage>(this, [this](const UpdateScheduleMessage&) {
        if (m_agendaLoaded) {
            LoadAgendaAppointments();
        }
    });
    m_messenger.Register<CourseAppointmentsChangedMessage>(
        this, [this](const CourseAppointmentsChangedMessage& message) {
            // Changes to the lessons of another course are ignored.
            if (m_agendaLoaded && m_course && message.Course.id == m_course->CourseId()) {
                LoadAgendaAppointments();
            }
        });
    m_messenger.Register<ResetAppointmentMessage>(this, [this](const ResetAppointmentMessage& message) {
        // The matching lesson takes the new record in its existing object, without a reload. An
        // unloaded list is empty and matches nothing, so m_agendaLoaded needs no test.
        for (AppointmentViewModel* appointment : m_lessons->Lessons()) {
            if (appointment->Appointment().id == message.Appointment.id) {
                appointment->SetAppointment(message.Appointment);
                appointment->Reset(false, message.GradesChanged);
            }
        }
    });
    // A new scale changes every node and, for a course that had no final score, the tree itself.
    m_messenger.Register<GradingNodeMessage>(
        this,
        [this](const GradingNodeMessage& message) {
            // Criteria without a course count as meant for this one: on the page of course 7, no
            // course and 7 both pass, while 8 is ignored. A tree that was never made is not made
            // here either.
            if (!m_course || m_editGradingTree == nullptr ||
                message.Criteria.courseFK.value_or(m_course->CourseId()) != m_course->CourseId()) {
                return;
            }
            // The member must be null before the next call, or EditGradingTree would hand back the
            // old tree.
            GradingTreeViewModel* old = std::exchange(m_editGradingTree, nullptr);
            EditGradingTree();
            Q_EMIT editGradingTreeChanged();
            // The old tree's dialog may still be closing.
            old->deleteLater();
        },
        GradingTokens::EditGradingSystem);
}

int CoursePageViewModel::CourseIdOf(const QVariant& parameter)
{
    const QString text = parameter.toString();
    // The id is the part before the first "___": "12___Maths" gives 12, and so does a plain "12".
    const QString first = text.section(u"___"_s, 0, 0).trimmed();
    bool ok = false;
    const qlonglong id = first.toLongLong(&ok);
    // The text is read as a 64-bit number so that one too large for int is noticed: 3000000000
    // parses, but is refused here instead of being cut to another id. Text that is no number
    // leaves ok false and is refused too.
    if (!ok || id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
        throw FormatError(u"The course page cannot open \"%1\": it names no course."_s.arg(text));
    }
    return static_cast<int>(id);
}

void CoursePageViewModel::DropCourseTabs()
{
    // The views may still bind them until they take the new course.
    for (QObject* tab : std::initializer_list<QObject*>{m_studentsPerformance, m_editGradingTree}) {
        if (tab != nullptr) {
            tab->deleteLater();
        }
    }
    // The loop worked on copies of the pointers. The members must be cleared as well, so that the
    // next request makes tabs for the new course.
    m_studentsPerformance = nullptr;
    m_editGradingTree = nullptr;
    for (MenuItemViewModel* item : std::as_const(m_addStudentMenuItems)) {
        item->deleteLater();
    }
    m_addStudentMenuItems.clear();
}

QCoro::Task<void> CoursePageViewModel::Init(QVariant parameter)
{
    // Read first, so a parameter that names no course raises its error before anything on the page
    // has changed.
    const int id = CourseIdOf(parameter);
    std::unique_ptr<CourseViewModel> course;
    // When the store has no such course, course stays null and the page goes on without one, with
    // an empty title and no lessons.
    if (const std::optional<vellora::Course> record = m_data.courses->GetCourse(id)) {
        course = m_createCourse();
        course->SetCourse(*record);
        course->UpdateVisibility();
    }
    // The tabs and menu items go before the course they were made for is replaced.
    DropCourseTabs();
    // The old course is held until the signals below have told the views about the new one.
    std::unique_ptr<CourseViewModel> old = std::exchange(m_course, std::move(course));
    if (m_course) {
        // A new title or colour shows on every card, read from the course once it took them: the
        // messenger calls its recipients in the order they registered.
        m_messenger.Unregister<ResetCourseMessage>(this);
        // The message may carry no course, so that is tested before its id is read.
        m_messenger.Register<ResetCourseMessage>(this, [this](const ResetCourseMessage& message) {
            if (m_agendaLoaded && m_course && message.Course && message.Course->id == m_course->CourseId()) {
                LoadAgendaAppointments();
            }
        });
        m_addStudentMenuItems = {
            new MenuItemViewModel(Resources::AddStudentHeader(), m_course->AddStudentCommand(), {}, this),
            new MenuItemViewModel(Resources::AddExistingStudent(), m_course->ShowImportStudentDialogCommand(),
                                  {}, this),
        };
    }
    // Raised once the course and its menu items are in place, since views may read them during the
    // signal. The tabs were cleared, so reading one now makes it for the new course.
    Q_EMIT courseChanged();
    Q_EMIT editGradingTreeChanged();
    // The conditions of these commands depend on the course, which has just changed.
    for (Command* command : {m_addLesson, m_nextAppointment, m_previousAppointment, m_showLegend}) {
        command->raiseCanExecuteChanged();
    }
    if (old) {
        // Its commands and menus may still be bound until the views take the new course.
        old.release()->deleteLater();
    }
    // The tabs show what the course holds once it is read; the lessons tab then scrolls to the
    // nearest lesson.
    co_await LoadAgendaAppointments();
    // This call makes the grid if no view has asked for it yet; it gives null without a course or
    // without a factory for the grid.
    if (StudentsPerformanceViewModel* students = StudentsPerformance()) {
        co_await students->LoadStudents(false);
    }
}

QCoro::Task<void> CoursePageViewModel::Reinit()
{
    // Back from a student's or a lesson's page: the cards show what was changed there.
    if (StudentsPerformanceViewModel* students = m_studentsPerformance) {
        co_await students->LoadStudents(true);
    }
}

QString CoursePageViewModel::Title() const
{
    return m_course ? m_course->Title() : QString();
}

QString CoursePageViewModel::Subtitle() const
{
    return m_course ? m_course->Subtitle() : QString();
}

QString CoursePageViewModel::Color() const
{
    // The home page's bar colour when the course is gone.
    return m_course ? m_course->Color() : u"#3B3B3B"_s;
}

QList<MenuItemViewModel*> CoursePageViewModel::GetMenuItems(QObject* owner)
{
    return m_course ? m_course->GetMenuItems(owner) : QList<MenuItemViewModel*>();
}

// ---- Lessons ------------------------------------------------------------------------------------

QCoro::Task<void> CoursePageViewModel::LoadAgendaAppointments()
{
    // Without a course or its services the list stays empty, and SetLessons then clears whatever
    // was shown.
    QList<AppointmentViewModel*> list;
    if (m_course && m_course->Services()) {
        const CourseViewModelServices& services = *m_course->Services();
        const vellora::Course& course = m_course->Course();
        const AppointmentServices appointmentServices{m_data,
                                                      services.commandService,
                                                      services.dialogService,
                                                      services.messageBoxService,
                                                      services.navigationService,
                                                      services.messenger};
        // One read of each rule, not one per lesson.
        QHash<int, AppointmentRule> rules;
        for (const Appointment& appointment : m_data.appointments->GetAppointments(course, true)) {
            auto rule = rules.constFind(appointment.appointmentruleFK);
            if (rule == rules.constEnd()) {
                const std::optional<AppointmentRule> stored =
                    m_data.appointments->GetAppointmentRule(appointment);
                if (!stored) {
                    continue; // a lesson without its series cannot be shown or changed
                }
                // The iterator moves to the new entry, so *rule is valid below whether the rule
                // was found or has just been read.
                rule = rules.insert(appointment.appointmentruleFK, *stored);
            }
            // Made without a parent; the model becomes the owner when it takes the list.
            auto* viewModel = new AppointmentViewModel(appointmentServices);
            viewModel->Init(course, appointment, *rule, false);
            viewModel->SetMenuItemsCreator(m_menuItemsCreator);
            if (viewModel->HasGrades()) {
                viewModel->SetGradeText(QString());
            }
            list.append(viewModel);
        }
        // NearestAppointmentIndex relies on this ascending order. Lessons that start at the same
        // time keep the order in which the store gave them.
        std::stable_sort(list.begin(), list.end(),
                         [](const AppointmentViewModel* a, const AppointmentViewModel* b) {
                             return a->FirstDayWithTime() < b->FirstDayWithTime();
                         });
    }
    m_lessons->SetLessons(std::move(list));
    // A page without its course has nothing to hint at.
    m_hasAppointments = !m_course || !m_lessons->Lessons().isEmpty();
    // Set before the signal, because AppointmentPosition finds no lesson while this is false, and
    // views may ask for neighbours as soon as they hear of the change.
    m_agendaLoaded = true;
    Q_EMIT agendaAppointmentsChanged();
    if (m_course) {
        // Continuing a course needs a series of lessons.
        m_course->ContinueCourseCommand()->raiseCanExecuteChanged();
    }
    m_nextAppointment->raiseCanExecuteChanged();
    m_previousAppointment->raiseCanExecuteChanged();
    // Nothing above waits, so the load is complete when the call returns. The message handlers
    // count on this, as they call the method without awaiting it.
    co_return;
}

const QList<AppointmentViewModel*>& CoursePageViewModel::AgendaAppointments() const
{
    return m_lessons->Lessons();
}

QAbstractItemModel* CoursePageViewModel::AgendaAppointmentsModel() const
{
    return m_lessons;
}

QCoro::Task<AppointmentViewModel*> CoursePageViewModel::GetNearestAgendaAppointment()
{
    // Loads the lessons if nobody has yet; a loaded list is used as it is.
    if (!m_agendaLoaded) {
        co_await LoadAgendaAppointments();
    }
    const int index = NearestAppointmentIndex();
    // There is no lesson to return when all of them lie in the past or the list is empty.
    co_return index < 0 ? nullptr : AgendaAppointments().at(index);
}

int CoursePageViewModel::NearestAppointmentIndex() const
{
    const DateTime today = DateTime::Today();
    const QList<AppointmentViewModel*>& lessons = AgendaAppointments();
    // The first match is the nearest one because the list is sorted by start. Whole days are
    // compared, so a lesson this morning still counts in the afternoon. With lessons on Monday,
    // Wednesday and Friday, Tuesday gives index 1 and the Saturday after gives -1.
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        if (lessons.at(i)->FirstDay().Date() >= today) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<qsizetype> CoursePageViewModel::AppointmentPosition(const QVariant& appointment) const
{
    // The cast gives null for a variant that holds no lesson, which then has no position.
    const auto* lesson = qobject_cast<const AppointmentViewModel*>(appointment.value<QObject*>());
    if (lesson == nullptr || !m_agendaLoaded) {
        return std::nullopt;
    }
    // Sought by id and not by pointer, because a reload can put a new object in the place of the
    // one the caller still holds.
    return PositionOfId(AgendaAppointments(), lesson->Appointment().id,
                        [](const AppointmentViewModel& shown) { return shown.Appointment().id; });
}

bool CoursePageViewModel::canShowNextAppointment(const QVariant& appointment) const
{
    return HasNeighbour(AppointmentPosition(appointment), AgendaAppointments().size(), 1);
}

bool CoursePageViewModel::canShowPreviousAppointment(const QVariant& appointment) const
{
    return HasNeighbour(AppointmentPosition(appointment), AgendaAppointments().size(), -1);
}

void CoursePageViewModel::ShowNeighbourAppointment(const QVariant& appointment, int step)
{
    const std::optional<qsizetype> at = AppointmentPosition(appointment);
    // This test has to turn down a missing position as well as both ends, since the position is
    // dereferenced and stepped from below. With 3 lessons and step 1, position 1 leads to 2, while
    // position 2 has nothing after it.
    if (!HasNeighbour(at, AgendaAppointments().size(), step)) {
        return;
    }
    m_messenger.Send(SelectAppointmentMessage{AgendaAppointments().at(*at + step)->Appointment()});
}

QCoro::Task<void> CoursePageViewModel::AddLesson()
{
    IContentDialogService& dialogs = m_course->Services()->dialogService;
    // The course and the factory are copied, since the page may take another course while the
    // dialog is open, and the lambda still needs both.
    const vellora::Course course = m_course->Course();
    auto factory = m_course->Dialogs().addLesson;
    co_await Commands::AddLessonCommand(
        [factory, course](DateTime day) -> std::unique_ptr<IDialogViewModel> { return factory(course, day); },
        dialogs, DateTime::Today());
}

// ---- Students -----------------------------------------------------------------------------------

StudentsPerformanceViewModel* CoursePageViewModel::StudentsPerformance()
{
    // Made once and then returned as it is until DropCourseTabs clears it. Without a course or a
    // factory the result is null, which callers must expect.
    if (m_studentsPerformance == nullptr && m_course && m_course->GradingFactories().studentsPerformance) {
        m_studentsPerformance = m_course->GradingFactories().studentsPerformance(this);
        m_studentsPerformance->SetCourse(m_course->Course());
    }
    return m_studentsPerformance;
}

QVariantList CoursePageViewModel::AddStudentMenuItemObjects() const
{
    return ObjectList(m_addStudentMenuItems);
}

void CoursePageViewModel::SetIsShowingLegend(bool showing)
{
    if (AssignAndNotify(m_isShowingLegend, showing, this, &CoursePageViewModel::isShowingLegendChanged)) {
        // The legend command's condition reads this flag, so it is asked again whenever the flag
        // changes.
        m_showLegend->raiseCanExecuteChanged();
    }
}

QCoro::Task<void> CoursePageViewModel::ShowAttendanceLegend()
{
    // The page may be destroyed while the dialog is open; this pointer then turns null, and the
    // flag is left alone afterwards.
    QPointer<CoursePageViewModel> self(this);
    IContentDialogService& dialogs = m_course->Services()->dialogService;
    // Set before the wait, so the command is disabled for as long as the dialog is open.
    SetIsShowingLegend(true);
    DialogRequest request(this, Resources::AttendanceLegend(), CourseTemplates::AttendanceLegend,
                          Resources::Close());
    // The legend can be opened again after any end of the dialog, also a failed one.
    std::exception_ptr failure;
    try {
        co_await dialogs.ShowAsync(request);
    } catch (...) {
        // The error is kept until the flag has been reset and is then passed on to whoever awaits
        // the command.
        failure = std::current_exception();
    }
    if (self) {
        SetIsShowingLegend(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// ---- Grading ------------------------------------------------------------------------------------

GradingTreeViewModel* CoursePageViewModel::EditGradingTree()
{
    if (m_editGradingTree == nullptr && m_course && m_course->GradingFactories().gradingTree) {
        std::unique_ptr<GradingTreeViewModel> tree = m_course->GradingFactories().gradingTree();
        tree->SetCourse(m_course->Course());
        tree->SetMode(0);
        tree->SetStudent(std::nullopt);
        // The tree is told to create a final score only when the store has no final score criteria
        // for the course.
        tree->SetCreateFinalScore(!m_data.grading->GetFinalScoreCriteria(m_course->Course()).has_value());
        tree->Reset();
        // The member is set only after the tree is fully prepared. If a step above throws, the
        // unique_ptr frees the tree, the member stays null and the next call tries again. From
        // here on the page owns the tree as its parent.
        m_editGradingTree = tree.release();
        m_editGradingTree->setParent(this);
    }
    return m_editGradingTree;
}

} // namespace vellora
