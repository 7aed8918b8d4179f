#include "gradingdataservice.h"

#include "dataservice.h"

#include <QMultiHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vellora {

// One membership's records, lessons and the course's keys, looked up once per student tree rather
// than by scanning the whole tables for every node.
struct GradingDataService::MembershipData
{
    CourseMembership membership;
    // The first record of each node, in the order of the records list.
    QHash<int, GradingRecord> records;
    QHash<int, Appointment> appointmentOfAttendance;
    QHash<int, GradingKey> keys;

    MembershipData(const DataService& data, const CourseMembership& m)
        : membership(m)
    {
        const auto allRecords = data.Tables().gradingRecords.Get();
        QSet<int> attendanceIds;
        for (const GradingRecord& record : *allRecords) {
            if (record.coursemembershipFK == membership.id && !records.contains(record.gradingcriteriaFK)) {
                records.insert(record.gradingcriteriaFK, record);
                if (record.attendanceFK) {
                    attendanceIds.insert(*record.attendanceFK);
                }
            }
        }
        if (!attendanceIds.isEmpty()) {
            QMultiHash<int, int> attendancesOfLesson;
            const auto attendances = data.Tables().attendances.Get();
            for (const Attendance& attendance : *attendances) {
                if (attendanceIds.contains(attendance.id)) {
                    attendancesOfLesson.insert(attendance.appointmentFK, attendance.id);
                }
            }
            const auto appointments = data.Tables().appointments.Get();
            for (const Appointment& appointment : *appointments) {
                for (auto it = attendancesOfLesson.constFind(appointment.id);
                     it != attendancesOfLesson.cend() && it.key() == appointment.id; ++it) {
                    if (!appointmentOfAttendance.contains(it.value())) {
                        appointmentOfAttendance.insert(it.value(), appointment);
                    }
                }
            }
        }
        const auto allKeys = data.Tables().gradingKeys.Get();
        for (const GradingKey& key : *allKeys) {
            if (!keys.contains(key.id)) {
                keys.insert(key.id, key);
            }
        }
    }
};

GradingDataService::GradingDataService(const DataService& data)
    : m_data(data)
{}

std::shared_ptr<CourseGradingTreeAggregate> GradingDataService::GetCourseGradingTree(const Course& course)
{
    if (const auto cached = CourseGradingTrees.constFind(course.id); cached != CourseGradingTrees.cend()) {
        return cached.value();
    }
    auto tree = std::make_shared<CourseGradingTreeAggregate>();
    tree->Course = course;
    const QList<GradingCriteria> criterias = m_data.GetGradingCriterias(course);
    // A course without a final score (before the repair gives it one) has a tree without a root.
    if (!criterias.isEmpty()) {
        tree->Root = std::make_shared<GradingCriteriaAggregate>();
        tree->Root->Criteria = criterias.first();
        tree->Root->Children = GetGradingCriteriaAggregates(criterias, criterias.first());
    }
    CourseGradingTrees.insert(course.id, tree);
    return tree;
}

std::vector<std::shared_ptr<GradingCriteriaAggregate>>
GradingDataService::GetGradingCriteriaAggregates(const QList<GradingCriteria>& criterias,
                                                 const GradingCriteria& parent)
{
    std::vector<std::shared_ptr<GradingCriteriaAggregate>> children;
    for (const GradingCriteria& criteria : criterias) {
        // A node listed as its own parent would recurse for ever.
        if (criteria.gradingcriteriaFK == parent.id && criteria.id != parent.id) {
            auto node = std::make_shared<GradingCriteriaAggregate>();
            node->Criteria = criteria;
            node->ParentIsCategory = parent.isCategory;
            node->Children = GetGradingCriteriaAggregates(criterias, criteria);
            children.push_back(std::move(node));
        }
    }
    return children;
}

std::shared_ptr<StudentGradingTreeAggregate> GradingDataService::GetStudentGradingTree(const Course& course,
                                                                                       const Student& student)
{
    const QString key = GetStudentGradingTreeCacheKey(course, student);
    if (const auto cached = StudentGradingTrees.constFind(key); cached != StudentGradingTrees.cend()) {
        return cached.value();
    }
    const auto courseTree = GetCourseGradingTree(course);
    auto tree = std::make_shared<StudentGradingTreeAggregate>();
    const auto memberships = m_data.Tables().courseMemberships.Get();
    for (const CourseMembership& membership : *memberships) {
        if (membership.courseFK == course.id && membership.studentFK == student.id) {
            tree->CourseMembership = membership;
            break;
        }
    }
    if (courseTree->Root) {
        tree->Root = std::make_shared<GradingCriteriaRecordAggregate>();
        tree->Root->Criteria = courseTree->Root->Criteria;
        Copy(*courseTree->Root, *tree->Root, MembershipData(m_data, tree->CourseMembership));
    }
    StudentGradingTrees.insert(key, tree);
    return tree;
}

template <class Node>
void GradingDataService::Copy(const GradingCriteriaAggregate& courseNode, Node& studentNode,
                              const CourseMembership& membership)
{
    Copy(courseNode, studentNode, MembershipData(m_data, membership));
}

template <class Node>
void GradingDataService::Copy(const GradingCriteriaAggregate& courseNode, Node& studentNode,
                              const MembershipData& data)
{
    for (const auto& child : courseNode.Children) {
        auto node = std::make_shared<Node>();
        node->ParentIsCategory = child->ParentIsCategory;
        node->Criteria = child->Criteria;
        if (const auto record = data.records.constFind(child->Criteria.id); record != data.records.cend()) {
            node->Record = record.value();
        }
        if (!child->Criteria.isCategory && node->Record && node->Record->attendanceFK) {
            if (const auto lesson = data.appointmentOfAttendance.constFind(*node->Record->attendanceFK);
                lesson != data.appointmentOfAttendance.cend()) {
                node->Appointment = lesson.value();
            }
        }
        if (child->Criteria.gradingKeyFk) {
            if (const auto key = data.keys.constFind(*child->Criteria.gradingKeyFk);
                key != data.keys.cend()) {
                node->GradingKey = key.value();
            }
        }
        Copy(*child, *node, data);
        if (child->Criteria.isCategory || node->Record) {
            studentNode.Children.push_back(std::move(node));
        }
    }
}

template void GradingDataService::Copy<GradingCriteriaRecordAggregate>(const GradingCriteriaAggregate&,
                                                                       GradingCriteriaRecordAggregate&,
                                                                       const CourseMembership&);

GradingCriteriaRecordAggregate&
GradingDataService::UdateGradingNodeGradingRecord(const Course& course, const Student& student,
                                                  GradingCriteriaRecordAggregate& node)
{
    const auto memberships = m_data.Tables().courseMemberships.Get();
    for (const CourseMembership& membership : *memberships) {
        if (membership.courseFK == course.id && membership.studentFK == student.id) {
            node.Record = m_data.GetGradingRecord(node.Criteria, membership);
            return node;
        }
    }
    node.Record.reset();
    return node;
}

QString GradingDataService::GetStudentGradingTreeCacheKey(const Course& course, const Student& student) const
{
    return QString::number(course.id) + u'_' + QString::number(student.id);
}

void GradingDataService::Invalidate()
{
    CourseGradingTrees.clear();
    StudentGradingTrees.clear();
}

} // namespace vellora
