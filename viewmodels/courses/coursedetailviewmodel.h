#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/detailviewmodel.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/courses/courseviewmodel.h"
#include "viewmodels/courses/studentsperformanceviewmodel.h"
#include "viewmodels/settings/optionssettingsviewmodel.h"

#include "models/course.h"

#include "contracts/storereads.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace vellora {

class IVelloraSettingsService;
class Messenger;

// One term of the course in the detail pane: its title ("Running course" for the course shown,
// else its period), the term as a course with its students, grading tree and keys, and the term's
// menu. The menu's commands are the term's own, so each acts on the term it belongs to.
class CourseDetailTermViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(bool isCurrent READ IsCurrent CONSTANT)
    Q_PROPERTY(vellora::CourseViewModel* course READ Course CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::StudentsPerformanceViewModel* studentsPerformance READ StudentsPerformance CONSTANT)
    Q_PROPERTY(vellora::CourseDetailGradingTreeViewModel* gradingTree READ GradingTree CONSTANT)

public:
    // performance makes the term's grid, given its course; none offers no grid.
    CourseDetailTermViewModel(std::unique_ptr<CourseViewModel> term, QString title, bool isCurrent,
                              std::function<StudentsPerformanceViewModel*(QObject* parent)> performance = {},
                              QObject* parent = nullptr);
    ~CourseDetailTermViewModel() override;

    QString Title() const { return m_title; }
    bool IsCurrent() const { return m_isCurrent; }
    CourseViewModel* Course() const { return m_term.get(); }

    // Add student, add existing student; export (not offered here), mail to all, continue, delete
    // the term. Made on first read and kept.
    const QList<MenuItemViewModel*>& MenuItems();

    // Reads the term's students anew.
    QCoro::Task<void> UpdateStudents();
    // The grid of the term's students, made and loaded on first read.
    StudentsPerformanceViewModel* StudentsPerformance();

    // The term's grading setup, read on first use; it follows the grading messages itself. None
    // where the term's course has no grading factories.
    CourseDetailGradingTreeViewModel* GradingTree();

private:
    QVariantList MenuItemObjects();

    std::unique_ptr<CourseViewModel> m_term;
    QString m_title;
    bool m_isCurrent = false;
    std::function<StudentsPerformanceViewModel*(QObject* parent)> m_makePerformance;
    StudentsPerformanceViewModel* m_performance = nullptr;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    CourseDetailGradingTreeViewModel* m_gradingTree = nullptr;
};

// The pane beside the course list: the selected course's header (title in its colour) and its
// terms, newest first. At first only the running term is offered; a command adds the older ones.
// The term chosen decides what the tabs and the term menu show.
class CourseDetailViewModel : public DetailViewModel
{
    Q_OBJECT
    Q_PROPERTY(vellora::CourseViewModel* course READ Course CONSTANT)
    Q_PROPERTY(QVariantList terms READ TermObjects NOTIFY termsChanged)
    Q_PROPERTY(QVariantList loadedTerms READ LoadedTermObjects NOTIFY termsChanged)
    Q_PROPERTY(QStringList loadedTermTitles READ LoadedTermTitles NOTIFY termsChanged)
    Q_PROPERTY(bool hasMultipleTerms READ HasMultipleTerms NOTIFY termsChanged)
    Q_PROPERTY(bool hasUnloadedTerms READ HasUnloadedTerms NOTIFY termsChanged)
    Q_PROPERTY(vellora::CourseDetailTermViewModel* selectedTerm READ SelectedTerm NOTIFY selectedTermChanged)
    Q_PROPERTY(
        int selectedTermIndex READ SelectedTermIndex WRITE SetSelectedTermIndex NOTIFY selectedTermChanged)
    Q_PROPERTY(vellora::Command* loadAllTermsCommand READ LoadAllTermsCommand CONSTANT)
    Q_PROPERTY(bool showAllGrades READ ShowAllGrades WRITE SetShowAllGrades NOTIFY showAllGradesChanged)
    Q_PROPERTY(bool hasStudents READ HasStudents NOTIFY hasStudentsChanged)
    // The application's options, whose grade calculation the pane offers beside the students.
    Q_PROPERTY(vellora::OptionsSettingsViewModel* optionsSettings READ OptionsSettings CONSTANT)

public:
    struct Services
    {
        StoreReads<StudentReads, CourseReads> data;
        IVelloraSettingsService& settings;
        // Tells the grade views of a changed ShowAllGrades; may be null.
        Messenger* messenger = nullptr;
        // A course view model with the services of the course page, not yet given its course.
        std::function<std::unique_ptr<CourseViewModel>()> createCourse;
        // A term's performance grid, not yet given its course; may be empty.
        std::function<StudentsPerformanceViewModel*(QObject* parent)> createPerformance;
        // The application's options; without them the pane offers no grade calculation.
        OptionsSettingsViewModel* options = nullptr;
    };

    // The course shown is the running term of its chain.
    CourseDetailViewModel(Services services, const vellora::Course& course, QObject* parent = nullptr);
    ~CourseDetailViewModel() override;

    CourseViewModel* Course() const { return m_course.get(); }
    // Takes over a changed record of the course.
    void Update(const vellora::Course& course);
    void Update() override {}
    // Makes the terms anew, newest first, and chooses the course's own term; then reads its students.
    QCoro::Task<void> Load();
    // Makes the terms anew (oldest last) and chooses the course's own term. Raises
    // InvalidOperationError when the course is not exactly one of its terms.
    void LoadAllTerms();

    const QList<CourseDetailTermViewModel*>& Terms() const { return m_terms; }
    // All terms once the older ones were asked for; before, the running term alone.
    QList<CourseDetailTermViewModel*> LoadedTerms() const;
    QStringList LoadedTermTitles() const;
    bool HasMultipleTerms() const { return m_terms.size() > 1; }
    bool HasUnloadedTerms() const { return m_hasUnloadedTerms; }
    CourseDetailTermViewModel* SelectedTerm() const { return m_selectedTerm; }
    // The position among LoadedTerms.
    int SelectedTermIndex() const;
    void SetSelectedTermIndex(int index);
    Command* LoadAllTermsCommand() const { return m_loadAllTerms; }

    // The setting ShowAllGrades; a change is stored and announced to the grade views.
    bool ShowAllGrades() const;
    void SetShowAllGrades(bool show);
    bool HasStudents() const;
    OptionsSettingsViewModel* OptionsSettings() const { return m_services.options; }
    // Reads the students of every term anew, one term after the other.
    QCoro::Task<void> UpdateStudents();

Q_SIGNALS:
    void termsChanged();
    void selectedTermChanged();
    void showAllGradesChanged();
    void hasStudentsChanged();

private:
    QVariantList TermObjects() const;
    QVariantList LoadedTermObjects() const;

    Services m_services;
    std::unique_ptr<CourseViewModel> m_course;
    QList<CourseDetailTermViewModel*> m_terms;
    CourseDetailTermViewModel* m_selectedTerm = nullptr;
    bool m_hasUnloadedTerms = false;
    Command* m_loadAllTerms = nullptr;
};

} // namespace vellora
