/*
 * Checks the view-model tree of a course's grading categories against a test store and scripted
 * dialogs. A test adds a course, builds one or two trees with Tree(), changes a node through its
 * setters and commands, and compares the flattened rows with the stored records. Several tests
 * open two trees on the same course, act on one and expect the other to follow. Setters change
 * only the node; the store and the other trees are compared after the confirm command has run.
 * Dialog and message-box answers are either set before the command runs or given afterwards with
 * dialogs.Finish.
 */
#include "gradingfixture.h"

#include "viewmodels/common/gradingmessages.h"
#include "viewmodels/grading/gradingtreeviewmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace vellora::test {
namespace {

using namespace Qt::StringLiterals;

class GradingTreeTest : public GradingStoreTest
{
protected:
    // Course, mode and student are all set before Reset, which fills the rows. Mode 0 is the edit
    // mode that lists categories only; the tests pass 2 to see the graded items as well.
    std::unique_ptr<GradingTreeViewModel> Tree(const Course& course, int mode = 0,
                                               std::optional<Student> student = std::nullopt)
    {
        auto tree = std::make_unique<GradingTreeViewModel>(Grading());
        tree->SetCourse(course);
        tree->SetMode(mode);
        tree->SetStudent(student);
        tree->Reset();
        // The tester checks the filled model on construction and again on each change the model
        // signals. In Fatal mode a wrong row signal aborts the run instead of failing one
        // expectation.
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            tree.get(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        return tree;
    }

    // "title/level" of every row.
    static QStringList Rows(const GradingTreeViewModel& tree)
    {
        QStringList rows;
        for (int row = 0; row < tree.rowCount(); ++row) {
            const QModelIndex index = tree.index(row);
            // The model is flat, so depth is visible only through the level role. Tests, a child
            // of Class Participation beneath the root, becomes "Tests/2".
            rows << tree.data(index, GradingTreeViewModel::DisplayTitleRole).toString() + u'/' +
                        QString::number(tree.data(index, GradingTreeViewModel::IndentationLevelRole).toInt());
        }
        return rows;
    }

    // Returns the first node whose displayed title matches. A missing title records a failure but
    // does not stop the test, and the result is null; a match that is not an editable category is
    // also null, through qobject_cast.
    static EditGradingCategoryViewModel* Find(const GradingTreeViewModel& tree, const QString& title)
    {
        for (GradingCategoryViewModel* node : tree.AllGradingCategoriesFlat()) {
            if (node->DisplayTitle() == title) {
                return qobject_cast<EditGradingCategoryViewModel*>(node);
            }
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return nullptr;
    }

    // Keeps the testers until the fixture is destroyed, so they watch their trees for the whole
    // test body. They do not own the trees; those belong to the test that called Tree().
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

// The rows AddGradedCourse leads to: the root, two categories below it and four beneath Class
// Participation, seven in all. Each parent comes directly before its children.
const QStringList DefaultTree = {
    u"Final score/0"_s, u"Class Participation/1"_s, u"Homework/2"_s, u"Oral/2"_s, u"Presentations/2"_s,
    u"Tests/2"_s,       u"Written exam/1"_s,
};

TEST_F(GradingTreeTest, ListsTheTreeInOrderWithItsLevels)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    AddItem(course, u"Tests"_s, u"Vocabulary"_s);
    const auto edit = Tree(course, 0);
    // Vocabulary is already stored beneath Tests at this point, so the equality also proves that
    // mode 0 leaves graded items out.
    EXPECT_EQ(Rows(*edit), DefaultTree);
    ASSERT_NE(edit->FinalScoreNode(), nullptr);
    EXPECT_TRUE(edit->FinalScoreNode()->IsFinalScore());
    EXPECT_EQ(edit->FinalScoreNode()->Description(), u"Grading system: Germany - Grades 1 - 6"_s);

    // Outside the edit mode the graded items show beneath their category.
    const auto all = Tree(course, 2);
    EXPECT_TRUE(Rows(*all).contains(u"Vocabulary/3"_s));
    // Finding the row somewhere is not enough: it must directly follow its category, because a
    // flat list shows parentage only by position and level.
    EXPECT_EQ(Rows(*all).indexOf(u"Vocabulary/3"_s), Rows(*all).indexOf(u"Tests/2"_s) + 1);
}

TEST_F(GradingTreeTest, AStudentsItemsFollowTheDaysTheyWereGradedOn)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    // The items come before the student, so that the student's only record of each is his grade.
    QList<GradingCriteria> items;
    for (const QString& title : {u"B late"_s, u"A early"_s, u"Z early"_s, u"Undated"_s}) {
        items << AddItem(course, u"Tests"_s, title);
    }
    const Student student = AddStudent(u"Anna"_s, u"Berg"_s);
    const CourseMembership membership = Enrol(course, student);
    // Lessons on 7 and 14 September.
    const Attendance first = Attend(course, membership, AttendanceStatusEnum::Present);
    const Attendance second = Attend(course, membership, AttendanceStatusEnum::Present);
    // Pairs each item with the lesson it is graded in; nullptr means a grade without a lesson. The
    // late lesson goes to the item added first, so the order of adding cannot pass for the
    // expected order.
    const struct
    {
        GradingCriteria item;
        const Attendance* attendance;
    } grades[] = {{items[0], &second}, {items[1], &first}, {items[2], &first}, {items[3], nullptr}};
    for (const auto& g : grades) {
        const GradingCriteria& item = g.item;
        // Without a lesson both the attendance and the appointment id are passed as -1.
        Await(commands->ChangeGrade(item.id, -1, membership.id, g.attendance ? g.attendance->id : -1,
                                    g.attendance ? g.attendance->appointmentFK : -1, 3, QString()));
    }
    const auto tree = Tree(course, 2, student);
    const QStringList rows = Rows(*tree);
    const qsizetype tests = rows.indexOf(u"Tests/2"_s);
    // An absent Tests row would give -1, and the slice below would then start at row 0 and compare
    // unrelated rows, so the test stops here.
    ASSERT_GE(tests, 0);
    // Equal lesson times by title descending; an item without lesson counts as today.
    EXPECT_EQ(rows.mid(tests + 1, 4),
              (QStringList{u"Z early/3"_s, u"A early/3"_s, u"B late/3"_s, u"Undated/3"_s}));
}

TEST_F(GradingTreeTest, DeletingACategoryRemovesItsSubtreeFromEveryTree)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const auto tree = Tree(course);
    const auto other = Tree(course);
    // Connected before the deletion, since a spy records only signals sent after it was created.
    QSignalSpy removed(tree.get(), &QAbstractItemModel::rowsRemoved);
    EditGradingCategoryViewModel* participation = Find(*tree, u"Class Participation"_s);
    // Answer 1 confirms the deletion and 2 declines it. It has to be set before the command runs,
    // because the command asks while it is running.
    dialogs.confirmationAnswer = 1;
    ASSERT_TRUE(Run(participation->ShowDeleteFlyoutCommand()));
    const QStringList left = {u"Final score/0"_s, u"Written exam/1"_s};
    EXPECT_EQ(Rows(*tree), left);
    EXPECT_EQ(Rows(*other), left);
    // One signal for each row: Class Participation and its four children. A single signal for the
    // whole range would give a count of 1.
    EXPECT_EQ(removed.count(), 5);
    // The store loses the children too; only Final score and Written exam remain of the seven
    // criteria.
    EXPECT_EQ(data->GetGradingCriterias(course).size(), 2);

