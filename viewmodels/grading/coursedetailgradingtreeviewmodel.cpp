/*
 * Shows a course's grading categories as a tree of nodes and lets each node's menu change the
 * stored tree. Load reads the tree through the grading data service, Reset turns it into a root
 * node that makes its own sub-nodes, and Follow then repeats the load when a grading message
 * arrives. A node does not edit itself: its commands build a separate editing view model under a
 * scope object owned by the tree, run that model's command and let the scope go. The scope must
 * not hang below the node, because a reload replaces the nodes while the command may still be
 * running.
 */
#include "viewmodels/grading/coursedetailgradingtreeviewmodel.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/menuitemviewmodel.h"
#include "viewmodels/common/messenger.h"
#include "viewmodels/common/objectlist.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include "common/error.h"
#include "contracts/igradingdataservice.h"
#include "localization/resources.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace vellora {

// ---- CourseDetailGradingCategoryViewModel ----------------------------------------------------

CourseDetailGradingCategoryViewModel::CourseDetailGradingCategoryViewModel(GradingServices services,
                                                                           QObject* scopeOwner,
                                                                           QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_scopeOwner(scopeOwner)
{}

// Builds the branch recursively, one level deeper per call: a root at level 0 has children at 1
// and grandchildren at 2. The getters read through m_node without a check, so Init must have run
// before they are called. The node is the QObject parent of its children, so deleting it deletes
// the whole branch.
void CourseDetailGradingCategoryViewModel::Init(const vellora::Course& course,
                                                std::shared_ptr<const GradingCriteriaAggregate> node,
                                                int level)
{
    // Checked before anything is assigned, so a failed call leaves the node as it was.
    if (!node) {
        throw ArgumentError(u"gradingCriteria"_s);
    }
    m_course = course;
    m_node = std::move(node);
    m_level = level;
    // For a repeated Init: the member list is emptied before the old children are deleted, so it
    // holds no dangling pointers meanwhile.
    qDeleteAll(std::exchange(m_children, {}));
    for (const std::shared_ptr<GradingCriteriaAggregate>& child : m_node->Children) {
        if (child && child->Criteria.isCategory) {
            auto* entry = new CourseDetailGradingCategoryViewModel(m_services, m_scopeOwner, this);
            entry->Init(course, child, level + 1);
            m_children << entry;
        }
    }
}

QString CourseDetailGradingCategoryViewModel::DisplayTitle() const
{
    return Criteria().title.value_or(QString());
}

QString CourseDetailGradingCategoryViewModel::DisplaySubtitle() const
{
    return Criteria().description.value_or(QString());
}

QString CourseDetailGradingCategoryViewModel::DeleteHeader() const
{
    return Criteria().isCategory ? Resources::RemoveGradingCriteriaHeader() : Resources::RemoveGradeHeader();
}

QVariantList CourseDetailGradingCategoryViewModel::GradingCategoryObjects() const
{
    return ObjectList(m_children);
}

// Both kinds of node end up with four entries: the final score has header, separator, create and
// edit, any other category has create, edit, separator and delete. The final score gets no delete
// entry because it is the root of the tree. The entries are children of this node and go with it.
const QList<MenuItemViewModel*>& CourseDetailGradingCategoryViewModel::MenuItems()
{
    if (!m_menuItems) {
        QList<MenuItemViewModel*> items;
        const bool finalScore = Criteria().IsFinalScore();
        if (finalScore) {
            items << new MenuItemHeaderViewModel(Resources::GradingSystem(), this)
                  << new MenuItemSeparatorViewModel(this);
        }
        items << new MenuItemViewModel(Resources::CreateGradingCategory(), AddGradingCategoryCommand(), {},
                                       this)
              << new MenuItemViewModel(Resources::Edit(), EditGradingCategoryCommand(), {}, this);
        if (!finalScore) {
            items << new MenuItemSeparatorViewModel(this)
                  << new MenuItemViewModel(Resources::Delete(), DeleteGradingCategoryCommand(), {}, this);
        }
        m_menuItems = items;
    }
    return *m_menuItems;
}

QVariantList CourseDetailGradingCategoryViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

bool CourseDetailGradingCategoryViewModel::CanAddGradingCategory() const
{
    // Read from the store: the aggregate leaves nothing out, but it may be older than the store.
    const QList<GradingCriteria> children = m_services.data.grading->GetGradingCriterias(Criteria());
    // A category without children passes too, as none_of is true for an empty list; one graded
    // item among three children is enough to fail.
    return std::none_of(children.cbegin(), children.cend(),
                        [](const GradingCriteria& child) { return !child.isCategory; });
}

// The command to run is passed on as a member pointer, so that RunOnNode can serve all four
// commands of the node.
Command* CourseDetailGradingCategoryViewModel::AddGradingCategoryCommand()
{
    return LazyCommand(
        m_add, this,
        [this]() { return RunOnNode(&EditGradingCategoryViewModel::CreateGradingCriteriaCommand); },
        [this] { return CanAddGradingCategory(); });
}

Command* CourseDetailGradingCategoryViewModel::EditGradingCategoryCommand()
{
    return LazyCommand(m_edit, this, [this]() {
        return RunOnNode(&EditGradingCategoryViewModel::EditGradingCriteriaCommand);
    });
}

Command* CourseDetailGradingCategoryViewModel::DeleteGradingCategoryCommand()
{
    return LazyCommand(m_delete, this, [this]() {
        return RunOnNode(&EditGradingCategoryViewModel::ShowDeleteFlyoutCommand);
    });
}

Command* CourseDetailGradingCategoryViewModel::EditWeightCommand()
{
    return LazyCommand(m_editWeight, this,
                       [this]() { return RunOnNode(&EditGradingCategoryViewModel::EditWeightCommand); });
}

EditGradingCategoryViewModel* CourseDetailGradingCategoryViewModel::BuildNode(QObject*& scope)
{
    // The tree reads itself anew when a dialog saves, and drops this node; the scope outlives it.
    scope = new QObject(m_scopeOwner.data());
    try {
        return LegacyViewModelsHelper(m_services).GetLegacyViewModels(m_course, Criteria(), scope).Node;
    } catch (...) {
        // The caller gets no scope to release when this throws, so it is deleted here, with
        // whatever was already built under it.
        delete scope;
        scope = nullptr;
        throw;
    }
}

namespace {

// Lets the scope of a finished dialog go once the dialog's view has let go of its node.
void Release(QPointer<QObject> scope)
{
    // Null when the scope's owner was destroyed while the dialog was open and took the scope
    // along. Otherwise deletion is left to the event loop, so that code still on the stack can
    // finish with the node first.
    if (scope) {
        scope->deleteLater();
    }
}

} // namespace

QCoro::Task<void>
CourseDetailGradingCategoryViewModel::RunOnNode(Command* (EditGradingCategoryViewModel::*command)())
{
    QObject* made = nullptr;
    EditGradingCategoryViewModel* node = BuildNode(made);
    const QPointer<QObject> scope(made);
    // Through std::invoke, not ->* in the coroutine's own body: GCC 12 misplaces the temporary of a
    // member-function call made through a pointer there.
    Command* run = std::invoke(command, node);
    // After this wait only the local scope pointer is used, no member: the tree may have replaced
    // this node by then.
    co_await run->ExecuteAsync();
    Release(scope);
}

// ---- CourseDetailGradingTreeViewModel --------------------------------------------------------

CourseDetailGradingTreeViewModel::CourseDetailGradingTreeViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

CourseDetailGradingTreeViewModel::~CourseDetailGradingTreeViewModel()
{
    // The handlers made in Follow capture this object, so they must be gone before it is.
    m_services.messenger.UnregisterAll(this);
}

void CourseDetailGradingTreeViewModel::Reset(const std::shared_ptr<CourseGradingTreeAggregate>& aggregate)
{
    if (!aggregate) {
        throw ArgumentError(u"courseGradingTreeAggregate"_s);
    }
    m_aggregate = aggregate;
    // The old nodes leave the list before the signal, so whoever reads the list on the signal
    // finds the new root alone.
    const QList<CourseDetailGradingCategoryViewModel*> old = std::exchange(m_roots, {});
    if (aggregate->Root) {
        auto* root = new CourseDetailGradingCategoryViewModel(m_services, this, this);
        root->Init(aggregate->Course, aggregate->Root);
        m_roots << root;
    }
    Q_EMIT gradingCategoriesChanged();
    // A command of an old node may still be running: the nodes go once it has returned.
    for (CourseDetailGradingCategoryViewModel* node : old) {
        node->deleteLater();
    }
}

void CourseDetailGradingTreeViewModel::Load(const vellora::Course& course)
{
    // Fails before the course is remembered, so an earlier course and its nodes stay in place.
    if (m_services.gradingData == nullptr) {
        throw InvalidOperationError(u"The course's grading tree needs the grading data."_s);
    }
    m_course = course;
    Reset(m_services.gradingData->GetCourseGradingTree(course));
    // Comes last, so that messages are followed only once a first read has succeeded.
    Follow();
}

void CourseDetailGradingTreeViewModel::Follow()
{
    Messenger& messenger = m_services.messenger;
    // Each reload passes through here again. The message registered last stands for all four
    // registrations, so no handler is added twice.
    if (messenger.IsRegistered<GradingCriteriaChangedMessage>(this)) {
        return;
    }
    const auto reload = [this] {
        if (m_course) {
            Load(*m_course);
        }
    };
    // One message type is registered once per token. Edits of a category's texts or weight arrive
    // as GradingCriteriaChangedMessage instead, which EditGradingCategoryViewModel sends when it
    // has saved.
    messenger.Register<GradingNodeMessage>(
        this, [reload](const GradingNodeMessage&) { reload(); }, GradingTokens::ChildGradingCategoryAdded);
    messenger.Register<GradingNodeMessage>(
        this, [reload](const GradingNodeMessage&) { reload(); }, GradingTokens::DeleteGradingCategory);
    messenger.Register<GradingNodeMessage>(
        this, [reload](const GradingNodeMessage&) { reload(); }, GradingTokens::EditGradingSystem);
    messenger.Register<GradingCriteriaChangedMessage>(
        this, [reload](const GradingCriteriaChangedMessage&) { reload(); });
}

QVariantList CourseDetailGradingTreeViewModel::GradingCategoryObjects() const
{
    return ObjectList(m_roots);
}

QList<CourseDetailGradingCategoryViewModel*> CourseDetailGradingTreeViewModel::AllGradingCategories() const
{
    QList<CourseDetailGradingCategoryViewModel*> all;
    // A std::function, because the lambda has to call itself by name. A root with children one and
    // two, where one has a child three, gives root, one, three, two.
    const std::function<void(CourseDetailGradingCategoryViewModel*)> add =
        [&](CourseDetailGradingCategoryViewModel* node) {
            all << node;
            for (CourseDetailGradingCategoryViewModel* child : node->GradingCategories()) {
                add(child);
            }
        };
    for (CourseDetailGradingCategoryViewModel* root : m_roots) {
        add(root);
    }
    return all;
}

QVariantList CourseDetailGradingTreeViewModel::AllGradingCategoryObjects() const
{
    return ObjectList(AllGradingCategories());
}

} // namespace vellora
