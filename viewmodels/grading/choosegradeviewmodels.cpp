/*
 * Lets the user pick a grade or enter points for one student's record of a graded item, and stores
 * the choice through the command service. The row view model holds student, item and record and
 * builds the grade list or points entry on demand. Both hand the choice back to the row, which
 * stores it, takes over the returned record and notifies listeners. A chooser is a snapshot, so
 * storing a grade or loading new data drops it. Results are set before the dialog closes, because
 * the caller waiting on the dialog reads them right afterwards.
 */
#include "viewmodels/grading/choosegradeviewmodels.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "common/datetimeextensions.h"
#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "models/attendance.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/objectlist.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// Eight hex digits in Qt's #AARRGGBB form; the leading FF makes the colour opaque.
const QString UnselectedGradeColor = QStringLiteral("#FF5C5B58");

// Closes the chooser (or whichever dialog is on top) as its cancel button would.
void CloseTopDialog(IContentDialogService& dialogs)
{
    // The dialog may already have been closed while a command was being awaited, so an empty stack
    // is an ordinary case here.
    if (dialogs.OpenDialogCount() > 0) {
        dialogs.CloseTopDialog(true);
    }
}

// The day of the lesson at which the student was first graded for the item; none when the record
// is linked to no lesson.
std::optional<DateTime> ExaminedAt(const StudentInCourseAppointmentGradeViewModel::ExamReads& data,
                                   const GradingCriteria& criteria, const CourseMembership& membership)
{
    // An item or membership without a positive id is not stored yet, so there is nothing to look
    // up.
    if (criteria.id <= 0 || membership.id <= 0) {
        return std::nullopt;
    }
    // Looks the record up by membership, not by the current lesson's attendance, so the date can
    // belong to an earlier lesson. The path from there is record, attendance, lesson, and a gap at
    // any step means no date.
    const std::optional<GradingRecord> first = data.grading->GetGradingRecord(criteria, membership);
    if (!first || !first->attendanceFK) {
        return std::nullopt;
    }
    const std::optional<Attendance> attendance = data.attendances->GetAttendance(*first->attendanceFK);
    if (!attendance) {
        return std::nullopt;
    }
    const std::optional<Appointment> lesson = data.appointments->GetAppointment(*attendance);
    if (!lesson) {
        return std::nullopt;
    }
    return lesson->firstDay;
}

} // namespace

// ---- GradeToChooseViewModel --------------------------------------------------------------------

GradeToChooseViewModel::GradeToChooseViewModel(ChooseGradeViewModel* chooser, GradingSystemEnum system,
                                               std::optional<int> grade, QString color,
                                               IContentDialogService& dialogs, QObject* parent)
    : QObject(parent)
    , m_chooser(chooser)
    , m_system(system)
    , m_grade(grade)
    , m_color(std::move(color))
    , m_dialogs(dialogs)
{
    // The command is a child of this entry, so the captured this stays valid for as long as the
    // command exists.
    m_choose = new Command([this]() { return Choose(); }, {}, this);
}

QString GradeToChooseViewModel::DisplayGrade() const
{
    if (!m_grade) {
        return Resources::NotGradedYet();
    }
    const QStringList& values = GradingSystemExtensions::GetDisplayValues(m_system);
    // A grade is an index into the system's display values. With six values, 5 is the last one,
    // and 6 or -1 gives an empty text instead of reading outside the list.
    return *m_grade >= 0 && *m_grade < values.size() ? values.at(*m_grade) : QString();
}

void GradeToChooseViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this, &GradeToChooseViewModel::isSelectedChanged);
}

QString GradeToChooseViewModel::GradeColor() const
{
    // The course colour marks the chosen entry only, so the result changes with m_isSelected.
    return m_isSelected ? m_color : UnselectedGradeColor;
}

