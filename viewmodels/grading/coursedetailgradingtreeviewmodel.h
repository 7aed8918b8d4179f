#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/course.h"
#include "models/gradingtreeaggregate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vellora {

class EditGradingCategoryViewModel;
class MenuItemViewModel;

// One category of a course's grading setup in the course detail pane, over the store's tree
// aggregate: its texts and weight, its sub-categories (graded items are not shown here) and the
// menu that adds, edits and deletes. Each command builds the editing view models of its criterion
// anew, so that it acts on the stored tree, not on what this node read.
class CourseDetailGradingCategoryViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList gradingCategories READ GradingCategoryObjects CONSTANT)
    Q_PROPERTY(int level READ Level CONSTANT)
    Q_PROPERTY(QString displayTitle READ DisplayTitle CONSTANT)
    Q_PROPERTY(QString displaySubtitle READ DisplaySubtitle CONSTANT)
    Q_PROPERTY(bool hasSubtitle READ HasSubtitle CONSTANT)
    Q_PROPERTY(bool hasNoSubtitle READ HasNoSubtitle CONSTANT)
    Q_PROPERTY(int weight READ Weight CONSTANT)
    Q_PROPERTY(bool showWeight READ ShowWeight CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects CONSTANT)
    Q_PROPERTY(vellora::Command* editWeightCommand READ EditWeightCommand CONSTANT)

public:
    // The editing view models a command builds live under scopeOwner while their dialog is open.
    CourseDetailGradingCategoryViewModel(GradingServices services, QObject* scopeOwner,
                                         QObject* parent = nullptr);

    // Makes a node per child that is a category, in the aggregate's order. Raises ArgumentError
    // naming "gradingCriteria" without node.
    void Init(const vellora::Course& course, std::shared_ptr<const GradingCriteriaAggregate> node,
              int level = 0);

    const vellora::GradingCriteria& Criteria() const { return m_node->Criteria; }
    const QList<CourseDetailGradingCategoryViewModel*>& GradingCategories() const { return m_children; }
    int Level() const { return m_level; }
    QString DisplayTitle() const;
    QString DisplaySubtitle() const;
    bool HasSubtitle() const { return !DisplaySubtitle().isEmpty(); }
    bool HasNoSubtitle() const { return !HasSubtitle(); }
    int Weight() const { return Criteria().weight; }
    bool ShowWeight() const { return !Criteria().IsFinalScore(); }
    // "Delete category" for a category, else "Delete grade".
    QString DeleteHeader() const;

    // Made on first read and kept.
    const QList<MenuItemViewModel*>& MenuItems();
    // Can run while no child criterion in the store is a graded item.
    Command* AddGradingCategoryCommand();
    Command* EditGradingCategoryCommand();
    Command* DeleteGradingCategoryCommand();
    Command* EditWeightCommand();

private:
    QVariantList GradingCategoryObjects() const;
    QVariantList MenuItemObjects();
    bool CanAddGradingCategory() const;
    // The tree (in edit mode) and the editing node of this criterion, owned by a new scope object
    // under the scope owner; the caller lets the scope go when its dialog is done.
    EditGradingCategoryViewModel* BuildNode(QObject*& scope);
    // Runs one of the editing node's own commands (its dialog and its messages) on a node built for
    // it, and lets the node's scope go once the command is done.
    QCoro::Task<void> RunOnNode(Command* (EditGradingCategoryViewModel::*command)());

    GradingServices m_services;
    QPointer<QObject> m_scopeOwner;
    vellora::Course m_course;
    std::shared_ptr<const GradingCriteriaAggregate> m_node;
    int m_level = 0;
    QList<CourseDetailGradingCategoryViewModel*> m_children;
    std::optional<QList<MenuItemViewModel*>> m_menuItems;
    Command* m_add = nullptr;
    Command* m_edit = nullptr;
    Command* m_delete = nullptr;
    Command* m_editWeight = nullptr;
};

// A course's grading setup in the course detail pane: the root node over the store's tree
// aggregate, and every node in tree order for a flat list. It reads the tree again whenever a
// category is added, edited or deleted, or the scale changes.
class CourseDetailGradingTreeViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList gradingCategories READ GradingCategoryObjects NOTIFY gradingCategoriesChanged)
    Q_PROPERTY(
        QVariantList allGradingCategories READ AllGradingCategoryObjects NOTIFY gradingCategoriesChanged)

public:
    explicit CourseDetailGradingTreeViewModel(GradingServices services, QObject* parent = nullptr);
    ~CourseDetailGradingTreeViewModel() override;

    // Makes the root node anew. Raises ArgumentError naming "courseGradingTreeAggregate" without
    // aggregate; a course without final score shows no node.
    void Reset(const std::shared_ptr<CourseGradingTreeAggregate>& aggregate);
    // Reads the course's tree from the grading data (its cache dropped first) and resets; from
    // then on follows the grading messages.
    void Load(const vellora::Course& course);

    const QList<CourseDetailGradingCategoryViewModel*>& GradingCategories() const { return m_roots; }
    // Depth first, each node before its sub-categories.
    QList<CourseDetailGradingCategoryViewModel*> AllGradingCategories() const;

Q_SIGNALS:
    void gradingCategoriesChanged();

private:
    QVariantList GradingCategoryObjects() const;
    QVariantList AllGradingCategoryObjects() const;
    void Follow();

    GradingServices m_services;
    std::optional<vellora::Course> m_course;
    std::shared_ptr<CourseGradingTreeAggregate> m_aggregate;
    QList<CourseDetailGradingCategoryViewModel*> m_roots;
};

} // namespace vellora
