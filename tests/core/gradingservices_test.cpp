/*
 * Checks how grading trees are built from the store, cached and calculated into displayed grades.
 * Tests write rows through the fixture's helpers, fetch a tree from the data service and, where
 * grades matter, let the calculation service work through its nodes. Cached trees are compared by
 * pointer: the same pointer means served from the cache, another one means built again. Two rules
 * of the scale run through the expectations: a grade is stored as an index that rises as the grade
 * gets better, and siblings are ordered by title, which is what the fixed child positions rely on.
 */
#include "core/gradecalculationservice.h"
#include "core/gradingdataservice.h"
#include "core/membershipgradingtreesource.h"
#include "gradingfixture.h"

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vellora;
using namespace vellora::test;

namespace {

class GradingServicesTest : public GradingStoreTest
{
protected:
    void SetUp() override
    {
        // The store exists only after the base SetUp, which is why the data service is held by
        // pointer and made here, not as a plain member.
        GradingStoreTest::SetUp();
        dataService = std::make_unique<GradingDataService>(*service);
    }

    // The student's tree, calculated as the grade pages do.
    std::shared_ptr<StudentGradingTreeAggregate> Calculated(int student)
    {
        // Calculating writes its results into the nodes of a shared tree. A changed setting does
        // not change the store, so without this call a test could get back the tree it has already
        // calculated under the old setting.
        dataService->Invalidate();
        auto tree = dataService->GetStudentGradingTree(course, students[student]);
        tree->Root->Calculate([this](GradingCriteriaRecordAggregate& node) {
            calculation.CalculateRealGradeAndEnrich(GradingSystemEnum::Germany1To6, node);
        });
        return tree;
    }

    // Searches depth first and returns null if the student's tree lacks the node. The pointer
    // points into the tree, so the tree has to be kept alive as long as it is used.
    static const GradingCriteriaRecordAggregate* Find(const GradingCriteriaRecordAggregate& node, int id)
    {
        if (node.Criteria.id == id) {
            return &node;
        }
        for (const auto& child : node.Children) {
            if (const auto* found = Find(*child, id)) {
                return found;
            }
        }
        return nullptr;
    }

    // Made once the store is.
    std::unique_ptr<GradingDataService> dataService;
    // Built once per test around the fixture's settings; a test changes the rounding by writing to
    // settings between two calls.
    GradeCalculationService calculation{settings};
};

// Germany1To6: index 5 is "1" (value 1), index 0 is "6" (value 6).
constexpr int One = 5, Two = 4, Three = 3, Four = 2;

TEST_F(GradingServicesTest, BuildsTheCourseTreeInListOrder)
{
    const GradingCriteria t2 = Node(tests, u"T2"_s, false);
    const GradingCriteria oral = Node(root, u"Oral"_s, true);
    Node(oral, u"O1"_s, false);
    const auto tree = dataService->GetCourseGradingTree(course);
    ASSERT_TRUE(tree->Root);
    EXPECT_EQ(tree->Course, course);
    EXPECT_EQ(tree->Root->Criteria.id, root.id);
    EXPECT_FALSE(tree->Root->ParentIsCategory);
    // ASSERT because the children are indexed below.
    ASSERT_EQ(tree->Root->Children.size(), 2u);
    // "Oral" was inserted after "Tests" and still comes first, so the order is not that of
    // insertion.
    EXPECT_EQ(tree->Root->Children[0]->Criteria.title, u"Oral"_s) << "categories after the root by title";
    EXPECT_TRUE(tree->Root->Children[0]->ParentIsCategory);
    EXPECT_EQ(tree->Root->Children[1]->Children[0]->Criteria.id, t2.id);
    EXPECT_EQ(dataService->GetCourseGradingTree(course), tree) << "cached";
    dataService->Invalidate();
    // The old tree is still held here, so the new one cannot happen to get the same address.
    EXPECT_NE(dataService->GetCourseGradingTree(course), tree);

    Course bare;
    // No node belongs to this course. The result is still a tree object, only without a root, so
    // callers have to test Root and not the tree.
    bare.id = 4711;
    EXPECT_FALSE(dataService->GetCourseGradingTree(bare)->Root);
    EXPECT_FALSE(dataService->GetStudentGradingTree(bare, students[0])->Root);
}

TEST_F(GradingServicesTest, AStudentTreeKeepsCategoriesAndOnlyTheGradedItems)
{
    const GradingCriteria graded = Node(tests, u"Graded"_s, false);
    Node(tests, u"Ungraded"_s, false);
    const GradingCriteria empty = Node(root, u"Empty"_s, true);
    const GradingKey key = Key(u"42;34;26;18;10;0"_s, 42, false);
    const GradingCriteria keyed = Node(tests, u"Keyed"_s, false, 1, key.id);
    const Attendance attendance = NewAttendance(lesson, 0, AttendanceStatusEnum::Present);
    // The lesson is found through the record's attendance, which the helper leaves unset; it is
    // therefore linked and written in a second step.
    GradingRecord record = Record(graded, 0, Two);
    record.attendanceFK = attendance.id;
    service->UpdateObject(record);
    // Points without a grade also count as graded, so this item stays in the tree.
    Record(keyed, 0, std::nullopt, 30.f);

    const auto tree = dataService->GetStudentGradingTree(course, students[0]);
    EXPECT_EQ(tree->CourseMembership, memberships[0]);
    EXPECT_EQ(tree->Root->Criteria.id, root.id);
    ASSERT_TRUE(Find(*tree->Root, empty.id)) << "an empty category stays";
    const auto* node = Find(*tree->Root, graded.id);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Record, record);
    EXPECT_EQ(node->Appointment->id, lesson.id);
    EXPECT_TRUE(node->ParentIsCategory);
    EXPECT_EQ(Find(*tree->Root, keyed.id)->GradingKey, key);
    // "Tests" has three items, and the student has records for two of them.
    EXPECT_EQ(Find(*tree->Root, tests.id)->Children.size(), 2u) << "the ungraded item is left out";
    EXPECT_EQ(dataService->GetStudentGradingTreeCacheKey(course, students[0]),
              QString::number(course.id) + u'_' + QString::number(students[0].id));
    EXPECT_EQ(dataService->GetStudentGradingTree(course, students[0]), tree)
        << "cached while the store is unchanged";

