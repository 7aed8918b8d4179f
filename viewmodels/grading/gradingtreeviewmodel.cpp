/*
 * Shows a course's grading criteria as a flat list of rows in tree order, each parent directly
 * followed by everything beneath it. Reset reads the criteria from the store and builds all nodes
 * anew, while messages about one added, edited or deleted criterion change only the affected
 * nodes. Both ways work on the node list first and then call Sort, which computes the wanted order
 * and lets Apply turn the difference into row changes for the view. Until that happens the rows
 * may still hold dropped nodes, so these are freed with deleteLater and not at once. The helper at
 * the end builds such a tree together with a separate node for one criterion.
 */
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/messenger.h"

#include "common/datetime.h"
#include "common/error.h"
#include "models/gradingsystemextensions.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vellora {

namespace {

// Compares by the rules of the user's locale, not by character codes.
bool TitleLess(const GradingCategoryViewModel* a, const GradingCategoryViewModel* b)
{
    return QString::localeAwareCompare(a->Title(), b->Title()) < 0;
}

} // namespace

namespace {

// Ties each role to the name delegates use and to the getter that reads it. A value that changes
// after its row exists needs a dataChanged with its role, as MakeNode connects for title,
// description and weight.
const ObjectListRole<GradingCategoryViewModel> NodeRoles[] = {
    {GradingTreeViewModel::NodeRole, "node",
     [](GradingCategoryViewModel* node) { return QVariant::fromValue<QObject*>(node); }},
    {GradingTreeViewModel::DisplayTitleRole, "displayTitle",
     ValueOf<&GradingCategoryViewModel::DisplayTitle>},
    {GradingTreeViewModel::DisplayDescriptionRole, "displayDescription",
     ValueOf<&GradingCategoryViewModel::DisplayDescription>},
    {GradingTreeViewModel::ColorRole, "color", ValueOf<&GradingCategoryViewModel::Color>},
    {GradingTreeViewModel::IsFinalScoreRole, "isFinalScore",
     ValueOf<&GradingCategoryViewModel::IsFinalScore>},
    {GradingTreeViewModel::IndentationLevelRole, "indentationLevel",
     ValueOf<&GradingCategoryViewModel::IndentationLevel>},
    {GradingTreeViewModel::WeightRole, "weight", ValueOf<&GradingCategoryViewModel::Weight>},
};

} // namespace

GradingTreeViewModel::GradingTreeViewModel(GradingServices services, QObject* parent)
    : ObjectListModel(NodeRoles, parent)
    , m_services(services)
{
    // One message type serves four events, told apart by the token. Adding, editing and deleting
    // touch single nodes; a changed grade rebuilds the whole tree.
    Messenger& messenger = m_services.messenger;
    messenger.Register<GradingNodeMessage>(
        this, [this](const GradingNodeMessage& message) { OnAdded(message.Criteria); },
        GradingTokens::ChildGradingCategoryAdded);
    messenger.Register<GradingNodeMessage>(
        this, [this](const GradingNodeMessage& message) { OnEdited(message.Criteria); },
        GradingTokens::ChildGradingCategoryEdited);
    messenger.Register<GradingNodeMessage>(
        this, [this](const GradingNodeMessage& message) { OnDeleted(message.Criteria.id); },
        GradingTokens::DeleteGradingCategory);
    messenger.Register<GradingNodeMessage>(
        this, [this](const GradingNodeMessage&) { Reset(); }, GradingTokens::GradeChanged);
}

GradingTreeViewModel::~GradingTreeViewModel()
{
    // The registered handlers capture this, so none may stay behind.
    m_services.messenger.UnregisterAll(this);
}

