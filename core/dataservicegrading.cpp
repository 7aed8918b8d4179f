// The grading trees and grading keys of the store.

#include "dataservice.h"
#include "dataservicegradingsupport.h"

#include "contracts/modelfactory.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellora {

namespace grading_detail {

// Maintains each course's grading tree and its grading keys. Nodes are stored flat, each naming
// its parent; GetFinalScoreCriteria finds the root, and ChildIndex turns the flat list into a
// depth-first one with levels, which GetGradingCriterias returns for a course and most course-wide
// reads build on. Mutators fetch rows by id and write them back, while reads use the loaded
// tables. SyncConnection and NewGradeName also serve the code for grade records; the former throws
// when the database is closed, so its callers need no null check.
DbConnection& SyncConnection(const DataService& service)
{
    DbConnection* connection = service.Connection();
    if (!connection) {
        throw InvalidOperationError(u"The database is closed"_s);
    }
    return *connection;
}

// The title may be empty: callers pass an empty string when the parent node has none.
QString NewGradeName(const QString& title)
{
    return Resources::Format(Resources::NewGradeName(), title);
}

} // namespace grading_detail

using namespace grading_detail;

namespace {

// The children of every node of one list, in list order, with the tree order applied: graded items
// first in list order, then categories by title in the current language.
class ChildIndex
{
public:
    // Stores positions in the list, not copies of the nodes. With sort false the children keep the
    // order of the list, which is how a caller passes one that is already sorted.
    explicit ChildIndex(const QList<GradingCriteria>& nodes, bool sort)
        : m_nodes(nodes)
    {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes[i].gradingcriteriaFK) {
                m_children[*nodes[i].gradingcriteriaFK].append(i);
            }
        }
        if (!sort) {
            return;
        }
        QCollator collator{QLocale()};
        for (auto& children : m_children) {
            // The sort must be stable: graded items share the empty key, and only stability keeps
            // them in list order. Tests (category), Quiz 2, Oral (category), Quiz 1 become Quiz 2,
            // Quiz 1, Oral, Tests.
            std::stable_sort(children.begin(), children.end(), [&](qsizetype a, qsizetype b) {
                return collator.compare(SortKey(nodes[a]), SortKey(nodes[b])) < 0;
            });
        }
    }

    // Appends what lies below the node, but not the node itself, depth first: each child is
    // followed by its own subtree before the next sibling. GetPossibleParents depends on this
    // order. Without recursive only the direct children are added.
    void Append(QList<GradingCriteria>& list, const GradingCriteria& node, int level, bool recursive,
                QSet<int>& visited) const
    {
        const auto found = m_children.constFind(node.id);
        // A node is expanded once. If parent links form a loop, the walk ends here instead of
        // recursing without end, which is why one visited set is passed through all levels.
        if (found == m_children.cend() || visited.contains(node.id)) {
            return;
        }
        visited.insert(node.id);
        for (qsizetype index : *found) {
            // A copy, because Level belongs to this walk and the shared list must stay unchanged.
            GradingCriteria child = m_nodes[index];
            child.Level = level + 1;
            list.append(child);
            if (recursive) {
                Append(list, child, child.Level, true, visited);
            }
        }
    }

private:
    // An empty key collates before any title, which puts graded items ahead of the categories.
    static QString SortKey(const GradingCriteria& node)
    {
        return node.isCategory ? node.title.value_or(QString()) : QString();
    }

    // Only a reference, so the list has to outlive the index. Both users build the index and call
    // Append within one statement.
    const QList<GradingCriteria>& m_nodes;
    // From a parent's id to the positions of its children in m_nodes. Nodes without a parent are
    // not entered.
    QHash<int, QList<qsizetype>> m_children;
};

// Called ahead of any read or write, so a refused key changes nothing. For a key in plain points
// any maximum passes, 0 included.
void CheckKey(bool usePercent, int maxPoints)
{
    // Percent thresholds are shares of the maximum: without one, every grade would divide by zero.
    if (usePercent && maxPoints <= 0) {
        throw ArgumentError(u"A grading key in percent needs maximum points above 0"_s);
    }
}

} // namespace

// ---- Mutators ------------------------------------------------------------------------------

