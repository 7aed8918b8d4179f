// The list-beside-detail base: stepping through the shown rows, a selection that a filter hid
// coming back, multiple selection and its delete command, the sorting panel and a failed load.
#include "viewmodels/common/masterdetailviewmodel.h"

#include "common/error.h"
#include "waitfor.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vellora::test {
namespace {

// Rows named by their object names; the search text keeps the rows whose name contains it.
class NamedList final : public MasterDetailViewModel
{
public:
    // The rows are children of the list and are freed with it, so m_rows can hold plain pointers.
    // Nothing is shown yet: a test has to call Refresh or Load first.
    explicit NamedList(const QStringList& names)
    {
        for (const QString& name : names) {
            auto* row = new QObject(this);
            row->setObjectName(name);
            m_rows << row;
        }
    }

    QList<QObject*> AllItems() const override { return m_rows; }
    // The exception is kept in the returned task and surfaces when Load awaits it. Refresh(true)
    // is reached only on success and also selects a row, which the step tests avoid by calling
    // Refresh(false).
    QCoro::Task<void> LoadItems() override
    {
        if (fail) {
            throw IoError(u"disk gone"_s);
        }
        Refresh(true);
        co_return;
    }

    // No selection reads as an empty string, which lets a StepCase expect it with a plain
    // QString().
    QString SelectedName() const { return SelectedItem() ? SelectedItem()->objectName() : QString(); }
    // An unknown name gives null, and SetSelectedItem takes null as clearing the selection, so a
    // mistyped name in a test does not fail here.
    QObject* Row(const QString& name) const
    {
        for (QObject* row : m_rows) {
            if (row->objectName() == name) {
                return row;
            }
        }
        return nullptr;
    }