    // Declined: nothing happens.
    dialogs.confirmationAnswer = 2;
    // The answer alone differs from the run above, so unchanged rows show that the command
    // respects it.
    ASSERT_TRUE(Run(Find(*tree, u"Written exam"_s)->ShowDeleteFlyoutCommand()));
    EXPECT_EQ(Rows(*tree), left);
}

TEST_F(GradingTreeTest, AMovedCategoryTakesItsChildrenAlongInEveryTree)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const auto tree = Tree(course);
    const auto other = Tree(course);
    EditGradingCategoryViewModel* participation = Find(*tree, u"Class Participation"_s);
    EditGradingCategoryViewModel* written = Find(*tree, u"Written exam"_s);
    // Sets the new parent on the node only. HasBeenMoved reports the pending move, and the confirm
    // command then writes it and rearranges the rows.
    participation->SetParent(written);
    EXPECT_TRUE(participation->HasBeenMoved());
    ASSERT_TRUE(Run(participation->ConfirmChangesCommand()));
    // Class Participation goes from level 1 to 2 and its children from 2 to 3, so the whole
    // subtree has to shift by one level, not just the moved row.
    const QStringList moved = {u"Final score/0"_s, u"Written exam/1"_s, u"Class Participation/2"_s,
                               u"Homework/3"_s,    u"Oral/3"_s,         u"Presentations/3"_s,
                               u"Tests/3"_s};
    EXPECT_EQ(Rows(*tree), moved);
    EXPECT_EQ(Rows(*other), moved);
    // The link is stored on the child: its gradingcriteriaFK holds the id of the new parent.
    EXPECT_EQ(Node(course, u"Class Participation"_s).gradingcriteriaFK, Node(course, u"Written exam"_s).id);
}