    // A changed grade reaches a node on request.
    GradingRecord changed = record;
    changed.grade = One;
    service->UpdateObject(changed);
    // Find hands out const nodes, but the node itself is not const. In spite of its name, this is
    // a reference to the node in the tree and not a copy.
    auto& copy = const_cast<GradingCriteriaRecordAggregate&>(*node);
    EXPECT_EQ(dataService->UdateGradingNodeGradingRecord(course, students[0], copy).Record->grade, One);
}

// Each student's tree holds the student's own records, the first one of a node where a node has
// two, and the lesson of each record's own attendance; graded items of other students stay out.
TEST_F(GradingServicesTest, AStudentTreeTakesItsOwnRecordsAndTheirLessons)
{
    const GradingCriteria talk = Node(tests, u"Talk"_s, false);
    const GradingCriteria essay = Node(tests, u"Essay"_s, false);
    // Grades a student at a given lesson: the record first, then the attendance that ties it to
    // the lesson, then the update that stores the link.
    const auto graded = [&](const GradingCriteria& node, int student, int grade, const Appointment& at) {
        GradingRecord record = Record(node, student, grade);
        record.attendanceFK = NewAttendance(at, student, AttendanceStatusEnum::Present).id;
        service->UpdateObject(record);
    };
    graded(talk, 0, Two, secondLesson);
    graded(talk, 1, One, lesson);
    // A second record of the same student for the same item, without an attendance. The table
    // below expects grade One and its lesson, so this later one must not win.
    Record(talk, 1, Four);
    graded(essay, 2, Three, secondLesson);

    // One expectation per student and item; lesson is only compared where a grade is expected.
    struct Case
    {
        int student;
        const GradingCriteria* node;
        std::optional<int> grade; // none: the item is not in the student's tree
        std::optional<int> lesson;
    };
    const Case cases[] = {
        {0, &talk, Two, secondLesson.id},
        {0, &essay, std::nullopt, std::nullopt},
        {1, &talk, One, lesson.id},
        {1, &essay, std::nullopt, std::nullopt},
        {2, &talk, std::nullopt, std::nullopt},
        {2, &essay, Three, secondLesson.id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "student " << c.student << ", " << c.node->title->toStdString());
        const auto tree = dataService->GetStudentGradingTree(course, students[c.student]);
        EXPECT_EQ(tree->CourseMembership, memberships[c.student]);
        const GradingCriteriaRecordAggregate* node = Find(*tree->Root, c.node->id);
        // Checks both directions: an expected item must be there, and another student's item must
        // be missing.
        ASSERT_EQ(node != nullptr, c.grade.has_value());
        if (node != nullptr) {
            ASSERT_TRUE(node->Record);
            EXPECT_EQ(node->Record->grade, c.grade);
            EXPECT_EQ(node->Record->coursemembershipFK, memberships[c.student].id);
            ASSERT_TRUE(node->Appointment);
            EXPECT_EQ(node->Appointment->id, c.lesson);
        }
    }
}

