/*
 * Walks one student's grading tree bottom-up with a caller's function, each node's flag sparing
 * finished work until it is reset.
 */
#include "gradingtreeaggregate.h"

namespace vellora {

bool GradingCriteriaRecordAggregate::Calculate(
    const std::function<void(GradingCriteriaRecordAggregate&)>& calculate)
{
    // A finished node skips its whole subtree, so a reset of a descendant alone goes unnoticed
    // from here.
    if (!IsCalculated) {
        for (const auto& child : Children)
            child->Calculate(calculate);
        calculate(*this);
    }
    IsCalculated = true;
    return true;
}

void GradingCriteriaRecordAggregate::ForgetCalculation()
{
    IsCalculated = false;
    for (const auto& child : Children)
        child->ForgetCalculation();
}

QString GradingCriteriaRecordAggregate::ToString() const
{
    QString text = Criteria.title.value_or(QString()) + u' ';
    if (Record && Record->grade)
        text += QString::number(*Record->grade);
    return text;
}

} // namespace vellora
