#pragma once

#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editattendanceviewmodel.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"
#include "viewmodels/lesson/remarkstatusviewmodel.h"
#include "viewmodels/lesson/seatgridmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include <QtQml/qqml.h>

// The lesson page's view models that its views name, registered here because the view models need
// Qt Core only.
namespace vellora::qmltypes {

struct FacetteListViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::FacetteListViewModel)
    QML_NAMED_ELEMENT(FacetteListViewModel)
    QML_UNCREATABLE("The base of the pages made of tabs.")
};

struct FacetteItemViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::FacetteItemViewModel)
    QML_NAMED_ELEMENT(FacetteItemViewModel)
    QML_UNCREATABLE("The base of a page's tabs.")
};

struct CourseAppointmentViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseAppointmentViewModel)
    QML_NAMED_ELEMENT(CourseAppointmentViewModel)
    QML_UNCREATABLE("Made by the navigation for each lesson opened.")
};

struct CourseAppointmentGradingViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseAppointmentGradingViewModel)
    QML_NAMED_ELEMENT(CourseAppointmentGradingViewModel)
    QML_UNCREATABLE("The grading tab belongs to its lesson page.")
};

struct CourseAppointmentGradeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseAppointmentGradeViewModel)
    QML_NAMED_ELEMENT(CourseAppointmentGradeViewModel)
    QML_UNCREATABLE("A lesson's graded items are read by its grading tab.")
};

struct CourseAppointmentAttendancesViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseAppointmentAttendancesViewModel)
    QML_NAMED_ELEMENT(CourseAppointmentAttendancesViewModel)
    QML_UNCREATABLE("The attendance tab belongs to its lesson page.")
};

struct CourseAppointmentLessonPlanningViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseAppointmentLessonPlanningViewModel)
    QML_NAMED_ELEMENT(CourseAppointmentLessonPlanningViewModel)
    QML_UNCREATABLE("The lesson plan tab belongs to its lesson page.")
};

struct EditAttendanceViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditAttendanceViewModel)
    QML_NAMED_ELEMENT(EditAttendanceViewModel)
    QML_UNCREATABLE("A row of the attendance tab.")
};

struct RemarkStatusSumViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::RemarkStatusSumViewModel)
    QML_NAMED_ELEMENT(RemarkStatusSumViewModel)
    QML_UNCREATABLE("The sum of one reusable remark for a student, made by the student pages.")
};

struct RemarkStatusViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::RemarkStatusViewModel)
    QML_NAMED_ELEMENT(RemarkStatusViewModel)
    QML_UNCREATABLE("An entry of an attendance row's remarks.")
};

struct AttendanceRowsModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AttendanceRowsModel)
    QML_NAMED_ELEMENT(AttendanceRowsModel)
    QML_UNCREATABLE("The rows of the attendance tab.")
};

struct SeatGridModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SeatGridModel)
    QML_NAMED_ELEMENT(SeatGridModel)
    QML_UNCREATABLE("The seats of a seating plan, made by its tab.")
};

struct EditSeatingPlanViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditSeatingPlanViewModel)
    QML_NAMED_ELEMENT(EditSeatingPlanViewModel)
    QML_UNCREATABLE("Made by the navigation for each course whose plan is edited.")
};

struct SeatingStudentsModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SeatingStudentsModel)
    QML_NAMED_ELEMENT(SeatingStudentsModel)
    QML_UNCREATABLE("The students without a seat, made by the seating-plan editor.")
};

struct EditSeatsModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditSeatsModel)
    QML_NAMED_ELEMENT(EditSeatsModel)
    QML_UNCREATABLE("The seats of the seating-plan editor, made by it.")
};

struct StudentInCourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentInCourseViewModel)
    QML_NAMED_ELEMENT(StudentInCourseViewModel)
    QML_UNCREATABLE("A student within a course, made by the pages that show one.")
};

struct SelectOneNotePageViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::SelectOneNotePageViewModel)
    QML_NAMED_ELEMENT(SelectOneNotePageViewModel)
    QML_UNCREATABLE("Made for each linking of a OneNote page.")
};

struct OneNoteNotebookViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::OneNoteNotebookViewModel)
    QML_NAMED_ELEMENT(OneNoteNotebookViewModel)
    QML_UNCREATABLE("Listed by the OneNote page chooser.")
};

struct OneNoteSectionViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::OneNoteSectionViewModel)
    QML_NAMED_ELEMENT(OneNoteSectionViewModel)
    QML_UNCREATABLE("A row of a OneNote notebook.")
};

struct OneNoteSectionRowsForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::OneNoteSectionRows)
    QML_NAMED_ELEMENT(OneNoteSectionRows)
    QML_UNCREATABLE("The rows of a OneNote notebook.")
};

struct OneNotePageViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::OneNotePageViewModel)
    QML_NAMED_ELEMENT(OneNotePageViewModel)
    QML_UNCREATABLE("Listed by the OneNote page chooser.")
};

} // namespace vellora::qmltypes
