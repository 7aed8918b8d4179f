/*
 * Fills and updates the performance grid of one course. A worker reads the store into plain data,
 * and the results then become columns, headers and row view models inside the table model.
 * Messages drive the updates: some read the whole grid again, others replace, insert or remove a
 * single row. The methods that read for the table take one shared lock in turn, and after a wait
 * they check what may have vanished meanwhile. Rows take their cells from m_columns, so the
 * columns have to be built before any row is. Batch grading keeps its own list of grades and
 * refreshes rows through a message.
 */
#include "viewmodels/courses/studentsperformanceviewmodel.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/coursemessages.h"
#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/lessonmessages.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/grading/batchgrading.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/students/remarkstatusviewmodel.h"
#include "viewmodels/students/studentmessages.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "contracts/ivellorasettingsservice.h"
#include "localization/resources.h"
#include "models/studenthelper.h"
#include "viewmodels/common/dialogtemplates.h"

#include "common/runonworker.h"

#include <QHash>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

// The six attendance columns, always first: text, glyph of the icon font and its mark.
struct AttendanceHeader
{
    // A function and not a text, so the resource is looked up when the headers are built, not when
    // this static table is set up.
    QString (*Text)();
    char16_t Glyph;
    const char16_t* Modifier;
};

// The order is that of the cases in StudentPerformanceViewModel::AttendanceText: entry 2 is the
// heading over LateCountString. The assertion below checks the number of entries, not their order,
// so both places have to change together.
const AttendanceHeader AttendanceHeaders[] = {
    {&Resources::RemarksMissingNoExcuse, 0xE77B, u"?"},
    {&Resources::RemarksExcused, 0xE77B, u"E"},
    {&Resources::RemarksLate, 0xE823, u"?"},
    {&Resources::RemarksExcusedLate, 0xE823, u"E"},
    {&Resources::RemarksNoHomework, 0xE82D, u"?"},
    {&Resources::RemarksNoMaterial, 0xE8F1, u"?"},
};
static_assert(std::size(AttendanceHeaders) == StudentPerformanceTableModel::AttendanceColumns);

// The remark statuses that get a column: those whose icon key names an icon, by title. Headers and
// cells both take this one list.
QList<RemarkStatus> ColumnStatuses(const IAttendanceStore& data)
{
    QList<RemarkStatus> statuses;
    for (const RemarkStatus& status : *data.RemarkStatusList()) {
        if (status.HasIcon() && RemarkStatusViewModel::IconOf(status.icon)) {
            statuses << status;
        }
    }
    // Case is ignored and a missing title counts as empty, so "b", none and "A" become none, "A",
    // "b". Equal titles keep the store's order, which keeps their columns from changing places
    // between loads.
    std::stable_sort(statuses.begin(), statuses.end(), [](const RemarkStatus& a, const RemarkStatus& b) {
        return QString::compare(a.title.value_or(QString()), b.title.value_or(QString()),
                                Qt::CaseInsensitive) < 0;
    });
    return statuses;
}

// How often each remark status was given per membership: one pass over the attendances and remarks.
QHash<int, QHash<int, int>> RemarkCounts(const IAttendanceStore& data, const QSet<int>& memberships)
{
    // A remark names its attendance but not the membership, so this map links the two. Attendances
    // of other memberships stay out of it, and their remarks are dropped below.
    QHash<int, int> membershipOfAttendance;
    for (const Attendance& attendance : *data.AttendanceList()) {
        if (memberships.contains(attendance.coursemembershipFK)) {
            membershipOfAttendance.insert(attendance.id, attendance.coursemembershipFK);
        }
    }
    QHash<int, QHash<int, int>> counts;
    for (const AttendanceRemark& remark : *data.AttendanceRemarkList()) {
        const auto membership = membershipOfAttendance.constFind(remark.attendanceFK);
        if (membership != membershipOfAttendance.constEnd()) {
            // Both levels start at nothing on first use. Two remarks of status 5 on attendances of
            // membership 3 make counts[3][5] equal to 2; a membership without remarks gets no
            // entry.
            ++counts[*membership][remark.remarkStatusFK];
        }
    }
    return counts;
}

