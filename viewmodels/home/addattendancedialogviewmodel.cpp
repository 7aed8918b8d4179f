/*
 * Closes the attendance dialog's flow by navigating to the chosen lesson, with nothing to save on
 * the way.
 */
#include "viewmodels/home/addattendancedialogviewmodel.h"

#include "contracts/inavigationservice.h"

namespace vellora {

namespace {
const QString LessonPage = QStringLiteral("Views.CourseDetailView");
}

// Joins both ids into one navigation argument: course 12 and appointment 345 give "12___345".
QString AddAttendanceDialogViewModel::LessonPageParameter(int courseId, int appointmentId)
{
    return QStringLiteral("%1___%2").arg(courseId).arg(appointmentId);
}

QCoro::Task<void> AddAttendanceDialogViewModel::PerformSave(Course, Appointment)
{
    // The attendance is entered on the lesson's page.
    co_return;
}

QCoro::Task<void> AddAttendanceDialogViewModel::NavigateToConcreteView(Course course, Appointment lesson)
{
    INavigationService& navigation = Services().navigation;
    if (navigation.IsCurrentPage(LessonPage)) {
        co_return;
    }
    // Page and parameter are named locals, so they live in the coroutine's frame until the
    // navigation finishes.
    const QString page = LessonPage;
    const QVariant parameter = LessonPageParameter(course.id, lesson.id);
    co_await navigation.NavigateTo(page, parameter);
}

} // namespace vellora
