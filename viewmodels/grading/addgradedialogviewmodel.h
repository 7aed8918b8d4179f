/*
 * Holds the state of a dialog that either sets up a new graded item or picks an earlier one to
 * continue, with m_continueMode deciding which. Init receives the course and lesson, the setters
 * take the user's choices, and the base class's save hooks are overridden to store the item and
 * navigate afterwards. Category, grading key, students and continued item are separate selections,
 * and the key part is delegated to m_keyChoice. Lists exist twice in the interface: typed pointers
 * for C++ callers, and QVariantList for QML.
 */
#pragma once

#include "viewmodels/grading/gradingkeychoice.h"
#include "viewmodels/grading/gradingservices.h"
#include "viewmodels/schedule/addimplicitappointmentcreationdialogviewmodel.h"

#include "common/asynclock.h"
#include "contracts/gradingresults.h"
#include "models/grading.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace vellora {

// This header names these types only through pointers, so forward declarations are enough. Code
// that dereferences one has to include its full header.
class GradingCategoryViewModel;
class GradingKeySelectionViewModel;
class GradingTreeViewModel;
class StudentViewModel;

// An earlier graded item of the course that not every student has a record of yet.
class GradeToContinueViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString displayStudentsGradedText READ DisplayStudentsGradedText CONSTANT)
    Q_PROPERTY(QString displayGradePath READ DisplayGradePath CONSTANT)

public:
    // Takes the aggregate by value, so the entry does not depend on the list it was read from.
    explicit GradeToContinueViewModel(ContinueGradeAggregate grade, QObject* parent = nullptr);

    // The reference points into this entry and dies with it. Copy the aggregate before doing
    // something that may replace the list of entries.
    const ContinueGradeAggregate& Grade() const { return m_grade; }
    // An item without a title gives an empty string, not a placeholder text.
    QString DisplayTitle() const { return m_grade.GradingCriteria.title.value_or(QString()); }
    // "<graded> of <all> students graded".
    QString DisplayStudentsGradedText() const;
    // The categories above the item from the top down, the final score left out, joined by " > ".
    QString DisplayGradePath() const;

private:
    // No setter is declared for it, which is what allows the three properties to be CONSTANT: QML
    // is given no signal on which to read them again.
    ContinueGradeAggregate m_grade;
};

// "Grade now": a new graded item of a course at a lesson (or at an ad-hoc lesson of the day) for all
// or some of its students, or an earlier item continued for students who have no record of it yet.
// The grades themselves are given afterwards on the lesson's page.
class AddGradeDialogViewModel : public vellora::AddImplicitAppointmentCreationDialogViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(bool showTitleBox READ ShowTitleBox NOTIFY showTitleBoxChanged)
    Q_PROPERTY(int weight READ Weight WRITE SetWeight NOTIFY weightChanged)
    Q_PROPERTY(QVariantList categories READ CategoryObjects NOTIFY categoriesChanged)
    Q_PROPERTY(int selectedCategoryIndex READ SelectedCategoryIndex WRITE SetSelectedCategoryIndex NOTIFY
                   selectedCategoryChanged)
    Q_PROPERTY(
        bool selectedCategoryCanAddGrades READ SelectedCategoryCanAddGrades NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool hasGradeableCategories READ HasGradeableCategories NOTIFY categoriesChanged)
    Q_PROPERTY(QVariantList gradingKeys READ GradingKeyObjects NOTIFY gradingKeysChanged)
    Q_PROPERTY(int selectedGradingKeyIndex READ SelectedGradingKeyIndex WRITE SetSelectedGradingKeyIndex
                   NOTIFY selectedGradingKeyChanged)
    Q_PROPERTY(vellora::GradingKeySelectionViewModel* selectedGradingKey READ SelectedGradingKey NOTIFY
                   selectedGradingKeyChanged)
    Q_PROPERTY(int maxPoints READ MaxPoints WRITE SetMaxPoints NOTIFY maxPointsChanged)
    Q_PROPERTY(bool gradeMissingStudents READ GradeMissingStudents WRITE SetGradeMissingStudents NOTIFY
                   gradeMissingStudentsChanged)
    Q_PROPERTY(QString studentSelectionDisplayText READ StudentSelectionDisplayText NOTIFY
                   studentSelectionDisplayTextChanged)
    Q_PROPERTY(QVariantList studentsToChoose READ StudentsToChooseObjects NOTIFY studentsToChooseChanged)
    Q_PROPERTY(bool isInContinueGradeMode READ IsInContinueGradeMode WRITE SetIsInContinueGradeMode NOTIFY
                   isInContinueGradeModeChanged)
    Q_PROPERTY(QVariantList gradesToContinue READ GradesToContinueObjects NOTIFY gradesToContinueChanged)
    Q_PROPERTY(int selectedGradeToContinueIndex READ SelectedGradeToContinueIndex WRITE
                   SetSelectedGradeToContinueIndex NOTIFY selectedGradeToContinueChanged)
    Q_PROPERTY(bool hasGradesToContinue READ HasGradesToContinue NOTIFY gradesToContinueChanged)
    Q_PROPERTY(bool canEditGrade READ CanEditGrade NOTIFY canEditGradeChanged)
    Q_PROPERTY(QString errorText READ ErrorText NOTIFY errorTextChanged)
    Q_PROPERTY(vellora::Command* chooseStudentsCommand READ ChooseStudentsCommand CONSTANT)
    Q_PROPERTY(vellora::Command* continueGradeCommand READ ContinueGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* cancelContinueGradeCommand READ CancelContinueGradeCommand CONSTANT)
    Q_PROPERTY(vellora::Command* selectAllStudentsCommand READ SelectAllStudentsCommand CONSTANT)

