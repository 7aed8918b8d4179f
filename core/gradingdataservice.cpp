#include "gradingdataservice.h"

#include "dataservice.h"

#include <QMultiHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vellora {

// The look-ups of the student trees, built once per state of the in-memory lists rather than by
// scanning whole tables for every student: a school year holds far more attendances than any tree
// needs.
struct GradingDataService::Index
{
    Snapshot<GradingRecord>::List records;
    decltype(MemoryTables::attendances)::List attendances;
    Snapshot<Appointment>::List appointments;
    Snapshot<GradingKey>::List keys;
    Snapshot<CourseMembership>::List memberships;

    // Per membership, the first record of each node in the order of the records list.
    QHash<int, QHash<int, GradingRecord>> recordsOfMembership;
    QHash<int, Appointment> appointmentOfAttendance;
    QHash<int, GradingKey> keysById;
    // "<course id>_<student id>" to the membership.
    QHash<QString, CourseMembership> membershipOf;

    static QString Key(int courseId, int studentId)
    {
        return QString::number(courseId) + u'_' + QString::number(studentId);
    }

    bool IsCurrent(const MemoryTables& tables) const
    {
        return records == tables.gradingRecords.Get() && attendances == tables.attendances.Get() &&
               appointments == tables.appointments.Get() && keys == tables.gradingKeys.Get() &&
               memberships == tables.courseMemberships.Get();
    }

    explicit Index(const MemoryTables& tables)
        : records(tables.gradingRecords.Get())
        , attendances(tables.attendances.Get())
        , appointments(tables.appointments.Get())
        , keys(tables.gradingKeys.Get())
        , memberships(tables.courseMemberships.Get())
    {
        QSet<int> attendanceIds;
        for (const GradingRecord& record : *records) {
            auto& ofMembership = recordsOfMembership[record.coursemembershipFK];
            if (!ofMembership.contains(record.gradingcriteriaFK)) {
                ofMembership.insert(record.gradingcriteriaFK, record);
                if (record.attendanceFK) {
                    attendanceIds.insert(*record.attendanceFK);
                }
            }
        }
        QMultiHash<int, int> attendancesOfLesson;
        for (const Attendance& attendance : *attendances) {
            if (attendanceIds.contains(attendance.id)) {
                attendancesOfLesson.insert(attendance.appointmentFK, attendance.id);
            }
        }
        for (const Appointment& appointment : *appointments) {
            for (auto it = attendancesOfLesson.constFind(appointment.id);
                 it != attendancesOfLesson.cend() && it.key() == appointment.id; ++it) {
                if (!appointmentOfAttendance.contains(it.value())) {
                    appointmentOfAttendance.insert(it.value(), appointment);
                }
            }
        }
        for (const GradingKey& key : *keys) {
            if (!keysById.contains(key.id)) {
                keysById.insert(key.id, key);
            }
        }
        for (const CourseMembership& membership : *memberships) {
            const QString key = Key(membership.courseFK, membership.studentFK);
            if (!membershipOf.contains(key)) {
                membershipOf.insert(key, membership);
            }
        }
    }
};

// The lists the cached trees were built from. Every write replaces the list it changes, so the
// trees are current exactly while each of these is still the list in memory: a grade, a category, a
// weight or a key written on any page, by a sync or a restore, makes the next request build anew.
struct GradingDataService::TreeState
{
    Snapshot<Course>::List courses;
    Snapshot<CourseAncestry>::List courseAncestries;
    Snapshot<GradingCriteria>::List criterias;
    Snapshot<GradingRecord>::List records;
    decltype(MemoryTables::attendances)::List attendances;
    Snapshot<Appointment>::List appointments;
    Snapshot<GradingKey>::List keys;
    Snapshot<CourseMembership>::List memberships;

    explicit TreeState(const MemoryTables& tables)
        : courses(tables.courses.Get())
        , courseAncestries(tables.courseAncestries.Get())
        , criterias(tables.gradingCriterias.Get())
        , records(tables.gradingRecords.Get())
        , attendances(tables.attendances.Get())
        , appointments(tables.appointments.Get())
        , keys(tables.gradingKeys.Get())
        , memberships(tables.courseMemberships.Get())
    {}

    bool IsCurrent(const MemoryTables& tables) const
    {
        return criterias == tables.gradingCriterias.Get() && records == tables.gradingRecords.Get() &&
               keys == tables.gradingKeys.Get() && memberships == tables.courseMemberships.Get() &&
               attendances == tables.attendances.Get() && appointments == tables.appointments.Get() &&
               courses == tables.courses.Get() && courseAncestries == tables.courseAncestries.Get();
    }
};

// One membership's part of the index.
struct GradingDataService::MembershipData
{
    const QHash<int, GradingRecord>& records;
    const QHash<int, Appointment>& appointmentOfAttendance;
    const QHash<int, GradingKey>& keys;

    MembershipData(const Index& index, const CourseMembership& membership)
        : records(*[&] {
            static const QHash<int, GradingRecord> none;
            const auto found = index.recordsOfMembership.constFind(membership.id);
            return found == index.recordsOfMembership.cend() ? &none : &found.value();
        }())
        , appointmentOfAttendance(index.appointmentOfAttendance)
        , keys(index.keysById)
    {}
};

const GradingDataService::Index& GradingDataService::CurrentIndex()
{
    if (!m_index || !m_index->IsCurrent(m_data.Tables())) {
        m_index = std::make_shared<const Index>(m_data.Tables());
    }
    return *m_index;
}

GradingDataService::GradingDataService(const DataService& data)
    : m_data(data)
{}

void GradingDataService::DropStaleTrees()
{
    if (!m_treeState || !m_treeState->IsCurrent(m_data.Tables())) {
        CourseGradingTrees.clear();
        StudentGradingTrees.clear();
        m_treeState = std::make_shared<const TreeState>(m_data.Tables());
    }
}

std::shared_ptr<CourseGradingTreeAggregate> GradingDataService::GetCourseGradingTree(const Course& course)
{
    DropStaleTrees();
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
    DropStaleTrees();
    const QString key = GetStudentGradingTreeCacheKey(course, student);
    if (const auto cached = StudentGradingTrees.constFind(key); cached != StudentGradingTrees.cend()) {
        return cached.value();
    }
    const auto courseTree = GetCourseGradingTree(course);
    auto tree = std::make_shared<StudentGradingTreeAggregate>();
    const Index& index = CurrentIndex();
    tree->CourseMembership = index.membershipOf.value(Index::Key(course.id, student.id));
    if (courseTree->Root) {
        tree->Root = std::make_shared<GradingCriteriaRecordAggregate>();
        tree->Root->Criteria = courseTree->Root->Criteria;
        Copy(*courseTree->Root, *tree->Root, MembershipData(index, tree->CourseMembership));
    }
    StudentGradingTrees.insert(key, tree);
    return tree;
}

template <class Node>
void GradingDataService::Copy(const GradingCriteriaAggregate& courseNode, Node& studentNode,
                              const CourseMembership& membership)
{
    Copy(courseNode, studentNode, MembershipData(CurrentIndex(), membership));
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
    m_treeState.reset();
}

} // namespace vellora
