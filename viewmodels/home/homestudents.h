#pragma once

#include "viewmodels/students/studentservices.h"

#include "common/asynclock.h"
#include "contracts/storereads.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class Command;
class ICommandService;
class IContentDialogService;
class IFileOpenPickerService;
class ILogger;
class IStorageFileWrapper;
class StudentListModel;

// The services of the home page's student list, handed in by its owner.
struct HomeStudentsServices
{
    StoreReads<StudentReads, CourseReads> dataService;
    ICommandService& commandService;
    IContentDialogService& contentDialogService;
    IFileOpenPickerService& fileOpenPickerService;
    // What every student view model of the list reads.
    StudentServices studentServices;
    ILogger* logger = nullptr;
};

// The student list of the home page: the students of the shown current courses or every student,
// filtered by name, with the ticks that choose whom to delete, and the import of a CSV file. Built
// when it is first shown.
class HomeStudents : public QObject
{
    Q_OBJECT

public:
    // Reads a CSV file of students, asks what it needs and imports; without it, nothing is imported.
    using ImportFile = std::function<QCoro::Task<void>(std::unique_ptr<IStorageFileWrapper>)>;

    HomeStudents(HomeStudentsServices services, ImportFile importFile, QObject* parent = nullptr);

    StudentListModel* List() const { return m_list; }
    // The last list built had a student; true before the first.
    bool HasStudents() const { return m_hasStudents; }
    QString QueryText() const { return m_queryText; }
    // A different text filters the list anew.
    void SetQueryText(const QString& text);
    bool FilterForActiveCourses() const { return m_filterForActiveCourses; }
    void SetFilterForActiveCourses(bool filter);
    bool ShowFilterOptions() const { return m_showFilterOptions; }
    // Closing the filter panel clears the query.
    void SetShowFilterOptions(bool show);
    int SelectedCount() const;
    QString DeleteMessage() const;
    // The ids of the ticked students, in list order.
    QList<int> SelectedIds() const;

    // Builds the list when forced or never built; one build at a time, in the order asked.
    QCoro::Task<void> Load(bool force);
    // The same without waiting; a failed build is logged.
    void Reload(bool force);
    // Builds the list anew after many students came at once: they are put in order on a worker, so
    // that a large import does not hold the window; the list changes when they are. In line with
    // the other builds; a failed build is logged.
    void ReloadInBackground();

    Command* DeleteSelectedCommand() const { return m_deleteSelected; }
    Command* ImportFromCsvCommand() const { return m_importFromCsv; }

    // The students of the list, not yet in order. With activeCoursesOnly: each student of the shown
    // current courses once, whose first or last name contains the query (case ignored in the
    // current culture). Otherwise every student the store finds for the query.
    static QList<Student> Find(const StoreReads<StudentReads, CourseReads>& data, bool activeCoursesOnly,
                               const std::optional<QString>& query);

Q_SIGNALS:
    void hasStudentsChanged();
    void queryTextChanged();
    void filterForActiveCoursesChanged();
    void showFilterOptionsChanged();
    void selectedCountChanged();

private:
    QCoro::Task<void> ReloadLogged(bool force);
    QCoro::Task<void> LoadSortedOnWorker();
    void Show(const QList<Student>& sorted);
    QCoro::Task<void> DeleteSelected();
    QCoro::Task<void> ImportFromCsv();

    HomeStudentsServices m_services;
    ImportFile m_importFile;
    StudentListModel* m_list;
    AsyncLock m_lock;
    bool m_built = false;
    bool m_hasStudents = true;
    QString m_queryText;
    bool m_filterForActiveCourses = true;
    bool m_showFilterOptions = false;
    Command* m_deleteSelected = nullptr;
    Command* m_importFromCsv = nullptr;
};

} // namespace vellora