GradingCriteria DataService::AddChildGradingCategory(const QString& title, int weight,
                                                     const QString& description, int parentId, int courseId)
{
    const auto course = ReadById<Course>(*this, courseId);
    const auto parent = ReadById<GradingCriteria>(*this, parentId);
    GradingCriteria category;
    category.title = title;
    category.weight = weight;
    category.description = description;
    category.gradingcriteriaFK = parent.id;
    // The scale comes from the parent, so a new category starts on the same one as the node above
    // it.
    category.gradingsystemFK = parent.gradingsystemFK;
    // The course is set here as well as on the root, so a course id alone does not identify the
    // root; GetFinalScoreCriteria has to tell them apart.
    category.courseFK = course.id;
    category.isCategory = true;
    InsertObject(category);
    return category;
}

// Rewrites a node's title, description and weight, and its parent if one is given. A parentId
// below 1 leaves the node where it is.
GradingCriteria DataService::EditGrade(int gradingCriteriaId, const QString& title,
                                       const QString& description, int parentId,
                                       GradingSystemEnum gradingSystem, int weight)
{
    auto node = ReadById<GradingCriteria>(*this, gradingCriteriaId);
    std::optional<GradingCriteria> parent;
    if (parentId >= 1) {
        parent = ReadById<GradingCriteria>(*this, parentId);
        if (parent->id == node.id) {
            throw ArgumentError(u"A grading node cannot be its own parent"_s);
        }
    }
    // A given title wins. An empty one is replaced by a generated name only when a parent was
    // passed.
    if (!title.isEmpty()) {
        node.title = title;
    } else if (parent) {
        node.title = NewGradeName(parent->title.value_or(QString()));
    }
    // Without a new parent an empty title keeps the node's own.
    node.description = description;
    if (parent) {
        node.gradingcriteriaFK = parent->id;
    }
    // The scale argument counts for the final score alone; any other node keeps the scale it has,
    // whatever was passed.
    if (node.IsFinalScore()) {
        node.gradingsystemFK = GradingSystemExtensions::GetDBId(gradingSystem);
    }
    node.weight = weight;
    UpdateObject(node);
    return node;
}

// Climbs from the new parent towards the root and refuses the move if it meets the node itself.
// Moving 3 below 7, where 7 lies below 5 and 5 below 3, visits 7, 5 and 3 and throws.
void DataService::MoveGradingCategory(int gradingCategoryId, int newParentId)
{
    auto node = ReadById<GradingCriteria>(*this, gradingCategoryId);
    const auto parent = ReadById<GradingCriteria>(*this, newParentId);
    // Below itself or one of its descendants the subtree would be cut off from the root.
    std::optional<GradingCriteria> ancestor = parent;
    QSet<int> seen;
    while (ancestor) {
        if (ancestor->id == node.id) {
            throw ArgumentError(u"A grading category cannot move below itself"_s);
        }
        // Reaching a node without a parent ends the climb. The seen set ends it as well if stored
        // parent links already form a loop that does not contain the moved node.
        if (!ancestor->gradingcriteriaFK || seen.contains(ancestor->id)) {
            break;
        }
        seen.insert(ancestor->id);
        // Read from the database, not the loaded table, so moves made earlier in the same batch
        // are taken into account. If no row comes back, the climb ends.
        ancestor = TableMapping::Get<GradingCriteria>(SyncConnection(*this), *ancestor->gradingcriteriaFK);
    }
    node.gradingcriteriaFK = parent.id;
    UpdateObject(node);
}

GradingCriteria DataService::UpdateGradingCriteriaWeight(int gradingCriteriaId, int weight)
{
    auto node = ReadById<GradingCriteria>(*this, gradingCriteriaId);
    node.weight = weight;
    UpdateObject(node);
    return node;
}

// Adds a graded item without any records. Scale and title are taken as passed: unlike MakeItem, it
// neither inherits the category's scale nor makes up a name for an empty title.
GradingCriteria DataService::AddGrade(GradingSystemEnum gradingSystem, int gradingCategoryId,
                                      const QString& title, const QString& description, int weight)
{
    const auto category = ReadById<GradingCriteria>(*this, gradingCategoryId);
    GradingCriteria item;
    item.gradingcriteriaFK = category.id;
    item.gradingsystemFK = GradingSystemExtensions::GetDBId(gradingSystem);
    item.title = title;
    item.description = description;
    item.weight = weight;
    item.isCategory = false;
    InsertObject(item);
    return item;
}

