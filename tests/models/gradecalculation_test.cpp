/*
 * Checks grade calculation from the bottom up: points to grade index through a key, one record to
 * a value, a quotient to a rounded value, weighted children to one grade, and finally a whole
 * tree. Grades are passed as indexes that count from the worst grade, so on the German scale index
 * 5 is "1" and 0 is "6"; averages work on values instead. Missing grades travel as NoGrade or NaN
 * and must stay out of every average. The tree tests run a list form and a look-up form over the
 * same data and expect equal results. The last tests cover the names and number formats of the
 * calculation modes.
 */
#include "models/grading.h"
#include "models/gradingsystemextensions.h"

#include "localization/localizedstrings.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace vellora;
using namespace Qt::StringLiterals;

namespace {

using G = GradingSystemEnum;
using B = GradeCalculationBehavior;
using X = GradingSystemExtensions;

// The marker for a missing grade. It is an ordinary double, so it can be compared with ==, unlike
// NaN.
constexpr double NoGrade = X::NoGrade;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Each key gets id 7, the id that the nodes below use to refer to a key. The limits run from the
// best grade's threshold down to the worst's.
GradingKey Key(const QString& limits, std::optional<int> maxPoints = std::nullopt, bool usePercent = false)
{
    GradingKey key;
    key.id = 7;
    key.limits = limits;
    key.maxPoints = maxPoints;
    key.usePercent = usePercent;
    return key;
}

// No parent makes the node a root. Without a keyId the node is graded by index, with one by
// points.
GradingCriteria Node(int id, std::optional<int> parent, bool isCategory, int weight = 1,
                     std::optional<int> keyId = std::nullopt, std::optional<int> ownMax = std::nullopt)
{
    GradingCriteria node;
    node.id = id;
    node.gradingcriteriaFK = parent;
    node.isCategory = isCategory;
    node.weight = weight;
    node.gradingKeyFk = keyId;
    node.gradingKeyMaxPoints = ownMax;
    return node;
}

// The grade is an index, not the grade shown: Record(4) is a "2" on the German scale.
GradingRecord Record(std::optional<int> grade, std::optional<float> points = std::nullopt)
{
    GradingRecord record;
    record.grade = grade;
    record.Points = points;
    return record;
}

QString Shown(G system, int index)
{
    return X::GetDisplayValue(system, index);
}

} // namespace

// The index is the number of thresholds from the first one reached to the end, less one. With
// 42;34;26;18;10;0, 30 points first reach 26, the third of six, which leaves 3.
TEST(GradeCalculation, TurnsPointsIntoAGradeIndexThroughAKey)
{
    struct Case
    {
        QString limits;
        bool usePercent;
        // Matters only for percentages; the other cases pass 0 and still get a grade.
        int maxPoints;
        float points;
        // Empty means no grade at all, which differs from 0, the worst grade.
        std::optional<int> index;
    };
    const QString key = u"42;34;26;18;10;0"_s;
    const QString percent = u"84;68;52;36;20;0"_s;
    // Percentages are taken before the thresholds are compared: 30 of 40 is 75, which passes 68
    // and gives 4, while 7.9 of 40 is 19.75, just under 20, and gives 0.
    const Case cases[] = {
        {key, false, 0, 30, 3},
        {key, false, 0, 42, 5},
        {key, false, 0, 9.5f, 0},
        {key, false, 0, 10, 1}, // reaching a threshold is enough
        {key, false, 0, 100, 5},
        {key, false, 0, std::nanf(""), 0}, // no number counts as 0 points
        {key, false, 0, -1, std::nullopt},
        {u"42;34"_s, false, 0, 10, std::nullopt},
        {u";42;;34;26;18;10;0;"_s, false, 0, 30, 3}, // empty pieces do not count
        {u"42;x;26"_s, false, 0, 30, 0},             // an unreadable piece keeps its position
        {u" +42 ; 3.4e1 ;26"_s, false, 0, 34, 1},
        {u"30,5;0"_s, false, 0, 30, 0}, // a decimal comma, as older keys of German devices hold
        {u"30,5;0"_s, false, 0, 30.5f, 1},
        {u"1,000;0"_s, false, 0, 5, 1}, // never a group separator
        {percent, true, 40, 30, 4},     // 75 %
        {percent, true, 40, 40, 5},
        {percent, true, 40, 7.9f, 0},
        {percent, true, 50, 42, 5}, // exactly 84 %
        // A percentage of no maximum: no grade, neither the best grade nor a division by zero.
        {percent, true, 0, 0, std::nullopt},
        {percent, true, 0, 5, std::nullopt},
        {percent, true, -10, 5, std::nullopt},
        {u""_s, false, 0, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X::CalculateGradeIndexFromPoints(c.limits, c.usePercent, c.maxPoints, c.points), c.index)
            << c.limits.toStdString() << " points " << c.points << " of " << c.maxPoints;
    }
}

