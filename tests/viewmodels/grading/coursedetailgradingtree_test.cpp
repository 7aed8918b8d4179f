/*
 * Checks the grading setup of a course: which categories it lists, what their menus offer, and how
 * it follows changes made through the editing dialogs. The tests load the tree from the fixture's
 * store, run a node's command, fill in the view model the fake dialog was given and finish the
 * dialog. They then compare the tree, read again as rows of text, with the nodes in the store. A
 * second tree on the same services shows that a change also reaches another open view.
 */
#include "gradingfixture.h"

#include "core/gradingdataservice.h"
#include "viewmodels/composition/requestscopefactory.h"
#include "viewmodels/grading/coursedetailgradingtreeviewmodel.h"
#include "viewmodels/grading/gradingcategoryviewmodels.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

// The grading setup of a term in the course detail pane over the store's tree aggregate, with the
// real grading data and a view-model factory that makes the new categories.
class CourseDetailGradingTreeTest : public GradingStoreTest
{
protected:
    // The grading data and the factory both need the store, so the base fixture comes first.
    void SetUp() override
    {
        GradingStoreTest::SetUp();
        gradingData = std::make_unique<GradingDataService>(*data);
        RequestScopeServices services{*data, settings, std::nullopt, std::nullopt,
                                      StudentServices{data.get()}};
        // Services and factory need each other. The function is called when a view model is made,
        // by which time factory is set; the value taken here at once would hold a null factory.
        services.grading = [this] { return Services(); };
        factory = std::make_unique<RequestScopeFactory>(std::move(services));
    }

    // The raw pointers lend out objects the fixture owns, so the trees made from these services
    // must not outlive the fixture.
    GradingServices Services()
    {
        GradingServices services = Grading();
        services.gradingData = gradingData.get();
        services.factory = factory.get();
        return services;
    }

    // Load reads the categories as the store has them now, so items and categories a test needs at
    // the start are added before this call.
    std::unique_ptr<CourseDetailGradingTreeViewModel> Setup(const Course& course)
    {
        auto tree = std::make_unique<CourseDetailGradingTreeViewModel>(Services());
        tree->Load(course);
        return tree;
    }

    // "title/level/weight" of every node, depth first.
    static QStringList Rows(const CourseDetailGradingTreeViewModel& tree)
    {
        QStringList rows;
        for (const CourseDetailGradingCategoryViewModel* node : tree.AllGradingCategories()) {
            // The level is 0 for the root and grows by one with each step down, so "Tests/2/1" is
            // a category two steps below the final score with weight 1.
            rows << u"%1/%2/%3"_s.arg(node->DisplayTitle()).arg(node->Level()).arg(node->Weight());
        }
        return rows;
    }

    // Searches the flat list at the time of the call. A missing title is recorded as a failure
    // with its name and gives nullptr.
    static CourseDetailGradingCategoryViewModel* Find(const CourseDetailGradingTreeViewModel& tree,
                                                      const QString& title)
    {
        for (CourseDetailGradingCategoryViewModel* node : tree.AllGradingCategories()) {
            if (node->DisplayTitle() == title) {
                return node;
            }
        }
        ADD_FAILURE() << "no node " << title.toStdString();
        return nullptr;
    }

    std::unique_ptr<GradingDataService> gradingData;
    std::unique_ptr<RequestScopeFactory> factory;
};

TEST_F(CourseDetailGradingTreeTest, ShowsTheCategoriesWithoutGradedItemsAndTheirMenus)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    AddItem(course, u"Tests"_s, u"Vocabulary"_s);
    const auto tree = Setup(course);
    // The item "Vocabulary" is in the store but has no row: the setup shows categories alone.
    // Siblings come in the order of their titles.
    EXPECT_EQ(Rows(*tree),
              (QStringList{u"Final score/0/1"_s, u"Class Participation/1/1"_s, u"Homework/2/1"_s,
                           u"Oral/2/1"_s, u"Presentations/2/1"_s, u"Tests/2/1"_s, u"Written exam/1/1"_s}));
    ASSERT_EQ(tree->GradingCategories().size(), 1);
    const CourseDetailGradingCategoryViewModel* root = tree->GradingCategories().first();
    // The final score has nothing beside it to be weighed against, so its weight is hidden, though
    // its row above still carries 1.
    EXPECT_FALSE(root->ShowWeight());
    EXPECT_TRUE(Find(*tree, u"Tests"_s)->ShowWeight());
    // The two flags must agree with the text and be each other's opposite, whatever the subtitle
    // says.
    EXPECT_EQ(Find(*tree, u"Tests"_s)->HasSubtitle(), !Find(*tree, u"Tests"_s)->DisplaySubtitle().isEmpty());
    EXPECT_NE(Find(*tree, u"Tests"_s)->HasSubtitle(), Find(*tree, u"Tests"_s)->HasNoSubtitle());

    // Separators become "-", so the grouping of a menu is compared along with its entries.
    const auto headers = [](const QList<MenuItemViewModel*>& items) {
        QStringList texts;
        for (const MenuItemViewModel* item : items) {
            texts << (item->IsSeparator() ? u"-"_s : item->Header());
        }
        return texts;
    };
    // The root can change the grading system but cannot be deleted; a category below it is the
    // other way round.
    EXPECT_EQ(headers(tree->GradingCategories().first()->MenuItems()),
              (QStringList{u"Grading system"_s, u"-"_s, u"Create grade category"_s, u"Edit"_s}));
    EXPECT_EQ(headers(Find(*tree, u"Oral"_s)->MenuItems()),
              (QStringList{u"Create grade category"_s, u"Edit"_s, u"-"_s, u"Delete"_s}));
    // Sub-categories go only where no graded item is.
    EXPECT_FALSE(Find(*tree, u"Tests"_s)->AddGradingCategoryCommand()->canExecute());
    EXPECT_TRUE(Find(*tree, u"Oral"_s)->AddGradingCategoryCommand()->canExecute());

    // A missing argument is refused with an exception and not taken for an empty tree.
    EXPECT_THROW(tree->Reset(nullptr), ArgumentError);
    CourseDetailGradingCategoryViewModel lone(Services(), nullptr);
    EXPECT_THROW(lone.Init(course, nullptr), ArgumentError);
}

