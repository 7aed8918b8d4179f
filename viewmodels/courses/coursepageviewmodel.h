#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"

#include "contracts/navigationeventargs.h"
#include "contracts/storereads.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AgendaMenuItemsCreator;
class AppointmentViewModel;
class Command;
class CourseLessonsModel;
class INavigationService;
class Messenger;

// The course page: the course named by the navigation parameter, none when the course does not
// exist (any more), with what its four tabs show: the lessons, oldest first; the students with
// their attendance and grades; the grading tree and keys. Choosing another term of the course
// shown replaces the page by the page of that term. The navigation bar shows the course in its
// colour with its code and offers the course's menu.
class CoursePageViewModel : public QObject, public IPage, public INavigationViewModel, public IHasMenuItems
{
    Q_OBJECT
    Q_PROPERTY(vellora::CourseViewModel* course READ Course NOTIFY courseChanged)
    // The application's options, whose grade settings the students tab offers; may be null.
    Q_PROPERTY(vellora::OptionsSettingsViewModel* optionsSettings READ OptionsSettings CONSTANT)
    // The lessons tab: a row per lesson (role `lesson`, an AppointmentViewModel).
    Q_PROPERTY(QAbstractItemModel* agendaAppointments READ AgendaAppointmentsModel CONSTANT)
    Q_PROPERTY(bool hasAppointments READ HasAppointments NOTIFY agendaAppointmentsChanged)
    Q_PROPERTY(int nearestAppointmentIndex READ NearestAppointmentIndex NOTIFY agendaAppointmentsChanged)
    Q_PROPERTY(vellora::Command* addLessonCommand READ AddLessonCommand CONSTANT)
    // Each takes the lesson shown (an AppointmentViewModel).
    Q_PROPERTY(vellora::Command* showNextAppointmentCommand READ ShowNextAppointmentCommand CONSTANT)
    Q_PROPERTY(vellora::Command* showPreviousAppointmentCommand READ ShowPreviousAppointmentCommand CONSTANT)
    // The students tab: the course's grid of students, its add menu and the attendance legend.
    Q_PROPERTY(vellora::StudentsPerformanceViewModel* studentsPerformance READ StudentsPerformance NOTIFY
                   courseChanged)
    Q_PROPERTY(QVariantList addStudentMenuItems READ AddStudentMenuItemObjects NOTIFY courseChanged)
    Q_PROPERTY(vellora::Command* showAttendanceLegendCommand READ ShowAttendanceLegendCommand CONSTANT)
    Q_PROPERTY(bool isShowingLegend READ IsShowingLegend NOTIFY isShowingLegendChanged)
    // The grading tree tab: the tree in its edit mode; none without its factory. The keys tab
    // shows the course's keys.
    Q_PROPERTY(
        vellora::GradingTreeViewModel* editGradingTree READ EditGradingTree NOTIFY editGradingTreeChanged)

public:
    // Makes the view model of a course, with its services, ready to be given the record. The
    // page's dialogs and grading tabs are made by the factories the course carries.
    using CourseFactory = std::function<std::unique_ptr<CourseViewModel>()>;

    CoursePageViewModel(StoreReads<CourseReads, AppointmentReads, GradingReads> data,
                        INavigationService& navigation, Messenger& messenger, CourseFactory createCourse,
                        QObject* parent = nullptr);
    ~CoursePageViewModel() override;

    // The course id of a page parameter: the text before the first "___", blanks around it and a
    // sign allowed. Raises FormatError for anything else, also for a number beyond 32 bits.
    static int CourseIdOf(const QVariant& parameter);

    // Opens the course and reads its lessons and students.
    QCoro::Task<void> Init(QVariant parameter) override;
    QCoro::Task<void> Reinit() override;

    CourseViewModel* Course() const { return m_course.get(); }
    OptionsSettingsViewModel* OptionsSettings() const { return m_options; }
    // Set before the page is shown.
    void SetOptionsSettings(OptionsSettingsViewModel* options) { m_options = options; }
    // The menu of every lesson card; without one a card offers the lesson's own entries.
    void SetMenuItemsCreator(const AgendaMenuItemsCreator* creator) { m_menuItemsCreator = creator; }

