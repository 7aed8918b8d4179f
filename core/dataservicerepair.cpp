// The database repair: a fixed sequence of rules over the whole database and a report of what
// they changed.
//
// The rules run on a worker thread while the caller awaits the report; they take the write gate, so
// no event application begins, commits or rolls back on the synchronous connection meanwhile.
//
// The rules keep working copies of the lists they change. Inside the transaction of an event
// application the in-memory lists show the state before the batch until it commits; a rule that
// re-read them after each deletion would see its own deletions undone and pass again forever.

#include "dataservice.h"
#include "eventdispatch.h"
#include "mixedtimeformat.h"
#include "storedvalues.h"

#include "common/runonworker.h"
#include "common/stringextensions.h"
#include "contracts/modelfactory.h"
#include "contracts/v1.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"

#include <QLocale>
#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace {

template <class T>
void ReplaceById(QList<T>& rows, const T& row)
{
    for (T& existing : rows) {
        if (existing.id == row.id) {
            existing = row;
            return;
        }
    }
}

// The lines that keep what a merged duplicate grade held besides the kept row's own grade and
// points: a row has room for one of each, and a grade the teacher entered must not vanish.
QStringList OtherValues(const GradingRecord& dropped, const GradingRecord& kept,
                        const QList<GradingCriteria>& criteria, const QString& gradeTemplate,
                        const QString& pointsTemplate)
{
    QStringList lines;
    if (dropped.grade && dropped.grade != kept.grade) {
        QString shown = QString::number(*dropped.grade);
        const auto criterion = std::find_if(criteria.begin(), criteria.end(), [&](const GradingCriteria& c) {
            return c.id == dropped.gradingcriteriaFK;
        });
        const GradingSystemEnum system =
            criterion == criteria.end()
                ? GradingSystemEnum{}
                : GradingSystemExtensions::GetGradingSystem(criterion->gradingsystemFK);
        const QStringList& display = GradingSystemExtensions::GetDisplayValues(system);
        if (*dropped.grade >= 0 && *dropped.grade < display.size()) {
            shown = display[*dropped.grade];
        }
        lines.append(Resources::Format(gradeTemplate, shown));
    }
    if (dropped.Points && dropped.Points != kept.Points) {
        lines.append(Resources::Format(pointsTemplate, QLocale().toString(double(*dropped.Points))));
    }
    return lines;
}

template <class T>
void RemoveById(QList<T>& rows, std::int32_t id)
{
    rows.removeIf([id](const T& row) { return row.id == id; });
}

} // namespace

