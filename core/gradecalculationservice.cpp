/*
 * Works out the grade of one node of a grading tree, leaving the arithmetic to
 * GradingSystemExtensions. A leaf takes its grade from its record, while a category combines the
 * RealGrade its children already carry, so a tree has to be worked from the leaves up. The
 * settings are copied into members again on each call that depends on them, so a changed setting
 * counts from the next call but leaves grades stored in nodes as they were.
 */
#include "gradecalculationservice.h"

#include "contracts/ivellorasettingsservice.h"
#include "models/gradingsystemextensions.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellora {

GradeCalculationService::GradeCalculationService(const IVelloraSettingsService& settings)
    : m_settings(settings)
{}

void GradeCalculationService::ReadSettings()
{
    m_behavior = static_cast<GradeCalculationBehavior>(m_settings.GradeCalculationBehavior());
    m_favorStudents = m_settings.FavorStudentsWhenRounding();
}

QString GradeCalculationService::CalculateRealGradeAndEnrich(GradingSystemEnum system,
                                                             GradingCriteriaRecordAggregate& node)
{
    ReadSettings();
    node.RealGrade = CalculateRealGrade(system, node);
    // Only categories follow the configured behaviour here; a leaf is formatted with two decimals.
    const QString format = node.Criteria.isCategory
                               ? GradeCalculationBehaviorExtensions::GetGradeFormat(m_behavior)
                               : u"{0:0.00}"_s;
    // Empty for no grade and −∞.
    node.RealGradeText = GradeCalculationBehaviorExtensions::FormatGrade(format, node.RealGrade, QLocale());
    // Taken from the number and not from the text above, so the rounding of the format does not
    // enter the displayed grade.
    node.DisplayGrade = GetDisplayGrade(system, node.RealGrade);
    return *node.DisplayGrade;
}

double GradeCalculationService::CalculateRealGrade(GradingSystemEnum system,
                                                   const GradingCriteriaRecordAggregate& node)
{
    ReadSettings();
    if (!node.Criteria.isCategory) {
        if (!node.Record) {
            return GradingSystemExtensions::NoGrade;
        }
        return GetGradeValue(system, node.Criteria, node.GradingKey ? &*node.GradingKey : nullptr,
                             &*node.Record);
    }
    // A grade entered on the category itself wins, and the children are not looked at. A record
    // without a grade falls through to them.
    if (node.Record && node.Record->grade) {
        return GradingSystemExtensions::GetCalculatableValue(system, *node.Record->grade);
    }
    std::vector<WeightedGrade> children;
    children.reserve(node.Children.size());
    for (const auto& child : node.Children) {
        // The stored RealGrade is used as it stands, not computed here: enrich the children first,
        // or the category is weighted from outdated values.
        children.push_back({child->Criteria.weight, child->RealGrade});
    }
    return GradingSystemExtensions::GetWeightedGrade(system, m_behavior,
                                                     GradeRoundingMode::For(m_favorStudents), children);
}

double GradeCalculationService::GetGradeValue(GradingSystemEnum system, const GradingCriteria& criteria,
                                              const GradingKey* key, const GradingRecord* record)
{
    return GradingSystemExtensions::GetGradeValue(system, criteria, key, record);
}

int GradeCalculationService::GetMaxPoints(const GradingCriteria& criteria, const GradingKey* key)
{
    return GradingSystemExtensions::GetMaxPoints(criteria, key);
}

QString GradeCalculationService::GetDisplayGrade(GradingSystemEnum system, double realGrade)
{
    ReadSettings();
    return GradingSystemExtensions::GetDisplayGrade(system, GradeRoundingMode::For(m_favorStudents),
                                                    realGrade);
}

} // namespace vellora
