// The grade records of the store.

#include "dataservice.h"
#include "dataservicegradingsupport.h"
#include "storelookups.h"

#include "models/attendance.h"

#include <QSet>

#include <cfenv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace vellora {

using namespace grading_detail;

namespace {

// Creates, changes, deletes and looks up grading records, each tying a graded node to a course
// membership and, where known, to an attendance. Mutators read the rows behind the given ids, then
// insert or update; most reads scan the loaded tables. Those tables are refreshed only after a
// batch commits, so code that must see rows written earlier in the same batch asks the database
// through StoredRecord. UpdateGrade and UpdatePoints let CreateGradingRecordOnDemand pick or build
// the record and Store write it. Where an id is optional, -1 stands for none.
QList<Student> StudentsOf(const DataService& service, const Course& course)
{
    return service.GetStudents(course.id);
}

// The student's membership in the course; a student who is no member has nothing to be graded in.
CourseMembership MembershipOf(const DataService& service, const Course& course, const Student& student)
{
    if (std::optional<CourseMembership> membership = service.GetCourseMembership(course.id, student.id)) {
        return *membership;
    }
    // Callers hit this inside loops that may already have inserted rows. In an event batch the
    // exception reaches the rollback in ApplyPendingEvents, which takes those rows back.
    throw RecordNotFoundError(u"Student %1 is no member of course %2"_s.arg(student.id).arg(course.id));
}

// The listed students as the database holds them, in query order.
QList<Student> QueryStudents(const DataService& service, const QList<int>& ids)
{
    return StoreLookups::QueryStudents(SyncConnection(service), ids);
}

// Gives the students a record of the item in the lesson; absent students only when asked for all.
// True when at least one record was made.
bool GradeInLesson(DataService& service, const GradingCriteria& item, const Appointment& appointment,
                   QList<Student> students, const Course& course, bool gradeMissingStudents)
{
    // An empty list stands for the whole course, so it cannot be used to grade nobody.
    if (students.isEmpty()) {
        students = StudentsOf(service, course);
    }
    bool made = false;
    for (const Student& student : students) {
        const CourseMembership membership = MembershipOf(service, course, student);
        GradingRecord record;
        record.gradingcriteriaFK = item.id;
        record.coursemembershipFK = membership.id;
        record.studentFk = student.id;
        record.date = appointment.firstDay.Date();
        // With true as the last argument the call has to yield an attendance, because the result
        // is dereferenced at once. IsNew then tells one that still needs inserting from one
        // already stored.
        Attendance attendance = *service.GetAttendance(membership, appointment, true);
        if (attendance.IsNew) {
            attendance.IsNew = false;
            // Inserted before the record is completed: attendance.id, read further down, must
            // already be the key of the stored row.
            service.InsertObject(attendance);
        } else if (!gradeMissingStudents) {
            // Absence is tested only for an attendance that was already stored. A student whose
            // attendance has just been made gets a record whatever gradeMissingStudents says.
            const auto status =
                AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
            if (status == AttendanceStatusEnum::Missing || status == AttendanceStatusEnum::Excused) {
                continue;
            }
        }
        record.attendanceFK = attendance.id;
        service.InsertObject(record);
        made = true;
    }
    // Still false when each student was skipped as missing or excused, or when the course has no
    // students.
    return made;
}

// A new graded item below the category, linked to the key where one is given.
GradingCriteria MakeItem(DataService& service, const GradingCriteria& category, const QString& title,
                         const std::optional<GradingKey>& key, int maxPoints, int weight)
{
    GradingCriteria item;
    item.gradingcriteriaFK = category.id;
    item.gradingsystemFK = category.gradingsystemFK;
    item.isCategory = false;
    item.title = title.isEmpty() ? NewGradeName(category.title.value_or(QString())) : title;
    item.weight = weight;
    // Without a key, maxPoints is ignored. With one, a negative maxPoints means not given and the
    // key's own maximum counts: for a key of 60 points, -1 yields 60 and 40 yields 40, while 0
    // counts as given and is refused.
    if (key) {
        // Points out of 0 say nothing, and through a percent key they would divide by zero.
        const int maximum = maxPoints >= 0 ? maxPoints : key->maxPoints.value_or(0);
        if (maximum <= 0) {
            throw ArgumentError(u"A graded item with a grading key needs maximum points above 0"_s);
        }
        item.gradingKeyFk = key->id;
        // The item gets a maximum of its own only where it differs from the key's. For a key of
        // 60, a given 40 is stored, while 60 or -1 leaves the field unset. A key without a maximum
        // differs from every given number, so that number is stored.
        if (maxPoints >= 0 && maxPoints != key->maxPoints) {
            item.gradingKeyMaxPoints = maxPoints;
        }
    }
    // Inserted here, not by the callers, because they link their records to item.id right after
    // this returns.
    service.InsertObject(item);
    return item;
}

// Finds the record of a node and membership in the database, where GetGradingRecord scans the
// loaded table. It therefore also sees rows written earlier in the same batch. If several rows
// match, the lowest id wins, so repeated calls settle on the same one.
std::optional<GradingRecord> StoredRecord(const DataService& service, int nodeId, int membershipId)
{
    // The table name is put in with arg because SQL placeholders bind values only, not names; both
    // ids are bound.
    const QList<GradingRecord> rows = TableMapping::Query<GradingRecord>(
        SyncConnection(service),
        u"SELECT * FROM \"%1\" WHERE gradingcriteriaFK = ? AND coursemembershipFK = ? ORDER BY id LIMIT 1"_s
            .arg(TableMapping::TableOf(GradingRecord::Descriptor())),
        {nodeId, membershipId});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first();
}

// isNew has to come from the lookup that produced the record: a new record has no stored row yet,
// so an update would find nothing to change, and inserting a found one would double it.
void Store(DataService& service, GradingRecord& record, bool isNew)
{
    if (isNew) {
        service.InsertObject(record);
    } else {
        service.UpdateObject(record);
    }
}

} // namespace

