/*
 * Declares the grade calculation over single tree nodes, with the rounding settings held as
 * members that the calculations refresh before use. Since even a plain query may rewrite them,
 * calls on one instance must not overlap between threads.
 */
#pragma once

#include "contracts/igradecalculationservice.h"
#include "models/gradecalculationbehavior.h"

namespace vellora {

class IVelloraSettingsService;

class GradeCalculationService final : public IGradeCalculationService
{
public:
    explicit GradeCalculationService(const IVelloraSettingsService& settings);

    QString CalculateRealGradeAndEnrich(GradingSystemEnum system,
                                        GradingCriteriaRecordAggregate& node) override;
    double CalculateRealGrade(GradingSystemEnum system, const GradingCriteriaRecordAggregate& node) override;
    double GetGradeValue(GradingSystemEnum system, const GradingCriteria& criteria, const GradingKey* key,
                         const GradingRecord* record) override;
    int GetMaxPoints(const GradingCriteria& criteria, const GradingKey* key) override;
    QString GetDisplayGrade(GradingSystemEnum system, double realGrade) override;

private:
    void ReadSettings();

    // Kept by reference, so the settings service must outlive this object.
    const IVelloraSettingsService& m_settings;
    // Placeholder until the first ReadSettings.
    GradeCalculationBehavior m_behavior = GradeCalculationBehavior::Exact;
    bool m_favorStudents = false;
};

} // namespace vellora