// What the rows are built from: the nodes, their keys and the records of the memberships.
struct GradeSource
{
    // In the order the store gave them, which CacheOf keeps for the grades of each row.
    QList<GradingCriteria> Criteria;
    QHash<int, std::optional<GradingKey>> Keys;
    // The first record of each membership and node.
    QHash<QPair<int, int>, GradingRecord> FirstRecords;

    GradeSource(const IGradingStore& data, QList<GradingCriteria> criteria,
                const QList<GradingRecord>& records)
        : Criteria(std::move(criteria))
    {
        // The argument has been moved from by now, so the loop goes over the member. Each node's
        // key is fetched once here and shared by all rows, however many students there are.
        for (const GradingCriteria& node : std::as_const(Criteria)) {
            Keys.insert(node.id, data.GetGradingKey(node));
        }
        for (const GradingRecord& record : records) {
            const QPair<int, int> key(record.coursemembershipFK, record.gradingcriteriaFK);
            // A second record for the same membership and node is ignored; the one that comes
            // first in the list counts.
            if (!FirstRecords.contains(key)) {
                FirstRecords.insert(key, record);
            }
        }
    }

    // Every category, and every graded item the membership has a record of, in tree order.
    std::shared_ptr<const StudentPerformanceGradeCache> CacheOf(int membershipId) const
    {
        auto cache = std::make_shared<StudentPerformanceGradeCache>();
        for (const GradingCriteria& node : Criteria) {
            const auto record = FirstRecords.constFind(QPair<int, int>(membershipId, node.id));
            const bool hasRecord = record != FirstRecords.constEnd();
            // With category 1, items 2 and 3 and a record for item 2 only, the cache holds nodes 1
            // and 2. LoadCells then finds no grade for item 3 and sets its cell up from the node.
            if (!node.isCategory && !hasRecord) {
                continue;
            }
            // A category without a record is kept with an empty one, and a node without a key
            // likewise.
            cache->append({node, hasRecord ? std::optional<GradingRecord>(*record) : std::nullopt,
                           Keys.value(node.id)});
        }
        return cache;
    }
};

// Puts together what was gathered for the membership and reads no store. A membership missing from
// one of the hashes gets an empty list or hash, which the row shows as zeros.
StudentPerformanceRowData ReadRow(const QHash<int, QList<AttendanceStateStatistic>>& statistics,
                                  const GradeSource& grades, const QHash<int, QHash<int, int>>& counts,
                                  const CourseMembership& membership, const Student& student)
{
    StudentPerformanceRowData row;
    row.Student = student;
    row.Membership = membership;
    row.Statistics = statistics.value(membership.id);
    row.RemarkCounts = counts.value(membership.id);
    row.Grades = grades.CacheOf(membership.id);
    return row;
}

// The row of one student on a worker: none when he is no member of the course.
std::optional<StudentPerformanceRowData> ReadRowOfStudent(const GradingServices::Reads& data, int courseId,
                                                          const QList<GradingCriteria>& criteria,
                                                          const Student& student)
{
    const std::optional<CourseMembership> membership =
        data.courses->GetCourseMembership(courseId, student.id);
    if (!membership) {
        return std::nullopt;
    }
    // The nodes come from the caller, so that the row is built from the same ones as the grid's
    // columns. Only this membership's records are read.
    const GradeSource grades(*data.grading, criteria, data.grading->GetGradingRecords(*membership));
    const QHash<int, QHash<int, int>> counts = RemarkCounts(*data.attendances, {membership->id});
    return ReadRow(data.attendances->GenerateAttendanceStateStatistics(QSet<int>{membership->id}), grades,
                   counts, *membership, student);
}

} // namespace

// What a full read of the grid finds, off the GUI thread.
struct StudentsPerformanceViewModel::Table
{
    QList<GradingCriteria> Criteria;
    // The nodes that have a record from at least one membership of the course; BuildColumns uses
    // them to decide which items get a column.
    QSet<int> GradedCriteria;
    QList<RemarkStatus> Statuses;
    QList<StudentPerformanceRowData> Rows;
    // Memberships whose student the store does not have.
    QList<int> Orphans;

