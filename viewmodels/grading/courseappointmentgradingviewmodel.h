#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/menuentrycache.h"
#include "viewmodels/common/seatingplancontrols.h"
#include "viewmodels/common/seatingplantabviewmodel.h"
#include "viewmodels/common/seattiles.h"
#include "viewmodels/grading/gradingservices.h"

#include "common/datetime.h"
#include "models/appointment.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/gradingsystemenum.h"
#include "models/seat.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AddGradeDialogViewModel;
class CourseAppointmentGradeViewModel;
class ILogger;
class MenuItemViewModel;
class StudentInCourseAppointmentGradeViewModel;
class StudentViewModel;

// What the grading tab works with beside the grading services.
struct GradingFacetServices
{
    GradingServices grading;
    ILogger* logger = nullptr;
    // A student view model with the program's services, not yet given its student.
    std::function<std::unique_ptr<StudentViewModel>()> createStudent{};
    // "Grade now" at the tab's lesson; none leaves the add command without effect.
    std::function<std::unique_ptr<AddGradeDialogViewModel>(const Course&, const Appointment&)>
        createAddGrade{};
    // The shared add-student dialog for the course, done when it has closed.
    std::function<QCoro::Task<void>(const Course&)> addStudent{};
};

// The grading tab of the lesson page: the graded items of the lesson, one picked, and every
// student of the course with his grade for it, as a list or on the seating plan; a line of
// statistics, grading more students, grading the class one student after another, and the picked
// item's menu. Rows and statistics are read on worker threads.
class CourseAppointmentGradingViewModel : public vellora::SeatingPlanTabViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QVariantList grades READ GradeObjects NOTIFY gradesChanged)
    Q_PROPERTY(
        QVariantList allGradingCriterias READ AllGradingCriteriaObjects NOTIFY allGradingCriteriasChanged)
    Q_PROPERTY(vellora::CourseAppointmentGradeViewModel* selectedGradingCriteria READ SelectedGradingCriteria
                   NOTIFY selectedGradingCriteriaChanged)
    Q_PROPERTY(int selectedGradingCriteriaIndex READ SelectedGradingCriteriaIndex WRITE
                   SetSelectedGradingCriteriaIndex NOTIFY selectedGradingCriteriaChanged)
    Q_PROPERTY(bool hasGrades READ HasGrades NOTIFY hasGradesChanged)
    Q_PROPERTY(bool hasMultipleGrades READ HasMultipleGrades NOTIFY hasGradesChanged)
    Q_PROPERTY(
        QString displayGradeStatistics READ DisplayGradeStatistics NOTIFY displayGradeStatisticsChanged)
    Q_PROPERTY(
        QVariantList editGradeMenuItems READ EditGradeMenuItemObjects NOTIFY selectedGradingCriteriaChanged)
    Q_PROPERTY(bool isAllGraded READ IsAllGraded NOTIFY selectedGradesChanged)
    Q_PROPERTY(vellora::Command* addGradeCommand READ AddGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* batchGradingCommand READ BatchGradingCommand CONSTANT)
    Q_PROPERTY(vellora::Command* gradeNowCommand READ GradeNowCommand CONSTANT)
    Q_PROPERTY(vellora::Command* confirmSelectStudentsForGradingCommand READ
                   ConfirmSelectStudentsForGradingCommand CONSTANT)

