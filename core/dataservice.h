#pragma once

#include "asyncdbconnection.h"
#include "asyncgate.h"
#include "dbconnection.h"
#include "eventcreatorservice.h"
#include "fieldencryption.h"
#include "fieldkeycache.h"
#include "memorytables.h"
#include "schemascripts.h"
#include "storeerrors.h"

#include "models/appointmentaggregate.h"
#include "models/attendanceaggregates.h"
#include "models/checklistentrystudentaggregate.h"
#include "models/seat.h"
#include "tablemapping.h"

#include "contracts/commandresults.h"
#include "contracts/gradingresults.h"
#include "contracts/iappointmentstore.h"
#include "contracts/iattendancestore.h"
#include "contracts/icheckliststore.h"
#include "contracts/icoursestore.h"
#include "contracts/idataservice.h"
#include "contracts/igradingstore.h"
#include "contracts/istoreversion.h"
#include "contracts/istudentstore.h"
#include "contracts/isyncstate.h"
#include "contracts/platformerrors.h"
#include "contracts/scheduleaggregates.h"
#include "models/gradingkeytype.h"
#include "models/gradingsystemenum.h"

#include "models/gender.h"
#include "models/gradingsystemenum.h"
#include "models/holiday.h"

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class IVelloraSettingsService;
class IPicturePickerService;
class EventDispatch;

// What the store needs of the application around it.
struct StoreEnvironment
{
    QString localFolder;     // holds "db"
    QString temporaryFolder; // the program's work files
    QString applicationVersion;
    // Shows a message box and completes when it has been closed. May be empty (nothing is shown).
    std::function<QCoro::Task<void>(QString caption, QString text)> showMessage;
    // Closes the dialog open at this moment with the result given (the progress dialog a page
    // opened before it started long work). May be empty.
    std::function<void(int result)> closeDialog = nullptr;
    // Encrypts and decrypts the personal fields when field encryption is on; without it the store
    // cannot read or write an encrypted database.
    const IEncryptionService* encryption = nullptr;
    // Makes the thumbnails of the picture optimisation.
    IPicturePickerService* pictures = nullptr;
    // Told of each step of a restore as it is reached ("reset-closed", ...); a test ends the process
    // there to show that every step leaves a usable database behind. May be empty.
    std::function<void(const char* step)> restoreStep = nullptr;
    // Runs on the store's worker as each load into memory begins, before it reads; a test holds
    // the load there to see what the GUI thread tells meanwhile. May be empty.
    std::function<void()> loadBegins = nullptr;
};

// Writes a backup of the database for the reason given before a schema update (reason, show toast).
using BackupCallback = std::function<QCoro::Task<void>(QString reason, bool showToast)>;