DataService::RepairCounts DataService::RunRepairRules(const RepairTexts& texts)
{
    RepairCounts counts;
    QList<Attendance> attendances = m_tables.attendances.Get()->toList();
    QList<GradingRecord> grades = *m_tables.gradingRecords.Get();
    QList<GradingCriteria> criteria = *m_tables.gradingCriterias.Get();
    const QList<CourseMembership> memberships = *m_tables.courseMemberships.Get();
    const QList<Student> students = *m_tables.students.Get();
    const QList<Course> courses = *m_tables.courses.Get();

    // Grades that name an attendance of another membership: the attendance follows the grade.
    for (const GradingRecord& grade : grades) {
        if (!grade.attendanceFK) {
            continue;
        }
        for (Attendance& attendance : attendances) {
            if (attendance.id == *grade.attendanceFK) {
                if (attendance.coursemembershipFK != grade.coursemembershipFK) {
                    attendance.coursemembershipFK = grade.coursemembershipFK;
                    Attendance stored = attendance;
                    UpdateObject(stored);
                    ++counts.reassociated;
                }
                break;
            }
        }
    }

    // Duplicate attendances of one student in one lesson. Every pass that goes on deletes a row,
    // so the passes end.
    for (bool deleted = true; deleted;) {
        deleted = false;
        const QList<Attendance> passStart = attendances;
        for (const Attendance& a : passStart) {
            QList<Attendance> group;
            for (const Attendance& candidate : attendances) {
                if (candidate.appointmentFK == a.appointmentFK &&
                    candidate.coursemembershipFK == a.coursemembershipFK) {
                    group.append(candidate);
                }
            }
            if (group.size() < 2) {
                continue;
            }
            const auto membership =
                std::count_if(memberships.begin(), memberships.end(),
                              [&](const CourseMembership& m) { return m.id == a.coursemembershipFK; });
            if (membership != 1) {
                throw RecordNotFoundError(u"CourseMembership %1 not found"_s.arg(a.coursemembershipFK));
            }
            for (qsizetype i = 0; i < group.size(); ++i) {
                const Attendance& duplicate = group.at(i);
                const bool graded = std::any_of(grades.begin(), grades.end(), [&](const GradingRecord& g) {
                    return g.coursemembershipFK == a.coursemembershipFK && g.attendanceFK == duplicate.id;
                });
                if (graded) {
                    continue;
                }
                const Attendance survivor = group.at(i == 0 ? 1 : 0);
                ++counts.prunedAttendances;
                bool changed = false;
                Attendance merged = AttendanceExtensions::Merge(survivor, duplicate, changed);
                merged.id = survivor.id;
                if (changed) {
                    ++counts.mergedAttendances;
                    UpdateObject(merged);
                    ReplaceById(attendances, merged);
                }
                MoveAttendanceRemarks(duplicate.id, survivor.id);
                DeleteObject(duplicate);
                RemoveById(attendances, duplicate.id);
                deleted = true;
                break;
            }
        }
    }

    // Students without names. The row is read from the database: the in-memory one has no picture.
    for (const Student& listed : students) {
        const bool noFirst = !listed.firstName || listed.firstName->isEmpty();
        const bool noLast = !listed.lastName || listed.lastName->isEmpty();
        if (!noFirst && !noLast) {
            continue;
        }
        Student student = ReadByKey<Student>(listed.id);
        if (noFirst) {
            student.firstName = texts.firstName;
            ++counts.firstNames;
        }
        if (noLast) {
            student.lastName = texts.lastName;
            ++counts.lastNames;
        }
        UpdateObject(student);
    }

    // Graded items whose tree is gone. An item without grades is kept: it may be an exam written
    // by nobody yet, or one whose students were all absent.
    for (const GradingCriteria& item : QList<GradingCriteria>(criteria)) {
        if (item.isCategory) {
            continue;
        }
        const bool parentMissing =
            item.gradingcriteriaFK &&
            std::none_of(criteria.begin(), criteria.end(),
                         [&](const GradingCriteria& c) { return c.id == *item.gradingcriteriaFK; });
        const bool courseMissing =
            item.courseFK && std::none_of(courses.begin(), courses.end(),
                                          [&](const Course& c) { return c.id == *item.courseFK; });
        if (parentMissing || courseMissing) {
            DeleteObject(item);
            RemoveById(criteria, item.id);
            grades.removeIf([&](const GradingRecord& g) { return g.gradingcriteriaFK == item.id; });
            ++counts.deletedCriteria;
        }
    }

    // Grades whose graded item is gone.
    for (const GradingRecord& grade : QList<GradingRecord>(grades)) {
        if (std::none_of(criteria.begin(), criteria.end(),
                         [&](const GradingCriteria& c) { return c.id == grade.gradingcriteriaFK; })) {
            DeleteObject(grade);
            RemoveById(grades, grade.id);
            ++counts.deletedGrades;
        }
    }

    // Duplicate grades: same item, membership and attendance. Every pass that goes on deletes a row.
    for (bool deleted = true; deleted;) {
        deleted = false;
        const QList<GradingRecord> passStart = grades;
        for (const GradingRecord& g : passStart) {
            QList<GradingRecord> group;
            for (const GradingRecord& candidate : grades) {
                if (candidate.gradingcriteriaFK == g.gradingcriteriaFK &&
                    candidate.coursemembershipFK == g.coursemembershipFK &&
                    candidate.attendanceFK == g.attendanceFK) {
                    group.append(candidate);
                }
            }
            if (group.size() < 2) {
                continue;
            }
            ++counts.prunedGrades;
            const GradingRecord first = group.at(0);
            const GradingRecord second = group.at(1);
            bool changed = false;
            GradingRecord merged = GradingRecordExtensions::Merge(second, first, changed);
            merged.id = second.id;
            for (const QString& line :
                 OtherValues(first, merged, criteria, texts.otherGrade, texts.otherPoints)) {
                merged.remark = StringExtensions::MergedText(merged.remark, line);
            }
            if (changed) {
                ++counts.mergedGrades;
                UpdateObject(merged);
                ReplaceById(grades, merged);
            }
            DeleteObject(first);
            RemoveById(grades, first.id);
            deleted = true;
        }
    }

    // Courses without a grading tree get the root of one.
    const ModelFactory factory;
    for (const Course& course : courses) {
        const bool hasRoot = std::any_of(criteria.begin(), criteria.end(), [&](const GradingCriteria& c) {
            return c.courseFK == course.id && c.IsFinalScore();
        });
        if (hasRoot) {
            continue;
        }
        GradingCriteria root = factory.CreateRootGradingCriteria(
            course.id, GradingSystemExtensions::GetDBId(GradingSystemEnum::Germany1To6), 1);
        root.title = texts.finalScore;
        InsertObject(root);
        criteria.append(root);
        ++counts.addedTrees;
    }

    counts.fixedAppointments = FixTimesWrongFormat(u"Appointment"_s);
    counts.fixedRules = FixTimesWrongFormat(u"AppointmentRule"_s);
    return counts;
}

void DataService::MoveAttendanceRemarks(std::int32_t from, std::int32_t to)
{
    // Deleting the attendance would delete its remark links with it: they move to the kept one,
    // unless it has the same remark already.
    const QList<AttendanceRemark> kept = TableMapping::Query<AttendanceRemark>(
        Sync(), u"SELECT * FROM AttendanceRemark WHERE attendanceFK = ?"_s, {to});
    for (AttendanceRemark remark : TableMapping::Query<AttendanceRemark>(
             Sync(), u"SELECT * FROM AttendanceRemark WHERE attendanceFK = ?"_s, {from})) {
        const bool known = std::any_of(kept.begin(), kept.end(), [&](const AttendanceRemark& k) {
            return k.remarkStatusFK == remark.remarkStatusFK;
        });
        if (!known) {
            remark.attendanceFK = to;
            UpdateObject(remark);
        }
    }
}