TEST_F(GradingTreeTest, PossibleParentsAreCategoriesOutsideTheNodesOwnSubtree)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    AddItem(course, u"Tests"_s, u"Vocabulary"_s);
    const auto tree = Tree(course);
    // Reduces the nodes to their titles, so that a failed comparison prints readable text instead
    // of pointers.
    auto titles = [](const QList<GradingCategoryViewModel*>& nodes) {
        QStringList list;
        for (const auto* node : nodes) {
            list << node->DisplayTitle();
        }
        return list;
    };
    EditGradingCategoryViewModel* participation = Find(*tree, u"Class Participation"_s);
    EXPECT_EQ(titles(participation->PossibleParents()), (QStringList{u"Final score"_s, u"Written exam"_s}));
    // Takes the root out of the offered parents. Class Participation itself and its four children
    // were already missing, since a move beneath them would form a cycle.
    participation->SetHideFinalScoreAsParent(true);
    EXPECT_EQ(titles(participation->PossibleParents()), QStringList{u"Written exam"_s});
    // The current parent is still Final score, which is now hidden, so the selection has no index
    // in the list.
    EXPECT_EQ(participation->ParentIndex(), -1);

    // A second tree in mode 2 is needed because the first one has no row for the item.
    const auto items = Tree(course, 2);
    auto* vocabulary = Find(*items, u"Vocabulary"_s);
    EXPECT_TRUE(vocabulary->PossibleParents().isEmpty());
    // The item is no candidate for its own category either: only categories can hold children.
    EXPECT_FALSE(titles(Find(*tree, u"Tests"_s)->PossibleParents()).contains(u"Vocabulary"_s));
}

TEST_F(GradingTreeTest, AWeightIsKeptBetweenNoneAndAHundred)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const auto tree = Tree(course);
    EditGradingCategoryViewModel* tests = Find(*tree, u"Tests"_s);
    // Values below 0 and above 100 are pulled to the nearer limit, and no entry counts as 0. The
    // valid 2 must stay last, because the value left by the loop is the one confirmed and stored
    // below.
    const struct
    {
        std::optional<int> entered;
        int kept;
    } cases[] = {{-5, 0}, {250, 100}, {std::nullopt, 0}, {2, 2}};
    for (const auto& c : cases) {
        tests->SetWeight(c.entered);
        EXPECT_EQ(tests->Weight(), c.kept);
    }
    ASSERT_TRUE(Run(tests->ConfirmChangesCommand()));
    EXPECT_EQ(Node(course, u"Tests"_s).weight, 2);
    // The position in the flat node list is also the row number in the model, so it can be turned
    // into an index directly.
    const QModelIndex row = tree->index(static_cast<int>(tree->AllGradingCategoriesFlat().indexOf(tests)));
    EXPECT_EQ(tree->data(row, GradingTreeViewModel::WeightRole).toInt(), 2);
}

TEST_F(GradingTreeTest, MenusOfferWhatTheNodeAllows)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    AddItem(course, u"Tests"_s, u"Vocabulary"_s);
    const auto tree = Tree(course);
    // Collects the captions in menu order. Each menu starts with the node's title and a separator,
    // whose header is "-".
    auto headers = [](const QList<MenuItemViewModel*>& menu) {
        QStringList list;
        for (const auto* item : menu) {
            list << item->Header();
        }
        return list;
    };
    EXPECT_EQ(headers(tree->FinalScoreNode()->MenuItems()),
              (QStringList{u"Final score"_s, u"-"_s, u"Create grade category"_s, u"Edit grading system"_s}));
    EXPECT_EQ(headers(Find(*tree, u"Tests"_s)->MenuItems()),
              (QStringList{u"Tests"_s, u"-"_s, u"Edit grade category"_s, u"Delete"_s}));
    EXPECT_FALSE(tree->FinalScoreNode()->CanAddGrades());
    // Tests can take grades because it holds no sub-categories; the item it already contains does
    // not matter. Class Participation consists of categories and refuses them.
    EXPECT_TRUE(Find(*tree, u"Tests"_s)->CanAddGrades());
    EXPECT_FALSE(Find(*tree, u"Class Participation"_s)->CanAddGrades());
}