QCoro::Task<void> GradeToChooseViewModel::Choose()
{
    QPointer<ChooseGradeViewModel> chooser = m_chooser;
    if (!chooser) {
        co_return;
    }
    // Storing the grade makes the row drop its choosers, and this entry is a child of one. It may
    // be gone when the await returns, so the dialog service is fetched into a local first and no
    // member is touched afterwards.
    IContentDialogService& dialogs = m_dialogs;
    co_await chooser->SetGrade(m_grade);
    CloseTopDialog(dialogs);
}

// ---- ChooseGradeViewModel ----------------------------------------------------------------------

ChooseGradeViewModel::ChooseGradeViewModel(IContentDialogService& dialogs, QObject* parent)
    : QObject(parent)
    , m_dialogs(dialogs)
{}

void ChooseGradeViewModel::Init(IGradeOwner* owner, GradingSystemEnum system, std::optional<int> current,
                                bool withNoGrade, const QString& color)
{
    // A null owner keeps the earlier one, so the list can be rebuilt for another system or grade
    // without naming the owner again.
    if (owner != nullptr) {
        m_owner = owner;
    }
    m_system = system;
    // Deletes the old entries at once, not through deleteLater, so pointers handed out before this
    // call are invalid afterwards.
    qDeleteAll(m_grades);
    m_grades.clear();
    // At least one entry is offered, even for a system without display values.
    const int count =
        std::max<int>(1, static_cast<int>(GradingSystemExtensions::GetDisplayValues(system).size()));
    // Runs from the highest index down: six values give the entries 5, 4, 3, 2, 1, 0. The entry
    // for no grade, if wanted, comes last.
    for (int index = count - 1; index >= 0; --index) {
        auto* entry = new GradeToChooseViewModel(this, system, index, color, m_dialogs, this);
        // An empty optional equals no index, so without a current grade none of these entries is
        // marked; the "no grade" entry below is marked instead.
        entry->SetIsSelected(current == index);
        m_grades.append(entry);
    }
    if (withNoGrade) {
        auto* none = new GradeToChooseViewModel(this, system, std::nullopt, color, m_dialogs, this);
        none->SetIsSelected(!current.has_value());
        m_grades.append(none);
    }
}

QCoro::Task<void> ChooseGradeViewModel::SetGrade(std::optional<int> grade)
{
    // Without an owner the choice is dropped silently.
    if (m_owner != nullptr) {
        co_await m_owner->SetGrade(grade);
    }
}

// The number of columns for laying out the grades of a system. A system without a case of its own
// gets 4.
int ChooseGradeViewModel::ColumnsOf(GradingSystemEnum system)
{
    switch (system) {
    case GradingSystemEnum::Germany1To6:
    case GradingSystemEnum::Germany1To6Tendency:
    case GradingSystemEnum::Germany15Points:
    case GradingSystemEnum::GermanyDecimal:
        return 3;
    case GradingSystemEnum::GermanyTertiary:
        return 6;
    case GradingSystemEnum::Austria1vTo5gTendency:
    case GradingSystemEnum::Austria1vTo5gQuarterGrades:
    case GradingSystemEnum::Percent:
        return 5;
    default:
        return 4;
    }
}

QVariantList ChooseGradeViewModel::PossibleGradeObjects() const
{
    return ObjectList(m_grades);
}

// ---- ChoosePointsViewModel ---------------------------------------------------------------------

ChoosePointsViewModel::ChoosePointsViewModel(IGradeOwner* owner, const GradingCriteria& item,
                                             const std::optional<GradingKey>& key,
                                             std::optional<float> points, IContentDialogService& dialogs,
                                             QObject* parent)
    : QObject(parent)
    , m_owner(owner)
    , m_dialogs(dialogs)
    , m_maximum(GradingSystemExtensions::GetMaxPoints(item, key ? &*key : nullptr))
    , m_points(points.value_or(0))
{
    // Accept can run only while the entered text reads as a number, so m_isValid and
    // raiseCanExecuteChanged have to change together.
    m_accept = new Command([this]() { return Accept(); }, [this] { return m_isValid; }, this);
}