// ---- Mutators ------------------------------------------------------------------------------

AddNewGradeResult DataService::AddNewGrade(int gradingCategoryId, const QString& title, int appointmentId,
                                           const QList<int>& studentIds, int courseId,
                                           bool gradeMissingStudents, int gradingKeyId, int maxPoints,
                                           int weight)
{
    // Everything the ids refer to is read before MakeItem writes the first row, so a read that
    // throws leaves no half-made item behind.
    const auto category = ReadById<GradingCriteria>(*this, gradingCategoryId);
    const auto course = ReadById<Course>(*this, courseId);
    const auto appointment = ReadById<Appointment>(*this, appointmentId);
    std::optional<GradingKey> key;
    if (gradingKeyId != -1) {
        key = ReadById<GradingKey>(*this, gradingKeyId);
    }
    const QList<Student> students = QueryStudents(*this, studentIds);
    AddNewGradeResult result;
    result.GradingCriteria = MakeItem(*this, category, title, key, maxPoints, weight);
    // The item must exist first, since the records point at its id. RecordsCreated can be false
    // with the item in place, for instance when all listed students were absent;
    // GetGradingCriteriasToContinue then leaves the item out, as it has no record.
    result.RecordsCreated =
        GradeInLesson(*this, result.GradingCriteria, appointment, students, course, gradeMissingStudents);
    return result;
}

// Adds an item and one record for each student of the course, without a lesson. The records carry
// the given date and no attendance, so reads that go by lesson, such as GetGradedCriterias, do not
// find them. Absence plays no part here.
GradingCriteria DataService::AddNewGradeAtDate(int parentGradingCategoryId, const QString& title,
                                               int courseId, const DateTime& date, int gradingKeyId,
                                               int maxPoints, int weight)
{
    const auto category = ReadById<GradingCriteria>(*this, parentGradingCategoryId);
    const auto course = ReadById<Course>(*this, courseId);
    std::optional<GradingKey> key;
    if (gradingKeyId != -1) {
        key = ReadById<GradingKey>(*this, gradingKeyId);
    }
    GradingCriteria item = MakeItem(*this, category, title, key, maxPoints, weight);
    for (const Student& student : StudentsOf(*this, course)) {
        const CourseMembership membership = MembershipOf(*this, course, student);
        GradingRecord record;
        record.gradingcriteriaFK = item.id;
        record.coursemembershipFK = membership.id;
        record.studentFk = student.id;
        record.date = date;
        InsertObject(record);
    }
    return item;
}