// Puts the whole tree of a course on another scale, root included. Existing grades do not survive
// this: the records of every node in the tree are deleted.
void DataService::ChangeGradingScheme(int courseId, GradingSystemEnum gradingSystem)
{
    const auto course = ReadById<Course>(*this, courseId);
    const QString scale = GradingSystemExtensions::GetDBId(gradingSystem);
    // A course without a final score (an old or repaired one) gets it with its first scale, so
    // that choosing the scale is how its grading tree begins.
    if (!GetFinalScoreCriteria(course)) {
        GradingCriteria root = ModelFactory().CreateRootGradingCriteria(course.id, scale, 1);
        root.title = Resources::FinalScore();
        InsertObject(root);
        // No node carries this course yet, so there is nothing to convert.
        return;
    }
    const auto keys = Tables().gradingKeys.Get();
    for (GradingCriteria node : GetGradingCriterias(course)) {
        // Grades are indexes into a scale, so under the new one the old numbers would mean
        // something else. The records go before their node is changed.
        for (const GradingRecord& record : ReadWhere<GradingRecord>(*this, u"gradingcriteriaFK"_s, node.id)) {
            DeleteObject(record);
        }
        node.gradingsystemFK = scale;
        // A key of another scale would give indexes outside the new one: the item loses it.
        if (node.gradingKeyFk) {
            const auto key = std::find_if(keys->begin(), keys->end(),
                                          [&](const GradingKey& k) { return k.id == *node.gradingKeyFk; });
            // A key that is not in the loaded table is treated like one of another scale. The
            // item's own maximum is dropped along with the key, since it only applies to that key;
            // a key of the new scale keeps both.
            if (key == keys->end() || key->gradingSystemFK != scale) {
                node.gradingKeyFk.reset();
                node.gradingKeyMaxPoints.reset();
            }
        }
        UpdateObject(node);
    }
}

void DataService::DeleteGradingCriteria(int gradingCriteriaId)
{
    DeleteObject(ReadById<GradingCriteria>(*this, gradingCriteriaId));
}

// The scale arrives here as its stored id and is kept as passed, whereas the node mutators take
// the enum and convert it with GetDBId.
GradingKey DataService::InsertGradingKey(int courseId, const QString& gradingSystem, const QString& name,
                                         const QString& limits, int maxPoints, bool usePercent,
                                         GradingKeyType type)
{
    CheckKey(usePercent, maxPoints);
    const auto course = ReadById<Course>(*this, courseId);
    GradingKey key;
    key.courseFK = course.id;
    key.gradingSystemFK = gradingSystem;
    key.name = name;
    key.limits = limits;
    key.maxPoints = maxPoints;
    key.usePercent = usePercent;
    key.type = static_cast<std::int32_t>(type);
    InsertObject(key);
    return key;
}

// Course and scale of the key cannot be changed here, so items linked to it stay on a matching
// scale.
void DataService::UpdateGradingKey(int gradingKeyId, const QString& name, const QString& limits,
                                   int maxPoints, bool usePercent, GradingKeyType type)
{
    CheckKey(usePercent, maxPoints);
    auto key = ReadById<GradingKey>(*this, gradingKeyId);
    key.name = name;
    key.limits = limits;
    key.maxPoints = maxPoints;
    key.usePercent = usePercent;
    key.type = static_cast<std::int32_t>(type);
    UpdateObject(key);
}

void DataService::DeleteGradingKey(int gradingKeyId)
{
    const auto key = ReadById<GradingKey>(*this, gradingKeyId);
    DeleteObject(key);
    // key is a local copy, so its id can still be used after the row is deleted. Items graded with
    // the key are deleted too; ChangeGradingScheme, by contrast, only unlinks them.
    for (const GradingCriteria& node : ReadWhere<GradingCriteria>(*this, u"gradingKeyFk"_s, key.id)) {
        DeleteObject(node);
    }
}

// ---- Reads ---------------------------------------------------------------------------------

std::optional<GradingCriteria> DataService::GetFinalScoreCriteria(const Course& course) const
{
    const auto nodes = Tables().gradingCriterias.Get();
    // Categories added below the root carry the course too; the root is the one without a parent.
    std::optional<GradingCriteria> first;
    for (const GradingCriteria& node : *nodes) {
        if (node.courseFK == course.id) {
            if (node.IsFinalScore()) {
                return node;
            }
            // Remembered as a fallback: if no node of the course qualifies as final score, its
            // first node in table order serves as root. The result is empty only when no node
            // carries the course.
            if (!first) {
                first = node;
            }
        }
    }
    return first;
}

