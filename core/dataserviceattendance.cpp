// Attendance rows, remark statuses and the counts built on them.

#include "dataservice.h"
#include "eventdispatch.h"
#include "requirerow.h"
#include "storelookups.h"

#include "contracts/v1.h"

#include "contracts/ivellorasettingsservice.h"
#include "models/studenthelper.h"

#include <QHash>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// Goes from the stored status key of a row to the enum, so the counts and statistics below compare
// enum values and not raw key strings.
AttendanceStatusEnum StatusOf(const Attendance& attendance)
{
    return AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
}

} // namespace

// Ties each event type to one service call. The handlers only unpack the event's fields. Where the
// service method yields a row or a flag the handler returns it to the dispatcher, and the others
// return nothing.
void RegisterAttendanceEvents(EventDispatch& d)
{
    d.On<V1::AttendanceUpdated>([](DataService& s, const V1::AttendanceUpdated& e) {
        return s.SetAttendanceStatus(e.CourseMembershipId, e.AppointmentId, e.AttendanceId, e.Status);
    });
    d.On<V1::AttendanceMinutesLateChanged>([](DataService& s, const V1::AttendanceMinutesLateChanged& e) {
        return s.UpdateAttendanceMinutesLate(e.CourseMembershipId, e.AppointmentId, e.AttendanceId,
                                             e.MinutesLate);
    });
    d.On<V1::HomeworkMissingChanged>([](DataService& s, const V1::HomeworkMissingChanged& e) {
        return s.ChangeHomeworkMissing(e.CourseMembershipId, e.AppointmentId, e.AttendanceId,
                                       e.HomeworkIsMissing);
    });
    d.On<V1::MaterialIsMissingChanged>([](DataService& s, const V1::MaterialIsMissingChanged& e) {
        return s.ChangeMaterialMissing(e.CourseMembershipId, e.AppointmentId, e.AttendanceId,
                                       e.MaterialIsMissing);
    });
    d.On<V1::AttendanceRemarkUpdated>([](DataService& s, const V1::AttendanceRemarkUpdated& e) {
        s.UpdateAttendanceRemark(e.CourseMembershipId, e.AppointmentId, e.AttendanceId, e.Remark);
    });
    d.On<V1::MissingAttendancesCreated>([](DataService& s, const V1::MissingAttendancesCreated& e) {
        s.CreateMissingAttendances(e.CourseId, e.AppointmentId);
    });
    d.On<V1::AttendanceRemarkAdded>([](DataService& s, const V1::AttendanceRemarkAdded& e) {
        // The ids go in as status, lesson, membership, with the lesson before the membership,
        // unlike the calls above. All three are plain integers, so the compiler will not notice a
        // swap.
        return s.AddAttendanceRemark(e.RemarkStatusId, e.AppointmentId, e.CourseMembershipId);
    });
    d.On<V1::AttendanceRemarkRemoved>([](DataService& s, const V1::AttendanceRemarkRemoved& e) {
        s.RemoveAttendanceRemark(e.RemarkStatusId, e.AttendanceId);
    });
    d.On<V1::AttendanceRemarkToggled>([](DataService& s, const V1::AttendanceRemarkToggled& e) {
        // The status is optional in the event and is dereferenced for the call below, so an event
        // without one is refused here before anything is read or written.
        if (!e.RemarkStatus) {
            throw ArgumentError(u"The toggled remark names no remark status."_s);
        }
        return s.ToggleAttendanceRemark(e.AttendanceId, *e.RemarkStatus);
    });
    d.On<V1::RemarkStatusAdded>([](DataService& s, const V1::RemarkStatusAdded& e) {
        return s.CreateRemarkStatus(e.Title, e.ShowInAttendance, e.IconId);
    });
    d.On<V1::RemarkStatusUpdated>([](DataService& s, const V1::RemarkStatusUpdated& e) {
        s.UpdateRemarkStatus(e.RemarkStatusId, e.Title, e.ShowInAttendance, e.IconId);
    });
    d.On<V1::RemarkStatusDeleted>(
        [](DataService& s, const V1::RemarkStatusDeleted& e) { s.DeleteRemarkStatus(e.RemarkStatusId); });
}

// ---- lookups ----

std::optional<Attendance> DataService::GetAttendance(int attendanceId) const
{
    // An id without a row gives an empty optional, so callers have to test the result.
    return StoreLookups::FindById(*m_tables.attendances.Get(), attendanceId);
}