// Carries the index on to the scale: 30 points give index 3, which is shown as "3" and has the
// value 3, while 9.5 points give index 0, the "6".
TEST(GradeCalculation, ShowsAndValuesGradesFromPoints)
{
    struct Case
    {
        GradingKey key;
        int maxPoints;
        float points;
        QString shown;
        // NaN marks the cases without a grade, which are shown as "?".
        double value;
    };
    // With seven thresholds, 50 points reach index 6, but the scale ends at 5.
    const Case cases[] = {
        {Key(u"42;34;26;18;10;0"_s), 0, 30, u"3"_s, 3},
        {Key(u"42;34;26;18;10;0"_s), 0, 42, u"1"_s, 1},
        {Key(u"42;34;26;18;10;0"_s), 0, 9.5f, u"6"_s, 6},
        {Key(u"84;68;52;36;20;0"_s, 40, true), 40, 30, u"2"_s, 2},
        {Key(u"42;34"_s), 0, 10, u"?"_s, NaN},
        // Seven thresholds on a scale of six grades reach past the best grade: no grade, no error.
        {Key(u"50;42;34;26;18;10;0"_s), 0, 50, u"?"_s, NaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.limits->toStdString() + " " + std::to_string(c.points));
        EXPECT_EQ(X::CalculateDisplayGradeFromPoints(G::Germany1To6, c.key, c.maxPoints, c.points), c.shown);
        const double value = X::CalculateGradeFromPoints(G::Germany1To6, c.key, c.maxPoints, c.points);
        // NaN is not equal even to itself, so these cases need a test of their own.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(value, c.value);
    }
}

// The order is the node's own maximum, then the key's, then 0.
TEST(GradeCalculation, TakesTheNodesOwnMaximumPointsBeforeTheKeys)
{
    const GradingKey withMax = Key(u"0"_s, 40);
    const GradingKey withoutMax = Key(u"0"_s);
    EXPECT_EQ(X::GetMaxPoints(Node(1, 0, false, 1, 7, 25), &withMax), 25);
    // An own maximum of 0 is a set value and wins; only an unset one falls back to the key's 40.
    EXPECT_EQ(X::GetMaxPoints(Node(1, 0, false, 1, 7, 0), &withMax), 0);
    EXPECT_EQ(X::GetMaxPoints(Node(1, 0, false, 1, 7), &withMax), 40);
    EXPECT_EQ(X::GetMaxPoints(Node(1, 0, false, 1, 7), &withoutMax), 0);
    EXPECT_EQ(X::GetMaxPoints(Node(1, 0, false, 1, 7), nullptr), 0);
}