public:
    // The scope factory is taken by reference and has to outlive the dialog's view model.
    AddGradeDialogViewModel(AppointmentServices services, IRequestScopeFactory& factory,
                            GradingServices grading, QObject* parent = nullptr);
    ~AddGradeDialogViewModel() override;

    void Init(const std::optional<Course>& course, const std::optional<Appointment>& appointment) override;
    // The lesson page opens the dialog on its own lesson and stays where it is after saving.
    void SetSuppressNavigation(bool suppress) { m_suppressNavigation = suppress; }

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    bool ShowTitleBox() const { return m_showTitleBox; }
    int Weight() const { return m_weight; }
    // The optional form lets a caller pass "no value", which the int property cannot express.
    void SetWeight(std::optional<int> weight);
    // SetWeight(2) picks this overload as the exact match. The explicit wrapping then selects the
    // optional overload; passing the bare int on would make the method call itself without end.
    void SetWeight(int weight) { SetWeight(std::optional<int>(weight)); }

    // The final score and the categories of the course's tree, in tree order.
    const QList<GradingCategoryViewModel*>& Categories();
    GradingCategoryViewModel* SelectedCategory();
    void SetSelectedCategory(GradingCategoryViewModel* category);
    int SelectedCategoryIndex();
    void SetSelectedCategoryIndex(int index);
    bool SelectedCategoryCanAddGrades();
    bool HasGradeableCategories();

    void LoadGradingKeys();
    // Keys, selection, index and maximum points are all answered by m_keyChoice, so there is no
    // second copy here that could fall out of step.
    const QList<GradingKeySelectionViewModel*>& GradingKeys() const { return m_keyChoice.Keys(); }
    GradingKeySelectionViewModel* SelectedGradingKey() const { return m_keyChoice.Selected(); }
    void SetSelectedGradingKey(GradingKeySelectionViewModel* key);
    int SelectedGradingKeyIndex() const { return m_keyChoice.SelectedIndex(); }
    void SetSelectedGradingKeyIndex(int index);
    int MaxPoints() const { return m_keyChoice.MaxPoints(); }
    void SetMaxPoints(std::optional<int> maxPoints);
    // Wraps explicitly for the same reason as SetWeight: a plain int would resolve to this
    // overload again.
    void SetMaxPoints(int maxPoints) { SetMaxPoints(std::optional<int>(maxPoints)); }

    bool GradeMissingStudents() const { return m_gradeMissingStudents; }
    void SetGradeMissingStudents(bool grade);
    QString StudentSelectionDisplayText() const;
    const QList<StudentViewModel*>& StudentsToChoose() const { return m_studentsToChoose; }
    const QList<StudentViewModel*>& SelectedStudents() const { return m_selectedStudents; }

    bool IsInContinueGradeMode() const { return m_continueMode; }
    void SetIsInContinueGradeMode(bool continueMode);
    const QList<GradeToContinueViewModel*>& GradesToContinue() const { return m_gradesToContinue; }
    GradeToContinueViewModel* SelectedGradeToContinue() const { return m_selectedGradeToContinue; }
    void SetSelectedGradeToContinue(GradeToContinueViewModel* grade);
    int SelectedGradeToContinueIndex() const
    {
        // Compares pointers, not contents. With three entries and the second one selected the
        // result is 1; a selection that is not in the list, such as null, gives -1, which views
        // read as nothing selected.
        return static_cast<int>(m_gradesToContinue.indexOf(m_selectedGradeToContinue));
    }
    void SetSelectedGradeToContinueIndex(int index);
    bool HasGradesToContinue() const { return !m_gradesToContinue.isEmpty(); }
    // A new item can be edited at once, while continuing needs at least one earlier item. The
    // answer depends on both the mode and the list, so a change to either has to be followed by
    // canEditGradeChanged.
    bool CanEditGrade() const { return !m_continueMode || HasGradesToContinue(); }
    // Why Grade now cannot run: no course, or a key without maximum points; empty otherwise.
    QString ErrorText() const;

    // Reads the graded items to continue (after the course's students); loads run one at a time.
    QCoro::Task<void> LoadGradesToContinue();

    Command* ChooseStudentsCommand() const { return m_chooseStudents; }
    Command* ContinueGradeCommand() const { return m_continue; }
    Command* CancelContinueGradeCommand() const { return m_cancelContinue; }
    // "All" of the student chooser: ticks every offered student once.
    Command* SelectAllStudentsCommand() const { return m_selectAll; }
    // The item of the last save.
    const std::optional<GradingCriteria>& SavedItem() const { return m_savedItem; }

