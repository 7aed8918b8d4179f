/*
 * Prepares the grading dialogs as property maps for the gallery's pictures. Each public function
 * constructs a new demo store for the owner and works on the store's largest course, where it
 * either fills a view model or takes a node of the grading tree. WithDialog then lays the dialog
 * over the shell's overlay properties. Store commands finish asynchronously, so their results are
 * waited for before the data that depends on them is read.
 */
#include "gradingdialogs.h"

#include "coursegradingdemo.h"
#include "shelloverlays.h"
#include "waitfor.h"

#include "localization/resources.h"
#include "models/gradingsystemextensions.h"
#include "viewmodels/common/contentdialogmodel.h"
#include "viewmodels/grading/choosegradeviewmodels.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingkeyviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"
#include "viewmodels/grading/studentgradesviewmodels.h"

using namespace Qt::StringLiterals;

namespace vellora::gallery {

namespace {

// The control is a bare file name, completed here with the folder of the grading views. Inserting
// under "dialogs" replaces any value the overlay properties already hold there, so the picture
// shows exactly this one dialog.
QVariantMap WithDialog(QObject& owner, const QString& control, QObject* viewModel, const QString& title,
                       const QString& primaryText, Command* primaryCommand)
{
    auto* dialog = DialogOf(owner, QUrl(u"qrc:/Vellora/UI/Views/Grading/"_s + control), viewModel, title,
                            primaryText, primaryCommand);
    QVariantMap properties = ShellOverlaysProperties(owner);
    properties.insert(u"dialogs"_s, QVariantList{QVariant::fromValue<QObject*>(dialog)});
    return properties;
}

// Compares the whole language string, so anything other than "de" gets the English sample texts.
bool German()
{
    return Resources::Language() == u"de"_s;
}

// The course's tree as the course page edits it.
GradingTreeViewModel* TreeOf(CourseGradingDemo& store, const Course& course)
{
    auto* tree = store.Keep(std::make_unique<GradingTreeViewModel>(store.Grading()));
    // The course and the mode are set before Reset, and callers take nodes from the tree only
    // after it.
    tree->SetCourse(course);
    tree->SetMode(0);
    tree->Reset();
    return tree;
}

// The index counts in the flattened tree and is capped at the last node: index 2 in a tree of two
// nodes gives node 1. The tree must hold at least one node, and the chosen one must be an
// EditGradingCategoryViewModel, because the cast gives null for another type and callers use the
// result unchecked.
EditGradingCategoryViewModel* NodeOf(GradingTreeViewModel& tree, int index)
{
    const QList<GradingCategoryViewModel*> nodes = tree.AllGradingCategoriesFlat();
    return qobject_cast<EditGradingCategoryViewModel*>(
        nodes.at(std::min<qsizetype>(index, nodes.size() - 1)));
}

} // namespace

QVariantMap GradingKeyEditorProperties(QObject& owner, GradingSystemEnum system)
{
    auto* store = new CourseGradingDemo(owner);
    auto* editor = store->Keep(std::make_unique<AddGradingKeyViewModel>(store->Grading()));
    editor->Init(store->LargestCourse(), system);
    // Name and points are filled in after Init, so Init cannot replace them with starting values.
    editor->SetName(German() ? u"Klassenarbeit"_s : u"Class test"_s);
    editor->SetMaximumPoints(50);
    return WithDialog(owner, u"AddGradingKeyControl.qml"_s, editor, Resources::AddGradingKey(),
                      Resources::Save(), editor->SavePointsKeyCommand());
}

QVariantMap CreateCategoryDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    const Course course = store->LargestCourse();
    GradingTreeViewModel* tree = TreeOf(*store, course);
    auto* viewModel = store->Keep(AddChildGradingCategoryViewModel::Create(
        store->Grading(), course, tree, tree->FinalScoreNode(), std::nullopt));
    viewModel->SetTitle(German() ? u"Vokabeltests"_s : u"Vocabulary tests"_s);
    viewModel->SetDescription(German() ? u"Jede Woche"_s : u"Every week"_s);
    return WithDialog(owner, u"CreateGradingCriteriaControl.qml"_s, viewModel,
                      Resources::CreateGradingCategory(), Resources::Add(), viewModel->ConfirmCommand());
}

