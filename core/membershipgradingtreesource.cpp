#include "membershipgradingtreesource.h"

#include "contracts/igradingstore.h"

namespace vellora {

MembershipGradingTreeSource::MembershipGradingTreeSource(const IGradingStore& data,
                                                         const CourseMembership& membership)
    : m_criterias(data.GradingCriteriaList())
    , m_records(data.GradingRecordList())
    , m_keys(data.GradingKeyList())
{
    for (const GradingRecord& record : *m_records) {
        if (record.coursemembershipFK == membership.id &&
            !m_recordOfNode.contains(record.gradingcriteriaFK)) {
            m_recordOfNode.insert(record.gradingcriteriaFK, &record);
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

const GradingRecord* MembershipGradingTreeSource::GetGradingRecord(const GradingCriteria& node)
{
    return m_recordOfNode.value(node.id, nullptr);
}

std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
MembershipGradingTreeSource::GetChildren(const GradingCriteria& node)
{
    std::vector<std::pair<const GradingCriteria*, const GradingKey*>> children;
    for (const GradingCriteria* child : m_children.value(node.id)) {
        const GradingKey* key =
            child->gradingKeyFk ? m_keyById.value(*child->gradingKeyFk, nullptr) : nullptr;
        children.emplace_back(child, key);
    }
    return children;
}

} // namespace vellora
