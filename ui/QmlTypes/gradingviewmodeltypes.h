/*
 * Names the grading classes for QML: the setup and tree of a course, its keys and their editor,
 * the grade choosers, a student's grades and the dialogs that add them. Each line expands to a
 * gadget struct that holds registration data only, so QML can type properties with the class while
 * the objects themselves come from C++. The order of the lines does not matter. The includes do,
 * because the registration needs the complete class and not a forward declaration.
 */
#pragma once

#include "viewmodels/grading/addgradeatdatedialogviewmodel.h"
#include "viewmodels/grading/addgradedialogviewmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/coursedetailgradingtreeviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/grading/studentdetailgradesviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

#include "ui/QmlTypes/qmltype.h"

// The grading view models that QML names.
namespace vellora::qmltypes {

VELLORA_QML_UNCREATABLE_TYPE(CourseDetailGradingTreeViewModel, "The grading setup belongs to its term.");
VELLORA_QML_UNCREATABLE_TYPE(CourseDetailGradingCategoryViewModel,
                             "Categories belong to their grading setup.");
VELLORA_QML_UNCREATABLE_TYPE(GradingKeysViewModel, "The key list belongs to its course.");
VELLORA_QML_UNCREATABLE_TYPE(GradingKeyViewModel, "Keys are listed by their course.");
// Expands to the struct PointGradeViewModelForeign, which registers vellora::PointGradeViewModel
// under the QML name PointGradeViewModel. Both names come from the one macro argument, so renaming
// the class renames the type for QML too.
VELLORA_QML_UNCREATABLE_TYPE(PointGradeViewModel, "Rows belong to the key editor.");
VELLORA_QML_UNCREATABLE_TYPE(AddGradingKeyViewModel, "The key editor is made by its opener.");
VELLORA_QML_UNCREATABLE_TYPE(EditGradingKeyViewModel, "The key editor is made by its opener.");
VELLORA_QML_UNCREATABLE_TYPE(GradingTreeViewModel, "The tree belongs to its course.");
VELLORA_QML_UNCREATABLE_TYPE(GradingCategoryViewModel, "Nodes are made by their tree.");
VELLORA_QML_UNCREATABLE_TYPE(EditGradingCategoryViewModel, "Nodes are made by their tree.");
VELLORA_QML_UNCREATABLE_TYPE(EditFinalScoreViewModel, "Nodes are made by their tree.");
VELLORA_QML_UNCREATABLE_TYPE(AddChildGradingCategoryViewModel,
                             "The new category is made by its parent node.");
// The reason is plain text for the author of a QML file and need not be unique: this class and the
// next share one.
VELLORA_QML_UNCREATABLE_TYPE(ChooseGradeViewModel, "The grade buttons belong to their chooser.");
VELLORA_QML_UNCREATABLE_TYPE(GradeToChooseViewModel, "The grade buttons belong to their chooser.");
VELLORA_QML_UNCREATABLE_TYPE(ChoosePointsViewModel, "The points belong to their chooser.");
VELLORA_QML_UNCREATABLE_TYPE(StudentInCourseAppointmentGradeViewModel,
                             "A student's grade is made by the view that lists it.");
VELLORA_QML_UNCREATABLE_TYPE(GradeViewModel, "The overwrite dialog is made by its opener.");
VELLORA_QML_UNCREATABLE_TYPE(StudentInCourseGradesViewModel,
                             "A student's grades belong to the student's page.");
// The argument must be the bare class name: the macro puts vellora:: before it and joins Foreign
// to its end, which a qualified name would break.
VELLORA_QML_UNCREATABLE_TYPE(StudentInCourseGradeNodeViewModel, "Rows are made by their grades list.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailGradesViewModel,
                             "A student's grades belong to the student's term.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailGradeViewModel, "Entries are made by their grades tree.");
VELLORA_QML_UNCREATABLE_TYPE(GradingKeySelectionViewModel, "Key entries belong to their grade entry.");
VELLORA_QML_UNCREATABLE_TYPE(AddGradeAtDateDialogViewModel, "The dialog is made by its opener.");
VELLORA_QML_UNCREATABLE_TYPE(AddGradeDialogViewModel, "The dialog is made by its opener.");
VELLORA_QML_UNCREATABLE_TYPE(GradeToContinueViewModel, "Entries belong to their grade dialog.");

} // namespace vellora::qmltypes
