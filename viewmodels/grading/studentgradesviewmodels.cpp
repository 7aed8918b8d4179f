/*
 * Turns one student's stored records into grade rows for a course, and writes back overwritten
 * grades and remarks. A load reads plain rows on a worker, then builds one node per row on the
 * calling side. Every node shares the immutable row vector, and works out its grade through the
 * page's triples, which point into that vector. Edits go through the command service. A grade
 * change is then announced by messenger, and the page answers by loading afresh instead of
 * patching its nodes. Code that resumes after an await checks that its object still lives before
 * touching members.
 */
#include "studentgradesviewmodels.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include "common/datetimeextensions.h"
#include "common/error.h"
#include "common/runonworker.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "core/membershipgradingtreesource.h"
#include "localization/resources.h"
#include "models/gradecalculationbehavior.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"

#include <QLocale>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Grade colour of a row that is not overwritten, whether its grade is calculated, entered or
// absent; overwritten categories take the course colour instead.
const QString NotCalculatedColor = u"#5C5B58"_s;

GradeCalculationBehavior BehaviorOf(const IVelloraSettingsService& settings)
{
    // The setting's number is taken as the enum value directly, so the stored numbers and the enum
    // must stay in step.
    return static_cast<GradeCalculationBehavior>(settings.GradeCalculationBehavior());
}

int RoundingOf(const IVelloraSettingsService& settings)
{
    return GradeRoundingMode::For(settings.FavorStudentsWhenRounding());
}

// A missing grade can arrive as the grading system's own marker, as NaN or as negative infinity.
// Both text functions ask here first, so none of these reaches the formatting. Positive infinity
// does not count as missing.
bool HasNoGrade(double value)
{
    return GradingSystemExtensions::IsNoGrade(value) || std::isnan(value) || (std::isinf(value) && value < 0);
}

QString RealGradeText(const IVelloraSettingsService& settings, const GradingCriteria& criteria, double value)
{
    if (HasNoGrade(value)) {
        return QString();
    }
    // A category's figure is a calculated one, so its format follows the calculation behaviour; a
    // single graded item has a fixed format with two decimals. The locale decides how the number
    // is written.
    const QString format = criteria.isCategory
                               ? GradeCalculationBehaviorExtensions::GetGradeFormat(BehaviorOf(settings))
                               : u"{0:0.00}"_s;
    return GradeCalculationBehaviorExtensions::FormatGrade(format, value, QLocale());
}

QString GradeText(const IVelloraSettingsService& settings, GradingSystemEnum system, double value)
{
    if (HasNoGrade(value)) {
        // The dash is more than display: a row without a grade still gets a text that is not
        // empty, which StudentInCourseGradeNodeViewModel::ComputeGrade relies on to know it has
        // already run.
        return u"-"_s;
    }
    return GradingSystemExtensions::GetDisplayGrade(system, RoundingOf(settings), value);
}

// The lesson of the student's first record of the criterion, from the student's records of the
// course: what the store's lookup by membership and criterion finds, without searching every
// record and attendance of the school for each row.
std::optional<Appointment> LessonOf(const StoreReads<AppointmentReads, AttendanceReads>& data,
                                    const CourseMembership& membership, const QList<GradingRecord>& records,
                                    const GradingCriteria& criteria)
{
    const auto record = std::find_if(records.begin(), records.end(), [&](const GradingRecord& r) {
        return r.coursemembershipFK == membership.id && r.gradingcriteriaFK == criteria.id;
    });
    // A record that was not made in a lesson has no attendance, so there is no day to show for it.
    if (record == records.end() || !record->attendanceFK) {
        return std::nullopt;
    }
    const std::optional<Attendance> attendance = data.attendances->GetAttendance(*record->attendanceFK);
    // The attendance is looked up by id alone, so its membership is compared before its lesson is
    // used for this student.
    if (!attendance || attendance->coursemembershipFK != membership.id) {
        return std::nullopt;
    }
    return data.appointments->GetAppointment(*attendance);
}

} // namespace

// ---- GradeViewModel --------------------------------------------------------------------------

GradeViewModel::GradeViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

