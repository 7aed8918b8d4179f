/*
 * Gives QML names for the classes behind a lesson: the tabs and their bases, the rows and seats
 * they list, the seating-plan editor and the note page chooser. The classes come from several
 * view-model folders and are gathered here by the page that uses them. Every entry is uncreatable,
 * so a QML file can declare a property of such a type but gets the instance from C++.
 */
#pragma once

#include "viewmodels/common/seatgridmodel.h"
#include "viewmodels/common/seatingplantabviewmodel.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"
#include "viewmodels/grading/courseappointmentgradeviewmodel.h"
#include "viewmodels/grading/courseappointmentgradingviewmodel.h"
#include "viewmodels/lesson/courseappointmentattendancesviewmodel.h"
#include "viewmodels/lesson/courseappointmentlessonplanningviewmodel.h"
#include "viewmodels/lesson/courseappointmentviewmodel.h"
#include "viewmodels/lesson/editseatingplanviewmodel.h"
#include "viewmodels/lesson/selectonenotepageviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/students/remarkstatusviewmodel.h"

#include "ui/QmlTypes/qmltype.h"

// The lesson page's view models that its views name, registered here because the view models need
// Qt Core only.
namespace vellora::qmltypes {

// A base registered by name lets a QML property accept any of its subclasses, so one view can
// serve several kinds of page.
VELLORA_QML_UNCREATABLE_TYPE(FacetteListViewModel, "The base of the pages made of tabs.");
VELLORA_QML_UNCREATABLE_TYPE(FacetteItemViewModel, "The base of a page's tabs.");
VELLORA_QML_UNCREATABLE_TYPE(SeatingPlanTabViewModel, "The base of the attendance and grading tabs.");
VELLORA_QML_UNCREATABLE_TYPE(CourseAppointmentViewModel, "Made by the navigation for each lesson opened.");
VELLORA_QML_UNCREATABLE_TYPE(CourseAppointmentGradingViewModel,
                             "The grading tab belongs to its lesson page.");
VELLORA_QML_UNCREATABLE_TYPE(CourseAppointmentGradeViewModel,
                             "A lesson's graded items are read by its grading tab.");
VELLORA_QML_UNCREATABLE_TYPE(CourseAppointmentAttendancesViewModel,
                             "The attendance tab belongs to its lesson page.");
VELLORA_QML_UNCREATABLE_TYPE(CourseAppointmentLessonPlanningViewModel,
                             "The lesson plan tab belongs to its lesson page.");
VELLORA_QML_UNCREATABLE_TYPE(EditAttendanceViewModel, "A row of the attendance tab.");
// The comma in the reason does not split the macro's arguments, because it stands inside a string
// literal; a comma outside the quotes would.
VELLORA_QML_UNCREATABLE_TYPE(RemarkStatusSumViewModel,
                             "The sum of one reusable remark for a student, made by the student pages.");
VELLORA_QML_UNCREATABLE_TYPE(RemarkStatusViewModel, "An entry of an attendance row's remarks.");
// The model has its own line beside EditAttendanceViewModel, the class of a row: naming a model in
// QML says nothing about the type of its rows.
VELLORA_QML_UNCREATABLE_TYPE(AttendanceRowsModel, "The rows of the attendance tab.");
VELLORA_QML_UNCREATABLE_TYPE(SeatGridModel, "The seats of a seating plan, made by its tab.");
VELLORA_QML_UNCREATABLE_TYPE(EditSeatingPlanViewModel,
                             "Made by the navigation for each course whose plan is edited.");
VELLORA_QML_UNCREATABLE_TYPE(SeatingStudentsModel,
                             "The students without a seat, made by the seating-plan editor.");
VELLORA_QML_UNCREATABLE_TYPE(EditSeatsModel, "The seats of the seating-plan editor, made by it.");
VELLORA_QML_UNCREATABLE_TYPE(StudentInCourseViewModel,
                             "A student within a course, made by the pages that show one.");
VELLORA_QML_UNCREATABLE_TYPE(SelectOneNotePageViewModel, "Made for each linking of a OneNote page.");
VELLORA_QML_UNCREATABLE_TYPE(OneNoteNotebookViewModel, "Listed by the OneNote page chooser.");
VELLORA_QML_UNCREATABLE_TYPE(OneNoteSectionViewModel, "A row of a OneNote notebook.");
// One line per class: a second one for the same class in this namespace would define
// OneNoteSectionRowsForeign twice and not compile.
VELLORA_QML_UNCREATABLE_TYPE(OneNoteSectionRows, "The rows of a OneNote notebook.");
VELLORA_QML_UNCREATABLE_TYPE(OneNotePageViewModel, "Listed by the OneNote page chooser.");

} // namespace vellora::qmltypes