// Adds records to an existing item by the same path as AddNewGrade. It does not look for records
// the students already have, so callers should pass only students who lack one, as MissingStudents
// from GetGradingCriteriasToContinue lists them. If no students are found for the ids, the whole
// course is graded.
bool DataService::ContinueGrade(int gradingItemId, int appointmentId, const QList<int>& studentIds,
                                int courseId, bool gradeMissingStudents)
{
    const auto item = ReadById<GradingCriteria>(*this, gradingItemId);
    const auto course = ReadById<Course>(*this, courseId);
    const auto appointment = ReadById<Appointment>(*this, appointmentId);
    return GradeInLesson(*this, item, appointment, QueryStudents(*this, studentIds), course,
                         gradeMissingStudents);
}

// Gives each listed student a record of the item unless there is one already, with the same
// preallocated grade for all. Unlike in GradeInLesson, an empty list grades nobody and absent
// students are not skipped.
void DataService::GradeAdditionalStudents(const QList<int>& studentIds, const QList<int>& /*attendanceIds*/,
                                          int courseId, int gradingCriteriaId, int appointmentId,
                                          std::optional<double> preallocatedGrade)
{
    const QList<Student> students = QueryStudents(*this, studentIds);
    const auto appointment = ReadById<Appointment>(*this, appointmentId);
    const auto course = ReadById<Course>(*this, courseId);
    const auto item = ReadById<GradingCriteria>(*this, gradingCriteriaId);
    std::optional<int> grade;
    // Worked out before the loop, so a value that cannot be used is refused before any row is
    // written.
    if (preallocatedGrade) {
        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        const double rounded = std::nearbyint(*preallocatedGrade);
        // Written as a negated range test so that NaN is refused too: every comparison with NaN is
        // false. The check must precede the cast, because converting a double outside the int
        // range is undefined. 2147483647.4 rounds to the largest int and passes; 2147483648 does
        // not.
        if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) {
            throw ArgumentError(u"The preallocated grade %1 is no grade index"_s.arg(*preallocatedGrade));
        }
        grade = static_cast<int>(rounded);
    }
    for (const Student& student : students) {
        const CourseMembership membership = MembershipOf(*this, course, student);
        Attendance attendance = *GetAttendance(membership, appointment, true);
        // The loaded table may lag behind within a batch, so the database is asked as well;
        // otherwise a student listed twice would get two records. The test stands before the
        // attendance insert, so a student who is skipped gets no new attendance either.
        if (GetGradingRecord(item, membership) || StoredRecord(*this, item.id, membership.id)) {
            continue;
        }
        if (attendance.IsNew) {
            attendance.IsNew = false;
            InsertObject(attendance);
        }
        GradingRecord record;
        record.gradingcriteriaFK = item.id;
        record.coursemembershipFK = membership.id;
        record.studentFk = student.id;
        record.attendanceFK = attendance.id;
        record.date = appointment.firstDay.Date();
        // Stays unset when no grade was preallocated. The record alone is enough for
        // GetGradingCriteriasToContinue to count the student as covered.
        record.grade = grade;
        InsertObject(record);
    }
}