// The local store: the database file, its two connections and its schema.
class DataService : public QObject,
                    public IDataService,
                    public IStudentStore,
                    public ICourseStore,
                    public IAppointmentStore,
                    public IGradingStore,
                    public IAttendanceStore,
                    public IChecklistStore,
                    public IStoreVersion
{
    Q_OBJECT

public:
    DataService(IVelloraSettingsService& settings, StoreEnvironment environment,
                SchemaScripts scripts = SchemaScripts(), QObject* parent = nullptr);
    ~DataService() override;

    QString DBPath() const;

    // Adopts or creates the database file, builds or updates its schema, loads it and raises Initialized.
    QCoro::Task<void> InitConnection(BackupCallback backupCallback);
    // Opens "db" and loads it into memory while the start's check of the file still runs on a
    // connection of its own, reading only: InitConnection then takes what was loaded instead of
    // loading again. Loads nothing when the open must change the file first (a journal or a
    // write-ahead log beside it, a schema to update, an encrypted database) or has no file to open.
    // A second call while one runs, or with the store open, does nothing.
    void BeginLoadAhead();
    // The same with the file's test (see TestFileAhead) begun earlier, which is then mostly done:
    // the load begins without waiting for a worker.
    void BeginLoadAhead(QCoro::Task<bool> fileTest);
    // Whether the file at the path opens without a write, and is a database; tested on a worker.
    static QCoro::Task<bool> TestFileAhead(QString path);
    // Waits for a load begun ahead to end.
    QCoro::Task<void> SettleLoadAhead();
    // Forgets what was loaded ahead (the check refused the file, or a backup closed the store) and
    // closes the connections, so that the open starts as if nothing had been loaded.
    QCoro::Task<void> DropLoadedAhead();
    QCoro::Task<void> OpenConnection();
    // Waits until no write runs (see AddEvent), then closes both connections.
    QCoro::Task<void> CloseConnection();
    // Waits until the attendances are in memory: an open after a load ahead leaves them for a read
    // on the worker after the first screen. Meanwhile a worker's reader of them waits for them, the
    // GUI thread's finds none, and writes wait behind them. At once when none are to come.
    QCoro::Task<void> AttendancesIn();
    // Whether an open left the attendances for later and they are not in yet.
    bool AttendancesComing() const { return m_attendancesComing; }
    // Lets the attendances an open left for later be read now: the window calls it once its main
    // view's first frame is on the screen, so that their read does not compete with that frame;
    // without a call they are read AttendancesFallback after the open.
    void BeginAttendances();
    static constexpr int AttendancesFallback = 1000;
    // Starts a restore: leaves "db" alone, builds an empty database up to version in a work file
    // beside it and opens the connections on that file; answers the work file's name, or the empty
    // text when there was no "db" (the empty database is then built as "db" itself). A version newer
    // than the program's is refused (NewerDataModelError) before anything changes.
    QCoro::Task<QString> ResetConnection(int version);
    // Makes the restored work file "db": closes the connections, writes the file through to the disk,
    // renames it over "db" and reopens. Until the rename "db" is the old database, afterwards the new
    // one. When the rename fails, the work file is dropped, the old database reopened and reloaded,
    // and the error passed on. Without a restore under way it does nothing.
    QCoro::Task<void> FinishRestore();
    // Gives a restore up: drops the work file ResetConnection made and reopens the unchanged "db".
    // A name of a copy in the temporary folder puts that copy in the place of "db" in one rename.
    // Reopens the connections in every case; a copy that cannot be put back is an IoError.
    QCoro::Task<void> ReconnectToDBBackup(QString name);
    // Replaces the database by an empty one.
    QCoro::Task<void> DeleteDatabase();

    QCoro::Task<void> UpdateDB(BackupCallback backupCallback, bool forced,
                               std::optional<int> importedVersion);
    QStringList GenerateExecutionLinesFromFile(bool includeDemoData, int beginAtPass,
                                               std::optional<int> stopAtPass) const;
    QCoro::Task<void> ExecuteLinesAsync(AsyncDbConnection& connection, QStringList lines,
                                        std::optional<int> importedVersion);
    std::optional<int> GetSchemaVersion() const;
    // The schema version, else what the data tells, else what the tables show.
    std::optional<int> DetermineDataModelVersion() override;

    // Reloads every in-memory list inside one transaction of the asynchronous connection; an
    // encrypted text found in known is taken from there instead of being decrypted.
    QCoro::Task<void> LoadInMemory(std::shared_ptr<const KnownPlainTexts> known = nullptr);
    // Reloads every list through the connection (the synchronous one when none is given).
    void InvalidateAll(DbConnection* connection = nullptr);
    void InvalidateMetadata();
    void Invalidate(const DataOperation& operation);
    void Invalidate(QList<DataOperation> operations);
    // Mirrors the operations recorded so far, then forgets them.
    void InvalidateNecessaryTables();

    // The transaction of event application on the synchronous connection.
    void BeginTransaction();
    // Commits, then mirrors what the transaction changed.
    void Commit();
    // Rolls back and leaves memory equal to the database: the operations of the rolled-back work
    // are dropped, and lists refreshed while the transaction was open are read again.
    void Rollback();
    // Runs the action once the work of the open transaction is committed, and drops it when that
    // work is rolled back; without an open transaction it runs at once. For what lives outside the
    // database (settings) and must not claim a change the database never kept.
    void AfterCommit(std::function<void()> action);

    // The generic writes. Each records what it changed; inside a transaction the record waits for
    // Commit, otherwise memory follows at once. The connection is the synchronous one when null.
    template <class T>
    int InsertObject(T& item, DbConnection* connection = nullptr);
    template <class T>
    int UpdateObject(T& item, DbConnection* connection = nullptr);
    template <class T>
    int DeleteObject(const T& item, DbConnection* connection = nullptr);
    template <class T>
    int InsertOrReplace(const T& item, DbConnection* connection = nullptr);

    // Fresh reads of the database, not of memory, for the sync-folder writer. Courses: every course,
    // or (all false) only the current ones, judged by a fresh read of the terms.
    QList<Appointment> GetAppointmentsFromDb();
    QList<AppointmentRule> GetAppointmentRulesFromDb();
    QList<Course> GetCoursesFromDb(bool all);
    // ---- Student pictures (dataservicepictures.cpp) -------------------------------------------
    // The student's picture, from the recent pictures or else read from the database; none for no
    // student or no row.
    QCoro::Task<std::optional<QString>> GetPictureAsync(std::optional<Student> student) override;
    void ChangePicture(int studentId, const QString& picture);
    // Stores the empty text.
    void DeletePicture(int studentId);
    // Replaces every picture but those of demo students by a thumbnail, closes the progress dialog
    // and reports what it saved; shows a failure and passes it on, so the event application keeps
    // every picture. The reads and writes run on worker threads while the caller's event loop goes
    // on; only the event application calls it, which keeps every other write out meanwhile.
    QCoro::Task<void> OptimizePictures();

    // ---- Database repair (dataservicerepair.cpp) ----------------------------------------------
    struct RepairCounts
    {
        int reassociated = 0;
        int prunedAttendances = 0;
        int mergedAttendances = 0;
        int firstNames = 0;
        int lastNames = 0;
        int deletedCriteria = 0;
        int deletedGrades = 0;
        int prunedGrades = 0;
        int mergedGrades = 0;
        int addedTrees = 0;
        int fixedAppointments = 0;
        int fixedRules = 0;
    };
    // Runs every repair rule on a worker thread and answers the report for the user. Waits until
    // no event application runs, and keeps every other write out until it is done.
    QCoro::Task<QString> FixDatabase();
    // One line per rule that changed something, or the text that nothing had to be repaired.
    static QString RepairReport(const RepairCounts& counts);
    // Rewrites times of day stored as ticks as time text; answers the rows rewritten.
    int FixTimesWrongFormat(const QString& table);

    // ---- Field encryption (dataserviceencryption.cpp) -----------------------------------------
    bool IsEncrypted() const;
    std::optional<QString> EncryptionId() const;
    EncryptionState GetEncryptionState() const;
    // Writes "1" or "0" into the "is_e" row through the connection, adding the row when missing.
    void SetIsEncrypted(DbConnection& connection, bool encrypted);
    // Store every personal field encrypted (or plain again) in one transaction, then reload. Each
    // waits until no other write runs and keeps them out until it is done.
    QCoro::Task<void> EncryptDatabase();
    QCoro::Task<void> DecryptDatabase();
    // The cipher of the personal fields; null when the store was given no encryption service.
    const FieldCipher* Cipher() const { return m_cipher.get(); }

    // Deletes the demo courses with all their terms and the demo students, through the generic
    // deletes of the open transaction.
    void RemoveDemoData();

    // The lists readers filter; each is a snapshot a reader may keep on any thread.
    const MemoryTables& Tables() const { return m_tables; }
    MemoryTables& Tables() { return m_tables; }
    SnapshotList<QList<Course>> CourseList() const override { return m_tables.courses.Get(); }
    SnapshotList<QList<Appointment>> AppointmentList() const override { return m_tables.appointments.Get(); }
    SnapshotList<QList<AppointmentRule>> AppointmentRuleList() const override
    {
        return m_tables.appointmentRules.Get();
    }
    SnapshotList<QList<BlockerEvents>> BlockerEventList() const override
    {
        return m_tables.blockerEvents.Get();
    }
    SnapshotList<QList<GradingCriteria>> GradingCriteriaList() const override
    {
        return m_tables.gradingCriterias.Get();
    }
    SnapshotList<QList<GradingRecord>> GradingRecordList() const override
    {
        return m_tables.gradingRecords.Get();
    }
    SnapshotList<QList<GradingKey>> GradingKeyList() const override { return m_tables.gradingKeys.Get(); }
    SnapshotList<QList<ExamsDueInAppointment>> ExamList() const override
    {
        return m_tables.examsDueInAppointment.Get();
    }
    SnapshotList<ChunkedList<Attendance>> AttendanceList() const override
    {
        return m_tables.attendances.Get();
    }
    SnapshotList<QList<AttendanceRemark>> AttendanceRemarkList() const override
    {
        return m_tables.attendanceRemarks.Get();
    }
    SnapshotList<QList<RemarkStatus>> RemarkStatusList() const override
    {
        return m_tables.remarkStatuses.Get();
    }
    // The memory lists as an image of the committed database, for a reader of every table that
    // would otherwise read them all again; none while a write is under way, a change waits to be
    // mirrored or a table did not load. Called on the thread that writes.
    std::optional<MemoryImage> MirroredImage() const;
    // Whether memory is still the image taken then: nothing has been written or refreshed since.
    bool StillMirrors(const MemoryImage& image) const;
    qsizetype PendingOperationCount() const
    {
        QMutexLocker lock(&m_operationsMutex);
        return m_pendingOperations.size();
    }

    // The connection for event application and single reads and writes; null while closed.
    DbConnection* Connection() const { return m_connection.get(); }
    AsyncDbConnection* AsyncConnection() const { return m_asyncConnection.get(); }

    // ---- Grading trees, grading keys and grade records -------------------------------------
    // (dataservicegrading.cpp, dataservicegrades.cpp.) The mutators run inside the transaction of
    // event application; rows they must not miss are read from the database by key and a missing
    // one is a RecordNotFoundError. The reads filter the in-memory lists and answer copies.

    GradingCriteria AddChildGradingCategory(const QString& title, int weight, const QString& description,
                                            int parentId, int courseId);
    GradingCriteria EditGrade(int gradingCriteriaId, const QString& title, const QString& description,
                              int parentId, GradingSystemEnum gradingSystem, int weight);
    void MoveGradingCategory(int gradingCategoryId, int newParentId);
    GradingCriteria UpdateGradingCriteriaWeight(int gradingCriteriaId, int weight);
    GradingCriteria AddGrade(GradingSystemEnum gradingSystem, int gradingCategoryId, const QString& title,
                             const QString& description, int weight);
    // Gives every node of the course's tree the scale and deletes the course's grades; items lose
    // the links to keys of another scale.
    void ChangeGradingScheme(int courseId, GradingSystemEnum gradingSystem);
    // Deletes a node with its subtree and their grades.
    void DeleteGradingCriteria(int gradingCriteriaId);
    // A percent key needs maximum points above 0 (ArgumentError).
    GradingKey InsertGradingKey(int courseId, const QString& gradingSystem, const QString& name,
                                const QString& limits, int maxPoints, bool usePercent, GradingKeyType type);
    void UpdateGradingKey(int gradingKeyId, const QString& name, const QString& limits, int maxPoints,
                          bool usePercent, GradingKeyType type);
    // Deletes the key and every node that uses it, with their grades.
    void DeleteGradingKey(int gradingKeyId);

    std::optional<GradingCriteria> GetFinalScoreCriteria(const Course& course) const override;
    std::optional<GradingCriteria> GetGradingCriteria(int id) const override;
    bool GradingCriteriaExists(int id) const override;
    // The node's children in list order.
    QList<GradingCriteria> GetGradingCriterias(const GradingCriteria& node) const override;
    // The course's tree flattened: a node, then its graded items in list order, then its categories
    // by title, each with its subtree; Level set (root 1). Empty without a root.
    QList<GradingCriteria> GetGradingCriterias(const Course& course) const override;
    void AddChildrenGradingCriterias(QList<GradingCriteria>& list, const GradingCriteria& node,
                                     bool recursive) const;
    // The same, drawing the children from nodes already in tree order.
    void AddChildrenGradingCriterias(QList<GradingCriteria>& list, const QList<GradingCriteria>& sorted,
                                     const GradingCriteria& node, bool recursive) const;
    // The node's ancestors drawn from the list, its parent first.
    QList<GradingCriteria> GetGradingCriterias(const QList<GradingCriteria>& list,
                                               const GradingCriteria& node) const;
    // The nodes that use the key.
    QList<GradingCriteria> GetGradingCriterias(const GradingKey& key) const override;
    std::optional<GradingCriteria> GetParent(const Course& course,
                                             const GradingCriteria& node) const override;
    // The categories a node may move below: neither the root, nor the node, nor its descendants.
    QList<GradingCriteria> GetPossibleParents(const Course& course, const GradingCriteria& node) const;
    // The course's graded items that have a grade given in the lesson, in tree order.
    QList<GradingCriteria> GetGradedCriterias(const Course& course,
                                              const Appointment& appointment) const override;
    bool HasGrades(const Course& course, const Appointment& appointment) const override;
    bool HasGrades(const Appointment& appointment, QString& title) const override;
    QList<GradingKey> GetGradingKeys(const Course& course) const override;
    QList<GradingKey> GetGradingKeys(const Course& course, const QString& gradingSystem) const override;
    std::optional<GradingKey> GetGradingKey(const GradingCriteria& node) const override;

    AddNewGradeResult AddNewGrade(int gradingCategoryId, const QString& title, int appointmentId,
                                  const QList<int>& studentIds, int courseId, bool gradeMissingStudents,
                                  int gradingKeyId, int maxPoints, int weight);
    GradingCriteria AddNewGradeAtDate(int parentGradingCategoryId, const QString& title, int courseId,
                                      const DateTime& date, int gradingKeyId, int maxPoints, int weight);
    bool ContinueGrade(int gradingItemId, int appointmentId, const QList<int>& studentIds, int courseId,
                       bool gradeMissingStudents);
    void GradeAdditionalStudents(const QList<int>& studentIds, const QList<int>& attendanceIds, int courseId,
                                 int gradingCriteriaId, int appointmentId,
                                 std::optional<double> preallocatedGrade);
    QList<PrepareBatchGradeStudent> PrepareBatchGrading(int courseId, int gradingCriteriaId,
                                                        const QList<int>& studentIds);
    GradingRecord UpdateGrade(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                              int attendanceId, int appointmentId, std::optional<int> grade,
                              const std::optional<QString>& remark);
    GradingRecord UpdatePoints(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                               int attendanceId, int appointmentId, std::optional<float> points,
                               const std::optional<QString>& remark);
    GradingRecord UpdateGradeRemark(int gradingCategoryId, int courseMembershipId, int gradingRecordId,
                                    const std::optional<QString>& remark);
    GradingRecord OverwriteGrade(int gradingCategoryId, int courseMembershipId, std::optional<int> grade,
                                 const std::optional<QString>& remarks);
    void RemoveOverwrittenGrade(int gradingRecordId);
    void DeleteGradingRecord(int gradingRecordId);

    std::optional<GradingRecord> GetGradingRecord(const GradingCriteria& node,
                                                  const CourseMembership& membership) const override;
    std::optional<GradingRecord> GetGradingRecord(const GradingCriteria& node,
                                                  const Attendance& attendance) const override;
    QList<GradingRecord> GetGradingRecords(const CourseMembership& membership) const override;
    QList<GradingRecord> GetGradingRecords(const QList<CourseMembership>& memberships) const override;
    QList<GradingRecord> GetGradingRecords(const GradingCriteria& node) const override;
    QList<ContinueGradeAggregate> GetGradingCriteriasToContinue(const Course& course) const override;
    // The given record, the stored one, or a new one not stored yet (second: true).
    std::pair<GradingRecord, bool>
    CreateGradingRecordOnDemand(const GradingCriteria& node, const std::optional<GradingRecord>& record,
                                const CourseMembership& membership,
                                const std::optional<Attendance>& attendance,
                                const std::optional<Appointment>& appointment) const;
    // ---- End of grading ---------------------------------------------------------------------
    // ---- Event application (dataserviceevents.cpp) ----
    // Told after every committed application; none in tests that do not care.
    void SetSyncState(ISyncState* syncState) { m_syncState = syncState; }
    // Appends the record and applies the pending records in one transaction. An application waits
    // until the one before it has ended: the transaction of the synchronous connection stays open
    // across the awaits of an application, and a second batch inside it would be undone by the
    // first one's rollback after it had been reported as done.
    QCoro::Task<DataResult> AddEvent(Event record) override;
    // Appends the records and applies them with the pending ones in one transaction; memory is
    // patched once after the commit, however many records the batch holds.
    QCoro::Task<QList<DataResult>> AddEvents(QList<Event> records) override;
    QCoro::Task<DataResult> ApplyEvents();
    qsizetype PendingEventCount() const { return m_pendingEvents.size(); }
    // The row with that key, read from the database; a missing row is a RecordNotFoundError.
    template <class T>
    T ReadByKey(std::int32_t id);
    // The form in which a record is written: encrypted personal fields when encryption is on.
    template <class T>
    T StoredForm(const T& item) const
    {
        if constexpr (FieldCipher::HasPersonalFields<T>()) {
            if (m_cipher) {
                return m_cipher->EncryptModel(GetEncryptionState(), item);
            }
        }
        return item;
    }

    // ---- Courses, terms and memberships (dataservicecourses.cpp) ----
    Course AddCourse(const std::optional<QString>& title, const std::optional<QString>& color,
                     std::optional<int> importCourseId, int gradingSystem, bool importStudents,
                     bool importGradingTree);
    Course EditCourse(int courseId, const std::optional<QString>& title,
                      const std::optional<QString>& courseCode, const std::optional<QString>& color);
    Course HideCourse(int courseId);
    Course ShowCourse(int courseId);
    Course ContinueCourse(int courseId);
    void DeleteCourse(int courseId, bool deleteStudents);
    void DeleteCourses(const QList<int>& courseIds);
    void DeleteTerm(int courseId);
    Student ChangeCourseRemarks(int courseId, int studentId, const std::optional<QString>& remark);
    CourseMembership UpdateCourseRemark(int courseMembershipId, const std::optional<QString>& remark);
    void CreateDefaultGradingTree(const Course& course, GradingSystemEnum gradingSystem);
    GradingCriteria CopyGradingTree(const Course& source, const Course& target);
    void CopyGradingCriteria(const GradingCriteria& node, const GradingCriteria& newParent);
    void CopyGradingKeys(const Course& source, const Course& target);
    std::optional<Course> GetCourse(int id) const override;
    std::optional<Course> GetCourse(const AppointmentRule& rule) const;
    std::optional<Course> GetCourse(const Appointment& appointment) const override;
    QList<Course> GetCourses(bool allTerms, bool includeHidden) const override;
    QList<Course> GetCourses(const Student& student, bool allTerms, bool includeHidden) const override;
    // Throws InvalidOperationError when no membership has the id.
    CourseMembership GetCourseMembership(int id) const;
    std::optional<CourseMembership> GetCourseMembership(int courseId, int studentId) const override;
    QList<CourseMembership> GetCourseMemberships(int courseId) const override;
    QList<CourseMembership> GetCourseMemberships(const Student& student) const;
    // The terms of the course's chain, oldest first.
    QList<Course> GetTerms(int courseId) override;
    std::optional<Course> GetRootCourse(const Course& course) const override;
    bool IsLastTerm(const Course& course) const override;

    // ---- Students and contacts (dataservicestudents.cpp) ----
    bool AddStudentToCourse(int courseId, int studentId);
    // Without looking for a membership already there.
    void InsertMembership(int courseId, int studentId);
    Student AddNewStudentToCourse(const std::optional<QString>& firstName,
                                  const std::optional<QString>& lastName, int courseId, Gender gender);
    QList<std::pair<Course, Student>> AddStudentsToCourse(int courseId, const QList<int>& studentIds);
    void RemoveStudentFromCourse(int courseId, int studentId);
    void DeleteStudents(const QList<int>& studentIds);
    Student ChangeStudentName(int studentId, const std::optional<QString>& firstName,
                              const std::optional<QString>& lastName, const std::optional<QString>& id);
    void UpdateStudent(int studentId, const std::optional<QString>& firstName,
                       const std::optional<QString>& lastName, const std::optional<QString>& id,
                       bool hasBirthday, const std::optional<DateTime>& birthday,
                       const std::optional<QString>& address, const std::optional<QString>& picture,
                       Gender gender);
    Student SetGender(int studentId, Gender gender);
    Student ChangeBirthday(int studentId, const DateTime& birthday);
    Student DeleteBirthday(int studentId);
    Student ChangeAddress(int studentId, const std::optional<QString>& address);
    Student UpdateStudentRemark(int studentId, const std::optional<QString>& remark);
    Student ImportStudentFromCsv(int courseId, const std::optional<QString>& firstName,
                                 const std::optional<QString>& lastName,
                                 const std::optional<QString>& studentId,
                                 const std::optional<QString>& birthday,
                                 const std::optional<QString>& address, const std::optional<QString>& phone,
                                 const std::optional<QString>& email, const std::optional<QString>& gender);
    Contact AddEmail(int studentId, const std::optional<QString>& name, const std::optional<QString>& email);
    Contact AddPhone(int studentId, const std::optional<QString>& name, const std::optional<QString>& phone);
    Contact ChangeEmail(int contactId, const std::optional<QString>& name,
                        const std::optional<QString>& email);
    Contact ChangePhone(int contactId, const std::optional<QString>& name,
                        const std::optional<QString>& phone);
    Contact UpdateContact(int contactId, const std::optional<QString>& content, bool isNew,
                          const std::optional<QString>& name, const std::optional<QString>& type,
                          int studentId);
    void DeleteContact(int contactId);
    void DeleteContacts(int studentId);
    std::optional<Student> GetStudent(int id) const override;
    QList<Student> GetStudents(int courseId) const override;
    QList<Contact> GetContacts(int studentId) const override;
    static Gender ToGender(const std::optional<QString>& text);
    // Students whose first or last name contains the text, case ignored; all for an empty text.
    QList<Student> GetStudents(const std::optional<QString>& search) const override;
    QList<Contact> GetContacts(int studentId, const QString& type) const override;
    Gender GetGender(int studentId);
    // The students of the shown current courses that have a birthday, each once, with where the
    // birthday falls in this year relative to the week of today.
    QList<StudentBirthdayAggregate> GetStudentsWithBirthdays1Week() const override;
    static BirthdayType GetBirthdayType(const DateTime& date, const DateTime& today,
                                        const DateTime& weekStart, const DateTime& weekEnd);
    // A birthday of an import file in one of its documented forms, in the stored date form; the
    // text unchanged when it is none of them (readers then see no birthday).
    static std::optional<QString> NormalizeImportedBirthday(const std::optional<QString>& text);

    // ---- Appointments, rules and recurrence (dataserviceappointments.cpp) ----
    QList<Appointment> GenerateAppointments(DbConnection& connection, const AppointmentRule& rule);
    AppointmentRule InsertAppointmentRule(const std::optional<QString>& title,
                                          const std::optional<QString>& description,
                                          const std::optional<QString>& location, const DateTime& firstDay,
                                          const DateTime& lastDay, const TimeSpan& startTime,
                                          const TimeSpan& endTime, AppointmentRuleRepetitionEnum frequency,
                                          bool cancelsLessons, bool isAllDay);
    AppointmentRule InsertLessonRule(int courseId, const std::optional<QString>& location,
                                     const DateTime& firstDay, const DateTime& lastDay,
                                     const TimeSpan& startTime, const TimeSpan& endTime,
                                     AppointmentRuleRepetitionEnum frequency, bool isDouble);
    void DeleteAppointment(int appointmentId);
    void DeleteAppointments(int appointmentRuleId, const DateTime& firstDay);
    void DeleteAppointmentRule(int appointmentRuleId);
    void ChangeAppointmentDay(int appointmentId, const DateTime& day);
    void ChangeAppointmentRuleDay(int appointmentRuleId, DayOfWeek dayOfWeek);
    void ChangeAppointmentsDay(int appointmentRuleId, DayOfWeek dayOfWeek, const DateTime& firstDay);
    void ChangeAppointmentLocation(int appointmentId, const std::optional<QString>& location);
    void ChangeAppointmentRuleLocation(int appointmentRuleId, const std::optional<QString>& location);
    void ChangeAppointmentsLocation(int appointmentRuleId, const std::optional<QString>& location,
                                    const DateTime& firstDay);
    void ChangeAppointmentTime(int appointmentId, const TimeSpan& startTime, const TimeSpan& endTime);
    void ChangeAppointmentRuleTime(int appointmentRuleId, const TimeSpan& startTime, const TimeSpan& endTime);
    void ChangeAppointmentsTime(int appointmentRuleId, const TimeSpan& startTime, const TimeSpan& endTime,
                                const DateTime& firstDay);
    void ChangeAppointmentTitleDescription(int appointmentId, const std::optional<QString>& title,
                                           const std::optional<QString>& description);
    void ChangeAppointmentRuleTitleDescription(int appointmentRuleId, const std::optional<QString>& title,
                                               const std::optional<QString>& description);
    void ChangeAppointmentsTitleDescription(int appointmentRuleId, const std::optional<QString>& title,
                                            const std::optional<QString>& description,
                                            const DateTime& firstDay);
    Appointment SetAppointmentIsDouble(int appointmentId, bool isDouble);
    AppointmentRule SetAppointmentRuleIsDouble(int appointmentRuleId, bool isDouble);
    Appointment SetAppointmentIsBlockingLessons(int appointmentId, bool isBlockingLessons);
    AppointmentRule SetAppointmentRuleIsBlockingLessons(int appointmentRuleId, bool isBlockingLessons);
    void CancelAppointment(int appointmentId, const std::optional<QString>& reason);
    void AcceptAppointment(int appointmentId);
    QList<Appointment> AcceptCancelDays(const DateTime& firstDate, const DateTime& lastDate,
                                        const std::optional<QString>& text);
    void RescheduleAppointment(int appointmentRuleId, int appointmentId, const DateTime& newDate,
                               const TimeSpan& newStart, const TimeSpan& newEnd,
                               const std::optional<QString>& room, bool isCourseAppointment,
                               bool isTimeChanged, bool isDouble);
    Appointment CreateAdHocLesson(const DateTime& date, int courseId, bool createMissingAttendances);
    std::optional<Appointment> GetAppointment(int id) const override;
    std::optional<Appointment> GetAppointment(const Attendance& attendance) const override;
    // The lesson in which the member was graded for the item, or none.
    std::optional<Appointment> GetAppointment(const CourseMembership& membership,
                                              const GradingCriteria& criteria) const override;
    bool IsDoubleLessonByAttendance(int attendanceId) const;
    std::optional<AppointmentRule> GetAppointmentRule(const Appointment& appointment) const override;
    QList<AppointmentRule> GetAppointmentRules(const Course& course) const override;
    QList<Appointment> GetAppointments(const AppointmentRule& rule) const override;
    QList<Appointment> GetAppointments(const Course& course, bool removeBlocked = false) const override;
    QList<Appointment> GetAppointments(const DateTime& date, bool removeBlocked) const override;
    QList<Appointment> GetAppointmentsBetween(const DateTime& from, const DateTime& to) const;
    // True when no blocker covers the span (the name reads the other way); the blocker of the
    // appointment except, if given, is not counted.
    bool IsBlocked(const DateTime& start, const DateTime& end,
                   std::optional<std::int32_t> except = std::nullopt) const;
    std::optional<BlockerEvents>
    GetBlockerEvent(const DateTime& start, const DateTime& end,
                    std::optional<std::int32_t> except = std::nullopt) const override;
    QList<Appointment> RemoveBlockedAppointments(const QList<Appointment>& list, bool checkRule) const;
    bool IsDoubleLesson(const Appointment& appointment) const override;
    bool IsBlockingLessons(const Appointment& appointment) const override;
    // The schedule entries of the days: the unblocked appointments of each day and the birthdays
    // of the students of the shown current courses; all-day entries first, then by day.
    QList<CourseAppointmentAppointmentRuleAggregate>
    GetCourseAppointmentAppointmentRules(const std::optional<QList<DateTime>>& days) const override;
    // The span of the course's lessons; none without lessons.
    void GetPeriod(const Course& course, std::optional<DateTime>& start,
                   std::optional<DateTime>& end) const override;

    // ---- Holidays (dataserviceholidays.cpp) ----
    // Every holiday of the two embedded lists, the first list's then the second's.
    static QList<Holiday> ReadHolidayLists();
    // Replaces every holiday rule by the rules of the region's holidays.
    QCoro::Task<void> ChangeHolidays(QString regionCode);
    // The one-time rebuild at start-up for installations whose last rebuild is older than the lists.
    QCoro::Task<void> UpdateHolidays();

    // ---- Attendance, remarks, checklists, seating plans and lesson plans ----
    // (dataserviceattendance.cpp, dataservicechecklists.cpp, dataservicelessonplans.cpp)
    // The mutators run inside the transaction of event application; the reads filter the in-memory
    // lists. A row that a mutator must read by id and that is missing fails with RecordNotFoundError.

    // Attendance mutators. An attendance id of 0 stands for the row made on demand.
    Attendance SetAttendanceStatus(int courseMembershipId, int appointmentId, int attendanceId,
                                   AttendanceStatusEnum status);
    Attendance UpdateAttendanceMinutesLate(int courseMembershipId, int appointmentId, int attendanceId,
                                           int minutesLate);
    Attendance ChangeHomeworkMissing(int courseMembershipId, int appointmentId, int attendanceId,
                                     bool homeworkIsMissing);
    Attendance ChangeMaterialMissing(int courseMembershipId, int appointmentId, int attendanceId,
                                     bool materialIsMissing);
    void UpdateAttendanceRemark(int courseMembershipId, int appointmentId, int attendanceId,
                                const std::optional<QString>& remark);
    void CreateMissingAttendances(int courseId, int appointmentId);
    Attendance AddAttendanceRemark(int remarkStatusId, int appointmentId, int courseMembershipId);
    Attendance AddAttendanceRemark(const RemarkStatus& status, Attendance attendance);
    void RemoveAttendanceRemark(int remarkStatusId, int attendanceId);
    // True when the remark was attached, false when it was taken off.
    bool ToggleAttendanceRemark(int attendanceId, const RemarkStatus& status);
    RemarkStatus CreateRemarkStatus(const std::optional<QString>& title, bool showInAttendance,
                                    const std::optional<QString>& iconId);
    void UpdateRemarkStatus(int remarkStatusId, const std::optional<QString>& title, bool showInAttendance,
                            const std::optional<QString>& iconId);
    void DeleteRemarkStatus(int remarkStatusId);

    // Attendance lookups.
    std::optional<Attendance> GetAttendance(int attendanceId) const override;
    // The stored row, or with create a new unsaved one (IsNew, status "present"), else none.
    std::optional<Attendance> GetAttendance(const CourseMembership& membership,
                                            const Appointment& appointment, bool create) const override;
    std::optional<Attendance> GetAttendanceOfIds(int courseMembershipId, int appointmentId,
                                                 bool create) override;
    // The event form: id 0 is the row in memory or a new one, any other id the stored row.
    Attendance GetAttendance(int courseMembershipId, int appointmentId, int attendanceId);
    void InsertOrUpdateAttendance(Attendance& attendance);

    // Attendance reads.
    QList<Attendance> GetAttendances(const Appointment& appointment) const override;
    QList<Attendance> GetAttendances(const std::optional<CourseMembership>& membership,
                                     bool onlyNoteworthy) const override;
    // Every student of the course in the settings' student order, with the attendance in the lesson.
    QList<std::pair<Student, Attendance>> GetAttendances(const Course& course,
                                                         const Appointment& appointment) override;
    bool HasRemark(const Attendance& attendance) const;
    QList<Attendance> GetAttendancesWithRelevantInfo(const Course& course,
                                                     const Student& student) const override;
    QHash<int, QList<Attendance>> GetAttendancesWithRelevantInfo(const Course& course) const override;
    // The attendances at hand that GetAttendancesWithRelevantInfo would choose, in their order.
    QList<Attendance> GetNoteworthyAttendances(const QList<Attendance>& attendances) const;
    int GetLateCount(const QList<Attendance>& attendances) const override;
    int GetLateExcusedCount(const QList<Attendance>& attendances) const override;
    int GetMissingCount(const QList<Attendance>& attendances) const;
    int GetMissingNoExcuseCount(const QList<Attendance>& attendances) const override;
    int GetMissingWithExcuseCount(const QList<Attendance>& attendances) const override;
    int GetNoHomeworkCount(const QList<Attendance>& attendances) const override;
    int GetNoMaterialCount(const QList<Attendance>& attendances) const override;
    QList<AttendanceStateStatistic> GetStateStatistic(const CourseMembership& membership);
    QList<AttendanceStateStatistic>
    GenerateAttendanceStateStatistics(const CourseMembership& membership) const override;
    QHash<int, QList<AttendanceStateStatistic>>
    GenerateAttendanceStateStatistics(const QSet<int>& membershipIds) const override;
    QList<NotableStateAttendances> GetNotableStateAttendances() const override;
    QList<StudentAttendanceAggregate>
    GetStudentsAndAttendances(const Course& course,
                              const QList<NotableStateAttendances>& rows) const override;
    QList<AttendanceRemark> GetAttendanceRemarks(const Attendance& attendance) const override;
    QList<RemarkStatus> GetRemarkStatuses(const Attendance& attendance) const override;
    int GetAttendanceRemarksSum(const Student& student, const CourseMembership& membership,
                                const RemarkStatus& status) const override;
    // GetRemarkStatuses of each of the attendances, by attendance id, and GetAttendanceRemarksSum of
    // every remark status, by its id: one pass over the remarks for all of them, where a pass for
    // each lesson of a student's term and each status made a step through the students slow.
    QHash<std::int32_t, QList<RemarkStatus>> GetRemarkStatuses(const QList<Attendance>& attendances) const;
    QHash<std::int32_t, int> GetAttendanceRemarksSums(const CourseMembership& membership) const;
    // The same for attendances at hand (all of one membership), without looking for them again
    // among all attendances.
    QHash<std::int32_t, int> GetAttendanceRemarksSums(const QList<Attendance>& attendances) const;

    // Checklists, to-do lists and seating plans.
    Checklist AddChecklist(int courseId, const std::optional<QString>& title, const DateTime& dueDate);
    // A negative course or appointment id means none.
    Checklist AddTodoList(int courseId, int appointmentId, const std::optional<QString>& title,
                          const DateTime& dueDate, const std::optional<QString>& todos);
    void AddStudentsToChecklist(int checklistId, const QList<int>& studentIds);
    void AddStudentToChecklist(const Checklist& checklist, const Student& student);
    void SetTodos(int checklistId, const std::optional<QString>& todos);
    Checklist ChangeChecklist(int checklistId, const std::optional<QString>& title,
                              const std::optional<DateTime>& dueDate);
    void CheckChecklistEntry(int checklistEntryId, bool isChecked);
    ChecklistEntry UpdateChecklistEntryRemark(int checklistEntryId, const std::optional<QString>& remark);
    void RemoveChecklist(int checklistId);
    void RemoveChecklistEntry(int checklistEntryId);
    // Replaces the course's seating plan; a null seat (as an event may carry) is skipped.
    void UpdateSeatingPlan(int courseId, const QList<std::optional<Seat>>& seats);
    QList<Checklist> GetChecklists(const QString& type) const override;
    // The lists of that type of every term of the course's chain.
    QList<Checklist> GetChecklists(const Course& course, const QString& type) const override;
    QList<ChecklistEntry> GetChecklistEntries(const Checklist& checklist) const override;
    // Entries without a student (to-do items) are paired with none.
    QList<ChecklistEntryStudentAggregate>
    GetChecklistEntriesAndStudents(const Checklist& checklist) const override;
    std::optional<Checklist> GetTodoList(const Appointment& appointment) const override;
    // The entries' texts joined by "\r\n".
    QString GetTodos(const Checklist& checklist) const override;
    std::optional<Checklist> GetSeatingPlanCheckklist(const Course& course) const;
    // Seats without a place are skipped (and logged); of two seats in one cell the first is kept.
    QList<Seat> LoadSeatingPlan(const Course& course) const override;

    // Lesson plans.
    Appointment UpdateLessonPlan(int appointmentId, const std::optional<QString>& topic,
                                 const std::optional<QString>& description);
    Appointment UpdateLessonPreparations(int appointmentId, const std::optional<QString>& preparations);
    Appointment UpdateOneNotePage(int appointmentId, const std::optional<QString>& pageId);
    Appointment RemoveOneNotePage(int appointmentId);
    bool HasLessonPlan(const Appointment& appointment) const override;
    QCoro::Task<MoveLessonsResult> MoveLessons(int courseId, int startingAppointmentId);
    QCoro::Task<MoveLessonsResult> MoveLessonsBackward(int courseId, int startingAppointmentId);
    QCoro::Task<MoveLessonsResult> MoveLessons(DateTime firstDate, DateTime lastDate);
    // ---- end of attendance, checklists and lesson plans ----

Q_SIGNALS:
    void Initialized();
    // The tables' load into memory has gone to the worker (at every load, the start's first).
    void LoadBegun();
    // The attendances a load ahead left for later are in memory (see AttendancesIn).
    void AttendancesLoaded();

private:
    // Finds or makes the grading record the arguments point at, sets its value and remark, stores it.
    GradingRecord UpdateGradingRecord(int gradingCriteriaId, int gradingRecordId, int courseMembershipId,
                                      int attendanceId, int appointmentId,
                                      const std::optional<QString>& remark,
                                      const std::function<void(GradingRecord&)>& setValue);
    std::unique_ptr<DbConnection> CreateConnection();
    QCoro::Task<std::unique_ptr<AsyncDbConnection>> CreateAsyncConnection();
    // The file the connections open: the work file while a restore is under way, else "db".
    QString ConnectionPath() const;
    void RestoreStep(const char* step) const;
    // Closes the connections, removes the work file of the restore and reopens "db".
    QCoro::Task<void> AbandonRestore();
    QCoro::Task<void> CreateDb();
    QCoro::Task<void> InitDb(BackupCallback backupCallback);
    // The end of every open of a loaded store: the holidays brought up to date, Initialized, and the
    // program's version noted.
    QCoro::Task<void> FinishInit();
    void CheckConnection(bool isNewDatabase);
    QCoro::Task<void> ShowMessage(QString caption, QString text);
    void CloseDialog(int result);
    // With each given, it receives what every record's application returned, in order.
    QCoro::Task<DataResult> ApplyPendingEvents(QList<DataResult>* each = nullptr);

    // The texts the repair writes, taken on the caller's thread: the worker reads no resources.
    struct RepairTexts
    {
        QString firstName;
        QString lastName;
        QString finalScore;
        // Templates of the remark line that keeps a merged duplicate's other grade and points.
        QString otherGrade;
        QString otherPoints;
    };
    RepairCounts RunRepairRules(const RepairTexts& texts);
    // Gives the remark links of one attendance to another that does not have them yet.
    void MoveAttendanceRemarks(std::int32_t from, std::int32_t to);
    // The repair itself, for callers that already hold the write gate (the event application).
    QCoro::Task<QString> RepairDatabase();
    friend void RegisterRepairEvents(EventDispatch& dispatch);

    IVelloraSettingsService& m_settings;
    StoreEnvironment m_environment;
    SchemaScripts m_scripts;
    std::unique_ptr<DbConnection> m_connection;
    std::unique_ptr<AsyncDbConnection> m_asyncConnection;
    // The work file of the restore under way; empty otherwise.
    QString m_restorePath;
    // The load itself, run on the worker's connection in a read transaction: it fills the lists.
    using LoadJobFunction = std::function<void(DbConnection&)>;
    LoadJobFunction LoadJob(std::shared_ptr<const KnownPlainTexts> known = nullptr,
                            bool attendancesLater = false);
    // Reads the attendances a load ahead left for later, in a job after it on the worker.
    QCoro::Task<void> LoadAttendancesLater();
    std::optional<QCoro::Task<void>> m_loadingAttendances;
    // Marks the attendances of the open's load as coming, holds the writes for them and sets the
    // fallback of BeginAttendances.
    void LeaveAttendancesForLater();
    // From the queueing of that read until AttendancesLoaded.
    bool m_attendancesComing = false;
    // LoadBegun, or held for the open (see m_holdLoadBegun).
    void TellLoadBegun();
    // True when it loaded the database; the open takes the outcome once.
    QCoro::Task<bool> LoadAhead(QCoro::Task<bool> fileTest);
    std::optional<QCoro::Task<bool>> m_loadingAhead;
    // The worker's connection of a load ahead while it opens and loads; m_asyncConnection after.
    std::unique_ptr<AsyncDbConnection> m_asyncOpening;
    bool m_loadedAhead = false;
    // LoadBegun of a load ahead waits for the open: what starts with it (the graphics driver, the
    // main view's compilation) would take the cores from the check and the load.
    bool m_holdLoadBegun = false;
    bool m_loadBegunHeld = false;
    // The open waits for a load ahead that has not yet begun to load: its LoadBegun is then told at
    // once, not held until the load ends.
    bool m_openAwaitsLoadAhead = false;
    std::optional<int> SchemaVersionFromStructure();
    DbConnection& Sync();
    void Record(DbConnection& connection, DataOperation operation);
    void ClearPendingOperations();

    MemoryTables m_tables;
    std::unique_ptr<FieldCipher> m_cipher;
    // The keys of the encrypted values, sealed beside the database, so an open derives only the
    // keys of values it has not read before.
    std::unique_ptr<FieldKeyCache> m_fieldKeys;
    // The queue is filled by writes on worker threads too (repair, picture optimisation).
    mutable QMutex m_operationsMutex;
    QList<DataOperation> m_pendingOperations;
    // Lists were refreshed from rows of a transaction that is still open.
    std::atomic<bool> m_refreshedInsideTransaction = false;
    // Waiting for the commit of the open transaction (AfterCommit).
    QList<std::function<void()>> m_afterCommit;
    void RunAfterCommit();
    // One write at a time: event applications, the repair, the two encryption conversions, and
    // closing the connections.
    AsyncGate m_writes;

    // ---- Event application ----
    QList<Event> m_pendingEvents;
    EventCreatorService m_eventCreator;
    ISyncState* m_syncState = nullptr;
    // ---- Attendance, checklists and lesson plans (private) ----
    struct LessonMoveState;
    MoveLessonsResult MoveLessonPlans(int courseId, int startingAppointmentId, bool forward,
                                      LessonMoveState& state);
    // Serialises the student lists of a lesson, the statistics and the seating-plan save.
    mutable QRecursiveMutex m_dbLock;
};