void ChoosePointsViewModel::SetPoints(std::optional<float> points)
{
    // No value counts as 0. With a maximum of 20, an input of 25 becomes 20 and -3 becomes 0. The
    // inner max keeps the upper bound from falling below the lower one, for which std::clamp is
    // undefined.
    const float value = std::clamp(points.value_or(0.0F), 0.0F, static_cast<float>(std::max(0, m_maximum)));
    const bool wasValid = m_isValid;
    m_isValid = true;
    // Validity alone is a reason to notify. With 5 points, typing "abc" and then "5" leaves the
    // value equal, yet the shown text and the accept command still have to recover.
    if (value != m_points || !wasValid) {
        m_points = value;
        Q_EMIT pointsChanged();
        m_accept->raiseCanExecuteChanged();
    }
}

QString ChoosePointsViewModel::PointsText() const
{
    // While the text does not read, the user's own input is returned, so a refresh of the field
    // does not wipe what is being typed. Otherwise the number has up to seven significant digits
    // in the locale's notation.
    return m_isValid ? QLocale().toString(m_points, 'g', 7) : m_invalidText;
}

void ChoosePointsViewModel::SetPointsText(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = trimmed.isEmpty();
    // Empty text is accepted as 0. Other text is read by the default locale, so "2,5" means two
    // and a half in German.
    const float value = trimmed.isEmpty() ? 0.0F : QLocale().toFloat(trimmed, &ok);
    // The finite check is needed because the locale's parser can also yield infinity or
    // not-a-number, which must not reach the clamping.
    if (!ok || !std::isfinite(value)) {
        // Never taken as 0: the points stay as they were and cannot be accepted until the text reads.
        m_isValid = false;
        m_invalidText = text;
        Q_EMIT pointsChanged();
        m_accept->raiseCanExecuteChanged();
        return;
    }
    // Goes through SetPoints, which clamps the value and makes the entry valid again after a bad
    // text.
    SetPoints(value);
}

QCoro::Task<void> ChoosePointsViewModel::Accept()
{
    // Storing points drops this chooser just as storing a grade does, so the service is taken out
    // of the members before the await. The owner must not be null here.
    IContentDialogService& dialogs = m_dialogs;
    co_await m_owner->SetPoints(m_points);
    CloseTopDialog(dialogs);
}

// ---- StudentInCourseAppointmentGradeViewModel --------------------------------------------------

