#pragma once

#include "memorytables.h"

#include "models/gradingsystemextensions.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace vellora {

class IGradingStore;

// The grading trees of the store's in-memory lists, indexed once for the memberships named: a node's
// children, a key by its id, and each named membership's record of a node. An export or a grid that
// grades many students of a course shares one, rather than going through the year's lists for
// each student. It keeps the snapshots it points into, so its pointers stay valid while it lives,
// whatever the store writes meanwhile.
class GradingTreeIndex
{
public:
    // The records of the nodes named are listed per node as well.
    GradingTreeIndex(const IGradingStore& data, const QSet<int>& membershipIds, const QSet<int>& nodeIds = {});

    bool Covers(int membershipId) const { return m_recordOfNode.contains(membershipId); }
    const GradingRecord* RecordOf(int membershipId, int nodeId) const;
    // Every record of a node named, of any membership, in the store's order.
    const QList<const GradingRecord*>& RecordsOfNode(int nodeId) const;
    std::vector<std::pair<const GradingCriteria*, const GradingKey*>> ChildrenOf(int nodeId) const;

private:
    Snapshot<GradingCriteria>::List m_criterias;
    Snapshot<GradingRecord>::List m_records;
    Snapshot<GradingKey>::List m_keys;
    // Of each named membership, its first record of each node.
    QHash<int, QHash<int, const GradingRecord*>> m_recordOfNode;
    QHash<int, QList<const GradingRecord*>> m_recordsOfNode;
    QHash<int, QList<const GradingCriteria*>> m_children;
    QHash<int, const GradingKey*> m_keyById;
};

// One course membership's grading tree, for the data form of
// GradingSystemExtensions::GetCumulativeGrade.
class MembershipGradingTreeSource final : public GradingTreeSource
{
public:
    // Indexes the lists for this membership alone.
    MembershipGradingTreeSource(const IGradingStore& data, const CourseMembership& membership);
    // Reads an index shared with other memberships; it must have been made for this one.
    MembershipGradingTreeSource(std::shared_ptr<const GradingTreeIndex> index, const CourseMembership& membership);

    const GradingRecord* GetGradingRecord(const GradingCriteria& node) override;
    std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
    GetChildren(const GradingCriteria& node) override;

private:
    std::shared_ptr<const GradingTreeIndex> m_index;
    int m_membershipId;
};

} // namespace vellora