// Gathers what is needed to grade the listed students in one go. It also writes: a student without
// a record of the item gets one inserted, so each returned row refers to a stored record.
QList<PrepareBatchGradeStudent> DataService::PrepareBatchGrading(int courseId, int gradingCriteriaId,
                                                                 const QList<int>& studentIds)
{
    const auto course = ReadById<Course>(*this, courseId);
    const auto item = ReadById<GradingCriteria>(*this, gradingCriteriaId);
    QList<PrepareBatchGradeStudent> rows;
    for (const Student& student : QueryStudents(*this, studentIds)) {
        const CourseMembership membership = MembershipOf(*this, course, student);
        // The lesson is looked up for each student from membership and item, and there may be
        // none. Then attendance stays empty, the record is searched by membership, and a new one
        // is dated today.
        const std::optional<Appointment> appointment = GetAppointment(membership, item);
        std::optional<Attendance> attendance;
        if (appointment) {
            attendance = GetAttendance(membership, *appointment, false);
        }
        auto [record, isNew] =
            CreateGradingRecordOnDemand(item, std::nullopt, membership, attendance, appointment);
        if (isNew) {
            // Written as a new row: replacing by the unset key 0 would let the second new record of
            // a batch overwrite the first.
            InsertObject(record);
        }
        // Filled only after the insert, so the caller receives the record as it was stored and can
        // pass its id to UpdateGrade or UpdatePoints.
        PrepareBatchGradeStudent row;
        row.Student = student;
        row.Attendance = attendance;
        row.Appointment = appointment;
        row.GradingCriteria = item;
        row.GradingRecord = record;
        row.CourseMembership = membership;
        rows.append(std::move(row));
    }
    return rows;
}

namespace {

// The rows one grade change refers to. Node and membership are required; the optionals stay empty
// where no id was given, and CreateGradingRecordOnDemand then searches for a record or builds one.
struct RecordTarget
{
    GradingCriteria node;
    std::optional<GradingRecord> record;
    CourseMembership membership;
    std::optional<Attendance> attendance;
    std::optional<Appointment> appointment;
};

// Only -1 counts as not given. Any other id, 0 included, is looked up.
RecordTarget ReadTarget(const DataService& service, int nodeId, int recordId, int membershipId,
                        int attendanceId, int appointmentId)
{
    RecordTarget target{
        ReadById<GradingCriteria>(service, nodeId), std::nullopt, {}, std::nullopt, std::nullopt};
    if (recordId != -1) {
        target.record = ReadById<GradingRecord>(service, recordId);
    }
    target.membership = ReadById<CourseMembership>(service, membershipId);
    if (attendanceId != -1) {
        target.attendance = ReadById<Attendance>(service, attendanceId);
    }
    if (appointmentId != -1) {
        target.appointment = ReadById<Appointment>(service, appointmentId);
    }
    return target;
}

} // namespace

// Replaces grade and remark and leaves the points alone; an empty grade clears the stored one.
// Capturing by reference works because UpdateGradingRecord calls the lambda before it returns.
GradingRecord DataService::UpdateGrade(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                                       int attendanceId, int appointmentId, std::optional<int> grade,
                                       const std::optional<QString>& remark)
{
    return UpdateGradingRecord(gradingCriteriaId, gradingRecordId, courseMembershipId, attendanceId,
                               appointmentId, remark, [&](GradingRecord& record) { record.grade = grade; });
}

// Same path for points. The grade is not recalculated from them here.
GradingRecord DataService::UpdatePoints(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                                        int attendanceId, int appointmentId, std::optional<float> points,
                                        const std::optional<QString>& remark)
{
    return UpdateGradingRecord(gradingCriteriaId, gradingRecordId, courseMembershipId, attendanceId,
                               appointmentId, remark, [&](GradingRecord& record) { record.Points = points; });
}

// Shared by UpdateGrade and UpdatePoints, which differ only in the field setValue fills. The
// remark is replaced even when it is empty, so a caller that wants to keep it has to pass it
// again.
GradingRecord DataService::UpdateGradingRecord(int gradingCriteriaId, int gradingRecordId,
                                               int courseMembershipId, int attendanceId, int appointmentId,
                                               const std::optional<QString>& remark,
                                               const std::function<void(GradingRecord&)>& setValue)
{
    const RecordTarget t = ReadTarget(*this, gradingCriteriaId, gradingRecordId, courseMembershipId,
                                      attendanceId, appointmentId);
    auto [record, isNew] =
        CreateGradingRecordOnDemand(t.node, t.record, t.membership, t.attendance, t.appointment);
    setValue(record);
    record.remark = remark;
    Store(*this, record, isNew);
    return record;
}