QCoro::Task<bool> GradeViewModel::ShowOverwriteDialog(GradingServices services, vellora::Course course,
                                                      vellora::Student student, GradingCriteria criteria,
                                                      QObject* owner)
{
    // The view model is a child of the owner and dies with it. If the owner goes while the dialog
    // is open, grade dangles, so the guard must be asked before deleteLater is called. The course,
    // student and criterion come by value because a coroutine's reference parameters could end
    // before it resumes.
    const QPointer<QObject> alive(owner);
    auto* grade = new GradeViewModel(services, owner);
    grade->Init(course, student, criteria);
    DialogRequest request(grade, Resources::OverwriteGrade(), GradingTemplates::OverwriteGrade, QString(),
                          nullptr, Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
    if (!alive) {
        co_return false;
    }
    grade->deleteLater();
    // True says only that the owner still lives, not that a grade was changed; cancelling gives
    // true as well.
    co_return true;
}

void GradeViewModel::Init(const vellora::Course& course, const vellora::Student& student,
                          const GradingCriteria& criteria)
{
    const auto data = m_services.data;
    m_course = course;
    m_student = student;
    m_criteria = criteria;
    // Everything below is found through the membership, so a student outside the course ends the
    // call here, with course, student and criterion already assigned.
    const std::optional<CourseMembership> membership =
        data.courses->GetCourseMembership(course.id, student.id);
    if (!membership) {
        throw ArgumentError(u"The student is no member of the course."_s);
    }
    m_membership = *membership;
    m_system = GradingSystemExtensions::GetGradingSystem(criteria.gradingsystemFK);
    m_key = data.grading->GetGradingKey(criteria);

    // Cleared first because the lesson's record is set only when both lesson and attendance are
    // found; a second Init would otherwise keep the former criterion's record.
    m_record.reset();
    m_appointment = data.appointments->GetAppointment(m_membership, criteria);
    if (m_appointment) {
        m_attendance = data.attendances->GetAttendance(m_membership, *m_appointment, true);
        if (m_attendance) {
            m_record = data.grading->GetGradingRecord(criteria, *m_attendance);
        }
    }
    // The grade to overwrite comes only from the record found by membership, while the record and
    // remark shown prefer the lesson's. With a lesson record remarked "late" and a membership
    // record graded 3, the dialog starts with grade 3 and the remark "late".
    const std::optional<GradingRecord> own = data.grading->GetGradingRecord(criteria, m_membership);
    m_overwriteGrade = own ? own->grade : std::nullopt;
    if (!m_record) {
        m_record = own;
    }
    m_remarks = m_record ? m_record->remark.value_or(QString()) : QString();
}

void GradeViewModel::SetRemarks(const QString& remarks)
{
    // This changes only the text held here. It reaches the store when ConfirmOverwriteGrade runs
    // with a grade chosen; without one the remark is not sent.
    AssignAndNotify(m_remarks, remarks, this, &GradeViewModel::remarksChanged);
}

ChooseGradeViewModel* GradeViewModel::ChooseOverwriteGrade()
{
    // One chooser for the dialog's life: every binding that reads it sees the same buttons.
    if (m_chooser == nullptr) {
        m_chooser = new ChooseGradeViewModel(m_services.dialogs, this);
        // System, selected grade and colour are handed over once, on the first read, so Init must
        // have run before a binding asks for the chooser. This object is passed as the grade
        // owner, whose SetGrade takes a choice.
        m_chooser->Init(this, m_system, m_overwriteGrade, true, m_course.courseColor.value_or(QString()));
    }
    return m_chooser;
}

double GradeViewModel::CumulativeGrade() const
{
    // The source reads the store itself and not a loaded snapshot, so a read after a save already
    // counts the new grade. It lives only for this call, as does the use of the pointer to the
    // key, which is null for a criterion without one.
    MembershipGradingTreeSource source(*m_services.data.grading, m_membership);
    return GradingSystemExtensions::GetCumulativeGrade(
        m_system, m_criteria, true, source, BehaviorOf(m_services.settings), RoundingOf(m_services.settings),
        m_key ? &*m_key : nullptr);
}

QString GradeViewModel::DisplayGrade() const
{
    return GradeText(m_services.settings, m_system, CumulativeGrade());
}

QString GradeViewModel::DisplayRealGrade() const
{
    return RealGradeText(m_services.settings, m_criteria, CumulativeGrade());
}

QCoro::Task<void> GradeViewModel::SetGrade(std::optional<int> grade)
{
    m_overwriteGrade = grade;
    Q_EMIT overwriteGradeChanged();
    // Saving goes through the command, the same way a direct confirm takes, and the task ends only
    // after the save and its messages.
    co_await ConfirmOverwriteGradeCommand()->ExecuteAsync();
}

QCoro::Task<void> GradeViewModel::SetPoints(std::optional<float>)
{
    throw InvalidOperationError(u"Points cannot be an overwritten grade."_s);
    // Not reached, but the keyword makes this function a coroutine: the error is kept in the
    // returned task and raised when that is awaited, not at the call.
    co_return;
}

Command* GradeViewModel::ConfirmOverwriteGradeCommand()
{
    return LazyCommand(m_confirm, this, [this]() { return ConfirmOverwriteGrade(); });
}

QCoro::Task<void> GradeViewModel::ConfirmOverwriteGrade()
{
    // The dialog may close and delete this object during the save. Services and criterion are
    // therefore copied into the coroutine, and members are touched after an await only while self
    // is set.
    QPointer<GradeViewModel> self(this);
    const GradingServices services = m_services;
    const GradingCriteria criteria = m_criteria;
    if (m_overwriteGrade) {
        // Named arguments: GCC 12 destroys a temporary made inside a co_await expression twice, and a
        // typed remark is a string the dialog's text box shares.
        const int membershipId = m_membership.id;
        const std::optional<int> grade = m_overwriteGrade;
        // An empty remark is passed as no remark, not as an empty string.
        const std::optional<QString> remarks =
            m_remarks.isEmpty() ? std::nullopt : std::optional<QString>(m_remarks);
        const std::optional<GradingRecord> stored =
            co_await services.commands.OverwriteGrade(criteria.id, membershipId, grade, remarks);
        // When the command gives no record back, the previous one stays.
        if (self && stored) {
            m_record = stored;
        }
    } else if (const std::optional<GradingRecord> own =
                   services.data.grading->GetGradingRecord(criteria, m_membership)) {
        // No grade chosen: the teacher's grade goes and the calculated one counts again.
        co_await services.commands.CalculateGrade(own->id);
        if (self) {
            m_record.reset();
        }
    }
    if (!self) {
        co_return;
    }
    // Sent after the store has changed, because displayGrade and displayRealGrade compute from the
    // store as soon as a binding reads them again. This point is also reached when no grade was
    // chosen and no record existed.
    Q_EMIT gradeChanged();
    services.messenger.Send<GradeViewModel>(*this, GradingTokens::GradeChanged);
    // The grading trees show a student's grades too; they rebuild on this channel.
    services.messenger.Send(GradingNodeMessage{nullptr, criteria}, GradingTokens::GradeChanged);
}

// ---- OverwriteGradeViewModel -----------------------------------------------------------------

OverwriteGradeViewModel::OverwriteGradeViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

QCoro::Task<void> OverwriteGradeViewModel::SetGrade(std::optional<int> grade)
{
    // Criteria, Membership and Remarks are plain fields that the creator must fill before this
    // call, since the save reads them at once.
    m_overwriteGrade = grade;
    co_await ConfirmOverwriteGradeCommand()->ExecuteAsync();
}

QCoro::Task<void> OverwriteGradeViewModel::SetPoints(std::optional<float>)
{
    throw InvalidOperationError(u"Points cannot be an overwritten grade."_s);
    // As in GradeViewModel, this makes the function a coroutine, so the error arrives on awaiting.
    co_return;
}

Command* OverwriteGradeViewModel::ConfirmOverwriteGradeCommand()
{
    return LazyCommand(m_confirm, this, [this]() { return ConfirmOverwriteGrade(); });
}

QCoro::Task<void> OverwriteGradeViewModel::ConfirmOverwriteGrade()
{
    QPointer<OverwriteGradeViewModel> self(this);
    const GradingServices services = m_services;
    if (!m_overwriteGrade) {
        // Without a grade nothing is overwritten; what no grade should do here is not settled.
        co_return;
    }
    // Named arguments: GCC 12 destroys a temporary made inside a co_await expression twice.
    const int criteriaId = Criteria.id;
    const int membershipId = Membership.id;
    const std::optional<int> grade = m_overwriteGrade;
    const std::optional<QString> remarks = Remarks.isEmpty() ? std::nullopt : std::optional<QString>(Remarks);
    const std::optional<GradingRecord> stored =
        co_await services.commands.OverwriteGrade(criteriaId, membershipId, grade, remarks);
    if (!self) {
        co_return;
    }
    m_record = stored;
    // The receiver compares Membership.courseFK of this object with its own course to decide
    // whether to reload.
    services.messenger.Send<OverwriteGradeViewModel>(*this, GradingTokens::GradeChanged);
}

// ---- StudentInCourseGradeNodeViewModel -------------------------------------------------------

StudentInCourseGradeNodeViewModel::StudentInCourseGradeNodeViewModel(GradingServices services,
                                                                     QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

void StudentInCourseGradeNodeViewModel::Init(StudentInCourseGradesViewModel* owner,
                                             const vellora::Course& course,
                                             const CourseMembership& membership,
                                             std::shared_ptr<const std::vector<StudentGradeRows::Row>> rows,
                                             int index)
{
    m_owner = owner;
    m_course = course;
    m_membership = membership;
    // The node takes a share of the vector, so its row outlives a newer load that replaces the
    // page's rows. Rows and index must be set before Criteria() is used for the grading system
    // below; an index out of range throws in at().
    m_rows = std::move(rows);
    m_index = index;
    // A copy, because the shared row is const: edits change this record, while the row keeps what
    // the load read.
    m_record = m_rows->at(index).Record;
    m_system = GradingSystemExtensions::GetGradingSystem(Criteria().gradingsystemFK);
}

const GradingCriteria& StudentInCourseGradeNodeViewModel::Criteria() const
{
    // The reference points into the shared vector and is good as long as this node, or another
    // holder, keeps it.
    return m_rows->at(m_index).Criteria;
}

const std::optional<Appointment>& StudentInCourseGradeNodeViewModel::Appointment() const
{
    return m_rows->at(m_index).Lesson;
}

QString StudentInCourseGradeNodeViewModel::DisplayDate()
{
    const std::optional<vellora::Appointment>& lesson = Appointment();
    return lesson ? DateTimeExtensions::ToNumericDate(lesson->firstDay) : QString();
}

QString StudentInCourseGradeNodeViewModel::Remarks() const
{
    return m_record ? m_record->remark.value_or(QString()) : QString();
}

bool StudentInCourseGradeNodeViewModel::HasRemark() const
{
    return !Remarks().isEmpty();
}

bool StudentInCourseGradeNodeViewModel::IsOverwritten() const
{
    // Only a category can be overwritten. For a graded item a grade in the record is simply the
    // student's grade.
    return IsCategory() && m_record && m_record->grade.has_value();
}

QString StudentInCourseGradeNodeViewModel::GradeColor() const
{
    return IsOverwritten() ? Color() : NotCalculatedColor;
}

void StudentInCourseGradeNodeViewModel::ComputeGrade()
{
    // Computed on the first read and then kept, so asking for both texts costs one calculation. A
    // changed grade shows only through the new nodes of a reload. Once the page is gone there are
    // no triples to calculate from, and the texts stay as they are.
    if (!m_displayGrade.isEmpty() || !m_owner) {
        return;
    }
    const StudentGradeRows::Row& row = m_rows->at(m_index);
    const IVelloraSettingsService& settings = m_services.settings;
    // The triples of the whole load are passed, not just this row, because a category's grade is
    // drawn from the criteria below it.
    const double grade = GradingSystemExtensions::GetCumulativeGrade(
        m_system, row.Criteria, true, m_owner->Triples(), BehaviorOf(settings), RoundingOf(settings),
        row.Key ? &*row.Key : nullptr);
    m_displayGrade = GradeText(settings, m_system, grade);
    m_displayRealGrade = RealGradeText(settings, row.Criteria, grade);
}

QString StudentInCourseGradeNodeViewModel::DisplayGrade()
{
    ComputeGrade();
    return m_displayGrade;
}

QString StudentInCourseGradeNodeViewModel::DisplayRealGrade()
{
    ComputeGrade();
    return m_displayRealGrade;
}

QList<MenuItemViewModel*> StudentInCourseGradeNodeViewModel::MenuItems()
{
    return {
        new MenuItemHeaderViewModel(DisplayTitle(), this),
        new MenuItemSeparatorViewModel(this),
        new MenuItemViewModel(Resources::OverwriteGrade(), OverwriteGradeCommand(), {}, this),
        new MenuItemViewModel(Resources::RemoveOverwrittenGrade(), RemoveOverwrittenGradeCommand(), {}, this),
    };
}

QVariantList StudentInCourseGradeNodeViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

Command* StudentInCourseGradeNodeViewModel::ShowGradeCommand()
{
    // A category belongs to no single lesson, and an item may have been graded outside one; both
    // leave the command disabled. Criterion and lesson are fixed for a node's life, so the
    // condition needs no change signal.
    return LazyCommand(
        m_show, this, [this]() { return ShowGrade(); },
        [this] { return !IsCategory() && Appointment().has_value(); });
}

Command* StudentInCourseGradeNodeViewModel::OverwriteGradeCommand()
{
    return LazyCommand(m_overwrite, this, [this]() { return OverwriteGrade(); });
}

Command* StudentInCourseGradeNodeViewModel::RemoveOverwrittenGradeCommand()
{
    // Built by hand because whether it can run depends on the record: recordChanged has to make
    // the menu ask again. The connection is made inside this branch so that repeated reads do not
    // add more of them.
    if (m_removeOverwritten == nullptr) {
        m_removeOverwritten = new Command([this]() { return RemoveOverwrittenGrade(); },
                                          [this] { return IsOverwritten(); }, this);
        connect(this, &StudentInCourseGradeNodeViewModel::recordChanged, m_removeOverwritten,
                &Command::raiseCanExecuteChanged);
    }
    return m_removeOverwritten;
}

Command* StudentInCourseGradeNodeViewModel::EditRemarkCommand()
{
    return LazyCommand(m_editRemark, this, [this]() { return EditRemark(); });
}

QCoro::Task<void> StudentInCourseGradeNodeViewModel::ShowGrade()
{
    const std::optional<vellora::Appointment> lesson = Appointment();
    if (!lesson) {
        co_return;
    }
    // The parts are joined by three underscores: course 12 and lesson 345 give
    // "12___345___Views.StudentInCourseGradesView". The last part names the view the user comes
    // from.
    const QString parameter = QString::number(m_course.id) + u"___"_s + QString::number(lesson->id) +
                              u"___Views.StudentInCourseGradesView"_s;
    co_await m_services.navigation.InternalNavigate(u"Views.CourseDetailView"_s, parameter);
}

void StudentInCourseGradeNodeViewModel::AnnounceChanged()
{
    // The page registered for this type reloads when the node's course id equals its own, so one
    // call here replaces all of its rows, this one included.
    m_services.messenger.Send<StudentInCourseGradeNodeViewModel>(*this, GradingTokens::GradeChanged);
}

QCoro::Task<void> StudentInCourseGradeNodeViewModel::OverwriteGrade()
{
    const GradingServices services = m_services;
    const std::optional<Student> student = services.data.students->GetStudent(m_membership.studentFK);
    if (!student) {
        co_return;
    }
    // This node is the owner of the dialog's view model, so a true result also proves that the
    // node still lives; no further guard is needed before announcing. A cancelled dialog leads to
    // a reload as well.
    QCoro::Task<bool> showing =
        GradeViewModel::ShowOverwriteDialog(services, m_course, *student, Criteria(), this);
    if (!co_await std::move(showing)) {
        co_return;
    }
    AnnounceChanged();
}

QCoro::Task<void> StudentInCourseGradeNodeViewModel::RemoveOverwrittenGrade()
{
    QPointer<StudentInCourseGradeNodeViewModel> self(this);
    const GradingServices services = m_services;
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        Resources::OverwriteGrade(), Resources::RemoveOverwrittenGradeMessage(), Resources::Delete(),
        Resources::Cancel());
    // Only answer 1 confirms; any other result leaves the grade as it is.
    if (answer != 1 || !self) {
        co_return;
    }
    // Looked up in the store again, because the record may have changed while the question was
    // open. If it is gone there is nothing to recalculate, and the row is still cleared and
    // announced.
    if (const std::optional<GradingRecord> own =
            services.data.grading->GetGradingRecord(Criteria(), m_membership)) {
        co_await services.commands.CalculateGrade(own->id);
    }
    if (!self) {
        co_return;
    }
    // Clearing the record makes IsOverwritten false at once, so colour and menu follow before the
    // reload arrives. The remark also shows empty until then.
    m_record.reset();
    Q_EMIT recordChanged();
    AnnounceChanged();
}

QCoro::Task<void> StudentInCourseGradeNodeViewModel::EditRemark()
{
    QPointer<StudentInCourseGradeNodeViewModel> self(this);
    const GradingServices services = m_services;
    const InputTextResult input = co_await services.dialogs.ShowInputTextDialog(
        Resources::EditRemark(), Resources::RemarkWatermark(), Resources::Save(), Resources::Cancel(), true,
        Remarks());
    if (input.Result != 1 || !self) {
        co_return;
    }
    // Without a record the store uses or makes the record of criterion and membership.
    const std::optional<GradingRecord> stored = co_await services.commands.ChangeGradeRemark(
        Criteria().id, m_membership.id, m_record ? m_record->id : -1, input.Text);
    // Only the bindings of this row are told. No grade message is sent, so editing a remark does
    // not reload the page.
    if (self && stored) {
        m_record = stored;
        Q_EMIT recordChanged();
    }
}

// ---- StudentInCourseGradesViewModel ----------------------------------------------------------

StudentInCourseGradesViewModel::StudentInCourseGradesViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    // Two senders can change the grades shown: a saved OverwriteGradeViewModel and a row of a
    // grades page. Both are filtered by course alone, so a change for another student of the same
    // course reloads too.
    m_services.messenger.Register<OverwriteGradeViewModel>(
        this,
        [this](const OverwriteGradeViewModel& message) {
            if (message.Membership.courseFK == Course.id) {
                StartLoadGrades();
            }
        },
        GradingTokens::GradeChanged);
    m_services.messenger.Register<StudentInCourseGradeNodeViewModel>(
        this,
        [this](const StudentInCourseGradeNodeViewModel& message) {
            if (message.Course().id == Course.id) {
                StartLoadGrades();
            }
        },
        GradingTokens::GradeChanged);
}