TEST_F(CourseDetailGradingTreeTest, AddsRenamesWeighsAndDeletesThroughTheEditingDialogs)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const auto tree = Setup(course);
    // A course page's tree open beside it follows the same changes.
    GradingTreeViewModel page(Services());
    page.SetCourse(course);
    page.SetMode(0);
    page.Reset();

    // A new category below "Oral", made by the factory; the setup reads itself again.
    Find(*tree, u"Oral"_s)->AddGradingCategoryCommand()->execute();
    // dialogs.shown keeps the dialogs that were closed too, so the index goes up by one with each
    // dialog opened in this test.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, u"CreateGradingCriteriaTemplate"_s);
    auto* child = qobject_cast<AddChildGradingCategoryViewModel*>(dialogs.shown[0].dataContext);
    ASSERT_NE(child, nullptr);
    child->SetTitle(u"Reading aloud"_s);
    // The command stores the category and Finish(1) then closes the dialog; the rows are compared
    // after both.
    ASSERT_TRUE(Run(child->ConfirmCommand()));
    dialogs.Finish(1);
    // "Oral" is at level 2, so its new child is at level 3, with weight 1 as nothing else was
    // typed.
    EXPECT_TRUE(Rows(*tree).contains(u"Reading aloud/3/1"_s));
    // gradingcriteriaFK holds the id of the parent node, which shows that the child was stored
    // below the right category.
    EXPECT_EQ(Node(course, u"Reading aloud"_s).gradingcriteriaFK, Node(course, u"Oral"_s).id);

    // The weight of "Tests" through its dialog.
    Find(*tree, u"Tests"_s)->EditWeightCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].templateName, u"EditGradingCriteriaWeightTemplate"_s);
    EXPECT_EQ(dialogs.shown[1].title, u"Tests"_s);
    auto* weighed = qobject_cast<EditGradingCategoryViewModel*>(dialogs.shown[1].dataContext);
    ASSERT_NE(weighed, nullptr);
    weighed->SetWeight(3);
    ASSERT_TRUE(Run(weighed->ConfirmChangesCommand()));
    dialogs.Finish(1);
    EXPECT_EQ(Node(course, u"Tests"_s).weight, 3);
    // Level 2 is unchanged; the last number is the new weight 3.
    EXPECT_TRUE(Rows(*tree).contains(u"Tests/2/3"_s));

    // A cancelled rename changes nothing.
    Find(*tree, u"Homework"_s)->EditGradingCategoryCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[2].templateName, u"EditGradingCriteriaTemplate"_s);
    // The title is typed but not confirmed, so it reaches the dialog's view model and no further.
    // Tree and store are both checked below.
    qobject_cast<EditGradingCategoryViewModel*>(dialogs.shown[2].dataContext)->SetTitle(u"Typed"_s);
    dialogs.Finish(2);
    EXPECT_TRUE(Rows(*tree).contains(u"Homework/2/1"_s));
    EXPECT_EQ(Node(course, u"Homework"_s).title, u"Homework"_s);

    // The final score edits the scale.
    tree->GradingCategories().first()->EditGradingCategoryCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[3].templateName, u"EditFinalScoreTemplate"_s);
    dialogs.Finish(2);

    // "Class Participation" deleted with its sub-categories, here and in the page's tree.
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(Find(*tree, u"Class Participation"_s)->DeleteGradingCategoryCommand()));
    EXPECT_EQ(dialogs.confirmations.last(), u"Delete category | Delete | Cancel"_s);
    // Five categories go at once: the deleted one, its four original children and, below "Oral",
    // the one added above. Just the root and its other child remain.
    EXPECT_EQ(Rows(*tree), (QStringList{u"Final score/0/1"_s, u"Written exam/1/1"_s}));
    // Checks the second tree for the deleted category and for its deepest descendant, which had
    // been added after that tree was read.
    QStringList pageRows;
    for (const GradingCategoryViewModel* node : page.AllGradingCategoriesFlat()) {
        pageRows << node->Title();
    }
    EXPECT_FALSE(pageRows.contains(u"Class Participation"_s));
    EXPECT_FALSE(pageRows.contains(u"Reading aloud"_s));
}

} // namespace
} // namespace vellora::test