    // Takes its input as arguments and touches no view model, which lets it run on a worker.
    static Table Read(const Reads& data, const vellora::Course& course)
    {
        Table table;
        table.Criteria = data.grading->GetGradingCriterias(course);
        table.Statuses = ColumnStatuses(*data.attendances);
        const QList<CourseMembership> memberships = data.courses->GetCourseMemberships(course.id);
        const QList<Student> students = data.students->GetStudents(course.id);
        const QList<GradingRecord> records = data.grading->GetGradingRecords(memberships);
        // The records of orphaned memberships count here too, as this goes over every record read.
        for (const GradingRecord& record : records) {
            table.GradedCriteria.insert(record.gradingcriteriaFK);
        }
        QSet<int> membershipIds;
        for (const CourseMembership& membership : memberships) {
            membershipIds.insert(membership.id);
        }
        const QHash<int, QHash<int, int>> counts = RemarkCounts(*data.attendances, membershipIds);
        // The attendances counted in one pass for all rows: a pass for each row was most of the read.
        const QHash<int, QList<AttendanceStateStatistic>> statistics =
            data.attendances->GenerateAttendanceStateStatistics(membershipIds);
        // Gets its own copy of the nodes, because the table hands its list on to the grid
        // afterwards.
        const GradeSource grades(*data.grading, table.Criteria, records);
        for (const CourseMembership& membership : memberships) {
            const auto student = std::find_if(students.begin(), students.end(),
                                              [&](const Student& s) { return s.id == membership.studentFK; });
            // A row cannot be built without a student record. The id is only noted here, and
            // LoadStudents writes the warning.
            if (student == students.end()) {
                table.Orphans << membership.id;
                continue;
            }
            table.Rows << ReadRow(statistics, grades, counts, membership, *student);
        }
        return table;
    }
};

std::shared_ptr<StudentsPerformanceViewModel::Table>
StudentsPerformanceViewModel::ReadTable(const Reads& data, const vellora::Course& course)
{
    return std::make_shared<Table>(Table::Read(data, course));
}

// ---- StudentsPerformanceViewModel ---------------------------------------------------------------

StudentsPerformanceViewModel::StudentsPerformanceViewModel(StudentsPerformanceServices services,
                                                           QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_table(new StudentPerformanceTableModel(this))
    , m_lock(std::make_shared<AsyncLock>())
{
    // These two signals have the same type and can share a loop; modelReset takes no arguments and
    // is connected on its own.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(m_table, changed, this, &StudentsPerformanceViewModel::rowCountChanged);
    }
    connect(m_table, &QAbstractItemModel::modelReset, this, &StudentsPerformanceViewModel::rowCountChanged);
    RegisterMessages();
}

StudentsPerformanceViewModel::~StudentsPerformanceViewModel()
{
    // The handlers hold a bare pointer to this object, so they must be gone before its members
    // are.
    m_services.grading.messenger.UnregisterAll(this);
}

// Runs a task nobody waits for and logs an exception that would otherwise go unnoticed. The text
// is kept as a bare pointer until the task ends, so pass a string literal. It completes the
// sentence of the warning, as in "could not add a student".
void StudentsPerformanceViewModel::Start(QCoro::Task<void> task, const char* what)
{
    std::move(task).then([] {},
                         [what](const std::exception& error) {
                             qWarning("The performance grid could not %s: %s", what, error.what());
                         });
}

