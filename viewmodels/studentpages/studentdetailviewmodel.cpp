/*
 * Holds the state behind a student's detail page: the header, the contact info and, for the
 * selected course, one entry per term with remarks, attendance, lessons and grades. Init takes the
 * student's course tree and selects its first course, and SelectCourse decides which term is shown
 * first. Most child objects are made on their first read; a change drops the cached rows and
 * signals, so that the next read builds them again. Edits run as coroutines that ask in a dialog,
 * write through the command service and then refresh what is shown.
 */
#include "viewmodels/studentpages/studentdetailviewmodel.h"

#include "models/coursecolor.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/students/reusableremarksviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"

#include "common/datetimeextensions.h"
#include "common/error.h"
#include "common/messageof.h"
#include "contracts/iattendancesdataservice.h"
#include "contracts/icommandservice.h"
#include "contracts/icoursemembershipdataservice.h"
#include "contracts/igradingdataservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"

#include <QPointer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Asks for a remark of the student, the one of a course or the general one, with the text stored
// so far. Named arguments: GCC 12 destroys temporaries made inside a co_await expression twice.
QCoro::Task<InputTextResult> AskRemark(IContentDialogService& dialogs, QString heading, QString current)
{
    QString watermark = Resources::RemarkWatermark();
    QString save = Resources::Save();
    QString cancel = Resources::Cancel();
    co_return co_await dialogs.ShowInputTextDialog(std::move(heading), std::move(watermark), std::move(save),
                                                   std::move(cancel), true, std::move(current));
}

// Frees rows that were replaced. A shown view may still read them until it has taken the new ones,
// so they go on the next turn of the event loop.
template <typename T>
void DropRows(const QList<T*>& rows)
{
    for (T* row : rows) {
        row->deleteLater();
    }
}

// Frees a lazily made list, which is made again on its next read.
template <typename T>
void DropRows(std::optional<QList<T*>>& rows)
{
    if (rows) {
        DropRows(*rows);
        rows.reset();
    }
}

// Pads both parts with zeros to two digits: 8 hours and 5 minutes give 08:05.
QString TwoDigitTime(const TimeSpan& time)
{
    return u"%1:%2"_s.arg(time.Hours(), 2, 10, QLatin1Char('0')).arg(time.Minutes(), 2, 10, QLatin1Char('0'));
}

} // namespace

StudentDetailAttendanceRemarkStatusSumViewModel::StudentDetailAttendanceRemarkStatusSumViewModel(
    const StudentRemarkStatusAggregate& sum, QObject* parent)
    : QObject(parent)
    , m_sum(sum)
{}

StudentDetailAttendanceSumViewModel::StudentDetailAttendanceSumViewModel(QObject* parent)
    : QObject(parent)
{}

// Can be called again with new sums. A null aggregate throws before anything is changed, so the
// sums held so far stay.
void StudentDetailAttendanceSumViewModel::Init(std::shared_ptr<const StudentAttendanceSumAggregate> sums)
{
    if (!sums) {
        throw ArgumentError(u"studentAttendanceSum"_s);
    }
    m_sums = std::move(sums);
    QList<StudentDetailAttendanceRemarkStatusSumViewModel*> remarkSums;
    for (const StudentRemarkStatusAggregate& sum : m_sums->RemarkStatuses) {
        remarkSums << new StudentDetailAttendanceRemarkStatusSumViewModel(sum, this);
    }
    // The new rows are in place before the signal, so a view that reads them in its handler gets
    // the new list, while the old rows are freed only afterwards.
    const QList<StudentDetailAttendanceRemarkStatusSumViewModel*> old =
        std::exchange(m_remarkSums, remarkSums);
    Q_EMIT sumsChanged();
    DropRows(old);
}

QVariantList StudentDetailAttendanceSumViewModel::RemarkStatuusSumObjects() const
{
    return ObjectList(m_remarkSums);
}