TEST_F(GradingTreeTest, ANewSubCategoryHasWeightOneAndItsParentsScaleInEveryTree)
{
    // Uses a scale other than the fixture's default of grades 1 to 6, so that a new category which
    // ignored its parent's scale would be noticed.
    const Course course = AddGradedCourse(u"Math 2b"_s, GradingSystemEnum::Germany15Points);
    const auto tree = Tree(course);
    const auto other = Tree(course);
    // The dialog opened here stays unanswered while the test fills in its view model;
    // dialogs.Finish closes it further down.
    Find(*tree, u"Written exam"_s)->CreateGradingCriteriaCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, u"CreateGradingCriteriaTemplate"_s);
    auto* child = qobject_cast<AddChildGradingCategoryViewModel*>(dialogs.shown[0].dataContext);
    ASSERT_NE(child, nullptr);
    // A new category has no title yet, so it cannot be confirmed before SetTitle.
    EXPECT_FALSE(child->ConfirmCommand()->canExecute());
    child->SetTitle(u"Class tests"_s);
    ASSERT_TRUE(Run(child->ConfirmCommand()));
    dialogs.Finish(1);
    const GradingCriteria stored = Node(course, u"Class tests"_s);
    EXPECT_EQ(stored.weight, 1);
    // Neither weight nor scale was entered: the weight is the default 1, and the scale comes from
    // the parent Written exam.
    EXPECT_EQ(stored.gradingsystemFK, GradingSystemExtensions::GetDBId(GradingSystemEnum::Germany15Points));
    EXPECT_TRUE(Rows(*tree).contains(u"Class tests/2"_s));
    EXPECT_TRUE(Rows(*other).contains(u"Class tests/2"_s));
}

TEST_F(GradingTreeTest, ACancelledEditPutsTheStoredValuesBack)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const auto tree = Tree(course);
    EditGradingCategoryViewModel* tests = Find(*tree, u"Tests"_s);
    tests->EditGradingCriteriaCommand()->execute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].templateName, u"EditGradingCriteriaTemplate"_s);
    tests->SetTitle(u"Typed"_s);
    tests->SetWeight(7);
    // Answer 2 cancels the dialog. The title and weight typed above were already on the node, so
    // they have to be replaced by the stored ones.
    dialogs.Finish(2);
    EXPECT_EQ(tests->Title(), u"Tests"_s);
    EXPECT_EQ(tests->Weight(), 1);
    EXPECT_TRUE(Rows(*tree).contains(u"Tests/2"_s));
    // The restored title is not empty, so the node can be confirmed again. An empty title or one
    // made only of spaces blocks the command.
    EXPECT_TRUE(tests->ConfirmChangesCommand()->canExecute());

    tests->SetTitle(QString());
    EXPECT_FALSE(tests->ConfirmChangesCommand()->canExecute());
    tests->SetTitle(u"   "_s);
    EXPECT_FALSE(tests->ConfirmChangesCommand()->canExecute());
}

TEST_F(GradingTreeTest, DecliningAScaleChangeKeepsTheStoredScaleAndItsText)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    const Student student = AddStudent(u"Anna"_s, u"Berg"_s);
    const CourseMembership membership = Enrol(course, student);
    const GradingCriteria item = AddItem(course, u"Tests"_s, u"Vocabulary"_s);
    // The stored grade is what a change of scale would destroy, and the record counts below follow
    // it through both answers.
    Await(commands->ChangeGrade(item.id, -1, membership.id, -1, -1, 3, QString()));
    const auto tree = Tree(course);
    EditFinalScoreViewModel* root = tree->FinalScoreNode();
    // The command is available only while the chosen scale differs from the stored one.
    EXPECT_FALSE(root->ConfirmChangesCommand()->canExecute());
    root->SetGradingSystem(GradingSystemEnum::Germany15Points);
    ASSERT_TRUE(root->ConfirmChangesCommand()->canExecute());

    outside.boxAnswer = MessagingResult::No;
    // The command itself runs through although the answer is No. The refusal shows in the scale
    // and text, which return to the stored values, and in the grade record that is still there.
    ASSERT_TRUE(Run(root->ConfirmChangesCommand()));
    EXPECT_EQ(root->GradingSystem(), GradingSystemEnum::Germany1To6);
    EXPECT_EQ(root->Description(), u"Grading system: Germany - Grades 1 - 6"_s);
    EXPECT_EQ(data->GetGradingRecords(membership).size(), 1);

    root->SetGradingSystem(GradingSystemEnum::Germany15Points);
    outside.boxAnswer = MessagingResult::Yes;
    ASSERT_TRUE(Run(root->ConfirmChangesCommand()));
    // After Yes the new scale reaches the root and the categories beneath it, and the grades given
    // on the old scale are deleted.
    EXPECT_EQ(Node(course, u"Final score"_s).gradingsystemFK,
              GradingSystemExtensions::GetDBId(GradingSystemEnum::Germany15Points));
    EXPECT_EQ(Node(course, u"Tests"_s).gradingsystemFK,
              GradingSystemExtensions::GetDBId(GradingSystemEnum::Germany15Points));
    EXPECT_TRUE(data->GetGradingRecords(membership).isEmpty());
    EXPECT_FALSE(root->ConfirmChangesCommand()->canExecute());
}

