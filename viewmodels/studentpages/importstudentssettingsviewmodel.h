#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/students/studenttoimportviewmodel.h"

#include "models/course.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace vellora {

class ICSVParserService;
class IContentDialogService;
class IMessageBoxService;
class IStorageFileWrapper;
class IToastService;
class Messenger;

// The import of students from a CSV file: reads the file, shows the new students in a dialog
// where the teacher ticks rows and chooses the course, and imports the ticked rows; the dialog
// comes back with the rest until it is cancelled or every row is imported.
class ImportStudentsSettingsViewModel : public QObject
{
    Q_OBJECT

    Q_PROPERTY(vellora::StudentToImportListModel* students READ Students CONSTANT)
    Q_PROPERTY(int selectedCount READ SelectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool allSelected READ AllSelected WRITE SetAllSelected NOTIFY selectionChanged)
    Q_PROPERTY(vellora::CourseListModel* courses READ Courses CONSTANT)
    Q_PROPERTY(int selectedCourseIndex READ SelectedCourseIndex WRITE SetSelectedCourseIndex NOTIFY
                   selectedCourseChanged)
    Q_PROPERTY(QString skippedLinesText READ SkippedLinesText NOTIFY skippedLinesTextChanged)
    Q_PROPERTY(vellora::Command* importCommand READ ImportCommand CONSTANT)
    // While the ticked students are written: how many of how many are stored.
    Q_PROPERTY(bool importing READ Importing NOTIFY progressChanged)
    Q_PROPERTY(int importedCount READ ImportedCount NOTIFY progressChanged)
    Q_PROPERTY(int importTotal READ ImportTotal NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ ProgressText NOTIFY progressChanged)

public:
    struct Services
    {
        StudentServices students;
        ICSVParserService* parser = nullptr;
        IContentDialogService* dialogs = nullptr;
        IMessageBoxService* messageBoxes = nullptr;
        IToastService* toasts = nullptr;
        Messenger* messenger = nullptr;
    };

    explicit ImportStudentsSettingsViewModel(const Services& services, QObject* parent = nullptr);
    ~ImportStudentsSettingsViewModel() override;

    // Runs the whole import of one file; what goes wrong is told to the teacher, not the caller.
    QCoro::Task<void> ImportFile(std::unique_ptr<IStorageFileWrapper> file);
    // Empties the rows and the selection.
    void Reset();

    StudentToImportListModel* Students() const { return m_students; }
    // The ticked rows in the order they were ticked.
    const QList<StudentToImportViewModel*>& SelectedStudents() const { return m_selected; }
    int SelectedCount() const { return static_cast<int>(m_selected.size()); }
    bool AllSelected() const;
    // Unticks every row, then, for true, ticks every row in the shown order.
    void SetAllSelected(bool selected);
    // The view's tick handler for one row.
    Q_INVOKABLE void SetRowChecked(vellora::StudentToImportViewModel* row, bool checked);

    // The courses of the current terms that are shown, in natural order; built again after a
    // course was added or deleted.
    CourseListModel* Courses();
    int SelectedCourseIndex() const { return m_selectedCourseIndex; }
    void SetSelectedCourseIndex(int index);
    std::optional<Course> SelectedCourse();
    // Says how many lines of the file could not be read; empty when every line could.
    QString SkippedLinesText() const { return m_skippedLinesText; }
    // The dialog's primary button: imports the ticked students while the dialog stays open and
    // shows the progress; it needs a course and at least one ticked student.
    Command* ImportCommand() const { return m_importCommand; }
    bool Importing() const { return m_importTotal > 0; }
    int ImportedCount() const { return m_importedCount; }
    int ImportTotal() const { return m_importTotal; }
    QString ProgressText() const;

Q_SIGNALS:
    void selectionChanged();
    void selectedCourseChanged();
    void skippedLinesTextChanged();
    void progressChanged();

private:
    QCoro::Task<void> Run(std::unique_ptr<IStorageFileWrapper> file);
    QCoro::Task<void> ImportFromDialog();
    QCoro::Task<int> ImportSelected();
    void SetProgress(int imported, int total);
    void ShowImported(int imported, const std::optional<Course>& course);
    QCoro::Task<void> ShowError(QString message);
    void CoursesChanged();

    Services m_services;
    StudentToImportListModel* m_students = nullptr;
    QList<StudentToImportViewModel*> m_selected;
    bool m_selectingAll = false;
    CourseListModel* m_courses = nullptr;
    bool m_coursesBuilt = false;
    int m_selectedCourseIndex = -1;
    QString m_skippedLinesText;
    Command* m_importCommand = nullptr;
    int m_importedCount = 0;
    int m_importTotal = 0;
    // What the dialog's Import did while it was shown: the number imported, or its failure, which
    // the import loop reports once the dialog is closed.
    std::optional<int> m_importedInDialog;
    std::exception_ptr m_importFailure;
};

} // namespace vellora