namespace {

// The attendance a student has in a lesson before anything was entered for it: present, not stored.
Attendance NewAttendance(const CourseMembership& membership, const Appointment& appointment)
{
    Attendance attendance;
    attendance.appointmentFK = appointment.id;
    attendance.coursemembershipFK = membership.id;
    attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(AttendanceStatusEnum::Present);
    // This flag is what later tells the write methods to insert the row instead of updating it.
    // Code that stores the row has to clear it.
    attendance.IsNew = true;
    return attendance;
}

} // namespace

// Scans the attendances for the pair of lesson and membership and returns the first match in table
// order. Without a match the create flag decides between an empty result and a fresh, unstored
// row. Creating here writes nothing to the store.
std::optional<Attendance> DataService::GetAttendance(const CourseMembership& membership,
                                                     const Appointment& appointment, bool create) const
{
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (attendance.appointmentFK == appointment.id && attendance.coursemembershipFK == membership.id) {
            return attendance;
        }
    }
    if (!create) {
        return std::nullopt;
    }
    return NewAttendance(membership, appointment);
}

// Resolves both ids to rows and then searches by the pair. With create set to true the result
// always holds a value, which is why callers in this file dereference it without a test.
std::optional<Attendance> DataService::GetAttendanceOfIds(int courseMembershipId, int appointmentId,
                                                          bool create)
{
    const auto membership = RequireRow<CourseMembership>(Sync(), courseMembershipId);
    const auto appointment = RequireRow<Appointment>(Sync(), appointmentId);
    return GetAttendance(membership, appointment, create);
}

// Gives the mutators a row to change. A nonzero attendance id is enough on its own, and the other
// two ids are then ignored. With id 0 the pair of membership and lesson is searched first, so an
// attendance that is already stored is found again and not built a second time.
Attendance DataService::GetAttendance(int courseMembershipId, int appointmentId, int attendanceId)
{
    if (attendanceId == 0) {
        return *GetAttendanceOfIds(courseMembershipId, appointmentId, true);
    }
    // Field encryption is not part of this store yet, so the stored remark is the plain text.
    return RequireRow<Attendance>(Sync(), attendanceId);
}

// Takes the row by reference because the cleared flag must reach the caller's copy, which the
// callers here go on to return.
void DataService::InsertOrUpdateAttendance(Attendance& attendance)
{
    if (attendance.IsNew) {
        // Cleared before the insert, so that neither the row handed over for storing nor the
        // caller's copy still counts as new. Otherwise a second call with the same object would
        // insert it again.
        attendance.IsNew = false;
        InsertObject(attendance);
    } else {
        UpdateObject(attendance);
    }
}

// ---- mutators ----

Attendance DataService::SetAttendanceStatus(int courseMembershipId, int appointmentId, int attendanceId,
                                            AttendanceStatusEnum status)
{
    Attendance attendance = GetAttendance(courseMembershipId, appointmentId, attendanceId);
    attendance.attendancestatusFK = AttendanceStatusExtensions::GetDBId(status);
    UpdateObject(attendance);
    return attendance;
}

Attendance DataService::UpdateAttendanceMinutesLate(int courseMembershipId, int appointmentId,
                                                    int attendanceId, int minutesLate)
{
    Attendance attendance = GetAttendance(courseMembershipId, appointmentId, attendanceId);
    attendance.minutesLate = minutesLate;
    UpdateObject(attendance);
    return attendance;
}

// With attendance id 0 and nothing stored for the pair, this starts from a fresh row with status
// Present, sets the flag and inserts it. In the other cases the existing row is updated and its
// remaining fields stay as they were.
Attendance DataService::ChangeHomeworkMissing(int courseMembershipId, int appointmentId, int attendanceId,
                                              bool homeworkIsMissing)
{
    Attendance attendance = GetAttendance(courseMembershipId, appointmentId, attendanceId);
    attendance.homeworkMissing = homeworkIsMissing;
    InsertOrUpdateAttendance(attendance);
    return attendance;
}

// Follows the same path as ChangeHomeworkMissing: find or build the row, set one flag, then insert
// or update depending on IsNew.
Attendance DataService::ChangeMaterialMissing(int courseMembershipId, int appointmentId, int attendanceId,
                                              bool materialIsMissing)
{
    Attendance attendance = GetAttendance(courseMembershipId, appointmentId, attendanceId);
    attendance.materialsMissing = materialIsMissing;
    InsertOrUpdateAttendance(attendance);
    return attendance;
}

void DataService::UpdateAttendanceRemark(int courseMembershipId, int appointmentId, int attendanceId,
                                         const std::optional<QString>& remark)
{
    Attendance attendance = GetAttendance(courseMembershipId, appointmentId, attendanceId);
    attendance.remark = remark;
    UpdateObject(attendance);
}

