#pragma once

#include "viewmodels/common/command.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/grading/gradingservices.h"

#include "models/appointment.h"
#include "models/course.h"
#include "models/grading.h"
#include "models/gradingsystemenum.h"
#include "models/student.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace vellora {

class GradingCategoryViewModel;

// The tree a node belongs to, as its nodes ask it.
class IGradingTree
{
public:
    virtual ~IGradingTree() = default;
    // 0 shows categories only; any other mode the graded items too.
    virtual int Mode() const = 0;
    // The shown nodes in display order.
    virtual const QList<GradingCategoryViewModel*>& AllGradingCategoriesFlat() const = 0;
};

// A node added, edited or deleted, sent on the channels of GradingTokens. Trees match it by its
// criterion, so that each tree changes its own node of it.
struct GradingNodeMessage
{
    QPointer<GradingCategoryViewModel> Node;
    vellora::GradingCriteria Criteria;
};

// One node of a course's grading tree (the final score, a category or a graded item): read-only
// texts over its criterion and the tree queries. The tree makes its nodes as the editing
// subclasses.
class GradingCategoryViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayTitle READ DisplayTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(QString displayDescription READ DisplayDescription NOTIFY displayDescriptionChanged)
    Q_PROPERTY(QString color READ Color CONSTANT)
    Q_PROPERTY(bool isFinalScore READ IsFinalScore CONSTANT)
    Q_PROPERTY(int indentationLevel READ IndentationLevel NOTIFY indentationLevelChanged)
    Q_PROPERTY(QString displayWeight READ DisplayWeight NOTIFY displayWeightChanged)
    Q_PROPERTY(bool canAddGrades READ CanAddGrades CONSTANT)

public:
    explicit GradingCategoryViewModel(GradingServices services, QObject* parent = nullptr);
    ~GradingCategoryViewModel() override;

    // Keeps the six values and follows GradingCriteriaChangedMessage of the criterion. Raises
    // ArgumentError without criterion.
    GradingCategoryViewModel* Init(const std::optional<GradingCriteria>& criteria,
                                   const vellora::Course& course, IGradingTree* tree,
                                   GradingCategoryViewModel* parent,
                                   const std::optional<vellora::Appointment>& appointment,
                                   const std::optional<vellora::Student>& student);

    vellora::GradingCriteria& GradingCriteria() { return m_criteria; }
    const vellora::GradingCriteria& GradingCriteria() const { return m_criteria; }
    const vellora::Course& Course() const { return m_course; }
    // The tree while its object lives; the tree must be a QObject.
    IGradingTree* Tree() const { return m_treeObject ? m_tree : nullptr; }
    const std::optional<vellora::Appointment>& Appointment() const { return m_appointment; }
    const std::optional<vellora::Student>& Student() const { return m_student; }

    QUuid Id() const { return m_id; }
    void SetId(const QUuid& id) { m_id = id; }
    QUuid ParentId() const;

    virtual QString DisplayTitle() const { return Title(); }
    virtual QString Title() const;
    virtual void SetTitle(const QString& title);
    virtual QString Description() const;
    virtual void SetDescription(const QString& description);
    QString DisplayDescription() const { return Description(); }
    virtual GradingSystemEnum GradingSystem() const;
    virtual void SetGradingSystem(GradingSystemEnum system);
    virtual GradingCategoryViewModel* Parent() const { return m_parent; }
    virtual void SetParent(GradingCategoryViewModel* parent);
    virtual bool IsFinalScore() const { return false; }
    virtual int Weight() const { return m_criteria.weight; }
    QString DisplayWeight() const { return QString::number(Weight()); }

    // The course's colour, white without one.
    QString Color() const;
    bool HasSubCategories() const;
    bool CanAddCategories() const;
    bool CanAddGrades() const;
    int IndentationLevel() const;
    // Whether the node is one of this node's ancestors (a node is not beneath itself).
    bool IsBeneath(const GradingCategoryViewModel* node) const;
    void AnnounceIndentationLevel() { Q_EMIT indentationLevelChanged(); }

