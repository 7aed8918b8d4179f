#include "membershipgradingtreesource.h"

#include "contracts/igradingstore.h"

namespace vellora {

GradingTreeIndex::GradingTreeIndex(const IGradingStore& data, const QSet<int>& membershipIds,
                                   const QSet<int>& nodeIds)
    : m_criterias(data.GradingCriteriaList())
    , m_records(data.GradingRecordList())
    , m_keys(data.GradingKeyList())
{
    for (const int id : membershipIds) {
        m_recordOfNode[id];
    }
    for (const int id : nodeIds) {
        m_recordsOfNode[id];
    }
    for (const GradingRecord& record : *m_records) {
        if (const auto ofNode = m_recordsOfNode.find(record.gradingcriteriaFK); ofNode != m_recordsOfNode.end()) {
            ofNode->append(&record);
        }
        const auto own = m_recordOfNode.find(record.coursemembershipFK);
        if (own != m_recordOfNode.end() && !own->contains(record.gradingcriteriaFK)) {
            own->insert(record.gradingcriteriaFK, &record);
        }
    }
    for (const GradingCriteria& node : *m_criterias) {
        if (node.gradingcriteriaFK && *node.gradingcriteriaFK != node.id) {
            m_children[*node.gradingcriteriaFK].append(&node);
        }
    }
    for (const GradingKey& key : *m_keys) {
        if (!m_keyById.contains(key.id)) {
            m_keyById.insert(key.id, &key);
        }
    }
}

const GradingRecord* GradingTreeIndex::RecordOf(int membershipId, int nodeId) const
{
    const auto own = m_recordOfNode.constFind(membershipId);
    return own == m_recordOfNode.cend() ? nullptr : own->value(nodeId, nullptr);
}

const QList<const GradingRecord*>& GradingTreeIndex::RecordsOfNode(int nodeId) const
{
    static const QList<const GradingRecord*> none;
    const auto found = m_recordsOfNode.constFind(nodeId);
    return found == m_recordsOfNode.cend() ? none : *found;
}

std::vector<std::pair<const GradingCriteria*, const GradingKey*>> GradingTreeIndex::ChildrenOf(int nodeId) const
{
    std::vector<std::pair<const GradingCriteria*, const GradingKey*>> children;
    const auto found = m_children.constFind(nodeId);
    if (found == m_children.cend()) {
        return children;
    }
    children.reserve(found->size());
    for (const GradingCriteria* child : *found) {
        const GradingKey* key = child->gradingKeyFk ? m_keyById.value(*child->gradingKeyFk, nullptr) : nullptr;
        children.emplace_back(child, key);
    }
    return children;
}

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
