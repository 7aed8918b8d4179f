#pragma once

#include "viewmodels/common/idialogviewmodel.h"
#include "viewmodels/common/ipage.h"
#include "viewmodels/common/masterdetailselection.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/courses/coursedetailviewmodel.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "models/course.h"

#include "contracts/navigationeventargs.h"

#include "contracts/storereads.h"

#include <QObject>

#include <functional>
#include <memory>

namespace vellora {

class StudentsPerformanceViewModel;

class IVelloraSettingsService;
class Messenger;

// Every course in a list beside the detail of the selected one; one for the whole run. The rows
// are the courses as the home tiles show them; hidden courses are shown as the setting says.
class CoursesMasterDetailViewModel : public MasterDetailViewModel
{
    Q_OBJECT

public:
    struct Services
    {
        StoreReads<StudentReads, CourseReads> data;
        IVelloraSettingsService& settings;
        // What the rows need to count their students and open their course.
        std::optional<CourseViewModelServices> courses;
        // A course view model with the services of the course page, for the detail pane.
        std::function<std::unique_ptr<CourseViewModel>()> createCourse;
        // The add-course dialog, made fresh for each showing; without it nothing is added.
        std::function<std::unique_ptr<IDialogViewModel>()> addCourse{};
        // A term's performance grid for the detail pane; without it the pane shows none.
        std::function<StudentsPerformanceViewModel*(QObject* parent)> createPerformance = {};
        // The application's options, for the grade calculation of the detail pane; may be null.
        OptionsSettingsViewModel* options = nullptr;
    };

    explicit CoursesMasterDetailViewModel(Services services, QObject* parent = nullptr);
    ~CoursesMasterDetailViewModel() override;

    bool IsSortingAvailable() const override { return true; }
    bool IsSearchingAvailable() const override { return true; }
    bool IsMultiselectionAvailable() const override { return true; }

    // Every course in natural order of the titles; equal titles keep the store's order.
    QList<QObject*> AllItems() const override;
    QCoro::Task<void> LoadItems() override;
    // Refreshes the row of the course and the pane when it shows that course; a course without a
    // row changes nothing in the list.
    void UpdateCourse(const Course& course);
    // Takes over a course's changed hidden flag and filters again, keeping the selection.
    void ShowHideCourse(const Course& course);
    // Drops the deleted course's row and keeps the others; the row's view model is freed later,
    // because the delete question that binds it is still running its command.
    void RemoveCourse(int courseId);

protected:
    bool Accepts(QObject* row, const ItemFilterViewModel* filter, const QString& search) const override;
    int IdOf(QObject* row) const override;
    DetailViewModel* MakeDetail(QObject* row) override;
    QObject* CreateSorting() override;
    QCoro::Task<void> AddItemCommandExecute() override;
    // Asks once for all selected courses, deletes them in one step, then lists the courses anew in
    // single selection.
    QCoro::Task<void> DeleteSelectedItemsCommandExecute() override;

private:
    Services m_services;
    CourseListModel* m_all;
};

// The course page: the course list with the course selected last in any course page of this run.
// Selections the list makes itself while it loads are not remembered, so a reload after a course
// was added or deleted comes back to the course the teacher chose.
class CoursesMasterDetailPage : public QObject, public IPage, public INavigationViewModel
{
    Q_OBJECT
    // Typed as the list the page's view shows.
    Q_PROPERTY(vellora::MasterDetailViewModel* list READ ListObject CONSTANT)
    // What the page shows on a window at least as high as wide: the home page's course tiles (the
    // program's main view model); none keeps the list on every shape.
    Q_PROPERTY(QObject* tiles READ Tiles CONSTANT)
    // False while a dialog covers the page: the search box then gives way.
    Q_PROPERTY(bool isSearchPanelVisible READ IsSearchPanelVisible NOTIFY isSearchPanelVisibleChanged)

public:
    CoursesMasterDetailPage(CoursesMasterDetailViewModel& list, Messenger& messenger,
                            QObject* parent = nullptr);
    ~CoursesMasterDetailPage() override;

    CoursesMasterDetailViewModel* List() const { return &m_list; }
    MasterDetailViewModel* ListObject() const { return &m_list; }

    QCoro::Task<void> Init(QVariant parameter) override;
    // The navigation bar names the page in the shell's colour.
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }
    // Loads the rows anew and selects the remembered course again (else the first).
    QCoro::Task<void> Reload();
    bool IsSearchPanelVisible() const { return m_searchPanelVisible; }
    QObject* Tiles() const { return m_tiles; }
    // Set once by the program before the page is shown.
    void SetTiles(QObject* tiles) { m_tiles = tiles; }

Q_SIGNALS:
    void isSearchPanelVisibleChanged();

private:
    void RestoreSelection();

    CoursesMasterDetailViewModel& m_list;
    Messenger& m_messenger;
    MasterDetailSelection::CourseMemory m_memory;
    bool m_searchPanelVisible = true;
    QObject* m_tiles = nullptr;
};

} // namespace vellora
