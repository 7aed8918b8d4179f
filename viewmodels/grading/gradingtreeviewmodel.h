#pragma once

#include "viewmodels/common/objectlistmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/course.h"
#include "models/student.h"

#include <QList>
#include <QObject>

#include <optional>
#include <tuple>

namespace vellora {

// A course's grading tree as one indented list in display order: the final score, its categories
// and (outside the edit mode) the graded items. Nodes added, edited or deleted anywhere reach every
// live tree by their criterion, and only the rows they touch are inserted, moved or removed.
class GradingTreeViewModel : public ObjectListModel<GradingCategoryViewModel>, public IGradingTree
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles
    {
        NodeRole = Qt::UserRole + 1,
        DisplayTitleRole,
        DisplayDescriptionRole,
        ColorRole,
        IsFinalScoreRole,
        IndentationLevelRole,
        WeightRole,
    };

    explicit GradingTreeViewModel(GradingServices services, QObject* parent = nullptr);
    ~GradingTreeViewModel() override;

    const vellora::Course& Course() const { return m_course; }
    void SetCourse(const vellora::Course& course) { m_course = course; }
    const std::optional<vellora::Student>& Student() const { return m_student; }
    void SetStudent(const std::optional<vellora::Student>& student) { m_student = student; }
    int Mode() const override { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool CreateFinalScore() const { return m_createFinalScore; }
    void SetCreateFinalScore(bool create) { m_createFinalScore = create; }

    // Builds every node anew from the store.
    void Reset();

    EditFinalScoreViewModel* FinalScoreNode() const { return m_finalScore; }
    const QList<GradingCategoryViewModel*>& AllGradingCategoriesFlat() const override { return m_rows; }
    // The node of the criterion, none when the tree holds none.
    GradingCategoryViewModel* NodeOf(int criteriaId) const;

Q_SIGNALS:
    void countChanged();

private:
    EditGradingCategoryViewModel* MakeNode(const GradingCriteria& criteria, GradingCategoryViewModel* parent);
    void AddNode(const GradingCriteria& criteria, GradingCategoryViewModel* parent,
                 const QList<GradingCriteria>& all);
    void Sort();
    QList<GradingCategoryViewModel*> SortedChildren(const QList<GradingCategoryViewModel*>& children) const;
    // Turns the shown rows into the list by removals, moves and inserts.
    void Apply(const QList<GradingCategoryViewModel*>& sorted);
    void Watch(GradingCategoryViewModel* node);
    void OnAdded(const GradingCriteria& criteria);
    void OnEdited(const GradingCriteria& criteria);
    void OnDeleted(int criteriaId);
    void Drop(GradingCategoryViewModel* node);

    GradingServices m_services;
    vellora::Course m_course;
    std::optional<vellora::Student> m_student;
    int m_mode = 0;
    bool m_createFinalScore = false;
    EditFinalScoreViewModel* m_finalScore = nullptr;
    QList<GradingCategoryViewModel*> m_nodes;
};

// The tree and editing view model of one criterion, for screens that hold no tree of their own.
struct LegacyViewModels
{
    GradingTreeViewModel* Tree = nullptr;
    GradingCategoryViewModel* Parent = nullptr;
    EditGradingCategoryViewModel* Node = nullptr;
};

class LegacyViewModelsHelper
{
public:
    explicit LegacyViewModelsHelper(GradingServices services)
        : m_services(services)
    {}

    // The tree (in edit mode) and node are made with owner as their parent. Raises
    // InvalidOperationError when the criterion's parent is not among the tree's nodes.
    LegacyViewModels GetLegacyViewModels(const Course& course, const GradingCriteria& criteria,
                                         QObject* owner) const;

private:
    GradingServices m_services;
};

} // namespace vellora
