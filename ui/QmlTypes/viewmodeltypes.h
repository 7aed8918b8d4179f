#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/objectrowsmodel.h"
#include "viewmodels/common/responsivelayout.h"
#include "viewmodels/common/uiscaler.h"
#include "viewmodels/courses/addcourseviewmodel.h"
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

#include <QtQml/qqml.h>

// The view-model types that QML names, registered here because the view models need Qt Core only.
namespace vellora::qmltypes {

struct ResponsiveLayoutForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ResponsiveLayout)
    QML_NAMED_ELEMENT(ResponsiveLayout)
};

struct CommandForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::Command)
    QML_NAMED_ELEMENT(Command)
    QML_UNCREATABLE("A command belongs to its view model.")
};

struct MenuItemViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::MenuItemViewModel)
    QML_NAMED_ELEMENT(MenuItemViewModel)
    QML_UNCREATABLE("Menus are built by their view models.")
};

struct ToastListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ToastListModel)
    QML_NAMED_ELEMENT(ToastListModel)
    QML_UNCREATABLE("The toast list belongs to the toast service.")
};

// Made by the views that list a view model's objects.
struct ObjectRowsModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ObjectRowsModel)
    QML_NAMED_ELEMENT(ObjectRowsModel)
};

struct UiScalerForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::UiScaler)
    QML_NAMED_ELEMENT(UiScaler)
    QML_UNCREATABLE("The scaler is made by the composition root.")
};

struct StartupRescueViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StartupRescueViewModel)
    QML_NAMED_ELEMENT(StartupRescueViewModel)
    QML_UNCREATABLE("The start's rescue is made by the main window.")
};

struct StartupBackupListModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StartupBackupListModel)
    QML_NAMED_ELEMENT(StartupBackupListModel)
    QML_UNCREATABLE("The start's rescue lists the backups.")
};

struct CheckLoginPasswordViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CheckLoginPasswordViewModel)
    QML_NAMED_ELEMENT(CheckLoginPasswordViewModel)
    QML_UNCREATABLE("The start-up password prompt is made by the main window.")
};

struct ContentDialogModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ContentDialogModel)
    QML_NAMED_ELEMENT(ContentDialogModel)
    QML_UNCREATABLE("Dialogs are opened by the dialog service.")
};

struct CourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CourseViewModel)
    QML_NAMED_ELEMENT(CourseViewModel)
    QML_UNCREATABLE("Courses are wrapped by the pages that list them.")
};

struct CoursePageViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CoursePageViewModel)
    QML_NAMED_ELEMENT(CoursePageViewModel)
    QML_UNCREATABLE("The course page's view model is made by navigation.")
};

struct StudentPerformanceViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::StudentPerformanceViewModel)
    QML_NAMED_ELEMENT(StudentPerformanceViewModel)
    QML_UNCREATABLE("Made by the course's students tab.")
};

struct AddCourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddCourseViewModel)
    QML_NAMED_ELEMENT(AddCourseViewModel)
    QML_UNCREATABLE("The add-course dialog is opened by the shell.")
};

struct EditCourseViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditCourseViewModel)
    QML_NAMED_ELEMENT(EditCourseViewModel)
    QML_UNCREATABLE("The edit-course dialog is opened by its course.")
};

struct ExportCourseToExcelViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ExportCourseToExcelViewModel)
    QML_NAMED_ELEMENT(ExportCourseToExcelViewModel)
    QML_UNCREATABLE("The export dialog is opened by its course.")
};

struct ScheduleViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ScheduleViewModel)
    QML_NAMED_ELEMENT(ScheduleViewModel)
    QML_UNCREATABLE("The schedule is made by the shell.")
};

struct ScheduleWeekModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ScheduleWeekModel)
    QML_NAMED_ELEMENT(ScheduleWeekModel)
    QML_UNCREATABLE("Made by the schedule page.")
};

struct AppointmentViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AppointmentViewModel)
    QML_NAMED_ELEMENT(AppointmentViewModel)
    QML_UNCREATABLE("Made by the schedule and the lesson lists.")
};

struct CalendarModeViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CalendarModeViewModel)
    QML_NAMED_ELEMENT(CalendarModeViewModel)
    QML_UNCREATABLE("Listed by the schedule.")
};

struct AcceptCancelDaysViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AcceptCancelDaysViewModel)
    QML_NAMED_ELEMENT(AcceptCancelDaysViewModel)
    QML_UNCREATABLE("Made by the schedule.")
};

struct ScheduleCloudCalendarsForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ScheduleCloudCalendars)
    QML_NAMED_ELEMENT(ScheduleCloudCalendars)
    QML_UNCREATABLE("Made with the schedule.")
};

struct ChooseCalendarsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChooseCalendarsViewModel)
    QML_NAMED_ELEMENT(ChooseCalendarsViewModel)
    QML_UNCREATABLE("Made by the schedule's cloud calendar.")
};

struct CalendarViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::CalendarViewModel)
    QML_NAMED_ELEMENT(CalendarViewModel)
    QML_UNCREATABLE("Listed by the calendar choice.")
};

struct ScheduleEntryFormViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ScheduleEntryFormViewModel)
    QML_NAMED_ELEMENT(ScheduleEntryFormViewModel)
    QML_UNCREATABLE("The form of the add-lesson and add-appointment dialogs.")
};

struct AddLessonViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddLessonViewModel)
    QML_NAMED_ELEMENT(AddLessonViewModel)
    QML_UNCREATABLE("Made by the add-lesson commands.")
};

struct AddAppointmentViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::AddAppointmentViewModel)
    QML_NAMED_ELEMENT(AddAppointmentViewModel)
    QML_UNCREATABLE("Made by the add-appointment commands.")
};

struct OptionsSettingsViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::OptionsSettingsViewModel)
    QML_NAMED_ELEMENT(OptionsSettingsViewModel)
    QML_UNCREATABLE("Made by the shell.")
};

struct HolidayViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::HolidayViewModel)
    QML_NAMED_ELEMENT(HolidayViewModel)
    QML_UNCREATABLE("The options make the entries.")
};

struct EditTitleNotesViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::EditTitleNotesViewModel)
    QML_NAMED_ELEMENT(EditTitleNotesViewModel)
    QML_UNCREATABLE("Made by the appointment's menu.")
};

struct ChangeLessonPlanQuickViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vellora::ChangeLessonPlanQuickViewModel)
    QML_NAMED_ELEMENT(ChangeLessonPlanQuickViewModel)
    QML_UNCREATABLE("Made by the lesson's menu.")
};

} // namespace vellora::qmltypes