std::optional<GradingCriteria> DataService::GetGradingCriteria(int id) const
{
    const auto nodes = Tables().gradingCriterias.Get();
    for (const GradingCriteria& node : *nodes) {
        if (node.id == id) {
            return node;
        }
    }
    return std::nullopt;
}

bool DataService::GradingCriteriaExists(int id) const
{
    return GetGradingCriteria(id).has_value();
}

// Direct children only, in table order. Level is not worked out here; for sorted nodes with levels
// use the overload for a course.
QList<GradingCriteria> DataService::GetGradingCriterias(const GradingCriteria& node) const
{
    const auto nodes = Tables().gradingCriterias.Get();
    QList<GradingCriteria> children;
    for (const GradingCriteria& child : *nodes) {
        if (child.gradingcriteriaFK == node.id) {
            children.append(child);
        }
    }
    return children;
}

// Gives the whole tree, root first, or an empty list for a course without a root. The root gets
// level 1, its children 2, and so on down.
QList<GradingCriteria> DataService::GetGradingCriterias(const Course& course) const
{
    std::optional<GradingCriteria> root = GetFinalScoreCriteria(course);
    if (!root) {
        return {};
    }
    root->Level = 1;
    QList<GradingCriteria> list{*root};
    AddChildrenGradingCriterias(list, *root, true);
    return list;
}

// Expects node.Level to be set, because the children's levels count on from it. The node itself is
// not added.
void DataService::AddChildrenGradingCriterias(QList<GradingCriteria>& list, const GradingCriteria& node,
                                              bool recursive) const
{
    const auto nodes = Tables().gradingCriterias.Get();
    QSet<int> visited;
    ChildIndex(*nodes, true).Append(list, node, node.Level, recursive, visited);
}

// Takes a list already in tree order and skips the sorting; its order is kept among siblings.
void DataService::AddChildrenGradingCriterias(QList<GradingCriteria>& list,
                                              const QList<GradingCriteria>& sorted,
                                              const GradingCriteria& node, bool recursive) const
{
    QSet<int> visited;
    ChildIndex(sorted, false).Append(list, node, node.Level, recursive, visited);
}

// Returns the ancestors of the node, nearest first: for item 9 below 4 below 1 the result is 4, 1.
// The climb ends at a node without a parent, at a parent not in the list, or when links lead back
// to a node already passed.
QList<GradingCriteria> DataService::GetGradingCriterias(const QList<GradingCriteria>& list,
                                                        const GradingCriteria& node) const
{
    QList<GradingCriteria> ancestors;
    QSet<int> seen{node.id};
    std::optional<std::int32_t> parentId = node.gradingcriteriaFK;
    while (parentId && !seen.contains(*parentId)) {
        const auto parent = std::find_if(list.begin(), list.end(),
                                         [&](const GradingCriteria& n) { return n.id == *parentId; });
        if (parent == list.end()) {
            break;
        }
        seen.insert(parent->id);
        ancestors.append(*parent);
        parentId = parent->gradingcriteriaFK;
    }
    return ancestors;
}

QList<GradingCriteria> DataService::GetGradingCriterias(const GradingKey& key) const
{
    const auto nodes = Tables().gradingCriterias.Get();
    QList<GradingCriteria> users;
    for (const GradingCriteria& node : *nodes) {
        if (node.gradingKeyFk == key.id) {
            users.append(node);
        }
    }
    return users;
}