StudentInCourseGradesViewModel::~StudentInCourseGradesViewModel()
{
    // The handlers capture this object, so they must be gone before it is.
    m_services.messenger.UnregisterAll(this);
}

// Touches no member and makes no QObject, which is what lets LoadGrades run it on a worker thread.
StudentGradeRows StudentInCourseGradesViewModel::ReadRows(
    const StoreReads<CourseReads, AppointmentReads, GradingReads, AttendanceReads>& data, int courseId,
    int studentId)
{
    StudentGradeRows result;
    result.Membership = data.courses->GetCourseMembership(courseId, studentId);
    auto rows = std::make_shared<std::vector<StudentGradeRows::Row>>();
    if (!result.Membership) {
        // Rows is set even when there is no membership, because Apply reads its size without a
        // null check.
        result.Rows = std::move(rows);
        return result;
    }
    vellora::Course course;
    // Only the id is filled in, so the criteria lookup must need nothing else of the course.
    course.id = courseId;
    const QList<GradingCriteria> criterias = data.grading->GetGradingCriterias(course);
    const QList<GradingRecord> records = data.grading->GetGradingRecords(*result.Membership);
    rows->reserve(criterias.size());
    for (const GradingCriteria& criteria : criterias) {
        std::optional<GradingRecord> own;
        for (const GradingRecord& record : records) {
            // A record counts only if it holds a grade, points or a remark with text; one with an
            // empty remark and nothing else is passed over. The first that counts is taken.
            if (record.coursemembershipFK == result.Membership->id &&
                record.gradingcriteriaFK == criteria.id &&
                (record.grade || record.Points || !record.remark.value_or(QString()).isEmpty())) {
                own = record;
                break;
            }
        }
        // Graded items the student has nothing for are not listed; categories always are.
        if (!criteria.isCategory && !own) {
            continue;
        }
        rows->push_back({criteria, own, data.grading->GetGradingKey(criteria),
                         LessonOf(data, *result.Membership, records, criteria)});
    }
    result.Rows = std::move(rows);
    return result;
}