StudentInCourseAppointmentGradeViewModel::StudentInCourseAppointmentGradeViewModel(GradingServices services,
                                                                                   QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

StudentInCourseAppointmentGradeViewModel::~StudentInCourseAppointmentGradeViewModel() = default;

void StudentInCourseAppointmentGradeViewModel::Init(const vellora::Course& course,
                                                    const std::optional<vellora::Appointment>& appointment,
                                                    const vellora::Student& student,
                                                    const std::optional<vellora::Attendance>& attendance,
                                                    const GradingCriteria& criteria,
                                                    const std::optional<GradingRecord>& record,
                                                    const CourseMembership& membership)
{
    // Reads and applies in one call. A caller that wants to do the reading apart from the view
    // model uses Read and passes its result to the other overload.
    Init(course, appointment, Read(m_services.data, student, attendance, criteria, record, membership));
}

// Works from its arguments alone and touches no member, so the row stays unchanged until the
// result is given to Init.
StudentInCourseAppointmentGradeViewModel::Loaded StudentInCourseAppointmentGradeViewModel::Read(
    const ExamReads& data, const vellora::Student& student,
    const std::optional<vellora::Attendance>& attendance, const GradingCriteria& criteria,
    const std::optional<GradingRecord>& record, const CourseMembership& membership)
{
    return Loaded{student,
                  attendance,
                  criteria,
                  record,
                  membership,
                  data.grading->GetGradingKey(criteria),
                  ExaminedAt(data, criteria, membership)};
}

// Replaces the row's data without emitting signals; if a view already binds the row, UpdateUI has
// to follow.
void StudentInCourseAppointmentGradeViewModel::Init(const vellora::Course& course,
                                                    const std::optional<vellora::Appointment>& appointment,
                                                    Loaded loaded)
{
    m_course = course;
    m_appointment = appointment;
    m_student = std::move(loaded.Student);
    m_attendance = std::move(loaded.Attendance);
    m_criteria = std::move(loaded.Criteria);
    m_record = std::move(loaded.Record);
    // Read before the membership is moved away on the next line.
    m_membershipId = loaded.Membership.id;
    m_membership = std::move(loaded.Membership);
    m_system = GradingSystemExtensions::GetGradingSystem(m_criteria.gradingsystemFK);
    m_key = std::move(loaded.Key);
    m_examinedAt = loaded.ExaminedAt;
    m_remarks = m_record ? m_record->remark.value_or(QString()) : QString();
    // Existing choosers were built from the previous item, key and record and would show those.
    DropChoosers();
}

// Gathers fresh data for Update without changing the row. A record is looked up only when both
// item and attendance are there; without an item, key and date stay empty too.
StudentInCourseAppointmentGradeViewModel::Refresh StudentInCourseAppointmentGradeViewModel::ReadRefresh(
    const ExamReads& data, const CourseMembership& membership,
    const std::optional<vellora::Appointment>& appointment,
    const std::optional<vellora::Attendance>& attendance, const std::optional<GradingCriteria>& criteria)
{
    Refresh refresh;
    refresh.Appointment = appointment;
    refresh.Attendance = attendance;
    refresh.Criteria = criteria;
    if (criteria) {
        if (attendance) {
            refresh.Record = data.grading->GetGradingRecord(*criteria, *attendance);
        }
        refresh.Key = data.grading->GetGradingKey(*criteria);
        refresh.ExaminedAt = ExaminedAt(data, *criteria, membership);
    }
    return refresh;
}

void StudentInCourseAppointmentGradeViewModel::Update(Refresh refresh)
{
    m_appointment = std::move(refresh.Appointment);
    m_attendance = std::move(refresh.Attendance);
    // Replaced even when the refresh brings no item: the row then shows no grade but keeps its
    // former item, system, key and date.
    m_record = std::move(refresh.Record);
    if (refresh.Criteria) {
        m_criteria = *refresh.Criteria;
        m_system = GradingSystemExtensions::GetGradingSystem(m_criteria.gradingsystemFK);
        m_key = std::move(refresh.Key);
        m_examinedAt = refresh.ExaminedAt;
    }
    m_remarks = m_record ? m_record->remark.value_or(QString()) : QString();
    DropChoosers();
}

// Init and Update change data silently, so this tells the views afterwards. It is separate so that
// they read the row once its new state is complete.
void StudentInCourseAppointmentGradeViewModel::UpdateUI()
{
    Q_EMIT gradeChanged();
    Q_EMIT attendanceChanged();
    Q_EMIT remarksChanged();
}

void StudentInCourseAppointmentGradeViewModel::DropRecord()
{
    // Without a record nothing changes, so no signal goes out and the choosers stay.
    if (!m_record) {
        return;
    }
    m_record.reset();
    m_remarks.clear();
    DropChoosers();
    Q_EMIT gradeChanged();
    Q_EMIT remarksChanged();
}

void StudentInCourseAppointmentGradeViewModel::SetStudentFactory(
    std::function<std::unique_ptr<StudentViewModel>()> create)
{
    m_createStudent = std::move(create);
}

// Made on first use and kept. The result is null when neither a creator function nor a factory is
// set, so callers have to check.
StudentViewModel* StudentInCourseAppointmentGradeViewModel::StudentVM()
{
    if (!m_studentVM) {
        // A chooser opened on its own (the performance grid, a student's grades) shows the photo
        // through the program's own student view model, as the lesson's rows do.
        if (m_createStudent) {
            m_studentVM = m_createStudent();
        } else if (m_services.factory != nullptr) {
            m_studentVM = m_services.factory->CreateStudent();
        }
        if (m_studentVM) {
            // Runs only when the view model is made, with the student the row holds at that
            // moment.
            m_studentVM->Init(m_student);
        }
    }
    return m_studentVM.get();
}

void StudentInCourseAppointmentGradeViewModel::SetIsSelected(bool selected)
{
    AssignAndNotify(m_isSelected, selected, this,
                    &StudentInCourseAppointmentGradeViewModel::isSelectedChanged);
}

QString StudentInCourseAppointmentGradeViewModel::GradeDateShortExaminationDateString() const
{
    if (!m_examinedAt) {
        return QString();
    }
    return Resources::GradeDate() + QLatin1Char(' ') +
           DateTimeExtensions::ToWeekdayDayString(*m_examinedAt, true);
}

QString StudentInCourseAppointmentGradeViewModel::DisplayGrade() const
{
    if (!m_record) {
        return Resources::NotGradedYet();
    }
    // The key goes in as a pointer because an item may have none; null stands for that.
    return GradingSystemExtensions::GetDisplayValue(m_system, &m_criteria, m_key ? &*m_key : nullptr,
                                                    &*m_record);
}

QString StudentInCourseAppointmentGradeViewModel::StudentDisplayName() const
{
    return StudentViewModelHelper::GetDisplayName(m_student, m_services.settings);
}

QString StudentInCourseAppointmentGradeViewModel::StudentInitials() const
{
    const QString first = m_student.firstName.value_or(QString()).trimmed();
    const QString last = m_student.lastName.value_or(QString()).trimmed();
    // Taking the left character of an empty name is harmless: "ada" and "berg" give "AB", and
    // "ada" without a last name gives "A".
    return (first.left(1) + last.left(1)).toUpper();
}

bool StudentInCourseAppointmentGradeViewModel::IsExcused() const
{
    // Without an attendance the student counts as neither excused nor missing.
    return m_attendance && m_attendance->attendancestatusFK ==
                               AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Excused);
}

