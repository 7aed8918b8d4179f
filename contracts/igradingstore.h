#pragma once

#include "common/snapshotlist.h"

#include "contracts/gradingresults.h"

#include "models/appointment.h"
#include "models/attendance.h"
#include "models/course.h"
#include "models/grading.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vellora {

// What the store answers about grading trees, grading keys and grade records, from memory.
class IGradingStore
{
public:
    virtual ~IGradingStore() = default;

    virtual std::optional<GradingCriteria> GetFinalScoreCriteria(const Course& course) const = 0;
    virtual std::optional<GradingCriteria> GetGradingCriteria(int id) const = 0;
    virtual bool GradingCriteriaExists(int id) const = 0;
    // The node's children in list order.
    virtual QList<GradingCriteria> GetGradingCriterias(const GradingCriteria& node) const = 0;
    // The course's tree flattened: a node, then its graded items in list order, then its categories
    // by title, each with its subtree; Level set (root 1). Empty without a root.
    virtual QList<GradingCriteria> GetGradingCriterias(const Course& course) const = 0;
    // The nodes that use the key.
    virtual QList<GradingCriteria> GetGradingCriterias(const GradingKey& key) const = 0;
    virtual std::optional<GradingCriteria> GetParent(const Course& course,
                                                     const GradingCriteria& node) const = 0;
    // The course's graded items that have a grade given in the lesson, in tree order.
    virtual QList<GradingCriteria> GetGradedCriterias(const Course& course,
                                                      const Appointment& appointment) const = 0;
    virtual bool HasGrades(const Course& course, const Appointment& appointment) const = 0;
    virtual bool HasGrades(const Appointment& appointment, QString& title) const = 0;
    virtual QList<GradingKey> GetGradingKeys(const Course& course) const = 0;
    virtual QList<GradingKey> GetGradingKeys(const Course& course, const QString& gradingSystem) const = 0;
    virtual std::optional<GradingKey> GetGradingKey(const GradingCriteria& node) const = 0;
    virtual std::optional<GradingRecord> GetGradingRecord(const GradingCriteria& node,
                                                          const CourseMembership& membership) const = 0;
    virtual std::optional<GradingRecord> GetGradingRecord(const GradingCriteria& node,
                                                          const Attendance& attendance) const = 0;
    virtual QList<GradingRecord> GetGradingRecords(const CourseMembership& membership) const = 0;
    virtual QList<GradingRecord> GetGradingRecords(const QList<CourseMembership>& memberships) const = 0;
    virtual QList<GradingRecord> GetGradingRecords(const GradingCriteria& node) const = 0;
    virtual QList<ContinueGradeAggregate> GetGradingCriteriasToContinue(const Course& course) const = 0;
    // The lists as memory holds them now; each stays as it is while memory moves on, so a worker
    // thread may read it.
    virtual SnapshotList<QList<GradingCriteria>> GradingCriteriaList() const = 0;
    virtual SnapshotList<QList<GradingRecord>> GradingRecordList() const = 0;
    virtual SnapshotList<QList<GradingKey>> GradingKeyList() const = 0;
    // The lessons' first graded items.
    virtual SnapshotList<QList<ExamsDueInAppointment>> ExamList() const = 0;
};

} // namespace vellora