QCoro::Task<void> StudentInCourseGradesViewModel::LoadGrades()
{
    QPointer<StudentInCourseGradesViewModel> self(this);
    // Held until the coroutine ends. Two quick grade messages start two loads, and the second
    // reads the store only after the first has applied its rows, so an older result cannot
    // overwrite a newer one. The wait may outlast the page, hence the check below.
    AsyncLock::Holder holder = co_await m_lock.Acquire();
    if (!self) {
        co_return;
    }
    SetIsLoading(true);
    const auto data = m_services.data;
    // The ids are taken after the lock, so a load that had to wait uses the student and course set
    // by then.
    const int courseId = Course.id;
    const int studentId = Student.id;
    std::shared_ptr<StudentGradeRows> rows;
    try {
        // Only ids cross to the worker, and only the read rows come back.
        QCoro::Task<std::shared_ptr<StudentGradeRows>> reading = RunOnWorker([data, courseId, studentId] {
            return std::make_shared<StudentGradeRows>(ReadRows(data, courseId, studentId));
        });
        rows = co_await std::move(reading);
    } catch (...) {
        // A failed load must not leave the page loading for ever.
        if (self) {
            SetIsLoading(false);
        }
        // Passed on to whoever awaits the load; StartLoadGrades turns it into a log line.
        throw;
    }
    if (!self) {
        co_return;
    }
    Apply(std::move(*rows));
    SetIsLoading(false);
    // Announced last, when nodes, rows and triples all belong to the new load.
    Q_EMIT gradeNodesChanged();
}

