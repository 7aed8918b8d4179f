#pragma once

#include "gradecalculationbehavior.h"
#include "gradingsystemenum.h"

#include "common/decimal.h"
#include "common/error.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vellora {

class GradingCriteria;
class GradingKey;
class GradingRecord;

// A grade that cannot be computed: an index outside its scale, or a value that no grade of the
// scale is next to. InnerMessage names the underlying fault where there is one.
class GradeCalculationError : public Error
{
public:
    explicit GradeCalculationError(const QString& message, QString innerMessage = {})
        : Error(message)
        , m_innerMessage(std::move(innerMessage))
    {}
    const QString& InnerMessage() const noexcept { return m_innerMessage; }

private:
    QString m_innerMessage;
};

// How a computed value is rounded to one of its two neighbouring grades.
struct GradeRoundingMode
{
    // Nearest; a tie goes to the grade with the larger value.
    static constexpr int NearestTiesToLarger = 0;
    // Nearest; a tie goes to the better grade (the user favours students when rounding).
    static constexpr int NearestTiesToBetter = 1;
    static constexpr int Better = 2;
    static constexpr int Worse = 3;

    static constexpr int For(bool favorStudentsWhenRounding)
    {
        return favorStudentsWhenRounding ? NearestTiesToBetter : NearestTiesToLarger;
    }
};

// The two neighbouring grades of a value and the value's distances from them, exact.
struct GradeNeighbourValues
{
    Decimal BetterValue;
    Decimal WorseValue;
    Decimal BetterDistance;
    Decimal WorseDistance;
};

// One node of a student's grading tree for the list form of GetCumulativeGrade: the node, the
// student's record for it and the node's grading key (either may be null). The pointers must
// outlive the call.
struct GradingNodeTriple
{
    const GradingCriteria* Criteria = nullptr;
    const GradingRecord* Record = nullptr;
    const GradingKey* Key = nullptr;
};

// One child's grade and weight for a category's weighted mean.
struct WeightedGrade
{
    int Weight = 0;
    double Grade = 0;
};

// Where the data form of GetCumulativeGrade looks up one student's records and the tree; the
// store implements it over its tables for one course membership.
class GradingTreeSource
{
public:
    virtual ~GradingTreeSource() = default;
    // The student's first grade record of the node, or null.
    virtual const GradingRecord* GetGradingRecord(const GradingCriteria& node) = 0;
    // The node's children in the store's order, each with its grading key (or null).
    virtual std::vector<std::pair<const GradingCriteria*, const GradingKey*>>
    GetChildren(const GradingCriteria& node) = 0;
};

// The grading scales and all grade arithmetic. A grade on a scale is an index into the scale's
// list of grades: 0 is the worst grade, the last index the best, on every scale. Every grade that
// is shown, rounded, exported or combined is computed here and nowhere else.
class GradingSystemExtensions
{
public:
    GradingSystemExtensions() = delete;

    // "No grade" in every computation: the lowest finite double, compared by equality and shown
    // as "-". Stored data and other devices use exactly this number, so it is not an optional.
    static constexpr double NoGrade = -std::numeric_limits<double>::max();
    static bool IsNoGrade(double value) { return value == NoGrade; }

    // ---- The table of scales -------------------------------------------------------------

    // All scales in number order, Unknown left out.
    static const std::vector<GradingSystemEnum>& AllGradingSystems();
    // The identifier under which the store keeps the scale; empty for Unknown and unknown numbers.
    static QString GetDBId(GradingSystemEnum system);
    // The scale whose identifier equals the text exactly (case-sensitive); Unknown otherwise.
    static GradingSystemEnum GetGradingSystem(const QString& identifier);
    static GradingSystemEnum GetGradingSystem(const std::optional<QString>& identifier);
    // The enumeration member's name ("Germany1To6"); empty for Unknown.
    static QString GetMemberName(GradingSystemEnum system);
    // The title in the user-interface language; empty for Unknown.
    static QString GetTitle(GradingSystemEnum system);
    // The title up to its first " - " ("Germany"); empty for Unknown.
    static QString GetCountry(GradingSystemEnum system);
    // The title after the country and " - " ("Grades 1 - 6"); empty for Unknown.
    static QString GetState(GradingSystemEnum system);
    // The grades as shown, worst first; the shared list (empty for Unknown).
    static const QStringList& GetDisplayValues(GradingSystemEnum system);
    // The grade at the index as shown; "-" (not graded yet) without an index. Throws ArgumentError
    // for an index outside the scale.
    static QString GetDisplayValue(GradingSystemEnum system, std::optional<int> index);
    // The number the grade stands for in all arithmetic. Index −1 reads as 0; 0 for Unknown.
    // Throws GradeCalculationError for any other index outside the scale.
    static double GetCalculatableValue(GradingSystemEnum system, int index);
    // Whether the worst grade's text sorts before the best grade's (for ordering statistics).
    static bool GetOrderAscending(GradingSystemEnum system);
    // The index clamped to the scale (−1 for Unknown, which has no grades).
    static int EnsureGradingSystemLimitsOfIndex(GradingSystemEnum system, int index);