void StudentsPerformanceViewModel::RegisterMessages()
{
    Messenger& messenger = m_services.grading.messenger;
    messenger.Register<StudentChangedMessage>(this, [this](const StudentChangedMessage& message) {
        // Before the first load there is nothing to update, and that load will read the change
        // anyway. Messages about other courses are passed over as well.
        if (!message.Student || !message.Course || message.Course->id != m_course.id || !m_loaded) {
            return;
        }
        switch (message.Kind) {
        case StudentChangedMessage::Added:
            Start(StudentJoined(*message.Student), "add a student");
            break;
        case StudentChangedMessage::Removed:
            StudentLeft(message.Student->id);
            break;
        default:
            Start(UpdateStudentGrades(message.Student->id), "show a changed student");
            break;
        }
    });
    // Many students at once: the rows are read again in one go, not joined one by one.
    messenger.Register<StudentsAddedMessage>(this, [this](const StudentsAddedMessage& message) {
        // The load is forced because m_loaded is already true and would otherwise end it at once.
        if (message.Course.id == m_course.id && m_loaded) {
            Start(LoadStudents(true), "load the students");
        }
    });
    // A student who left the course through a row's menu is told about without a course.
    messenger.Register<ReloadStudentMasterDetailMessage>(
        this, [this](const ReloadStudentMasterDetailMessage&) {
            if (m_loaded) {
                Start(LoadStudents(true), "load the students");
            }
        });
    // The order changed: the rows are sorted again.
    messenger.Register<StudentNameSortingChangedMessage>(
        this, [this](const StudentNameSortingChangedMessage&) {
            if (m_loaded) {
                Start(LoadStudents(true), "sort the students");
            }
        });
    messenger.Register<ShowAllGradesChangedMessage>(this, [this](const ShowAllGradesChangedMessage& message) {
        if (message.ColumnsRemoved) {
            // A column's node is gone: the nodes are read again.
            Start(LoadStudents(true), "load the grades");
            return;
        }
        if (!m_loaded) {
            return;
        }
        // The headers come first: LoadHeaderCells rebuilds m_columns, and ReloadCells makes the
        // cells from it. The other way round the cells would follow the old columns.
        LoadHeaderCells();
        ReloadCells();
        // The students tab shows the rows' grades themselves, not the cells: each grade tells its
        // visibility under the new setting.
        for (StudentPerformanceViewModel* row : m_table->Rows()) {
            row->RaiseGradesVisible();
        }
    });
    // New settings of the calculation, or a node added, weighed or moved: the nodes and records are
    // read again, so that a grade added at a date gets its column.
    messenger.Register<RecalculateGradesMessage>(this, [this](const RecalculateGradesMessage&) {
        if (m_loaded) {
            Start(LoadStudents(true), "recalculate the grades");
        }
    });
    messenger.Register<ReloadTableRowStudentGradesMessage>(
        this, [this](const ReloadTableRowStudentGradesMessage& message) {
            // No test of m_loaded is needed, since UpdateStudentGrades ends at once when the
            // student has no row.
            Start(UpdateStudentGrades(message.Student.id), "show a changed grade");
        });
    messenger.Register<StudentGradeChangedMessage>(this, [this](const StudentGradeChangedMessage& message) {
        if (!m_loaded) {
            return;
        }
        // A node the grid has not read yet has no column, and replacing a single row could not add
        // one.
        const bool knownNode =
            std::any_of(m_criteria.begin(), m_criteria.end(),
                        [&](const GradingCriteria& node) { return node.id == message.Criteria.id; });
        for (const Student& student : message.Students) {
            // The message may name students of other courses, who have no row here.
            if (RowIndexOfStudent(student.id) < 0) {
                continue;
            }
            if (!knownNode || message.Kind != StudentGradeChangedMessage::GradeChanged) {
                // One full load covers the remaining students too, so the handler stops here.
                Start(LoadStudents(true), "load the grades");
                return;
            }
            Start(UpdateStudentGrades(student.id), "show a changed grade");
        }
    });
    messenger.Register<AttendanceChangedMessage>(this, [this](const AttendanceChangedMessage& message) {
        // The message carries a membership and no course; one that belongs to another course
        // matches no row and changes nothing.
        Start(AttendanceChanged(message.Attendance.coursemembershipFK), "count the attendances");
    });
    messenger.Register<StartBatchGradingMessage>(this, [this](const StartBatchGradingMessage& message) {
        if (message.Course.id == m_course.id && m_loaded) {
            Start(PerformBatchGrading(message.Course, message.GradingCriteria), "grade all students");
        }
    });
}

