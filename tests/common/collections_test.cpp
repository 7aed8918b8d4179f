/*
 * Exercises natural text comparison, the tree builder over flat parent-linked lists, enum value
 * lists and the list helpers FindIndex and InsertSorted, against literal expected results. Trees
 * are checked mostly through Flatten, which turns nested nodes into indented lines, so one list
 * comparison covers order, depth and parentage. InsertSorted also runs against a recording list,
 * which shows how many insertions the caller's collection sees.
 */
#include "common/enumextensions.h"
#include "common/hierarchynode.h"
#include "common/linqextensions.h"
#include "common/naturalsortcomparer.h"
#include "scopedlocale.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vellora;
using namespace Qt::StringLiterals;

// Compares every pair three ways: as written, swapped, and with the descending comparer. The last
// two must give the opposite sign, so a pair rated 0 has to be 0 in all three.
TEST(NaturalSortComparer, ComparesNumbersInTextsByValue)
{
    struct Case
    {
        QString x, y;
        int sign; // of the ascending result
    };
    // Text order would put "a10" before "a2", but the parts 2 and 10 compare as numbers. The limit
    // shows in the long number: 10000000000 does not fit 32 bits, so it meets "9" as text, and '1'
    // before '9' gives -1 although its value is larger.
    const Case cases[] = {
        {u"a2"_s, u"a10"_s, -1},
        {u"item 9"_s, u"item10"_s, -1},
        {u"abc"_s, u"abc1"_s, 1}, // a prefix of parts sorts after the longer text
        {u"a 1"_s, u"a1"_s, 0},   // blanks are removed before splitting
        {u"same"_s, u"same"_s, 0},
        {u"10"_s, u"9"_s, 1},
        {u"x007"_s, u"x7"_s, 0}, // equal numbers end the comparison
        {u"a"_s, u"A"_s, -1},    // culture order, case-sensitive: lower case first
        {u"b1"_s, u"A2"_s, 1},
        {u"x10000000000"_s, u"x9"_s, -1}, // too large for 32 bits: compared as text
        {u""_s, u"a"_s, -1},              // one part each: compared as texts
    };
    NaturalSortComparer ascending;
    NaturalSortComparer descending(NaturalSortComparer::Order::Descending);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(ascending.Compare(c.x, c.y)), c.sign)
            << c.x.toStdString() << " vs " << c.y.toStdString();
        EXPECT_EQ(sign(ascending.Compare(c.y, c.x)), -c.sign)
            << c.y.toStdString() << " vs " << c.x.toStdString();
        EXPECT_EQ(sign(descending.Compare(c.x, c.y)), -c.sign)
            << c.x.toStdString() << " vs " << c.y.toStdString();
    }
}

TEST(NaturalSortComparer, SortsAListOfCourseNames)
{
    // Collation can depend on the locale, so the same order is demanded under both. The locale
    // object lives for one pass and is set up before the comparer is created.
    for (const QString& locale : {u"en_US"_s, u"de_DE"_s}) {
        ScopedLocale culture(locale);
        QStringList names{u"Klasse 10b"_s, u"Klasse 5a"_s, u"Klasse 10a"_s,
                          u"Ähre 1"_s,     u"Klasse 9"_s,  u"Abitur"_s};
        NaturalSortComparer comparer;
        std::stable_sort(names.begin(), names.end(), [&comparer](const QString& a, const QString& b) {
            return comparer.Compare(a, b) < 0;
        });
        EXPECT_EQ(names, (QStringList{u"Abitur"_s, u"Ähre 1"_s, u"Klasse 5a"_s, u"Klasse 9"_s,
                                      u"Klasse 10a"_s, u"Klasse 10b"_s}))
            << locale.toStdString();
    }
}