Q_SIGNALS:
    void displayTitleChanged();
    void displayDescriptionChanged();
    void indentationLevelChanged();
    void displayWeightChanged();
    void parentChanged();

protected:
    GradingServices m_services;
    vellora::GradingCriteria m_criteria;

private:
    vellora::Course m_course;
    IGradingTree* m_tree = nullptr;
    QPointer<QObject> m_treeObject;
    QPointer<GradingCategoryViewModel> m_parent;
    std::optional<vellora::Appointment> m_appointment;
    std::optional<vellora::Student> m_student;
    QUuid m_id;
};

// A node the teacher edits: title, description, weight and parent, with its menu and dialogs.
class EditGradingCategoryViewModel : public GradingCategoryViewModel, public IHasMenuItems
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY displayDescriptionChanged)
    Q_PROPERTY(int weight READ Weight WRITE SetWeight NOTIFY displayWeightChanged)
    Q_PROPERTY(QVariantList possibleParents READ PossibleParentObjects NOTIFY possibleParentsChanged)
    // The position of Parent among PossibleParents, -1 when it is not there.
    Q_PROPERTY(int parentIndex READ ParentIndex WRITE SetParentIndex NOTIFY parentChanged)
    Q_PROPERTY(bool treeIsInEditMode READ TreeIsInEditMode CONSTANT)
    Q_PROPERTY(QVariantList menuItems READ MenuItemObjects NOTIFY menuItemsChanged)
    Q_PROPERTY(vellora::Command* editWeightCommand READ EditWeightCommand CONSTANT)
    Q_PROPERTY(vellora::Command* confirmChangesCommand READ ConfirmChangesCommand CONSTANT)

public:
    using GradingCategoryViewModel::GradingCategoryViewModel;

    QString Title() const override { return m_title; }
    void SetTitle(const QString& title) override;
    QString Description() const override { return m_description; }
    void SetDescription(const QString& description) override;
    int Weight() const override { return m_weight; }
    // None counts as 0; the value kept is clamped to 0..100.
    void SetWeight(std::optional<int> weight);
    void SetWeight(int weight) { SetWeight(std::optional<int>(weight)); }
    GradingSystemEnum GradingSystem() const override { return m_gradingSystem; }
    void SetGradingSystem(GradingSystemEnum system) override;
    GradingCategoryViewModel* Parent() const override { return GradingCategoryViewModel::Parent(); }
    // None is ignored.
    void SetParent(GradingCategoryViewModel* parent) override;

    bool IsModified() const { return m_isModified; }
    bool HasBeenMoved() const { return m_hasBeenMoved; }
    bool HideFinalScoreAsParent() const { return m_hideFinalScoreAsParent; }
    void SetHideFinalScoreAsParent(bool hide) { m_hideFinalScoreAsParent = hide; }
    bool TreeIsInEditMode() const;
    // The tree's categories this node may move below: not itself, no graded item, nothing beneath it.
    QList<GradingCategoryViewModel*> PossibleParents() const;
    int ParentIndex() const;
    void SetParentIndex(int index);
    QString DeleteHeader() const;
    QString DeleteMessage() const;
    const std::optional<vellora::GradingCriteria>& SavedCriteria() const { return m_saved; }

    // Copies the criterion into the edited values.
    virtual void Reset();
    QCoro::Task<void> Save();

    QList<MenuItemViewModel*> MenuItems();
    QList<MenuItemViewModel*> GetMenuItems(QObject*) override { return MenuItems(); }
    Command* ConfirmChangesCommand();
    Command* CreateGradingCriteriaCommand();
    Command* EditGradingCriteriaCommand();
    Command* ShowDeleteFlyoutCommand();
    Command* EditWeightCommand();

Q_SIGNALS:
    void possibleParentsChanged();
    void menuItemsChanged();
    void gradingSystemChanged();

protected:
    virtual bool CanConfirmChanges() const;
    virtual QCoro::Task<void> ConfirmChangesCommandExecute();
    void MarkModified();

    GradingSystemEnum m_gradingSystem = GradingSystemEnum::Unknown;