StudentDetailLessonViewModel::StudentDetailLessonViewModel(const StudentServices& services,
                                                           const StudentDetailServices& detail,
                                                           QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_detail(detail)
{}

// Meant to be called once per object: the remark statuses are appended to the list, not replaced.
// LoadLessons makes new entries for each load instead of filling old ones again.
void StudentDetailLessonViewModel::Init(const vellora::Course& term, const StudentLessonAggregate& lesson,
                                        QString dateColor)
{
    m_term = term;
    m_lesson = lesson;
    m_dateColor =
        !dateColor.isEmpty() ? std::move(dateColor) : CourseColorExtensions::TextColorOnLight(CourseColor());
    for (const RemarkStatus& status : m_lesson.RemarkStatuses) {
        // Without the factory the lesson is still filled, only without remark status entries.
        if (m_detail.createRemarkStatus) {
            StudentDetailRemarkStatusViewModel* entry = m_detail.createRemarkStatus(this);
            entry->Init(status);
            m_remarkStatuus << entry;
        }
    }
}

QString StudentDetailLessonViewModel::DisplayDate() const
{
    const DateTime& day = m_lesson.Appointment.firstDay;
    return DateTimeExtensions::ToWeekdayDayString(day, false);
}

QString StudentDetailLessonViewModel::DisplayTime() const
{
    return TwoDigitTime(m_lesson.Appointment.startTime) + u" - "_s +
           TwoDigitTime(m_lesson.Appointment.endTime);
}

// The marks do not exclude each other, and their order is that of the table below, not that of the
// data. A lesson with IsLate and IsHomeworkMissing gives Late, then HomeworkMissing.
QList<int> StudentDetailLessonViewModel::AttendanceMarks() const
{
    const std::pair<bool, AttendanceMark> marks[] = {
        {IsLate(), Late},
        {IsLateExcused(), LateExcused},
        {IsMissingWithoutExcuse(), MissingWithoutExcuse},
        {IsExcused(), Excused},
        {IsHomeworkMissing(), HomeworkMissing},
        {IsMaterialMissing(), MaterialMissing},
    };
    QList<int> shown;
    for (const auto& [applies, mark] : marks) {
        if (applies) {
            shown << mark;
        }
    }
    return shown;
}

QCoro::Task<void> StudentDetailLessonViewModel::OpenLesson()
{
    if (m_services.navigation == nullptr) {
        co_return;
    }
    // Both ids travel in one string with three underscores between them: term 12 and appointment
    // 345 become 12___345.
    const QString parameter = u"%1___%2"_s.arg(m_term.id).arg(m_lesson.Appointment.id);
    co_await m_services.navigation->InternalNavigate(u"Views.NewLessonsView"_s, parameter);
}

Command* StudentDetailLessonViewModel::OpenLessonCommand()
{
    return LazyCommand(m_open, this, [this] { return OpenLesson(); });
}

QVariantList StudentDetailLessonViewModel::RemarkStatuusObjects() const
{
    return ObjectList(m_remarkStatuus);
}

StudentDetailLessonsViewModel::StudentDetailLessonsViewModel(const StudentServices& services,
                                                             const StudentDetailServices& detail,
                                                             const StudentCourseAggregate& studentCourse,
                                                             const vellora::Course& term, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_detail(detail)
    , m_studentCourse(studentCourse)
    , m_term(term)
{}

// Without the attendance service or a student the list stays as it is and no signal is sent.
// Exceptions of the service pass through to the caller; the term's Lessons() turns them into an
// error text.
void StudentDetailLessonsViewModel::LoadLessons()
{
    if (m_detail.attendances == nullptr || !m_studentCourse.Student) {
        return;
    }
    // Read before anything is replaced, so a failure here leaves the lessons shown so far
    // untouched.
    const std::shared_ptr<const StudentLessonsAggregate> aggregate =
        m_detail.attendances->GetNoteworthyStudentLessonsAggregate(m_term, *m_studentCourse.Student);
    QList<StudentDetailLessonViewModel*> lessons;
    // Worked out once for the term and handed to every lesson, which would otherwise derive its
    // own colour in Init.
    const QString dateColor = CourseColorExtensions::TextColorOnLight(m_term.courseColor.value_or(QString()));
    for (const StudentLessonAggregate& lesson : aggregate->Lessons) {
        auto* entry = new StudentDetailLessonViewModel(m_services, m_detail, this);
        entry->Init(m_term, lesson, dateColor);
        lessons << entry;
    }
    const QList<StudentDetailLessonViewModel*> old = std::exchange(m_lessons, lessons);
    Q_EMIT lessonsChanged();
    DropRows(old);
}

QVariantList StudentDetailLessonsViewModel::LessonObjects() const
{
    return ObjectList(m_lessons);
}

// One line of the flattened grade tree. Level is the depth, 0 for a root, and expanded is the
// state at the time the line was made: toggling builds new lines instead of changing this one.
StudentDetailGradeRowViewModel::StudentDetailGradeRowViewModel(
    StudentDetailGradeViewModel* grade, int level, bool expanded,
    std::function<void(StudentDetailGradeRowViewModel*)> toggle, QObject* parent)
    : QObject(parent)
    , m_toggle(std::move(toggle))
    , m_grade(grade)
    , m_level(level)
    , m_expanded(expanded)
{}

bool StudentDetailGradeRowViewModel::HasChildren() const
{
    return !m_grade->Grades().isEmpty();
}

void StudentDetailGradeRowViewModel::toggle()
{
    // The callback leads to toggleExpanded, which drops all lines including this one. That works
    // from inside this method only because dropped rows are deleted later by the event loop and
    // not at once.
    if (m_toggle) {
        m_toggle(this);
    }
}

StudentDetailTermViewModel::StudentDetailTermViewModel(const StudentServices& services,
                                                       const StudentDetailServices& detail, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_detail(detail)
{}

// The aggregate and the term are stored first, because ReadRemarks and the attendance sum read
// them. The sum is loaded here at once, while grades and lessons wait for their first read. An
// exception from the attendance service therefore reaches whoever builds the term.
void StudentDetailTermViewModel::Init(const StudentCourseAggregate& studentCourse,
                                      const vellora::Course& term)
{
    m_studentCourse = studentCourse;
    m_term = term;
    const CourseAggregate* entry = m_studentCourse.GetCourse(term.id);
    // A term that is not in the student's course tree gets an empty title.
    m_title = entry != nullptr ? entry->TermTitle : QString();
    ReadRemarks();
    if (m_detail.attendances != nullptr && m_studentCourse.Student) {
        AttendanceSum()->Init(
            m_detail.attendances->GetStudentAttendanceSumAggregate(m_term, m_studentCourse));
    }
}

// Reads the remark from the store and not from the aggregate, so EditRemarks can call it again
// after a change. A missing membership counts as an empty remark, and the signal is sent only when
// the text differs.
void StudentDetailTermViewModel::ReadRemarks()
{
    QString remarks;
    if (m_services.data.courses != nullptr && m_studentCourse.Student) {
        if (const std::optional<CourseMembership> membership =
                m_services.data.courses->GetCourseMembership(m_term.id, m_studentCourse.Student->id)) {
            remarks = membership->remark.value_or(QString());
        }
    }
    if (remarks != m_remarks) {
        m_remarks = remarks;
        Q_EMIT remarksChanged();
    }
}

const QList<MenuItemViewModel*>& StudentDetailTermViewModel::MenuItems()
{
    if (!m_menuItems) {
        m_menuItems = QList<MenuItemViewModel*>{new MenuItemViewModel(
            Resources::RemoveStudentFromCourse(), RemoveStudentFromCourseCommand(), QVariant(), this)};
    }
    return *m_menuItems;
}

QVariantList StudentDetailTermViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

// Returns null when there is no factory, so callers have to check. The first call also loads the
// grades and may therefore emit gradesErrorChanged from within a read.
StudentDetailGradesViewModel* StudentDetailTermViewModel::Grades()
{
    if (m_grades == nullptr && m_detail.createGrades) {
        // Stored before LoadGrades, which works on m_grades. The student's courses and the course
        // id are set before the load as well, so that it runs for this student and this term.
        m_grades = m_detail.createGrades(this);
        m_grades->StudentCourse = m_studentCourse;
        m_grades->CourseId = m_term.id;
        LoadGrades();
    }
    return m_grades;
}

// Needs m_grades to be set. A failure is not passed on but shown as one general text, and a later
// load that succeeds clears that text again.
void StudentDetailTermViewModel::LoadGrades()
{
    QString error;
    try {
        m_grades->LoadGrades();
    } catch (const std::exception& failure) {
        error = MessageOf(failure);
    }
    const QString shown = error.isEmpty() ? QString() : Resources::MasterDetailLoadFailed();
    if (shown != m_gradesError) {
        m_gradesError = shown;
        Q_EMIT gradesErrorChanged();
    }
    // The lines point at grades of the previous load, so they go after a failed load too. No
    // gradeRowsChanged is sent here: a first load happens while GradeRows is being read, and
    // gradeCalculationChosen sends the signal itself.
    DropRows(m_gradeRows);
}

void StudentDetailTermViewModel::gradeCalculationChosen()
{
    // Grades() may load the tree for the first time right here, so the mode it was calculated with
    // is compared only afterwards. An equal mode needs no second load.
    if (Grades() == nullptr || m_services.settings == nullptr ||
        m_grades->LoadedGradeCalculationBehavior() == m_services.settings->GradeCalculationBehavior()) {
        return;
    }
    // A tree calculated under the old mode is calculated again as it loads.
    LoadGrades();
    Q_EMIT gradeRowsChanged();
}

// Walks the tree depth first, parent before children, and goes down only into expanded grades. An
// expanded root with two collapsed children gives three lines with the levels 0, 1 and 1; what
// lies below the children gets no line.
void StudentDetailTermViewModel::AddGradeRows(StudentDetailGradeViewModel* grade, int level,
                                              QList<StudentDetailGradeRowViewModel*>& rows)
{
    const int id = grade->Node().Criteria.id;
    // What the teacher chose for this criterion wins; ExpandOnLoad counts only as long as no
    // choice is stored under its id.
    const bool expanded = m_expanded->value(id, grade->ExpandOnLoad());
    rows << new StudentDetailGradeRowViewModel(
        grade, level, expanded, [this](StudentDetailGradeRowViewModel* row) { toggleExpanded(row); }, this);
    if (expanded) {
        for (StudentDetailGradeViewModel* child : grade->Grades()) {
            AddGradeRows(child, level + 1, rows);
        }
    }
}

const QList<StudentDetailGradeRowViewModel*>& StudentDetailTermViewModel::GradeRows()
{
    if (!m_gradeRows) {
        QList<StudentDetailGradeRowViewModel*> rows;
        if (Grades() != nullptr) {
            // The lines are collected in a local list because Grades() can drop m_gradeRows while
            // it loads.
            for (StudentDetailGradeViewModel* root : m_grades->Grades()) {
                AddGradeRows(root, 0, rows);
            }
        }
        m_gradeRows = std::move(rows);
    }
    return *m_gradeRows;
}

QVariantList StudentDetailTermViewModel::GradeRowObjects()
{
    return ObjectList(GradeRows());
}

// Takes a QObject so that the view can pass a row directly. Null, an object of another type and a
// line without children are ignored.
void StudentDetailTermViewModel::toggleExpanded(QObject* row)
{
    const auto* line = qobject_cast<StudentDetailGradeRowViewModel*>(row);
    if (line == nullptr || !line->HasChildren()) {
        return;
    }
    // The choice is stored before the lines are dropped, since the next read of GradeRows builds
    // the whole list from this map.
    m_expanded->insert(line->Grade()->Node().Criteria.id, !line->IsExpanded());
    DropRows(m_gradeRows);
    Q_EMIT gradeRowsChanged();
}

// Made on demand, so a term without attendance data still returns an object, one whose Init was
// never called.
StudentDetailAttendanceSumViewModel* StudentDetailTermViewModel::AttendanceSum()
{
    if (m_attendanceSum == nullptr) {
        m_attendanceSum = new StudentDetailAttendanceSumViewModel(this);
    }
    return m_attendanceSum;
}

StudentDetailLessonsViewModel* StudentDetailTermViewModel::Lessons()
{
    if (m_lessons == nullptr) {
        // The object is kept even when loading fails, so the lessons stay empty and later reads do
        // not try again; the error text tells why.
        m_lessons = new StudentDetailLessonsViewModel(m_services, m_detail, m_studentCourse, m_term, this);
        bool loaded = false;
        try {
            m_lessons->LoadLessons();
            loaded = true;
        } catch (const std::exception&) {
        }
        // Reported after the catch block, so the handlers of the signal do not run while the
        // exception is still being handled.
        if (!loaded) {
            m_lessonsError = Resources::MasterDetailLoadFailed();
            Q_EMIT lessonsErrorChanged();
        }
    }
    return m_lessons;
}

Command* StudentDetailTermViewModel::EditRemarksCommand()
{
    return LazyCommand(
        m_editRemarks, this, [this] { return EditRemarks(); },
        [this] { return m_detail.dialogs != nullptr; });
}

Command* StudentDetailTermViewModel::RemoveStudentFromCourseCommand()
{
    return LazyCommand(
        m_remove, this, [this] { return RemoveStudentFromCourse(); },
        [this] { return m_detail.dialogs != nullptr; });
}

QCoro::Task<void> StudentDetailTermViewModel::EditRemarks()
{
    if (m_detail.dialogs == nullptr || !m_studentCourse.Student) {
        co_return;
    }
    // This object may be deleted while the dialog is open or the remark is written, for example
    // when another course is selected and the terms are dropped. Members are therefore used after
    // a co_await only once self has been checked.
    QPointer<StudentDetailTermViewModel> self(this);
    ICommandService& commands = *m_services.commands;
    const int termId = m_term.id;
    const int studentId = m_studentCourse.Student->id;
    QCoro::Task<InputTextResult> asking = AskRemark(*m_detail.dialogs, Resources::EditRemark(), m_remarks);
    const InputTextResult answer = co_await std::move(asking);
    if (!self || answer.Result != 1) {
        co_return;
    }
    const std::optional<QString> text = answer.Text;
    co_await commands.ChangeCourseRemarks(termId, studentId, text);
    if (self) {
        // Reads the stored value back instead of taking over the typed text, so the page shows
        // what the store holds.
        ReadRemarks();
    }
}

QCoro::Task<void> StudentDetailTermViewModel::RemoveStudentFromCourse()
{
    if (m_detail.dialogs == nullptr || !m_studentCourse.Student) {
        co_return;
    }
    QPointer<StudentDetailTermViewModel> self(this);
    // Everything used after the dialog is taken into locals first. Once confirmed, the removal and
    // its message no longer touch this object, so they complete even if the term was dropped in
    // the meantime.
    ICommandService& commands = *m_services.commands;
    Messenger* messenger = m_detail.messenger;
    const int termId = m_term.id;
    const int studentId = m_studentCourse.Student->id;
    QString heading = Resources::RemoveStudentFromCourseHeader();
    // The course is named by its title and the term's title: Maths and Autumn give "Maths -
    // Autumn". A missing course title leaves its part empty.
    QString message = Resources::Format(Resources::RemoveStundentFromCourse(),
                                        StudentExtensions::FullName(*m_studentCourse.Student),
                                        m_term.title.value_or(QString()) + u" - "_s + m_title);
    QString remove = Resources::Remove();
    QString cancel = Resources::Cancel();
    const int answer = co_await m_detail.dialogs->ShowConfirmationDialog(
        std::move(heading), std::move(message), std::move(remove), std::move(cancel));
    if (answer != 1) {
        co_return;
    }
    co_await commands.LeaveCourse(termId, studentId);
    // Sent only after LeaveCourse has finished, so that receivers who read the data again find the
    // student gone. If the command throws, no message is sent.
    if (messenger != nullptr) {
        messenger->Send(ReloadStudentMasterDetailMessage{});
    }
}

StudentDetailHeaderViewModel::StudentDetailHeaderViewModel(Messenger* messenger,
                                                           const StudentCourseAggregate& studentCourse,
                                                           StudentAvatarServices avatars, QObject* parent)
    : QObject(parent)
    , m_messenger(messenger)
    , m_studentCourse(studentCourse)
    , m_avatars(std::move(avatars))
{}

StudentAvatarViewModel* StudentDetailHeaderViewModel::Avatar()
{
    if (m_avatar == nullptr) {
        m_avatar = new StudentAvatarViewModel(m_avatars, this);
        // Without a student the avatar is still returned, but its Init is not called.
        if (m_studentCourse.Student) {
            m_avatar->Init(&*m_studentCourse.Student);
        }
    }
    return m_avatar;
}

// Filled from the header's student courses on the first call only; later changes of the selection
// come through UpdateCourseSelection, called by ShowCourse.
CourseSelectionViewModel* StudentDetailHeaderViewModel::CourseSelection()
{
    if (m_courseSelection == nullptr) {
        m_courseSelection = new CourseSelectionViewModel(m_messenger, this);
        m_courseSelection->Init(m_studentCourse);
    }
    return m_courseSelection;
}

StudentDetailViewModel::StudentDetailViewModel(const StudentServices& services,
                                               const vellora::Student& student, QObject* parent)
    : StudentDetailViewModel(services, StudentDetailServices{}, student, parent)
{}

StudentDetailViewModel::StudentDetailViewModel(const StudentServices& services, StudentDetailServices detail,
                                               const vellora::Student& student, QObject* parent)
    : DetailViewModel(parent)
    , m_services(services)
    , m_detail(std::move(detail))
    , m_student(new StudentViewModel(services, this))
{
    // The student is held twice, in this view model and in m_studentCourse, and both have to be
    // changed together, as EditStudentRemarks does. Until Init is called there are no courses and
    // no shown term.
    m_student->Init(student);
    m_studentCourse.Student = student;
}

StudentDetailViewModel::~StudentDetailViewModel()
{
    // The handlers registered in Init capture this object and must not be called after it is gone.
    if (m_detail.messenger != nullptr) {
        m_detail.messenger->UnregisterAll(this);
    }
}

QVariantList StudentDetailViewModel::CourseObjects() const
{
    return ObjectList(m_student->CourseViewModels());
}

// Rejects an aggregate without a student before it changes anything, so m_studentCourse holds a
// student from the constructor on. Without a messenger the page is still filled, but it does not
// follow course changes or deleted contacts.
void StudentDetailViewModel::Init(const StudentCourseAggregate& studentCourse)
{
    if (!studentCourse.Student) {
        throw ArgumentError(u"studentCourse"_s);
    }
    m_studentCourse = studentCourse;
    const auto& chains = m_studentCourse.CourseTree.Courses;
    // A student without courses selects null, and then no course is selected.
    SelectCourse(chains.empty() ? nullptr : chains.front());
    if (m_detail.messenger == nullptr) {
        return;
    }
    m_detail.messenger->Register<StudentDetailSelectedCourseChangedMessage>(
        this,
        [this](const StudentDetailSelectedCourseChangedMessage& message) { ShowCourse(message.Course.id); });
    m_detail.messenger->Register<ContactInfoDeletedMessage>(
        this, [this](const ContactInfoDeletedMessage& message) {
            // Messages about other students are ignored. Contact info that was never read has
            // nothing to reset and is not created for this.
            if (m_contactInfo != nullptr && message.StudentId == m_student->Id()) {
                m_contactInfo->ResetContacts();
            }
        });
}

// Returns null as long as CanEdit() is false and nothing was made before; the condition is tested
// again on the next read.
StudentDetailContactInfoViewModel* StudentDetailViewModel::ContactInfo()
{
    if (m_contactInfo == nullptr && CanEdit()) {
        m_contactInfo = new StudentDetailContactInfoViewModel(
            StudentContactInfoServices{m_services.data, m_services.commands, m_detail.dialogs,
                                       m_detail.messenger, m_detail.email, m_detail.messageBoxes,
                                       m_detail.contactPresets},
            this);
        m_contactInfo->Init(&*m_studentCourse.Student);
    }
    return m_contactInfo;
}

// Compares only with the courses at the top of the tree, not with the terms below them. An unknown
// id leaves the page as it is.
void StudentDetailViewModel::ShowCourse(int courseId)
{
    const auto& courses = m_studentCourse.CourseTree.Courses;
    const auto found = std::find_if(courses.begin(), courses.end(),
                                    [courseId](const auto& chain) { return chain->Course.id == courseId; });
    if (found == courses.end()) {
        return;
    }
    // The shown term has to be chosen before the old terms are dropped, because a view that reads
    // Terms() on the signal builds them from it.
    SelectCourse(*found);
    Header()->CourseSelection()->UpdateCourseSelection((*found)->Course);
    DropRows(m_terms);
    Q_EMIT termsChanged();
}

void StudentDetailViewModel::SelectCourse(std::shared_ptr<const CourseAggregate> entry)
{
    m_selectedCourse = std::move(entry);
    if (!m_selectedCourse) {
        return;
    }
    const CourseAggregate& chain = *m_selectedCourse;
    // The course itself is shown when the student is a member of it, otherwise the first of his
    // terms in the chain. With neither, no term is shown and Terms() is empty.
    if (chain.IsMember) {
        m_shownTerm = chain.Course;
    } else if (!chain.Terms.empty()) {
        m_shownTerm = chain.Terms.front()->Course;
    } else {
        m_shownTerm.reset();
    }
    // Only a term other than the shown one is worth the button: the running term is itself among
    // the student's terms when he is in it.
    const int shownId = m_shownTerm ? m_shownTerm->id : 0;
    // With term 7 shown, terms 7 and 5 give true because of 5, while term 7 alone gives false.
    // When no term is shown the chain has no terms either, so the 0 is never compared.
    SetHasUnloadedTerms(std::any_of(chain.Terms.begin(), chain.Terms.end(),
                                    [shownId](const auto& term) { return term->Course.id != shownId; }));
}

void StudentDetailViewModel::SetHasUnloadedTerms(bool value)
{
    AssignAndNotify(m_hasUnloadedTerms, value, this, &StudentDetailViewModel::hasUnloadedTermsChanged);
}

// Services given for the avatar have priority, and each one that is missing is taken from the
// page's own. This works on a copy, so m_detail keeps what it was given.
StudentDetailHeaderViewModel* StudentDetailViewModel::Header()
{
    if (m_header == nullptr) {
        StudentAvatarServices avatars = m_detail.avatars;
        // The data services are replaced as a whole, and the students service alone decides
        // whether they count as given.
        if (avatars.data.students == nullptr) {
            avatars.data = m_services.data;
        }
        avatars.commands = avatars.commands != nullptr ? avatars.commands : m_services.commands;
        avatars.settings = avatars.settings != nullptr ? avatars.settings : m_services.settings;
        avatars.imageStore = avatars.imageStore != nullptr ? avatars.imageStore : m_services.imageStore;
        avatars.dialogs = avatars.dialogs != nullptr ? avatars.dialogs : m_detail.dialogs;
        avatars.messenger = avatars.messenger != nullptr ? avatars.messenger : m_detail.messenger;
        m_header =
            new StudentDetailHeaderViewModel(m_detail.messenger, m_studentCourse, std::move(avatars), this);
    }
    return m_header;
}

StudentDetailTermViewModel* StudentDetailViewModel::MakeTerm(const vellora::Course& term)
{
    auto* entry = new StudentDetailTermViewModel(m_services, m_detail, this);
    // The map belongs to the page and not to the term, so expanded grades stay expanded when the
    // terms are dropped and made again. It is handed over before the term can build its lines,
    // which read it.
    entry->KeepExpandedIn(m_expandedGrades);
    entry->Init(m_studentCourse, term);
    return entry;
}

// Starts with the shown term at most; LoadAllTerms adds the others to the same list. The reference
// is valid only until ShowCourse drops the list.
const QList<StudentDetailTermViewModel*>& StudentDetailViewModel::Terms()
{
    if (!m_terms) {
        QList<StudentDetailTermViewModel*> terms;
        if (m_shownTerm) {
            terms << MakeTerm(*m_shownTerm);
        }
        m_terms = std::move(terms);
    }
    return *m_terms;
}

QVariantList StudentDetailViewModel::TermObjects()
{
    return ObjectList(Terms());
}

void StudentDetailViewModel::LoadAllTerms()
{
    if (!m_selectedCourse) {
        return;
    }
    // Called for its effect: it makes sure that m_terms holds a list before the loop reads and
    // extends it.
    Terms();
    for (const std::shared_ptr<CourseAggregate>& term : m_selectedCourse->Terms) {
        // Terms already in the list are kept with their loaded grades and lessons. With 7 shown
        // and 7, 5 and 3 in the chain, only 5 and 3 are added, and a second call adds none.
        const bool shown =
            std::any_of(m_terms->begin(), m_terms->end(), [&term](StudentDetailTermViewModel* entry) {
                return entry->Course().id == term->Course.id;
            });
        if (!shown) {
            *m_terms << MakeTerm(term->Course);
        }
    }
    Q_EMIT termsChanged();
    SetHasUnloadedTerms(false);
}

QString StudentDetailViewModel::StudentRemarks() const
{
    return m_studentCourse.Student ? m_studentCourse.Student->remark.value_or(QString()) : QString();
}

Command* StudentDetailViewModel::LoadAllTermsCommand()
{
    return LazyCommand(m_loadAllTerms, this, [this] { LoadAllTerms(); });
}

Command* StudentDetailViewModel::EditStudentRemarksCommand()
{
    return LazyCommand(
        m_editStudentRemarks, this, [this] { return EditStudentRemarks(); },
        [this] { return m_detail.dialogs != nullptr; });
}

// Changes the student's general remark, while the term's EditRemarks changes the one of a course.
// A dialog result other than 1 leaves everything as it was.
QCoro::Task<void> StudentDetailViewModel::EditStudentRemarks()
{
    if (m_detail.dialogs == nullptr || !m_studentCourse.Student) {
        co_return;
    }
    QPointer<StudentDetailViewModel> self(this);
    ICommandService& commands = *m_services.commands;
    const int studentId = m_studentCourse.Student->id;
    QCoro::Task<InputTextResult> asking =
        AskRemark(*m_detail.dialogs, Resources::StudentGeneralRemarks(), StudentRemarks());
    const InputTextResult answer = co_await std::move(asking);
    if (!self || answer.Result != 1) {
        co_return;
    }
    const std::optional<QString> text = answer.Text;
    const std::optional<vellora::Student> updated = co_await commands.UpdateStudentRemark(studentId, text);
    // Checked again because the page can also close during the write. Without an updated student
    // the old remark stays shown and no signal is sent.
    if (!self || !updated) {
        co_return;
    }
    // Both copies of the student are replaced before the signal, since StudentRemarks() reads this
    // one and the rest of the page uses m_student.
    m_studentCourse.Student = *updated;
    m_student->SetStudent(*updated);
    Q_EMIT studentRemarksChanged();
}

} // namespace vellora
