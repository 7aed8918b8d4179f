#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/studentpages/studentdetailviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/student.h"

#include "contracts/navigationeventargs.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace vellora {

class AddStudentToCourseViewModel;
class IContentDialogService;
class MenuItemViewModel;
class Messenger;

// Every student in a list beside the detail of the selected one, with a filter for each shown
// current course, a search in the first and last names, the sorting panel, and students added and
// deleted; one for the whole run.
class StudentsMasterDetailViewModel : public MasterDetailViewModel
{
    Q_OBJECT

public:
    // What adding and deleting work with; a list without them only shows.
    struct Editing
    {
        IContentDialogService* dialogs = nullptr;
        Messenger* messenger = nullptr;
        // The add-student dialog, made fresh for each showing.
        std::function<std::unique_ptr<AddStudentToCourseViewModel>()> addStudent;
        // What the detail pane reads and edits; without it the pane shows the student only.
        StudentDetailServices detail{};
    };

    explicit StudentsMasterDetailViewModel(const StudentServices& services, QObject* parent = nullptr);
    StudentsMasterDetailViewModel(const StudentServices& services, Editing editing,
                                  QObject* parent = nullptr);
    ~StudentsMasterDetailViewModel() override;

    bool IsFilteringAvailable() const override { return true; }
    bool IsSortingAvailable() const override { return m_editing.messenger != nullptr; }
    bool IsSearchingAvailable() const override { return true; }
    bool IsMultiselectionAvailable() const override { return m_editing.dialogs != nullptr; }
    QList<QObject*> AllItems() const override;
    // The filters (all courses, then one per shown current course by title) and every student anew;
    // all courses is chosen.
    QCoro::Task<void> LoadItems() override;
    // The menu of a row: "Delete", which asks and then deletes the student. Made on first read for
    // the row's student and kept until the rows are read again.
    Q_INVOKABLE QVariantList menuItemsOf(QObject* row);
    // Asks, deletes the student and reads the list again; a cancelled question changes nothing.
    QCoro::Task<void> DeleteStudent(vellora::Student student);
    // The row of the student shows the new name; the list is not read again.
    void UpdateStudentName(const vellora::Student& student);
    // The row of the student loads its picture again.
    void UpdateStudentImage(const vellora::Student& student);
    void Refresh(bool keepSelection) override;
    // The selected student's pane read anew in the course it shows, after pages above the list
    // (a lesson opened from the pane) may have changed what it shows.
    void RefreshDetail();

protected:
    bool Accepts(QObject* row, const ItemFilterViewModel* filter, const QString& search) const override;
    int IdOf(QObject* row) const override;
    DetailViewModel* MakeDetail(QObject* row) override;
    void SortItems() override;
    QObject* CreateSorting() override;
    // The add-student dialog with the course choice; the first student it added is selected once
    // the list is read again.
    QCoro::Task<void> AddItemCommandExecute() override;
    // Asks once with the number of selected students, deletes them in one step, reads the list
    // again and goes back to single selection.
    QCoro::Task<void> DeleteSelectedItemsCommandExecute() override;

private:
    void DropMenus();
    // A course filter shows its members' detail in that course.
    void SelectFilteredCourse();

    StudentServices m_services;
    Editing m_editing;
    StudentListModel* m_all;
    // The students of each course of a filter.
    QHash<int, QSet<int>> m_courseStudents;
    // The students of any shown current course.
    QSet<int> m_activeStudents;
    // The setting that shows only those, read once for all rows of a refresh.
    bool m_activeOnly = false;
    // The grade categories the teacher opened and closed on each student's pane, by student: a
    // pane made anew for him keeps them.
    QHash<int, std::shared_ptr<QHash<int, bool>>> m_expandedGrades;
    QHash<int, QList<MenuItemViewModel*>> m_menus;
    Command* m_deleteStudentCommand = nullptr;
};

// The student page: the student list opened on the course filter and the student that the page
// was opened for ("course id___student id"), applied again after every reload.
class StudentsMasterDetailPage : public QObject, public IPage, public INavigationViewModel
{
    Q_OBJECT
    // Typed as the list the page's view shows.
    Q_PROPERTY(vellora::MasterDetailViewModel* list READ ListObject CONSTANT)
    // What the page shows on a window at least as high as wide: the home page's student list (the
    // program's main view model); none keeps the list beside the detail on every shape.
    Q_PROPERTY(QObject* legacyList READ LegacyList CONSTANT)

public:
    StudentsMasterDetailPage(StudentsMasterDetailViewModel& list, Messenger& messenger,
                             QObject* parent = nullptr);
    ~StudentsMasterDetailPage() override;

    StudentsMasterDetailViewModel* List() const { return &m_list; }
    MasterDetailViewModel* ListObject() const { return &m_list; }

    // The parameter of the last page opened, kept for the run; none when it was not a text.
    static std::optional<QString>& NavigationParameter();

    QCoro::Task<void> Init(QVariant parameter) override;
    // Back on top: the selected student's pane is read anew.
    QCoro::Task<void> Reinit() override;
    QCoro::Task<void> Reload();
    // The navigation bar names the page in the shell's colour.
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }
    QObject* LegacyList() const { return m_legacyList; }
    // Set once by the program before the page is shown, with what builds that list as the page
    // opens: its view reads nothing of its own.
    void SetLegacyList(QObject* legacyList, std::function<void()> build)
    {
        m_legacyList = legacyList;
        m_buildLegacyList = std::move(build);
    }
    // The menu of a row of the list.
    Q_INVOKABLE QVariantList menuItemsOf(QObject* row) { return m_list.menuItemsOf(row); }

private:
    void LoadState();

    StudentsMasterDetailViewModel& m_list;
    Messenger& m_messenger;
    QObject* m_legacyList = nullptr;
    std::function<void()> m_buildLegacyList;
};

} // namespace vellora
