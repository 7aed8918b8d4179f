/*
 * Implements the nodes of the grading tree, from a read-only base to the nodes that edit a
 * category, the final score or a category about to be created. An editing node keeps the typed
 * values in fields of its own beside the stored criterion: Reset fills them from the criterion,
 * and the confirm command writes them through the command service. Messages then tell other nodes
 * and trees to follow and grades to be recalculated. The dialogs work directly on the node, so a
 * snapshot taken before opening undoes a cancelled edit. A node can be destroyed during a wait,
 * which is why the coroutines copy the services and track themselves with a QPointer.
 */
#include "viewmodels/grading/gradingcategoryviewmodels.h"

#include "common/stringextensions.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/common/icontentdialogservice.h"
#include "viewmodels/common/irequestscopefactory.h"
#include "viewmodels/common/messenger.h"

#include "common/error.h"
#include "contracts/icommandservice.h"
#include "contracts/ilogger.h"
#include "contracts/imessageboxservice.h"
#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/assignandnotify.h"
#include "viewmodels/common/dialogtemplates.h"
#include "viewmodels/common/lazycommand.h"
#include "viewmodels/common/objectlist.h"

#include <QCollator>

#include <algorithm>

namespace vellora {

// ---- GradingCategoryViewModel ------------------------------------------------------------------

GradingCategoryViewModel::GradingCategoryViewModel(GradingServices services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{}

// The message handler set up in Init captures this node, so it must not outlive it.
GradingCategoryViewModel::~GradingCategoryViewModel()
{
    m_services.messenger.UnregisterAll(this);
}

// Gives the node its criterion and its place in the tree, and returns the node itself so that
// calls can be chained. A missing criterion raises before any member changes.
GradingCategoryViewModel* GradingCategoryViewModel::Init(
    const std::optional<vellora::GradingCriteria>& criteria, const vellora::Course& course,
    IGradingTree* tree, GradingCategoryViewModel* parent,
    const std::optional<vellora::Appointment>& appointment, const std::optional<vellora::Student>& student)
{
    if (!criteria) {
        throw ArgumentError(QStringLiteral("GradingCriteria"));
    }
    m_criteria = *criteria;
    m_course = course;
    m_tree = tree;
    // Null when the tree is null or its class is not a QObject.
    m_treeObject = dynamic_cast<QObject*>(tree);
    m_parent = parent;
    m_appointment = appointment;
    m_student = student;
    // Init may run more than once, but the handler is registered once. It compares against
    // m_criteria when a message arrives, so it follows whichever criterion the node holds at that
    // time.
    if (!m_services.messenger.IsRegistered<GradingCriteriaChangedMessage>(this)) {
        m_services.messenger.Register<GradingCriteriaChangedMessage>(
            this, [this](const GradingCriteriaChangedMessage& message) {
                // A criterion that is not stored yet has no id to be recognised by. Without the
                // second test, two new nodes that both have id 0 would take over each other's
                // values.
                if (message.GradingCriteria.id != m_criteria.id || m_criteria.id <= 0) {
                    return;
                }
                vellora::GradingCriteria::Assign(m_criteria, message.GradingCriteria);
                Q_EMIT displayWeightChanged();
                Q_EMIT displayTitleChanged();
                Q_EMIT displayDescriptionChanged();
            });
    }
    return this;
}

// A node without a parent reports the null QUuid.
QUuid GradingCategoryViewModel::ParentId() const
{
    const GradingCategoryViewModel* parent = Parent();
    return parent != nullptr ? parent->Id() : QUuid();
}

QString GradingCategoryViewModel::Title() const
{
    return m_criteria.title.value_or(QString());
}

// The base node refuses to be written: this setter and the ones for description and grading system
// throw. The editing and the new-category types bring their own setters.
void GradingCategoryViewModel::SetTitle(const QString&)
{
    throw InvalidOperationError(QStringLiteral("Title"));
}

QString GradingCategoryViewModel::Description() const
{
    // The final score shows a text made from its grading system; its stored description is not
    // used.
    if (IsFinalScore()) {
        return EditFinalScoreViewModel::DescriptionOf(GradingSystem());
    }
    return m_criteria.description.value_or(QString());
}

void GradingCategoryViewModel::SetDescription(const QString&)
{
    throw InvalidOperationError(QStringLiteral("Description"));
}

GradingSystemEnum GradingCategoryViewModel::GradingSystem() const
{
    return GradingSystemExtensions::GetGradingSystem(m_criteria.gradingsystemFK);
}

void GradingCategoryViewModel::SetGradingSystem(GradingSystemEnum)
{
    throw InvalidOperationError(QStringLiteral("GradingSystem only writable on FinalScore"));
}

void GradingCategoryViewModel::SetParent(GradingCategoryViewModel* parent)
{
    AssignAndNotify(m_parent, parent, this, &GradingCategoryViewModel::parentChanged);
}

// An absent colour and an empty one are treated alike, so the result can always be used as a
// colour when the course has none.
QString GradingCategoryViewModel::Color() const
{
    const QString color = m_course.courseColor.value_or(QString());
    return color.isEmpty() ? QStringLiteral("#FFFFFF") : color;
}

bool GradingCategoryViewModel::HasSubCategories() const
{
    // A criterion without a stored id cannot have children in the store, so the store is not
    // asked.
    if (m_criteria.id <= 0) {
        return false;
    }
    const QList<vellora::GradingCriteria> children = m_services.data.grading->GetGradingCriterias(m_criteria);
    return std::any_of(children.cbegin(), children.cend(), [](const auto& c) { return c.isCategory; });
}

bool GradingCategoryViewModel::CanAddCategories() const
{
    if (!m_criteria.isCategory || m_criteria.id <= 0) {
        return false;
    }
    const QList<vellora::GradingCriteria> children = m_services.data.grading->GetGradingCriterias(m_criteria);
    // True for a category that has no children yet, since none_of accepts an empty list.
    return std::none_of(children.cbegin(), children.cend(), [](const auto& c) { return !c.isCategory; });
}

// Together with CanAddCategories this keeps sub-categories and graded items from being mixed under
// one category. A stored, empty category may take either; after a first graded item
// CanAddCategories turns false, after a first sub-category this one does. The final score takes no
// graded items at all.
bool GradingCategoryViewModel::CanAddGrades() const
{
    return !IsFinalScore() && m_criteria.isCategory && !HasSubCategories();
}

// Counts the steps up to the root: 0 for the root, 2 for a category inside one of its direct
// children. The limit of 1000 ends the loop should the parents ever form a ring.
int GradingCategoryViewModel::IndentationLevel() const
{
    int level = 0;
    for (const GradingCategoryViewModel* node = Parent(); node != nullptr && level < 1000;
         node = node->Parent()) {
        ++level;
    }
    return level;
}

// Strict: a node is not beneath itself. The search has the same limit of 1000 steps as the
// indentation level.
bool GradingCategoryViewModel::IsBeneath(const GradingCategoryViewModel* node) const
{
    if (node == nullptr) {
        return false;
    }
    int guard = 0;
    for (const GradingCategoryViewModel* ancestor = Parent(); ancestor != nullptr && guard < 1000;
         ancestor = ancestor->Parent(), ++guard) {
        if (ancestor == node) {
            return true;
        }
    }
    return false;
}

// ---- EditGradingCategoryViewModel --------------------------------------------------------------

void EditGradingCategoryViewModel::MarkModified()
{
    m_isModified = true;
}

void EditGradingCategoryViewModel::SetTitle(const QString& title)
{
    if (title != m_title) {
        MarkModified();
    }
    if (title != m_title) {
        m_title = title;
        Q_EMIT displayTitleChanged();
    }
    // The title decides whether the changes can be confirmed, so the command has to be asked
    // again.
    ConfirmChangesCommand()->raiseCanExecuteChanged();
}

void EditGradingCategoryViewModel::SetDescription(const QString& description)
{
    if (description != m_description) {
        MarkModified();
        m_description = description;
        Q_EMIT displayDescriptionChanged();
    }
}

// No value counts as 0. The typed number is compared before it is clamped: with a weight of 100,
// typing 150 passes the test, is cut back to 100 and still raises the signal, so that a bound
// field can replace the 150 with the weight in force.
void EditGradingCategoryViewModel::SetWeight(std::optional<int> weight)
{
    const int value = weight.value_or(0);
    if (value == m_weight) {
        return;
    }
    MarkModified();
    const int clamped = std::clamp(value, 0, 100);
    m_weight = clamped;
    Q_EMIT displayWeightChanged();
}

void EditGradingCategoryViewModel::SetGradingSystem(GradingSystemEnum system)
{
    AssignAndNotify(m_gradingSystem, system, this, &EditGradingCategoryViewModel::gradingSystemChanged);
}

// No parent and the present parent are both ignored, so the node counts as moved only after a real
// change of place.
void EditGradingCategoryViewModel::SetParent(GradingCategoryViewModel* parent)
{
    if (parent == nullptr || parent == GradingCategoryViewModel::Parent()) {
        return;
    }
    MarkModified();
    m_hasBeenMoved = true;
    GradingCategoryViewModel::SetParent(parent);
}

bool EditGradingCategoryViewModel::TreeIsInEditMode() const
{
    return Tree() != nullptr && Tree()->Mode() == 0;
}

// Offers the categories this node can be moved to. The node itself and everything beneath it are
// left out, because moving it there would close the tree into a ring. With final score F,
// categories A and C under it and B under A, node A is offered F and C, while B is offered F, A
// and C.
QList<GradingCategoryViewModel*> EditGradingCategoryViewModel::PossibleParents() const
{
    QList<GradingCategoryViewModel*> parents;
    if (!TreeIsInEditMode()) {
        return parents;
    }
    for (GradingCategoryViewModel* node : Tree()->AllGradingCategoriesFlat()) {
        if (node != this && node->GradingCriteria().isCategory && !node->IsBeneath(this)) {
            parents.append(node);
        }
    }
    // Removes the first entry whatever it is, so it relies on the tree's flat list beginning with
    // the final score.
    if (m_hideFinalScoreAsParent && !parents.isEmpty()) {
        parents.removeFirst();
    }
    return parents;
}

QVariantList EditGradingCategoryViewModel::PossibleParentObjects() const
{
    return ObjectList(PossibleParents());
}

// Gives -1 when the parent is not among the offered ones, which includes each case where the tree
// is not in edit mode and the list is empty.
int EditGradingCategoryViewModel::ParentIndex() const
{
    return static_cast<int>(PossibleParents().indexOf(Parent()));
}

// The index counts in the list as PossibleParents makes it now, the same one ParentIndex uses.
// Values outside it, such as -1, change nothing.
void EditGradingCategoryViewModel::SetParentIndex(int index)
{
    const QList<GradingCategoryViewModel*> parents = PossibleParents();
    if (index >= 0 && index < parents.size()) {
        SetParent(parents.at(index));
    }
}

QString EditGradingCategoryViewModel::DeleteHeader() const
{
    return m_criteria.isCategory ? Resources::RemoveGradingCriteriaHeader() : Resources::RemoveGradeHeader();
}

QString EditGradingCategoryViewModel::DeleteMessage() const
{
    return Resources::Format(Resources::RemoveGradingCriteriaMessage(), Title());
}

void EditGradingCategoryViewModel::Reset()
{
    SetTitle(m_criteria.title.value_or(QString()));
    SetWeight(m_criteria.weight);
    // Must come before the description, which for the final score is made from m_gradingSystem.
    SetGradingSystem(GradingSystemExtensions::GetGradingSystem(m_criteria.gradingsystemFK));
    SetDescription(IsFinalScore() ? EditFinalScoreViewModel::DescriptionOf(m_gradingSystem)
                                  : m_criteria.description.value_or(QString()));
}

// Adds the category when the store does not know its id, otherwise edits it. After an edit the
// node takes over the stored values, provided it still exists and the service returned a
// criterion.
QCoro::Task<void> EditGradingCategoryViewModel::Save()
{
    QPointer<EditGradingCategoryViewModel> self(this);
    const GradingServices services = m_services;
    const GradingCategoryViewModel* parent = Parent();
    // Read before the first wait, so the parent is not touched afterwards; -1 stands for no
    // parent.
    const int parentCriteriaId = parent != nullptr ? parent->GradingCriteria().id : -1;
    if (!services.data.grading->GradingCriteriaExists(m_criteria.id)) {
        co_await services.commands.AddGradingCategory(Course().id, parentCriteriaId, m_title, m_description,
                                                      m_weight);
        co_return;
    }
    const std::optional<vellora::GradingCriteria> saved = co_await services.commands.EditGradingCategory(
        m_criteria.id, m_title, m_description, parentCriteriaId, m_gradingSystem, m_weight);
    if (!self || !saved) {
        co_return;
    }
    m_saved = saved;
    // The node takes the stored values over whole, its new parent included, so that every tree
    // that follows it finds the node's place from its criterion.
    vellora::GradingCriteria::Assign(m_criteria, *saved);
    m_criteria.weight = saved->weight;
    // Other nodes showing the same criterion take the values over in the handler they registered
    // in Init.
    services.messenger.Send(GradingCriteriaChangedMessage{m_criteria});
}

bool EditGradingCategoryViewModel::CanConfirmChanges() const
{
    return !StringExtensions::IsBlank(m_title);
}

Command* EditGradingCategoryViewModel::ConfirmChangesCommand()
{
    return LazyCommand(
        m_confirm, this, [this]() { return ConfirmChangesCommandExecute(); },
        [this] { return CanConfirmChanges(); });
}

// The messages go out after the save, so that receivers which read the store find the new values;
// the recalculation comes last. The first message carries this node, so the node must still exist
// when it is sent.
QCoro::Task<void> EditGradingCategoryViewModel::ConfirmChangesCommandExecute()
{
    QPointer<EditGradingCategoryViewModel> self(this);
    Messenger& messenger = m_services.messenger;
    co_await Save();
    if (!self) {
        co_return;
    }
    messenger.Send(GradingNodeMessage{this, m_criteria}, GradingTokens::ChildGradingCategoryEdited);
    messenger.Send(CloseFlyoutMessage{QStringLiteral("EditGradingCriteriaFlyout")},
                   GradingTokens::CloseFlyout);
    messenger.Send(RecalculateGradesMessage{});
}

// Holds the typed values and the parent, which are what the dialogs can change; the stored
// criterion is not part of it.
EditGradingCategoryViewModel::Snapshot EditGradingCategoryViewModel::Take() const
{
    return Snapshot{m_title, m_description, m_weight, m_gradingSystem, Parent()};
}

void EditGradingCategoryViewModel::Restore(const Snapshot& snapshot)
{
    // The fields are set directly and not through the setters, because those would mark the node
    // as modified for what is an undo.
    m_title = snapshot.Title;
    m_description = snapshot.Description;
    m_weight = snapshot.Weight;
    m_gradingSystem = snapshot.GradingSystem;
    // The final score has no parent to return to. The base setter is called by name, so going back
    // does not count as another move.
    if (!IsFinalScore() && snapshot.Parent) {
        GradingCategoryViewModel::SetParent(snapshot.Parent);
    }
    Q_EMIT displayTitleChanged();
    Q_EMIT displayDescriptionChanged();
    Q_EMIT displayWeightChanged();
    Q_EMIT gradingSystemChanged();
    ConfirmChangesCommand()->raiseCanExecuteChanged();
}

// An empty list means that the menu has not been built yet. A full menu has five entries: header,
// separator, create, edit and delete. A category with graded items lacks the create entry, and the
// final score lacks delete.
QList<MenuItemViewModel*> EditGradingCategoryViewModel::MenuItems()
{
    if (!m_menuItems.isEmpty()) {
        return m_menuItems;
    }
    m_menuItems.append(new MenuItemHeaderViewModel(DisplayTitle(), this));
    m_menuItems.append(new MenuItemSeparatorViewModel(this));
    // Decided once, when the menu is built; later calls return the kept entries without asking the
    // store.
    if (CanAddCategories()) {
        m_menuItems.append(new MenuItemViewModel(Resources::CreateGradingCategory(),
                                                 CreateGradingCriteriaCommand(), {}, this));
    }
    m_menuItems.append(new MenuItemViewModel(IsFinalScore() ? Resources::EditGradingSystem()
                                                            : Resources::EditGradingCriteria(),
                                             EditGradingCriteriaCommand(), {}, this));
    if (!IsFinalScore()) {
        m_menuItems.append(new MenuItemViewModel(Resources::Delete(), ShowDeleteFlyoutCommand(), {}, this));
    }
    return m_menuItems;
}

QVariantList EditGradingCategoryViewModel::MenuItemObjects()
{
    return ObjectList(MenuItems());
}

Command* EditGradingCategoryViewModel::CreateGradingCriteriaCommand()
{
    return LazyCommand(m_create, this, [this]() { return CreateGradingCriteria(); });
}

Command* EditGradingCategoryViewModel::EditGradingCriteriaCommand()
{
    return LazyCommand(m_edit, this, [this]() { return EditGradingCriteria(); });
}

Command* EditGradingCategoryViewModel::ShowDeleteFlyoutCommand()
{
    return LazyCommand(m_delete, this, [this]() { return ShowDeleteFlyout(); });
}

Command* EditGradingCategoryViewModel::EditWeightCommand()
{
    return LazyCommand(m_editWeight, this, [this]() { return EditWeight(); });
}

// Opens the dialog for a new category with this node as its parent. The new view model is owned by
// this coroutine and the request holds only a plain pointer to it, so the dialog has to be awaited
// here: returning earlier would destroy the view model under the open dialog.
QCoro::Task<void> EditGradingCategoryViewModel::CreateGradingCriteria()
{
    const GradingServices services = m_services;
    const std::unique_ptr<AddChildGradingCategoryViewModel> child =
        services.factory != nullptr
            ? services.factory->CreateAddChildGradingCategory(Course(), Tree(), this, Appointment())
            : AddChildGradingCategoryViewModel::Create(services, Course(), Tree(), this, Appointment());
    DialogRequest request(child.get(), Resources::CreateGradingCategory(),
                          GradingTemplates::CreateGradingCriteria, Resources::Add(), child->ConfirmCommand(),
                          Resources::Cancel());
    co_await services.dialogs.ShowAsync(request);
}

QCoro::Task<void> EditGradingCategoryViewModel::EditGradingCriteria()
{
    QPointer<EditGradingCategoryViewModel> self(this);
    const GradingServices services = m_services;
    // The dialog edits this very node, so the values to return to must be taken before it opens.
    const Snapshot before = Take();
    const bool finalScore = IsFinalScore();
    DialogRequest request(
        this, finalScore ? Resources::EditGradingSystem() : Resources::EditGradingCriteria(),
        finalScore ? GradingTemplates::EditFinalScore : GradingTemplates::EditGradingCriteria,
        finalScore ? Resources::Change() : Resources::Save(), ConfirmChangesCommand(), Resources::Cancel());
    const int result = co_await services.dialogs.ShowAsync(request);
    // A cancelled edit leaves the node as it was stored, not as it was typed.
    if (self && result != 1) {
        Restore(before);
    }
}

QCoro::Task<void> EditGradingCategoryViewModel::ShowDeleteFlyout()
{
    QPointer<EditGradingCategoryViewModel> self(this);
    const GradingServices services = m_services;
    const vellora::GradingCriteria criteria = m_criteria;
    const int answer = co_await services.dialogs.ShowConfirmationDialog(
        DeleteHeader(), DeleteMessage(), Resources::Delete(), Resources::Cancel());
    // Any answer other than 1 leaves the category alone, a dismissed dialog included.
    if (answer != 1) {
        co_return;
    }
    co_await services.commands.DeleteGrading(criteria.id);
    services.messenger.Send(GradingNodeMessage{self.data(), criteria}, GradingTokens::DeleteGradingCategory);
    services.messenger.Send(DeleteGradingCategoryMessage{criteria, Course()});
}

// Shows only the weight but confirms with the same command as the full edit. The whole node is
// therefore saved, title and description included, and a blank title blocks this dialog as well.
QCoro::Task<void> EditGradingCategoryViewModel::EditWeight()
{
    QPointer<EditGradingCategoryViewModel> self(this);
    const GradingServices services = m_services;
    const Snapshot before = Take();
    DialogRequest request(this, DisplayTitle(), GradingTemplates::EditGradingCriteriaWeight,
                          Resources::Change(), ConfirmChangesCommand(), Resources::Cancel());
    const int result = co_await services.dialogs.ShowAsync(request);
    if (self && result != 1) {
        Restore(before);
    }
}

// ---- EditFinalScoreViewModel -------------------------------------------------------------------

QString EditFinalScoreViewModel::DisplayTitle() const
{
    return Resources::FinalScore();
}

// The final score is the root of the tree and cannot be moved. Restore avoids a parent change for
// it for the same reason.
void EditFinalScoreViewModel::SetParent(GradingCategoryViewModel*)
{
    throw InvalidOperationError(QStringLiteral("FinalScore can't set Parent"));
}

void EditFinalScoreViewModel::SetGradingSystem(GradingSystemEnum system)
{
    EditGradingCategoryViewModel::SetGradingSystem(system);
    // Here the choice of scale decides whether the dialog can be confirmed, not the title.
    ConfirmChangesCommand()->raiseCanExecuteChanged();
}

void EditFinalScoreViewModel::Reset()
{
    EditGradingCategoryViewModel::Reset();
}

// Returns a reference to one list per thread that the next call fills again, so a caller should
// use it at once and not keep it. The list is sorted by title; scales with equal titles keep the
// order of AllGradingSystems.
const std::vector<GradingSystemEnum>& EditFinalScoreViewModel::GradingSystemValues()
{
    // Built per call: the titles follow the language, which may change while the program runs.
    static thread_local std::vector<GradingSystemEnum> systems;
    systems = GradingSystemExtensions::AllGradingSystems();
    QCollator collator;
    std::stable_sort(systems.begin(), systems.end(), [&collator](GradingSystemEnum a, GradingSystemEnum b) {
        return collator.compare(GradingSystemExtensions::GetTitle(a), GradingSystemExtensions::GetTitle(b)) <
               0;
    });
    return systems;
}

// Uses the same sorted list as the index methods, so a position in the titles picks the scale
// shown there as long as the language stays the same.
QStringList EditFinalScoreViewModel::GradingSystemTitles()
{
    QStringList titles;
    for (GradingSystemEnum system : GradingSystemValues()) {
        titles << GradingSystemExtensions::GetTitle(system);
    }
    return titles;
}

int EditFinalScoreViewModel::GradingSystemIndex() const
{
    const auto& systems = GradingSystemValues();
    const auto found = std::find(systems.cbegin(), systems.cend(), m_gradingSystem);
    // A scale that is not in the list gives -1, a value SetGradingSystemIndex ignores.
    return found == systems.cend() ? -1 : static_cast<int>(found - systems.cbegin());
}

void EditFinalScoreViewModel::SetGradingSystemIndex(int index)
{
    const auto& systems = GradingSystemValues();
    if (index >= 0 && index < static_cast<int>(systems.size())) {
        // The scale is passed by value, so it stays right even if a listener asks for the list
        // again and refills it.
        SetGradingSystem(systems.at(index));
    }
}

QString EditFinalScoreViewModel::DescriptionOf(GradingSystemEnum system)
{
    return Resources::GradingSystem() + QStringLiteral(": ") + GradingSystemExtensions::GetTitle(system);
}

// Asks for a known scale that differs from the stored one. Once a change is saved the two are
// equal, and the command stays disabled until another scale is picked.
bool EditFinalScoreViewModel::CanConfirmChanges() const
{
    return m_gradingSystem != GradingSystemEnum::Unknown &&
           m_gradingSystem != GradingSystemExtensions::GetGradingSystem(m_criteria.gradingsystemFK);
}

// Changes the scale of the whole course after a question. Declining puts the stored scale back,
// and accepting saves the new one, refreshes the criterion and informs the rest of the program.
QCoro::Task<void> EditFinalScoreViewModel::ConfirmChangesCommandExecute()
{
    QPointer<EditFinalScoreViewModel> self(this);
    const GradingServices services = m_services;
    // Both scales are fixed before the question is shown, so the answer applies to the scale that
    // was chosen when the user confirmed.
    const GradingSystemEnum chosen = m_gradingSystem;
    const GradingSystemEnum stored = GradingSystemExtensions::GetGradingSystem(m_criteria.gradingsystemFK);
    // The question stands over the scale dialog, which closes once it is answered.
    const MessagingResult answer = co_await services.messageBox.ShowAsync(
        Resources::EditGradingSystemConfirmation(), Resources::EditGradingSystem(), MessageBoxButtons::YesNo);
    if (!self) {
        co_return;
    }
    if (answer != MessagingResult::Yes) {
        // Declined: the stored scale stays, and so does its text.
        m_gradingSystem = stored;
        SetDescription(DescriptionOf(stored));
        Q_EMIT gradingSystemChanged();
        ConfirmChangesCommand()->raiseCanExecuteChanged();
        co_return;
    }
    co_await services.commands.ChangeGradingScheme(Course().id, chosen);
    if (!self) {
        co_return;
    }
    // The criterion is read again to pick up what the change stored. Without a final score in the
    // store at least its scale key is set, because CanConfirmChanges and GradingSystem read the
    // scale from there.
    if (const std::optional<vellora::GradingCriteria> root =
            services.data.grading->GetFinalScoreCriteria(Course())) {
        m_criteria = *root;
    } else {
        m_criteria.gradingsystemFK = GradingSystemExtensions::GetDBId(chosen);
    }
    SetDescription(DescriptionOf(chosen));
    ConfirmChangesCommand()->raiseCanExecuteChanged();
    // The course detail tree reloads on the first message. The recalculation is asked for last,
    // after the new scale and the change of grading keys have been announced.
    services.messenger.Send(GradingNodeMessage{this, m_criteria}, GradingTokens::EditGradingSystem);
    services.messenger.Send(GradingKeysChangedMessage{});
    services.messenger.Send(RecalculateGradesMessage{});
}

// ---- AddChildGradingCategoryViewModel ----------------------------------------------------------

void AddChildGradingCategoryViewModel::Init(const vellora::GradingCriteria& criteria,
                                            const vellora::Course& course, IGradingTree* tree,
                                            GradingCategoryViewModel* parent,
                                            const std::optional<vellora::Appointment>& appointment)
{
    GradingCategoryViewModel::Init(criteria, course, tree, parent, appointment, std::nullopt);
    // Only categories can be created through this node, so a graded item is refused.
    if (!criteria.isCategory) {
        throw InvalidOperationError(
            QStringLiteral("GradingCriteria without IsCategory in AddChildGradingCategoryViewModel"));
    }
    // The weight a new category starts with; Confirm hands over whatever weight the node has then.
    m_weight = 1;
}

// Makes a blank criterion and marks it as a category before Init, which would refuse it otherwise.
// The caller owns the result and has to keep it while its dialog is open.
std::unique_ptr<AddChildGradingCategoryViewModel>
AddChildGradingCategoryViewModel::Create(GradingServices services, const vellora::Course& course,
                                         IGradingTree* tree, GradingCategoryViewModel* parent,
                                         const std::optional<vellora::Appointment>& appointment)
{
    vellora::GradingCriteria criteria;
    criteria.isCategory = true;
    auto child = std::make_unique<AddChildGradingCategoryViewModel>(services);
    child->Init(criteria, course, tree, parent, appointment);
    return child;
}

void AddChildGradingCategoryViewModel::SetTitle(const QString& title)
{
    // The confirm command depends on the title alone, so it is asked again only when the title has
    // really changed.
    if (AssignAndNotify(m_title, title, this, &AddChildGradingCategoryViewModel::displayTitleChanged)) {
        ConfirmCommand()->raiseCanExecuteChanged();
    }
}

void AddChildGradingCategoryViewModel::SetDescription(const QString& description)
{
    AssignAndNotify(m_description, description, this,
                    &AddChildGradingCategoryViewModel::displayDescriptionChanged);
}

Command* AddChildGradingCategoryViewModel::ConfirmCommand()
{
    return LazyCommand(
        m_confirm, this, [this]() { return Confirm(); },
        [this] { return !StringExtensions::IsBlank(m_title); });
}

// Stores the new category under its parent and announces it. When the service returns nothing, no
// message is sent, so neither the trees nor the flyout react.
QCoro::Task<void> AddChildGradingCategoryViewModel::Confirm()
{
    QPointer<AddChildGradingCategoryViewModel> self(this);
    const GradingServices services = m_services;
    GradingCategoryViewModel* parent = Parent();
    if (parent == nullptr) {
        throw InvalidOperationError(QStringLiteral("A new category needs its parent"));
    }
    const std::optional<vellora::GradingCriteria> created = co_await services.commands.AddGradingCategory(
        Course().id, parent->GradingCriteria().id, m_title, m_description, m_weight);
    if (!created) {
        co_return;
    }
    // Only the write to the member needs the node to exist. The messages below use local copies
    // and go out even when the dialog's view model is already gone.
    if (self) {
        m_criteria = *created;
    }
    // Sent without a node, since the new category has no place in a tree yet; receivers work from
    // the criterion or, like the course detail tree, read everything again.
    services.messenger.Send(GradingNodeMessage{nullptr, *created}, GradingTokens::ChildGradingCategoryAdded);
    services.messenger.Send(CloseFlyoutMessage{QStringLiteral("CreateGradingCriteriaFlyout")},
                            GradingTokens::CloseFlyout);
}

} // namespace vellora