// Reads the whole grid and puts it into the table. Without force it does nothing once a load has
// succeeded; with force it always reads again.
QCoro::Task<void> StudentsPerformanceViewModel::LoadStudents(bool force)
{
    // The grid can be destroyed during either wait below, so this pointer is tested after each of
    // them before a member is touched.
    QPointer<StudentsPerformanceViewModel> self(this);
    // The lock outlives the grid while a load waits for it.
    const std::shared_ptr<AsyncLock> lock = m_lock;
    AsyncLock::Holder holder = co_await lock->Acquire();
    // m_loaded is tested after the wait, not before it. Of two unforced loads started together,
    // the second gets the lock when the first is done, finds the grid loaded and stops.
    if (!self || (!force && m_loaded)) {
        co_return;
    }
    Q_EMIT hasStudentsChanged();
    // The worker gets copies, so it never reads members that the GUI thread may change or free.
    const auto data = m_services.grading.data;
    const vellora::Course course = m_course;
    // The work is made before the wait: a lambda with records inside a co_await expression is freed
    // twice by the compiler.
    QCoro::Task<std::shared_ptr<Table>> reading =
        RunOnWorker([data, course] { return ReadTable(data, course); });
    const std::shared_ptr<Table> table = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    for (const int orphan : std::as_const(table->Orphans)) {
        qWarning("The course membership %d has no student; the grid leaves it out.", orphan);
    }
    // These steps depend on each other: BuildColumns reads the three lists, and MakeRow fills its
    // cells from m_columns. A row made earlier would have cells for the previous columns.
    m_criteria = table->Criteria;
    m_gradedCriteria = table->GradedCriteria;
    m_statuses = table->Statuses;
    m_columns = BuildColumns();
    QList<StudentPerformanceViewModel*> rows;
    rows.reserve(table->Rows.size());
    for (StudentPerformanceRowData& row : table->Rows) {
        rows << MakeRow(std::move(row));
    }
    const IVelloraSettingsService& settings = m_services.grading.settings;
    const StudentComparer order(static_cast<GenderSortingStrategy>(settings.GenderSortingStrategy()),
                                settings.SortByFirstName(), settings.SortByIdFirst());
    // Students who compare as equal stay in the order of the memberships. StudentJoined uses the
    // same comparison to find a place, so the two must agree.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](StudentPerformanceViewModel* a, StudentPerformanceViewModel* b) {
                         return order.Compare(a->StudentRecord(), b->StudentRecord()) < 0;
                     });
    // Rows and headers go in together, so the cells match their headers as soon as the views look.
    m_table->Reset(std::move(rows), BuildHeaders(m_columns));
    // Set only after the table is filled. If the first read throws, the flag stays false and a
    // later unforced load tries again.
    m_loaded = true;
    Q_EMIT headerItemsChanged();
    Q_EMIT hasStudentsChanged();
}

// Lists the remark statuses first, then the nodes in their given order. Position i in this list is
// cell i of every row and header i after the attendance headers.
QList<StudentPerformanceColumn> StudentsPerformanceViewModel::BuildColumns() const
{
    QList<StudentPerformanceColumn> columns;
    for (const RemarkStatus& status : m_statuses) {
        columns << StudentPerformanceColumn{StudentPerformanceKind::RemarkStatus, status, std::nullopt};
    }
    const bool showAllGrades = m_services.grading.settings.ShowAllGrades();
    for (const GradingCriteria& node : m_criteria) {
        // Categories always get a column; an item needs both the setting and a record in the
        // course. With category 1, graded item 2 and ungraded item 3, the columns are 1 and 2 with
        // the setting on, and only 1 with it off.
        if (!node.isCategory && (!showAllGrades || !m_gradedCriteria.contains(node.id))) {
            continue;
        }
        columns << StudentPerformanceColumn{StudentPerformanceKind::Grade, std::nullopt, node};
    }
    return columns;
}

// Makes the attendance headers and then one header per column, without leaving any out, since a
// skipped one would shift the later headers away from their cells. The result is meant for the
// table, which frees headers once they are replaced.
QList<StudentPerformanceHeaderViewModel*>
StudentsPerformanceViewModel::BuildHeaders(const QList<StudentPerformanceColumn>& columns)
{
    QList<StudentPerformanceHeaderViewModel*> headers;
    for (const AttendanceHeader& attendance : AttendanceHeaders) {
        auto* header = new StudentPerformanceHeaderViewModel(m_services.grading,
                                                             StudentPerformanceKind::Attendance, this);
        header->SetDisplayName(attendance.Text());
        header->SetIconText(QString(QChar(attendance.Glyph)));
        header->SetIconModifier(QString::fromUtf16(attendance.Modifier));
        headers << header;
    }
    for (const StudentPerformanceColumn& column : columns) {
        auto* header = new StudentPerformanceHeaderViewModel(m_services.grading, column.Kind, this);
        if (column.Status) {
            header->SetDisplayName(column.Status->title.value_or(QString()));
            // An icon is looked up again by its key; without one the header simply keeps its
            // title.
            if (const std::optional<RemarkStatusIcon> icon =
                    RemarkStatusViewModel::IconOf(column.Status->icon)) {
                header->SetIconText(icon->Icon);
            }
        } else if (column.Criteria) {
            // A node's gradingcriteriaFK names its parent. A category 4 whose parent is 1 gives
            // column 1 a subcategory, while plain items below it do not count.
            const bool hasSubCategories =
                std::any_of(m_criteria.begin(), m_criteria.end(), [&](const GradingCriteria& node) {
                    return node.isCategory && node.gradingcriteriaFK == column.Criteria->id;
                });
            header->SetGrade(m_course, *column.Criteria, hasSubCategories);
            // The rows get the same besideCourseList flag for their cells, so a change of these
            // widths concerns both.
            header->SetWidth(m_services.besideCourseList ? 68 : 100);
        }
        headers << header;
    }
    return headers;
}

