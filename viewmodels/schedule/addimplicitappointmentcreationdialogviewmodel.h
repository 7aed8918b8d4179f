#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/schedule/appointmentviewmodel.h"

#include "models/appointment.h"
#include "models/course.h"

#include "common/datetime.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace vellora {

class CourseViewModel;
class IRequestScopeFactory;

// The base of the dialogs that act on a lesson at once: a course, a date and one of the course's
// lessons on that date. When the course has no lesson that day, saving first makes an ad-hoc lesson
// (a single all-day lesson of the course on the date); then the concrete dialog saves its part,
// the dialog closes and the concrete dialog opens its page.
class AddImplicitAppointmentCreationDialogViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool showCourseSelection READ ShowCourseSelection CONSTANT)
    Q_PROPERTY(QVariantList courses READ CourseObjects CONSTANT)
    Q_PROPERTY(vellora::CourseViewModel* selectedCourse READ SelectedCourse NOTIFY selectedCourseChanged)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY
                   selectedCourseChanged)
    // The day at local midnight; QML reads dates as date-times.
    Q_PROPERTY(
        QDateTime selectedDate READ SelectedQDateTime WRITE SetSelectedQDateTime NOTIFY selectedDateChanged)
    // The full weekday name of the date in the current language.
    Q_PROPERTY(QString selectedDateWeekday READ SelectedDateWeekday NOTIFY selectedDateChanged)
    Q_PROPERTY(bool showAppointmentSelection READ ShowAppointmentSelection CONSTANT)
    Q_PROPERTY(QVariantList appointments READ AppointmentObjects NOTIFY appointmentsChanged)
    Q_PROPERTY(bool hasAppointments READ HasAppointments NOTIFY appointmentsChanged)
    Q_PROPERTY(int selectedAppointmentIndex READ SelectedAppointmentIndex WRITE SetSelectedAppointmentIndex
                   NOTIFY selectedAppointmentChanged)
    Q_PROPERTY(bool isSaveRunning READ IsSaveRunning NOTIFY isSaveRunningChanged)
    Q_PROPERTY(vellora::Command* saveCommand READ SaveCommand CONSTANT)
    Q_PROPERTY(vellora::Command* cancelSaveCommand READ CancelSaveCommand CONSTANT)

public:
    // The dialog as the shell shows it.
    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return SaveCommand(); }
    Command* DialogCancelCommand() override { return CancelSaveCommand(); }

    // The factory makes the course view models.
    AddImplicitAppointmentCreationDialogViewModel(AppointmentServices services, IRequestScopeFactory& factory,
                                                  QObject* parent = nullptr);
    ~AddImplicitAppointmentCreationDialogViewModel() override;

    // With a course the course is fixed; without, the current terms' shown courses are offered and
    // the first is chosen. With a lesson the lesson is fixed; without, today's lessons of the course
    // are offered and the first is chosen.
    virtual void Init(const std::optional<Course>& course, const std::optional<Appointment>& appointment);

    bool ShowCourseSelection() const { return m_showCourseSelection; }
    // The current terms' courses that are not hidden, in natural order of their titles.
    const QList<CourseViewModel*>& Courses();
    CourseViewModel* SelectedCourse() const { return m_selectedCourse; }
    // The chosen course's record; none while no course is chosen.
    const std::optional<vellora::Course>& SelectedCourseRecord() const { return m_selectedRecord; }
    int SelectedCourseIndex() const;
    void SetSelectedCourseIndex(int index);

    DateTime SelectedDate() const { return m_selectedDate; }
    // Another day reloads the lessons; another time of the same day changes nothing.
    void SetSelectedDate(const DateTime& date);
    QDateTime SelectedQDateTime() const;
    void SetSelectedQDateTime(const QDateTime& date);
    QString SelectedDateWeekday() const;

    bool ShowAppointmentSelection() const { return m_showAppointmentSelection; }
    const QList<AppointmentViewModel*>& Appointments() const { return m_appointments; }
    bool HasAppointments() const { return !m_appointments.isEmpty(); }
    AppointmentViewModel* SelectedAppointment() const { return m_selectedAppointment; }
    void SetSelectedAppointment(AppointmentViewModel* appointment);
    int SelectedAppointmentIndex() const;
    void SetSelectedAppointmentIndex(int index);

    bool IsSaveRunning() const { return m_isSaveRunning; }
    Command* SaveCommand() const { return m_save; }
    Command* CancelSaveCommand() const { return m_cancelSave; }

Q_SIGNALS:
    void selectedCourseChanged();
    void selectedDateChanged();
    void appointmentsChanged();
    void selectedAppointmentChanged();
    void isSaveRunningChanged();

protected:
    virtual bool CanSave() const;
    // The concrete dialog's own saving for the lesson, which exists in the store by now.
    virtual QCoro::Task<void> PerformSave(Course course, Appointment lesson) = 0;
    // Opens the page that shows the result.
    virtual QCoro::Task<void> NavigateToConcreteView(Course course, Appointment lesson) = 0;
    virtual void SendUpdates() {}
    virtual void SelectedCourseChanged() { ResetAppointments(); }
    // The grade dialog grades only lessons with an attendance row for every member.
    virtual bool CreatesMissingAttendances() const { return false; }

    void ResetAppointments();
    const AppointmentServices& Services() const { return m_services; }

private:
    QCoro::Task<void> Save();
    void LoadAppointments();
    void SetIsSaveRunning(bool running);
    QVariantList CourseObjects();
    QVariantList AppointmentObjects() const;
    void SelectCourseAt(qsizetype index);

    AppointmentServices m_services;
    IRequestScopeFactory& m_factory;
    bool m_showCourseSelection = false;
    bool m_showAppointmentSelection = false;
    std::optional<QList<CourseViewModel*>> m_courses;
    // The records of the listed courses, one per entry, and the entries' owner, whose children are
    // the entries in list order (the views' list of objects).
    QList<vellora::Course> m_courseRecords;
    QObject* m_courseOwner = nullptr;
    CourseViewModel* m_selectedCourse = nullptr;
    std::optional<vellora::Course> m_selectedRecord;
    DateTime m_selectedDate;
    QList<AppointmentViewModel*> m_appointments;
    AppointmentViewModel* m_selectedAppointment = nullptr;
    bool m_isSaveRunning = false;
    Command* m_save;
    Command* m_cancelSave;
};

} // namespace vellora
