/*
 * Checks the grading tree of a course through the store's service: how nodes are ordered and
 * looked up, how they are added, edited, moved and deleted, and what happens to grades and grading
 * keys on the way. The fixture supplies a course whose tree already holds the root "Final score"
 * and the category "Tests", plus helpers that add nodes, keys and grade records. The operations
 * under test run inside Apply, and the tests then read the outcome back through the service or its
 * tables. Refused operations go through Apply too, so checks after a throw see what the failed
 * batch left behind.
 */
#include "core/storeerrors.h"
#include "gradingfixture.h"

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::test;

namespace {

using GradingTreeTest = GradingStoreTest;

// The nodes are added against title order, so an unsorted list of categories or a sorted list of
// items would both show up in the result.
TEST_F(GradingTreeTest, FlattensItemsFirstThenCategoriesByTitle)
{
    Node(tests, u"T2"_s, false);
    Node(tests, u"T1"_s, false);
    const GradingCriteria oral = Node(tests, u"Oral"_s, true);
    const GradingCriteria homework = Node(tests, u"Homework"_s, true);
    Node(oral, u"O1"_s, false);
    Node(homework, u"H1"_s, false);
    Node(root, u"Alpha"_s, true);

    const QList<GradingCriteria> tree = service->GetGradingCriterias(course);
    // The order is depth first: a category is followed by its whole subtree before its next
    // sibling. Alpha was added last but comes before Tests, while T2 stays ahead of T1 because
    // items keep the order in which they were added.
    EXPECT_EQ(Titles(tree), (QStringList{u"Final score"_s, u"Alpha"_s, u"Tests"_s, u"T2"_s, u"T1"_s,
                                         u"Homework"_s, u"H1"_s, u"Oral"_s, u"O1"_s}));
    QList<int> levels;
    for (const GradingCriteria& node : tree) {
        levels << node.Level;
    }
    // The root counts as level 1 and every step down adds one, so T2 below Tests has 3 and H1
    // below Homework has 4. The numbers match the titles above by position.
    EXPECT_EQ(levels, (QList<int>{1, 2, 2, 3, 3, 3, 4, 3, 4}));

    // Children alone: list order; without recursion: one level.
    EXPECT_EQ(Titles(service->GetGradingCriterias(tests)),
              (QStringList{u"T2"_s, u"T1"_s, u"Oral"_s, u"Homework"_s}));
    QList<GradingCriteria> oneLevel;
    // With recursion off, H1 and O1 are left out, but the categories still come sorted by title,
    // unlike in the plain child query above.
    service->AddChildrenGradingCriterias(oneLevel, tests, false);
    EXPECT_EQ(Titles(oneLevel), (QStringList{u"T2"_s, u"T1"_s, u"Homework"_s, u"Oral"_s}));
    // Drawn from a sorted list: its order stays.
    QList<GradingCriteria> drawn;
    // This overload picks the subtree out of the list it is given. The start node is not part of
    // the result, only what lies below it.
    service->AddChildrenGradingCriterias(drawn, tree, tests, true);
    EXPECT_EQ(Titles(drawn), (QStringList{u"T2"_s, u"T1"_s, u"Homework"_s, u"H1"_s, u"Oral"_s, u"O1"_s}));
}

// Lookups answer an unknown id or course with an empty result or false and do not throw.
// Operations that change rows behave differently and raise RecordNotFoundError.
TEST_F(GradingTreeTest, ReadsRootParentsAncestorsAndKeys)
{
    const GradingCriteria oral = Node(tests, u"Oral"_s, true);
    const GradingCriteria o1 = Node(oral, u"O1"_s, false);
    const GradingCriteria homework = Node(root, u"Homework"_s, true);
    // Both keys belong to the same course and differ in their scale, which is what the key queries
    // further down select by.
    const GradingKey key = Key(u"42;34;26;18;10;0"_s, 42, false);
    const GradingKey otherScale = Key(u"15;0"_s, 15, false, u"de_fuenfzehn"_s);
    GradingCriteria keyed = Node(tests, u"Keyed"_s, false, 1, key.id);

    EXPECT_EQ(service->GetFinalScoreCriteria(course)->id, root.id);
    EXPECT_EQ(service->GetGradingCriteria(o1.id)->title, u"O1"_s);
    EXPECT_FALSE(service->GetGradingCriteria(9999));
    EXPECT_TRUE(service->GradingCriteriaExists(oral.id));
    EXPECT_FALSE(service->GradingCriteriaExists(9999));
    EXPECT_EQ(service->GetParent(course, o1)->id, oral.id);
    // The root has no node above it, so its parent is an empty result.
    EXPECT_FALSE(service->GetParent(course, root));
    // Ancestors are listed from the nearest one up to the root, and the node itself is not among
    // them.
    EXPECT_EQ(Titles(service->GetGradingCriterias(service->GetGradingCriterias(course), o1)),
              (QStringList{u"Oral"_s, u"Tests"_s, u"Final score"_s}));
    // Never the root, never the node, never below the node.
    EXPECT_EQ(Titles(service->GetPossibleParents(course, tests)), (QStringList{u"Homework"_s}));
    // The items O1 and Keyed are not offered, since only a category can take children.
    EXPECT_EQ(Titles(service->GetPossibleParents(course, homework)), (QStringList{u"Tests"_s, u"Oral"_s}));

    // Without a scale argument only the keys of the course's current scale are returned. The
    // fifteen-point key has to be asked for by its scale.
    EXPECT_EQ(service->GetGradingKeys(course), QList<GradingKey>{key});
    EXPECT_EQ(service->GetGradingKeys(course, u"de_fuenfzehn"_s), QList<GradingKey>{otherScale});
    EXPECT_EQ(service->GetGradingKey(keyed), key);
    EXPECT_FALSE(service->GetGradingKey(o1));
    EXPECT_EQ(Titles(service->GetGradingCriterias(key)), QStringList{u"Keyed"_s});

    Course empty;
    // No course row has this id, so each query must cope with a course that has neither a root nor
    // keys.
    empty.id = 777;
    EXPECT_TRUE(service->GetGradingCriterias(empty).isEmpty());
    EXPECT_TRUE(service->GetGradingKeys(empty).isEmpty());
    EXPECT_FALSE(service->GetFinalScoreCriteria(empty));
}

// The steps build on each other: the category made first becomes the parent of the item and is
// moved later, so their order matters.
TEST_F(GradingTreeTest, AddsEditsMovesAndWeighsNodes)
{
    const GradingCriteria category = Apply(
        [&] { return service->AddChildGradingCategory(u"Oral"_s, 3, u"Talks"_s, tests.id, course.id); });
    EXPECT_EQ(category.gradingcriteriaFK, tests.id);
    EXPECT_EQ(category.courseFK, course.id);
    // No scale is passed to the call, yet the new category ends up on the scale that the tree
    // already uses.
    EXPECT_EQ(category.gradingsystemFK, scale);
    EXPECT_TRUE(category.isCategory);
    // The whole row is compared, so the object handed back must equal the stored one in every
    // compared field, generated id included.
    EXPECT_EQ(service->GetGradingCriteria(category.id), category);

    const GradingCriteria item = Apply([&] {
        return service->AddGrade(GradingSystemEnum::Germany1To6, category.id, u"Talk"_s, u"First"_s, 2);
    });
    EXPECT_FALSE(item.isCategory);
    // An item holds no course key of its own. It belongs to the course only through its chain of
    // parents.
    EXPECT_FALSE(item.courseFK);
    EXPECT_EQ(item.weight, 2);
    EXPECT_EQ(item.gradingcriteriaFK, category.id);

    EXPECT_EQ(Apply([&] { return service->UpdateGradingCriteriaWeight(item.id, 5); }).weight, 5);
    Apply([&] { service->MoveGradingCategory(category.id, root.id); });
    EXPECT_EQ(service->GetGradingCriteria(category.id)->gradingcriteriaFK, root.id);
    // Below itself or a descendant the subtree would be cut off.
    EXPECT_THROW(Apply([&] { service->MoveGradingCategory(tests.id, tests.id); }), ArgumentError);
    // Inner is a direct child of Tests, so moving Tests below it would make a loop that the root
    // no longer reaches.
    const GradingCriteria inner = Node(tests, u"Inner"_s, true);
    EXPECT_THROW(Apply([&] { service->MoveGradingCategory(tests.id, inner.id); }), ArgumentError);
    // Neither refused move may leave a trace: Tests still hangs below the root.
    EXPECT_EQ(service->GetGradingCriteria(tests.id)->gradingcriteriaFK, root.id);
}

// An empty title together with a new parent makes the service build a title from the wording of
// the current language and the parent's title. A language without a translation falls back to the
// English wording.
TEST_F(GradingTreeTest, EditGradeNamesAnUntitledNodeAfterItsParent)
{
    struct Case
    {
        const char* language;
        QString code;
        QString expected;
    };
    const Case cases[] = {
        {"English", u"en"_s, u"Grade for Tests"_s},
        {"German", u"de"_s, u"Note in Tests"_s},
        {"no translation", u"fr"_s, u"Grade for Tests"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set through a static call and the title is stored as finished text, so
        // the language has to be in place before the edit runs.
        LocalizedStrings::SetLanguage(c.code);
        // Each pass starts with a new node below the root, so that the edit to Tests is a real
        // change of parent.
        const GradingCriteria item = Node(root, u"Old"_s, false);
        const GradingCriteria edited = Apply([&] {
            // The scale passed here differs from the one in use, which shows that a node other
            // than the root ignores it.
            return service->EditGrade(item.id, {}, u"d"_s, tests.id, GradingSystemEnum::Germany15Points, 4);
        });
        EXPECT_EQ(edited.title, c.expected);
        EXPECT_EQ(edited.gradingcriteriaFK, tests.id);
        EXPECT_EQ(edited.weight, 4);
        EXPECT_EQ(edited.gradingsystemFK, scale) << "only the root takes the scale";
        EXPECT_EQ(*service->GetGradingCriteria(item.id), edited);
    }
    // Without a new parent an empty title keeps the old one.
    EXPECT_EQ(Apply([&] {
                  return service->EditGrade(tests.id, {}, {}, -1, GradingSystemEnum::Germany1To6, 1);
              }).title,
              u"Tests"_s);
}

// Two operations that both set a scale are told apart here: editing the root changes that one row,
// while changing the scheme reaches the whole tree, its grades and its key links.
TEST_F(GradingTreeTest, EditingTheRootsScaleKeepsGradesChangingTheSchemeDeletesThem)
{
    const GradingKey key = Key(u"42;34;26;18;10;0"_s, 42, false);
    // This key has sixteen limits where the other has six, and it is already on the scale that the
    // scheme changes to.
    const GradingKey fifteen = Key(u"15;13;11;9;7;5;4;3;2;1;0;0;0;0;0;0"_s, 15, false, u"de_fuenfzehn"_s);
    const GradingCriteria keyed = Node(tests, u"Keyed"_s, false, 1, key.id);
    const GradingCriteria keyedNew = Node(tests, u"KeyedNew"_s, false, 1, fifteen.id);
    const GradingCriteria plain = Node(tests, u"Plain"_s, false);
    Record(keyed, 0, std::nullopt, 30.f);
    Record(plain, 1, 3);
    Record(tests, 2, 4); // an overwritten category grade

    // The root keeps its place because of the -1, and it is the one node that takes over the scale
    // argument of an edit.
    Apply([&] { service->EditGrade(root.id, u"Final"_s, {}, -1, GradingSystemEnum::Germany15Points, 1); });
    EXPECT_EQ(service->GetGradingCriteria(root.id)->gradingsystemFK, u"de_fuenfzehn"_s);
    EXPECT_EQ(service->GetGradingCriteria(tests.id)->gradingsystemFK, scale);
    // All three grades survive, although the root is now on another scale than its children.
    EXPECT_EQ(service->Tables().gradingRecords.Get()->size(), 3);

    // The scheme change has to follow the root edit, because it deletes the grades whose survival
    // was just checked.
    Apply([&] { service->ChangeGradingScheme(course.id, GradingSystemEnum::Germany15Points); });
    for (const GradingCriteria& node : service->GetGradingCriterias(course)) {
        EXPECT_EQ(node.gradingsystemFK, u"de_fuenfzehn"_s) << node.title->toStdString();
    }
    EXPECT_TRUE(service->Tables().gradingRecords.Get()->isEmpty());
    // A key of the old scale would give indexes outside the new one: the link goes; a fitting one stays.
    EXPECT_FALSE(service->GetGradingCriteria(keyed.id)->gradingKeyFk);
    EXPECT_EQ(service->GetGradingCriteria(keyedNew.id)->gradingKeyFk, fifteen.id);
    // The key query now follows the new scale, so the old key disappears from this list while its
    // row remains in the table.
    EXPECT_EQ(service->GetGradingKeys(course), QList<GradingKey>{fifteen});
    EXPECT_EQ(service->Tables().gradingKeys.Get()->size(), 2) << "keys of the old scale stay stored";
}

TEST_F(GradingTreeTest, KeepsGradingKeys)
{
    const GradingKey key = Apply([&] {
        return service->InsertGradingKey(course.id, scale, u"Test key"_s, u"84;68;52;36;20;0"_s, 40, true,
                                         GradingKeyType::Points);
    });
    EXPECT_EQ(key.courseFK, course.id);
    EXPECT_EQ(key.maxPoints, 40);
    // The key is tied to the course, not to a single node. Nodes point to a key, as the keyed
    // items in the other tests do.
    EXPECT_FALSE(key.gradingCriteriaFK);
    EXPECT_EQ(service->GetGradingKeys(course), QList<GradingKey>{key});

    Apply([&] {
        service->UpdateGradingKey(key.id, u"Renamed"_s, u"10;0"_s, 10, false, GradingKeyType::Mistakes);
    });
    // QList::value returns a default-constructed key when the list is empty, so a lost row shows
    // up as failed comparisons and not as an invalid access.
    const GradingKey changed = service->GetGradingKeys(course).value(0);
    EXPECT_EQ(changed.name, u"Renamed"_s);
    EXPECT_EQ(changed.limits, u"10;0"_s);
    EXPECT_EQ(changed.maxPoints, 10);
    EXPECT_FALSE(changed.usePercent);
    // The key type is stored as a plain number, and Mistakes is written as 1. A change to the
    // enum's values would alter the meaning of stored rows.
    EXPECT_EQ(changed.type, 1);

    // Zero maximum points are kept for a points key but refused for a percent key.
    EXPECT_EQ(Apply([&] {
                  return service->InsertGradingKey(course.id, scale, u"Zero"_s, u"1;0"_s, 0, false,
                                                   GradingKeyType::Points);
              }).maxPoints,
              0);
    EXPECT_THROW(Apply([&] {
                     service->InsertGradingKey(course.id, scale, u"Zero"_s, u"84;0"_s, 0, true,
                                               GradingKeyType::Points);
                 }),
                 ArgumentError);
    EXPECT_THROW(Apply([&] {
                     service->UpdateGradingKey(key.id, u"Zero"_s, u"84;0"_s, 0, true, GradingKeyType::Points);
                 }),
                 ArgumentError);
    // The refused update leaves the earlier maximum of 10. The renamed key is still the first in
    // the list, as the zero-point key was inserted after it.
    EXPECT_EQ(service->GetGradingKeys(course).value(0).maxPoints, 10);
}

// Deleting a key goes further than clearing links: the items graded with it are removed as well,
// together with their grade records.
TEST_F(GradingTreeTest, DeletingAKeyDeletesTheItemsThatUseItWithTheirGrades)
{
    const GradingKey used = Key(u"42;34;26;18;10;0"_s, 42, false);
    const GradingKey unused = Key(u"10;0"_s, 10, false);
    const GradingCriteria first = Node(tests, u"First"_s, false, 1, used.id);
    const GradingCriteria second = Node(tests, u"Second"_s, false, 1, used.id);
    const GradingCriteria other = Node(tests, u"Other"_s, false);
    Record(first, 0, std::nullopt, 20.f);
    Record(second, 1, std::nullopt, 30.f);
    Record(other, 2, 1);

    Apply([&] { service->DeleteGradingKey(unused.id); });
    EXPECT_EQ(service->Tables().gradingKeys.Get()->size(), 1);
    // The five nodes are the root, Tests, First, Second and Other, so deleting an unused key
    // touches none of them.
    EXPECT_EQ(service->GetGradingCriterias(course).size(), 5);

    Apply([&] { service->DeleteGradingKey(used.id); });
    EXPECT_TRUE(service->Tables().gradingKeys.Get()->isEmpty());
    EXPECT_EQ(Titles(service->GetGradingCriterias(tests)), QStringList{u"Other"_s});
    // The grades of First and Second went with their items, and the one left belongs to Other.
    EXPECT_EQ(service->Tables().gradingRecords.Get()->size(), 1);
}

TEST_F(GradingTreeTest, DeletingACategoryDeletesItsSubtreeAndGrades)
{
    const GradingCriteria oral = Node(tests, u"Oral"_s, true);
    const GradingCriteria talk = Node(oral, u"Talk"_s, false);
    const GradingCriteria kept = Node(root, u"Kept"_s, false);
    // The grade sits two levels below the deleted category, so the deletion must reach the grades
    // of nested items too.
    Record(talk, 0, 2);
    Record(kept, 0, 2);
    Apply([&] { service->DeleteGradingCriteria(tests.id); });
    EXPECT_EQ(Titles(service->GetGradingCriterias(course)), (QStringList{u"Final score"_s, u"Kept"_s}));
    EXPECT_EQ(service->Tables().gradingRecords.Get()->size(), 1);
}

// A grade belongs to a lesson only through the attendance row it points to, so both queries have
// to go from lesson to attendance to grade.
TEST_F(GradingTreeTest, FindsTheGradesOfALesson)
{
    // A tree of categories only has no grades in any lesson.
    EXPECT_FALSE(service->HasGrades(course, lesson));
    const GradingCriteria first = Node(tests, u"First"_s, false);
    const GradingCriteria second = Node(tests, u"Second"_s, false);
    Node(tests, u"Ungraded"_s, false);
    const Attendance present = NewAttendance(lesson, 1, AttendanceStatusEnum::Present);
    const Attendance other = NewAttendance(secondLesson, 1, AttendanceStatusEnum::Present);
    GradingRecord atLesson = Record(second, 1, 2);
    atLesson.attendanceFK = present.id;
    // The link is set on the local copy first and counts only once this update has written it.
    service->UpdateObject(atLesson);
    GradingRecord elsewhere = Record(first, 1, 2);
    elsewhere.attendanceFK = other.id;
    service->UpdateObject(elsewhere);
    // First now has a second grade without an attendance. It must not make First appear for the
    // first lesson.
    Record(first, 0, 2); // no lesson

    EXPECT_TRUE(service->HasGrades(course, lesson));
    EXPECT_EQ(Titles(service->GetGradedCriterias(course, lesson)), QStringList{u"Second"_s});
    EXPECT_EQ(Titles(service->GetGradedCriterias(course, secondLesson)), QStringList{u"First"_s});
    Appointment unused;
    // An appointment without any attendance rows gives false and an empty list, not an error.
    unused.id = 4242;
    EXPECT_FALSE(service->HasGrades(course, unused));
    EXPECT_TRUE(service->GetGradedCriterias(course, unused).isEmpty());
}

// Each case names a row that does not exist through the id 999, once for every id the operation
// has to resolve. A new operation that takes an id needs its own entry here.
TEST_F(GradingTreeTest, AMissingRowFailsTheOperationAndRollsTheBatchBack)
{
    const GradingCriteria item = Node(tests, u"Item"_s, false);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"category: no course", [&] { service->AddChildGradingCategory(u"X"_s, 1, {}, tests.id, 999); }},
        {"category: no parent", [&] { service->AddChildGradingCategory(u"X"_s, 1, {}, 999, course.id); }},
        {"edit: no node",
         [&] { service->EditGrade(999, u"X"_s, {}, -1, GradingSystemEnum::Germany1To6, 1); }},
        {"edit: no parent",
         [&] { service->EditGrade(item.id, u"X"_s, {}, 999, GradingSystemEnum::Germany1To6, 1); }},
        {"move: no node", [&] { service->MoveGradingCategory(999, root.id); }},
        {"move: no parent", [&] { service->MoveGradingCategory(tests.id, 999); }},
        {"weight", [&] { service->UpdateGradingCriteriaWeight(999, 1); }},
        {"add grade", [&] { service->AddGrade(GradingSystemEnum::Germany1To6, 999, u"X"_s, {}, 1); }},
        {"scheme", [&] { service->ChangeGradingScheme(999, GradingSystemEnum::Germany1To6); }},
        {"delete node", [&] { service->DeleteGradingCriteria(999); }},
        {"insert key",
         [&] { service->InsertGradingKey(999, scale, u"K"_s, u"1;0"_s, 1, false, GradingKeyType::Points); }},
        {"update key",
         [&] { service->UpdateGradingKey(999, u"K"_s, u"1;0"_s, 1, false, GradingKeyType::Points); }},
        {"delete key", [&] { service->DeleteGradingKey(999); }},
    };
    for (const auto& [name, operation] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Apply([&] {
                         // Written first, gone with the rollback.
                         service->UpdateGradingCriteriaWeight(item.id, 9);
                         // The failing call comes second, so a valid change is already pending in
                         // the same batch when the exception is thrown.
                         operation();
                     }),
                     RecordNotFoundError);
        EXPECT_EQ(service->GetGradingCriteria(item.id)->weight, 1);
        // This reads the row through the connection, while the check above asks the service. Both
        // must be back at weight 1, otherwise the service and the database would disagree after a
        // rollback.
        EXPECT_EQ(TableMapping::Get<GradingCriteria>(*service->Connection(), item.id)->weight, 1);
    }
}

} // namespace
