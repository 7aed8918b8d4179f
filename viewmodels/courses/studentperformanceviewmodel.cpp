/*
 * Holds one student's attendance counts, grades and grid cells, in one of two modes fixed by the
 * constructor. A card wraps a student view model and leaves m_services empty; a grid row gets
 * m_services and data already read, and the tests of m_services below tell the two apart.
 * Attendance figures, whether counted from attendances or summed from statistics, end in
 * ApplyCounts, which stores them and tells the views. The grade objects live as long as the row,
 * while LoadCells throws the cells away and builds them anew for each list of columns.
 */
#include "viewmodels/courses/studentperformanceviewmodel.h"

#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/courses/coursetermtexts.h"
#include "viewmodels/students/remarkstatusviewmodel.h"
#include "viewmodels/students/studentavatarviewmodel.h"
#include "viewmodels/students/studentmessages.h"
#include "viewmodels/students/studentviewmodel.h"
#include "viewmodels/students/studentviewmodelhelper.h"

#include "contracts/icommandservice.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "models/studenthelper.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vellora {

// The student must not be null: its record is copied here, and the name getters of a card go
// through it later.
StudentPerformanceViewModel::StudentPerformanceViewModel(StoreReads<AttendanceReads> data,
                                                         const Course& course, StudentViewModel* student,
                                                         QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_course(course)
    , m_record(student->GetStudent())
    , m_student(student)
{
    m_student->setParent(this);
}

// Members are set in the order of their declaration, so m_record copies the student before m_row
// moves the row data away. m_student stays null here, which is why the name getters ask m_services
// first.
StudentPerformanceViewModel::StudentPerformanceViewModel(GradingServices services, const Course& course,
                                                         StudentPerformanceRowData row,
                                                         StudentAvatarViewModel* avatar,
                                                         bool besideCourseList, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_besideCourseList(besideCourseList)
    , m_data(services.data)
    , m_course(course)
    , m_record(row.Student)
    , m_avatar(avatar)
    , m_row(std::move(row))
{
    if (m_avatar != nullptr) {
        m_avatar->setParent(this);
    }
    // A row without grades gets an empty cache, so the loops below can dereference it.
    if (!m_row.Grades) {
        m_row.Grades = std::make_shared<const StudentPerformanceGradeCache>();
    }
    // The triples point into the entries of the cache. They stay valid because m_row shares
    // ownership of that constant list for the row's whole life; replacing m_row.Grades would leave
    // them dangling.
    m_triples.reserve(static_cast<std::size_t>(m_row.Grades->size()));
    for (const StudentPerformanceGradeEntry& entry : *m_row.Grades) {
        m_triples.push_back(
            {&entry.Criteria, entry.Record ? &*entry.Record : nullptr, entry.Key ? &*entry.Key : nullptr});
    }
    // The grades reach all triples of their row through this function. It holds a guarded pointer,
    // so a call after the row is gone gives null instead of reading freed memory.
    const StudentPerformanceGradeViewModel::RowTriples rowTriples =
        [row = QPointer<StudentPerformanceViewModel>(this)]() -> const std::vector<GradingNodeTriple>* {
        return row ? &row->Triples() : nullptr;
    };
    for (const StudentPerformanceGradeEntry& entry : *m_row.Grades) {
        m_grades << new StudentPerformanceGradeViewModel(services.settings, entry, rowTriples, m_course,
                                                         this);
    }
    ApplyStatistics(m_row.Statistics);
}

void StudentPerformanceViewModel::Reload()
{
    // A grid row has no student view model and is left as it is; its counts come through
    // ApplyStatistics.
    if (m_student == nullptr) {
        return;
    }
    CountAttendances(m_data.attendances->GetAttendancesWithRelevantInfo(m_course, m_record));
}

// Uses nothing but its arguments, so it can run away from the view model. The store's functions
// give the six counts, and only the minutes are summed here: two late attendances of 5 and 7
// minutes make MinutesLate 12.
StudentAttendanceCounts StudentAttendanceCounts::Of(const StoreReads<AttendanceReads>& data,
                                                    const QList<Attendance>& attendances)
{
    StudentAttendanceCounts counts;
    counts.MissingNoExcuse = data.attendances->GetMissingNoExcuseCount(attendances);
    counts.MissingWithExcuse = data.attendances->GetMissingWithExcuseCount(attendances);
    counts.Late = data.attendances->GetLateCount(attendances);
    counts.LateExcused = data.attendances->GetLateExcusedCount(attendances);
    counts.NoHomework = data.attendances->GetNoHomeworkCount(attendances);
    counts.NoMaterial = data.attendances->GetNoMaterialCount(attendances);
    for (const Attendance& attendance : attendances) {
        const AttendanceStatusEnum status =
            AttendanceStatusExtensions::GetAttendanceStatus(attendance.attendancestatusFK);
        if (status == AttendanceStatusEnum::Late) {
            counts.MinutesLate += attendance.minutesLate;
        } else if (status == AttendanceStatusEnum::ExcusedLate) {
            counts.MinutesLateExcused += attendance.minutesLate;
        }
    }
    return counts;
}

void StudentPerformanceViewModel::CountAttendances(const QList<Attendance>& attendances)
{
    ApplyCounts(StudentAttendanceCounts::Of(m_data, attendances));
}

// The counts are replaced as a whole before the signal, so a view never reads a mix of old and new
// ones.
void StudentPerformanceViewModel::ApplyCounts(const StudentAttendanceCounts& counts)
{
    m_counts = counts;
    Q_EMIT countsChanged();
}

// Works from sums per status instead of single attendances. The constructor passes
// m_row.Statistics itself, which makes the first assignment a harmless self-assignment. A status
// without a row counts as 0.
void StudentPerformanceViewModel::ApplyStatistics(const QList<AttendanceStateStatistic>& statistics)
{
    m_row.Statistics = statistics;
    StudentAttendanceCounts counts;
    // The first row of a status counts; the store gives one per status.
    const auto amountOf = [&](AttendanceStatusEnum status) {
        for (const AttendanceStateStatistic& row : statistics) {
            if (AttendanceStatusExtensions::GetAttendanceStatus(row.attendancestatusFK) == status) {
                return row.amount;
            }
        }
        return 0;
    };
    counts.MissingWithExcuse = amountOf(AttendanceStatusEnum::Excused);
    counts.MissingNoExcuse = amountOf(AttendanceStatusEnum::Missing);
    counts.Late = amountOf(AttendanceStatusEnum::Late);
    counts.LateExcused = amountOf(AttendanceStatusEnum::ExcusedLate);
    for (const AttendanceStateStatistic& row : statistics) {
        const AttendanceStatusEnum status =
            AttendanceStatusExtensions::GetAttendanceStatus(row.attendancestatusFK);
        // With 2 missing homeworks in the excused row and 1 in the late row, NoHomework becomes 1.
        if (status != AttendanceStatusEnum::Excused) {
            counts.NoHomework += row.homeworkMissingSum;
            counts.NoMaterial += row.materialsMissingSum;
        }
        if (status == AttendanceStatusEnum::Late) {
            counts.MinutesLate += row.minutesLateSum;
        } else if (status == AttendanceStatusEnum::ExcusedLate) {
            counts.MinutesLateExcused += row.minutesLateSum;
        }
    }
    ApplyCounts(counts);
}

void StudentPerformanceViewModel::SetIsAttendancesLoading(bool loading)
{
    // The loading flag's property is notified by countsChanged, so it shares that signal with the
    // counts.
    AssignAndNotify(m_isAttendancesLoading, loading, this, &StudentPerformanceViewModel::countsChanged);
}

QString StudentPerformanceViewModel::DisplayLateText() const
{
    return Resources::Format(Resources::MinutesLateText(), m_counts.MinutesLate);
}

QString StudentPerformanceViewModel::DisplayLateExcusedText() const
{
    return Resources::Format(Resources::MinutesLateText(), m_counts.MinutesLateExcused);
}

bool StudentPerformanceViewModel::HasAttendanceNotes() const
{
    // The minutes are left out of the sum: one late attendance of 0 minutes is already a note.
    const StudentAttendanceCounts& c = m_counts;
    return c.MissingNoExcuse + c.MissingWithExcuse + c.Late + c.LateExcused + c.NoHomework + c.NoMaterial > 0;
}

QString StudentPerformanceViewModel::AttendanceText(int column) const
{
    // The cases must keep the order of the grid's attendance headers. Column 2 with three late
    // attendances gives "3", with none the empty text.
    switch (column) {
    case 0:
        return MissingNoExcuseCountString();
    case 1:
        return MissingWithExcuseCountString();
    case 2:
        return LateCountString();
    case 3:
        return LateExcusedCountString();
    case 4:
        return NoHomeworkCountString();
    case 5:
        return NoMaterialCountString();
    default:
        return QString();
    }
}

QString StudentPerformanceViewModel::DisplayName() const
{
    // Services present means a grid row, whose name is made from the record and the current
    // settings; a card asks its student view model.
    if (m_services) {
        return StudentViewModelHelper::GetDisplayName(m_record, m_services->settings);
    }
    return m_student->DisplayName();
}

QString StudentPerformanceViewModel::DisplayFirstName() const
{
    if (m_services) {
        return StudentViewModelHelper::GetDisplayFirstName(m_record, m_services->settings);
    }
    return m_student->DisplayFirstName();
}

QString StudentPerformanceViewModel::DisplayLastName() const
{
    if (m_services) {
        return StudentViewModelHelper::GetDisplayLastName(m_record, m_services->settings);
    }
    return m_student->DisplayLastName();
}

QString StudentPerformanceViewModel::Initials() const
{
    return StudentExtensions::Initials(m_record);
}

// ---- Grades and cells ---------------------------------------------------------------------------

const StudentPerformanceGradeCache& StudentPerformanceViewModel::GradeCache() const
{
    // A card has no grades, and the method returns a reference, so the empty cache has to outlive
    // the call.
    static const StudentPerformanceGradeCache none;
    return m_row.Grades ? *m_row.Grades : none;
}

bool StudentPerformanceViewModel::HasVisibleGrades() const
{
    return std::any_of(m_grades.begin(), m_grades.end(),
                       [](StudentPerformanceGradeViewModel* grade) { return grade->IsVisible(); });
}

void StudentPerformanceViewModel::LoadCells(const QList<StudentPerformanceColumn>& columns)
{
    // Grade cells need the services, so a card never gets cells.
    if (!m_services) {
        return;
    }
    // The old objects are set aside, not deleted, because the views may still show them until
    // cellsChanged has gone out.
    const QList<StudentPerformanceCellViewModel*> old = std::exchange(m_cells, {});
    const QList<RemarkStatusSumViewModel*> oldSums = std::exchange(m_remarkSums, {});
    m_cells.reserve(columns.size());
    for (const StudentPerformanceColumn& column : columns) {
        if (column.Kind == StudentPerformanceKind::RemarkStatus && column.Status) {
            // A status never given to the student is not in the hash and reads as 0. Its cell is
            // still made, only hidden, to keep the column's place.
            const int count = m_row.RemarkCounts.value(column.Status->id);
            auto* cell = new StudentPerformanceCellViewModel(StudentPerformanceKind::RemarkStatus,
                                                             m_besideCourseList, this);
            cell->SetDisplayName(QString::number(count));
            cell->SetIsVisible(count > 0);
            m_cells << cell;
            // The sums skip the zeros, so they do not line up with the columns: counts of 2, 0 and
            // 1 make three cells but two sums.
            if (count > 0) {
                // The count was read with the table; the card shows it without reading the store.
                auto* sum = new RemarkStatusSumViewModel(*m_data.attendances, this);
                sum->RemarkStatus = *column.Status;
                sum->Student = m_record;
                sum->CourseMembership = m_row.Membership;
                sum->SetSum(count);
                m_remarkSums << sum;
            }
            continue;
        }
        if (!column.Criteria) {
            // A column of no known kind still takes its place, so the later cells stay under their
            // headers.
            m_cells << new StudentPerformanceCellViewModel(column.Kind, m_besideCourseList, this);
            continue;
        }
        auto* cell = new StudentPerformanceGradeCellViewModel(*m_services, m_besideCourseList, this);
        // The row's grades cover only the nodes in its cache. A column may exist because of
        // another student's record, and then no grade is found here.
        const auto grade =
            std::find_if(m_grades.begin(), m_grades.end(), [&](StudentPerformanceGradeViewModel* g) {
                return g->Criteria().id == column.Criteria->id;
            });
        // The grade object outlives its cells, so its computed texts have to be dropped before the
        // new cell reads them.
        if (grade != m_grades.end()) {
            (*grade)->ClearCache();
            cell->Init(m_course, m_record, *grade);
        } else {
            // Without a grade object the cell is set up from the column's node alone.
            cell->Init(m_course, m_record, *column.Criteria);
        }
        m_cells << cell;
    }
    // The new lists are complete at this point, and handlers that read the cells at once get the
    // new ones.
    Q_EMIT cellsChanged();
    // The views let go of the old cells on the change.
    for (StudentPerformanceCellViewModel* cell : old) {
        cell->deleteLater();
    }
    for (RemarkStatusSumViewModel* sum : oldSums) {
        sum->deleteLater();
    }
}

StudentPerformanceCellViewModel* StudentPerformanceViewModel::CellAt(qsizetype index) const
{
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

void StudentPerformanceViewModel::RaiseGradesVisible()
{
    for (StudentPerformanceGradeViewModel* grade : std::as_const(m_grades)) {
        grade->RaiseIsVisible();
    }
    // Sent although no cell was replaced, because hasVisibleGrades is notified by this signal.
    Q_EMIT cellsChanged();
}

QVariantList StudentPerformanceViewModel::CellObjects() const
{
    return ObjectList(m_cells);
}

QVariantList StudentPerformanceViewModel::GradeObjects() const
{
    return ObjectList(m_grades);
}

QVariantList StudentPerformanceViewModel::RemarkStatusObjects() const
{
    return ObjectList(m_remarkSums);
}

// ---- Menu and commands --------------------------------------------------------------------------

const QList<MenuItemViewModel*>& StudentPerformanceViewModel::MenuItems()
{
    // Built on the first request and kept. A card's list stays empty, since it has no services for
    // the command.
    if (m_menuItems.isEmpty() && m_services) {
        m_menuItems << new MenuItemViewModel(Resources::RemoveStudentFromCourseHeader(),
                                             RemoveStudentFromCourseCommand(), {}, this);
    }
    return m_menuItems;
}

QVariantList StudentPerformanceViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

// Leads anywhere only for a grid row; a card has no navigation service.
Command* StudentPerformanceViewModel::ShowCommand()
{
    return LazyCommand(
        m_show, this,
        [this] {
            if (m_services) {
                m_services->navigation.NavigateToStudent(m_course.id, m_record.id,
                                                         u"Views.StudentInCourseGradesView"_s);
            }
        },
        [this] { return m_services.has_value(); });
}

Command* StudentPerformanceViewModel::RemoveStudentFromCourseCommand()
{
    return LazyCommand(
        m_remove, this, [this]() { return RemoveStudentFromCourse(); },
        [this] { return m_services.has_value(); });
}

// Needs a grid row, because m_services is dereferenced without a test.
QCoro::Task<void> StudentPerformanceViewModel::RemoveStudentFromCourse()
{
    // Everything needed after the waits is copied first. The row can be replaced or freed while
    // the dialog is open, and from then on only these locals are used.
    const GradingServices services = *m_services;
    const vellora::Course course = m_course;
    const vellora::Student student = m_record;
    // A course titled "Physics" with the term text "Term 2" reads "Physics - Term 2"; without a
    // title the text begins with the dash.
    const QString courseText = course.title.value_or(QString()) + u" - "_s +
                               CourseTermTexts::TermTitleText(*services.data.courses, course);
    QString message = Resources::Format(Resources::RemoveStundentFromCourse(),
                                        StudentExtensions::FullName(student), courseText);
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        Resources::RemoveStudentFromCourseHeader(), std::move(message), Resources::Remove(),
        Resources::Cancel());
    // Only the answer 1 removes the student; any other one ends here with nothing changed.
    if (answer != 1) {
        co_return;
    }
    co_await services.commands.LeaveCourse(course.id, student.id);
    // Sent after the command has finished, so that whoever reads the course again finds the
    // student gone.
    services.messenger.Send(ReloadStudentMasterDetailMessage{});
}

} // namespace vellora