bool StudentInCourseAppointmentGradeViewModel::IsMissing() const
{
    return m_attendance && m_attendance->attendancestatusFK ==
                               AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Missing);
}

QString StudentInCourseAppointmentGradeViewModel::Color() const
{
    const QString color = m_course.courseColor.value_or(QString());
    // Falls back to white for a missing as well as for an empty colour.
    return color.isEmpty() ? QStringLiteral("#FFFFFF") : color;
}

void StudentInCourseAppointmentGradeViewModel::SetRemarks(const QString& remarks)
{
    // Changes the text on the row only. It reaches the store with the next grade or points, which
    // send m_remarks along.
    AssignAndNotify(m_remarks, remarks, this, &StudentInCourseAppointmentGradeViewModel::remarksChanged);
}

QString StudentInCourseAppointmentGradeViewModel::RemarksIcon() const
{
    return QString(QChar(m_remarks.isEmpty() ? 0xE91C : 0xE7E7));
}

// Built on first request from the current grade and then reused. Code that replaces m_record must
// drop the choosers, or the old grade stays marked.
ChooseGradeViewModel* StudentInCourseAppointmentGradeViewModel::ChooseGrade()
{
    if (m_chooseGrade == nullptr) {
        m_chooseGrade = new ChooseGradeViewModel(m_services.dialogs, this);
        m_chooseGrade->Init(this, m_system, Grade(), true, m_course.courseColor.value_or(QString()));
    }
    return m_chooseGrade;
}

ChoosePointsViewModel* StudentInCourseAppointmentGradeViewModel::ChoosePoints()
{
    // Points make sense only for an item graded by a key; otherwise the result is null and callers
    // such as returnPressed stop there.
    if (!UseGradingKey()) {
        return nullptr;
    }
    if (m_choosePoints == nullptr) {
        m_choosePoints = new ChoosePointsViewModel(
            this, m_criteria, m_key, m_record ? m_record->Points : std::nullopt, m_services.dialogs, this);
    }
    return m_choosePoints;
}

