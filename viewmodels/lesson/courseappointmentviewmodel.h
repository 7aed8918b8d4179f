#pragma once

#include "viewmodels/common/facettelistviewmodel.h"
#include "viewmodels/common/ipage.h"

#include "contracts/navigationeventargs.h"
#include "models/appointment.h"
#include "models/appointmentrule.h"
#include "models/course.h"

#include "contracts/storereads.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AppointmentViewModel;
class CourseAppointmentAttendancesViewModel;
class CourseAppointmentGradingViewModel;
class CourseAppointmentLessonPlanningViewModel;
class CourseAppointmentPreparationsViewModel;
class ILogger;
class IMessageBoxService;
class INavigationService;
class Messenger;

// What the lesson page works with.
struct LessonPageServices
{
    StoreReads<CourseReads, AppointmentReads> data;
    INavigationService& navigation;
    IDispatcherService& dispatcher;
    IMessageBoxService& messageBoxes;
    Messenger& messenger;
    ILogger* logger = nullptr;
    // The attendance tab, not yet given its course and lesson.
    std::function<std::unique_ptr<CourseAppointmentAttendancesViewModel>()> createAttendances;
    // The lesson as the schedule shows it, for the cancelled banner.
    std::function<std::unique_ptr<AppointmentViewModel>()> createAppointment;
    // The lesson plan tab, not yet given its course and lesson; without it the page has no such tab.
    std::function<std::unique_ptr<CourseAppointmentLessonPlanningViewModel>()> createPlanning;
    // The preparations tab, not yet given its course and lesson; none leaves the tab disabled.
    std::function<std::unique_ptr<CourseAppointmentPreparationsViewModel>()> createPreparations = {};
    // The grading tab, not yet given its course and lesson; none leaves the tab disabled.
    std::function<std::unique_ptr<CourseAppointmentGradingViewModel>()> createGrading = {};
};

// The lesson page: one lesson of a course in its tabs, moving to the course's previous and next
// lesson with the navigation bar's arrows while it is the current page. The navigation parameter
// is "Views.CourseDetailView", the course id and the lesson id joined by "___", optionally followed
// by "Views.StudentInCourseGradesView" to show the grading tab first. A parameter that names no
// course or lesson, or a lesson the page cannot show (one a holiday covers), keeps the page from
// opening and tells the teacher why. The tabs of grading, OneNote and preparations come with their
// facets; until then the page has the attendance and lesson plan facets.
class CourseAppointmentViewModel : public vellora::FacetteListViewModel,
                                   public IPage,
                                   public INavigationViewModel
{
    Q_OBJECT
    Q_PROPERTY(
        vellora::CourseAppointmentAttendancesViewModel* attendances READ Attendances NOTIFY facettesChanged)
    Q_PROPERTY(vellora::AppointmentViewModel* appointment READ Appointment NOTIFY appointmentChanged)
    Q_PROPERTY(bool hasGrading READ HasGrading CONSTANT)
    Q_PROPERTY(vellora::CourseAppointmentGradingViewModel* grading READ Grading NOTIFY facettesChanged)
    Q_PROPERTY(
        vellora::CourseAppointmentLessonPlanningViewModel* planning READ Planning NOTIFY facettesChanged)
    Q_PROPERTY(bool hasPlanning READ HasPlanning NOTIFY facettesChanged)
    Q_PROPERTY(bool hasPreparations READ HasPreparations CONSTANT)
    Q_PROPERTY(vellora::CourseAppointmentPreparationsViewModel* preparations READ Preparations NOTIFY
                   facettesChanged)

public:
    static constexpr int GradingTab = 1;

    explicit CourseAppointmentViewModel(LessonPageServices services, QObject* parent = nullptr);
    ~CourseAppointmentViewModel() override;

    // The parts of a page parameter; raises FormatError (too few parts, a first part other than the
    // page's key, an id that is no 32-bit number) with the reason.
    struct Parameter
    {
        int CourseId = 0;
        int LessonId = 0;
        bool ShowGrading = false;
    };
    static Parameter ParseParameter(const QString& text);

    // Opens the lesson: reads course and lesson, the course's lessons and the facets, then shows it.
    QCoro::Task<void> Init(QVariant parameter) override;
    // Back on top: a lesson deleted meanwhile closes the page.
    QCoro::Task<void> Reinit() override;

    const vellora::Course& Course() const { return m_course; }
    const std::optional<vellora::Appointment>& CurrentAppointment() const { return m_currentAppointment; }
    CourseAppointmentAttendancesViewModel* Attendances() const { return m_attendances; }
    AppointmentViewModel* Appointment();
    bool HasGrading() const { return bool(m_services.createGrading); }
    CourseAppointmentGradingViewModel* Grading() const { return m_grading; }
    CourseAppointmentLessonPlanningViewModel* Planning() const { return m_planning; }
    bool HasPlanning() const { return m_planning != nullptr; }
    bool HasPreparations() const { return bool(m_services.createPreparations); }
    CourseAppointmentPreparationsViewModel* Preparations() const { return m_preparations; }

    QString Title() const override;
    QString Subtitle() const override;
    QString Color() const override;
    QString Initials() const override { return QString(); }
    bool CanNavigateLateral() const override { return true; }
    bool CanNavigateUp() const override { return true; }
    void NavigateUp() override;

    // Start time, " - " and end time; the start alone when both are equal; empty all day.
    QString Time() const;
    // The lesson's own room, else its rule's.
    QString Room() const;

Q_SIGNALS:
    void facettesChanged();
    void appointmentChanged();

protected:
    QCoro::Task<QVariantList> GetItems() override;
    void UpdateSelectedItem(const QVariant& item) override;
    void SetInitialSelectedItem() override {}
    // The lesson as stored: its topic or preparations may have been changed since the list was read.
    QVariant StoredItem(const QVariant& item) const override;

private:
    QCoro::Task<void> Open(QString text);
    void ResetAppointment();
    void ResetAppointmentMessageReceived(const vellora::Appointment& appointment);

    LessonPageServices m_services;
    vellora::Course m_course;
    std::optional<vellora::Appointment> m_currentAppointment;
    mutable std::optional<std::optional<vellora::AppointmentRule>> m_rule;
    CourseAppointmentAttendancesViewModel* m_attendances = nullptr;
    CourseAppointmentLessonPlanningViewModel* m_planning = nullptr;
    CourseAppointmentPreparationsViewModel* m_preparations = nullptr;
    CourseAppointmentGradingViewModel* m_grading = nullptr;
    std::unique_ptr<AppointmentViewModel> m_appointment;
};

} // namespace vellora
