#include "gradingdataservice.h"

#include "dataservice.h"
#include "storelookups.h"

using namespace Qt::StringLiterals;

namespace vellora {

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

// What one student's tree takes from the in-memory lists beyond the course tree: the first record
// of each node in the order of the records list, the lessons of those records and the keys. Read
// for the one membership from lists taken at one moment, never by indexing whole tables: a school
// year holds far more records and attendances than any tree needs, and an index of all of them took
// longer to build than every tree a page asks for, again after each write.
struct GradingDataService::MembershipData
{
    Snapshot<Appointment>::List appointments;
    decltype(MemoryTables::attendances)::List attendances;
    Snapshot<GradingKey>::List keys;
    QHash<int, GradingRecord> records;

    MembershipData(const MemoryTables& tables, const CourseMembership& membership)
        : appointments(tables.appointments.Get())
        , attendances(tables.attendances.Get())
        , keys(tables.gradingKeys.Get())
    {
        const auto all = tables.gradingRecords.Get();
        for (const GradingRecord& record : *all) {
            if (record.coursemembershipFK == membership.id && !records.contains(record.gradingcriteriaFK)) {
                records.insert(record.gradingcriteriaFK, record);
            }
        }
    }

    std::optional<Appointment> LessonOf(int attendanceId) const
    {
        const std::optional<Attendance> attendance = StoreLookups::FindById(*attendances, attendanceId);
        return attendance ? StoreLookups::FindById(*appointments, attendance->appointmentFK) : std::nullopt;
    }
};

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
    if (const std::optional<CourseMembership> membership = MembershipOf(course, student)) {
        tree->CourseMembership = *membership;
    }
    if (courseTree->Root) {
        tree->Root = std::make_shared<GradingCriteriaRecordAggregate>();
        tree->Root->Criteria = courseTree->Root->Criteria;
        Copy(*courseTree->Root, *tree->Root, MembershipData(m_data.Tables(), tree->CourseMembership));
    }
    StudentGradingTrees.insert(key, tree);
    return tree;
}

template <class Node>
void GradingDataService::Copy(const GradingCriteriaAggregate& courseNode, Node& studentNode,
                              const CourseMembership& membership)
{
    Copy(courseNode, studentNode, MembershipData(m_data.Tables(), membership));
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
            node->Appointment = data.LessonOf(*node->Record->attendanceFK);
        }
        if (child->Criteria.gradingKeyFk) {
            node->GradingKey = StoreLookups::FindById(*data.keys, *child->Criteria.gradingKeyFk);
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

std::optional<CourseMembership> GradingDataService::MembershipOf(const Course& course,
                                                                 const Student& student) const
{
    const auto memberships = m_data.Tables().courseMemberships.Get();
    for (const CourseMembership& membership : *memberships) {
        if (membership.courseFK == course.id && membership.studentFK == student.id) {
            return membership;
        }
    }
    return std::nullopt;
}

GradingCriteriaRecordAggregate&
GradingDataService::UdateGradingNodeGradingRecord(const Course& course, const Student& student,
                                                  GradingCriteriaRecordAggregate& node)
{
    if (const std::optional<CourseMembership> membership = MembershipOf(course, student)) {
        node.Record = m_data.GetGradingRecord(node.Criteria, *membership);
    } else {
        node.Record.reset();
    }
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