void StudentInCourseAppointmentGradeViewModel::DropChoosers()
{
    // A chooser a dialog still binds goes once the dialog has let go of it.
    if (m_chooseGrade != nullptr) {
        m_chooseGrade->deleteLater();
        // Cleared at once although the object lives on until the event loop deletes it, so the
        // next request builds a new chooser.
        m_chooseGrade = nullptr;
    }
    if (m_choosePoints != nullptr) {
        m_choosePoints->deleteLater();
        m_choosePoints = nullptr;
    }
}

void StudentInCourseAppointmentGradeViewModel::SetAllowNavigation(bool allow)
{
    AssignAndNotify(m_allowNavigation, allow, this,
                    &StudentInCourseAppointmentGradeViewModel::allowNavigationChanged);
}

int StudentInCourseAppointmentGradeViewModel::AttendanceId() const
{
    if (m_attendance && m_attendance->id > 0) {
        return m_attendance->id;
    }
    // An attendance not stored yet has no id the store knows: take the stored one of the lesson if
    // there is one now, else link none rather than a row 0 that does not exist.
    if (m_appointment) {
        if (const std::optional<vellora::Attendance> stored =
                m_services.data.attendances->GetAttendance(m_membership, *m_appointment, false)) {
            return stored->id;
        }
    }
    // The same -1 that SetGrade and SetPoints pass for a missing record or lesson.
    return -1;
}

QCoro::Task<int> StudentInCourseAppointmentGradeViewModel::ExecuteChooseGradeCommandAsync()
{
    // Puts back the stored remark, so text typed earlier but not saved does not appear in the
    // newly opened chooser.
    SetRemarks(m_record ? m_record->remark.value_or(QString()) : QString());
    // A second call does not open another dialog or wait for the open one; it returns the result
    // as it stands now.
    if (m_isChooserOpen) {
        co_return m_result;
    }
    QPointer<StudentInCourseAppointmentGradeViewModel> self(this);
    m_isChooserOpen = true;
    DialogRequest request(this, DisplayTitle(), GradingTemplates::ChooseGrade, QString(), nullptr,
                          Resources::Cancel());
    try {
        co_await m_services.dialogs.ShowAsync(request);
    } catch (...) {
        // The flag has to be cleared on failure too, or this row could not open its chooser again.
        // The row may be gone by now, hence the check before touching it.
        if (self) {
            m_isChooserOpen = false;
        }
        throw;
    }
    if (!self) {
        // The local QPointer tells that the row was freed while the dialog was open; reading
        // m_result would then be reading freed memory.
        co_return NoResult;
    }
    m_isChooserOpen = false;
    co_return m_result;
}

QCoro::Task<void> StudentInCourseAppointmentGradeViewModel::SetGrade(std::optional<int> grade)
{
    QPointer<StudentInCourseAppointmentGradeViewModel> self(this);
    // The ids are read before the coroutine suspends; -1 stands for a record or lesson that does
    // not exist. The remark goes with the grade, so both are stored in one command.
    const std::optional<GradingRecord> stored = co_await m_services.commands.ChangeGrade(
        m_criteria.id, m_record ? m_record->id : -1, m_membershipId, AttendanceId(),
        m_appointment ? m_appointment->id : -1, grade, m_remarks);
    // If the store returns no record, the row keeps its old one and no change is announced.
    if (self && stored) {
        m_record = stored;
        UpdateGrade();
    }
}