// Searches the course's tree, so the parent comes with its level, and a parent outside this tree
// gives an empty result.
std::optional<GradingCriteria> DataService::GetParent(const Course& course, const GradingCriteria& node) const
{
    if (!node.gradingcriteriaFK) {
        return std::nullopt;
    }
    for (const GradingCriteria& candidate : GetGradingCriterias(course)) {
        if (candidate.id == *node.gradingcriteriaFK) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Offers the categories of the course the node may be put under: not graded items, not the final
// score, and neither the node nor anything below it, which would close a loop.
QList<GradingCriteria> DataService::GetPossibleParents(const Course& course,
                                                       const GradingCriteria& node) const
{
    const QList<GradingCriteria> tree = GetGradingCriterias(course);
    // The node's subtree follows the node directly in tree order, each deeper than the node.
    QSet<int> subtree{node.id};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (tree[i].id != node.id) {
            continue;
        }
        // Stops at the first node no deeper than the start. With levels 1, 2, 3, 3, 2 and the node
        // at the second place, the two nodes at level 3 are taken and the last one is not. A node
        // that is not in the tree excludes only its own id.
        for (qsizetype j = i + 1; j < tree.size() && tree[j].Level > tree[i].Level; ++j) {
            subtree.insert(tree[j].id);
        }
        break;
    }
    QList<GradingCriteria> parents;
    for (const GradingCriteria& candidate : tree) {
        if (candidate.isCategory && !candidate.IsFinalScore() && !subtree.contains(candidate.id)) {
            parents.append(candidate);
        }
    }
    return parents;
}

// Finds what was graded in a lesson by following ids: the course's memberships, their attendances
// in the lesson, the records tied to those, and the nodes of these records. Records without an
// attendance do not count. The result is in tree order.
QList<GradingCriteria> DataService::GetGradedCriterias(const Course& course,
                                                       const Appointment& appointment) const
{
    const QList<GradingCriteria> tree = GetGradingCriterias(course);
    const auto memberships = Tables().courseMemberships.Get();
    const auto records = Tables().gradingRecords.Get();
    QSet<int> members;
    for (const CourseMembership& membership : *memberships) {
        if (membership.courseFK == course.id) {
            members.insert(membership.id);
        }
    }
    QSet<int> lessonAttendances;
    for (const Attendance& attendance : GetAttendances(appointment)) {
        if (members.contains(attendance.coursemembershipFK)) {
            lessonAttendances.insert(attendance.id);
        }
    }
    QSet<int> graded;
    for (const GradingRecord& record : *records) {
        if (record.attendanceFK && lessonAttendances.contains(*record.attendanceFK)) {
            graded.insert(record.gradingcriteriaFK);
        }
    }
    QList<GradingCriteria> result;
    for (const GradingCriteria& node : tree) {
        if (graded.contains(node.id)) {
            result.append(node);
        }
    }
    return result;
}

bool DataService::HasGrades(const Course& course, const Appointment& appointment) const
{
    const QList<GradingCriteria> tree = GetGradingCriterias(course);
    // Without a graded item there is nothing to find, and the tables need not be searched. This
    // also covers a course without a root, as none_of is true for an empty list.
    if (std::none_of(tree.begin(), tree.end(), [](const GradingCriteria& n) { return !n.isCategory; })) {
        return false;
    }
    QSet<int> lessonAttendances;
    for (const Attendance& attendance : GetAttendances(appointment)) {
        lessonAttendances.insert(attendance.id);
    }
    const auto records = Tables().gradingRecords.Get();
    // Looks for a record, not for a grade in it: one made for the lesson but not yet filled in
    // counts as well.
    return std::any_of(records->begin(), records->end(), [&](const GradingRecord& r) {
        return r.attendanceFK && lessonAttendances.contains(*r.attendanceFK);
    });
}

// Reports the first exam due in the lesson. An exam without a title gives true with an empty
// title, so callers must go by the return value. On false the title is cleared, so nothing is left
// from an earlier call.
bool DataService::HasGrades(const Appointment& appointment, QString& title) const
{
    const auto exams = Tables().examsDueInAppointment.Get();
    for (const ExamsDueInAppointment& exam : *exams) {
        if (exam.appointmentId == appointment.id) {
            title = exam.criteriaTitle.value_or(QString());
            return true;
        }
    }
    title.clear();
    return false;
}

QList<GradingKey> DataService::GetGradingKeys(const Course& course) const
{
    // Without a root the course has no scale, so no key fits it.
    const std::optional<GradingCriteria> root = GetFinalScoreCriteria(course);
    if (!root) {
        return {};
    }
    return GetGradingKeys(course, root->gradingsystemFK.value_or(QString()));
}

// Course and scale must both match, because a key made for another scale would give indexes that
// do not fit.
QList<GradingKey> DataService::GetGradingKeys(const Course& course, const QString& gradingSystem) const
{
    const auto keys = Tables().gradingKeys.Get();
    QList<GradingKey> result;
    for (const GradingKey& key : *keys) {
        if (key.courseFK == course.id && key.gradingSystemFK == gradingSystem) {
            result.append(key);
        }
    }
    return result;
}

// A link to a key that is not in the loaded table gives the same empty result as no link at all.
std::optional<GradingKey> DataService::GetGradingKey(const GradingCriteria& node) const
{
    if (!node.gradingKeyFk) {
        return std::nullopt;
    }
    const auto keys = Tables().gradingKeys.Get();
    for (const GradingKey& key : *keys) {
        if (key.id == *node.gradingKeyFk) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace vellora
