#pragma once

#include "viewmodels/common/idialogviewmodel.h"

#include "common/datetime.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class Command;
class IContentDialogService;
class INavigationService;
class Messenger;

// Operations that several pages share for their add dialogs.
namespace Commands {

// Makes the view model of an add dialog, initialised with the date the dialog starts on.
using DatedDialogFactory = std::function<std::unique_ptr<IDialogViewModel>(DateTime startDate)>;

// The date an add dialog starts with. Off the schedule page: today. On it, by the schedule's
// calendar mode (the setting CalendarMode): the day shown in day mode; in the week modes (1 five
// days, 2 seven, 5 six) today when today lies in the shown week, else the Monday of the shown week;
// in month mode (3) today in the current month, else the first of the shown month; otherwise today.
DateTime GetInitialDateForDialog(const INavigationService& navigation, int calendarMode,
                                 const DateTime& dateShown);

// The add-appointment dialog; true when it was closed with "Add".
QCoro::Task<bool> AddAppointmentCommand(const INavigationService& navigation, DatedDialogFactory factory,
                                        IContentDialogService& dialogs, int calendarMode, DateTime dateShown);
QCoro::Task<bool> AddAppointmentCommand(DatedDialogFactory factory, IContentDialogService& dialogs,
                                        DateTime startDate);
// The add-lesson dialog (its factory knows the course, if any).
QCoro::Task<void> AddLessonCommand(const INavigationService& navigation, DatedDialogFactory factory,
                                   IContentDialogService& dialogs, int calendarMode, DateTime dateShown);
QCoro::Task<void> AddLessonCommand(DatedDialogFactory factory, IContentDialogService& dialogs,
                                   DateTime startDate);
// The add-student dialog: stays open after each added student and closes with "Done"; a course
// chosen in it is announced once the dialog has closed.
QCoro::Task<void> AddStudentCommandExecute(IAddStudentDialogViewModel& viewModel,
                                           IContentDialogService& dialogs, Messenger& messenger);

} // namespace Commands

} // namespace vellora