TEST(GradeCalculation, ValuesAndShowsOneRecord)
{
    const GradingKey key = Key(u"42;34;26;18;10;0"_s, 50);
    // Differs from the key above in having no maximum, so a percentage cannot be formed.
    const GradingKey percentWithoutMax = Key(u"84;68;52;36;20;0"_s, std::nullopt, true);
    const GradingCriteria plain = Node(1, 0, false);
    const GradingCriteria keyed = Node(2, 0, false, 1, 7);
    const GradingRecord graded = Record(1);
    const GradingRecord empty = Record(std::nullopt);
    const GradingRecord points30 = Record(std::nullopt, 30.0f);
    // Has a grade index but no points, to show that a node with a key looks only at the points.
    const GradingRecord gradeNoPoints = Record(4);
    const GradingRecord pointsBelow = Record(std::nullopt, -5.0f);
    struct Case
    {
        const char* name;
        const GradingCriteria* node;
        const GradingKey* key;
        const GradingRecord* record;
        double value;
        QString shown;
    };
    // All failures share the value NoGrade, and only the display tells them apart: "-" where a
    // record exists but holds nothing usable yet, "?" where there is no record, the key is missing
    // or the points lead to no grade.
    const Case cases[] = {
        {"no record", &plain, nullptr, nullptr, NoGrade, u"?"_s},
        {"grade", &plain, nullptr, &graded, 5, u"5"_s},
        {"not graded yet", &plain, nullptr, &empty, NoGrade, u"-"_s},
        {"points through the key", &keyed, &key, &points30, 3, u"3"_s},
        {"a key ignores the grade index", &keyed, &key, &gradeNoPoints, NoGrade, u"-"_s},
        {"the key is missing", &keyed, nullptr, &points30, NoGrade, u"?"_s},
        {"points below every threshold", &keyed, &key, &pointsBelow, NoGrade, u"?"_s},
        {"percent without maximum points", &keyed, &percentWithoutMax, &points30, NoGrade, u"?"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(X::GetGradeValue(G::Germany1To6, *c.node, c.key, c.record), c.value);
        EXPECT_EQ(X::GetDisplayValue(G::Germany1To6, c.node, c.key, c.record), c.shown);
    }
    // A missing node is shown as "?" even when the record has a grade.
    EXPECT_EQ(X::GetDisplayValue(G::Germany1To6, nullptr, nullptr, &graded), u"?"_s);
}

// Compares doubles exactly, so a result that is merely close to the expected one fails.
TEST(GradeCalculation, AppliesTheCalculationModeToTheDecimalQuotient)
{
    struct Case
    {
        G system;
        B behavior;
        // Decides between two equally near grades under RoundGrade: 5 / 2 is 2.5, which gives 3
        // with 0 and 2 with 1.
        int rounding;
        double numerator;
        double denominator;
        double expected;
    };
    // Ties differ by mode. To 1/10, 2.25 becomes 2.3; to 1/100, 2.675 becomes 2.68 but 1.005
    // becomes 1, the even neighbour both times. One common rule for ties would break one of the
    // two modes. Rounding up means towards the better grade, not the larger number: 2.4 becomes 2
    // on the German scale, while 4.2 becomes 5 on the Swiss one.
    const Case cases[] = {
        {G::Germany1To6, B::Exact, 0, 7, 3, 7.0 / 3.0},
        // The quotient is decimal: 0.3 ÷ 0.1 is 3, not 2.9999999999999996, so truncation keeps 3.
        {G::Germany1To6, B::Exact, 0, 0.3, 0.1, 3},
        {G::Germany1To6, B::Trunc, 0, 0.3, 0.1, 3},
        {G::Germany1To6, B::Round10, 0, 2.25, 1, 2.3},
        {G::Germany1To6, B::Round10, 0, 4.5, 2, 2.3},
        {G::Germany1To6, B::Round10, 0, 7.5, 3, 2.5},
        {G::Germany1To6, B::Trunc10, 0, 2.29, 1, 2.2},
        {G::Germany1To6, B::Round100, 0, 2.675, 1, 2.68},
        {G::Germany1To6, B::Round100, 0, 1.005, 1, 1},
        {G::Germany1To6, B::Round100, 0, -2.675, 1, -2.68},
        {G::Germany1To6, B::Trunc100, 0, 2.999, 1, 2.99},
        {G::Germany1To6, B::Trunc100, 0, 7, 3, 2.33},
        {G::Germany1To6, B::Trunc, 0, 2.9, 1, 2},
        {G::Germany1To6, B::RoundGrade, 0, 5, 2, 3},
        {G::Germany1To6, B::RoundGrade, 1, 5, 2, 2},
        {G::Germany1To6, B::RoundUpGrade, 0, 2.4, 1, 2},
        {G::Germany1To6, B::RoundDownGrade, 0, 2.4, 1, 3},
        {G::Germany1To6, B::RoundUpGrade, 0, 2, 1, 2},
        {G::Germany1To6, B::RoundDownGrade, 0, 2, 1, 2},
        {G::Switzerland6To1, B::RoundUpGrade, 0, 4.2, 1, 5},
        {G::Switzerland6To1, B::RoundDownGrade, 0, 4.2, 1, 4},
        {G::Germany1To6Tendency, B::RoundGrade, 0, 7, 3, 2.3},
        // Not a mode: plain double division.
        {G::Germany1To6, static_cast<B>(9), 0, 0.3, 0.1, 0.3 / 0.1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X::CalculateGrade(c.system, c.behavior, c.rounding, c.numerator, c.denominator), c.expected)
            << "mode " << static_cast<int>(c.behavior) << ": " << c.numerator << " / " << c.denominator;
    }
    // A zero denominator is an error, not infinity, so callers have to rule it out first.
    EXPECT_THROW(X::CalculateGrade(G::Germany1To6, B::Exact, 0, 1, 0), DivideByZeroError);
}

TEST(GradeCalculation, RoundsAValueToANeighbouringGrade)
{
    struct Case
    {
        G system;
        // Has a say only at equal distance: 2.4 goes to "2" because that is nearer, while 2.5 goes
        // to "3" or "2" depending on this number.
        int rounding;
        double value;
        QString grade;
    };
    // On the Swiss and percent scales the larger value is also the better grade, so modes 0 and 1
    // agree on a tie: 4.5 gives "5" twice. On the German scale they part.
    const Case cases[] = {
        {G::Germany1To6, 0, 2.5, u"3"_s},
        {G::Germany1To6, 1, 2.5, u"2"_s},
        {G::Germany1To6, 2, 2.5, u"2"_s},
        {G::Germany1To6, 3, 2.5, u"3"_s},
        {G::Germany1To6, 0, 2.4, u"2"_s},
        {G::Germany1To6, 0, 0.8, u"1"_s}, // beyond the best grade
        {G::Germany1To6, 0, 6.4, u"6"_s}, // beyond the worst grade
        {G::Switzerland6To1, 0, 4.5, u"5"_s},
        {G::Switzerland6To1, 1, 4.5, u"5"_s},
        {G::Switzerland6To1, 0, 0.5, u"1"_s},
        // 2.15 lies exactly 0.15 from 2.0 and from 2.3.
        {G::Germany1To6Tendency, 0, 2.15, u"2-"_s},
        {G::Germany1To6Tendency, 1, 2.15, u"2"_s},
        {G::Germany1To6Tendency, 0, 7.0 / 3.0, u"2-"_s},
        {G::Germany1To6Tendency, 1, 7.0 / 3.0, u"2-"_s},
        {G::Percent, 0, 54.5, u"55%"_s},
        {G::Percent, 1, 54.5, u"55%"_s},
        {G::UsaAToFTendency, 0, 0.35, u"D-"_s},
        {G::UsaAToFTendency, 1, 0.35, u"D-"_s},
    };
    for (const Case& c : cases) {
        // The result is an index, turned into the shown grade so that a failure can be read.
        EXPECT_EQ(Shown(c.system, X::GetRoundedGrade(c.system, c.rounding, c.value)), c.grade)
            << X::GetMemberName(c.system).toStdString() << " mode " << c.rounding << " value " << c.value;
    }
    // Indexes 12 and 11 are the grades 2.0 and 2.3. The distances are decimals that must come to
    // exactly 0.15 on both sides, since the tie rule applies only when they are equal.
    const GradeNeighbourValues values = X::GetValues(G::Germany1To6Tendency, 12, 11, 2.15);
    EXPECT_EQ(values.BetterDistance, Decimal::Parse(u"0.15"));
    EXPECT_EQ(values.WorseDistance, Decimal::Parse(u"0.15"));
}

TEST(GradeCalculation, RefusesValuesNoGradeIsNextTo)
{
    // NaN has no neighbours, 6.5 and 101 lie beyond the best grade of their scales, and Unknown
    // has no grades at all.
    for (const auto& [system, value] : {std::pair{G::Germany1To6, NaN}, std::pair{G::Switzerland6To1, 6.5},
                                        std::pair{G::Percent, 101.0}, std::pair{G::Unknown, 2.0}}) {
        // Caught by hand because the message is checked as well as the type.
        try {
            X::GetGradeIndexes(system, value);
            ADD_FAILURE() << "no error for " << value;
        } catch (const GradeCalculationError& error) {
            EXPECT_EQ(error.Message(), u"Notenberechnung nicht möglich"_s);
        }
    }
    // Beyond the worst grade is allowed, unlike the 6.5 above: 7.0 has the "6", index 0, on both
    // sides.
    EXPECT_EQ(X::GetGradeIndexes(G::Germany1To6, 7.0), (std::pair{0, 0}));
    // The better neighbour comes first: index 4 is "2", index 3 is "3".
    EXPECT_EQ(X::GetGradeIndexes(G::Germany1To6, 2.5), (std::pair{4, 3}));
}

TEST(GradeCalculation, ShowsNoGradeAsADash)
{
    // Negative infinity and NaN count as missing as well, so neither can turn up as a number.
    for (const double value : {NoGrade, -std::numeric_limits<double>::infinity(), NaN})
        EXPECT_EQ(X::GetDisplayGrade(G::Germany1To6, 0, value), u"-"_s);
    // The lowest finite double written out, which pins the marker to its value and not just to its
    // name.
    EXPECT_TRUE(X::IsNoGrade(-1.7976931348623157E+308));
    EXPECT_EQ(X::GetDisplayGrade(G::Germany1To6, 0, 2.5), u"3"_s);
    // For(true) sends the tie at 2.5 to "2", where mode 0 on the line before gives "3".
    EXPECT_EQ(X::GetDisplayGrade(G::Germany1To6, GradeRoundingMode::For(true), 2.5), u"2"_s);
}

TEST(GradeCalculation, WeighsGradedChildrenOnly)
{
    struct Case
    {
        const char* name;
        // Each entry is a weight followed by a grade value.
        std::vector<WeightedGrade> children;
        B behavior;
        double expected;
    };
    // A child without a grade leaves both sums: (2 × 2.0 + 1 × 3.5) ÷ 3 = 2.5, and its weight of 3
    // is not in the divisor. If the remaining weights add up to 0 the result is NoGrade, so the
    // division by zero that CalculateGrade refuses does not arise.
    const Case cases[] = {
        {"documented example", {{2, 2.0}, {1, 3.5}, {3, NoGrade}}, B::Exact, 2.5},
        {"documented example to 1/10", {{2, 2.0}, {1, 3.5}, {3, NoGrade}}, B::Round10, 2.5},
        {"two children", {{2, 1.0}, {1, 4.0}}, B::Exact, 2.0},
        {"points that reach no grade", {{2, 2.0}, {1, NaN}}, B::Exact, 2.0},
        {"nothing graded", {{1, NoGrade}}, B::Exact, NoGrade},
        {"no children", {}, B::Exact, NoGrade},
        {"graded children weigh nothing", {{0, 2.0}, {0, 3.0}, {4, NoGrade}}, B::Exact, NoGrade},
        {"a weightless child adds nothing", {{0, 6.0}, {1, 2.0}}, B::Exact, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X::GetWeightedGrade(G::Germany1To6, c.behavior, 0, c.children), c.expected) << c.name;
}

namespace {

// A course's grading tree for one student on the German 1-6 scale:
//   1 final score
//   └ 2 category
//     ├ 3 item, weight 2, graded "2"
//     ├ 4 sub-category, weight 1
//     │ ├ 5 item, graded "3"
//     │ └ 6 item, graded "4"
//     ├ 7 item, weight 3, not graded
//     └ 8 item with a key, weight 4, points that reach no threshold
class GradeTree : public ::testing::Test
{
protected:
    // Only node 8 refers to this key.
    GradingKey key = Key(u"42;34;26;18;10;0"_s, 50);
    // Ids run from 1 without gaps and in order, because NodeOf finds a node by its position, id -
    // 1.
    std::vector<GradingCriteria> nodes{
        Node(1, std::nullopt, true), Node(2, 1, true),  Node(3, 2, false, 2), Node(4, 2, true, 1),
        Node(5, 4, false),           Node(6, 4, false), Node(7, 2, false, 3), Node(8, 2, false, 4, 7)};
    // Indexes again: 4, 3 and 2 are the grades "2", "3" and "4". Nodes 1, 2 and 4 have no record,
    // while 7 has one without a grade, so both kinds of gap occur.
    std::map<int, GradingRecord> records{{3, Record(4)},
                                         {5, Record(3)},
                                         {6, Record(2)},
                                         {7, Record(std::nullopt)},
                                         {8, Record(std::nullopt, -3.0f)}};

    // Builds the list anew from the current nodes and records. The entries point into the fixture,
    // so build the list after a test has added records.
    std::vector<GradingNodeTriple> Triples() const
    {
        std::vector<GradingNodeTriple> triples;
        for (const GradingCriteria& node : nodes) {
            const auto record = records.find(node.id);
            triples.push_back({&node, record == records.end() ? nullptr : &record->second,
                               node.gradingKeyFk ? &key : nullptr});
        }
        return triples;
    }

    const GradingCriteria& NodeOf(int id) const { return nodes[static_cast<std::size_t>(id - 1)]; }

    double ListForm(int id, B behavior, int rounding) const
    {
        // Kept in a local variable so that the list lives through the call.
        const std::vector<GradingNodeTriple> triples = Triples();
        // The true lets a grade recorded on a category replace the calculated one; a test below
        // passes false to see the difference.
        return X::GetCumulativeGrade(G::Germany1To6, NodeOf(id), true, triples, behavior, rounding, nullptr);
    }

    // The look-up form over the same data, as the store provides it.
    class Source : public GradingTreeSource
    {
    public:
        // Keeps a reference and reads the tree at each call, so it sees changes a test has made
        // since.
        explicit Source(const GradeTree& tree)
            : m_tree(tree)
        {}
        const GradingRecord* GetGradingRecord(const GradingCriteria& node) override
        {
            const auto record = m_tree.records.find(node.id);
            return record == m_tree.records.end() ? nullptr : &record->second;
        }
        std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
        GetChildren(const GradingCriteria& node) override
        {
            std::vector<std::pair<const GradingCriteria*, const GradingKey*>> children;
            for (const GradingCriteria& child : m_tree.nodes) {
                // A root's empty parent equals no id, so a root is nobody's child.
                if (child.gradingcriteriaFK == node.id)
                    children.emplace_back(&child, child.gradingKeyFk ? &m_tree.key : nullptr);
            }
            return children;
        }

    private:
        const GradeTree& m_tree;
    };

    double LookUpForm(int id, B behavior, int rounding) const
    {
        // A named object, because the look-up functions are not const and cannot be called on a
        // constant source.
        Source source(*this);
        return X::GetCumulativeGrade(G::Germany1To6, NodeOf(id), true, source, behavior, rounding, nullptr);
    }
};

} // namespace

TEST_F(GradeTree, CombinesWeightedGradesUpTheTree)
{
    struct Case
    {
        const char* name;
        int node;
        B behavior;
        int rounding;
        double expected;
    };
    const Case cases[] = {
        // (2 × 2.0 + 1 × 3.5) ÷ 3; the ungraded item and the points below every threshold are left out.
        {"category, exact", 2, B::Exact, 0, 2.5},
        {"category, to 1/10", 2, B::Round10, 0, 2.5},
        {"final score", 1, B::Exact, 0, 2.5},
        {"sub-category", 4, B::Exact, 0, 3.5},
        {"graded item", 3, B::Exact, 0, 2},
        {"ungraded item", 7, B::Exact, 0, NoGrade},
        {"points below every threshold", 8, B::Exact, 0, NoGrade},
        // Under RoundGrade the sub-category becomes "4" (ties to the larger value) before it is
        // weighed: (2 × 2 + 4) ÷ 3 = 2.67, which rounds to "3".
        {"round to grade at every level", 2, B::RoundGrade, 0, 3},
        // Favouring students the sub-category becomes "3": (2 × 2 + 3) ÷ 3 = 2.33 rounds to "2".
        {"round to grade favouring students", 2, B::RoundGrade, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both forms are held to the same number, so a change to just one of them fails here.
        EXPECT_EQ(ListForm(c.node, c.behavior, c.rounding), c.expected);
        EXPECT_EQ(LookUpForm(c.node, c.behavior, c.rounding), c.expected);
    }
    // Rounding for display comes after the calculation: the exact 2.5 is shown as "3" or "2",
    // depending on the mode alone.
    EXPECT_EQ(X::GetDisplayGrade(G::Germany1To6, 0, ListForm(2, B::Exact, 0)), u"3"_s);
    EXPECT_EQ(X::GetDisplayGrade(G::Germany1To6, 1, ListForm(2, B::Exact, 0)), u"2"_s);
}

TEST_F(GradeTree, TakesTheTeachersOverwrittenGrade)
{
    // Added before the list is built below. The category had no record, so this creates one.
    records[2] = Record(5); // "1"
    EXPECT_EQ(ListForm(2, B::Exact, 0), 1);
    // Asked one level higher: the final score must take over the category's replaced grade instead
    // of working it out from the items.
    EXPECT_EQ(LookUpForm(1, B::Exact, 0), 1);
    const std::vector<GradingNodeTriple> triples = Triples();
    // With false the recorded "1" is passed over and the children count again, giving the 2.5 of
    // the untouched tree.
    EXPECT_EQ(X::GetCumulativeGrade(G::Germany1To6, NodeOf(2), false, triples, B::Exact, 0, nullptr), 2.5);
}

TEST_F(GradeTree, RefusesAListWithoutExactlyOneEntryPerNode)
{
    std::vector<GradingNodeTriple> triples = Triples();
    // Repeats node 5, which lies two levels below the node asked for, so the whole list is checked
    // and not just the direct children.
    triples.push_back(triples[4]);
    EXPECT_THROW(X::GetCumulativeGrade(G::Germany1To6, NodeOf(2), true, triples, B::Exact, 0, nullptr),
                 GradeCalculationError);
    // Starts again from a complete list, so that only one thing is wrong at a time.
    triples = Triples();
    triples.erase(triples.begin() + 1); // the asked node itself
    EXPECT_THROW(X::GetCumulativeGrade(G::Germany1To6, NodeOf(2), true, triples, B::Exact, 0, nullptr),
                 GradeCalculationError);
}

// A tree whose parents run in a circle (a node named its own parent, or two categories each
// other's, as a damaged or hostile synced change can leave them) has no grade: it is refused, in
// both forms, rather than recursing until the stack runs out.
TEST_F(GradeTree, RefusesATreeWhoseParentsRunInACircle)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> parents; // node, its parent
    };
    // The changes stay in the fixture from one case to the next. That works because the second
    // case sets node 4's parent anew.
    const Case cases[] = {
        {"a category its own parent", {{4, 4}}},
        {"two categories each other's parent", {{2, 4}, {4, 2}}},
    };
    for (const Case& c : cases) {
        for (const auto& [node, parent] : c.parents)
            nodes[static_cast<std::size_t>(node - 1)].gradingcriteriaFK = parent;
        // Starts at node 4, which lies on the circle in both cases; from there the children lead
        // back to it.
        EXPECT_THROW(ListForm(4, B::Exact, 0), GradeCalculationError) << c.name;
        EXPECT_THROW(LookUpForm(4, B::Exact, 0), GradeCalculationError) << c.name;
    }
}

TEST(GradeCalculationBehaviorNames, NameAndFormatEveryMode)
{
    struct Case
    {
        B behavior;
        QString english;
        QString german;
        QString format;
    };
    // The last case is no mode: it gives empty names and an empty format, not an error.
    const Case cases[] = {
        {B::Exact, u"Exact"_s, u"Exakt"_s, u"{0:0.00}"_s},
        {B::Round100, u"Round 1/100"_s, u"Runden auf 1/100"_s, u"{0:0.00}"_s},
        {B::Round10, u"Round 1/10"_s, u"Runden auf 1/10"_s, u"{0:0.0}"_s},
        {B::Trunc100, u"Truncate 1/100"_s, u"Abschneiden auf 1/100"_s, u"{0:0.00}"_s},
        {B::Trunc10, u"Truncate 1/10"_s, u"Abschneiden auf 1/10"_s, u"{0:0.0}"_s},
        {B::Trunc, u"Truncate"_s, u"Abschneiden"_s, u"{0:0}"_s},
        {B::RoundGrade, u"Round to grade"_s, u"Auf Note runden"_s, u"{0:0.00}"_s},
        {B::RoundUpGrade, u"Round up to grade"_s, u"Auf Note aufrunden"_s, u"{0:0.00}"_s},
        {B::RoundDownGrade, u"Round down to grade"_s, u"Auf Note abrunden"_s, u"{0:0.00}"_s},
        {static_cast<B>(9), QString(), QString(), QString()},
    };
    // Nine modes, one for each case above but the last, so a new mode fails here until it gets a
    // case.
    ASSERT_EQ(GradeCalculationBehaviorExtensions::AllBehaviors().size(), 9U);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behavior));
        LocalizedStrings::SetLanguage(u"en"_s);
        EXPECT_EQ(GradeCalculationBehaviorExtensions::GetLocalizedString(c.behavior), c.english);
        LocalizedStrings::SetLanguage(u"de"_s);
        EXPECT_EQ(GradeCalculationBehaviorExtensions::GetLocalizedString(c.behavior), c.german);
        EXPECT_EQ(GradeCalculationBehaviorExtensions::GetGradeFormat(c.behavior), c.format);
    }
    // These tests have no language fixture, so English is put back by hand for the tests that
    // follow.
    LocalizedStrings::SetLanguage(u"en"_s);
}