int DataService::FixTimesWrongFormat(const QString& table)
{
    struct Row
    {
        QVariant id;
        std::optional<QString> start;
        std::optional<QString> end;
    };
    QList<Row> rows;
    const auto text = [](SQLite::Column column) {
        return column.isNull() ? std::nullopt : std::optional<QString>(QString::fromUtf8(column.getText()));
    };
    Sync().Query(u"SELECT id, startTime, endTime FROM \"%1\""_s.arg(table), {}, [&](SQLite::Statement& s) {
        rows.append({DbConnection::ColumnValue(s.getColumn(0)), text(s.getColumn(1)), text(s.getColumn(2))});
    });
    int fixed = 0;
    for (const Row& row : rows) {
        // Each column on its own: a row whose start is time text may still hold ticks as its end,
        // and such a row would never load without the fallback.
        const bool startIsText = row.start && StoredValues::ParseTime(*row.start);
        const bool endIsText = row.end && StoredValues::ParseTime(*row.end);
        if (startIsText && endIsText) {
            continue;
        }
        const std::optional<TimeSpan> start =
            row.start ? MixedTimeFormat::ParseStoredTime(*row.start) : std::nullopt;
        const std::optional<TimeSpan> end =
            row.end ? MixedTimeFormat::ParseStoredTime(*row.end) : std::nullopt;
        if (!start || !end) {
            throw FormatError(
                u"%1 %2 holds a time that is neither a time of day nor a number of ticks."_s.arg(
                    table, row.id.toString()));
        }
        Sync().Execute(
            u"UPDATE \"%1\" SET startTime = ?, endTime = ? WHERE id = ?"_s.arg(table),
            {TableMapping::ToColumn(FieldValue(*start)), TableMapping::ToColumn(FieldValue(*end)), row.id});
        ++fixed;
    }
    return fixed;
}

QString DataService::RepairReport(const RepairCounts& counts)
{
    QString report;
    const auto line = [&report](int count, const QString& text) {
        if (count > 0) {
            report += Resources::Format(text, count) + u'\n';
        }
    };
    line(counts.reassociated, Resources::FixDataBaseReassociateAttendances());
    line(counts.prunedAttendances, Resources::FixDataBasePruneRedundantAttendance());
    line(counts.mergedAttendances, Resources::FixDataBaseMergeAttendance());
    if (counts.firstNames > 0 || counts.lastNames > 0) {
        report +=
            Resources::Format(Resources::FixDataBaseNames(), counts.firstNames, counts.lastNames) + u'\n';
    }
    line(counts.deletedCriteria, Resources::FixOprhanedGradingCriterias());
    line(counts.deletedGrades, Resources::FixOprhanedGradingRecords());
    line(counts.prunedGrades, Resources::FixDataBasePruneRedundantGradingRecords());
    line(counts.mergedGrades, Resources::FixDataBaseMergeGradingRecords());
    line(counts.addedTrees, Resources::FixDataBaseMissingGradingTrees());
    line(counts.fixedRules, Resources::FixDatabaseAppointmentRulesWrongFormat());
    line(counts.fixedAppointments, Resources::FixDatabaseAppointmentsWrongFormat());
    return report.isEmpty() ? Resources::FixDatabaseNoErrors() : report;
}

QCoro::Task<QString> DataService::FixDatabase()
{
    auto entering = m_writes.Enter();
    co_await std::move(entering);
    const AsyncGate::Held held(m_writes);
    auto repairing = RepairDatabase();
    QString report = co_await std::move(repairing);
    co_return report;
}

QCoro::Task<QString> DataService::RepairDatabase()
{
    const RepairTexts texts{Resources::FirstNameWatermark(), Resources::LastNameWatermark(),
                            Resources::FinalScore(), Resources::FixDatabaseOtherGrade(),
                            Resources::FixDatabaseOtherPoints()};
    // The future is made in a statement of its own: GCC 12 destroys the captures of a lambda
    // written inside an await expression twice.
    auto repairing = RunOnWorker([this, texts] {
        const RepairCounts counts = RunRepairRules(texts);
        if (counts.fixedAppointments > 0 || counts.fixedRules > 0) {
            // The times were rewritten by statement; memory reads them again.
            InvalidateAll();
        }
        return counts;
    });
    const RepairCounts counts = co_await std::move(repairing);
    co_return RepairReport(counts);
}

void RegisterRepairEvents(EventDispatch& dispatch)
{
    // The event application holds the write gate already.
    dispatch.OnAwaited<V1::FixDatabase>(
        [](DataService& data, const V1::FixDatabase&) { return data.RepairDatabase(); });
}

} // namespace vellora