// Stores a Present row for each student of the course who has no attendance at this lesson yet.
// Rows that exist are left alone, so a status entered earlier is not overwritten. With 20 members
// and 3 stored rows, 17 are inserted.
void DataService::CreateMissingAttendances(int courseId, int appointmentId)
{
    const auto course = RequireRow<Course>(Sync(), courseId);
    const auto appointment = RequireRow<Appointment>(Sync(), appointmentId);
    for (const Student& student : *m_tables.students.Get()) {
        const auto membership = GetCourseMembership(course.id, student.id);
        // The loop runs over all students, not only those of the course, so a student without a
        // membership is passed over here.
        if (!membership) {
            continue;
        }
        // The dereference relies on create being true. IsNew then separates a row just built from
        // one that was found in the table.
        Attendance attendance = *GetAttendance(*membership, appointment, true);
        if (attendance.IsNew) {
            attendance.IsNew = false;
            InsertObject(attendance);
        }
    }
}

// Finds or builds the attendance for the pair and leaves the storing to the overload below. The
// status is looked up first, before any attendance is touched.
Attendance DataService::AddAttendanceRemark(int remarkStatusId, int appointmentId, int courseMembershipId)
{
    const auto status = RequireRow<RemarkStatus>(Sync(), remarkStatusId);
    return AddAttendanceRemark(status, *GetAttendanceOfIds(courseMembershipId, appointmentId, true));
}

// Attaches a status to an attendance and returns the attendance. It takes its own copy, so the
// caller's object keeps its IsNew flag, and the returned row is the one to go on with.
Attendance DataService::AddAttendanceRemark(const RemarkStatus& status, Attendance attendance)
{
    // The attendance has to be stored before the remark, since the remark row refers to it by its
    // id.
    if (attendance.IsNew) {
        attendance.IsNew = false;
        InsertObject(attendance);
    }
    const auto remarks = m_tables.attendanceRemarks.Get();
    // A remark is a link between one attendance and one status. Testing for the pair first makes
    // adding the same status twice harmless, and it keeps to the single link per pair that
    // ToggleAttendanceRemark insists on.
    const bool attached = std::any_of(remarks->begin(), remarks->end(), [&](const AttendanceRemark& remark) {
        return remark.attendanceFK == attendance.id && remark.remarkStatusFK == status.id;
    });
    if (!attached) {
        AttendanceRemark remark;
        remark.attendanceFK = attendance.id;
        remark.remarkStatusFK = status.id;
        InsertObject(remark);
    }
    return attendance;
}

// Removes the link between an attendance and a status. An unknown status or a status that is not
// attached ends quietly without a change, while the attendance itself is fetched as a required
// row.
void DataService::RemoveAttendanceRemark(int remarkStatusId, int attendanceId)
{
    const QList<RemarkStatus> statuses = TableMapping::Table<RemarkStatus>(Sync());
    if (!StoreLookups::FindById(statuses, remarkStatusId)) {
        return;
    }
    const auto attendance = RequireRow<Attendance>(Sync(), attendanceId);
    for (const AttendanceRemark& remark : *m_tables.attendanceRemarks.Get()) {
        if (remark.attendanceFK == attendance.id && remark.remarkStatusFK == remarkStatusId) {
            DeleteObject(remark);
            // Stops at the first match, so one call deletes at most one link and the loop does not
            // run on after the table has changed.
            return;
        }
    }
}

// Returns the state after the call: true when the status is now attached, false when it was taken
// off. It is given only an attendance id, with no membership or lesson to build a row from, so the
// attendance must already be stored.
bool DataService::ToggleAttendanceRemark(int attendanceId, const RemarkStatus& status)
{
    const auto attendance = RequireRow<Attendance>(Sync(), attendanceId);
    // All matches are gathered before anything is written, because the decision depends on their
    // number: none adds a link, one deletes it, and more are an error.
    QList<AttendanceRemark> attached;
    for (const AttendanceRemark& remark : *m_tables.attendanceRemarks.Get()) {
        if (remark.attendanceFK == attendance.id && remark.remarkStatusFK == status.id) {
            attached.append(remark);
        }
    }
    // With several links for the same pair, deleting one would report false while the status was
    // still attached. The call throws before changing anything.
    if (attached.size() > 1) {
        throw InvalidOperationError(
            u"The attendance %1 holds the remark status %2 more than once."_s.arg(attendance.id)
                .arg(status.id));
    }
    if (attached.size() == 1) {
        DeleteObject(attached.first());
        return false;
    }
    AddAttendanceRemark(status, attendance);
    return true;
}

