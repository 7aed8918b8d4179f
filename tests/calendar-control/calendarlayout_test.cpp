/*
 * Drives CalendarLayout as its host would, by giving it a week, items, a selection and delete
 * requests, and reads the outcome from days(), the placements and the timedItems() model. A new
 * week is held back until its items arrive or the event loop turns, so tests that give a week
 * alone let the loop run first. Many checks listen to the model's row signals, because what counts
 * there is which rows are kept, changed, inserted or removed and not just the final content. The
 * items are either a list of objects, which the CalendarLayoutItems fixture owns, or an item
 * model.
 */
#include "calendar-control/calendarlayout.h"
#include "fakeappointment.h"
#include "scopedlocale.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace vellora;
using test::AsList;
using test::FakeAppointment;

namespace {

// Monday 4 March 2024.
const QDate Monday(2024, 3, 4);

// Days count from Monday 4 March, so 7 is the Monday after and 16 the Wednesday two weeks on.
QDateTime At(int day, int hour, int minute = 0)
{
    return QDateTime(Monday.addDays(day), QTime(hour, minute));
}

// One number for each shown column, in the order of the columns; the table in the first test tells
// what they mean.
std::vector<int> States(const CalendarLayout& layout)
{
    std::vector<int> states;
    for (const QVariant& day : layout.days()) {
        states.push_back(day.toMap().value(QStringLiteral("state")).toInt());
    }
    return states;
}

// A week given alone is laid out on the next turn of the event loop.
void LetTheWeekBeLaidOut()
{
    // Until this has run, days() still answers for the week before.
    QCoreApplication::processEvents();
}

// In the order of the columns, so the first label belongs to the first day shown.
QStringList Labels(const CalendarLayout& layout)
{
    QStringList labels;
    for (const QVariant& day : layout.days()) {
        labels.push_back(day.toMap().value(QStringLiteral("label")).toString());
    }
    return labels;
}

TEST(CalendarLayout, ShadesTheRegionalWeekendAndHidesIt)
{
    struct Case
    {
        const char* Culture;
        Qt::DayOfWeek FirstDay;
        std::vector<int> States; // per column: 0 work day, 1 weekend, 2 half day
        // Columns and not weekdays: with Sunday first, a weekend of Saturday and Sunday takes
        // columns 6 and 0, which leaves 1 to 5.
        std::vector<int> VisibleWithoutWeekend;
        QString FirstLabel;
    };
    // Only state 1 is hidden. The half day of th_TH in column 5 stays visible, so six columns
    // remain there. The weekend of ar_SA lies in columns 4 and 5, which leaves a gap before column
    // 6.
    const Case cases[] = {
        {"de_DE", Qt::Monday, {0, 0, 0, 0, 0, 1, 1}, {0, 1, 2, 3, 4}, QStringLiteral("Mo 4")},
        {"en_US", Qt::Sunday, {1, 0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5}, QStringLiteral("Sun 3")},
        {"ar_SA", Qt::Sunday, {0, 0, 0, 0, 1, 1, 0}, {0, 1, 2, 3, 6}, {}},
        {"th_TH", Qt::Monday, {0, 0, 0, 0, 0, 2, 1}, {0, 1, 2, 3, 4, 5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Culture);
        // Made before the layout, so that it is in place while the layout is built and goes only
        // after it.
        ScopedLocale locale(QString::fromLatin1(c.Culture));
        CalendarLayout layout;
        // The first day has to come before the week, as it moves nothing until the week changes.
        layout.setFirstDayOfWeek(c.FirstDay);
        layout.setCurrentWeek(At(2, 12));
        LetTheWeekBeLaidOut();
        EXPECT_EQ(States(layout), c.States);
        EXPECT_EQ(layout.GetDaysPerWeek(false), c.VisibleWithoutWeekend);
        EXPECT_EQ(layout.GetDaysPerWeek(true).size(), 7u);
        // Cases without a label check only the states and the visible columns.
        if (!c.FirstLabel.isEmpty()) {
            EXPECT_EQ(Labels(layout).front(), c.FirstLabel);
        }
    }
}

TEST(CalendarLayout, ColumnsFollowTheWeekAndTheNumberOfDays)
{
    ScopedLocale locale(QStringLiteral("en_US"));
    CalendarLayout layout;
    layout.setFirstDayOfWeek(Qt::Monday);
    layout.setCurrentWeek(At(2, 12));
    // The start of the week is known at once, while the columns wait for the event loop. Wednesday
    // 6 March goes back to Monday 4 March.
    EXPECT_EQ(layout.WeekStart(), Monday);
    LetTheWeekBeLaidOut();

    // The first day alone moves nothing; the next change of the week does.
    layout.setFirstDayOfWeek(Qt::Wednesday);
    EXPECT_EQ(Labels(layout).front(), QStringLiteral("Mon 4"));
    // An hour later on the same day is enough of a change for the new first day to take effect.
    // The date is itself a Wednesday, so the week begins on it.
    layout.setCurrentWeek(At(2, 13));
    LetTheWeekBeLaidOut();
    EXPECT_EQ(Labels(layout).front(), QStringLiteral("Wed 6"));

    // Unlike a new week, a new number of days shows without a turn of the event loop.
    layout.setDaysPerWeek(1);
    EXPECT_EQ(Labels(layout), QStringList{QStringLiteral("Wed 6")});
    layout.setDaysPerWeek(9);
    // Counted from Wednesday 6 March, the column at index 7 is the 13th.
    EXPECT_EQ(Labels(layout).at(7), QStringLiteral("Wed 13")) << "days beyond seven wrap the weekdays";
    EXPECT_EQ(layout.hourLabels().size(), 24);
    // The axis writes the hours as every lesson's time reads, 24 hours in both languages.
    EXPECT_EQ(layout.hourLabels().at(13), QStringLiteral("13:00"));
    EXPECT_EQ(layout.hourLabels().at(6), QStringLiteral("06:00"));
}

class CalendarLayoutItems : public testing::Test
{
protected:
    // Giving the items also lays out the week that was waiting, so these tests need no turn of the
    // event loop to begin. The tests rely on the positions: 0 is Maths, 1 is Art and 2 is PE, and
    // no two of them overlap.
    void SetUp() override
    {
        layout.setFirstDayOfWeek(Qt::Monday);
        layout.setCurrentWeek(At(0, 12));
        items.push_back(std::make_unique<FakeAppointment>(At(0, 8), At(0, 10), QStringLiteral("Maths")));
        items.push_back(std::make_unique<FakeAppointment>(At(0, 11), At(0, 12), QStringLiteral("Art")));
        items.push_back(std::make_unique<FakeAppointment>(At(1, 8), At(1, 9), QStringLiteral("PE")));
        layout.setItems(AsList(items));
    }

    // Searches by the item's position in the given list, because the placed items are in reading
    // order. Answers -1 for an item that is not shown.
    int Column(int itemIndex) const
    {
        for (const PlacedAppointment& placed : layout.Layout().Placed) {
            if (placed.ItemIndex == itemIndex) {
                return placed.Column;
            }
        }
        return -1;
    }

    // Declared before the layout and so destroyed after it: the layout is given pointers to these
    // objects and does not outlive them.
    std::vector<std::unique_ptr<FakeAppointment>> items;
    CalendarLayout layout;
};

TEST_F(CalendarLayoutItems, ItemThatChangesItsTimeIsLaidOutAgain)
{
    QSignalSpy changed(layout.timedItems(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(layout.timedItems(), &QAbstractItemModel::modelReset);
    // Art moves from 11-12 to 9-11 and now overlaps Maths, which lasts until 10. The layout
    // follows the object itself, without being given the items again.
    items[1]->Move(At(0, 9), At(0, 11));
    EXPECT_EQ(Column(1), 1) << "now beside Maths";
    EXPECT_EQ(reset.count(), 0) << "the item controls are kept";
    // How many reports the change is split into is left open; that no reset took place is what
    // matters.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(layout.timedItems()->rowCount(), 3);

    // Day 9 is the Wednesday of the next week, so the row has to go.
    items[2]->Move(At(9, 8), At(9, 9));
    EXPECT_EQ(layout.timedItems()->rowCount(), 2) << "moved out of the week";
}

// A page turn gives the next week and then its items: the week waits for them, and each shown row
// only takes its new item, so no item control is removed and made again.
TEST_F(CalendarLayoutItems, ANewWeekWithItsItemsKeepsEveryRow)
{
    // The same number of items in the same order one week on, so each shown row has a successor.
    std::vector<std::unique_ptr<FakeAppointment>> next;
    next.push_back(std::make_unique<FakeAppointment>(At(7, 9), At(7, 10), QStringLiteral("Maths")));
    next.push_back(std::make_unique<FakeAppointment>(At(7, 11), At(7, 12), QStringLiteral("Art")));
    next.push_back(std::make_unique<FakeAppointment>(At(8, 8), At(8, 9), QStringLiteral("PE")));
    QSignalSpy removed(layout.timedItems(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(layout.timedItems(), &QAbstractItemModel::rowsInserted);
    // Adds up the rows of all reports, since one report may name a range. Three rows in three
    // reports or in one both give 3.
    int changedRows = 0;
    // The connection ends with this object, which is declared after the counter and so goes before
    // it.
    const QObject counting;
    QObject::connect(layout.timedItems(), &QAbstractItemModel::dataChanged, &counting,
                     [&changedRows](const QModelIndex& first, const QModelIndex& last) {
                         changedRows += last.row() - first.row() + 1;
                     });

    layout.setCurrentWeek(At(7, 12));
    EXPECT_EQ(layout.timedItems()->rowCount(), 3) << "the shown week stays until its items come";
    layout.setItems(AsList(next));
    EXPECT_EQ(Labels(layout).front(), QStringLiteral("Mon 11"));
    EXPECT_EQ(layout.timedItems()->rowCount(), 3);
    EXPECT_EQ(removed.count() + inserted.count(), 0);
    EXPECT_EQ(changedRows, 3);
    // The row was kept but shows the new item: Maths begins at 9 on the new Monday instead of at
    // 8.
    EXPECT_EQ(layout.timedItems()->index(0).data(CalendarItemModel::BeginRole).toDateTime(), At(7, 9));

    // A week given alone shows on the next turn, without the items of the week before.
    layout.setCurrentWeek(At(14, 12));
    LetTheWeekBeLaidOut();
    EXPECT_EQ(Labels(layout).front(), QStringLiteral("Mon 18"));
    EXPECT_EQ(layout.timedItems()->rowCount(), 0);
}

// Rows that come or go side by side are one insertion or removal each, at their places: a view
// handles each report for all its delegates, and a week's page shows its items at once.
TEST_F(CalendarLayoutItems, NeighbouringRowsComeAndGoInOneReport)
{
    // Positions 0, 4 and 5 lie in the first week and 1, 2 and 3 in the next, so each week shows
    // three rows taken from different places of the same list.
    std::vector<std::unique_ptr<FakeAppointment>> six;
    six.push_back(std::make_unique<FakeAppointment>(At(0, 8), At(0, 9), QStringLiteral("Maths")));
    six.push_back(std::make_unique<FakeAppointment>(At(7, 8), At(7, 9), QStringLiteral("Art")));
    six.push_back(std::make_unique<FakeAppointment>(At(7, 10), At(7, 11), QStringLiteral("PE")));
    six.push_back(std::make_unique<FakeAppointment>(At(8, 9), At(8, 10), QStringLiteral("Music")));
    six.push_back(std::make_unique<FakeAppointment>(At(1, 8), At(1, 9), QStringLiteral("Latin")));
    six.push_back(std::make_unique<FakeAppointment>(At(2, 8), At(2, 9), QStringLiteral("Chess")));
    const auto texts = [this] {
        QStringList shown;
        for (int row = 0; row < layout.timedItems()->rowCount(); ++row) {
            shown << layout.timedItems()->index(row).data(CalendarItemModel::TextRole).toString();
        }
        return shown;
    };
    using Range = std::pair<int, int>;
    std::vector<Range> inserted;
    std::vector<Range> removed;
    // Ends both connections before the two lists that they write to are destroyed.
    const QObject spying;
    QObject::connect(
        layout.timedItems(), &QAbstractItemModel::rowsInserted, &spying,
        [&inserted](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    QObject::connect(
        layout.timedItems(), &QAbstractItemModel::rowsRemoved, &spying,
        [&removed](const QModelIndex&, int first, int last) { removed.emplace_back(first, last); });

    layout.setItems(AsList(six));
    EXPECT_EQ(texts(),
              (QStringList{QStringLiteral("Maths"), QStringLiteral("Latin"), QStringLiteral("Chess")}));
    // The row of Maths stays. The two behind it go first, and the two new ones then take their
    // places, so both ranges read 1 to 2.
    EXPECT_EQ(removed, (std::vector<Range>{{1, 2}}));
    EXPECT_EQ(inserted, (std::vector<Range>{{1, 2}}));

    inserted.clear();
    removed.clear();
    layout.setCurrentWeek(At(7, 12));
    // The same list is given once more, because the new week waits for items and no event loop
    // runs here.
    layout.setItems(AsList(six));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Art"), QStringLiteral("PE"), QStringLiteral("Music")}));
    // Each range counts the rows as they stand at that moment: row 0 goes, three rows come in at 0
    // to 2, and the two old ones left over are by then rows 3 and 4. Single reports for each row
    // would make these lists longer.
    EXPECT_EQ(removed, (std::vector<Range>{{0, 0}, {3, 4}}));
    EXPECT_EQ(inserted, (std::vector<Range>{{0, 2}}));
    // The layout still holds these objects, so the fixture takes them over and they outlive it.
    // The old ones are freed by this, which is fine as they are no longer given.
    items = std::move(six);
}

// Every value of every row, by role: all the roles the model answers, also those it names no more
// to QML (the slots take the row as one value).
std::vector<std::map<int, QVariant>> RowValues(const QAbstractItemModel& model)
{
    std::vector<std::map<int, QVariant>> rows;
    QList<int> roles;
    // Walks the role numbers from the first to the last, so the roles between them must stay
    // without gaps.
    for (int role = CalendarItemModel::ModelDataRole; role <= CalendarItemModel::RowStateRole; ++role) {
        roles.push_back(role);
    }
    for (int row = 0; row < model.rowCount(); ++row) {
        // The reference is used up before the next row is added, which could move the list in
        // memory.
        std::map<int, QVariant>& values = rows.emplace_back();
        for (const int role : roles) {
            values[role] = model.index(row, 0).data(role);
        }
    }
    return rows;
}

// A row is named changed exactly when one of its values changed: its slot takes the row as one
// value (RowStateRole) and tells its control of each value that differs, so a change left out would
// keep showing the week before, and a row named in vain runs its slot again for nothing. The item
// is named beside it only when the row shows another item.
TEST_F(CalendarLayoutItems, AChangedRowNamesTheRolesThatChanged)
{
    // Days and whole hours as At takes them.
    struct Item
    {
        int Day;
        int Begin;
        int End;
        const char* Text;
    };
    struct Case
    {
        const char* Name;
        std::vector<Item> Next; // none: the shown items given again
    };
    // The cases run one after the other on the same layout, so each is compared with what the case
    // before it left and not with the items of SetUp. The second case, for instance, stays in the
    // week that the first one turned to.
    const Case cases[] = {
        {"the next week at the same times", {{7, 8, 10, "Maths"}, {7, 11, 12, "Art"}, {8, 8, 9, "PE"}}},
        {"another lesson in one place", {{7, 8, 10, "Maths"}, {7, 11, 12, "Music"}, {8, 8, 9, "PE"}}},
        {"one lesson later", {{7, 8, 10, "Maths"}, {7, 9, 11, "Art"}, {8, 8, 9, "PE"}}},
        {"another day", {{7, 8, 10, "Maths"}, {7, 11, 12, "Art"}, {9, 8, 9, "PE"}}},
        {"the same items again", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // New objects in each case that gives items, so the item of every row differs even where
        // its times and text are the same.
        std::vector<std::unique_ptr<FakeAppointment>> next;
        for (const Item& item : c.Next) {
            next.push_back(std::make_unique<FakeAppointment>(At(item.Day, item.Begin), At(item.Day, item.End),
                                                             QString::fromLatin1(item.Text)));
        }
        const bool sameItems = c.Next.empty();
        const auto before = RowValues(*layout.timedItems());
        // Collects the roles by row over all reports, so it does not matter how the rows are
        // grouped into ranges.
        std::map<int, std::set<int>> named;
        const QMetaObject::Connection spy = QObject::connect(
            layout.timedItems(), &QAbstractItemModel::dataChanged,
            [&named](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                // In Qt an empty list of roles means that all of them may have changed, which
                // would defeat the comparison below.
                ASSERT_FALSE(roles.isEmpty()) << "every role named as changed";
                for (int row = first.row(); row <= last.row(); ++row) {
                    named[row].insert(roles.begin(), roles.end());
                }
            });
        if (!sameItems) {
            // The first item's day picks the week. The layout waits for the items, so both calls
            // lead to one change of the rows.
            layout.setCurrentWeek(At(c.Next.front().Day, 12));
            layout.setItems(AsList(next));
        } else {
            layout.setItems(AsList(items));
        }
        // The connection has no context object to end it, and the map it writes to lives only for
        // this round.
        QObject::disconnect(spy);
        const auto after = RowValues(*layout.timedItems());
        // Each case keeps three rows, so the old and the new values can be compared row by row.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t row = 0; row < after.size(); ++row) {
            std::set<int> changed;
            for (const auto& [role, value] : after[row]) {
                const QVariant& old = before[row].at(role);
                // QVariant can find numbers of different types equal, so a change of type is
                // looked for as well.
                if (value != old || value.metaType() != old.metaType()) {
                    changed.insert(role);
                }
            }
            std::set<int> expected;
            if (!changed.empty()) {
                // Other roles that changed are deliberately not expected: a later begin, for
                // example, reaches the slot inside the row value.
                expected.insert(CalendarItemModel::RowStateRole);
                // The row value has to differ as soon as one of its parts does, or the slot would
                // have nothing to tell.
                EXPECT_TRUE(changed.contains(CalendarItemModel::RowStateRole)) << "row " << row;
            }
            if (changed.contains(CalendarItemModel::ModelDataRole)) {
                expected.insert(CalendarItemModel::ModelDataRole);
            }
            // A row that no report named gets an empty set here. That matches a row without
            // changes, so a report in vain fails as well as a missing one.
            EXPECT_EQ(named[static_cast<int>(row)], expected) << "row " << row;
        }
        if (!sameItems) {
            // The layout keeps pointing to these objects after the round, so the fixture has to
            // own them before the local list ends.
            items = std::move(next);
        }
    }
}

TEST_F(CalendarLayoutItems, ItemsGivenAgainWithoutOneNoLongerShowIt)
{
    // Only Maths is given again; Art and PE are still alive but lose their rows.
    layout.setItems(QVariantList{QVariant::fromValue<QObject*>(items[0].get())});
    EXPECT_EQ(layout.timedItems()->rowCount(), 1);
    // An item that is no longer given is not watched either.
    items[1]->Move(At(0, 8), At(0, 9));
    EXPECT_EQ(layout.timedItems()->rowCount(), 1);
    EXPECT_EQ(Column(0), 0);

    layout.setItems(QStringLiteral("not a list"));
    EXPECT_EQ(layout.timedItems()->rowCount(), 0) << "a value that is not a list shows no items";
}

TEST_F(CalendarLayoutItems, WithoutAnyItemTemplateNoTimedItemIsShown)
{
    // The flag hides the rows but does not drop the items: all three return without being given
    // again.
    layout.setCanBuildItems(false);
    EXPECT_EQ(layout.timedItems()->rowCount(), 0);
    layout.setCanBuildItems(true);
    EXPECT_EQ(layout.timedItems()->rowCount(), 3);
}

TEST_F(CalendarLayoutItems, SelectingByItemKeepsIndexItemAndEventTogether)
{
    // The signal carries the item as its first argument and the index as its second.
    QSignalSpy selections(&layout, &CalendarLayout::selectionChanged);
    layout.setSelectedItem(QVariant::fromValue<QObject*>(items[1].get()));
    EXPECT_EQ(layout.selectedIndex(), 1);
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(selections.at(0).at(1).toInt(), 1);

    layout.setSelectedItem(QVariant());
    EXPECT_EQ(layout.selectedIndex(), 1) << "clearing the item alone keeps the selection";
    EXPECT_EQ(selections.count(), 1);

    // An object that is not among the items clears the selection, which is reported once with -1.
    FakeAppointment stranger(At(0, 8), At(0, 9));
    layout.setSelectedItem(QVariant::fromValue<QObject*>(&stranger));
    EXPECT_EQ(layout.selectedIndex(), -1);
    ASSERT_EQ(selections.count(), 2);
    EXPECT_EQ(selections.at(1).at(1).toInt(), -1);

    // The index is -1 already, yet the attempt is reported. The signal carries -1 and not the 7
    // that was asked for.
    layout.setSelectedIndex(7);
    ASSERT_EQ(selections.count(), 3);
    EXPECT_FALSE(selections.at(2).at(0).isValid()) << "an index outside the items selects nothing";
    EXPECT_EQ(selections.at(2).at(1).toInt(), -1);
}

TEST_F(CalendarLayoutItems, ClickOnTheSelectedItemReportsItAgain)
{
    QSignalSpy selections(&layout, &CalendarLayout::selectionChanged);
    QSignalSpy scrolls(&layout, &CalendarLayout::scrollIntoViewRequested);
    // Switched on so that the count of 0 below means something: scrolling is allowed, and the
    // click still must not ask for it.
    layout.setAutoScrollToSelectedItem(true);
    layout.selectByPointer(2);
    // The index does not change, but the second click is reported all the same, which makes the
    // count 2.
    layout.selectByPointer(2);
    EXPECT_EQ(selections.count(), 2);
    EXPECT_EQ(scrolls.count(), 0) << "a click never scrolls";
    EXPECT_TRUE(layout.autoScrollToSelectedItem());
    // Stands for a click beside the items: it clears the selection and is reported too.
    layout.selectByPointer(-1);
    EXPECT_EQ(layout.selectedIndex(), -1);
    EXPECT_EQ(selections.count(), 3);
}

TEST_F(CalendarLayoutItems, DeleteRemovesTheSelectedItemOnlyWhenAllowed)
{
    // Deleting is not allowed yet, so a selection alone must leave all three items in the list.
    layout.setSelectedIndex(0);
    layout.deleteSelected();
    EXPECT_EQ(layout.items().toList().size(), 3);

    layout.setAllowDelete(true);
    // Made after the item was selected, so it counts only the report that the deletion causes.
    QSignalSpy selections(&layout, &CalendarLayout::selectionChanged);
    layout.deleteSelected();
    EXPECT_EQ(layout.items().toList().size(), 2);
    // The index stays at 0 while the list moves up, so Art is selected now. Only the layout's list
    // gets shorter; the fixture still owns all three objects.
    EXPECT_EQ(layout.selectedIndex(), 0);
    EXPECT_EQ(layout.selectedItem().value<QObject*>(), items[1].get()) << "the item that followed";
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(layout.timedItems()->rowCount(), 2);

    // Index 1 is PE by now, the last of the two that are left.
    layout.setSelectedIndex(1);
    layout.deleteSelected();
    EXPECT_EQ(layout.selectedIndex(), -1) << "nothing followed the last item";
    EXPECT_FALSE(layout.selectedItem().isValid());
}

TEST_F(CalendarLayoutItems, ScrollsToTheWeekAndPlaceOfAnItem)
{
    // The fourth item, at index 3, lies in a week that is not shown.
    items.push_back(std::make_unique<FakeAppointment>(At(16, 15), At(16, 16)));
    layout.setItems(AsList(items));
    // Seven columns of 100 and 24 hours of 50 each. The third column begins at 2 * 100 = 200, and
    // 15:00 lies at 15 * 50 = 750.
    const QSizeF grid(700, 1200);
    // Wednesday two weeks on, 15:00: the third column, 15/24 down.
    const QVariant offset = layout.scrollIntoViewOffset(3, grid, QRectF(0, 0, 700, 600));
    // Asking for the offset has turned the layout to the item's week, here the one of 18 March.
    EXPECT_EQ(layout.WeekStart(), Monday.addDays(14));
    ASSERT_TRUE(offset.isValid());
    EXPECT_EQ(offset.toPointF(), QPointF(200, 750));
    // The view now spans 600 to 1200 and the item 750 to 800, so there is nothing to scroll and
    // the answer is an invalid value.
    EXPECT_FALSE(layout.scrollIntoViewOffset(3, grid, QRectF(0, 600, 700, 600)).isValid())
        << "already in view";
    // There is no item at index 9, which also gives an invalid value.
    EXPECT_FALSE(layout.scrollIntoViewOffset(9, grid, QRectF(0, 0, 700, 600)).isValid());
}

// A model stands for a collection that reports its changes: items added, changed or removed in it
// are laid out again, and Delete removes the row from the host's model.
TEST(CalendarLayoutModel, FollowsTheChangesOfAModel)
{
    // The numbers are free to choose, as the layout is told of them through the role names set
    // below.
    enum
    {
        Begin = Qt::UserRole + 1,
        End,
        Text
    };
    // Held by pointer so that the model can be destroyed before the layout at the end of the test.
    auto model = std::make_unique<QStandardItemModel>();
    model->setItemRoleNames({{Begin, "begin"}, {End, "end"}, {Text, "text"}});
    // The values are set before the row is added, so the model reports a complete row at once. The
    // model owns the item from then on.
    const auto append = [&model](QDateTime begin, QDateTime end, const QString& text) {
        auto* item = new QStandardItem;
        item->setData(begin, Begin);
        item->setData(end, End);
        item->setData(text, Text);
        model->appendRow(item);
    };
    append(At(0, 8), At(0, 10), QStringLiteral("Maths"));

    CalendarLayout layout;
    layout.setFirstDayOfWeek(Qt::Monday);
    layout.setCurrentWeek(At(0, 12));
    // The model is given as a plain QObject pointer through the same call that otherwise takes a
    // list.
    layout.setItems(QVariant::fromValue<QObject*>(model.get()));
    EXPECT_EQ(layout.timedItems()->rowCount(), 1);

    // Added after the model was given, and the layout is not told. Art from 9 to 11 overlaps Maths
    // until 10 and so takes the second column.
    append(At(0, 9), At(0, 11), QStringLiteral("Art"));
    ASSERT_EQ(layout.Layout().Placed.size(), 2u);
    EXPECT_EQ(layout.Layout().Placed[1].Column, 1);

    // Each setData reports a change of its own. After the first, the item begins on Tuesday while
    // it still ends on Monday, so the layout has to cope with an end before the begin until the
    // second call.
    model->item(1)->setData(At(1, 9), Begin);
    model->item(1)->setData(At(1, 11), End);
    EXPECT_EQ(layout.Layout().Placed[1].Day, 1);

    layout.setAllowDelete(true);
    layout.setSelectedIndex(0);
    layout.deleteSelected();
    // The row is gone from the host's model itself. Art moves up to row 0, and the selection stays
    // at that index.
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->item(0)->data(Text).toString(), QStringLiteral("Art"));
    EXPECT_EQ(layout.selectedIndex(), 0);
    // An item from a model is a map keyed by the role names, where a list gives the object itself.
    EXPECT_EQ(layout.selectedItem().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Art"));
    EXPECT_EQ(layout.timedItems()->rowCount(), 1);

    model.reset();
    EXPECT_EQ(layout.timedItems()->rowCount(), 0) << "a model that goes away leaves no items behind";
}

TEST_F(CalendarLayoutItems, ItemDeletedWhileGivenIsNoLongerShown)
{
    // Destroys the object while the layout still has it in its list. Its row goes at once, without
    // the items being given again.
    items[1].reset();
    EXPECT_EQ(layout.timedItems()->rowCount(), 2);
}

} // namespace