// With a record id, only that row is read and the other two ids are ignored. Without one, the
// record of node and membership is searched, and a missing one is created with today's date.
GradingRecord DataService::UpdateGradeRemark(int gradingCategoryId, int courseMembershipId,
                                             int gradingRecordId, const std::optional<QString>& remark)
{
    GradingRecord record;
    bool isNew = false;
    if (gradingRecordId != -1) {
        record = ReadById<GradingRecord>(*this, gradingRecordId);
    } else {
        const auto node = ReadById<GradingCriteria>(*this, gradingCategoryId);
        const auto membership = ReadById<CourseMembership>(*this, courseMembershipId);
        if (auto found = GetGradingRecord(node, membership)) {
            record = *found;
        } else {
            record.gradingcriteriaFK = node.id;
            record.coursemembershipFK = membership.id;
            record.studentFk = membership.studentFK;
            record.date = DateTime::Today();
            isNew = true;
        }
    }
    record.remark = remark;
    Store(*this, record, isNew);
    return record;
}

// Sets the grade of a node and membership without any lesson, creating the record if needed. An
// empty grade clears the stored one, but empty remarks leave the existing remark as it is, unlike
// in UpdateGradingRecord.
GradingRecord DataService::OverwriteGrade(int gradingCategoryId, int courseMembershipId,
                                          std::optional<int> grade, const std::optional<QString>& remarks)
{
    const auto category = ReadById<GradingCriteria>(*this, gradingCategoryId);
    const auto membership = ReadById<CourseMembership>(*this, courseMembershipId);
    // Looked up in the database, so that a second overwrite in the same batch finds the first.
    std::optional<GradingRecord> found = StoredRecord(*this, category.id, membership.id);
    GradingRecord record;
    if (found) {
        record = *found;
    } else {
        record.gradingcriteriaFK = category.id;
        record.coursemembershipFK = membership.id;
        record.studentFk = membership.studentFK;
        record.date = DateTime::Today();
    }
    record.grade = grade;
    if (remarks) {
        record.remark = remarks;
    }
    Store(*this, record, !found);
    return record;
}

// Deletes the whole record, so its remark and points go with the grade. OverwriteGrade with an
// empty grade clears the grade and keeps the row.
void DataService::RemoveOverwrittenGrade(int gradingRecordId)
{
    DeleteObject(ReadById<GradingRecord>(*this, gradingRecordId));
}

void DataService::DeleteGradingRecord(int gradingRecordId)
{
    DeleteObject(ReadById<GradingRecord>(*this, gradingRecordId));
}

// ---- Reads ---------------------------------------------------------------------------------

std::optional<GradingRecord> DataService::GetGradingRecord(const GradingCriteria& node,
                                                           const CourseMembership& membership) const
{
    // Returns the first match in table order. A record inserted earlier in a running batch may not
    // show up until the tables are refreshed.
    const auto records = Tables().gradingRecords.Get();
    for (const GradingRecord& record : *records) {
        if (record.gradingcriteriaFK == node.id && record.coursemembershipFK == membership.id) {
            return record;
        }
    }
    return std::nullopt;
}

// Searches by attendance instead of membership. A record without an attendance cannot match, since
// an empty optional never equals an id.
std::optional<GradingRecord> DataService::GetGradingRecord(const GradingCriteria& node,
                                                           const Attendance& attendance) const
{
    const auto records = Tables().gradingRecords.Get();
    for (const GradingRecord& record : *records) {
        if (record.gradingcriteriaFK == node.id && record.attendanceFK == attendance.id) {
            return record;
        }
    }
    return std::nullopt;
}

QList<GradingRecord> DataService::GetGradingRecords(const CourseMembership& membership) const
{
    return GetGradingRecords(QList<CourseMembership>{membership});
}