RemarkStatus DataService::CreateRemarkStatus(const std::optional<QString>& title, bool showInAttendance,
                                             const std::optional<QString>& iconId)
{
    RemarkStatus status;
    status.title = title;
    status.showInAttendance = showInAttendance;
    status.icon = iconId;
    InsertObject(status);
    return status;
}

void DataService::UpdateRemarkStatus(int remarkStatusId, const std::optional<QString>& title,
                                     bool showInAttendance, const std::optional<QString>& iconId)
{
    // The stored row is loaded first and only three fields are replaced, so whatever else the row
    // holds is written back unchanged.
    auto status = RequireRow<RemarkStatus>(Sync(), remarkStatusId);
    // An empty title or icon replaces the stored one. It does not mean that the old value is kept,
    // so the caller has to pass all three values each time.
    status.title = title;
    status.showInAttendance = showInAttendance;
    status.icon = iconId;
    UpdateObject(status);
}

void DataService::DeleteRemarkStatus(int remarkStatusId)
{
    DeleteObject(RequireRow<RemarkStatus>(Sync(), remarkStatusId));
}

// ---- reads ----

QList<Attendance> DataService::GetAttendances(const Appointment& appointment) const
{
    // Holds only stored rows, in table order. Members of the course without an entry do not
    // appear, unlike in the overload that takes a course and a lesson.
    QList<Attendance> result;
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (attendance.appointmentFK == appointment.id) {
            result.append(attendance);
        }
    }
    return result;
}

namespace {

// Whether an attendance is worth a teacher's look: a note of its own or a reusable remark. The
// attendances with a remark are gathered at the first question, once for a whole read.
class NoteworthyAttendances
{
public:
    // Keeps the list of remarks for the lifetime of the object, because the set is built from it
    // only when a question first needs it.
    explicit NoteworthyAttendances(SnapshotList<QList<AttendanceRemark>> remarks)
        : m_remarks(std::move(remarks))
    {}

    // Not const, since the first call that gets past the note test fills the set. The note test
    // comes first because it needs nothing but the row itself.
    bool operator()(const Attendance& attendance)
    {
        if (AttendanceExtensions::HasNoteOfItsOwn(attendance)) {
            return true;
        }
        // The optional tells a set not built yet from one that was built and came out empty. With
        // a plain set, a store without remarks would be scanned again for each attendance.
        if (!m_withRemarks) {
            m_withRemarks.emplace();
            for (const AttendanceRemark& remark : *m_remarks) {
                m_withRemarks->insert(remark.attendanceFK);
            }
        }
        return m_withRemarks->contains(attendance.id);
    }

private:
    SnapshotList<QList<AttendanceRemark>> m_remarks;
    std::optional<QSet<int>> m_withRemarks;
};

} // namespace

// An empty membership stands for a student who is not in the course and gives an empty list, so
// callers can pass on a lookup result untested.
QList<Attendance> DataService::GetAttendances(const std::optional<CourseMembership>& membership,
                                              bool onlyNoteworthy) const
{
    QList<Attendance> result;
    if (!membership) {
        return result;
    }
    NoteworthyAttendances noteworthy(m_tables.attendanceRemarks.Get());
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        // The order of the tests matters for the cost. Rows of other memberships drop out on an
        // integer comparison, and without onlyNoteworthy the remarks are never gathered at all.
        if (attendance.coursemembershipFK == membership->id && (!onlyNoteworthy || noteworthy(attendance))) {
            result.append(attendance);
        }
    }
    return result;
}

// Filters a list the caller already holds and keeps its order. The remarks are scanned at most
// once for the whole list.
QList<Attendance> DataService::GetNoteworthyAttendances(const QList<Attendance>& attendances) const
{
    NoteworthyAttendances noteworthy(m_tables.attendanceRemarks.Get());
    QList<Attendance> result;
    for (const Attendance& attendance : attendances) {
        if (noteworthy(attendance)) {
            result.append(attendance);
        }
    }
    return result;
}

