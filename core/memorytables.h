#pragma once

#include "common/chunkedlist.h"
#include "common/snapshotlist.h"
#include "dbconnection.h"
#include "fieldencryption.h"

#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/attendance.h"
#include "models/checklist.h"
#include "models/contact.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/metadata.h"
#include "models/remarkstatus.h"
#include "models/student.h"

#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vellora {

// False on the application's GUI thread, which must never wait for a held list's rows.
bool MayWaitForHeldRows();

class BackgroundQueue;

enum class DataOperationKind : std::int32_t
{
    Insert = 0,
    Update = 1,
    Delete = 2
};

// One change written through the generic writes, waiting to be mirrored in memory.
struct DataOperation
{
    std::shared_ptr<const Model> item; // a copy of the record as the caller wrote it
    const RecordType* type = nullptr;  // its exact type; a legacy shape is a type of its own
    DataOperationKind kind = DataOperationKind::Insert;

    // Metadata first, then terms, then courses, then the rest in their order.
    int SortOrder() const;

    template <class T>
    static DataOperation Of(const T& item, DataOperationKind kind)
    {
        return {std::make_shared<const T>(item), &T::Descriptor(), kind};
    }
};

// An immutable list that readers on any thread take as a snapshot; writers replace it whole.
template <class T, class Rows = QList<T>>
class Snapshot
{
public:
    using List = SnapshotList<Rows>;

    Snapshot()
        : m_list(std::make_shared<const Rows>())
    {}
    // A list held for a read still under way makes a worker's reader wait for its rows, so that
    // it never takes the empty or old list for the table's: its read runs after the held one. The
    // GUI thread never waits for them; it takes the list as it is, and the store keeps its readers
    // (the pages, the writes) away until the rows are in.
    List Get() const
    {
        QMutexLocker lock(&m_mutex);
        while (m_held && MayWaitForHeldRows()) {
            m_filled.wait(&m_mutex);
        }
        return m_list;
    }
    void Set(Rows rows)
    {
        List list(std::make_shared<const Rows>(std::move(rows)));
        QMutexLocker lock(&m_mutex);
        m_list.swap(list);
        m_held = false;
        m_filled.wakeAll();
    }
    // Readers wait from now on until the next Set. The GUI thread's find no rows meanwhile, never
    // those of an earlier load, which may be another database's.
    void Hold()
    {
        List none(std::make_shared<const Rows>());
        QMutexLocker lock(&m_mutex);
        m_list.swap(none);
        m_held = true;
    }
    bool Held() const
    {
        QMutexLocker lock(&m_mutex);
        return m_held;
    }

private:
    mutable QMutex m_mutex;
    mutable QWaitCondition m_filled;
    List m_list;
    bool m_held = false;
};

// The lists of the tables of a sync file as they were at one moment, held together: each stays as
// it was while memory moves on. Students are not among them: memory holds them without pictures.
struct MemoryImage
{
    std::uint64_t generation = 0;
    // The rows the store's connection had changed in all when the image was taken.
    std::int64_t connectionChanges = 0;
    Snapshot<Metadata>::List metadata;
    Snapshot<Contact>::List contacts;
    Snapshot<Course>::List courses;
    Snapshot<CourseAncestry>::List courseAncestries;
    Snapshot<CourseMembership>::List courseMemberships;
    Snapshot<AppointmentRule>::List appointmentRules;
    Snapshot<Appointment>::List appointments;
    Snapshot<Attendance, ChunkedList<Attendance>>::List attendances;
    Snapshot<GradingCriteria>::List gradingCriterias;
    Snapshot<GradingRecord>::List gradingRecords;
    Snapshot<Checklist>::List checklists;
    Snapshot<ChecklistEntry>::List checklistEntries;
    Snapshot<RemarkStatus>::List remarkStatuses;
    Snapshot<AttendanceRemark>::List attendanceRemarks;
    Snapshot<GradingKey>::List gradingKeys;
};

// The tables and views the store answers reads from, mirrored in memory and kept in step with the
// database by the recorded data operations.
class MemoryTables
{
public:
    // Decrypts the personal fields of the rows read when the metadata says they are encrypted.
    const FieldCipher* cipher = nullptr;

    Snapshot<Metadata> metadata;
    Snapshot<Appointment> appointments;
    Snapshot<AppointmentRule> appointmentRules;
    // The longest table, patched row by row after each change: blocks shared between snapshots.
    Snapshot<Attendance, ChunkedList<Attendance>> attendances;
    Snapshot<Checklist> checklists;
    Snapshot<ChecklistEntry> checklistEntries;
    Snapshot<Contact> contacts;
    Snapshot<Course> courses;
    Snapshot<CourseAncestry> courseAncestries;
    Snapshot<Course> currentCourses;
    Snapshot<CourseMembership> courseMemberships;
    Snapshot<GradingCriteria> gradingCriterias;
    Snapshot<GradingRecord> gradingRecords;
    Snapshot<Student> students;
    Snapshot<Student> recentPictures;
    Snapshot<BlockerEvents> blockerEvents;
    Snapshot<ExamsDueInAppointment> examsDueInAppointment;
    Snapshot<RemarkStatus> remarkStatuses;
    Snapshot<AttendanceRemark> attendanceRemarks;
    Snapshot<GradingKey> gradingKeys;

