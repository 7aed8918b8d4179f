#pragma once

#include "viewmodels/common/ipage.h"
#include "viewmodels/common/masterdetailviewmodel.h"
#include "viewmodels/students/studentlistmodel.h"
#include "viewmodels/students/studentservices.h"
#include "viewmodels/students/studentviewmodel.h"

#include "models/student.h"

#include "contracts/navigationeventargs.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

namespace vellora {

class Messenger;

// The pane beside the student list: the selected student's picture, name, courses and contacts.
class StudentDetailViewModel : public DetailViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::StudentViewModel* student READ Student CONSTANT)
    // The student's courses (CourseViewModel), in their colours.
    Q_PROPERTY(QVariantList courses READ CourseObjects CONSTANT)

public:
    StudentDetailViewModel(const StudentServices& services, const vellora::Student& student,
                           QObject* parent = nullptr);

    StudentViewModel* Student() const { return m_student; }
    QVariantList CourseObjects() const;

private:
    StudentViewModel* m_student;
};

// Every student in a list beside the detail of the selected one, with a filter for each course;
// one for the whole run.
class StudentsMasterDetailViewModel : public MasterDetailViewModel
{
    Q_OBJECT

public:
    explicit StudentsMasterDetailViewModel(const StudentServices& services, QObject* parent = nullptr);
    ~StudentsMasterDetailViewModel() override;

    bool IsFilteringAvailable() const override { return true; }
    QList<QObject*> AllItems() const override;
    // The filters (all courses, then one per current course) and every student anew; all courses
    // is chosen.
    QCoro::Task<void> LoadItems() override;
    // The row of the student shows the new name; the list is not read again.
    void UpdateStudentName(const vellora::Student& student);
    // The row of the student loads its picture again.
    void UpdateStudentImage(const vellora::Student& student);

protected:
    bool Accepts(QObject* row, const ItemFilterViewModel* filter, const QString& search) const override;
    int IdOf(QObject* row) const override;
    DetailViewModel* MakeDetail(QObject* row) override;

private:
    StudentServices m_services;
    StudentListModel* m_all;
    // The students of each course of a filter.
    QHash<int, QSet<int>> m_courseStudents;
};

// The student page: the student list opened on the course filter and the student that the page
// was opened for ("course id___student id"), applied again after every reload.
class StudentsMasterDetailPage : public QObject, public IPage, public INavigationViewModel
{
    Q_OBJECT
    // Typed as the list the page's view shows.
    Q_PROPERTY(vellora::MasterDetailViewModel* list READ ListObject CONSTANT)

public:
    StudentsMasterDetailPage(StudentsMasterDetailViewModel& list, Messenger& messenger,
                             QObject* parent = nullptr);
    ~StudentsMasterDetailPage() override;

    StudentsMasterDetailViewModel* List() const { return &m_list; }
    MasterDetailViewModel* ListObject() const { return &m_list; }

    // The parameter of the last page opened, kept for the run; none when it was not a text.
    static std::optional<QString>& NavigationParameter();

    QCoro::Task<void> Init(QVariant parameter) override;
    QCoro::Task<void> Reload();
    // The navigation bar names the page in the shell's colour.
    QString Title() const override;
    QString Subtitle() const override { return QString(); }
    QString Color() const override { return QStringLiteral("#3B3B3B"); }
    QString Initials() const override { return QString(); }

private:
    void LoadState();

    StudentsMasterDetailViewModel& m_list;
    Messenger& m_messenger;
};

} // namespace vellora