// Does for a whole course in one pass what the overload for a single student does. A student
// without a noteworthy attendance has no key in the result, so a missing key has to be read as an
// empty list.
QHash<int, QList<Attendance>> DataService::GetAttendancesWithRelevantInfo(const Course& course) const
{
    // A student's membership is the first of the course's, as for one student alone.
    QHash<int, int> studentOfMembership;
    QSet<int> students;
    for (const CourseMembership& membership : *m_tables.courseMemberships.Get()) {
        // If a student has memberships 5 and 9 in the course, in that table order, only 5 is
        // entered, and attendances that point to 9 are left out below.
        if (membership.courseFK == course.id && !students.contains(membership.studentFK)) {
            students.insert(membership.studentFK);
            studentOfMembership.insert(membership.id, membership.studentFK);
        }
    }
    QHash<int, QList<Attendance>> result;
    if (studentOfMembership.isEmpty()) {
        return result;
    }
    NoteworthyAttendances noteworthy(m_tables.attendanceRemarks.Get());
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        const auto student = studentOfMembership.constFind(attendance.coursemembershipFK);
        // The membership test comes first, so the note and remark tests run only for rows of this
        // course.
        if (student != studentOfMembership.constEnd() && noteworthy(attendance)) {
            result[*student].append(attendance);
        }
    }
    return result;
}

// Pairs each student of the course with an attendance for the lesson, stored or not. With three
// members and two stored rows the result has three pairs, the third holding a fresh row with IsNew
// set. Nothing is written.
QList<std::pair<Student, Attendance>> DataService::GetAttendances(const Course& course,
                                                                  const Appointment& appointment)
{
    QMutexLocker lock(&m_dbLock);
    QHash<std::int32_t, CourseMembership> membershipOfStudent;
    for (const CourseMembership& membership : *m_tables.courseMemberships.Get()) {
        // Only the first membership of a student counts, so no student appears twice in the
        // lesson's list.
        if (membership.courseFK == course.id && !membershipOfStudent.contains(membership.studentFK)) {
            membershipOfStudent.insert(membership.studentFK, membership);
        }
    }
    const auto students = m_tables.students.Get();
    // All students are sorted by the user's settings before those outside the course are dropped.
    // The loop below keeps this order, so the result needs no sorting of its own.
    const std::vector<Student> sorted = StudentHelper::GetSortedStudents(
        std::vector<Student>(students->begin(), students->end()), m_settings.SortByFirstName(),
        m_settings.SortByIdFirst(), static_cast<GenderSortingStrategy>(m_settings.GenderSortingStrategy()));
    // The lesson's attendances by membership, gathered in one pass (the first of a membership, as
    // GetAttendance finds it): a pass over every attendance of the year for each student took most
    // of a lesson's reading, with the store's lock held all along.
    QHash<std::int32_t, Attendance> attendanceOfMembership;
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (attendance.appointmentFK == appointment.id &&
            !attendanceOfMembership.contains(attendance.coursemembershipFK)) {
            attendanceOfMembership.insert(attendance.coursemembershipFK, attendance);
        }
    }
    QList<std::pair<Student, Attendance>> result;
    for (const Student& student : sorted) {
        const auto membership = membershipOfStudent.constFind(student.id);
        if (membership != membershipOfStudent.constEnd()) {
            const auto attendance = attendanceOfMembership.constFind(membership->id);
            // The fresh row points to the same membership and lesson that a stored one would, so a
            // later change can find or store it by that pair.
            result.append({student, attendance != attendanceOfMembership.constEnd()
                                        ? *attendance
                                        : NewAttendance(*membership, appointment)});
        }
    }
    return result;
}

// Applies the same test as NoteworthyAttendances to a single row. It scans the remarks on each
// call, so for a whole list GetNoteworthyAttendances is the cheaper way.
bool DataService::HasRemark(const Attendance& attendance) const
{
    if (AttendanceExtensions::HasNoteOfItsOwn(attendance)) {
        return true;
    }
    const auto remarks = m_tables.attendanceRemarks.Get();
    return std::any_of(remarks->begin(), remarks->end(),
                       [&](const AttendanceRemark& remark) { return remark.attendanceFK == attendance.id; });
}

// A student without a membership in the course gives an empty list, because the empty lookup
// result is passed straight on.
QList<Attendance> DataService::GetAttendancesWithRelevantInfo(const Course& course,
                                                              const Student& student) const
{
    return GetAttendances(GetCourseMembership(course.id, student.id), true);
}

