/*
 * Presents one course to the views: its texts, menus and commands, and its students and their
 * count, which are read on a worker thread once a getter asks for them. Such a getter returns what
 * is known now and starts the read; a signal later makes the views ask again. Messages and a newly
 * set course outdate these results, and two generation counters, one for the list and one for the
 * count, keep a read begun before such a change from being taken over. Code that continues after
 * an await checks a QPointer or uses local copies, because the view model may be destroyed
 * meanwhile.
 */
#include "viewmodels/courses/courseviewmodel.h"

#include "models/coursecolor.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/coursemembers/studentincourseviewmodel.h"
#include "viewmodels/courses/coursetermtexts.h"
#include "viewmodels/courses/editcourseviewmodel.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/schedule/schedulemessages.h"
#include "viewmodels/students/studentmessages.h"

#include "common/awaitsignal.h"
#include "common/datetimeextensions.h"
#include "common/error.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/iemailservice.h"
#include "contracts/imessageboxservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/studenthelper.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"

#include <QLoggingCategory>
#include <QPointer>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {
Q_LOGGING_CATEGORY(lcCourseCount, "vellora.courses.count")
Q_LOGGING_CATEGORY(lcCourseStudents, "vellora.courses.students")
} // namespace

namespace {

// Delete compares the current page with these two names: on either it stays, from elsewhere it
// goes to HomePage.
const QString HomePage = u"Views.HomeView"_s;
const QString CourseListPage = u"Views.NewCoursesPage"_s;

} // namespace

// Without services the commands still exist, so views can bind them, but they report themselves
// unavailable, and no messages are registered.
CourseViewModel::CourseViewModel(IVelloraSettingsService& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    CreateCommands();
}

