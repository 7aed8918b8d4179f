/*
 * Registers what the course and student pages are made of: the list and detail types, the course
 * side with its performance grid, and the student side with contacts, attendance, lessons and
 * grades. The lines are declarations that moc turns into metadata, from which the types are
 * registered with the QML module of the target that compiles them. No module name stands here, so
 * the build decides which import makes the names visible.
 */
#pragma once

#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/courses/courseselectionviewmodel.h"
#include "viewmodels/courses/coursesmasterdetailviewmodel.h"
#include "viewmodels/courses/coursesortingviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/studentpages/studentsmasterdetailviewmodel.h"
#include "viewmodels/students/studentdetailcontactinfoviewmodel.h"
#include "viewmodels/students/studentsortingviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

// The view-model types of the course and student pages (a list beside the selected item's detail)
// that QML names.
namespace vellora::qmltypes {

VELLORA_QML_UNCREATABLE_TYPE(MasterDetailItems, "Made by its master-detail list.");
VELLORA_QML_UNCREATABLE_TYPE(ItemFilterViewModel, "Made by its master-detail list.");
// Being uncreatable concerns QML alone: C++ still constructs the class, with whatever arguments
// its constructor takes.
VELLORA_QML_UNCREATABLE_TYPE(DetailViewModel, "A detail pane is made by its master.");
VELLORA_QML_UNCREATABLE_TYPE(MasterDetailViewModel, "A master-detail list is made for its page.");
VELLORA_QML_UNCREATABLE_TYPE(CourseDetailViewModel, "Made by the course list.");
VELLORA_QML_UNCREATABLE_TYPE(CourseDetailTermViewModel, "Made by the course detail pane.");
VELLORA_QML_UNCREATABLE_TYPE(StudentsPerformanceViewModel, "Made by a course term.");
VELLORA_QML_UNCREATABLE_TYPE(StudentPerformanceHeaderViewModel, "Made by the performance grid.");
VELLORA_QML_UNCREATABLE_TYPE(StudentPerformanceCellViewModel, "Made by a row of the performance grid.");
VELLORA_QML_UNCREATABLE_TYPE(StudentPerformanceGradeViewModel, "Made by a row of the performance grid.");
VELLORA_QML_UNCREATABLE_TYPE(CourseSortingViewModel, "Made by the course list.");
// This view model and the page on the next line are two types with different lifetimes: the first
// lasts for the whole run, the second is made by navigation. Their reasons keep them apart for
// whoever tries to create one.
VELLORA_QML_UNCREATABLE_TYPE(CoursesMasterDetailViewModel, "One for the whole run, made by the program.");
VELLORA_QML_UNCREATABLE_TYPE(CoursesMasterDetailPage, "Made by navigation.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailViewModel, "Made by the student list.");
VELLORA_QML_UNCREATABLE_TYPE(CourseSelectionViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(CourseTermViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailHeaderViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailContactInfoViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(ContactInfoViewModel, "Made by the student's contact tab.");
// Registered although it is a base, so that QML shared by the add and edit dialogs can name one
// type for both.
VELLORA_QML_UNCREATABLE_TYPE(ContactDialogViewModel, "The base of the contact tab's add and edit dialogs.");
VELLORA_QML_UNCREATABLE_TYPE(AddContactInfoViewModel, "Made by the student's contact tab.");
VELLORA_QML_UNCREATABLE_TYPE(EditContactInfoViewModel, "Made by a contact of the student's contact tab.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailTermViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailAttendanceSumViewModel, "Made by the student detail.");
// Differs from the line above only by RemarkStatus in its name; the QML name is the full class
// name, so a shortened one would not resolve.
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailAttendanceRemarkStatusSumViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailLessonsViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailLessonViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentDetailGradeRowViewModel, "Made by the student detail.");
VELLORA_QML_UNCREATABLE_TYPE(StudentSortingViewModel, "Made by the student list.");
VELLORA_QML_UNCREATABLE_TYPE(StudentsMasterDetailViewModel, "One for the whole run, made by the program.");
VELLORA_QML_UNCREATABLE_TYPE(StudentsMasterDetailPage, "Made by navigation.");

} // namespace vellora::qmltypes
