#pragma once

#include <QString>

// The template names of the dialogs this feature opens: its callers show them by these names, and
// the dialog control factory turns each into the control it builds.
namespace vellora::GradingTemplates {

inline constexpr QLatin1String AddGradingKey("AddGradingKeyTemplate");
inline constexpr QLatin1String CreateGradingCriteria("CreateGradingCriteriaTemplate");
inline constexpr QLatin1String EditGradingCriteria("EditGradingCriteriaTemplate");
inline constexpr QLatin1String EditFinalScore("EditFinalScoreTemplate");
inline constexpr QLatin1String EditGradingCriteriaWeight("EditGradingCriteriaWeightTemplate");
inline constexpr QLatin1String ChooseGrade("ChooseGradeTemplate");
inline constexpr QLatin1String OverwriteGrade("OverwriteGradeTemplate");
inline constexpr QLatin1String AddGradeDialog("AddGradeDialogTemplate");
inline constexpr QLatin1String AddGradeAtDateDialog("AddGradeAtDateDialogTemplate");
inline constexpr QLatin1String SelectStudentsToGrade("SelectStudentsToGradeTemplate");
inline constexpr QLatin1String SelectStudentsNotYetGraded("SelectStudentsNotYetGradedTemplate");

} // namespace vellora::GradingTemplates