    // Reloads every list from the connection, with the fallbacks older databases need; an
    // encrypted text found in known is taken from there instead of being decrypted. With
    // attendancesLater the attendances, the longest table, which the first screen does not show,
    // are left to LoadAttendances: until then their readers wait and memory is not complete.
    void InvalidateAll(DbConnection& connection, const KnownPlainTexts* known = nullptr,
                       bool attendancesLater = false);
    // The attendances a load left for later; their readers go on once the list is set. A read
    // that fails keeps them waiting for another one, or for GiveUpAttendances.
    void LoadAttendances(DbConnection& connection);
    // Lets the readers go on with no attendances when they cannot be read; memory is then not
    // complete.
    void GiveUpAttendances();
    // Whether the attendances of the last full load are still to be read.
    bool AttendancesLater() const { return m_attendancesLater.load(); }
    // Reloads the metadata only; an empty list when it cannot be read.
    void InvalidateMetadata(DbConnection& connection);
    // Mirrors a batch of operations: each changed table is re-read at most once, deletes follow
    // the foreign keys to the dependent tables, attendance rows are patched without a re-read.
    void Invalidate(QList<DataOperation> operations, DbConnection& connection);

    // What Invalidate re-read last (list names in order), for checking that a batch stays cheap.
    const QStringList& LastReloads() const { return m_lastReloads; }

    // Grows whenever a list is being re-read or patched: two equal readings taken around some work
    // say that memory did not change in between.
    std::uint64_t Generation() const { return m_generation.load(); }
    // False while a refresh runs, after one that failed, and when a table of the database could not
    // be read: the lists may then differ from the database.
    bool Complete() const { return m_complete.load(); }
    // The lists of the tables of a sync file, all of this moment.
    MemoryImage Image() const;

private:
    template <class T, class Rows>
    void SetPlain(Snapshot<T, Rows>& list, QList<T> rows);
    void ReloadMetadata(DbConnection& c);
    void ReloadAppointments(DbConnection& c);
    void ReloadAppointmentRules(DbConnection& c);
    void ReloadAttendances(DbConnection& c);
    void ReloadChecklists(DbConnection& c);
    void ReloadChecklistEntries(DbConnection& c);
    void ReloadContacts(DbConnection& c);
    void ReloadCourses(DbConnection& c);
    void ReloadCourseAncestries(DbConnection& c);
    void RecomputeCurrentCourses();
    void ReloadCourseMemberships(DbConnection& c);
    void ReloadGradingCriterias(DbConnection& c);
    void ReloadGradingRecords(DbConnection& c);
    void ReloadStudents(DbConnection& c);
    void ReloadBlockerEvents(DbConnection& c);
    void ReloadExams(DbConnection& c);
    void ReloadRemarkStatuses(DbConnection& c);
    void ReloadAttendanceRemarks(DbConnection& c);
    void ReloadGradingKeys(DbConnection& c);

    void DeleteCascadeUpdateCoursesCache(DbConnection& c);
    void DeleteCascadeUpdateStudentsCache(DbConnection& c);
    void DeleteCascadeUpdateCourseMembershipCache(DbConnection& c);
    void DeleteCascadeUpdateAttendancesCache(DbConnection& c);
    void DeleteCascadeUpdateGradingCriteriasCache(DbConnection& c);
    void DeleteCascadeUpdateGradingRecordsCache(DbConnection& c);
    void DeleteCascadeUpdateAppointmentRulesCache(DbConnection& c);
    void DeleteCascadeUpdateAppointmentsCache(DbConnection& c);
    void DeleteCascadeUpdateChecklistsCache(DbConnection& c);
    void DeleteCascadeUpdateChecklistEntriesCache(DbConnection& c);
    void DeleteCascadeUpdateRemarksStatusCache(DbConnection& c);

    // Marks memory as being refreshed until the returned guard goes; complete again only when the
    // refresh reached its end and every table was read.
    class Refresh;

    QStringList m_lastReloads;
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<bool> m_complete{false};
    // The attendances of the last full load are still to be read (see LoadAttendances).
    std::atomic<bool> m_attendancesLater{false};
    // A table that the last full load could not read; before the first load, all of them.
    bool m_loadFailed = true;
    // Set only while InvalidateAll runs.
    const KnownPlainTexts* m_known = nullptr;
    BackgroundQueue* m_decryptions = nullptr;
};

} // namespace vellora
