#pragma once

#include "models/gradingsystemenum.h"

#include <QObject>
#include <QVariantMap>

namespace vellora::gallery {

// The grading dialogs over the course list, on the demo store's course with the most students: the
// key editor of a scale, the new, edited and weighed category, the final score's scale, the grade
// chooser of a scale or in points, and the overwrite of a category's grade.
QVariantMap GradingKeyEditorProperties(QObject& owner, GradingSystemEnum system);
QVariantMap CreateCategoryDialogProperties(QObject& owner);
QVariantMap EditCategoryDialogProperties(QObject& owner);
QVariantMap EditFinalScoreDialogProperties(QObject& owner);
QVariantMap EditWeightDialogProperties(QObject& owner);
QVariantMap ChooseGradeDialogProperties(QObject& owner, GradingSystemEnum system, bool points);
QVariantMap OverwriteGradeDialogProperties(QObject& owner);

} // namespace vellora::gallery
