/*
 * Picks the start date for add dialogs and runs the dialogs that add appointments, lessons and
 * students. The appointment and lesson commands each come as a pair: one overload derives the date
 * from the page and calendar mode, then hands over to the other, which builds the view model
 * through the factory and awaits the dialog. The student command works on a view model its caller
 * owns and announces its start and the selected course through the messenger.
 */
#include "viewmodels/common/commands.h"

#include "viewmodels/common/command.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/shellmessages.h"

#include "common/datetimeextensions.h"
#include "contracts/inavigationservice.h"
#include "localization/resources.h"
#include "viewmodels/common/dialogtemplates.h"

namespace vellora::Commands {

namespace {

// Days of the shown week by calendar mode; 0 for the modes that show no week.
int WeekSpan(int calendarMode)
{
    switch (calendarMode) {
    case 1:
        return 5;
    case 2:
        return 7;
    case 5:
        return 6;
    default:
        return 0;
    }
}

// "Add" with the dialog's save command, "Cancel" without a command.
DialogRequest AddRequest(IDialogViewModel& viewModel, QString title, QString templateName)
{
    DialogRequest request(viewModel.DialogContext(), std::move(title), std::move(templateName),
                          Resources::Add(), viewModel.DialogSaveCommand(), Resources::Cancel());
    return request;
}

} // namespace

// The tests run from page to mode, so off the schedule page neither calendarMode nor dateShown has
// any effect.
DateTime GetInitialDateForDialog(const INavigationService& navigation, int calendarMode,
                                 const DateTime& dateShown)
{
    const DateTime today = DateTime::Today();
    if (!navigation.IsCurrentPage(QStringLiteral("Views.ScheduleView"))) {
        return today;
    }
    if (calendarMode == 0) {
        return dateShown;
    }
    // With mode 1, a shown date of Monday the 3rd and today the 12th, the 3rd plus 5 days is the
    // 8th, which is before today, so the result is Monday the 3rd.
    if (const int span = WeekSpan(calendarMode); span > 0) {
        // Both ends of the shown week count as inside it.
        if (dateShown > today || dateShown.AddDays(span) < today) {
            return DateTimeExtensions::StartOfWeek(dateShown, DayOfWeek::Monday);
        }
        return today;
    }
    if (calendarMode == 3) {
        // The year is compared too: with March of last year shown during this March, the result is
        // the first of last year's March.
        if (today.Year() == dateShown.Year() && today.Month() == dateShown.Month()) {
            return today;
        }
        return DateTimeExtensions::StartOfMonth(dateShown);
    }
    return today;
}

QCoro::Task<bool> AddAppointmentCommand(const INavigationService& navigation, DatedDialogFactory factory,
                                        IContentDialogService& dialogs, int calendarMode, DateTime dateShown)
{
    co_return co_await AddAppointmentCommand(std::move(factory), dialogs,
                                             GetInitialDateForDialog(navigation, calendarMode, dateShown));
}

QCoro::Task<bool> AddAppointmentCommand(DatedDialogFactory factory, IContentDialogService& dialogs,
                                        DateTime startDate)
{
    // The coroutine owns the view model until the dialog has ended; the request takes its context
    // and save command from it, so it must not be released before the await returns.
    const std::unique_ptr<IDialogViewModel> viewModel = factory(startDate);
    DialogRequest request =
        AddRequest(*viewModel, Resources::AddAppointment(), ScheduleTemplates::AddAppointment);
    const int result = co_await dialogs.ShowAsync(request);
    co_return result == 1;
}

QCoro::Task<void> AddLessonCommand(const INavigationService& navigation, DatedDialogFactory factory,
                                   IContentDialogService& dialogs, int calendarMode, DateTime dateShown)
{
    co_await AddLessonCommand(std::move(factory), dialogs,
                              GetInitialDateForDialog(navigation, calendarMode, dateShown));
}

QCoro::Task<void> AddLessonCommand(DatedDialogFactory factory, IContentDialogService& dialogs,
                                   DateTime startDate)
{
    const std::unique_ptr<IDialogViewModel> viewModel = factory(startDate);
    DialogRequest request = AddRequest(*viewModel, Resources::AddLesson(), ScheduleTemplates::AddLesson);
    co_await dialogs.ShowAsync(request);
}

// The view model, dialogs and messenger are held by reference across the await, so the caller must
// keep all three alive until the task ends.
QCoro::Task<void> AddStudentCommandExecute(IAddStudentDialogViewModel& viewModel,
                                           IContentDialogService& dialogs, Messenger& messenger)
{
    messenger.Send(AddStudentStartedMessage{});
    DialogRequest request(viewModel.DialogContext(), Resources::AddStudentHeader(),
                          StudentTemplates::AddStudent, Resources::Add(), viewModel.DialogSaveCommand(),
                          Resources::Done(), viewModel.DialogCancelCommand());
    request.KeepOpenOnPrimary = true;
    co_await dialogs.ShowAsync(request);
    // Read only after the dialog has ended, and whatever its result was; without a selected course
    // no message is sent.
    if (const std::optional<Course> course = viewModel.SelectedCourse()) {
        messenger.Send(CourseChangedMessage{*course});
    }
}

} // namespace vellora::Commands