QCoro::Task<void> StudentInCourseAppointmentGradeViewModel::SetPoints(std::optional<float> points)
{
    QPointer<StudentInCourseAppointmentGradeViewModel> self(this);
    // The counterpart of SetGrade for items with a key: same ids, same remark, with points in
    // place of the grade. A change to one usually belongs in the other.
    const std::optional<GradingRecord> stored = co_await m_services.commands.ChangeGradePoints(
        m_criteria.id, m_record ? m_record->id : -1, m_membershipId, AttendanceId(),
        m_appointment ? m_appointment->id : -1, points, m_remarks);
    if (self && stored) {
        m_record = stored;
        UpdateGrade();
    }
}

void StudentInCourseAppointmentGradeViewModel::UpdateGrade()
{
    // Dropped before the signal, so a view that asks for a chooser in response gets one built from
    // the new record.
    DropChoosers();
    m_hasGradeChanged = true;
    // Set before the caller closes the dialog: a running batch takes this value together with the
    // change flag as its cue to go to the next student.
    m_result = GradeSaved;
    Q_EMIT gradeChanged();
    m_services.messenger.Send(StudentGradeChangedMessage(m_criteria, m_student, m_appointment,
                                                         StudentGradeChangedMessage::GradeChanged));
}

void StudentInCourseAppointmentGradeViewModel::Step(int result)
{
    DropChoosers();
    m_hasGradeChanged = false;
    // Must come before the close, which lets the waiting batch continue and read it. No grade is
    // stored on this path.
    m_result = result;
    CloseTopDialog(m_services.dialogs);
}

void StudentInCourseAppointmentGradeViewModel::returnPressed()
{
    ChoosePointsViewModel* points = ChoosePoints();
    // Does nothing for an item without a key or while the typed text does not read as a number.
    if (points == nullptr || !points->AcceptPointChangeCommand()->canExecute()) {
        return;
    }
    points->AcceptPointChangeCommand()->execute();
    // The accept closes the dialog once the points are stored; a class being graded goes on.
    m_hasGradeChanged = false;
    // If storing finishes later, UpdateGrade overwrites this with a saved, changed grade, which
    // also moves a batch on. If the store returns no record, this value remains and has the same
    // effect.
    m_result = NextStudent;
}

Command* StudentInCourseAppointmentGradeViewModel::ChooseGradeCommand()
{
    return LazyCommand(m_chooseCommand, this, [this]() -> QCoro::Task<void> {
        // A chooser opened for a single row has no neighbours to step to. The batch switches
        // navigation on and calls the method below directly, not this command.
        SetAllowNavigation(false);
        DropChoosers();
        co_await ExecuteChooseGradeCommandAsync();
    });
}

Command* StudentInCourseAppointmentGradeViewModel::RemoveGradeCommand()
{
    if (m_remove == nullptr) {
        m_remove =
            new Command([this]() { return RemoveGrade(); }, [this] { return m_record.has_value(); }, this);
        // Whether there is a grade to remove depends on m_record, so code that sets or clears it
        // has to emit gradeChanged for the button to follow.
        connect(this, &StudentInCourseAppointmentGradeViewModel::gradeChanged, m_remove,
                &Command::raiseCanExecuteChanged);
    }
    return m_remove;
}

Command* StudentInCourseAppointmentGradeViewModel::EditRemarkCommand()
{
    // Disabled while the question is open, so a second text dialog cannot be started over the
    // first.
    return LazyCommand(
        m_editRemark, this, [this]() { return EditRemark(); }, [this] { return !m_isEditingRemark; });
}

Command* StudentInCourseAppointmentGradeViewModel::ShowCommand()
{
    return LazyCommand(m_show, this, [this] {
        m_services.navigation.NavigateToStudent(m_course.id, m_student.id,
                                                QStringLiteral("Views.StudentInCourseGradesView"));
    });
}

Command* StudentInCourseAppointmentGradeViewModel::GradePreviousStudentCommand()
{
    // Only leaves a result behind and closes the dialog; finding the previous row is up to whoever
    // opened it.
    return LazyCommand(m_previous, this, [this] { Step(PreviousStudent); });
}

