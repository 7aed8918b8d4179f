#pragma once

#include "models/grading.h"
#include "models/gradingsystemenum.h"
#include "models/gradingtreeaggregate.h"

#include <QString>

namespace vellora {

// The grade of one node of a student's tree under the settings GradeCalculationBehavior and
// FavorStudentsWhenRounding, read again on every call.
class IGradeCalculationService
{
public:
    virtual ~IGradeCalculationService() = default;

    // Sets RealGrade, RealGradeText and DisplayGrade of the node (its children must be calculated)
    // and answers the display text.
    virtual QString CalculateRealGradeAndEnrich(GradingSystemEnum system,
                                                GradingCriteriaRecordAggregate& node) = 0;
    // A graded item's record value; a category's overwritten grade or the weighted mean of its
    // children's RealGrade; NoGrade when there is none.
    virtual double CalculateRealGrade(GradingSystemEnum system,
                                      const GradingCriteriaRecordAggregate& node) = 0;
    virtual double GetGradeValue(GradingSystemEnum system, const GradingCriteria& criteria,
                                 const GradingKey* key, const GradingRecord* record) = 0;
    virtual int GetMaxPoints(const GradingCriteria& criteria, const GradingKey* key) = 0;
    // "-" for no grade, else the text of the scale's grade nearest to the value.
    virtual QString GetDisplayGrade(GradingSystemEnum system, double realGrade) = 0;
};

} // namespace vellora