namespace {

struct Criterion
{
    QUuid id;
    QUuid parent;
    QString title;
};

// Uses optional keys, so a folder at the top has no parent value and 0 remains an ordinary key.
struct Folder
{
    std::optional<int> id;
    std::optional<int> parent;
    QString title;
};

// Walks the tree depth first, each node before its children. The indent comes from the node's own
// depth, counted from 1: depth 1 gives 0 blanks, depth 3 gives 4. Nodes that start at depth 2
// therefore stay indented even when they head the list.
template <typename Node>
QStringList Flatten(const QList<Node>& nodes)
{
    QStringList lines;
    for (const Node& node : nodes) {
        lines << QString(node.Depth() * 2 - 2, u' ') + node.Item().title;
        lines += Flatten(node.Children());
    }
    return lines;
}

QUuid Id(int n)
{
    return QUuid(static_cast<uint>(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Test 2 stands after Oral but belongs to Written, so the list is not in tree order. Orphan names
// a parent, 99, that is absent, which makes it neither a root nor a child of one.
const QList<Criterion> Criteria{
    {Id(1), QUuid(), u"Final"_s},      {Id(2), Id(1), u"Written"_s},       {Id(3), Id(2), u"Test 1"_s},
    {Id(4), Id(1), u"Oral"_s},         {Id(5), Id(2), u"Test 2"_s},        {Id(6), Id(99), u"Orphan"_s},
    {Id(7), Id(6), u"Orphan child"_s}, {Id(8), QUuid(), u"Second root"_s},
};

} // namespace

TEST(CreateHierarchy, BuildsTheTreeInListOrderWithDepthsAndParents)
{
    using namespace LinqToObjectsExtensionMethods;
    const auto roots =
        CreateHierarchy(Criteria, std::optional<Criterion>(), &Criterion::id, &Criterion::parent);
    EXPECT_EQ(Flatten(roots), (QStringList{u"Final"_s, u"  Written"_s, u"    Test 1"_s, u"    Test 2"_s,
                                           u"  Oral"_s, u"Second root"_s}));
    ASSERT_EQ(roots.size(), 2);
    EXPECT_EQ(roots[0].Parent(), std::nullopt);
    const auto written = roots[0].Children()[0];
    EXPECT_EQ(written.Depth(), 2);
    ASSERT_TRUE(written.Parent().has_value());
    EXPECT_EQ(written.Parent()->title, u"Final"_s);
    // Children are worked out anew on every call and come out the same.
    EXPECT_EQ(Flatten(written.Children()), Flatten(written.Children()));
}

TEST(CreateHierarchy, HonoursRootIdAndMaximumDepth)
{
    using namespace LinqToObjectsExtensionMethods;
    const auto shallow = CreateHierarchy(Criteria, std::optional<Criterion>(), &Criterion::id,
                                         &Criterion::parent, std::nullopt, 1);
    ASSERT_EQ(shallow.size(), 2);
    EXPECT_TRUE(shallow[0].Children().isEmpty());

    // A root id makes the item with that id the single root at depth 1, not its children, so
    // Written loses its indent.
    const auto fromWritten =
        CreateHierarchy(Criteria, std::optional<Criterion>(), &Criterion::id, &Criterion::parent, Id(2));
    EXPECT_EQ(Flatten(fromWritten), (QStringList{u"Written"_s, u"  Test 1"_s, u"  Test 2"_s}));

    // An orphan subtree can be reached only through its own root id.
    const auto orphan =
        CreateHierarchy(Criteria, std::optional<Criterion>(), &Criterion::id, &Criterion::parent, Id(6), 2);
    EXPECT_EQ(Flatten(orphan), (QStringList{u"Orphan"_s, u"  Orphan child"_s}));

    const auto none =
        CreateHierarchy(Criteria, std::optional<Criterion>(), &Criterion::id, &Criterion::parent, Id(42));
    EXPECT_TRUE(none.isEmpty());

    // Here the parent item is given, so its children form the result: Criteria[1] is Written at
    // depth 1, the last argument, hence both tests come out at depth 2 with two blanks. A maximum
    // depth of 0 sets no limit.
    const auto belowOral = CreateHierarchy(Criteria, std::optional<Criterion>(Criteria[1]), &Criterion::id,
                                           &Criterion::parent, std::nullopt, 0, 1);
    EXPECT_EQ(Flatten(belowOral), (QStringList{u"  Test 1"_s, u"  Test 2"_s}));
}

TEST(CreateHierarchy, OptionalIntegerKeysUseNoValueForTheTop)
{
    using namespace LinqToObjectsExtensionMethods;
    const QList<Folder> folders{
        {1, std::nullopt, u"Root"_s}, {2, 1, u"Child"_s}, {3, 0, u"Under zero"_s}, {4, 2, u"Grandchild"_s}};
    const auto roots = CreateHierarchy(folders, std::optional<Folder>(), &Folder::id, &Folder::parent);
    // 0 is a real parent id, not "no parent".
    EXPECT_EQ(Flatten(roots), (QStringList{u"Root"_s, u"  Child"_s, u"    Grandchild"_s}));
    const auto fromChild = CreateHierarchy(folders, std::optional<Folder>(), &Folder::id, &Folder::parent, 2);
    EXPECT_EQ(Flatten(fromChild), (QStringList{u"Child"_s, u"  Grandchild"_s}));
}

namespace {
enum class SortStrategy
{
    Ignore = 0,
    FemaleFirst = 1,
    MaleFirst = 2
};
enum class Gapped
{
    Ten = 10,
    Two = 2,
    Zero = 0
};
} // namespace

template <>
struct vellora::EnumValues<SortStrategy> : ContiguousEnumValues<SortStrategy, SortStrategy::MaleFirst>
{};
// Lists its values by hand because they have gaps; they stand out of order, which leaves the
// sorting to AsList. Like the specialisation above, it must precede the first AsList call for its
// enum.
template <>
struct vellora::EnumValues<Gapped>
{
    static constexpr std::array Values{Gapped::Ten, Gapped::Zero, Gapped::Two};
};

TEST(EnumExtensions, AsListGivesAllValuesInAscendingOrder)
{
    EXPECT_EQ(
        EnumExtensions::AsList<SortStrategy>(),
        (QList<SortStrategy>{SortStrategy::Ignore, SortStrategy::FemaleFirst, SortStrategy::MaleFirst}));
    EXPECT_EQ(EnumExtensions::AsList<Gapped>(), (QList<Gapped>{Gapped::Zero, Gapped::Two, Gapped::Ten}));
    const auto days = EnumExtensions::AsList<DayOfWeek>();
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.front(), DayOfWeek::Sunday);
    EXPECT_EQ(days.back(), DayOfWeek::Saturday);
}

TEST(LinqExtensions, FindIndexOfTheFirstMatch)
{
    const QList<int> numbers{4, 7, 9, 7};
    EXPECT_EQ(LinqExtensions::FindIndex(numbers, [](int n) { return n == 7; }), 1);
    EXPECT_EQ(LinqExtensions::FindIndex(numbers, [](int n) { return n > 100; }), -1);
    EXPECT_EQ(LinqExtensions::FindIndex(QList<int>(), [](int) { return true; }), -1);
    const QList<std::shared_ptr<int>> pointers{std::make_shared<int>(1), nullptr, std::make_shared<int>(2)};
    // The predicate matches the null at index 1 and the 2 at index 2, yet -1 is expected: a null
    // first match counts as not found, and the search does not go on. The next predicate rejects
    // the null itself and so reaches index 2.
    EXPECT_EQ(LinqExtensions::FindIndex(pointers, [](const auto& p) { return !p || *p == 2; }), -1);
    EXPECT_EQ(LinqExtensions::FindIndex(pointers, [](const auto& p) { return p && *p == 2; }), 2);
}

namespace {

// Stands in for an observable collection: records every insertion it is asked for.
struct RecordingList
{
    QList<QString> items;
    QList<qsizetype> insertions;
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    qsizetype size() const { return items.size(); }
    void insert(qsizetype position, const QString& item)
    {
        insertions.append(position);
        items.insert(position, item);
    }
};

} // namespace

TEST(LinqExtensions, InsertSortedPutsTheElementAtItsSortedPlaceWithOneInsertion)
{
    struct Case
    {
        const char* name;
        QStringList before;
        QString element;
        QStringList after;
    };
    // "a 1" and "a1" compare equal, so the new one goes behind. In the last case the sorted copy
    // is a, b, c, d; b has index 1 there and is inserted at 1 in the original, giving c, b, a, d.
    const Case cases[] = {
        {"empty", {}, u"a"_s, {u"a"_s}},
        {"middle", {u"a1"_s, u"a2"_s, u"a10"_s}, u"a3"_s, {u"a1"_s, u"a2"_s, u"a3"_s, u"a10"_s}},
        {"front", {u"b"_s, u"c"_s}, u"a"_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"end", {u"b"_s, u"c"_s}, u"d"_s, {u"b"_s, u"c"_s, u"d"_s}},
        {"behind texts that compare equal", {u"a 1"_s, u"b"_s}, u"a1"_s, {u"a 1"_s, u"a1"_s, u"b"_s}},
        // Unsorted lists: the element takes its place in a sorted copy, nothing else moves.
        {"unsorted", {u"c"_s, u"a"_s, u"d"_s}, u"b"_s, {u"c"_s, u"b"_s, u"a"_s, u"d"_s}},
    };
    for (const auto& c : cases) {
        RecordingList list{c.before, {}};
        NaturalSortComparer comparer;
        LinqExtensions::InsertSorted(list, comparer, c.element);
        EXPECT_EQ(list.items, c.after) << c.name;
        EXPECT_EQ(list.insertions.size(), 1) << c.name;
    }
    QList<int> numbers{1, 5, 9};
    LinqExtensions::InsertSorted(
        numbers, [](int a, int b) { return a - b; }, 6);
    EXPECT_EQ(numbers, (QList<int>{1, 5, 6, 9}));
}
