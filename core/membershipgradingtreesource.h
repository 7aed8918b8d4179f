#pragma once

#include "memorytables.h"

#include "models/gradingsystemextensions.h"

#include <QHash>

namespace vellora {

class IGradingStore;

// One course membership's grading tree as the store's in-memory lists hold it, for the data form of
// GradingSystemExtensions::GetCumulativeGrade. It keeps the snapshots it points into, so the
// pointers it hands out stay valid while it lives, whatever the store writes meanwhile.
class MembershipGradingTreeSource final : public GradingTreeSource
{
public:
    MembershipGradingTreeSource(const IGradingStore& data, const CourseMembership& membership);

    const GradingRecord* GetGradingRecord(const GradingCriteria& node) override;
    std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
    GetChildren(const GradingCriteria& node) override;

private:
    Snapshot<GradingCriteria>::List m_criterias;
    Snapshot<GradingRecord>::List m_records;
    Snapshot<GradingKey>::List m_keys;
    QHash<int, const GradingRecord*> m_recordOfNode;
    QHash<int, QList<const GradingCriteria*>> m_children;
    QHash<int, const GradingKey*> m_keyById;
};

} // namespace vellora
