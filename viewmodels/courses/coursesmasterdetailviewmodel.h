#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/common/masterdetailselection.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/courses/courselistmodel.h"
#include "viewmodels/courses/courseviewmodel.h"

#include "models/course.h"

#include "contracts/navigationeventargs.h"

#include <QObject>

#include <functional>
#include <memory>

namespace vellora {

class DataService;
class IVelloraSettingsService;
class Messenger;

// The pane beside the course list: the selected course with its students.
class CourseDetailViewModel : public DetailViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::CourseViewModel* course READ Course CONSTANT)

public:
    CourseDetailViewModel(std::unique_ptr<CourseViewModel> course, QObject* parent = nullptr);
    ~CourseDetailViewModel() override;

    CourseViewModel* Course() const { return m_course.get(); }
    // Takes over a changed record of the course.
    void Update(const vellora::Course& course);
    void Update() override {}
    // Reads the course's students for the pane.
    QCoro::Task<void> Load();

private:
    std::unique_ptr<CourseViewModel> m_course;
};

// Every course in a list beside the detail of the selected one; one for the whole run. The rows
// are the courses as the home tiles show them; hidden courses are shown as the setting says.
class CoursesMasterDetailViewModel : public MasterDetailViewModel
{
    Q_OBJECT

public:
    struct Services
    {
        DataService& data;
        IVelloraSettingsService& settings;
        // What the rows need to count their students and open their course.
        std::optional<CourseViewModelServices> courses;
        // A course view model with the services of the course page, for the detail pane.
        std::function<std::unique_ptr<CourseViewModel>()> createCourse;
    };

    explicit CoursesMasterDetailViewModel(Services services, QObject* parent = nullptr);
    ~CoursesMasterDetailViewModel() override;

    QList<QObject*> AllItems() const override;
    QCoro::Task<void> LoadItems() override;
    // Refreshes the row of the course and the pane when it shows that course; a course without a
    // row changes nothing in the list.
    void UpdateCourse(const Course& course);
    // Takes over a course's changed hidden flag and filters again, keeping the selection.
    void ShowHideCourse(const Course& course);

protected:
    bool Accepts(QObject* row, const ItemFilterViewModel* filter, const QString& search) const override;
    int IdOf(QObject* row) const override;
    DetailViewModel* MakeDetail(QObject* row) override;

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

private:
    void RestoreSelection();

    CoursesMasterDetailViewModel& m_list;
    Messenger& m_messenger;
    MasterDetailSelection::CourseMemory m_memory;
};

} // namespace vellora