// Works from the nodes and statuses of the last load and reads no store. The rows keep their old
// cells until ReloadCells is called.
void StudentsPerformanceViewModel::LoadHeaderCells()
{
    m_columns = BuildColumns();
    m_table->SetHeaders(BuildHeaders(m_columns));
    Q_EMIT headerItemsChanged();
}

void StudentsPerformanceViewModel::ReloadCells()
{
    for (StudentPerformanceViewModel* row : m_table->Rows()) {
        row->LoadCells(m_columns);
    }
}

// Builds a complete row with its cells, so m_columns must be current. The caller puts the row into
// the table.
StudentPerformanceViewModel* StudentsPerformanceViewModel::MakeRow(StudentPerformanceRowData data)
{
    StudentAvatarViewModel* avatar = nullptr;
    // The avatar services are optional; without a student store in them the row has no avatar.
    if (m_services.avatars.data.students != nullptr) {
        avatar = new StudentAvatarViewModel(m_services.avatars);
        // The avatar reads the student before the row data is moved into the row below.
        avatar->Init(&data.Student);
    }
    auto* row = new StudentPerformanceViewModel(m_services.grading, m_course, std::move(data), avatar,
                                                m_services.besideCourseList, this);
    row->LoadCells(m_columns);
    return row;
}

// Gives -1 when the student has no row. The index holds only until the next wait, as rows can come
// and go meanwhile; callers search again afterwards.
qsizetype StudentsPerformanceViewModel::RowIndexOfStudent(int studentId) const
{
    const QList<StudentPerformanceViewModel*>& rows = m_table->Rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->StudentId() == studentId) {
            return i;
        }
    }
    return -1;
}

// Reads one student again and swaps in a new row for him. The columns stay as they are, so this
// does not suit a change that adds or removes a node.
QCoro::Task<void> StudentsPerformanceViewModel::UpdateStudentGrades(int studentId)
{
    // Spares the wait and the read for students who are not in this grid.
    if (RowIndexOfStudent(studentId) < 0) {
        co_return;
    }
    QPointer<StudentsPerformanceViewModel> self(this);
    const std::shared_ptr<AsyncLock> lock = m_lock;
    AsyncLock::Holder holder = co_await lock->Acquire();
    if (!self) {
        co_return;
    }
    const auto data = m_services.grading.data;
    const vellora::Course course = m_course;
    // Copied after the lock is held, so the nodes are those of the latest finished load and match
    // m_columns.
    const QList<GradingCriteria> criteria = m_criteria;
    QCoro::Task<std::optional<StudentPerformanceRowData>> reading =
        RunOnWorker([data, course, criteria, studentId]() -> std::optional<StudentPerformanceRowData> {
            // The record is read anew, not taken from the old row, so a changed name shows as
            // well.
            const std::optional<Student> student = data.students->GetStudent(studentId);
            if (!student) {
                return std::nullopt;
            }
            return ReadRowOfStudent(data, course.id, criteria, *student);
        });
    const std::optional<StudentPerformanceRowData> read = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // The row may have gone while the worker read.
    const qsizetype at = RowIndexOfStudent(studentId);
    // When the student or his membership could not be found, the old row stays in place.
    if (at < 0 || !read) {
        co_return;
    }
    // The new row takes the old one's index; the rows are not sorted again here.
    m_table->Replace(at, MakeRow(*read));
}