    // The course's title and code in its colour; the bar's own colour without a course.
    QString Title() const override;
    QString Subtitle() const override;
    QString Color() const override;
    QString Initials() const override { return QString(); }
    // Choose, continue or delete a term, export, mail; nothing without a course.
    QList<MenuItemViewModel*> GetMenuItems(QObject* owner) override;

    // ---- Lessons ----
    // Reads the lessons anew from the store: every lesson of the course that no blocking
    // appointment cancels, ordered by day and start. The rows follow the new list in place.
    QCoro::Task<void> LoadAgendaAppointments();
    const QList<AppointmentViewModel*>& AgendaAppointments() const;
    CourseLessonsModel* Lessons() const { return m_lessons; }
    QAbstractItemModel* AgendaAppointmentsModel() const;
    bool IsAgendaLoaded() const { return m_agendaLoaded; }
    // True until the first load and without a course; then whether the course has lessons.
    bool HasAppointments() const { return m_hasAppointments; }
    // The first lesson on today or later (loading the list first when needed); none when all
    // lessons lie in the past.
    QCoro::Task<AppointmentViewModel*> GetNearestAgendaAppointment();
    // Its position in AgendaAppointments, -1 without one.
    int NearestAppointmentIndex() const;

    Command* AddLessonCommand() const { return m_addLesson; }
    // The lesson after or before the given one: the lesson page is told to show it
    // (SelectAppointmentMessage). Lessons are found by appointment id; one that is not in the list
    // counts as before the first, so next shows the first and previous shows nothing.
    Command* ShowNextAppointmentCommand() const { return m_nextAppointment; }
    Command* ShowPreviousAppointmentCommand() const { return m_previousAppointment; }
    Q_INVOKABLE bool canShowNextAppointment(const QVariant& appointment) const;
    Q_INVOKABLE bool canShowPreviousAppointment(const QVariant& appointment) const;

    // ---- Students ----
    // Made on first use for the course and kept; none without its factory.
    StudentsPerformanceViewModel* StudentsPerformance();
    // Add a new student; add existing ones. Made with the course.
    const QList<MenuItemViewModel*>& AddStudentMenuItems() const { return m_addStudentMenuItems; }
    // The legend of the attendance symbols; not twice at once.
    Command* ShowAttendanceLegendCommand() const { return m_showLegend; }
    bool IsShowingLegend() const { return m_isShowingLegend; }

    // ---- Grading ----
    // The course's tree in its edit mode, made on first use: a course without final score shows
    // one not stored yet. A new scale of the course makes it anew.
    GradingTreeViewModel* EditGradingTree();

Q_SIGNALS:
    void courseChanged();
    void agendaAppointmentsChanged();
    void isShowingLegendChanged();
    void editGradingTreeChanged();

private:
    void RegisterMessages();
    void DropCourseTabs();
    QVariantList AddStudentMenuItemObjects() const;
    std::optional<qsizetype> AppointmentPosition(const QVariant& appointment) const;
    void ShowNeighbourAppointment(const QVariant& appointment, int step);
    QCoro::Task<void> AddLesson();
    QCoro::Task<void> ShowAttendanceLegend();
    void SetIsShowingLegend(bool showing);

    StoreReads<CourseReads, AppointmentReads, GradingReads> m_data;
    INavigationService& m_navigation;
    Messenger& m_messenger;
    CourseFactory m_createCourse;
    std::unique_ptr<CourseViewModel> m_course;
    OptionsSettingsViewModel* m_options = nullptr;
    const AgendaMenuItemsCreator* m_menuItemsCreator = nullptr;

    CourseLessonsModel* m_lessons = nullptr;
    bool m_agendaLoaded = false;
    bool m_hasAppointments = true;
    Command* m_addLesson = nullptr;
    Command* m_nextAppointment = nullptr;
    Command* m_previousAppointment = nullptr;

    StudentsPerformanceViewModel* m_studentsPerformance = nullptr;
    QList<MenuItemViewModel*> m_addStudentMenuItems;
    Command* m_showLegend = nullptr;
    bool m_isShowingLegend = false;

    GradingTreeViewModel* m_editGradingTree = nullptr;
};

} // namespace vellora
