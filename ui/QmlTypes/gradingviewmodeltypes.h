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

#include <QtQml/qqml.h>

// The grading view models that QML names.
namespace vellora::qmltypes {

struct CourseDetailGradingTreeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseDetailGradingTreeViewModel)
    QML_NAMED_ELEMENT(CourseDetailGradingTreeViewModel)
    QML_UNCREATABLE("The grading setup belongs to its term.")
};

struct CourseDetailGradingCategoryViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseDetailGradingCategoryViewModel)
    QML_NAMED_ELEMENT(CourseDetailGradingCategoryViewModel)
    QML_UNCREATABLE("Categories belong to their grading setup.")
};

struct GradingKeysViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradingKeysViewModel)
    QML_NAMED_ELEMENT(GradingKeysViewModel)
    QML_UNCREATABLE("The key list belongs to its course.")
};

struct GradingKeyViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradingKeyViewModel)
    QML_NAMED_ELEMENT(GradingKeyViewModel)
    QML_UNCREATABLE("Keys are listed by their course.")
};

struct PointGradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::PointGradeViewModel)
    QML_NAMED_ELEMENT(PointGradeViewModel)
    QML_UNCREATABLE("Rows belong to the key editor.")
};

struct AddGradingKeyViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddGradingKeyViewModel)
    QML_NAMED_ELEMENT(AddGradingKeyViewModel)
    QML_UNCREATABLE("The key editor is made by its opener.")
};

struct EditGradingKeyViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditGradingKeyViewModel)
    QML_NAMED_ELEMENT(EditGradingKeyViewModel)
    QML_UNCREATABLE("The key editor is made by its opener.")
};

struct GradingTreeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradingTreeViewModel)
    QML_NAMED_ELEMENT(GradingTreeViewModel)
    QML_UNCREATABLE("The tree belongs to its course.")
};

struct GradingCategoryViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradingCategoryViewModel)
    QML_NAMED_ELEMENT(GradingCategoryViewModel)
    QML_UNCREATABLE("Nodes are made by their tree.")
};

struct EditGradingCategoryViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditGradingCategoryViewModel)
    QML_NAMED_ELEMENT(EditGradingCategoryViewModel)
    QML_UNCREATABLE("Nodes are made by their tree.")
};

struct EditFinalScoreViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditFinalScoreViewModel)
    QML_NAMED_ELEMENT(EditFinalScoreViewModel)
    QML_UNCREATABLE("Nodes are made by their tree.")
};

struct AddChildGradingCategoryViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddChildGradingCategoryViewModel)
    QML_NAMED_ELEMENT(AddChildGradingCategoryViewModel)
    QML_UNCREATABLE("The new category is made by its parent node.")
};

struct ChooseGradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChooseGradeViewModel)
    QML_NAMED_ELEMENT(ChooseGradeViewModel)
    QML_UNCREATABLE("The grade buttons belong to their chooser.")
};

struct GradeToChooseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradeToChooseViewModel)
    QML_NAMED_ELEMENT(GradeToChooseViewModel)
    QML_UNCREATABLE("The grade buttons belong to their chooser.")
};

struct ChoosePointsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChoosePointsViewModel)
    QML_NAMED_ELEMENT(ChoosePointsViewModel)
    QML_UNCREATABLE("The points belong to their chooser.")
};

struct StudentInCourseAppointmentGradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentInCourseAppointmentGradeViewModel)
    QML_NAMED_ELEMENT(StudentInCourseAppointmentGradeViewModel)
    QML_UNCREATABLE("A student's grade is made by the view that lists it.")
};

struct GradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradeViewModel)
    QML_NAMED_ELEMENT(GradeViewModel)
    QML_UNCREATABLE("The overwrite dialog is made by its opener.")
};

struct StudentInCourseGradesViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentInCourseGradesViewModel)
    QML_NAMED_ELEMENT(StudentInCourseGradesViewModel)
    QML_UNCREATABLE("A student's grades belong to the student's page.")
};

struct StudentInCourseGradeNodeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentInCourseGradeNodeViewModel)
    QML_NAMED_ELEMENT(StudentInCourseGradeNodeViewModel)
    QML_UNCREATABLE("Rows are made by their grades list.")
};

struct StudentDetailGradesViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailGradesViewModel)
    QML_NAMED_ELEMENT(StudentDetailGradesViewModel)
    QML_UNCREATABLE("A student's grades belong to the student's term.")
};

struct StudentDetailGradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailGradeViewModel)
    QML_NAMED_ELEMENT(StudentDetailGradeViewModel)
    QML_UNCREATABLE("Entries are made by their grades tree.")
};

struct GradingKeySelectionViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradingKeySelectionViewModel)
    QML_NAMED_ELEMENT(GradingKeySelectionViewModel)
    QML_UNCREATABLE("Key entries belong to their grade entry.")
};

struct AddGradeAtDateDialogViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddGradeAtDateDialogViewModel)
    QML_NAMED_ELEMENT(AddGradeAtDateDialogViewModel)
    QML_UNCREATABLE("The dialog is made by its opener.")
};

struct AddGradeDialogViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddGradeDialogViewModel)
    QML_NAMED_ELEMENT(AddGradeDialogViewModel)
    QML_UNCREATABLE("The dialog is made by its opener.")
};

struct GradeToContinueViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::GradeToContinueViewModel)
    QML_NAMED_ELEMENT(GradeToContinueViewModel)
    QML_UNCREATABLE("Entries belong to their grade dialog.")
};

} // namespace vellora::qmltypes