template <class T>
T DataService::ReadByKey(std::int32_t id)
{
    if (auto row = TableMapping::Get<T>(Sync(), QVariant(id))) {
        if constexpr (FieldCipher::HasPersonalFields<T>()) {
            if (m_cipher) {
                QList<T> rows{std::move(*row)};
                m_cipher->DecryptList(GetEncryptionState(), rows);
                return rows.first();
            }
        }
        return std::move(*row);
    }
    throw RecordNotFoundError(QStringLiteral("%1 %2 not found").arg(T::Descriptor().Name()).arg(id));
}

template <class T>
int DataService::InsertObject(T& item, DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    int inserted = 0;
    if constexpr (FieldCipher::HasPersonalFields<T>()) {
        // The database gets the stored form; the caller's record and memory stay plain.
        if (m_cipher && IsEncrypted()) {
            T stored = m_cipher->EncryptModel(GetEncryptionState(), item);
            inserted = TableMapping::Insert(c, stored);
            item.id = stored.id;
        } else {
            inserted = TableMapping::Insert(c, item);
        }
    } else {
        inserted = TableMapping::Insert(c, item);
    }
    Record(c, DataOperation::Of(item, DataOperationKind::Insert));
    return inserted;
}

template <class T>
int DataService::UpdateObject(T& item, DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    if constexpr (std::is_same_v<T, Attendance>) {
        // An attendance made in memory for a lesson without a stored row becomes a row now.
        if (item.IsNew) {
            item.IsNew = false;
            const auto current = m_tables.attendances.Get();
            const auto stored = std::find_if(current->begin(), current->end(), [&](const Attendance& a) {
                return a.appointmentFK == item.appointmentFK &&
                       a.coursemembershipFK == item.coursemembershipFK;
            });
            if (stored == current->end()) {
                return InsertObject(item, &Sync());
            }
            if (item.id == 0) {
                item.id = stored->id;
            }
        }
    }
    const int updated = TableMapping::Update(c, StoredForm(item));
    Record(c, DataOperation::Of(item, DataOperationKind::Update));
    return updated;
}

template <class T>
int DataService::DeleteObject(const T& item, DbConnection* connection)
{
    DbConnection& c = connection ? *connection : Sync();
    const int deleted = TableMapping::Delete(c, item);
    Record(c, DataOperation::Of(item, DataOperationKind::Delete));
    return deleted;
}

template <class T>
int DataService::InsertOrReplace(const T& item, DbConnection* connection)
{
    // Always written through the synchronous connection; the given one decides about the transaction.
    const int written = TableMapping::InsertOrReplace(Sync(), StoredForm(item));
    Record(connection ? *connection : Sync(), DataOperation::Of(item, DataOperationKind::Insert));
    return written;
}

} // namespace vellora