QVariantMap EditCategoryDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    // The node comes from a tree that the store keeps, so it stays valid after this function
    // returns.
    EditGradingCategoryViewModel* node = NodeOf(*TreeOf(*store, store->LargestCourse()), 2);
    return WithDialog(owner, u"EditGradingCriteriaControl.qml"_s, node, Resources::EditGradingCriteria(),
                      Resources::Save(), node->ConfirmChangesCommand());
}

QVariantMap EditFinalScoreDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    EditFinalScoreViewModel* root = TreeOf(*store, store->LargestCourse())->FinalScoreNode();
    return WithDialog(owner, u"EditFinalScoreControl.qml"_s, root, Resources::EditGradingSystem(),
                      Resources::Change(), root->ConfirmChangesCommand());
}

QVariantMap EditWeightDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    EditGradingCategoryViewModel* node = NodeOf(*TreeOf(*store, store->LargestCourse()), 1);
    // Set on the node only: the confirming command is handed to the dialog but not run here.
    node->SetWeight(2);
    return WithDialog(owner, u"EditGradingCriteriaWeightControl.qml"_s, node, node->DisplayTitle(),
                      Resources::Change(), node->ConfirmChangesCommand());
}

QVariantMap ChooseGradeDialogProperties(QObject& owner, GradingSystemEnum system, bool points)
{
    auto* store = new CourseGradingDemo(owner);
    const Course course = store->LargestCourse();
    // The scheme is changed only if the course uses another one. The change must be finished
    // before the final score criteria are read below, or the root could still describe the old
    // scheme.
    if (GradingSystemExtensions::GetGradingSystem(
            store->data->GetFinalScoreCriteria(course)->gradingsystemFK) != system) {
        test::WaitFor(store->commands->ChangeGradingScheme(course.id, system));
    }
    // Needs a course with at least one student, and the membership and criteria read next must
    // exist, since they are dereferenced unchecked.
    const Student student = store->data->GetStudents(course.id).first();
    const CourseMembership membership = *store->data->GetCourseMembership(course.id, student.id);
    const GradingCriteria root = *store->data->GetFinalScoreCriteria(course);
    const QString title = German() ? u"Mündliche Mitarbeit"_s : u"Oral work"_s;
    std::optional<GradingCriteria> item;
    if (points) {
        // The points are given through a key of the 1 to 6 scale.
        const GradingKey key = *test::WaitFor(store->commands->AddGradingKey(
            course.id, GradingSystemExtensions::GetDBId(GradingSystemEnum::Germany1To6), u"Key"_s,
            u"17;14;11;8;4;0"_s, 20, false, GradingKeyType::Points));
        item = test::WaitFor(store->commands->AddNewGradeAtDate(root.id, title, course.id,
                                                                DateTime(2026, 3, 2), key.id, 20, 1));
    } else {
        // Without points, -1 takes the places of the key's id and the maximum of 20.
        item = test::WaitFor(
            store->commands->AddNewGradeAtDate(root.id, title, course.id, DateTime(2026, 3, 2), -1, -1, 1));
    }
    auto* grade = store->Keep(std::make_unique<StudentInCourseAppointmentGradeViewModel>(store->Grading()));
    grade->Init(course, std::nullopt, student, std::nullopt, *item, std::nullopt, membership);
    grade->SetRemarks(German() ? u"Gut vorbereitet"_s : u"Well prepared"_s);
    // No primary text or command is passed, unlike for the dialogs that save or confirm.
    return WithDialog(owner, u"ChooseGradeControl.qml"_s, grade, grade->DisplayTitle(), QString(), nullptr);
}

QVariantMap OverwriteGradeDialogProperties(QObject& owner)
{
    auto* store = new CourseGradingDemo(owner);
    const Course course = store->LargestCourse();
    const Student student = store->data->GetStudents(course.id).first();
    GradingTreeViewModel* tree = TreeOf(*store, course);
    auto* overwrite = store->Keep(std::make_unique<GradeViewModel>(store->Grading()));
    // The tree serves only to find the category whose grade is overwritten: its second node, or
    // the last if there are fewer.
    overwrite->Init(course, student, NodeOf(*tree, 1)->GradingCriteria());
    overwrite->SetRemarks(German() ? u"Nach Rücksprache"_s : u"After a talk"_s);
    return WithDialog(owner, u"OverwriteGradeControl.qml"_s, overwrite, Resources::OverwriteGrade(),
                      QString(), nullptr);
}

} // namespace vellora::gallery