// Makes a node owned by the tree but puts it in no list; the caller appends it and sorts. A parent
// has to be made before its children, which receive it here.
EditGradingCategoryViewModel* GradingTreeViewModel::MakeNode(const GradingCriteria& criteria,
                                                             GradingCategoryViewModel* parent)
{
    EditGradingCategoryViewModel* node =
        criteria.IsFinalScore()
            ? static_cast<EditGradingCategoryViewModel*>(new EditFinalScoreViewModel(m_services, this))
            : new EditGradingCategoryViewModel(m_services, this);
    node->Init(criteria, m_course, this, parent, std::nullopt, m_student);
    node->Reset();
    // Sort links children to parents by this id and not by the stored one, so a final score that
    // isn't stored yet has an identity too.
    node->SetId(QUuid::createUuid());
    connect(node, &GradingCategoryViewModel::displayTitleChanged, this, [this, node] {
        // Looked up on each signal, because rows move after the connection is made. A node not
        // shown yet, or no longer shown, gives -1 and announces nothing.
        const qsizetype row = m_rows.indexOf(node);
        if (row >= 0) {
            Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)),
                               {DisplayTitleRole, DisplayDescriptionRole});
        }
    });
    connect(node, &GradingCategoryViewModel::displayDescriptionChanged, this, [this, node] {
        const qsizetype row = m_rows.indexOf(node);
        if (row >= 0) {
            Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)),
                               {DisplayDescriptionRole});
        }
    });
    connect(node, &GradingCategoryViewModel::displayWeightChanged, this, [this, node] {
        const qsizetype row = m_rows.indexOf(node);
        if (row >= 0) {
            Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)), {WeightRole});
        }
    });
    return node;
}

// Builds the new nodes while the rows still show the old ones, then empties the rows, schedules
// the old nodes for deletion and lets Sort insert the new rows.
void GradingTreeViewModel::Reset()
{
    const QList<GradingCategoryViewModel*> old = m_nodes;
    m_nodes.clear();
    m_finalScore = nullptr;
    const QList<GradingCriteria> all = m_services.data.grading->GetGradingCriterias(m_course);
    if (m_createFinalScore && all.isEmpty()) {
        // A course without final score: a node over a criterion not stored yet, which choosing
        // the scale stores.
        GradingCriteria root;
        root.courseFK = m_course.id;
        root.isCategory = true;
        root.weight = 1;
        // The cast holds only because MakeNode creates the final score type for a criterion whose
        // IsFinalScore() is true, which this parentless root relies on.
        m_finalScore = static_cast<EditFinalScoreViewModel*>(MakeNode(root, nullptr));
        m_nodes.append(m_finalScore);
    }
    QList<GradingCriteria> roots;
    QSet<int> ids;
    for (const GradingCriteria& c : all) {
        ids.insert(c.id);
    }
    for (const GradingCriteria& c : all) {
        // Only criteria without a parent become roots. One that names a parent absent from the
        // list is left out, together with everything beneath it, since AddNode reaches nodes only
        // from the roots.
        if (!c.gradingcriteriaFK || !ids.contains(*c.gradingcriteriaFK)) {
            if (!c.gradingcriteriaFK) {
                roots.append(c);
            }
        }
    }
    // A missing title sorts as an empty one, and equal titles keep the order of the store.
    std::stable_sort(roots.begin(), roots.end(), [](const GradingCriteria& a, const GradingCriteria& b) {
        return QString::localeAwareCompare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
    });
    for (const GradingCriteria& root : roots) {
        AddNode(root, nullptr, all);
    }
    // Rows of the old nodes go first, so no delegate reads a freed node.
    if (!m_rows.isEmpty()) {
        // The last row is inclusive: five rows are removed as 0 to 4.
        beginRemoveRows(QModelIndex(), 0, static_cast<int>(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    for (GradingCategoryViewModel* node : old) {
        node->deleteLater();
    }
    Sort();
}

// Adds the criterion and then, recursively, its children, so m_nodes holds every parent before its
// descendants.
void GradingTreeViewModel::AddNode(const GradingCriteria& criteria, GradingCategoryViewModel* parent,
                                   const QList<GradingCriteria>& all)
{
    // Mode 0 shows categories only. Leaving here also skips whatever lies beneath the criterion; a
    // root is added in any mode.
    if (criteria.gradingcriteriaFK && m_mode == 0 && !criteria.isCategory) {
        return;
    }
    EditGradingCategoryViewModel* node = MakeNode(criteria, parent);
    if (criteria.IsFinalScore()) {
        m_finalScore = static_cast<EditFinalScoreViewModel*>(node);
    }
    m_nodes.append(node);
    QList<GradingCriteria> children;
    for (const GradingCriteria& c : all) {
        // An empty parent id equals no number, so roots never turn up as children.
        if (c.gradingcriteriaFK == criteria.id) {
            children.append(c);
        }
    }
    std::stable_sort(
        children.begin(), children.end(), [](const GradingCriteria& a, const GradingCriteria& b) {
            return QString::localeAwareCompare(a.title.value_or(QString()), b.title.value_or(QString())) < 0;
        });
    for (const GradingCriteria& child : children) {
        AddNode(child, node, all);
    }
}

// Orders siblings by title, or by lesson time when a student is set and at least one sibling is
// not a category. By date, categories and grades without a lesson count as today: a grade from
// yesterday comes first, then a category, then a grade for tomorrow.
QList<GradingCategoryViewModel*>
GradingTreeViewModel::SortedChildren(const QList<GradingCategoryViewModel*>& children) const
{
    QList<GradingCategoryViewModel*> sorted = children;
    const bool byDate = m_student && std::any_of(children.cbegin(), children.cend(), [](const auto* c) {
                            return !c->GradingCriteria().isCategory;
                        });
    if (!byDate) {
        std::stable_sort(sorted.begin(), sorted.end(), TitleLess);
        return sorted;
    }
    const std::optional<CourseMembership> membership =
        m_services.data.courses->GetCourseMembership(m_course.id, m_student->id);
    const qint64 today = DateTime::Today().Ticks();
    // The times are collected before sorting, so each child is looked up in the store once and not
    // at every comparison.
    QHash<const GradingCategoryViewModel*, qint64> when;
    for (const GradingCategoryViewModel* child : children) {
        qint64 ticks = today;
        if (membership && !child->GradingCriteria().isCategory) {
            if (const std::optional<vellora::Appointment> lesson =
                    m_services.data.appointments->GetAppointment(*membership, child->GradingCriteria())) {
                ticks = lesson->firstDay.Ticks() + lesson->startTime.Ticks();
            }
        }
        when.insert(child, ticks);
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&when](const auto* a, const auto* b) {
        const qint64 ta = when.value(a);
        const qint64 tb = when.value(b);
        if (ta != tb) {
            return ta < tb;
        }
        // The arguments are swapped on purpose of the order: at equal times, titles run from Z to
        // A.
        return TitleLess(b, a);
    });
    return sorted;
}

// Groups the nodes by parent id and walks down from the roots, depth first. With roots A and B and
// a child A1 of A, the rows become A, A1, B. Roots keep their order in m_nodes; only children are
// sorted here.
void GradingTreeViewModel::Sort()
{
    QHash<QUuid, QList<GradingCategoryViewModel*>> children;
    QList<GradingCategoryViewModel*> roots;
    QSet<QUuid> ids;
    for (GradingCategoryViewModel* node : m_nodes) {
        ids.insert(node->Id());
    }
    for (GradingCategoryViewModel* node : m_nodes) {
        if (node->ParentId().isNull()) {
            roots.append(node);
        } else {
            children[node->ParentId()].append(node);
        }
    }
    QList<GradingCategoryViewModel*> sorted;
    // A std::function, because the lambda calls itself and needs a name it can capture.
    std::function<void(GradingCategoryViewModel*)> walk = [&](GradingCategoryViewModel* node) {
        sorted.append(node);
        for (GradingCategoryViewModel* child : SortedChildren(children.value(node->Id()))) {
            walk(child);
        }
    };
    for (GradingCategoryViewModel* root : roots) {
        walk(root);
    }
    Apply(sorted);
    for (GradingCategoryViewModel* node : sorted) {
        // A node given another parent may lie deeper or higher, and so may all beneath it, so the
        // level is announced for each node and, below, for each row.
        node->AnnounceIndentationLevel();
    }
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        Q_EMIT dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)),
                           {IndentationLevelRole});
    }
}

