#pragma once

#include "core/courseexcelexport.h"
#include "viewmodels/common/command.h"
#include "viewmodels/common/idialogviewmodel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>

namespace vellora {

class CourseViewModel;
class IContentDialogService;
class IExcelService;
class IFileSavePickerService;
class ILauncherService;
class IMessageBoxService;
class IToastService;
class IVelloraSettingsService;

// The spreadsheet export of one course: which parts the workbook gets (each a setting, so the
// choice survives the dialog), the save picker, the run on a worker thread with its step texts and
// cancellation, the failure message, and the opening of the saved file with a word of where it is.
class ExportCourseToExcelViewModel : public QObject, public IDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool includeCourseBook READ IncludeCourseBook WRITE SetIncludeCourseBook NOTIFY
                   includeCourseBookChanged)
    Q_PROPERTY(bool includeAttendance READ IncludeAttendance WRITE SetIncludeAttendance NOTIFY
                   includeAttendanceChanged)
    Q_PROPERTY(bool includeLessonPlan READ IncludeLessonPlan WRITE SetIncludeLessonPlan NOTIFY
                   includeLessonPlanChanged)
    Q_PROPERTY(bool includeContactList READ IncludeContactList WRITE SetIncludeContactList NOTIFY
                   includeContactListChanged)
    Q_PROPERTY(bool includeSeparateStudents READ IncludeSeparateStudents WRITE SetIncludeSeparateStudents
                   NOTIFY includeSeparateStudentsChanged)
    Q_PROPERTY(bool includeGradesOverview READ IncludeGradesOverview WRITE SetIncludeGradesOverview NOTIFY
                   includeGradesOverviewChanged)
    Q_PROPERTY(bool includeGradesAndCategoriesOverview READ IncludeGradesAndCategoriesOverview WRITE
                   SetIncludeGradesAndCategoriesOverview NOTIFY includeGradesAndCategoriesOverviewChanged)
    Q_PROPERTY(bool includeRealGrades READ IncludeRealGrades WRITE SetIncludeRealGrades NOTIFY
                   includeRealGradesChanged)
    Q_PROPERTY(bool useColor READ UseColor WRITE SetUseColor NOTIFY useColorChanged)
    Q_PROPERTY(bool isProgressRunning READ IsProgressRunning NOTIFY isProgressRunningChanged)
    Q_PROPERTY(QString exportStep READ ExportStep NOTIFY exportStepChanged)
    Q_PROPERTY(bool hasExportStep READ HasExportStep NOTIFY exportStepChanged)
    Q_PROPERTY(vellora::Command* confirmExportToExcelCommand READ ConfirmExportToExcelCommand CONSTANT)
    Q_PROPERTY(vellora::Command* cancelCommand READ CancelCommand CONSTANT)

public:
    struct Services
    {
        CourseExcelExport::Reads data;
        IExcelService& excel;
        IContentDialogService& dialogs;
        IVelloraSettingsService& settings;
        IMessageBoxService& messageBoxes;
        IFileSavePickerService& savePicker;
        ILauncherService& launcher;
        // Says where the saved workbook is.
        IToastService& toasts;
    };

    explicit ExportCourseToExcelViewModel(const Services& services, QObject* parent = nullptr);
    ~ExportCourseToExcelViewModel() override;

    CourseViewModel* Course() const { return m_course; }
    void SetCourse(CourseViewModel* course) { m_course = course; }

    bool IncludeCourseBook() const;
    void SetIncludeCourseBook(bool value);
    bool IncludeAttendance() const;
    void SetIncludeAttendance(bool value);
    bool IncludeLessonPlan() const;
    void SetIncludeLessonPlan(bool value);
    bool IncludeContactList() const;
    void SetIncludeContactList(bool value);
    bool IncludeSeparateStudents() const;
    void SetIncludeSeparateStudents(bool value);
    bool IncludeGradesOverview() const;
    void SetIncludeGradesOverview(bool value);
    bool IncludeGradesAndCategoriesOverview() const;
    void SetIncludeGradesAndCategoriesOverview(bool value);
    bool IncludeRealGrades() const;
    void SetIncludeRealGrades(bool value);
    bool UseColor() const;
    void SetUseColor(bool value);

    bool IsProgressRunning() const { return m_isProgressRunning; }
    QString ExportStep() const { return m_exportStep; }
    // The step line takes room in the dialog only while it has something to say.
    bool HasExportStep() const { return !m_exportStep.isEmpty(); }

    // Can run while no export runs and at least one part is ticked.
    Command* ConfirmExportToExcelCommand() const { return m_confirm; }
    // Requests cancellation while an export runs; else closes the dialog.
    Command* CancelCommand() const { return m_cancel; }

    // What the run reads of the course page and the settings, taken on the GUI thread.
    CourseExportInput CollectInput() const;

    QObject* DialogContext() override { return this; }
    Command* DialogSaveCommand() override { return m_confirm; }
    Command* DialogCancelCommand() override { return m_cancel; }
    QString DialogTitle() const override;

Q_SIGNALS:
    void includeCourseBookChanged();
    void includeAttendanceChanged();
    void includeLessonPlanChanged();
    void includeContactListChanged();
    void includeSeparateStudentsChanged();
    void includeGradesOverviewChanged();
    void includeGradesAndCategoriesOverviewChanged();
    void includeRealGradesChanged();
    void useColorChanged();
    void isProgressRunningChanged();
    void exportStepChanged();

private:
    QCoro::Task<void> ConfirmExportToExcel();
    void Cancel();
    void SetIsProgressRunning(bool running);
    void SetExportStep(const QString& step);
    // Posts a step text to the GUI thread; callable from any thread, never waits.
    void UpdateExportStatus(const QString& step);
    void IncludeChanged();

    Services m_services;
    QPointer<CourseViewModel> m_course;
    Command* m_confirm = nullptr;
    Command* m_cancel = nullptr;
    bool m_isProgressRunning = false;
    QString m_exportStep;
    std::shared_ptr<std::atomic_bool> m_cancelled;
};

} // namespace vellora