public:
    using Row = StudentInCourseAppointmentGradeViewModel;

    static constexpr float MinimumZoom = 0.5f;
    static constexpr float MaximumZoom = 3.0f;
    static constexpr double TileWidth = 110;
    static constexpr double TileHeight = 160;

    explicit CourseAppointmentGradingViewModel(GradingFacetServices services, QObject* parent = nullptr);
    ~CourseAppointmentGradingViewModel() override;

    QString Title() const;
    const QList<Row*>& Grades() const { return m_rows; }
    const QList<CourseAppointmentGradeViewModel*>& AllGradingCriterias() const { return m_items; }
    CourseAppointmentGradeViewModel* SelectedGradingCriteria() const { return m_selected; }
    // None is ignored; the rows and statistics are read again for the item.
    void SetSelectedGradingCriteria(CourseAppointmentGradeViewModel* item);
    int SelectedGradingCriteriaIndex() const;
    void SetSelectedGradingCriteriaIndex(int index);
    bool HasGrades() const { return m_hasGrades; }
    bool HasMultipleGrades() const { return m_hasMultipleGrades; }
    // "Grade statistics: Ø 1.67  2x1  1x3".
    QString DisplayGradeStatistics() const;
    QString StatisticsText() const { return m_statistics; }
    QList<MenuItemViewModel*> EditGradeMenuItems();

    // The rows ticked in the open student chooser; none while it is closed.
    const std::optional<QList<Row*>>& SelectedGrades() const { return m_selectedGrades; }
    bool IsAllGraded() const;
    // Ticks the students who were never graded for the item, each once.
    void SelectAll();
    void DeselectAll();
    // A box of the student chooser changed: a row graded before cannot be ticked.
    Q_INVOKABLE void setRowSelected(QObject* row, bool selected);
    Q_INVOKABLE void selectAll() { SelectAll(); }
    Q_INVOKABLE void deselectAll() { DeselectAll(); }

    void UpdateSelectedItem(const QVariant& item) override;

    // Operations the tab's messages lead to.
    QCoro::Task<void> AddStudent();
    void RemoveStudent(int studentId);
    QCoro::Task<void> AddStudentGrades();
    void RemoveStudentGrade(int studentId);
    QCoro::Task<void> UpdateGradeStatistics();
    QCoro::Task<void> AddGrade(GradingCriteria criteria);
    // Reads the course's seats and places the rows' tiles on them.
    void UpdateSeatingPlan() override;

    // The statistics line of the rows' records for an item: "Ø " with the average in the current
    // culture and each grade's count, best first; "Ø -" when nothing counts. With a key the points
    // count by the grade they give; points the key gives no grade for are not counted.
    struct GradeOfRow
    {
        std::optional<int> Grade;
        std::optional<float> Points;
        QString DisplayGrade;
    };
    static QString ComputeGradeStatistics(const GradingCriteria& criteria,
                                          const std::optional<GradingKey>& key,
                                          const QList<GradeOfRow>& rows);

    Command* AddGradeCommand();
    Command* BatchGradingCommand();
    Command* GradeNowCommand();
    Command* ConfirmSelectStudentsForGradingCommand();

Q_SIGNALS:
    void gradesChanged();
    void allGradingCriteriasChanged();
    void selectedGradingCriteriaChanged();
    void hasGradesChanged();
    void displayGradeStatisticsChanged();
    void selectedGradesChanged();

protected:
    QCoro::Task<void> LoadInternalAsync() override;
    QCoro::Task<void> UpdateInternalAsync() override;

private:
    void ReplaceItems(QList<CourseAppointmentGradeViewModel*> items);
    void ApplySelection(CourseAppointmentGradeViewModel* item);
    QCoro::Task<void> SelectedGradingCriteriaChanged(CourseAppointmentGradeViewModel* item);
    QCoro::Task<void> UpdateGrades(std::optional<GradingCriteria> criteria);
    QCoro::Task<void> LoadGradeStatistics();
    void UpdateUI();
    void RegisterMessages();
    QCoro::Task<void> ShowAddGradeDialog();
    QCoro::Task<void> ShowSelectStudentsDialog();
    QCoro::Task<void> ConfirmSelectStudentsForGrading();
    QCoro::Task<void> PerformBatchGrading(Row* first = nullptr);
    void SetSelectedGrades(std::optional<QList<Row*>> grades);
    // The row of the student; the end of the rows when he has none.
    QList<Row*>::iterator RowOfStudent(int studentId);
    QVariantList GradeObjects() const;
    QVariantList AllGradingCriteriaObjects() const;
    QVariantList EditGradeMenuItemObjects();

    GradingFacetServices m_services;
    QList<Row*> m_rows;
    QList<CourseAppointmentGradeViewModel*> m_items;
    CourseAppointmentGradeViewModel* m_selected = nullptr;
    CourseAppointmentGradeViewModel* m_lastApplied = nullptr;
    bool m_hasGrades = false;
    bool m_hasMultipleGrades = false;
    QString m_statistics;
    // Counts the statistics asked for: only the last one asked for is shown, whichever ends last.
    quint64 m_statisticsRun = 0;
    std::optional<QList<Row*>> m_selectedGrades;
    bool m_isAddGradeOpen = false;
    bool m_hasLoaded = false;
    MenuEntryCache m_menu;
    Command* m_addGrade = nullptr;
    Command* m_batchGrading = nullptr;
    Command* m_gradeNow = nullptr;
    Command* m_confirmSelect = nullptr;
};

} // namespace vellora