// Turns the current rows into the sorted ones by single removals, moves and insertions instead of
// a reset, so rows that stay keep their delegates. From A, B, C to A, C, D it removes B, finds A
// and C in place and inserts D at 2.
void GradingTreeViewModel::Apply(const QList<GradingCategoryViewModel*>& sorted)
{
    const qsizetype before = m_rows.size();
    const QSet<GradingCategoryViewModel*> wanted(sorted.cbegin(), sorted.cend());
    // Runs backwards, so a removal doesn't shift the rows still to be checked.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (!wanted.contains(m_rows.at(row))) {
            beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    // Before each step, the rows in front of i already match the sorted list. A node that isn't at
    // i is therefore further down and moves up, or has no row yet and is inserted.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        GradingCategoryViewModel* node = sorted.at(i);
        if (i < m_rows.size() && m_rows.at(i) == node) {
            continue;
        }
        const qsizetype at = m_rows.indexOf(node);
        if (at > i) {
            // Qt expects the target as a row number from before the move. As rows only move up
            // here, that is simply i; moving down would need one more.
            beginMoveRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at), QModelIndex(),
                          static_cast<int>(i));
            m_rows.move(at, i);
            endMoveRows();
        } else {
            beginInsertRows(QModelIndex(), static_cast<int>(i), static_cast<int>(i));
            m_rows.insert(i, node);
            endInsertRows();
        }
    }
    if (m_rows.size() != before) {
        Q_EMIT countChanged();
    }
}