TEST_F(GradingTreeTest, ACourseWithoutFinalScoreGetsOneWithItsFirstScale)
{
    const Course course = AddCourse(u"Old course"_s);
    // Built by hand because SetCreateFinalScore has to come before Reset, and Tree() has no
    // parameter for it.
    auto tree = std::make_unique<GradingTreeViewModel>(Grading());
    QAbstractItemModelTester tester(tree.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    tree->SetCourse(course);
    tree->SetCreateFinalScore(true);
    tree->Reset();
    EXPECT_EQ(Rows(*tree), QStringList{u"Final score/0"_s});
    EditFinalScoreViewModel* root = tree->FinalScoreNode();
    ASSERT_NE(root, nullptr);
    // The root exists only in the tree until its scale is confirmed. Its menu has three entries,
    // one fewer than that of a stored root.
    EXPECT_FALSE(root->IsStored());
    EXPECT_EQ(root->MenuItems().size(), 3);
    root->SetGradingSystem(GradingSystemEnum::Germany1To6);
    outside.boxAnswer = MessagingResult::Yes;
    ASSERT_TRUE(Run(root->ConfirmChangesCommand()));
    const std::optional<GradingCriteria> stored = data->GetFinalScoreCriteria(course);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->gradingsystemFK, GradingSystemExtensions::GetDBId(GradingSystemEnum::Germany1To6));
    EXPECT_TRUE(root->IsStored());
}

TEST_F(GradingTreeTest, BaseNodesAreReadOnlyAndNeedACriterion)
{
    const Course course = AddGradedCourse(u"Math 2b"_s);
    GradingCategoryViewModel node(Grading());
    // The criterion is mandatory, while an empty Course is accepted by the next Init.
    EXPECT_THROW(node.Init(std::nullopt, course, nullptr, nullptr, std::nullopt, std::nullopt),
                 ArgumentError);
    // A copy of the stored criterion, so clearing isCategory further down does not touch the
    // database.
    GradingCriteria plain = Node(course, u"Tests"_s);
    node.Init(plain, Course(), nullptr, nullptr, std::nullopt, std::nullopt);
    EXPECT_THROW(node.SetTitle(u"x"_s), InvalidOperationError);
    EXPECT_THROW(node.SetDescription(u"x"_s), InvalidOperationError);
    EXPECT_THROW(node.SetGradingSystem(GradingSystemEnum::Percent), InvalidOperationError);
    EXPECT_EQ(node.Color(), u"#FFFFFF"_s);
    // Turns the copy into a graded item, beneath which no child category may be created.
    plain.isCategory = false;
    AddChildGradingCategoryViewModel child(Grading());
    EXPECT_THROW(child.Init(plain, course, nullptr, nullptr, std::nullopt), InvalidOperationError);

    const auto tree = Tree(course);
    // The final score is the root and must stay without a parent.
    EXPECT_THROW(tree->FinalScoreNode()->SetParent(Find(*tree, u"Tests"_s)), InvalidOperationError);
    const LegacyViewModelsHelper helper(Grading());
    // Resolves a criterion to its own node and the node of its parent: Tests lies beneath Class
    // Participation.
    const LegacyViewModels legacy = helper.GetLegacyViewModels(course, Node(course, u"Tests"_s), tree.get());
    ASSERT_NE(legacy.Parent, nullptr);
    EXPECT_EQ(legacy.Parent->DisplayTitle(), u"Class Participation"_s);
    EXPECT_EQ(legacy.Node->Title(), u"Tests"_s);
    const GradingCriteria item = AddItem(course, u"Tests"_s, u"Vocabulary"_s);
    // Never stored; it only needs a parent id. That id points to an item instead of a category,
    // which the helper refuses.
    GradingCriteria beneathItem;
    beneathItem.gradingcriteriaFK = item.id;
    EXPECT_THROW(helper.GetLegacyViewModels(course, beneathItem, tree.get()), InvalidOperationError);
}

} // namespace
} // namespace vellora::test
