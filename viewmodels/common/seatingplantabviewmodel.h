#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/facetteitemviewmodel.h"
#include "viewmodels/common/seatingplancontrols.h"
#include "viewmodels/common/seattiles.h"

#include "common/runonworker.h"
#include "contracts/ivellorasettingsservice.h"
#include "models/appointment.h"
#include "models/course.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>

namespace vellora {

class ILogger;
class INavigationService;
class Messenger;

// What a lesson tab with a seating plan works with.
struct SeatingPlanTabServices
{
    IVelloraSettingsService& settings;
    INavigationService& navigation;
    Messenger& messenger;
    ILogger* logger = nullptr;
    // The shared add-student dialog for the course, done when it has closed.
    std::function<QCoro::Task<void>(const Course&)> addStudent;
};

// How a tab lays out its seating plan: its tiles, the setting that keeps its zoom and the zoom's
// bounds, and the log line of a seat that names no row of the tab.
struct SeatingPlanTabLayout
{
    double tileWidth;
    double tileHeight;
    settings::Single (IVelloraSettingsService::*zoom)() const;
    void (IVelloraSettingsService::*storeZoom)(const settings::Single&);
    float minimumZoom;
    float maximumZoom;
    QString missingRow;
};

// A tab of the lesson page that shows the course's students as a list or on the seating plan: the
// switch every open tab follows, the plan's tiles and zoom, the editor of the plan and the
// add-student dialog for the course.
class SeatingPlanTabViewModel : public vellora::FacetteItemViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::SeatGridModel* seatGrid READ SeatGrid CONSTANT)
    Q_PROPERTY(
        bool showSeatingPlan READ ShowSeatingPlan WRITE SetShowSeatingPlan NOTIFY showSeatingPlanChanged)
    Q_PROPERTY(QString seatingPlanOptionText READ SeatingPlanOptionText NOTIFY showSeatingPlanChanged)
    Q_PROPERTY(double seatingPlanScaleFactor READ SeatingPlanScaleFactor NOTIFY seatingPlanScaleFactorChanged)
    Q_PROPERTY(bool showNoSeatingPlanHint READ ShowNoSeatingPlanHint NOTIFY showNoSeatingPlanHintChanged)
    Q_PROPERTY(QString editSeatingPlanText READ EditSeatingPlanText NOTIFY showNoSeatingPlanHintChanged)
    Q_PROPERTY(vellora::Command* increaseSeatingPlanZoomFactorCommand READ
                   IncreaseSeatingPlanZoomFactorCommand CONSTANT)
    Q_PROPERTY(vellora::Command* decreaseSeatingPlanZoomFactorCommand READ
                   DecreaseSeatingPlanZoomFactorCommand CONSTANT)
    Q_PROPERTY(vellora::Command* editSeatingPlanCommand READ EditSeatingPlanCommand CONSTANT)
    Q_PROPERTY(vellora::Command* addStudentCommand READ AddStudentCommand CONSTANT)

public:
    SeatingPlanTabViewModel(SeatingPlanTabServices services, SeatingPlanTabLayout layout, QObject* parent);

    vellora::Course Course;
    const vellora::Appointment& Appointment() const { return m_appointment; }
    void SetAppointment(const vellora::Appointment& appointment) { m_appointment = appointment; }

    SeatGridModel* SeatGrid() const { return m_seats.Grid(); }
    bool ShowSeatingPlan() const;
    // Every open attendance and grades tab follows, this one included.
    void SetShowSeatingPlan(bool show);
    QString SeatingPlanOptionText() const;
    double SeatingPlanScaleFactor() const;
    // Hidden until the first fill has read the seats.
    bool ShowNoSeatingPlanHint() const;
    // What the editor's button does: edit the plan once the seats read hold one, else create it.
    QString EditSeatingPlanText() const;
    void UpdateSeatingPlanState();
    // Reads the course's seats and places the rows' tiles on them; once the tab has loaded, again
    // whenever a plan is saved.
    virtual void UpdateSeatingPlan() = 0;

    Command* IncreaseSeatingPlanZoomFactorCommand() { return m_zoom.Increase(); }
    Command* DecreaseSeatingPlanZoomFactorCommand() { return m_zoom.Decrease(); }
    Command* EditSeatingPlanCommand();
    Command* AddStudentCommand();

Q_SIGNALS:
    void showSeatingPlanChanged();
    void seatingPlanScaleFactorChanged();
    void showNoSeatingPlanHintChanged();

protected:
    // Work nobody awaits: its failure is logged.
    static void Detach(QCoro::Task<void> task, ILogger* logger, QString what);
    // Takes the lesson the page picked; false when the item is no lesson or the one shown.
    bool TakeLesson(const QVariant& item);

    template <typename T>
    struct LessonRead
    {
        vellora::Appointment lesson;
        T value;
    };
    // Runs `read` on a worker for the lesson shown, and again while another lesson was picked
    // meanwhile, so that the tab ends with the lesson picked last; none once the tab is gone.
    template <typename Read, typename T = std::invoke_result_t<const Read&, const vellora::Appointment&>>
    QCoro::Task<std::optional<LessonRead<T>>> ReadForShownLesson(Read read)
    {
        const QPointer<SeatingPlanTabViewModel> self(this);
        for (;;) {
            const vellora::Appointment lesson = m_appointment;
            // Named: GCC 12 destroys temporaries made inside a co_await expression twice.
            QCoro::Task<T> reading = RunOnWorker([read, lesson]() { return read(lesson); });
            T value = co_await std::move(reading);
            if (!self) {
                co_return std::nullopt;
            }
            if (lesson.id == m_appointment.id) {
                co_return std::optional<LessonRead<T>>(LessonRead<T>{lesson, std::move(value)});
            }
        }
    }

    vellora::Appointment m_appointment;
    SeatTiles m_seats;

private:
    SeatingPlanTabServices m_tab;
    SeatingPlanTabLayout m_layout;
    SeatingPlanZoom m_zoom;
    Command* m_editSeatingPlan = nullptr;
    Command* m_addStudent = nullptr;
};

} // namespace vellora