GradingCategoryViewModel* GradingTreeViewModel::NodeOf(int criteriaId) const
{
    for (GradingCategoryViewModel* node : m_nodes) {
        // Ids of 0 or below never match, so criteria without a real id can't be mistaken for one
        // another.
        if (node->GradingCriteria().id == criteriaId && criteriaId > 0) {
            return node;
        }
    }
    return nullptr;
}

// Ignores a criterion that has a node already, has no parent, or whose parent has no node in this
// tree; mode 0 also ignores anything but categories.
void GradingTreeViewModel::OnAdded(const GradingCriteria& criteria)
{
    if (NodeOf(criteria.id) != nullptr || !criteria.gradingcriteriaFK) {
        return;
    }
    GradingCategoryViewModel* parent = NodeOf(*criteria.gradingcriteriaFK);
    if (parent == nullptr || (m_mode == 0 && !criteria.isCategory)) {
        return;
    }
    m_nodes.append(MakeNode(criteria, parent));
    Sort();
}

// Changes only the place in the tree: the node goes under its new parent, if that has a node here,
// and the rows are sorted again, as a new title may also change the order.
void GradingTreeViewModel::OnEdited(const GradingCriteria& criteria)
{
    GradingCategoryViewModel* own = NodeOf(criteria.id);
    if (own == nullptr) {
        return;
    }
    if (criteria.gradingcriteriaFK && !own->IsFinalScore()) {
        GradingCategoryViewModel* parent = NodeOf(*criteria.gradingcriteriaFK);
        // A node can't go under itself or one of its descendants. Such a loop would have no path
        // from a root, and Sort would drop all its rows.
        if (parent != nullptr && parent != own && !parent->IsBeneath(own)) {
            // The qualified name calls the base class's SetParent, even where a derived class has
            // its own.
            own->GradingCategoryViewModel::SetParent(parent);
        }
    }
    Sort();
}

void GradingTreeViewModel::OnDeleted(int criteriaId)
{
    GradingCategoryViewModel* deleted = NodeOf(criteriaId);
    if (deleted == nullptr) {
        return;
    }
    // Descendants leave before the node itself, while their way up to it is still intact. Counting
    // down keeps the remaining indexes right after each removal.
    for (qsizetype i = m_nodes.size() - 1; i >= 0; --i) {
        GradingCategoryViewModel* node = m_nodes.at(i);
        if (node->IsBeneath(deleted)) {
            m_nodes.removeAt(i);
            Drop(node);
        }
    }
    m_nodes.removeOne(deleted);
    Drop(deleted);
    // Takes the dropped nodes out of the rows; they are still alive, since deleteLater waits for
    // the event loop.
    Sort();
}

void GradingTreeViewModel::Drop(GradingCategoryViewModel* node)
{
    // Its row is removed by the next Sort; a dialog or delegate may still read it until then.
    node->deleteLater();
}

LegacyViewModels LegacyViewModelsHelper::GetLegacyViewModels(const Course& course,
                                                             const GradingCriteria& criteria,
                                                             QObject* owner) const
{
    const GradingServices& services = m_services;
    LegacyViewModels result;
    result.Tree = new GradingTreeViewModel(services, owner);
    // Course and mode must be set before Reset, which reads both while building the nodes.
    result.Tree->SetCourse(course);
    result.Tree->SetMode(0);
    result.Tree->Reset();
    if (criteria.IsFinalScore()) {
        result.Node = new EditFinalScoreViewModel(services, owner);
    } else {
        // Relies on every criterion other than a final score naming a parent. That parent must be
        // a node of the tree just built, so a parent that is no category is not found, unless it
        // is a root, and the call throws.
        result.Parent = result.Tree->NodeOf(*criteria.gradingcriteriaFK);
        if (result.Parent == nullptr) {
            throw InvalidOperationError(QStringLiteral("Sequence contains no matching element"));
        }
        result.Node = new EditGradingCategoryViewModel(services, owner);
    }
    // This node is made apart from the tree's list: it knows the tree and its parent but gets no
    // row, even if the tree holds its own node for the same criterion.
    result.Node->Init(criteria, course, result.Tree, result.Parent, std::nullopt, std::nullopt);
    result.Node->Reset();
    return result;
}

} // namespace vellora
