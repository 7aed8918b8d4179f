/*
 * Makes the shared, course, schedule, settings and start-up view models known to QML by type.
 * Nearly all are uncreatable: C++ makes the object with the services it needs and a view only
 * receives it, so a view that tries to declare one gets the entry's sentence as the reason. Two
 * helpers without such an owner, ResponsiveLayout and ObjectRowsModel, may be declared by the
 * views themselves. A type added here needs its full declaration, so its header belongs in the
 * includes above.
 */
#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/objectrowsmodel.h"
#include "viewmodels/common/responsivelayout.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/courses/addcourseviewmodel.h"
#include "viewmodels/courses/courseformviewmodel.h"
#include "viewmodels/courses/coursepageviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/editcourseviewmodel.h"
#include "viewmodels/courses/exportcoursetoexcelviewmodel.h"
#include "viewmodels/courses/studentperformanceviewmodel.h"
#include "viewmodels/schedule/acceptcanceldaysviewmodel.h"
#include "viewmodels/schedule/addappointmentviewmodel.h"
#include "viewmodels/schedule/addlessonviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"
#include "viewmodels/schedule/changelessonplanquickviewmodel.h"
#include "viewmodels/schedule/choosecalendarsviewmodel.h"
#include "viewmodels/schedule/edittitlenotesviewmodel.h"
#include "viewmodels/schedule/holidayviewmodel.h"
#include "viewmodels/schedule/schedulecloudcalendars.h"
#include "viewmodels/schedule/scheduleentryformviewmodel.h"
#include "viewmodels/schedule/scheduleviewmodel.h"
#include "viewmodels/schedule/scheduleweekmodel.h"
#include "viewmodels/settings/checkloginpasswordviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"
#include "viewmodels/shell/startupbackuplistmodel.h"
#include "viewmodels/shell/startuprescueviewmodel.h"
#include "viewmodels/shell/toastlistmodel.h"

#include "ui/QmlTypes/qmltype.h"

// The view-model types that QML names, registered here because the view models need Qt Core only.
namespace vellora::qmltypes {

// Creatable, so a view can declare its own instance. QML passes no constructor arguments, which
// means the class must stay constructible without them.
VELLORA_QML_TYPE(ResponsiveLayout);
// The second argument is the message for whoever tries to create the type in QML; it should name
// the real maker, so that the reader knows where to get the object instead.
VELLORA_QML_UNCREATABLE_TYPE(Command, "A command belongs to its view model.");
VELLORA_QML_UNCREATABLE_TYPE(MenuItemViewModel, "Menus are built by their view models.");
VELLORA_QML_UNCREATABLE_TYPE(ToastListModel, "The toast list belongs to the toast service.");

// Made by the views that list a view model's objects.
VELLORA_QML_TYPE(ObjectRowsModel);
VELLORA_QML_UNCREATABLE_TYPE(UiScaler, "The scaler is made by the composition root.");
VELLORA_QML_UNCREATABLE_TYPE(StartupRescueViewModel, "The start's rescue is made by the main window.");
VELLORA_QML_UNCREATABLE_TYPE(StartupBackupListModel, "The start's rescue lists the backups.");
VELLORA_QML_UNCREATABLE_TYPE(CheckLoginPasswordViewModel,
                             "The start-up password prompt is made by the main window.");
VELLORA_QML_UNCREATABLE_TYPE(ContentDialogModel, "Dialogs are opened by the dialog service.");
VELLORA_QML_UNCREATABLE_TYPE(CourseViewModel, "Courses are wrapped by the pages that list them.");
VELLORA_QML_UNCREATABLE_TYPE(CoursePageViewModel, "The course page's view model is made by navigation.");
VELLORA_QML_UNCREATABLE_TYPE(StudentPerformanceViewModel, "Made by the course's students tab.");
// The base has an entry besides AddCourseViewModel and EditCourseViewModel, so a form shared by
// both dialogs can take its view model by the common type.
VELLORA_QML_UNCREATABLE_TYPE(CourseFormViewModel, "The base of the add-course and edit-course dialogs.");
VELLORA_QML_UNCREATABLE_TYPE(AddCourseViewModel, "The add-course dialog is opened by the shell.");
VELLORA_QML_UNCREATABLE_TYPE(EditCourseViewModel, "The edit-course dialog is opened by its course.");
VELLORA_QML_UNCREATABLE_TYPE(ExportCourseToExcelViewModel, "The export dialog is opened by its course.");
VELLORA_QML_UNCREATABLE_TYPE(ScheduleViewModel, "The schedule is made by the shell.");
VELLORA_QML_UNCREATABLE_TYPE(ScheduleWeekModel, "Made by the schedule page.");
VELLORA_QML_UNCREATABLE_TYPE(AppointmentViewModel, "Made by the schedule and the lesson lists.");
// No include bears this name; the declaration comes in with the schedule's headers. The same holds
// for CalendarViewModel below.
VELLORA_QML_UNCREATABLE_TYPE(CalendarModeViewModel, "Listed by the schedule.");
VELLORA_QML_UNCREATABLE_TYPE(AcceptCancelDaysViewModel, "Made by the schedule.");
VELLORA_QML_UNCREATABLE_TYPE(ScheduleCloudCalendars, "Made with the schedule.");
VELLORA_QML_UNCREATABLE_TYPE(ChooseCalendarsViewModel, "Made by the schedule's cloud calendar.");
VELLORA_QML_UNCREATABLE_TYPE(CalendarViewModel, "Listed by the calendar choice.");
// Like the course form, this is registered as a common type, here for the lesson and appointment
// dialogs, whose own types follow.
VELLORA_QML_UNCREATABLE_TYPE(ScheduleEntryFormViewModel,
                             "The form of the add-lesson and add-appointment dialogs.");
VELLORA_QML_UNCREATABLE_TYPE(AddLessonViewModel, "Made by the add-lesson commands.");
VELLORA_QML_UNCREATABLE_TYPE(AddAppointmentViewModel, "Made by the add-appointment commands.");
VELLORA_QML_UNCREATABLE_TYPE(OptionsSettingsViewModel, "Made by the shell.");
VELLORA_QML_UNCREATABLE_TYPE(HolidayViewModel, "The options make the entries.");
VELLORA_QML_UNCREATABLE_TYPE(EditTitleNotesViewModel, "Made by the appointment's menu.");
VELLORA_QML_UNCREATABLE_TYPE(ChangeLessonPlanQuickViewModel, "Made by the lesson's menu.");

} // namespace vellora::qmltypes