TEST(GradeCalculationBehaviorNames, WritesValuesWithTheModesFormat)
{
    struct Case
    {
        QString format;
        double value;
        // Passed in explicitly, so the default locale plays no part.
        QLocale locale;
        QString text;
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Ties go away from zero: 2.5 becomes 3 and -1.005 becomes -1.01, unlike the calculation to
    // 1/100, where 1.005 becomes 1. A missing grade gives an empty text here, not the dash of
    // GetDisplayGrade, and so does an empty format.
    const Case cases[] = {
        {u"{0:0.0}"_s, 2.3, english, u"2.3"_s},
        {u"{0:0.0}"_s, 2.3, german, u"2,3"_s},
        {u"{0:0.00}"_s, 2.675, english, u"2.68"_s},
        {u"{0:0.00}"_s, 2.5, german, u"2,50"_s},
        {u"{0:0.00}"_s, 7.0 / 3.0, english, u"2.33"_s},
        {u"{0:0.00}"_s, 1234.5, english, u"1234.50"_s},
        {u"{0:0}"_s, 2.5, english, u"3"_s},
        {u"{0:0}"_s, 2.0, english, u"2"_s},
        {u"{0:0.00}"_s, -1.005, english, u"-1.01"_s},
        {u""_s, 2.5, english, u""_s},
        {u"{0:0.00}"_s, NoGrade, english, u""_s},
        {u"{0:0.0}"_s, -std::numeric_limits<double>::infinity(), english, u""_s},
        {u"{0:0}"_s, NaN, english, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradeCalculationBehaviorExtensions::FormatGrade(c.format, c.value, c.locale), c.text)
            << c.format.toStdString() << ' ' << c.value;
}
