/*
 * Indexes the grading lists once, so that walking a student's tree costs lookups instead of scans.
 * GradingTreeIndex sorts records by membership and by node, and groups nodes under their parent;
 * MembershipGradingTreeSource answers for one membership out of such an index, which several
 * sources can share. The pointers handed out lead into the lists the index took when it was built,
 * so don't keep them longer than the index.
 */
#include "membershipgradingtreesource.h"

#include "common/idslots.h"
#include "contracts/igradingstore.h"

#include <vector>

namespace vellora {

GradingTreeIndex::GradingTreeIndex(const IGradingStore& data, const QSet<int>& membershipIds,
                                   const QSet<int>& nodeIds)
    : m_criterias(data.GradingCriteriaList())
    , m_records(data.GradingRecordList())
    , m_keys(data.GradingKeyList())
{
    // The records of the school year are many and mostly of other courses: a record is told to
    // belong here by its position among the few ids named, not by a hash per record.
    const QList<int> memberships(membershipIds.cbegin(), membershipIds.cend());
    const QList<int> nodes(nodeIds.cbegin(), nodeIds.cend());
    const IdSlots membershipSlots(memberships);
    const IdSlots nodeSlots(nodes);
    // Bucket i belongs to the id at position i of the list above, which the loops moving the
    // buckets out rely on. With memberships 40 and 7 in that order, a record of membership 7 lands
    // in bucket 1.
    std::vector<QHash<int, const GradingRecord*>> ownOfSlot(static_cast<std::size_t>(memberships.size()));
    std::vector<QList<const GradingRecord*>> ofNodeSlot(static_cast<std::size_t>(nodes.size()));
    for (const GradingRecord& record : *m_records) {
        if (const int slot = nodeSlots.SlotOf(record.gradingcriteriaFK); slot >= 0) {
            ofNodeSlot[static_cast<std::size_t>(slot)].append(&record);
        }
        if (const int slot = membershipSlots.SlotOf(record.coursemembershipFK); slot >= 0) {
            // The first record of a node counts.
            QHash<int, const GradingRecord*>& own = ownOfSlot[static_cast<std::size_t>(slot)];
            if (!own.contains(record.gradingcriteriaFK)) {
                own.insert(record.gradingcriteriaFK, &record);
            }
        }
    }
    for (qsizetype i = 0; i < memberships.size(); ++i) {
        m_recordOfNode.insert(memberships[i], std::move(ownOfSlot[static_cast<std::size_t>(i)]));
    }
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        m_recordsOfNode.insert(nodes[i], std::move(ofNodeSlot[static_cast<std::size_t>(i)]));
    }
    for (const GradingCriteria& node : *m_criterias) {
        // A root has no parent and so is nobody's child. A node naming itself as parent is left
        // out, as a walk down the tree would otherwise never end.
        if (node.gradingcriteriaFK && *node.gradingcriteriaFK != node.id) {
            m_children[*node.gradingcriteriaFK].append(&node);
        }
    }
    for (const GradingKey& key : *m_keys) {
        // Of several keys with the same id, the first in the list counts.
        if (!m_keyById.contains(key.id)) {
            m_keyById.insert(key.id, &key);
        }
    }
}

const GradingRecord* GradingTreeIndex::RecordOf(int membershipId, int nodeId) const
{
    const auto own = m_recordOfNode.constFind(membershipId);
    // Null both for a node without a record and for a membership that was not named when the index
    // was built.
    return own == m_recordOfNode.cend() ? nullptr : own->value(nodeId, nullptr);
}

const QList<const GradingRecord*>& GradingTreeIndex::RecordsOfNode(int nodeId) const
{
    // Shared empty list, so that a reference can be returned for an unknown node. A node missing
    // from nodeIds also gets it, even if records for it exist.
    static const QList<const GradingRecord*> none;
    const auto found = m_recordsOfNode.constFind(nodeId);
    return found == m_recordsOfNode.cend() ? none : *found;
}

std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
GradingTreeIndex::ChildrenOf(int nodeId) const
{
    std::vector<std::pair<const GradingCriteria*, const GradingKey*>> children;
    const auto found = m_children.constFind(nodeId);
    if (found == m_children.cend()) {
        return children;
    }
    children.reserve(found->size());
    for (const GradingCriteria* child : *found) {
        // A child whose key id is not in the list gets null, just like a child without a key.
        const GradingKey* key =
            child->gradingKeyFk ? m_keyById.value(*child->gradingKeyFk, nullptr) : nullptr;
        children.emplace_back(child, key);
    }
    return children;
}

// Builds an index for this one membership, which passes over all records. For a whole course,
// build one index with all its membership ids and hand it to the other constructor.
MembershipGradingTreeSource::MembershipGradingTreeSource(const IGradingStore& data,
                                                         const CourseMembership& membership)
    : MembershipGradingTreeSource(std::make_shared<const GradingTreeIndex>(data, QSet<int>{membership.id}),
                                  membership)
{}

MembershipGradingTreeSource::MembershipGradingTreeSource(std::shared_ptr<const GradingTreeIndex> index,
                                                         const CourseMembership& membership)
    : m_index(std::move(index))
    , m_membershipId(membership.id)
{}

const GradingRecord* MembershipGradingTreeSource::GetGradingRecord(const GradingCriteria& node)
{
    return m_index->RecordOf(m_membershipId, node.id);
}

std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
MembershipGradingTreeSource::GetChildren(const GradingCriteria& node)
{
    return m_index->ChildrenOf(node.id);
}

} // namespace vellora