// Whatever page writes a category, a weight, a grade or a key, the next request of any page gets a
// tree of the written data, without anyone declaring the cached trees stale; trees of an unchanged
// store are served from the cache.
TEST_F(GradingServicesTest, EveryWriteOfTheStoreReachesTheCachedTrees)
{
    const GradingCriteria first = Node(tests, u"First"_s, false);
    Record(first, 0, Two);
    // Both lambdas ask the service anew on each call, so a step sees what any page would get at
    // that moment.
    const auto courseTree = [&] { return dataService->GetCourseGradingTree(course); };
    const auto studentTree = [&] { return dataService->GetStudentGradingTree(course, students[0]); };
    const auto countBelow = [](const auto& node) { return node.Children.size(); };
    // A write to the store and a check that the tree fetched afterwards shows it.
    struct Step
    {
        const char* what;
        std::function<void()> write;
        std::function<bool()> seen;
    };
    // Shared by the steps through capture by reference: "Talk" is put below the category added in
    // the first step, and the changed grade belongs to the record made in the third. The steps
    // therefore only work in the order given.
    GradingCriteria added;
    GradingRecord graded;
    // Positions follow the titles: front() is "Oral" and back() is "Tests". The last step adds a
    // key that no node uses, so there is nothing to see in the tree; for it, the pointer
    // comparisons in the loop are the whole check.
    const std::vector<Step> steps = {
        {"a category added", [&] { added = Node(root, u"Oral"_s, true, 3); },
         [&] { return countBelow(*courseTree()->Root) == 2 && countBelow(*studentTree()->Root) == 2; }},
        {"a weight changed", [&] { service->UpdateGradingCriteriaWeight(tests.id, 5); },
         [&] { return studentTree()->Root->Children.back()->Criteria.weight == 5; }},
        {"a lesson graded", [&] { graded = Record(Node(added, u"Talk"_s, false), 0, One); },
         [&] {
             const auto& oral = *studentTree()->Root->Children.front();
             return oral.Children.size() == 1 && oral.Children.front()->Record == graded;
         }},
        {"a grade changed",
         [&] {
             graded.grade = Three;
             service->UpdateObject(graded);
         },
         [&] { return studentTree()->Root->Children.front()->Children.front()->Record->grade == Three; }},
        {"a key added", [&] { Key(u"10;0"_s, 10, false); }, [&] { return true; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Holding both old trees until the end of the round keeps their addresses taken, so a
        // different pointer proves a rebuilt tree.
        const auto before = studentTree();
        const auto beforeCourse = courseTree();
        EXPECT_EQ(studentTree(), before) << "served from the cache while nothing changed";
        step.write();
        // Nothing calls Invalidate between the write and this request; the service has to notice
        // the write by itself.
        EXPECT_NE(studentTree(), before);
        EXPECT_NE(courseTree(), beforeCourse);
        EXPECT_TRUE(step.seen());
    }
}

TEST_F(GradingServicesTest, CalculatesWeightedMeansOverwrittenGradesAndTexts)
{
    // The weights of A and B count within "Tests". In the root, "Tests" weighs 2 (from the
    // fixture) and "Oral" 1, and "Oral" has the grade 3 of its only item.
    const GradingCriteria a = Node(tests, u"A"_s, false, 2);
    const GradingCriteria b = Node(tests, u"B"_s, false, 1);
    const GradingCriteria oral = Node(root, u"Oral"_s, true, 1);
    const GradingCriteria talk = Node(oral, u"Talk"_s, false, 1);
    Node(root, u"Empty"_s, true, 5);
    Record(a, 0, One);  // 1.0, weight 2
    Record(b, 0, Four); // 4.0, weight 1
    Record(talk, 0, Three);

    // The setting's value and what it must yield for "Tests" and for the root. The mean of "Tests"
    // is exactly 2 in each case, so there only the number of decimals in the text differs; the
    // root's 2.333… shows the rounding itself.
    struct Case
    {
        int behavior;
        double tests;
        QString testsText;
        double root;
    };
    const Case cases[] = {
        // (2·1 + 1·4) / 3 = 2, then (2·2 + 1·3) / 3 = 2.333…
        {0, 2.0, u"2.00"_s, 7.0 / 3.0},
        {2, 2.0, u"2.0"_s, 2.3},  // Round10
        {5, 2.0, u"2"_s, 2.0},    // Trunc
        {6, 2.0, u"2.00"_s, 2.0}, // RoundGrade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behavior);
        settings.m_GradeCalculationBehavior = c.behavior;
        const auto tree = Calculated(0);
        const auto* testsNode = Find(*tree->Root, tests.id);
        EXPECT_DOUBLE_EQ(testsNode->RealGrade, c.tests);
        EXPECT_EQ(testsNode->RealGradeText, c.testsText);
        EXPECT_EQ(testsNode->DisplayGrade, u"2"_s);
        EXPECT_EQ(Find(*tree->Root, a.id)->RealGradeText, u"1.00"_s) << "items always show two decimals";
        EXPECT_DOUBLE_EQ(tree->Root->RealGrade, c.root);
        // First by title, before "Oral" and "Tests". Had its weight of 5 been counted, the root's
        // mean would be divided by 8 and not by 3.
        const auto* empty = tree->Root->Children[0].get();
        EXPECT_EQ(empty->Criteria.title, u"Empty"_s);
        EXPECT_TRUE(GradingSystemExtensions::IsNoGrade(empty->RealGrade))
            << "no grade, and no weight in the root";
        EXPECT_EQ(empty->RealGradeText, QString());
        EXPECT_EQ(empty->DisplayGrade, u"-"_s);
    }

    // A teacher's grade for the category replaces its mean.
    settings.m_GradeCalculationBehavior = 0;
    // The record sits on the category itself, so A and B no longer matter: the root becomes (2·4 +
    // 1·3) / 3 = 11/3.
    Record(tests, 0, Four);
    const auto tree = Calculated(0);
    EXPECT_DOUBLE_EQ(Find(*tree->Root, tests.id)->RealGrade, 4.0);
    EXPECT_DOUBLE_EQ(tree->Root->RealGrade, 11.0 / 3.0);
}

TEST_F(GradingServicesTest, GradesThroughKeysAndLeavesOutPointsThatReachNoGrade)
{
    // Limits in points: 30 misses 34 but reaches 26, the third limit, hence "3".
    const GradingKey key = Key(u"42;34;26;18;10;0"_s, 42, false);
    // Limits in percent whose lowest is 10 and not 0, so that a result can miss all grades.
    const GradingKey percent = Key(u"84;68;52;36;20;10"_s, 40, true);
    const GradingCriteria noPoints = Node(tests, u"NoPoints"_s, false, 1, key.id);
    const GradingCriteria points = Node(tests, u"Points"_s, false, 1, key.id);
    const GradingCriteria ownMaximum = Node(tests, u"Own"_s, false, 1, percent.id);
    const GradingCriteria keyMaximum = Node(tests, u"KeyMax"_s, false, 1, percent.id);
    const GradingCriteria tooFew = Node(tests, u"TooFew"_s, false, 1, percent.id);
    // Only this copy and the stored row carry the node's own maximum; ownMaximum stays without
    // one. That maximum decides the grade: 15 of 20 points are 75 %, a "2", whereas 15 of the
    // key's 40 would be 37.5 % and only a "4".
    GradingCriteria own = ownMaximum;
    own.gradingKeyMaxPoints = 20;
    service->UpdateObject(own);
    Record(noPoints, 0, One);                  // a grade but no points: no grade
    Record(points, 0, std::nullopt, 30.f);     // 30 of the points key: "3"
    Record(ownMaximum, 0, std::nullopt, 15.f); // 75 % of 20: "2"
    Record(keyMaximum, 0, std::nullopt, 30.f); // 75 % of the key's 40: "2"
    Record(tooFew, 0, std::nullopt, 2.f);      // 5 %: below every threshold

    const auto tree = Calculated(0);
    const struct
    {
        GradingCriteria node;
        QString display;
    } cases[] = {{noPoints, u"-"_s}, {points, u"3"_s}, {own, u"2"_s}, {keyMaximum, u"2"_s}, {tooFew, u"-"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.title->toStdString());
        EXPECT_EQ(Find(*tree->Root, c.node.id)->DisplayGrade, c.display);
    }
    // The mean of 3, 2 and 2; the items without a grade do not poison it.
    EXPECT_DOUBLE_EQ(Find(*tree->Root, tests.id)->RealGrade, 7.0 / 3.0);
    // The node's own maximum comes before the key's, and without either the result is 0.
    EXPECT_EQ(calculation.GetMaxPoints(keyMaximum, &percent), 40);
    EXPECT_EQ(calculation.GetMaxPoints(own, &percent), 20);
    EXPECT_EQ(calculation.GetMaxPoints(keyMaximum, nullptr), 0);

    // The same mean through the data form of the arithmetic.
    MembershipGradingTreeSource source(*service, memberships[0]);
    EXPECT_DOUBLE_EQ(GradingSystemExtensions::GetCumulativeGrade(GradingSystemEnum::Germany1To6, tests, true,
                                                                 source, GradeCalculationBehavior::Exact, 0,
                                                                 nullptr),
                     7.0 / 3.0);
}

TEST_F(GradingServicesTest, ReadsTheRoundingSettingOnEveryCall)
{
    // 2.5 lies between "2" and "3".
    const GradingCriteria a = Node(tests, u"A"_s, false);
    // Both items have the helper's default weight of 1, so the mean is (2 + 3) / 2 = 2.5, exactly
    // on the border where the setting decides.
    const GradingCriteria b = Node(tests, u"B"_s, false);
    Record(a, 0, Two);
    Record(b, 0, Three);
    settings.m_FavorStudentsWhenRounding = false;
    // The tree returned by Calculated is a temporary that lives until the end of this statement,
    // long enough for the node found in it.
    EXPECT_EQ(Find(*Calculated(0)->Root, tests.id)->DisplayGrade, u"3"_s);
    EXPECT_EQ(calculation.GetDisplayGrade(GradingSystemEnum::Germany1To6, 2.5), u"3"_s);
    // The calculation service is still the same object, so the setting must not be read once and
    // kept. Favoring students turns the half towards the better, smaller grade.
    settings.m_FavorStudentsWhenRounding = true;
    EXPECT_EQ(Find(*Calculated(0)->Root, tests.id)->DisplayGrade, u"2"_s);
    EXPECT_EQ(calculation.GetDisplayGrade(GradingSystemEnum::Germany1To6, 2.5), u"2"_s);
    EXPECT_EQ(calculation.GetDisplayGrade(GradingSystemEnum::Germany1To6, GradingSystemExtensions::NoGrade),
              u"-"_s);
    // Minus infinity is shown as no grade too, and not rounded to one end of the scale.
    EXPECT_EQ(
        calculation.GetDisplayGrade(GradingSystemEnum::Germany1To6, -std::numeric_limits<double>::infinity()),
        u"-"_s);
}

TEST_F(GradingServicesTest, WeightZeroCountsAsGradedButAddsNothing)
{
    // With both weights at 0 the weights add up to 0 and there is nothing to divide by; the
    // category must then report no grade, although both items are graded.
    const GradingCriteria a = Node(tests, u"A"_s, false, 0);
    const GradingCriteria b = Node(tests, u"B"_s, false, 0);
    Record(a, 0, Two);
    Record(b, 0, Three);
    const auto tree = Calculated(0);
    EXPECT_TRUE(GradingSystemExtensions::IsNoGrade(Find(*tree->Root, tests.id)->RealGrade));
    // One item with a weight is enough for a mean: (0·2 + 0·3 + 1·4) / 1 = 4, with A and B leaving
    // no trace in it.
    const GradingCriteria c = Node(tests, u"C"_s, false, 1);
    Record(c, 0, Four);
    EXPECT_DOUBLE_EQ(Find(*Calculated(0)->Root, tests.id)->RealGrade, 4.0);
}

} // namespace