Command* StudentInCourseAppointmentGradeViewModel::GradeNextStudentCommand()
{
    return LazyCommand(m_next, this, [this] { Step(NextStudent); });
}

QCoro::Task<void> StudentInCourseAppointmentGradeViewModel::RemoveGrade()
{
    if (!m_record) {
        co_return;
    }
    QPointer<StudentInCourseAppointmentGradeViewModel> self(this);
    const GradingServices services = m_services;
    // Closing the chooser lets its caller go on, and callers free this view model then: the
    // question's answer is carried out with what is read here, not with members of a freed one.
    const int recordId = m_record->id;
    // Built now because it needs item, student and lesson, which are members and may be gone once
    // the answer arrives.
    const StudentGradeChangedMessage deleted(m_criteria, m_student, m_appointment,
                                             StudentGradeChangedMessage::GradeDeleted);
    // The chooser closes without a result being set. A batch therefore sees the value it put there
    // before opening and ends.
    CloseTopDialog(services.dialogs);
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        Resources::RemoveGrade(), Resources::RemoveGradeMessage(), Resources::Delete(), Resources::Cancel());
    // Only the answer 1 deletes; cancelling or another result leaves the grade, though the chooser
    // is closed by then.
    if (answer != 1) {
        co_return;
    }
    co_await services.commands.DeleteGrade(recordId);
    // The row may be gone while the grade has still been deleted, so listeners are told all the
    // same and only the row's own update is skipped.
    if (!self) {
        services.messenger.Send(deleted);
        co_return;
    }
    CloseTopDialog(services.dialogs);
    // The record is gone: the next grade makes a new one instead of changing a deleted one.
    m_record.reset();
    m_remarks.clear();
    DropChoosers();
    // Emitted after record, remark and choosers are cleared, so views and the remove command read
    // the finished state.
    Q_EMIT gradeChanged();
    Q_EMIT remarksChanged();
    // Comes last and uses only locals, so it does not matter if a listener causes this row to be
    // freed.
    services.messenger.Send(deleted);
}

QCoro::Task<void> StudentInCourseAppointmentGradeViewModel::EditRemark()
{
    QPointer<StudentInCourseAppointmentGradeViewModel> self(this);
    const GradingServices services = m_services;
    // The question starts from the stored remark, not from text left unsaved on the row.
    SetRemarks(m_record ? m_record->remark.value_or(QString()) : QString());
    m_isEditingRemark = true;
    EditRemarkCommand()->raiseCanExecuteChanged();
    std::optional<GradingRecord> stored;
    // Keeps the message of a failed store, so the editing flag can be reset below before the error
    // is thrown on.
    QString failure;
    try {
        const InputTextResult input = co_await services.dialogs.ShowInputTextDialog(
            Resources::EditRemark(), Resources::RemarkWatermark(), Resources::Save(), Resources::Cancel(),
            true, m_remarks);
        // The row is checked again after the dialog because the ids below are read from its
        // members.
        if (input.Result == 1 && self) {
            // Without a record the store makes the item's record of this student.
            stored = co_await services.commands.ChangeGradeRemark(m_criteria.id, m_membershipId,
                                                                  m_record ? m_record->id : -1, input.Text);
        }
    } catch (const Error& error) {
        failure = error.Message();
    }
    if (!self) {
        co_return;
    }
    m_isEditingRemark = false;
    EditRemarkCommand()->raiseCanExecuteChanged();
    if (!failure.isEmpty()) {
        // Thrown only once the command is enabled again, so the user can retry. The new error
        // carries just the message.
        throw Error(failure);
    }
    // Cancelling leaves this empty, and then record and remark stay as they were.
    if (stored) {
        m_record = stored;
        // Shows the text the store returned, not the one typed, so row and record agree.
        SetRemarks(stored->remark.value_or(QString()));
        // A remark can create the record, which changes the displayed grade text and enables the
        // remove command.
        Q_EMIT gradeChanged();
    }
}

} // namespace vellora