private:
    QVariantList PossibleParentObjects() const;
    QVariantList MenuItemObjects();
    QCoro::Task<void> CreateGradingCriteria();
    QCoro::Task<void> EditGradingCriteria();
    QCoro::Task<void> ShowDeleteFlyout();
    QCoro::Task<void> EditWeight();
    // What a cancelled dialog puts back.
    struct Snapshot
    {
        QString Title;
        QString Description;
        int Weight = 0;
        GradingSystemEnum GradingSystem = GradingSystemEnum::Unknown;
        QPointer<GradingCategoryViewModel> Parent;
    };
    Snapshot Take() const;
    void Restore(const Snapshot& snapshot);

    QString m_title;
    QString m_description;
    int m_weight = 0;
    bool m_isModified = false;
    bool m_hasBeenMoved = false;
    bool m_hideFinalScoreAsParent = false;
    std::optional<vellora::GradingCriteria> m_saved;
    QList<MenuItemViewModel*> m_menuItems;
    Command* m_confirm = nullptr;
    Command* m_create = nullptr;
    Command* m_edit = nullptr;
    Command* m_delete = nullptr;
    Command* m_editWeight = nullptr;
};

// The course's final score: its only editable value is the grading scale of the whole tree. A
// node over a criterion not stored yet stands for a course without final score; choosing its
// scale stores it.
class EditFinalScoreViewModel : public EditGradingCategoryViewModel
{
    Q_OBJECT
    // The scales by title; the index into GradingSystemValues.
    Q_PROPERTY(QStringList gradingSystems READ GradingSystemTitles CONSTANT)
    Q_PROPERTY(int gradingSystemIndex READ GradingSystemIndex WRITE SetGradingSystemIndex NOTIFY
                   gradingSystemChanged)

public:
    using EditGradingCategoryViewModel::EditGradingCategoryViewModel;

    QString DisplayTitle() const override;
    bool IsFinalScore() const override { return true; }
    GradingCategoryViewModel* Parent() const override { return nullptr; }
    // Raises InvalidOperationError for any node.
    void SetParent(GradingCategoryViewModel* parent) override;
    void SetGradingSystem(GradingSystemEnum system) override;
    void Reset() override;
    bool IsStored() const { return m_criteria.id > 0; }

    // Every scale but Unknown by title.
    static const std::vector<GradingSystemEnum>& GradingSystemValues();
    static QStringList GradingSystemTitles();
    int GradingSystemIndex() const;
    void SetGradingSystemIndex(int index);
    // "Grading system: <title>".
    static QString DescriptionOf(GradingSystemEnum system);

protected:
    bool CanConfirmChanges() const override;
    QCoro::Task<void> ConfirmChangesCommandExecute() override;
};

// A new sub-category below a node: title and description; weight 1 and the parent's scale.
class AddChildGradingCategoryViewModel : public GradingCategoryViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(QString description READ Description WRITE SetDescription NOTIFY displayDescriptionChanged)
    Q_PROPERTY(vellora::Command* confirmCommand READ ConfirmCommand CONSTANT)

public:
    using GradingCategoryViewModel::GradingCategoryViewModel;

    // Raises InvalidOperationError for a criterion that is no category.
    void Init(const vellora::GradingCriteria& criteria, const vellora::Course& course, IGradingTree* tree,
              GradingCategoryViewModel* parent, const std::optional<vellora::Appointment>& appointment);
    // A new one over a new criterion that is a category, without student.
    static std::unique_ptr<AddChildGradingCategoryViewModel>
    Create(GradingServices services, const vellora::Course& course, IGradingTree* tree,
           GradingCategoryViewModel* parent, const std::optional<vellora::Appointment>& appointment);

    QString Title() const override { return m_title; }
    void SetTitle(const QString& title) override;
    QString Description() const override { return m_description; }
    void SetDescription(const QString& description) override;
    int Weight() const override { return m_weight; }
    Command* ConfirmCommand();

private:
    QCoro::Task<void> Confirm();

    QString m_title;
    QString m_description;
    int m_weight = 1;
    Command* m_confirm = nullptr;
};

} // namespace vellora
