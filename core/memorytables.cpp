#include "memorytables.h"

#include "backgroundqueue.h"
#include "fieldencryption.h"
#include "mixedtimeformat.h"
#include "workerpool.h"

#include "tablemapping.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMemory, "vellora.store.memory")

namespace vellora {

bool MayWaitForHeldRows()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() != application->thread();
}

int DataOperation::SortOrder() const
{
    if (type == &Metadata::Descriptor()) {
        return 0;
    }
    if (type == &CourseAncestry::Descriptor()) {
        return 1;
    }
    if (type == &Course::Descriptor()) {
        return 2;
    }
    return 10;
}

namespace {

template <class T>
bool Is(const DataOperation& operation)
{
    return operation.type == &T::Descriptor();
}

template <class T>
const T& ItemOf(const DataOperation& operation)
{
    return static_cast<const T&>(*operation.item);
}

// What a fresh read of the student list holds of a written student: pictures and the demo flag
// stay in the database.
Student AsLoaded(const Student& written)
{
    Student row = written;
    row.picture.reset();
    row.demoData = false;
    return row;
}

const Contact& AsLoaded(const Contact& written)
{
    return written;
}

const CourseMembership& AsLoaded(const CourseMembership& written)
{
    return written;
}

// Applies the batch's writes of one table to its list in the order they were made, keeping the
// list in key order as a fresh read returns it. False when the list cannot be patched exactly (out
// of key order, an update of a row it lacks, an insert replacing a row): the caller re-reads it.
template <class T>
bool PatchRows(QList<T>& rows, const QList<DataOperation>& operations, QSet<std::int32_t>* deleted = nullptr)
{
    const auto byId = [](const T& row, std::int32_t id) { return row.id < id; };
    if (!std::is_sorted(rows.begin(), rows.end(), [](const T& a, const T& b) { return a.id < b.id; })) {
        return false;
    }
    for (const DataOperation& o : operations) {
        if (!Is<T>(o)) {
            continue;
        }
        const T& item = ItemOf<T>(o);
        const auto at = std::lower_bound(rows.begin(), rows.end(), item.id, byId);
        const bool found = at != rows.end() && at->id == item.id;
        if (o.kind == DataOperationKind::Delete) {
            if (found) {
                rows.erase(at);
            }
            if (deleted) {
                deleted->insert(item.id);
            }
        } else if (found == (o.kind == DataOperationKind::Insert)) {
            return false;
        } else if (found) {
            *at = AsLoaded(item);
        } else {
            rows.insert(at, AsLoaded(item));
        }
    }
    return true;
}

// Patches the student and contact lists with the batch's writes of either; false when they are to
// be re-read instead.
bool PatchStudentsAndContacts(MemoryTables& tables, const QList<DataOperation>& operations)
{
    const auto touches = [&](const RecordType& type) {
        return std::any_of(operations.begin(), operations.end(),
                           [&](const DataOperation& o) { return o.type == &type; });
    };
    QSet<std::int32_t> deletedStudents;
    if (touches(Student::Descriptor())) {
        QList<Student> rows = *tables.students.Get();
        if (PatchRows(rows, operations, &deletedStudents)) {
            tables.students.Set(std::move(rows));
        } else {
            return false;
        }
        // The short list of pictures starts again, as after a full read of the students.
        if (!tables.recentPictures.Get()->isEmpty()) {
            tables.recentPictures.Set({});
        }
    }
    if (touches(Contact::Descriptor()) || !deletedStudents.isEmpty()) {
        QList<Contact> rows = *tables.contacts.Get();
        if (PatchRows(rows, operations)) {
            // The database deletes a student's contacts along with the student.
            if (!deletedStudents.isEmpty()) {
                QSet<std::int32_t> gone = deletedStudents;
                for (const Student& student : *tables.students.Get()) {
                    gone.remove(student.id);
                }
                rows.removeIf([&](const Contact& row) { return gone.contains(row.studentFK); });
            }
            tables.contacts.Set(std::move(rows));
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// Personal fields come from the database encrypted when field encryption is on; memory holds them
// plain. The metadata list is read first, so it tells whether they are. During a full load the
// decryption (a key derivation per value) runs behind the connection, which reads the next tables
// meanwhile; InvalidateAll waits for it before it returns.
template <class T, class Rows>
void MemoryTables::SetPlain(Snapshot<T, Rows>& list, QList<T> rows)
{
    if (cipher) {
        const EncryptionState state = FieldCipher::GetEncryptionState(*metadata.Get());
        if (state.IsEncrypted && m_decryptions && WorkerPool::ThreadCount() > 1) {
            m_decryptions->Post(
                [cipher = cipher, known = m_known, state, &list, rows = std::move(rows)]() mutable {
                    cipher->DecryptList(state, rows, known);
                    list.Set(std::move(rows));
                });
            return;
        }
        cipher->DecryptList(state, rows, m_known);
    }
    list.Set(std::move(rows));
}

void MemoryTables::ReloadMetadata(DbConnection& c)
{
    m_lastReloads << u"metadata"_s;
    try {
        metadata.Set(TableMapping::Table<Metadata>(c));
    } catch (const Error&) {
        metadata.Set({});
    }
}

void MemoryTables::ReloadAppointments(DbConnection& c)
{
    m_lastReloads << u"appointments"_s;
    appointments.Set(MixedTimeFormat::ReadTableTolerant<Appointment>(c));
}

void MemoryTables::ReloadAppointmentRules(DbConnection& c)
{
    m_lastReloads << u"appointmentRules"_s;
    appointmentRules.Set(MixedTimeFormat::ReadTableTolerant<AppointmentRule>(c));
}

void MemoryTables::ReloadAttendances(DbConnection& c)
{
    m_lastReloads << u"attendances"_s;
    SetPlain(attendances, TableMapping::Table<Attendance>(c));
}

void MemoryTables::ReloadChecklists(DbConnection& c)
{
    m_lastReloads << u"checklists"_s;
    checklists.Set(TableMapping::Table<Checklist>(c));
}

void MemoryTables::ReloadChecklistEntries(DbConnection& c)
{
    m_lastReloads << u"checklistEntries"_s;
    checklistEntries.Set(TableMapping::Table<ChecklistEntry>(c));
}

void MemoryTables::ReloadContacts(DbConnection& c)
{
    m_lastReloads << u"contacts"_s;
    SetPlain(contacts, TableMapping::Table<Contact>(c));
}

void MemoryTables::ReloadCourses(DbConnection& c)
{
    m_lastReloads << u"courses"_s;
    courses.Set(TableMapping::Table<Course>(c));
}

void MemoryTables::ReloadCourseAncestries(DbConnection& c)
{
    m_lastReloads << u"courseAncestries"_s;
    courseAncestries.Set(TableMapping::Table<CourseAncestry>(c));
}

void MemoryTables::RecomputeCurrentCourses()
{
    // A course is current when no term continues it.
    QSet<std::int32_t> parents;
    for (const CourseAncestry& link : *courseAncestries.Get()) {
        parents.insert(link.parentId);
    }
    QList<Course> current;
    for (const Course& course : *courses.Get()) {
        if (!parents.contains(course.id)) {
            current.append(course);
        }
    }
    currentCourses.Set(std::move(current));
}

void MemoryTables::ReloadCourseMemberships(DbConnection& c)
{
    m_lastReloads << u"courseMemberships"_s;
    SetPlain(courseMemberships, TableMapping::Table<CourseMembership>(c));
}

void MemoryTables::ReloadGradingCriterias(DbConnection& c)
{
    m_lastReloads << u"gradingCriterias"_s;
    gradingCriterias.Set(TableMapping::Table<GradingCriteria>(c));
}

void MemoryTables::ReloadGradingRecords(DbConnection& c)
{
    m_lastReloads << u"gradingRecords"_s;
    SetPlain(gradingRecords, TableMapping::Table<GradingRecord>(c));
}

void MemoryTables::ReloadStudents(DbConnection& c)
{
    m_lastReloads << u"students"_s;
    // Pictures stay in the database; they are read on demand.
    try {
        SetPlain(
            students,
            TableMapping::Query<Student>(
                c,
                u"SELECT id, firstName, lastName, address, studentId, birthday, remark, gender FROM Student"_s));
    } catch (const DatabaseError&) {
        // Older tables: without gender (before version 13), without remark (before version 6).
        try {
            SetPlain(
                students,
                TableMapping::Query<Student>(
                    c,
                    u"SELECT id, firstName, lastName, address, studentId, birthday, remark FROM Student"_s));
        } catch (const DatabaseError&) {
            SetPlain(students,
                     TableMapping::Query<Student>(
                         c, u"SELECT id, firstName, lastName, address, studentId, birthday FROM Student"_s));
        }
    }
    recentPictures.Set({});
}

void MemoryTables::ReloadBlockerEvents(DbConnection& c)
{
    m_lastReloads << u"blockerEvents"_s;
    blockerEvents.Set(TableMapping::Query<BlockerEvents>(c, u"SELECT * FROM BlockerEvents"_s));
}

void MemoryTables::ReloadExams(DbConnection& c)
{
    m_lastReloads << u"examsDueInAppointment"_s;
    examsDueInAppointment.Set(
        TableMapping::Query<ExamsDueInAppointment>(c, u"SELECT DISTINCT * FROM ExamsDueInAppointment"_s));
}

void MemoryTables::ReloadRemarkStatuses(DbConnection& c)
{
    m_lastReloads << u"remarkStatuses"_s;
    remarkStatuses.Set(TableMapping::Table<RemarkStatus>(c));
}

void MemoryTables::ReloadAttendanceRemarks(DbConnection& c)
{
    m_lastReloads << u"attendanceRemarks"_s;
    attendanceRemarks.Set(TableMapping::Table<AttendanceRemark>(c));
}

void MemoryTables::ReloadGradingKeys(DbConnection& c)
{
    m_lastReloads << u"gradingKeys"_s;
    gradingKeys.Set(TableMapping::Table<GradingKey>(c));
}

class MemoryTables::Refresh
{
public:
    explicit Refresh(MemoryTables& tables)
        : m_tables(tables)
    {
        m_tables.m_complete = false;
        ++m_tables.m_generation;
    }
    ~Refresh()
    {
        ++m_tables.m_generation;
        m_tables.m_complete = m_finished && !m_tables.m_loadFailed && !m_tables.m_attendancesLater;
    }
    Refresh(const Refresh&) = delete;
    Refresh& operator=(const Refresh&) = delete;
    void Finished() { m_finished = true; }

private:
    MemoryTables& m_tables;
    bool m_finished = false;
};

MemoryImage MemoryTables::Image() const
{
    MemoryImage image;
    image.generation = m_generation;
    image.metadata = metadata.Get();
    image.contacts = contacts.Get();
    image.courses = courses.Get();
    image.courseAncestries = courseAncestries.Get();
    image.courseMemberships = courseMemberships.Get();
    image.appointmentRules = appointmentRules.Get();
    image.appointments = appointments.Get();
    image.attendances = attendances.Get();
    image.gradingCriterias = gradingCriterias.Get();
    image.gradingRecords = gradingRecords.Get();
    image.checklists = checklists.Get();
    image.checklistEntries = checklistEntries.Get();
    image.remarkStatuses = remarkStatuses.Get();
    image.attendanceRemarks = attendanceRemarks.Get();
    image.gradingKeys = gradingKeys.Get();
    return image;
}

void MemoryTables::InvalidateMetadata(DbConnection& connection)
{
    Refresh refresh(*this);
    ReloadMetadata(connection);
    refresh.Finished();
}

void MemoryTables::InvalidateAll(DbConnection& c, const KnownPlainTexts* known, bool attendancesLater)
{
    Refresh refresh(*this);
    m_loadFailed = false;
    m_attendancesLater = false;
    m_lastReloads.clear();
    m_known = known;
    BackgroundQueue decryptions;
    m_decryptions = &decryptions;
    const auto forget = qScopeGuard([this] {
        m_decryptions = nullptr;
        m_known = nullptr;
    });
    ReloadMetadata(c);
    // Appointments and rules of a database the store cannot read keep what was loaded before. Times
    // stored as ticks by older versions are read as such; the repair rewrites them as time text.
    try {
        ReloadAppointments(c);
    } catch (const Error& e) {
        m_loadFailed = true;
        qCWarning(lcMemory).noquote() << u"Appointments not loaded: %1"_s.arg(e.Message());
    }
    try {
        ReloadAppointmentRules(c);
    } catch (const Error& e) {
        m_loadFailed = true;
        qCWarning(lcMemory).noquote() << u"Appointment rules not loaded: %1"_s.arg(e.Message());
    }
    // A database older than the current schema lacks some tables; their lists stay empty until an
    // update has made them.
    const auto tolerant = [&](void (MemoryTables::*reload)(DbConnection&), auto& list) {
        try {
            (this->*reload)(c);
        } catch (const DatabaseError& e) {
            if (!e.Message().startsWith(u"no such table"_s)) {
                throw;
            }
            m_loadFailed = true;
            list.Set({});
        }
    };
    if (!attendancesLater) {
        tolerant(&MemoryTables::ReloadAttendances, attendances);
    }
    tolerant(&MemoryTables::ReloadChecklists, checklists);
    tolerant(&MemoryTables::ReloadChecklistEntries, checklistEntries);
    tolerant(&MemoryTables::ReloadContacts, contacts);
    tolerant(&MemoryTables::ReloadCourses, courses);
    tolerant(&MemoryTables::ReloadCourseAncestries, courseAncestries);
    RecomputeCurrentCourses();
    tolerant(&MemoryTables::ReloadCourseMemberships, courseMemberships);
    tolerant(&MemoryTables::ReloadGradingCriterias, gradingCriterias);
    tolerant(&MemoryTables::ReloadGradingRecords, gradingRecords);
    tolerant(&MemoryTables::ReloadBlockerEvents, blockerEvents);
    ReloadStudents(c);
    tolerant(&MemoryTables::ReloadExams, examsDueInAppointment);
    // Tables that came with later versions: an empty list when they cannot be read.
    for (auto reload : {&MemoryTables::ReloadRemarkStatuses, &MemoryTables::ReloadAttendanceRemarks,
                        &MemoryTables::ReloadGradingKeys}) {
        try {
            (this->*reload)(c);
        } catch (const DatabaseError&) {
            m_loadFailed = true;
            if (reload == &MemoryTables::ReloadRemarkStatuses) {
                remarkStatuses.Set({});
            } else if (reload == &MemoryTables::ReloadAttendanceRemarks) {
                attendanceRemarks.Set({});
            } else {
                gradingKeys.Set({});
            }
        }
    }
    decryptions.Finish();
    if (attendancesLater) {
        // Held only now: nothing of this load reads them, and a failed load holds nothing.
        m_attendancesLater = true;
        attendances.Hold();
    }
    refresh.Finished();
}

void MemoryTables::LoadAttendances(DbConnection& c)
{
    Refresh refresh(*this);
    // Not through ReloadAttendances: the list of the last reloads is the GUI thread's meanwhile.
    SetPlain(attendances, TableMapping::Table<Attendance>(c));
    m_attendancesLater = false;
    refresh.Finished();
}

void MemoryTables::GiveUpAttendances()
{
    Refresh refresh(*this);
    m_loadFailed = true;
    m_attendancesLater = false;
    attendances.Set({});
}

void MemoryTables::DeleteCascadeUpdateCoursesCache(DbConnection& c)
{
    ReloadCourses(c);
    ReloadCourseAncestries(c);
    RecomputeCurrentCourses();
    DeleteCascadeUpdateCourseMembershipCache(c);
    DeleteCascadeUpdateAppointmentRulesCache(c);
    DeleteCascadeUpdateGradingCriteriasCache(c);
    DeleteCascadeUpdateChecklistsCache(c);
}

void MemoryTables::DeleteCascadeUpdateStudentsCache(DbConnection& c)
{
    // The student rows and their contacts are patched by PatchStudentsAndContacts.
    DeleteCascadeUpdateCourseMembershipCache(c);
    DeleteCascadeUpdateChecklistEntriesCache(c);
}

void MemoryTables::DeleteCascadeUpdateCourseMembershipCache(DbConnection& c)
{
    ReloadCourseMemberships(c);
    DeleteCascadeUpdateAttendancesCache(c);
}

void MemoryTables::DeleteCascadeUpdateAttendancesCache(DbConnection& c)
{
    ReloadAttendances(c);
    DeleteCascadeUpdateGradingRecordsCache(c);
}

void MemoryTables::DeleteCascadeUpdateGradingCriteriasCache(DbConnection& c)
{
    ReloadGradingCriterias(c);
    DeleteCascadeUpdateGradingRecordsCache(c);
}

void MemoryTables::DeleteCascadeUpdateGradingRecordsCache(DbConnection& c)
{
    ReloadGradingRecords(c);
}

void MemoryTables::DeleteCascadeUpdateAppointmentRulesCache(DbConnection& c)
{
    ReloadAppointmentRules(c);
    DeleteCascadeUpdateAppointmentsCache(c);
}

void MemoryTables::DeleteCascadeUpdateAppointmentsCache(DbConnection& c)
{
    ReloadAppointments(c);
    DeleteCascadeUpdateAttendancesCache(c);
    DeleteCascadeUpdateChecklistsCache(c);
}

void MemoryTables::DeleteCascadeUpdateChecklistsCache(DbConnection& c)
{
    ReloadChecklists(c);
    DeleteCascadeUpdateChecklistEntriesCache(c);
}

void MemoryTables::DeleteCascadeUpdateChecklistEntriesCache(DbConnection& c)
{
    ReloadChecklistEntries(c);
}

void MemoryTables::DeleteCascadeUpdateRemarksStatusCache(DbConnection& c)
{
    ReloadRemarkStatuses(c);
    ReloadAttendanceRemarks(c);
}

void MemoryTables::Invalidate(QList<DataOperation> operations, DbConnection& c)
{
    Refresh refresh(*this);
    m_lastReloads.clear();
    // 1. The batch as given, without empty entries; the views look at all of it at the end.
    operations.removeIf([](const DataOperation& o) { return !o.item || !o.type; });
    const QList<DataOperation> all = operations;

    // Students and contacts are patched in the order written; a student delete keeps its cascade
    // over the dependent tables below.
    if (!PatchStudentsAndContacts(*this, all)) {
        ReloadStudents(c);
        ReloadContacts(c);
    }
    operations.removeIf([](const DataOperation& o) {
        return Is<Contact>(o) || (Is<Student>(o) && o.kind != DataOperationKind::Delete);
    });
    // New and changed memberships are patched too: an import adds one per student, and reading
    // the whole list again after it cost more than the rest of the refresh. A delete keeps the
    // read with its cascade below.
    const bool membershipsWritten = std::any_of(
        operations.begin(), operations.end(), [](const DataOperation& o) { return Is<CourseMembership>(o); });
    const bool membershipDeleted =
        std::any_of(operations.begin(), operations.end(), [](const DataOperation& o) {
            return Is<CourseMembership>(o) && o.kind == DataOperationKind::Delete;
        });
    if (membershipsWritten && !membershipDeleted) {
        QList<CourseMembership> rows = *courseMemberships.Get();
        if (PatchRows(rows, operations)) {
            courseMemberships.Set(std::move(rows));
            operations.removeIf([](const DataOperation& o) { return Is<CourseMembership>(o); });
        }
    }

    // 2. Metadata, terms and courses first, the rest in their order.
    std::stable_sort(
        operations.begin(), operations.end(),
        [](const DataOperation& a, const DataOperation& b) { return a.SortOrder() < b.SortOrder(); });

    // 3. One delete per type is enough: its cascade re-reads whatever any of them removed.
    QList<DataOperation> work;
    const bool anyDelete = std::any_of(operations.begin(), operations.end(), [](const DataOperation& o) {
        return o.kind == DataOperationKind::Delete;
    });
    if (anyDelete) {
        QSet<const RecordType*> deletedTypes;
        for (const DataOperation& o : operations) {
            if (o.kind != DataOperationKind::Delete) {
                work.append(o);
            }
        }
        for (const DataOperation& o : operations) {
            if (o.kind == DataOperationKind::Delete && !deletedTypes.contains(o.type)) {
                deletedTypes.insert(o.type);
                work.append(o);
            }
        }
    } else {
        work = operations;
    }

    // 4. Attendance changes patch the list; deletes run their cascade. Walked from the end, so the
    // deletes come first. When a cascade re-reads the attendances, that read already holds every
    // attendance change of the batch, and patching on top of it would bring back rows the batch
    // deleted again.
    const bool attendancesReread = std::any_of(work.begin(), work.end(), [](const DataOperation& o) {
        return o.kind == DataOperationKind::Delete &&
               (Is<Attendance>(o) || Is<Appointment>(o) || Is<AppointmentRule>(o) || Is<Course>(o) ||
                Is<CourseMembership>(o) || Is<Student>(o));
    });
    bool blockers = false;
    bool exams = false;
    // Attendance patches go into one copy of the list, published once. The copy shares its blocks
    // with the published list; a patched row copies only its own block.
    std::optional<ChunkedList<Attendance>> patched;
    const auto patch = [&] {
        if (!patched) {
            patched.emplace(*attendances.Get());
        }
    };
    // The list is read in key order and inserts append growing keys, so a binary search finds a
    // row without an index over the whole list; a list out of order falls back to a scan.
    const auto findRow = [&](std::int32_t id) -> qsizetype {
        const auto byId =
            std::lower_bound(patched->begin(), patched->end(), id,
                             [](const Attendance& row, std::int32_t key) { return row.id < key; });
        if (byId != patched->end() && byId->id == id) {
            return byId.index();
        }
        const auto scanned = std::find_if(patched->begin(), patched->end(),
                                          [&](const Attendance& row) { return row.id == id; });
        return scanned == patched->end() ? -1 : scanned.index();
    };
    for (qsizetype i = work.size() - 1; i >= 0; --i) {
        const DataOperation& o = work[i];
        bool handled = true;
        if (Is<Attendance>(o) && o.kind != DataOperationKind::Delete && attendancesReread) {
            // Covered by the cascade's read.
        } else if (Is<Attendance>(o) && o.kind == DataOperationKind::Update) {
            const Attendance& changed = ItemOf<Attendance>(o);
            patch();
            if (const qsizetype found = findRow(changed.id); found >= 0) {
                // A new row in a copied block: a reader holding the old list keeps seeing the old row.
                Attendance row = patched->at(found);
                const bool isNew = row.IsNew;
                AttendanceExtensions::Assign(row, changed);
                row.IsNew = isNew;
                patched->replace(found, row);
            } else {
                handled = false;
            }
        } else if (Is<Attendance>(o) && o.kind == DataOperationKind::Insert) {
            patch();
            patched->append(ItemOf<Attendance>(o));
        } else if (Is<Attendance>(o) && o.kind == DataOperationKind::Delete) {
            DeleteCascadeUpdateAttendancesCache(c);
        } else if (o.kind != DataOperationKind::Delete) {
            handled = false;
        } else if (Is<Appointment>(o)) {
            DeleteCascadeUpdateAppointmentsCache(c);
            blockers = exams = true;
        } else if (Is<AppointmentRule>(o)) {
            ReloadAppointmentRules(c);
            DeleteCascadeUpdateAppointmentsCache(c);
            blockers = exams = true;
        } else if (Is<Course>(o)) {
            DeleteCascadeUpdateCoursesCache(c);
            exams = true;
        } else if (Is<CourseMembership>(o)) {
            DeleteCascadeUpdateCourseMembershipCache(c);
        } else if (Is<GradingCriteria>(o)) {
            ReloadGradingCriterias(c);
            DeleteCascadeUpdateGradingRecordsCache(c);
            exams = true;
        } else if (Is<GradingRecord>(o)) {
            DeleteCascadeUpdateGradingRecordsCache(c);
        } else if (Is<Student>(o)) {
            DeleteCascadeUpdateStudentsCache(c);
        } else if (Is<RemarkStatus>(o)) {
            DeleteCascadeUpdateRemarksStatusCache(c);
        } else {
            handled = false;
        }
        if (handled) {
            work.removeAt(i);
        }
    }

    if (patched) {
        attendances.Set(std::move(*patched));
    }

    // 5. One reload per type, in the order of the first operation of each.
    QList<const RecordType*> types;
    for (const DataOperation& o : work) {
        if (!types.contains(o.type)) {
            types.append(o.type);
        }
    }

    // 6. Types without a list of their own (legacy shapes, events, lookups) change nothing.
    for (const RecordType* type : types) {
        if (type == &Metadata::Descriptor()) {
            ReloadMetadata(c);
        } else if (type == &Appointment::Descriptor()) {
            ReloadAppointments(c);
        } else if (type == &AppointmentRule::Descriptor()) {
            ReloadAppointmentRules(c);
        } else if (type == &Attendance::Descriptor()) {
            ReloadAttendances(c);
        } else if (type == &Checklist::Descriptor()) {
            ReloadChecklists(c);
            ReloadChecklistEntries(c);
        } else if (type == &ChecklistEntry::Descriptor()) {
            ReloadChecklistEntries(c);
        } else if (type == &CourseAncestry::Descriptor()) {
            ReloadCourseAncestries(c);
            RecomputeCurrentCourses();
        } else if (type == &Course::Descriptor()) {
            ReloadCourses(c);
            RecomputeCurrentCourses();
        } else if (type == &CourseMembership::Descriptor()) {
            ReloadCourseMemberships(c);
        } else if (type == &GradingCriteria::Descriptor()) {
            ReloadGradingCriterias(c);
            exams = true;
        } else if (type == &GradingRecord::Descriptor()) {
            ReloadGradingRecords(c);
        } else if (type == &RemarkStatus::Descriptor()) {
            ReloadRemarkStatuses(c);
        } else if (type == &AttendanceRemark::Descriptor()) {
            ReloadAttendanceRemarks(c);
        } else if (type == &GradingKey::Descriptor()) {
            ReloadGradingKeys(c);
        }
    }

    // 7. The views over appointments and grading criteria.
    if (blockers || std::any_of(all.begin(), all.end(), [](const DataOperation& o) {
            return Is<Appointment>(o) || Is<AppointmentRule>(o);
        })) {
        ReloadBlockerEvents(c);
    }
    if (exams) {
        ReloadExams(c);
    }
    refresh.Finished();
}

} // namespace vellora
