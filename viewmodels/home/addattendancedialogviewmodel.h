#pragma once

#include "viewmodels/schedule/addimplicitappointmentcreationdialogviewmodel.h"

namespace vellora {

// The "Enter attendance" dialog: after the lesson of the day is chosen (or made), it opens that
// lesson's page, unless the page is shown already.
class AddAttendanceDialogViewModel : public vellora::AddImplicitAppointmentCreationDialogViewModel
{
    Q_OBJECT

public:
    using AddImplicitAppointmentCreationDialogViewModel::AddImplicitAppointmentCreationDialogViewModel;

    static QString LessonPageParameter(int courseId, int appointmentId);

protected:
    QCoro::Task<void> PerformSave(Course course, Appointment lesson) override;
    QCoro::Task<void> NavigateToConcreteView(Course course, Appointment lesson) override;
};

} // namespace vellora