    // Read at each load, so a test can let one load fail and the next succeed on the same list.
    bool fail = false;
    int sortingMade = 0;

protected:
    // Every name contains the empty string, so an empty search shows all rows. The match is
    // case-sensitive and the filter argument is ignored.
    bool Accepts(QObject* row, const ItemFilterViewModel*, const QString& search) const override
    {
        return row->objectName().contains(search);
    }
    DetailViewModel* MakeDetail(QObject*) override { return new DetailViewModel(this); }
    QObject* CreateSorting() override
    {
        ++sortingMade;
        return new QObject(this);
    }

private:
    QList<QObject*> m_rows;
};

struct StepCase
{
    const char* name;
    QStringList rows;
    QString selected; // empty: nothing selected
    // Only the sign counts: anything above zero steps forward, the rest steps back.
    int step;         // +1 next, -1 previous
    QString expected;
};

class MasterDetailSteps : public ::testing::TestWithParam<StepCase>
{};

TEST_P(MasterDetailSteps, MoveWithinTheShownRowsWithoutWrapping)
{
    const StepCase& c = GetParam();
    NamedList list(c.rows);
    // Fills the shown rows without selecting one. With Refresh(true) the first row would already
    // be selected, and the cases that start without a selection would test something else.
    list.Refresh(false);
    if (!c.selected.isEmpty()) {
        list.SetSelectedItem(list.Row(c.selected));
    }
    if (c.step > 0) {
        list.SelectNextItem();
    } else {
        list.SelectPreviousItem();
    }
    EXPECT_EQ(list.SelectedName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterDetailSteps,
    ::testing::Values(StepCase{"NextWithoutSelectionPicksTheFirst", {u"a"_s, u"b"_s}, QString(), 1, u"a"_s},
                      StepCase{
                          "PreviousWithoutSelectionDoesNothing", {u"a"_s, u"b"_s}, QString(), -1, QString()},
                      StepCase{"NextAtTheLastStays", {u"a"_s, u"b"_s}, u"b"_s, 1, u"b"_s},
                      StepCase{"PreviousAtTheFirstStays", {u"a"_s, u"b"_s}, u"a"_s, -1, u"a"_s},
                      StepCase{"NextMoves", {u"a"_s, u"b"_s, u"c"_s}, u"b"_s, 1, u"c"_s},
                      StepCase{"PreviousMoves", {u"a"_s, u"b"_s, u"c"_s}, u"b"_s, -1, u"a"_s},
                      StepCase{"AnEmptyListSelectsNothing", {}, QString(), 1, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MasterDetailViewModel, AFilteredOutSelectionReturnsWhenItPassesAgain)
{
    NamedList list({u"apple"_s, u"banana"_s, u"cherry"_s});
    list.Refresh(true);
    list.SetSelectedItem(list.Row(u"banana"_s));

    // "e" occurs in apple and cherry but not in banana, so the selection falls to apple. That
    // fallback also becomes the last selected item, so banana is no longer the row to return to.
    list.search(u"e"_s);
    EXPECT_EQ(list.SelectedName(), u"apple"_s) << "the first shown row";
    EXPECT_EQ(list.LastSelectedItem(), list.Row(u"apple"_s));

    // Cleared selection keeps the last real one for the next refresh.
    list.SetSelectedItem(list.Row(u"cherry"_s));
    list.SetSelectedItem(nullptr);
    EXPECT_EQ(list.Detail(), nullptr);
    // All three rows pass again. Without the remembered cherry the first row, apple, would be
    // chosen.
    list.search(QString());
    EXPECT_EQ(list.SelectedName(), u"cherry"_s);

    // Nothing shown: nothing selected, no pane.
    list.search(u"zzz"_s);
    EXPECT_EQ(list.SelectedItem(), nullptr);
    EXPECT_EQ(list.Detail(), nullptr);
    // A search that shows no row has no fallback to remember, so cherry survives it, unlike banana
    // above, which apple replaced.
    list.search(QString());
    EXPECT_EQ(list.SelectedName(), u"cherry"_s) << "back once it passes again";
}

TEST(MasterDetailViewModel, TheShownRowsStayAConsistentModelThroughSearchAndReload)
{
    NamedList list({u"apple"_s, u"banana"_s, u"cherry"_s});
    // Attached before the first Refresh, so it checks every change of the rows from the empty
    // model on. In Fatal mode a broken model rule ends the program at once, without an expectation
    // of its own.
    QAbstractItemModelTester tester(list.FilteredItems(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.Refresh(true);
    list.search(u"an"_s);
    // An assertion, because the next lines read row 0. Only banana contains "an".
    ASSERT_EQ(list.FilteredItems()->rowCount(), 1);
    const QModelIndex first = list.FilteredItems()->index(0);
    EXPECT_EQ(first.data(MasterDetailItems::ItemRole).value<QObject*>(), list.Row(u"banana"_s));
    list.search(u"zzz"_s);
    EXPECT_EQ(list.FilteredItems()->rowCount(), 0);
    list.search(QString());
    // Filling the same rows again must replace them, not append: three rows stay three.
    list.Refresh(false);
    EXPECT_EQ(list.FilteredItems()->rowCount(), 3);
}

TEST(MasterDetailViewModel, MultipleSelectionFollowsTheListAndGatesDelete)
{
    NamedList list({u"a"_s, u"b"_s, u"c"_s});
    list.Refresh(true);
    Command* remove = list.DeleteSelectedItemsCommand();
    // The command is made once and handed out again, so the pointer held here follows the later
    // changes of the selection.
    EXPECT_EQ(remove, list.DeleteSelectedItemsCommand());
    EXPECT_FALSE(remove->canExecute());

    QSignalSpy mode(&list, &MasterDetailViewModel::listViewSelectionModeChanged);
    // The mode is a number for the view: 1 is the ordinary selection, 2 the multiple one.
    EXPECT_EQ(list.ListViewSelectionMode(), 1);
    list.ToggleSelectionCommand()->execute();
    EXPECT_EQ(list.ListViewSelectionMode(), 2);
    EXPECT_TRUE(list.IsMultiSelectionActive());
    EXPECT_EQ(mode.count(), 1);

    // Adding in bulk keeps duplicates and removing takes out one occurrence: {a, c, a} without its
    // first a leaves {c, a}, in that order.
    list.addItemsToMultiSelection({list.Row(u"a"_s), list.Row(u"c"_s), list.Row(u"a"_s)});
    EXPECT_TRUE(remove->canExecute());
    list.removeItemsFromMultiSelection({list.Row(u"a"_s)});
    EXPECT_EQ(list.SelectedItems(), (QList<QObject*>{list.Row(u"c"_s), list.Row(u"a"_s)}));
    // The check box of a row adds it once and removes it.
    list.setItemInMultiSelection(list.Row(u"c"_s), true);
    EXPECT_EQ(list.SelectedItems().size(), 2);
    list.setItemInMultiSelection(list.Row(u"c"_s), false);
    list.setItemInMultiSelection(list.Row(u"a"_s), false);
    EXPECT_TRUE(list.SelectedItems().isEmpty());
    EXPECT_FALSE(remove->canExecute());

    // A list without a delete of its own says so when it is asked to delete.
    list.addItemsToMultiSelection({list.Row(u"b"_s)});
    // The failure does not escape as an exception: ExecuteAsync yields false and the command keeps
    // the text.
    EXPECT_FALSE(WaitFor(remove->ExecuteAsync()));
    EXPECT_EQ(remove->errorMessage(), u"DeleteSelectedItemsCommand has not been implemented"_s);

    list.ToggleSelection();
    EXPECT_EQ(list.ListViewSelectionMode(), 1);
}

TEST(MasterDetailViewModel, TheSortingPanelIsMadeOnce)
{
    NamedList list({u"a"_s});
    // Sorting is reported as unavailable although CreateSorting is overridden and returns an
    // object, so overriding it does not switch sorting on.
    EXPECT_FALSE(list.IsSortingAvailable());
    QObject* sorting = list.Sorting();
    EXPECT_EQ(list.Sorting(), sorting);
    // The counter shows that CreateSorting ran on the first request only.
    EXPECT_EQ(list.sortingMade, 1);
}

TEST(MasterDetailViewModel, AFailedLoadIsShownAndClearedByTheNextLoad)
{
    NamedList list({u"a"_s});
    list.fail = true;
    // Load turns the IoError into false and keeps its message for the view.
    EXPECT_FALSE(WaitFor(list.Load()));
    EXPECT_EQ(list.LoadError(), u"disk gone"_s);
    list.fail = false;
    // The successful load clears the old message and, through Refresh(true), selects the only row.
    EXPECT_TRUE(WaitFor(list.Load()));
    EXPECT_TRUE(list.LoadError().isEmpty());
    EXPECT_EQ(list.SelectedName(), u"a"_s);
}

} // namespace
} // namespace vellora::test