// Refreshes only the attendance figures of one row. The row object, its grades and its cells stay,
// remark counts included.
QCoro::Task<void> StudentsPerformanceViewModel::AttendanceChanged(int courseMembershipId)
{
    if (!m_loaded) {
        // LoadStudents takes the lock itself, so it has to be finished before the lock is acquired
        // below.
        co_await LoadStudents(false);
    }
    QPointer<StudentsPerformanceViewModel> self(this);
    const std::shared_ptr<AsyncLock> lock = m_lock;
    AsyncLock::Holder holder = co_await lock->Acquire();
    if (!self) {
        co_return;
    }
    // A guarded pointer, because StudentLeft takes no lock and can remove the row while the worker
    // counts.
    QPointer<StudentPerformanceViewModel> row;
    for (StudentPerformanceViewModel* candidate : m_table->Rows()) {
        if (candidate->Membership().id == courseMembershipId) {
            row = candidate;
        }
    }
    if (!row) {
        co_return;
    }
    // Set before the count starts, so the row shows it is being updated; cleared once the new
    // figures are in.
    row->SetIsAttendancesLoading(true);
    const auto data = m_services.grading.data;
    const CourseMembership membership = row->Membership();
    QCoro::Task<QList<AttendanceStateStatistic>> counting = RunOnWorker(
        [data, membership] { return data.attendances->GenerateAttendanceStateStatistics(membership); });
    const QList<AttendanceStateStatistic> statistics = co_await std::move(counting);
    // A row freed in the meantime needs no figures, and the result is dropped.
    if (row) {
        row->ApplyStatistics(statistics);
        row->SetIsAttendancesLoading(false);
    }
}

// Adds a row at its sorted place. The student is taken by value because the message he came in may
// be gone after the first wait.
QCoro::Task<void> StudentsPerformanceViewModel::StudentJoined(vellora::Student student)
{
    if (RowIndexOfStudent(student.id) >= 0) {
        co_return;
    }
    QPointer<StudentsPerformanceViewModel> self(this);
    const std::shared_ptr<AsyncLock> lock = m_lock;
    AsyncLock::Holder holder = co_await lock->Acquire();
    // Asked again, since a full load that held the lock may already have brought the student in.
    // The same question follows after the read, so he never gets two rows.
    if (!self || RowIndexOfStudent(student.id) >= 0) {
        co_return;
    }
    const auto data = m_services.grading.data;
    const vellora::Course course = m_course;
    const QList<GradingCriteria> criteria = m_criteria;
    QCoro::Task<std::optional<StudentPerformanceRowData>> reading =
        RunOnWorker([data, course, criteria, student]() -> std::optional<StudentPerformanceRowData> {
            return ReadRowOfStudent(data, course.id, criteria, student);
        });
    const std::optional<StudentPerformanceRowData> read = co_await std::move(reading);
    if (!self || !read || RowIndexOfStudent(student.id) >= 0) {
        co_return;
    }
    const IVelloraSettingsService& settings = m_services.grading.settings;
    const StudentComparer order(static_cast<GenderSortingStrategy>(settings.GenderSortingStrategy()),
                                settings.SortByFirstName(), settings.SortByIdFirst());
    const QList<StudentPerformanceViewModel*>& rows = m_table->Rows();
    // The new row goes before the first one that sorts after it, so behind its equals, and to the
    // end if there is none. Among rows A, C, C a new B lands at 1 and a new C at 3.
    qsizetype at = rows.size();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (order.Compare(rows.at(i)->StudentRecord(), read->Student) > 0) {
            at = i;
            break;
        }
    }
    m_table->Insert(at, MakeRow(*read));
    Q_EMIT hasStudentsChanged();
}

// Needs no read and therefore takes no lock: the row goes at once, even while another method waits
// for its worker. That is why those methods look the row up again.
void StudentsPerformanceViewModel::StudentLeft(int studentId)
{
    const qsizetype at = RowIndexOfStudent(studentId);
    if (at < 0) {
        return;
    }
    m_table->Remove(at);
    Q_EMIT hasStudentsChanged();
}