    // ---- Points through a grading key ----------------------------------------------------

    // The grade index that points reach under a key's thresholds text (minimums best grade first,
    // ";"-separated, invariant numbers): the first threshold the points (or, in percent mode,
    // their percentage of maxPoints) reach. None when no threshold is reached, and in percent mode
    // when maxPoints is not above 0.
    static std::optional<int> CalculateGradeIndexFromPoints(QStringView limits, bool usePercent,
                                                            int maxPoints, float points);
    static std::optional<int> CalculateGradeIndexFromPoints(const GradingKey& key, int maxPoints,
                                                            float points);
    // The reached grade's value; NaN when no grade of the scale is reached.
    static double CalculateGradeFromPoints(GradingSystemEnum system, const GradingKey& key, int maxPoints,
                                           float points);
    // The reached grade as shown; "?" when no grade of the scale is reached.
    static QString CalculateDisplayGradeFromPoints(GradingSystemEnum system, const GradingKey& key,
                                                   int maxPoints, float points);
    // The node's own maximum points, else the key's, else 0.
    static int GetMaxPoints(const GradingCriteria& node, const GradingKey* key);

    // ---- One record ----------------------------------------------------------------------

    // The value of a student's record for a node, or NoGrade (no record, no grade, no points, no
    // key, or points that reach no grade of the scale).
    static double GetGradeValue(GradingSystemEnum system, const GradingCriteria& node, const GradingKey* key,
                                const GradingRecord* record);
    // The record's grade as shown: "-" when not graded yet, "?" when it cannot be shown.
    static QString GetDisplayValue(GradingSystemEnum system, const GradingCriteria* node,
                                   const GradingKey* key, const GradingRecord* record);

    // ---- Computed grades -----------------------------------------------------------------

    // numerator ÷ denominator in decimal arithmetic, then rounded by the calculation mode (and,
    // for the grade modes, the rounding mode). Throws DivideByZeroError for a denominator of 0.
    static double CalculateGrade(GradingSystemEnum system, GradeCalculationBehavior behavior,
                                 int roundingMode, double numerator, double denominator);
    // The better and the worse neighbouring grade index of a value. Throws GradeCalculationError
    // ("Notenberechnung nicht möglich") for NaN and values beyond the best grade of a rising scale.
    static std::pair<int, int> GetGradeIndexes(GradingSystemEnum system, double value);
    static GradeNeighbourValues GetValues(GradingSystemEnum system, int better, int worse, double value);
    // The grade index a value rounds to under the rounding mode.
    static int GetRoundedGrade(GradingSystemEnum system, int roundingMode, double value);
    // A computed value as a grade of the scale: "-" for NoGrade, −∞ and NaN.
    static QString GetDisplayGrade(GradingSystemEnum system, int roundingMode, double value);

    // The weighted mean of the graded children (NoGrade and NaN left out) through CalculateGrade;
    // NoGrade when nothing is graded or the graded weights sum to 0 or less.
    static double GetWeightedGrade(GradingSystemEnum system, GradeCalculationBehavior behavior,
                                   int roundingMode, std::span<const WeightedGrade> children);

    // A node's grade for one student: a graded item's record value; a category's overwritten
    // grade (when useOverwritten and its record has a grade) or the weighted mean of its
    // children's grades, each computed the same way.
    static double GetCumulativeGrade(GradingSystemEnum system, const GradingCriteria& node,
                                     bool useOverwritten, GradingTreeSource& source,
                                     GradeCalculationBehavior behavior, int roundingMode,
                                     const GradingKey* key);
    // The same from one triple per node of the tree. Throws GradeCalculationError when a node has
    // no triple or more than one.
    static double GetCumulativeGrade(GradingSystemEnum system, const GradingCriteria& node,
                                     bool useOverwritten, std::span<const GradingNodeTriple> triples,
                                     GradeCalculationBehavior behavior, int roundingMode,
                                     const GradingKey* key);
};

class GradeCalculationBehaviorExtensions
{
public:
    GradeCalculationBehaviorExtensions() = delete;

    // All modes in number order, as the settings offer them.
    static const std::vector<GradeCalculationBehavior>& AllBehaviors();
    // The mode's name in the user-interface language; empty for a number that is no mode.
    static QString GetLocalizedString(GradeCalculationBehavior behavior);
    // The number format of a computed value under the mode ("{0:0.00}", "{0:0.0}", "{0:0}"); empty
    // for a number that is no mode.
    static QString GetGradeFormat(GradeCalculationBehavior behavior);
    // A value written with one of those formats in the locale: the value taken to 15 significant
    // digits, then rounded half away from zero to the format's decimals ("2.675" → "2.68").
    // The empty format, NoGrade, −∞ and NaN give the empty text.
    static QString FormatGrade(const QString& format, double value, const QLocale& locale = QLocale());
};

} // namespace vellora