namespace {

// The attendance is at hand: looking it up again among all attendances by its id, once per
// counted row, made the course page's student cards slow.
bool IsAtDoubleLesson(const DataService& data, const Attendance& attendance)
{
    const std::optional<Appointment> appointment = data.GetAppointment(attendance);
    // An attendance whose lesson is not found counts as a single lesson, not as an error.
    return appointment && data.IsDoubleLesson(*appointment);
}

// A weighted row counts 2 at a double lesson; a row whose attendance or lesson is not in memory counts 1.
template <class Predicate>
int Count(const DataService& data, const QList<Attendance>& attendances, bool weighted, Predicate matches)
{
    int count = 0;
    for (const Attendance& attendance : attendances) {
        if (matches(attendance)) {
            // The condition reads as (weighted and double lesson) ? 2 : 1, and the lesson is
            // looked up only for weighted counts. Three matches with one at a double lesson give 1
            // + 1 + 2 = 4 when weighted and 3 when not.
            count += weighted && IsAtDoubleLesson(data, attendance) ? 2 : 1;
        }
    }
    return count;
}

auto HasStatus(AttendanceStatusEnum status)
{
    // The status is captured by value because the lambda is used after this function has returned.
    return [status](const Attendance& attendance) { return StatusOf(attendance) == status; };
}

} // namespace

int DataService::GetLateCount(const QList<Attendance>& attendances) const
{
    // Not weighted: being late happens once, however long the lesson is.
    // GenerateAttendanceStateStatistics follows the same rule for both late statuses.
    return Count(*this, attendances, false, HasStatus(AttendanceStatusEnum::Late));
}

int DataService::GetLateExcusedCount(const QList<Attendance>& attendances) const
{
    return Count(*this, attendances, false, HasStatus(AttendanceStatusEnum::ExcusedLate));
}

// Counts excused and unexcused absences together, so for the same list it equals the sum of
// GetMissingNoExcuseCount and GetMissingWithExcuseCount. Keep the weighting of all three alike, or
// the sum no longer holds.
int DataService::GetMissingCount(const QList<Attendance>& attendances) const
{
    return Count(*this, attendances, true, [](const Attendance& attendance) {
        const AttendanceStatusEnum status = StatusOf(attendance);
        return status == AttendanceStatusEnum::Missing || status == AttendanceStatusEnum::Excused;
    });
}

int DataService::GetMissingNoExcuseCount(const QList<Attendance>& attendances) const
{
    return Count(*this, attendances, true, HasStatus(AttendanceStatusEnum::Missing));
}

int DataService::GetMissingWithExcuseCount(const QList<Attendance>& attendances) const
{
    return Count(*this, attendances, true, HasStatus(AttendanceStatusEnum::Excused));
}

int DataService::GetNoHomeworkCount(const QList<Attendance>& attendances) const
{
    // Looks at the flag alone, whatever the status of the row, and counts a double lesson once.
    return Count(*this, attendances, false, [](const Attendance& a) { return a.homeworkMissing; });
}

int DataService::GetNoMaterialCount(const QList<Attendance>& attendances) const
{
    return Count(*this, attendances, false, [](const Attendance& a) { return a.materialsMissing; });
}

QList<AttendanceStateStatistic> DataService::GetStateStatistic(const CourseMembership& membership)
{
    // The generating method takes no lock in its own body, so it is held here for the whole
    // computation.
    QMutexLocker lock(&m_dbLock);
    return GenerateAttendanceStateStatistics(membership);
}

QList<AttendanceStateStatistic>
DataService::GenerateAttendanceStateStatistics(const CourseMembership& membership) const
{
    // A membership without attendances has no key in the hash, and value() then gives an empty
    // list.
    return GenerateAttendanceStateStatistics(QSet<int>{membership.id}).value(membership.id);
}

// Builds, in one pass over the attendances, a list of groups for each requested membership, one
// group per status key. A status that does not occur has no group, and a membership without
// attendances has no key.
QHash<int, QList<AttendanceStateStatistic>>
DataService::GenerateAttendanceStateStatistics(const QSet<int>& membershipIds) const
{
    const auto appointments = m_tables.appointments.Get();
    // One membership (a row's update) is told by its id, not looked up in the set.
    const std::optional<int> only =
        membershipIds.size() == 1 ? std::optional<int>(*membershipIds.cbegin()) : std::nullopt;
    QHash<int, QList<AttendanceStateStatistic>> statistics;
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (only ? attendance.coursemembershipFK != *only
                 : !membershipIds.contains(attendance.coursemembershipFK)) {
            continue;
        }
        QList<AttendanceStateStatistic>& groups = statistics[attendance.coursemembershipFK];
        const QString status = attendance.attendancestatusFK.value_or(QString());
        // The groups of one membership are few, one for each status that occurs, so a linear
        // search is enough here.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const AttendanceStateStatistic& s) {
            return s.attendancestatusFK == status;
        });
        if (group == groups.end()) {
            AttendanceStateStatistic statistic;
            statistic.attendancestatusFK = status;
            statistic.coursemembershipFK = attendance.coursemembershipFK;
            groups.append(statistic);
            // The append may move the list's storage and leave the old iterator invalid, so it is
            // taken anew and points to the group just added.
            group = groups.end() - 1;
        }
        const AttendanceStatusEnum kind = StatusOf(attendance);
        int amount = 1;
        // Both late statuses count 1 per row, and all others count 2 at a double lesson. One
        // absence at a single and one at a double lesson give an amount of 3, while two late
        // arrivals at the same lessons give 2.
        if (kind != AttendanceStatusEnum::Late && kind != AttendanceStatusEnum::ExcusedLate) {
            const auto appointment = StoreLookups::FindById(*appointments, attendance.appointmentFK);
            if (appointment && IsDoubleLesson(*appointment)) {
                amount = 2;
            }
        }
        group->amount += amount;
        // The minutes and the two flags below are added once per row and are not doubled, even
        // where the amount grew by 2.
        group->minutesLateSum += attendance.minutesLate;
        group->homeworkMissingSum += attendance.homeworkMissing ? 1 : 0;
        group->materialsMissingSum += attendance.materialsMissing ? 1 : 0;
    }
    return statistics;
}