Q_SIGNALS:
    void titleChanged();
    void showTitleBoxChanged();
    void weightChanged();
    // Also notifies hasGradeableCategories, so it is due when the categories' ability to take
    // grades changes and not just when the list does.
    void categoriesChanged();
    // Serves both selectedCategoryIndex and selectedCategoryCanAddGrades; bindings on either go
    // stale if a selection change leaves it out.
    void selectedCategoryChanged();
    void gradingKeysChanged();
    // Serves the index and the object property of the selected key alike.
    void selectedGradingKeyChanged();
    void maxPointsChanged();
    void gradeMissingStudentsChanged();
    void studentSelectionDisplayTextChanged();
    void studentsToChooseChanged();
    void isInContinueGradeModeChanged();
    // Also notifies hasGradesToContinue. It does not cover canEditGrade, which has its own signal
    // although it reads the same list.
    void gradesToContinueChanged();
    void selectedGradeToContinueChanged();
    void canEditGradeChanged();
    void errorTextChanged();

protected:
    bool CanSave() const override;
    // Course and lesson come by value, so the coroutine frame owns its copies and they stay valid
    // across suspension, whatever the caller does with its own.
    QCoro::Task<void> PerformSave(Course course, Appointment lesson) override;
    QCoro::Task<void> NavigateToConcreteView(Course course, Appointment lesson) override;
    // Gets no arguments, so what it reports about a save has to come from state kept in the view
    // model.
    void SendUpdates() override;
    void SelectedCourseChanged() override;
    // A fixed answer to the base class, independent of the mode and of the students chosen.
    bool CreatesMissingAttendances() const override { return true; }

private:
    void ResetCategories();
    GradingCategoryViewModel* FirstGradeableCategory();
    void SetShowTitleBox(bool show);
    void ClearSelectedStudents();
    void DropAllStudents();
    QList<StudentViewModel*> GetStudents();
    QList<StudentViewModel*> GetNotYetGradedStudents();
    QList<StudentViewModel*> MakeStudents(const QList<Student>& students);
    QCoro::Task<void> ChooseStudents();
    void SwitchMode(bool continueMode);
    void RefreshSave();
    int CourseStudentCount() const;
    // Returns nothing to await, unlike LoadGradesToContinue, so a caller cannot tell from it when
    // the loading has ended.
    void StartLoadGradesToContinue();
    // QML cannot use a QList of these pointers as it stands, hence the QVariantList forms behind
    // the properties.
    QVariantList CategoryObjects();
    QVariantList GradingKeyObjects() const { return m_keyChoice.KeyObjects(); }
    QVariantList GradesToContinueObjects() const;
    QVariantList StudentsToChooseObjects() const;

    GradingServices m_grading;
    // A reference member: it cannot be bound again, and it makes the view model non-assignable.
    IRequestScopeFactory& m_scope;
    QString m_title;
    bool m_showTitleBox = true;
    int m_weight = 1;
    GradingTreeViewModel* m_tree = nullptr;
    QList<GradingCategoryViewModel*> m_categories;
    // A raw pointer beside m_categories. Whoever replaces the categories must reset or reselect
    // it, or it dangles.
    GradingCategoryViewModel* m_selectedCategory = nullptr;
    GradingKeyChoice m_keyChoice;
    bool m_gradeMissingStudents = false;
    // The optional keeps "no list made" apart from "a list made that is empty", as for a course
    // without students.
    std::optional<QList<StudentViewModel*>> m_allStudents;
    QList<StudentViewModel*> m_studentsToChoose;
    // Raw pointers like those in the two lists above. A student view model that is deleted has to
    // leave all the lists holding it first.
    QList<StudentViewModel*> m_selectedStudents;
    bool m_continueMode = false;
    QList<GradeToContinueViewModel*> m_gradesToContinue;
    // Must be null or point into m_gradesToContinue; SelectedGradeToContinueIndex relies on
    // finding it there.
    GradeToContinueViewModel* m_selectedGradeToContinue = nullptr;
    bool m_suppressNavigation = false;
    // Loading is a coroutine and can suspend, so a second load may be started before the first has
    // ended. The lock keeps the two from interleaving.
    AsyncLock m_loadLock;
    std::optional<Course> m_savedCourse;
    std::optional<Appointment> m_savedLesson;
    std::optional<GradingCriteria> m_savedItem;
    // The command properties are CONSTANT, so these pointers have to be set before QML first reads
    // them and must not be replaced later.
    Command* m_chooseStudents = nullptr;
    Command* m_continue = nullptr;
    Command* m_cancelContinue = nullptr;
    Command* m_selectAll = nullptr;
};

} // namespace vellora
