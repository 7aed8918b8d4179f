#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/common/seatingplantabviewmodel.h"
#include "viewmodels/coursemembers/editattendanceviewmodel.h"

#include "common/datetime.h"
#include "models/appointment.h"
#include "models/course.h"
#include "models/seat.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vellora {

class ILogger;
class INavigationService;
class IVelloraSettingsService;
class Messenger;

// The attendance rows of a lesson, one per member of its course in the student order. A load
// replaces them all; a student who leaves the course is removed alone.
class AttendanceRowsModel : public ObjectListModel<EditAttendanceViewModel>
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        RowRole = Qt::UserRole + 1,
        StudentIdRole,
    };

    explicit AttendanceRowsModel(QObject* parent = nullptr);
    ~AttendanceRowsModel() override;

    const QList<EditAttendanceViewModel*>& Rows() const { return m_rows; }
    // Takes the rows over; the old ones are freed once the views have let go of them.
    void Replace(QList<EditAttendanceViewModel*> rows);
    bool RemoveStudent(int studentId);
    EditAttendanceViewModel* RowOfStudent(int studentId) const;

Q_SIGNALS:
    void countChanged();
};

// What the attendance tab works with beside its rows' services.
struct AttendanceFacetServices
{
    AttendanceServices rows;
    IVelloraSettingsService& settings;
    INavigationService& navigation;
    Messenger& messenger;
    ILogger* logger = nullptr;
    // The shared add-student dialog for the course, done when it has closed.
    std::function<QCoro::Task<void>(const Course&)> addStudent;
};

// The attendance tab of the lesson page: a row per course member for the lesson shown, as a list
// or placed on the course's seating plan with its zoom. A lesson chosen while a load runs is loaded
// when that load ends, so the rows always end with the attendances of the lesson chosen last.
class CourseAppointmentAttendancesViewModel : public vellora::SeatingPlanTabViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(vellora::AttendanceRowsModel* attendances READ Attendances CONSTANT)
    Q_PROPERTY(vellora::Command* showAttendanceLegendCommand READ ShowAttendanceLegendCommand CONSTANT)

public:
    static constexpr double MinimumZoom = 0.5;
    static constexpr double MaximumZoom = 3.0;
    static constexpr double TileWidth = 100;
    static constexpr double TileHeight = 200;

    explicit CourseAppointmentAttendancesViewModel(AttendanceFacetServices services,
                                                   QObject* parent = nullptr);
    ~CourseAppointmentAttendancesViewModel() override;

    QString Title() const;
    AttendanceRowsModel* Attendances() const { return m_rows; }

    void UpdateSelectedItem(const QVariant& item) override;

    // A student joined the course: the rows are read again.
    QCoro::Task<void> AddStudent();
    void RemoveStudent(int studentId);
    // Reads the course's seats and places the rows' tiles on them; seats that name no row or lie
    // outside the grid are left out and logged.
    void UpdateSeatingPlan() override;
    const std::optional<DateTime>& SeatingPlanFilledAt() const { return m_seatingPlanFilledAt; }

    Command* ShowAttendanceLegendCommand();

protected:
    QCoro::Task<void> LoadInternalAsync() override;
    QCoro::Task<void> UpdateInternalAsync() override;

private:
    void RegisterMessages();

    AttendanceFacetServices m_services;
    AttendanceRowsModel* m_rows;
    std::optional<DateTime> m_seatingPlanFilledAt;
    Command* m_showLegend = nullptr;
};

} // namespace vellora