QList<GradingRecord> DataService::GetGradingRecords(const QList<CourseMembership>& memberships) const
{
    // With the ids in a set, one pass over the table serves any number of memberships, and one
    // listed twice does not double its records. The result follows table order, not the order of
    // the memberships.
    QSet<int> ids;
    for (const CourseMembership& membership : memberships) {
        ids.insert(membership.id);
    }
    QList<GradingRecord> result;
    if (ids.isEmpty()) {
        return result;
    }
    const auto records = Tables().gradingRecords.Get();
    for (const GradingRecord& record : *records) {
        if (ids.contains(record.coursemembershipFK)) {
            result.append(record);
        }
    }
    return result;
}

QList<GradingRecord> DataService::GetGradingRecords(const GradingCriteria& node) const
{
    const auto records = Tables().gradingRecords.Get();
    QList<GradingRecord> result;
    for (const GradingRecord& record : *records) {
        if (record.gradingcriteriaFK == node.id) {
            result.append(record);
        }
    }
    return result;
}

// Lists the graded items of the course that were begun but not finished, each with the students
// still lacking a record.
QList<ContinueGradeAggregate> DataService::GetGradingCriteriasToContinue(const Course& course) const
{
    const QList<Student> students = StudentsOf(*this, course);
    const QList<GradingCriteria> tree = GetGradingCriterias(course);
    const auto memberships = Tables().courseMemberships.Get();
    QHash<int, int> membershipOfStudent;
    for (const CourseMembership& membership : *memberships) {
        if (membership.courseFK == course.id) {
            membershipOfStudent.insert(membership.studentFK, membership.id);
        }
    }
    QList<ContinueGradeAggregate> result;
    for (const GradingCriteria& item : tree) {
        if (item.isCategory) {
            continue;
        }
        const QList<GradingRecord> records = GetGradingRecords(item);
        // No record means grading has not begun; as many records as students means it is complete.
        // In a course of 25 students, 20 records keep the item in the result, while 0 or 25 drop
        // it.
        if (records.isEmpty() || records.size() == students.size()) {
            continue;
        }
        QSet<int> graded;
        for (const GradingRecord& record : records) {
            graded.insert(record.coursemembershipFK);
        }
        ContinueGradeAggregate aggregate;
        aggregate.GradingCriteria = item;
        for (const Student& student : students) {
            // Records know memberships, not courses, so the student is first mapped to a
            // membership id. One without an entry gets -1, is not found among the graded ids and
            // counts as missing.
            if (!graded.contains(membershipOfStudent.value(student.id, -1))) {
                aggregate.MissingStudents.append(student);
            }
        }
        // Nearest parent first, up to the root. Taken from the tree built above, so it is not
        // rebuilt for each item.
        aggregate.Ancestors = GetGradingCriterias(tree, item);
        aggregate.StudentCount = int(students.size());
        aggregate.MissingCount = int(students.size() - records.size());
        result.append(std::move(aggregate));
    }
    return result;
}

// Picks the record to edit: the one given, else one found in the loaded table, else a new one
// built in memory. Nothing is written; true in the result tells the caller to insert the record
// instead of updating it.
std::pair<GradingRecord, bool> DataService::CreateGradingRecordOnDemand(
    const GradingCriteria& node, const std::optional<GradingRecord>& record,
    const CourseMembership& membership, const std::optional<Attendance>& attendance,
    const std::optional<Appointment>& appointment) const
{
    if (record) {
        return {*record, false};
    }
    // With an attendance, only a record tied to that attendance counts as found; a record the
    // membership has from another lesson is not reused.
    std::optional<GradingRecord> found =
        attendance ? GetGradingRecord(node, *attendance) : GetGradingRecord(node, membership);
    if (found) {
        return {*found, false};
    }
    GradingRecord created;
    created.gradingcriteriaFK = node.id;
    created.coursemembershipFK = membership.id;
    created.studentFk = membership.studentFK;
    if (attendance) {
        created.attendanceFK = attendance->id;
    }
    // The lesson's day is used only when both attendance and appointment are known. An appointment
    // alone still gives today.
    created.date = attendance && appointment ? appointment->firstDay.Date() : DateTime::Today();
    return {created, true};
}

} // namespace vellora