// Prepares one grade for each student of the grid and then starts grading with the first. Both
// arguments may belong to the message, so they are copied before the first wait.
QCoro::Task<void> StudentsPerformanceViewModel::PerformBatchGrading(const vellora::Course& course,
                                                                    const GradingCriteria& criteria)
{
    QPointer<StudentsPerformanceViewModel> self(this);
    const GradingServices services = m_services.grading;
    // The previous batch is freed later by the event loop, because a view may still be using its
    // grades.
    for (StudentInCourseAppointmentGradeViewModel* old : std::as_const(m_batch)) {
        old->deleteLater();
    }
    // The two lists run in parallel: the student at an index belongs to the grade at that index.
    // They must be cleared and filled together.
    m_batch.clear();
    m_batchStudents.clear();
    // Taken from the rows as they stand now; this also fixes the grading order used below, even if
    // the grid is sorted again during the wait.
    QList<int> studentIds;
    for (const StudentPerformanceViewModel* row : m_table->Rows()) {
        studentIds << row->StudentId();
    }
    const vellora::Course batchCourse = course;
    const GradingCriteria item = criteria;
    const std::optional<QList<int>> ids = studentIds;
    const std::optional<QList<PrepareBatchGradeStudent>> prepared =
        co_await services.commands.PrepareBatchGrading(batchCourse.id, item.id, ids);
    if (!self || !prepared) {
        co_return;
    }
    // The students are graded in the grid's order, top to bottom, whatever order the store gives.
    QList<PrepareBatchGradeStudent> entries = *prepared;
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const PrepareBatchGradeStudent& a, const PrepareBatchGradeStudent& b) {
                         const auto at = [&](const PrepareBatchGradeStudent& e) {
                             // With the ids 7, 4 and 9, the entry of student 4 gets place 1. An
                             // entry without a student, or with one not in the list, gets place 3
                             // and goes to the end.
                             const qsizetype i = e.Student ? studentIds.indexOf(e.Student->id) : -1;
                             return i < 0 ? studentIds.size() : i;
                         };
                         return at(a) < at(b);
                     });
    for (const PrepareBatchGradeStudent& entry : std::as_const(entries)) {
        // Init needs the student and the membership, so an entry lacking either is left out of
        // both lists.
        if (!entry.Student || !entry.CourseMembership) {
            continue;
        }
        auto* grade = new StudentInCourseAppointmentGradeViewModel(services, this);
        // The entry's own node is used where it has one, otherwise the item the batch was started
        // for.
        grade->Init(batchCourse, entry.Appointment, *entry.Student, entry.Attendance,
                    entry.GradingCriteria.value_or(item), entry.GradingRecord, *entry.CourseMembership);
        m_batch << grade;
        m_batchStudents << *entry.Student;
    }
    if (m_batch.isEmpty()) {
        co_return; // nobody to grade: the batch ends quietly
    }
    co_await PerformBatchGrading(m_batch.first());
}

// Runs the batch from the given grade on. The list is handed over as a function, so each call
// returns m_batch as it is at that moment.
QCoro::Task<void>
StudentsPerformanceViewModel::PerformBatchGrading(StudentInCourseAppointmentGradeViewModel* grade)
{
    // Each closed chooser reloads its student's row of the grid.
    // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
    QCoro::Task<void> grading = BatchGrading::Run(
        this, grade, [this] { return m_batch; },
        [this](StudentInCourseAppointmentGradeViewModel* ended) {
            // A grade that is no longer in the batch gives -1 and sends nothing, as it has no
            // student at a matching index.
            const qsizetype at = m_batch.indexOf(ended);
            if (at >= 0) {
                // This grid listens to the message itself and answers with UpdateStudentGrades, so
                // the row is replaced while the batch goes on.
                m_services.grading.messenger.Send(ReloadTableRowStudentGradesMessage{m_batchStudents.at(at)});
            }
        });
    co_await std::move(grading);
}

StudentInCourseAppointmentGradeViewModel*
StudentsPerformanceViewModel::GetNextGradeInBatch(StudentInCourseAppointmentGradeViewModel* grade) const
{
    return BatchGrading::Next(m_batch, grade);
}

StudentInCourseAppointmentGradeViewModel*
StudentsPerformanceViewModel::GetPreviousGradeInBatch(StudentInCourseAppointmentGradeViewModel* grade) const
{
    return BatchGrading::Previous(m_batch, grade);
}

// Counts over all headers, the attendance ones included. A column outside the table has width 0,
// also before the first load, when there are no headers.
int StudentsPerformanceViewModel::columnWidth(int column) const
{
    const QList<StudentPerformanceHeaderViewModel*>& headers = m_table->Headers();
    return column >= 0 && column < headers.size() ? headers.at(column)->Width() : 0;
}

// Reads the table's current headers, so the list is out of date after each headerItemsChanged and
// has to be fetched again.
QVariantList StudentsPerformanceViewModel::HeaderItemObjects() const
{
    return ObjectList(m_table->Headers());
}

} // namespace vellora
