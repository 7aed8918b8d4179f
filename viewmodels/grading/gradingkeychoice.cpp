#include "viewmodels/grading/gradingkeychoice.h"

#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/addgradeatdatedialogviewmodel.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"

#include <utility>

namespace vellora {

QVariantList GradingKeyChoice::KeyObjects() const
{
    return ObjectList(m_keys);
}

int GradingKeyChoice::SelectedKeyId() const
{
    return m_selected != nullptr && m_selected->GradingKey() ? m_selected->GradingKey()->id : -1;
}

std::optional<int> GradingKeyChoice::SelectedKeyMaxPoints() const
{
    if (m_selected == nullptr || !m_selected->GradingKey()) {
        return std::nullopt;
    }
    return m_selected->GradingKey()->maxPoints.value_or(0);
}

void GradingKeyChoice::SetMaxPoints(std::optional<int> maxPoints)
{
    m_maxPoints = GradeEntryRules::ClampMaxPoints(maxPoints);
}

QString GradingKeyChoice::Error() const
{
    return GradeEntryRules::KeyError(m_selected, m_maxPoints);
}

void GradingKeyChoice::Replace(QList<GradingKeySelectionViewModel*> keys)
{
    const QList<GradingKeySelectionViewModel*> old = std::exchange(m_keys, std::move(keys));
    m_selected = nullptr;
    for (GradingKeySelectionViewModel* key : old) {
        key->deleteLater();
    }
}

bool GradingKeyChoice::Select(GradingKeySelectionViewModel* key)
{
    if (key == m_selected) {
        return false;
    }
    m_selected = key;
    return true;
}

} // namespace vellora