// Lists late and unexcused rows with the course of their lesson, reached from the lesson through
// its rule. A lesson or course that cannot be found makes the whole call throw, so a result is
// never partial.
QList<NotableStateAttendances> DataService::GetNotableStateAttendances() const
{
    const auto appointments = m_tables.appointments.Get();
    const auto rules = m_tables.appointmentRules.Get();
    const auto courses = m_tables.courses.Get();
    const QString late = u"late"_s;
    const QString unexcused = u"unexcused_absent"_s;
    // A lesson's attendances follow each other: its course is looked up once for them, not once
    // for each of a year's tens of thousands.
    std::optional<std::int32_t> lastAppointmentId;
    std::int32_t lastCourseId = 0;
    QList<NotableStateAttendances> result;
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        const std::optional<QString>& status = attendance.attendancestatusFK;
        // Compares the stored key directly. A row without a status or with any other one is
        // skipped before any lookup.
        if (!status || (*status != late && *status != unexcused)) {
            continue;
        }
        // The cache holds one lesson only. Lesson ids 7, 7, 8 need two lookups, and 7, 8, 7 need
        // three, so the order of the rows affects the speed but not the result.
        if (lastAppointmentId != attendance.appointmentFK) {
            const auto appointment = StoreLookups::FindById(*appointments, attendance.appointmentFK);
            if (!appointment) {
                throw RecordNotFoundError(
                    u"The lesson %1 of the attendance %2 is missing."_s.arg(attendance.appointmentFK)
                        .arg(attendance.id));
            }
            const auto rule = StoreLookups::FindById(*rules, appointment->appointmentruleFK);
            // The rule's course is optional, so a missing rule and a rule without a course both
            // end as an empty course and in the error below.
            const auto course = rule && rule->courseFK ? StoreLookups::FindById(*courses, *rule->courseFK)
                                                       : std::optional<Course>();
            if (!course) {
                throw RecordNotFoundError(u"The course of the lesson %1 is missing."_s.arg(appointment->id));
            }
            lastAppointmentId = appointment->id;
            lastCourseId = course->id;
        }
        NotableStateAttendances row;
        row.courseId = lastCourseId;
        row.appointmentId = *lastAppointmentId;
        row.attendanceId = attendance.id;
        result.append(row);
    }
    return result;
}

// Turns the rows back into full records, in the order given and with one entry per row. A student
// with three rows of this course therefore appears three times.
QList<StudentAttendanceAggregate>
DataService::GetStudentsAndAttendances(const Course& course, const QList<NotableStateAttendances>& rows) const
{
    const auto attendances = m_tables.attendances.Get();
    const auto students = m_tables.students.Get();
    QHash<std::int32_t, CourseMembership> memberships;
    for (const CourseMembership& membership : *m_tables.courseMemberships.Get()) {
        if (membership.courseFK == course.id) {
            // Keyed by the membership id and not by the student, since an attendance names its
            // membership. All memberships of the course are kept here, also several of one
            // student.
            memberships.insert(membership.id, membership);
        }
    }
    QList<StudentAttendanceAggregate> result;
    for (const NotableStateAttendances& row : rows) {
        // A row of another course, or one whose attendance or student has gone since the rows were
        // read, is left out instead of failing the whole list.
        const auto attendance = StoreLookups::FindById(*attendances, row.attendanceId);
        if (!attendance) {
            continue;
        }
        const auto membership = memberships.constFind(attendance->coursemembershipFK);
        if (membership == memberships.constEnd()) {
            continue;
        }
        const auto student = StoreLookups::FindById(*students, membership->studentFK);
        if (!student) {
            continue;
        }
        result.append({*student, *attendance});
    }
    return result;
}