void StudentInCourseGradesViewModel::StartLoadGrades()
{
    LoadGrades().then([] {},
                      [](const std::exception& error) {
                          qWarning("The grades of the student could not be loaded: %s", error.what());
                      });
}

void StudentInCourseGradesViewModel::Apply(StudentGradeRows rows)
{
    // Kept aside so the old nodes can be released after the new list stands.
    const QList<StudentInCourseGradeNodeViewModel*> old = m_nodes;
    m_nodes.clear();
    m_rows = rows.Rows;
    m_triples.clear();
    m_triples.reserve(m_rows->size());
    for (const StudentGradeRows::Row& row : *m_rows) {
        // These are raw addresses into the row vector, valid because m_rows holds it and nothing
        // changes it afterwards. Rows and triples must always be replaced together. A row without
        // a record or key gets a null pointer.
        m_triples.push_back(
            {&row.Criteria, row.Record ? &*row.Record : nullptr, row.Key ? &*row.Key : nullptr});
    }
    // Without a membership the vector is empty too, and the page ends up with an empty list.
    if (rows.Membership) {
        for (int index = 0; index < static_cast<int>(m_rows->size()); ++index) {
            auto* node = new StudentInCourseGradeNodeViewModel(m_services, this);
            node->Init(this, Course, *rows.Membership, m_rows, index);
            m_nodes.append(node);
        }
    }
    // Rows a view still shows go once it has taken the new list.
    for (StudentInCourseGradeNodeViewModel* node : old) {
        // Deletion waits for the event loop, so a node whose message started this load is not
        // destroyed while its own code runs.
        node->deleteLater();
    }
}

void StudentInCourseGradesViewModel::SetIsLoading(bool loading)
{
    AssignAndNotify(m_isLoading, loading, this, &StudentInCourseGradesViewModel::isLoadingChanged);
}

QVariantList StudentInCourseGradesViewModel::GradeNodeObjects() const
{
    return ObjectList(m_nodes);
}

} // namespace vellora