CourseViewModel::CourseViewModel(IVelloraSettingsService& settings, const CourseViewModelServices& services,
                                 QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_services(services)
    , m_termTexts(services.dataService.courses)
{
    CreateCommands();
    RegisterMessages();
}

CourseViewModel::~CourseViewModel()
{
    // The registered handlers capture this, so they must be gone before the object is. Without
    // services nothing was registered.
    if (m_services) {
        m_services->messenger.UnregisterAll(this);
    }
}

void CourseViewModel::CreateCommands()
{
    // Evaluated when a command is asked, not when it is created. The command bodies that
    // dereference m_services rely on this check.
    const auto available = [this] { return m_services.has_value(); };
    m_show = new Command(
        [this]() {
            if (m_services) {
                m_services->navigationService.NavigateToCourse(m_course);
            }
        },
        available, this);
    m_showHide = new Command([this]() { return ToggleIsHidden(); }, available, this);
    m_editCourse = new Command([this]() { return EditCourse(); }, available, this);
    m_showDeleteFlyout = new Command([this]() { return ShowDeleteFlyout(); }, available, this);
    m_delete = new Command([this]() { return Delete(); }, available, this);
    m_sendMail = new Command([this]() { return SendMailToAllStudents(); }, available, this);
    // The dialog factories are optional. ExportToExcel calls its factory without testing it, so
    // the command has to stay unavailable while none is set.
    m_exportToExcel =
        new Command([this]() { return ExportToExcel(); },
                    [this] { return m_services.has_value() && bool(m_dialogs.exportToExcel); }, this);
    m_addStudent = new Command([this]() { return AddStudent(); },
                               [this] { return m_services.has_value() && bool(m_dialogs.addStudent); }, this);
    m_importStudents = new Command(
        [this]() { return ImportStudents(); },
        [this] { return m_services.has_value() && bool(m_dialogs.studentsPicker) && !m_isPickerOpen; }, this);
    // A course can be continued from its last term alone, and only if it has appointment rules.
    // The services are tested first because both store calls go through them.
    m_continueCourse =
        new Command([this]() { return ContinueCourse(); },
                    [this] {
                        return m_services && m_services->dataService.courses->IsLastTerm(m_course) &&
                               !m_services->dataService.appointments->GetAppointmentRules(m_course).isEmpty();
                    },
                    this);
    m_chooseTerm =
        new Command([this]() { return ChooseTerm(); }, [this] { return HasMultipleTerms(); }, this);
    // HasMultipleTerms is false without services, so the short circuit also protects the
    // dereference after it. With three terms, the command is available on the third and not on the
    // first two.
    m_deleteTerm = new Command(
        [this]() { return DeleteTerm(); },
        [this] { return HasMultipleTerms() && m_services->dataService.courses->IsLastTerm(m_course); }, this);
    // The entries hold texts taken when they were built, such as hide or unhide, so a changed
    // course needs new ones.
    connect(this, &CourseViewModel::courseChanged, this, [this] { m_menuEntries.Invalidate(); });
    m_nextStudent =
        new Command([this](QVariant student) { ShowNeighbourStudent(student, 1); }, available, this);
    m_previousStudent =
        new Command([this](QVariant student) { ShowNeighbourStudent(student, -1); }, available, this);
}

void CourseViewModel::RegisterMessages()
{
    Messenger& messenger = m_services->messenger;
    // Three cases: a change without a course drops the list, a change naming this course goes to
    // OnStudentChanged with its kind, and one naming another course is ignored.
    messenger.Register<StudentChangedMessage>(this, [this](const StudentChangedMessage& message) {
        if (!message.Course) {
            // A change that names no course may concern any: read the students again.
            DropStudents();
            if (message.Student) {
                OnStudentChanged(*message.Student, StudentChangedMessage::Changed);
            }
        } else if (message.Course->id == m_course.id && message.Student) {
            OnStudentChanged(*message.Student, message.Kind);
        }
    });
    messenger.Register<StudentsAddedMessage>(this, [this](const StudentsAddedMessage& message) {
        if (message.Course.id == m_course.id) {
            OnStudentsAdded(message.Students);
        }
    });
    // A student left a course or was deleted; the message names neither, so the members and their
    // count are read again. The course's row kept its old count otherwise.
    messenger.Register<ReloadStudentMasterDetailMessage>(
        this, [this](const ReloadStudentMasterDetailMessage&) { DropStudents(); });
    // A new order of names: the students are sorted again on their next read.
    messenger.Register<StudentNameSortingChangedMessage>(
        this, [this](const StudentNameSortingChangedMessage&) { DropStudents(); });
    // The term texts and the term commands are computed from the store when asked, so announcing
    // them is enough; m_course itself stays as it is.
    messenger.Register<TermsChangedMessage>(this, [this](const TermsChangedMessage&) {
        Q_EMIT courseChanged();
        RefreshTermCommands();
    });
    // Takes over the title, the courseId and the colour alone. Other fields, such as the hidden
    // flag, keep their present values, and the students are not read again.
    messenger.Register<ResetCourseMessage>(this, [this](const ResetCourseMessage& message) {
        if (message.Course && message.Course->id == m_course.id) {
            m_course.title = message.Course->title;
            m_course.courseId = message.Course->courseId;
            m_course.courseColor = message.Course->courseColor;
            Q_EMIT courseChanged();
        }
    });
}

void CourseViewModel::SetCourse(const vellora::Course& course)
{
    m_course = course;
    // Makes a load under way start over with the new course. If it began at generation 3, it finds
    // 4 when its read returns, discards that result and reads again with the new id.
    ++m_studentsGeneration;
    if (m_studentsLoaded) {
        m_studentsLoaded = false;
        // The member is emptied before the signals below, so a getter called from a handler cannot
        // hand out entries that are about to be deleted.
        for (StudentInCourseViewModel* student : std::exchange(m_students, {})) {
            student->deleteLater();
        }
    }
    Q_EMIT courseChanged();
    AnnounceStudents();
    RefreshTermCommands();
}

void CourseViewModel::UpdateVisibility()
{
    // Hidden only when both hold: the setting hides courses and this course is hidden. A hidden
    // course with the setting off gives !false, so it is visible.
    const bool visible = !m_settings.HideCourses() || !m_course.isHidden;
    if (visible != m_isVisibleInUI) {
        m_isVisibleInUI = visible;
        Q_EMIT isVisibleInUIChanged();
    }
    // Sent even when the visibility stayed the same, because the hide or unhide text may differ.
    Q_EMIT courseChanged();
}

// ---- Texts --------------------------------------------------------------------------------------

QString CourseViewModel::DisplayLongTitle() const
{
    // The title "Biology" with the code "7B" gives "Biology - 7B"; without a code the title stands
    // alone, and with neither the text for an unknown name is used.
    const QString title = DisplayTitle();
    const QString code = DisplayId();
    if (title.isEmpty() && code.isEmpty()) {
        return Resources::UnknownName();
    }
    return code.isEmpty() ? title : title + u" - "_s + code;
}

QString CourseViewModel::Color() const
{
    return CourseColorExtensions::ShownColor(CourseColor());
}

QString CourseViewModel::TextColor() const
{
    // Derived from the colour as shown, not from the stored one, so that the text suits the
    // background it is drawn on.
    return CourseColorExtensions::ReadableTextColor(Color());
}

QString CourseViewModel::ShowHideText() const
{
    return m_course.isHidden ? Resources::UnhideCourse() : Resources::HideCourse();
}

QString CourseViewModel::DisplayPeriod() const
{
    return m_termTexts != nullptr ? CourseTermTexts::PeriodText(*m_termTexts, m_course) : QString();
}

QString CourseViewModel::DisplayTermTitle() const
{
    return m_termTexts != nullptr ? CourseTermTexts::TermTitleText(*m_termTexts, m_course) : QString();
}

QString CourseViewModel::DisplayCourseTermTitle() const
{
    return DisplayTitle() + u" - "_s + DisplayTermTitle();
}

bool CourseViewModel::HasMultipleTerms() const
{
    // Asks the store on each call, so the answer follows added and deleted terms without a cached
    // value to refresh.
    return m_services && m_services->dataService.courses->GetTerms(m_course.id).size() > 1;
}

bool CourseViewModel::HasStudents() const
{
    // The store's members, without building the list.
    return m_services && !m_services->dataService.students->GetStudents(m_course.id).isEmpty();
}

QString CourseViewModel::DeleteMessage() const
{
    return Resources::Format(Resources::DeleteCourseMessage(), DisplayTitle());
}

void CourseViewModel::SetDeleteAllStudents(bool deleteAllStudents)
{
    AssignAndNotify(m_deleteAllStudents, deleteAllStudents, this, &CourseViewModel::deleteAllStudentsChanged);
}

// ---- Students -----------------------------------------------------------------------------------

const QList<StudentInCourseViewModel*>& CourseViewModel::Students() const
{
    // The list may still be empty on the first read; studentsChanged tells the views when to read
    // it again.
    StartStudentsLoad();
    return m_students;
}

StudentComparer CourseViewModel::StudentOrder() const
{
    return StudentComparer(static_cast<GenderSortingStrategy>(m_settings.GenderSortingStrategy()),
                           m_settings.SortByFirstName(), m_settings.SortByIdFirst());
}

StudentInCourseViewModel* CourseViewModel::MakeStudentInCourse(const Student& student)
{
    // Starts from a copy of m_studentServices and overwrites the data, commands and settings with
    // this course's own. Needs m_services, which LoadStudents has checked. The entry is a child of
    // this view model and is otherwise freed through deleteLater when the list is dropped.
    StudentServices services = m_studentServices;
    services.data = m_services->dataService;
    services.commands = &m_services->commandService;
    services.settings = &m_settings;
    auto* entry = new StudentInCourseViewModel(services, this);
    entry->Init(student);
    entry->CourseModel = m_course;
    return entry;
}

void CourseViewModel::StartStudentsLoad() const
{
    // A running load is left alone here; otherwise each getter call during it would add another
    // coroutine waiting for its end. After a failed load neither flag is set, so the next read
    // tries again.
    if (m_studentsLoaded || m_isLoadingStudents || !m_services) {
        return;
    }
    // A getter starts it; its failure is told here, as nobody waits for it.
    const_cast<CourseViewModel*>(this)->LoadStudents().then([] {},
                                                            [id = m_course.id](const std::exception& error) {
                                                                qCWarning(lcCourseStudents)
                                                                    << "The students of course" << id
                                                                    << "could not be read:" << error.what();
                                                            });
}

QCoro::Task<void> CourseViewModel::LoadStudents()
{
    if (!m_services) {
        co_return;
    }
    QPointer<CourseViewModel> self(this);
    // A caller that arrives during a load waits for it instead of starting a second one. It is a
    // loop because several callers may wake together after a failure: the first begins a new load
    // and the others wait again.
    while (m_isLoadingStudents) {
        co_await AwaitSignal(this, &CourseViewModel::studentsLoadEnded);
        if (!self) {
            co_return;
        }
    }
    if (m_studentsLoaded) {
        co_return;
    }
    m_isLoadingStudents = true;
    // Copied, like the id and the order below, so that the worker never touches this object, which
    // may be destroyed while it reads.
    const StoreReads<StudentReads> data = m_services->dataService;
    std::optional<QList<Student>> read;
    // A change of the students while they are read (one joins, the order or the course changes)
    // may be missing from what was read: they are read again.
    while (!read) {
        // Taken before the id and the sort order, so a later change to either is noticed when the
        // result comes back.
        const int generation = m_studentsGeneration;
        const int courseId = m_course.id;
        const StudentComparer order = StudentOrder();
        // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
        QCoro::Task<QList<Student>> reading = RunOnWorker([data, courseId, order] {
            QList<Student> students = data.students->GetStudents(courseId);
            // A stable sort keeps the store's order for students the comparer treats as equal.
            std::stable_sort(students.begin(), students.end(), order);
            return students;
        });
        QList<Student> students;
        try {
            students = co_await std::move(reading);
        } catch (...) {
            // The flag is cleared before the signal, or the waiting callers would see a load still
            // running and wait again. They then try the load themselves, while this caller gets
            // the exception.
            if (self) {
                self->m_isLoadingStudents = false;
                Q_EMIT self->studentsLoadEnded();
            }
            throw;
        }
        // Has to come before the generation is compared, since that reads a member.
        if (!self) {
            co_return;
        }
        if (generation == m_studentsGeneration) {
            read = std::move(students);
        }
    }
    // Nothing is awaited between the generation check and this point, so the entries match the
    // current course. The list is empty here, because SetCourse and DropStudents empty it when
    // they clear m_studentsLoaded.
    m_students.reserve(read->size());
    for (const Student& student : std::as_const(*read)) {
        m_students.append(MakeStudentInCourse(student));
    }
    // Both flags are set before the signals: waiting callers then find the list loaded and return,
    // and getters called by the views do not start another load.
    m_studentsLoaded = true;
    m_isLoadingStudents = false;
    Q_EMIT studentsLoadEnded();
    AnnounceStudents();
}

QStringList CourseViewModel::StudentNames() const
{
    QStringList names;
    // Goes through Students(), so asking for the names also starts the load, and they stay empty
    // until it has finished.
    for (const StudentInCourseViewModel* student : Students()) {
        names << student->GetStudent().ToString();
    }
    return names;
}

QString CourseViewModel::DisplayStudentsCount() const
{
    StartStudentCount();
    // No count yet gives an empty text, whereas a known zero gives "(0)"; 24 students give "(24)".
    // An outdated count is still shown while the new one is read.
    if (!m_studentCount) {
        return QString();
    }
    return u"("_s + QString::number(*m_studentCount) + u')';
}

QString CourseViewModel::DisplayStudentsCountLong() const
{
    StartStudentCount();
    if (!m_studentCount) {
        return QString();
    }
    const int count = *m_studentCount;
    // Zero has a text of its own here, unlike in the short form.
    return count == 0 ? Resources::NoStudents() : Resources::Students() + u": "_s + QString::number(count);
}

void CourseViewModel::StartStudentCount() const
{
    // A count that is present and not stale is final, and one already running is enough, however
    // many views ask.
    if ((m_studentCount && !m_isCountStale) || m_isCounting || !m_services) {
        return;
    }
    // A getter starts it; its failure is told here, as nobody waits for it.
    const_cast<CourseViewModel*>(this)->LoadStudentCount().then(
        [] {},
        [id = m_course.id](const std::exception& error) {
            qCWarning(lcCourseCount) << "The students of course" << id
                                     << "could not be counted:" << error.what();
        });
}

QCoro::Task<void> CourseViewModel::LoadStudentCount()
{
    if ((m_studentCount && !m_isCountStale) || m_isCounting || !m_services) {
        co_return;
    }
    m_isCounting = true;
    QPointer<CourseViewModel> self(this);
    const int generation = m_countGeneration;
    const StoreReads<StudentReads> data = m_services->dataService;
    const int courseId = m_course.id;
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<int> counting = RunOnWorker(
        [data, courseId] { return static_cast<int>(data.students->GetStudents(courseId).size()); });
    int count = 0;
    try {
        count = co_await std::move(counting);
    } catch (...) {
        // No signal is sent on failure: the views would read the count in answer, start it again
        // and, if it kept failing, repeat this without end. The next ordinary read tries again.
        if (self) {
            self->m_isCounting = false;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    m_isCounting = false;
    // If the students changed meanwhile, for instance from generation 5 to 6, the result is
    // discarded and the count stays stale. The signal below then leads the views to a getter that
    // starts a new count.
    if (generation == m_countGeneration) {
        m_studentCount = count;
        m_isCountStale = false;
    }
    // Told after the current binding has ended: the getter that started the count may be reading
    // still. A count of students that changed meanwhile is not kept: the views read, and so count,
    // again.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT studentCountChanged(); }, Qt::QueuedConnection);
}

void CourseViewModel::DropStudentCount()
{
    // The last count stays shown until the new one is known.
    ++m_countGeneration;
    // Set before the signal, because the views answer it by calling a getter, and that getter
    // starts a new count only if it finds the old one stale.
    m_isCountStale = true;
    Q_EMIT studentCountChanged();
}

void CourseViewModel::DropStudents()
{
    // Raised even when no list is loaded, since a load may be under way and must then read again.
    ++m_studentsGeneration;
    if (m_studentsLoaded) {
        m_studentsLoaded = false;
        // Freed once the views have let go of them.
        const QList<StudentInCourseViewModel*> dropped = std::exchange(m_students, {});
        // Announced while the old entries still exist, so that the views can release them first.
        // As m_studentsLoaded is already false, this also marks the count as stale.
        AnnounceStudents();
        for (StudentInCourseViewModel* student : dropped) {
            student->deleteLater();
        }
    } else {
        // The count is read without the list.
        DropStudentCount();
    }
}

void CourseViewModel::AnnounceStudents()
{
    // A loaded list settles the count, so no separate read is needed. Raising the generation keeps
    // a count that is still running from replacing the list's size with an older number.
    if (m_studentsLoaded) {
        // The count is the list's; a count under way is not kept.
        ++m_countGeneration;
        m_studentCount = static_cast<int>(m_students.size());
        m_isCountStale = false;
        Q_EMIT studentsChanged();
        Q_EMIT studentCountChanged();
    } else {
        // Views that read the list in answer start its load, and the count is read separately. If
        // the list arrives first, its size wins.
        Q_EMIT studentsChanged();
        DropStudentCount();
    }
}

QStringList CourseViewModel::MailRecipients() const
{
    QStringList addresses;
    if (!m_services) {
        return addresses;
    }
    // Relies on a loaded list, which is why SendMailToAllStudents awaits LoadStudents before
    // calling this.
    for (const StudentInCourseViewModel* entry : Students()) {
        const Student& student = entry->GetStudent();
        const QList<Contact> mails = m_services->dataService.students->GetContacts(student.id, u"mail"_s);
        if (mails.isEmpty()) {
            continue;
        }
        // The first mail contact of a student decides; a blank one adds nothing. Addresses that
        // differ only in case count as the same, so two siblings sharing one get a single entry.
        const QString address = mails.first().contactContent.value_or(QString()).trimmed();
        if (!address.isEmpty() && !addresses.contains(address, Qt::CaseInsensitive)) {
            addresses << address;
        }
    }
    return addresses;
}

// ---- Menus --------------------------------------------------------------------------------------

QList<MenuItemViewModel*> CourseViewModel::MenuItems(QObject* owner)
{
    // Builds new items on each call and passes them the owner, while the commands stay those of
    // the course. The hide or unhide text is fixed at this moment.
    return {
        new MenuItemViewModel(Resources::Show(), m_show, {}, owner),
        new MenuItemSeparatorViewModel(owner),
        new MenuItemViewModel(Resources::Edit(), m_editCourse, {}, owner),
        new MenuItemViewModel(ShowHideText(), m_showHide, {}, owner),
        new MenuItemSeparatorViewModel(owner),
        new MenuItemViewModel(Resources::Delete(), m_showDeleteFlyout, {}, owner),
    };
}

QList<MenuItemViewModel*> CourseViewModel::GetMenuItems(QObject* owner)
{
    return {
        new MenuItemViewModel(Resources::ChooseTerm(), m_chooseTerm, {}, owner),
        new MenuItemViewModel(Resources::ContinueCourse(), m_continueCourse, {}, owner),
        new MenuItemViewModel(Resources::DeleteTerm(), m_deleteTerm, {}, owner),
        new MenuItemSeparatorViewModel(owner),
        new MenuItemViewModel(Resources::ExportToExcel(), m_exportToExcel, {}, owner),
        new MenuItemSeparatorViewModel(owner),
        new MenuItemViewModel(Resources::SendMailToCourse(), m_sendMail, {}, owner),
    };
}

QList<QObject*> CourseViewModel::MenuItemObjects()
{
    return m_menuEntries.Entries([this](QObject* owner) {
        QList<QObject*> entries;
        // Copied one by one, because a list of MenuItemViewModel pointers does not convert to a
        // list of QObject pointers.
        for (MenuItemViewModel* item : MenuItems(owner)) {
            entries << item;
        }
        return entries;
    });
}

QVariantList CourseViewModel::MenuItemList()
{
    return ObjectList(MenuItemObjects());
}

// ---- Commands -----------------------------------------------------------------------------------

QCoro::Task<void> CourseViewModel::ToggleIsHidden()
{
    QPointer<CourseViewModel> self(this);
    // Copied before the first await, so that the failure message can be shown even if this view
    // model is gone by then.
    const CourseViewModelServices services = *m_services;
    const int id = m_course.id;
    // Remembered from before the command, so the title of a failure message names the action that
    // was tried.
    const bool hidden = m_course.isHidden;
    std::optional<vellora::Course> changed;
    bool failed = false;
    QString failure;
    try {
        // The list moves the course only once the store has it.
        // One await per statement: an await in each branch of a conditional breaks the frame.
        if (hidden) {
            changed = co_await services.commandService.ShowCourse(id);
        } else {
            changed = co_await services.commandService.HideCourse(id);
        }
    } catch (const Error& error) {
        // The failure is only noted here and shown after the handler, because C++ does not allow
        // co_await inside a catch block. Exceptions of other types pass on to the caller.
        failed = true;
        failure = error.Message();
    }
    if (failed) {
        const QString title = hidden ? Resources::UnhideCourse() : Resources::HideCourse();
        co_await services.messageBoxService.ShowAsync(failure, title);
        co_return;
    }
    if (!self || !changed) {
        co_return;
    }
    m_course = *changed;
    Q_EMIT courseChanged();
    UpdateVisibility();
    // Sent last, so that receivers get the stored state and find this view model already updated.
    services.messenger.Send(ShowHideCourseMessage{m_course});
}

QCoro::Task<void> CourseViewModel::ShowDeleteFlyout()
{
    // The question uses this view model as its context and runs m_delete as its primary command,
    // so Delete executes while the dialog is still open.
    DialogRequest request(this, Resources::DeleteCourseHeader(), CourseTemplates::DeleteCourse,
                          Resources::Delete(), m_delete, Resources::Cancel());
    co_await m_services->dialogService.ShowAsync(request);
}

QCoro::Task<void> CourseViewModel::Delete()
{
    QPointer<CourseViewModel> self(this);
    const CourseViewModelServices services = *m_services;
    // After the deletion is awaited, the rest uses this copy and the copied services and no
    // member, so it still works if the messages lead to this view model being freed.
    const vellora::Course course = m_course;
    // Awaited: a failure reaches the dialog, which stays open and shows it, and nothing claims the
    // course is gone while it is still stored.
    co_await services.commandService.DeleteCourse(course.id, m_deleteAllStudents);
    services.messenger.Send(course, CourseDeletedToken);
    // The course's lessons leave the agenda and the schedule.
    services.messenger.Send(UpdateScheduleMessage{});
    // The course list stays where it is and drops the row; any other page of the course goes home.
    if (!services.navigationService.IsCurrentPage(HomePage) &&
        !services.navigationService.IsCurrentPage(CourseListPage)) {
        co_await services.navigationService.NavigateTo(HomePage);
    }
}

QCoro::Task<void> CourseViewModel::EditCourse()
{
    const CourseViewModelServices services = *m_services;
    // Lives in the coroutine's frame, and the request points to it and to its command. Awaiting
    // the dialog keeps it alive until the dialog has ended.
    EditCourseViewModel editor(services.commandService, services.messenger);
    editor.SetCourse(m_course);
    editor.Reset();
    DialogRequest request(&editor, Resources::EditCourse(), CourseTemplates::EditCourse, Resources::Save(),
                          editor.SaveCommand(), Resources::Cancel());
    co_await services.dialogService.ShowAsync(request);
}

QCoro::Task<void> CourseViewModel::ExportToExcel()
{
    const CourseViewModelServices services = *m_services;
    // Owned here until the dialog has ended, because the request holds the context and commands of
    // the exporter without owning them.
    std::unique_ptr<IDialogViewModel> exporter = m_dialogs.exportToExcel(*this);
    DialogRequest request(exporter->DialogContext(), Resources::ExportToExcel(),
                          CourseTemplates::ExportCourseToExcel, Resources::Export(),
                          exporter->DialogSaveCommand(), Resources::Cancel(),
                          exporter->DialogCancelCommand());
    // The export closes the dialog itself once the file is saved; Cancel stops a running export.
    request.KeepOpenOnPrimary = true;
    request.SecondaryStopsPrimary = true;
    co_await services.dialogService.ShowAsync(request);
}

QCoro::Task<void> CourseViewModel::SendMailToAllStudents()
{
    QPointer<CourseViewModel> self(this);
    const CourseViewModelServices services = *m_services;
    // Students() alone would only start the load and could return an empty list, which would look
    // like a course without addresses. A failed load leaves this method before any mail is sent.
    co_await LoadStudents();
    if (!self) {
        co_return;
    }
    const QStringList addresses = MailRecipients();
    // Without a single address the mail service is not called. From here on only locals are used,
    // so this view model is not needed any longer.
    if (addresses.isEmpty()) {
        co_await services.messageBoxService.ShowAsync(Resources::NoStudentsWithEmailAddresses(),
                                                      Resources::SendingOfMailNotPossible());
        co_return;
    }
    bool failed = false;
    QString failure;
    try {
        co_await services.emailService.Send(addresses);
    } catch (const Error& error) {
        failed = true;
        failure = error.Message();
    }
    if (failed) {
        // Lists the addresses one per line, followed by the text of the error, so the recipients
        // remain at hand although the mail could not be sent.
        QString message = Resources::MailSendAdressesError() + u"\n\n"_s;
        for (const QString& address : addresses) {
            message += address + u"\r\n"_s;
        }
        message += u"\n\n"_s + failure;
        co_await services.messageBoxService.ShowAsync(message, Resources::SendEmailFailed());
    }
}

} // namespace vellora