QList<AttendanceRemark> DataService::GetAttendanceRemarks(const Attendance& attendance) const
{
    QList<AttendanceRemark> result;
    for (const AttendanceRemark& remark : *m_tables.attendanceRemarks.Get()) {
        if (remark.attendanceFK == attendance.id) {
            result.append(remark);
        }
    }
    return result;
}

// The statuses come in the order of the status table, not in the order they were attached. An id
// without a status row is left out.
QList<RemarkStatus> DataService::GetRemarkStatuses(const Attendance& attendance) const
{
    QSet<std::int32_t> ids;
    for (const AttendanceRemark& remark : GetAttendanceRemarks(attendance)) {
        ids.insert(remark.remarkStatusFK);
    }
    QList<RemarkStatus> result;
    for (const RemarkStatus& status : *m_tables.remarkStatuses.Get()) {
        if (ids.contains(status.id)) {
            result.append(status);
        }
    }
    return result;
}

// Answers the same question for many attendances with a single pass over the remarks. Each
// attendance passed in has a key in the result, with an empty list if nothing is attached.
QHash<std::int32_t, QList<RemarkStatus>>
DataService::GetRemarkStatuses(const QList<Attendance>& attendances) const
{
    QHash<std::int32_t, QSet<std::int32_t>> ids;
    for (const Attendance& attendance : attendances) {
        // Entering each id up front gives the pass below its filter: a remark whose attendance is
        // not in the hash is ignored.
        ids.insert(attendance.id, {});
    }
    const auto remarks = m_tables.attendanceRemarks.Get();
    for (const AttendanceRemark& remark : *remarks) {
        if (const auto found = ids.find(remark.attendanceFK); found != ids.end()) {
            found->insert(remark.remarkStatusFK);
        }
    }
    QHash<std::int32_t, QList<RemarkStatus>> result;
    const auto statuses = m_tables.remarkStatuses.Get();
    for (auto entry = ids.cbegin(); entry != ids.cend(); ++entry) {
        // Creates the entry before the test for an empty set, so that attendances without remarks
        // keep their key.
        QList<RemarkStatus>& ofAttendance = result[entry.key()];
        if (entry->isEmpty()) {
            continue;
        }
        for (const RemarkStatus& status : *statuses) {
            if (entry->contains(status.id)) {
                ofAttendance.append(status);
            }
        }
    }
    return result;
}

QHash<std::int32_t, int> DataService::GetAttendanceRemarksSums(const CourseMembership& membership) const
{
    // Passes false because the note of a row plays no part here. The remarks are counted in the
    // other overload anyway.
    return GetAttendanceRemarksSums(GetAttendances(membership, false));
}

// Counts how often each status is attached to the given attendances. If attendance 1 holds
// statuses 3 and 4 and attendance 2 holds 3, the result is 2 for status 3 and 1 for status 4. A
// status that is not attached has no key, and double lessons carry no extra weight.
QHash<std::int32_t, int> DataService::GetAttendanceRemarksSums(const QList<Attendance>& attendances) const
{
    // As a set it also keeps an attendance that is listed twice from changing the sums.
    QSet<std::int32_t> attendanceIds;
    for (const Attendance& attendance : attendances) {
        attendanceIds.insert(attendance.id);
    }
    QHash<std::int32_t, int> sums;
    const auto remarks = m_tables.attendanceRemarks.Get();
    for (const AttendanceRemark& remark : *remarks) {
        if (attendanceIds.contains(remark.attendanceFK)) {
            ++sums[remark.remarkStatusFK];
        }
    }
    return sums;
}

// The membership alone selects the attendances. The result is the figure GetAttendanceRemarksSums
// holds for this one status, with 0 where that hash has no key.
int DataService::GetAttendanceRemarksSum(const Student& /*student*/, const CourseMembership& membership,
                                         const RemarkStatus& status) const
{
    QSet<std::int32_t> attendanceIds;
    for (const Attendance& attendance : *m_tables.attendances.Get()) {
        if (attendance.coursemembershipFK == membership.id) {
            attendanceIds.insert(attendance.id);
        }
    }
    int sum = 0;
    for (const AttendanceRemark& remark : *m_tables.attendanceRemarks.Get()) {
        if (remark.remarkStatusFK == status.id && attendanceIds.contains(remark.attendanceFK)) {
            ++sum;
        }
    }
    return sum;
}

} // namespace vellora
