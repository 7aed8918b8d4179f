#pragma once

#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/coursesortingviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"
#include "viewmodels/students/studentdetailviewmodel.h"
#include "viewmodels/students/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/studentsortingviewmodel.h"

#include <QtQml/qqml.h>

// The view-model types of the course and student pages (a list beside the selected item's detail)
// that QML names.
namespace vellora::qmltypes {

struct MasterDetailItemsForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::MasterDetailItems)
    QML_NAMED_ELEMENT(MasterDetailItems)
    QML_UNCREATABLE("Made by its master-detail list.")
};

struct ItemFilterViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ItemFilterViewModel)
    QML_NAMED_ELEMENT(ItemFilterViewModel)
    QML_UNCREATABLE("Made by its master-detail list.")
};

struct DetailViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::DetailViewModel)
    QML_NAMED_ELEMENT(DetailViewModel)
    QML_UNCREATABLE("A detail pane is made by its master.")
};

struct MasterDetailViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::MasterDetailViewModel)
    QML_NAMED_ELEMENT(MasterDetailViewModel)
    QML_UNCREATABLE("A master-detail list is made for its page.")
};

struct CourseDetailViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseDetailViewModel)
    QML_NAMED_ELEMENT(CourseDetailViewModel)
    QML_UNCREATABLE("Made by the course list.")
};

struct CourseDetailTermViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseDetailTermViewModel)
    QML_NAMED_ELEMENT(CourseDetailTermViewModel)
    QML_UNCREATABLE("Made by the course detail pane.")
};

struct StudentsPerformanceViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentsPerformanceViewModel)
    QML_NAMED_ELEMENT(StudentsPerformanceViewModel)
    QML_UNCREATABLE("Made by a course term.")
};

struct StudentPerformanceHeaderViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentPerformanceHeaderViewModel)
    QML_NAMED_ELEMENT(StudentPerformanceHeaderViewModel)
    QML_UNCREATABLE("Made by the performance grid.")
};

struct StudentPerformanceCellViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentPerformanceCellViewModel)
    QML_NAMED_ELEMENT(StudentPerformanceCellViewModel)
    QML_UNCREATABLE("Made by a row of the performance grid.")
};

struct StudentPerformanceGradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentPerformanceGradeViewModel)
    QML_NAMED_ELEMENT(StudentPerformanceGradeViewModel)
    QML_UNCREATABLE("Made by a row of the performance grid.")
};

struct CourseSortingViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseSortingViewModel)
    QML_NAMED_ELEMENT(CourseSortingViewModel)
    QML_UNCREATABLE("Made by the course list.")
};

struct CoursesMasterDetailViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CoursesMasterDetailViewModel)
    QML_NAMED_ELEMENT(CoursesMasterDetailViewModel)
    QML_UNCREATABLE("One for the whole run, made by the program.")
};

struct CoursesMasterDetailPageForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CoursesMasterDetailPage)
    QML_NAMED_ELEMENT(CoursesMasterDetailPage)
    QML_UNCREATABLE("Made by navigation.")
};

struct StudentDetailViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailViewModel)
    QML_NAMED_ELEMENT(StudentDetailViewModel)
    QML_UNCREATABLE("Made by the student list.")
};

struct CourseSelectionViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseSelectionViewModel)
    QML_NAMED_ELEMENT(CourseSelectionViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct CourseTermViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseTermViewModel)
    QML_NAMED_ELEMENT(CourseTermViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailHeaderViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailHeaderViewModel)
    QML_NAMED_ELEMENT(StudentDetailHeaderViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailContactInfoViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailContactInfoViewModel)
    QML_NAMED_ELEMENT(StudentDetailContactInfoViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct ContactInfoViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ContactInfoViewModel)
    QML_NAMED_ELEMENT(ContactInfoViewModel)
    QML_UNCREATABLE("Made by the student's contact tab.")
};

struct AddContactInfoViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddContactInfoViewModel)
    QML_NAMED_ELEMENT(AddContactInfoViewModel)
    QML_UNCREATABLE("Made by the student's contact tab.")
};

struct EditContactInfoViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditContactInfoViewModel)
    QML_NAMED_ELEMENT(EditContactInfoViewModel)
    QML_UNCREATABLE("Made by a contact of the student's contact tab.")
};

struct StudentDetailTermViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailTermViewModel)
    QML_NAMED_ELEMENT(StudentDetailTermViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailAttendanceSumViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailAttendanceSumViewModel)
    QML_NAMED_ELEMENT(StudentDetailAttendanceSumViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailAttendanceRemarkStatusSumViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailAttendanceRemarkStatusSumViewModel)
    QML_NAMED_ELEMENT(StudentDetailAttendanceRemarkStatusSumViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailLessonsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailLessonsViewModel)
    QML_NAMED_ELEMENT(StudentDetailLessonsViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailLessonViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailLessonViewModel)
    QML_NAMED_ELEMENT(StudentDetailLessonViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentDetailGradeRowViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentDetailGradeRowViewModel)
    QML_NAMED_ELEMENT(StudentDetailGradeRowViewModel)
    QML_UNCREATABLE("Made by the student detail.")
};

struct StudentSortingViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentSortingViewModel)
    QML_NAMED_ELEMENT(StudentSortingViewModel)
    QML_UNCREATABLE("Made by the student list.")
};

struct StudentsMasterDetailViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentsMasterDetailViewModel)
    QML_NAMED_ELEMENT(StudentsMasterDetailViewModel)
    QML_UNCREATABLE("One for the whole run, made by the program.")
};

struct StudentsMasterDetailPageForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentsMasterDetailPage)
    QML_NAMED_ELEMENT(StudentsMasterDetailPage)
    QML_UNCREATABLE("Made by navigation.")
};

} // namespace vellora::qmltypes
