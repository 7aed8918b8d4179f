#pragma once

#include "contracts/storereads.h"

#include <QList>
#include <QObject>

namespace vellora {

class INavigationService;
class IRequestScopeFactory;

// The results of a search across students, courses and appointments, one list each. The program
// offers no search box yet, so the lists stay empty.
class SearchViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> filteredStudents READ FilteredStudents NOTIFY filteredStudentsChanged)
    Q_PROPERTY(QList<QObject*> filteredCourses READ FilteredCourses NOTIFY filteredCoursesChanged)
    Q_PROPERTY(
        QList<QObject*> filteredAppointments READ FilteredAppointments NOTIFY filteredAppointmentsChanged)

public:
    SearchViewModel(StoreReads<StudentReads, CourseReads, AppointmentReads> data,
                    INavigationService& navigation, IRequestScopeFactory& factory, QObject* parent = nullptr);

    QList<QObject*> FilteredStudents() const { return m_filteredStudents; }
    QList<QObject*> FilteredCourses() const { return m_filteredCourses; }
    QList<QObject*> FilteredAppointments() const { return m_filteredAppointments; }

Q_SIGNALS:
    void filteredStudentsChanged();
    void filteredCoursesChanged();
    void filteredAppointmentsChanged();

private:
    // Kept for the search that fills the lists.
    StoreReads<StudentReads, CourseReads, AppointmentReads> m_data;
    INavigationService& m_navigation;
    IRequestScopeFactory& m_factory;
    QList<QObject*> m_filteredStudents;
    QList<QObject*> m_filteredCourses;
    QList<QObject*> m_filteredAppointments;
};

} // namespace vellora
